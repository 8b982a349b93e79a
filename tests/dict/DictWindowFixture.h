/*
 * SetUp writes the modules as files, opens the databases over them and registers the panel
 * classes; TearDown undoes this, pages first. A test calls show() to get a window, sends it
 * operations and calls build() before it looks at the outcome. The static helpers read lists and
 * entries from the panel, while the click helpers send mouse events to the real widgets. Messages
 * gather in errors, so a test can demand that there were none or check the one it provoked.
 */
#pragma once
// The dictionary, note, verse-list and highlight windows on a shown page, over a generated Bible,
// two Strong lexicons, a word dictionary and a commentary in a fresh data
// directory; errors are collected instead of shown.

#include "uiutil/UiTestFixture.h"

#include "bible/ToolTipFixtures.h"

#include "bible/MyBiblePanel.h"
#include "bible/MyBibleDictLayout.h"
#include "bible/MyBibleDictText.h"
#include "db/MyDbFileModuleOpener.h"
#include "bible/_MyQuillController.h"
#include "bookmark/MyBookmarkPanel.h"
#include "dict/MyDictPanel.h"
#include "highlight/MyHighlightPanel.h"
#include "dict/MyDictPanelUtil.h"
#include "dict/MyStackDictDbListSubPanel.h"
#include "dict/MyStackDictItemSubPanel.h"
#include "dict/MyStackNoteItemEditSubPanel.h"
#include "highlight/MyHighlight.h"
#include "history/MyHistory.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyPanelFactory.h"
#include "stackpanel/MyPanels.h"
#include "support/ScreenOverrides.h"
#include "uiutil/MyExpandableListAdapter.h"
#include "uiutil/MyExpandableListView.h"
#include "uiutil/MyExpandableListViewWidget.h"
#include "uiutil/MyTitleStackLayout.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/ImageButtonWidget.h"
#include "uiutilandroid/ListViewWidget.h"

#include <QToolButton>

class DictWindowTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The presenter captures this, so TearDown has to replace it before the fixture is
        // destroyed. A message without text is recorded by its title, so it still counts as an
        // error.
        MyUtil::setErrorPresenter([this](const QString& title, const QString& message, bool) {
            errors << (message.isEmpty() ? title : message);
        });
        AppUIUtil::resetForTests();
        MyPanelFactory::clear();
        MyHighlight::releaseDatabases();
        // Installed before openDatabases(), so that the opener is in place when the module files
        // written below are opened.
        MyDbFileModuleOpener::install();
        const QString folder = MyDbUtil::getDatabasePath();
        QDir().mkpath(folder);
        ModuleKindWriter::bible(tooltipfixtures::kjv()).write(folder + QStringLiteral("/kjv.bbl"));
        ModuleKindWriter::dictionary(tooltipfixtures::strongs()).write(folder + QStringLiteral("/strongs.dic"));
        ModuleKindWriter::dictionary(tooltipfixtures::words()).write(folder + QStringLiteral("/en.dic"));
        ModuleKindWriter::dictionary(tooltipfixtures::commentary()).write(folder + QStringLiteral("/mhc.cmt"));
        MyDbUtil::openDatabases();
        MyBiblePanel::registerClasses();
        MyDictPanel::registerClasses();
        MyBookmarkPanel::registerClasses();
        MyHighlightPanel::registerClasses();
    }
    void TearDown() override
    {
        // A page destroyed elsewhere has already turned its QPointer into null, and deleting null
        // does nothing. The pages go before the hooks, panels and databases are released, so no
        // widget outlives what it was built on.
        for (auto& p : pages)
            delete p.data();
        MyBookmarkPanel::releaseHooks();
        MyDictPanel::releaseHooks();
        MyBiblePanel::releaseHooks();
        AppUIUtil::resetForTests();
        MyPanelFactory::clear();
        MyHighlight::releaseDatabases();
        MyUtil::setErrorPresenter(nullptr);
        UiTest::TearDown();
        MyDbUtil::releaseInstance();
    }

    static QString tr(const char* key) { return MyUtil::fordit2(QString::fromLatin1(key)); }

    /// The window of a code ("DICT", "NOTE") on a shown page, as the shell selects it.
    std::shared_ptr<MyStackMainPanel> show(const char* code)
    {
        const QString c = QString::fromLatin1(code);
        // The panel is initialised before it is fetched from myPanels(), and its page exists and
        // is visible before it is selected. clickButton() relies on that, since it refuses a
        // button that is not visible.
        AppUIUtil::initPanel(c);
        auto panel = AppUIUtil::myPanels().get(c);
        QWidget* page = panel->createPage(nullptr);
        page->resize(900, 600);
        page->show();
        pages << page;
        AppUIUtil::selectPanelPlus(c);
        build(panel);
        return panel;
    }
    void build(const std::shared_ptr<MyStackMainPanel>& panel)
    {
        // Builds at once instead of waiting for a later turn of the event loop, then flushes what
        // is still pending. Tests call this after each operation whose result they want to read.
        panel->state->buildNow();
        flush();
    }

    static std::shared_ptr<MyStackDictDbListSubPanel> listOf(const std::shared_ptr<MyStackMainPanel>& panel)
    {
        // Null when the panel has no such sub panel or one of another type, which is why tests
        // assert the result before they use it.
        return std::dynamic_pointer_cast<MyStackDictDbListSubPanel>(panel->getMyStackDictDbListSubPanel());
    }
    static std::shared_ptr<MyStackDictItemSubPanel> entryOf(const std::shared_ptr<MyStackMainPanel>& panel)
    {
        return std::dynamic_pointer_cast<MyStackDictItemSubPanel>(panel->getMyStackDictItemSubPanel());
    }
    static QStringList groupTitles(MyExpandableListAdapter& adapter)
    {
        QStringList out;
        for (int g = 0; g < adapter.getGroupCount(); ++g)
            out << adapter.getGroupTitle(g).toString();
        return out;
    }
    static QStringList childTitles(MyExpandableListAdapter& adapter, int group)
    {
        QStringList out;
        for (int c = 0; c < adapter.getChildrenCount(group); ++c)
            out << adapter.getChildTitle(group, c).toString();
        return out;
    }
    /// Clicks a child row of a shown list as the user does.
    void clickChild(MyExpandableListView& list, int group, int child)
    {
        auto* w = static_cast<MyExpandableListViewWidget*>(list.widget());
        // A failed ASSERT leaves only this helper, not the calling test, so the test goes on and
        // its later expectations may fail as well.
        ASSERT_NE(w, nullptr);
        // Child rows follow directly after the header of their group: with the header at row 4,
        // child 1 is row 6. The group has to be expanded first.
        ViewWidget* row = w->listWidget()->rowWidget(w->rowOfGroup(group) + 1 + child);
        ASSERT_NE(row, nullptr);
        auto* inner = row->findChild<QWidget*>(QStringLiteral("expandable_layout"));
        ASSERT_NE(inner, nullptr);
        QTest::mouseClick(inner, Qt::LeftButton, {}, QPoint(30, inner->height() / 2));
        flush();
    }
    using UiTest::clickButton;
    /// Clicks a toolbar button of the view layer.
    static void clickButton(MyToolBarButton& button)
    {
        auto* w = dynamic_cast<ImageButtonWidget*>(button.widget());
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        QTest::mouseClick(w->button(), Qt::LeftButton);
        flush();
    }
    static std::shared_ptr<MyDb> dict(const char* code) { return MyDbUtil::getDictDb(QString::fromLatin1(code)); }
    static int idOf(const char* code, const char* key)
    {
        // The code must name a loaded module whose database is a MyDictDb. The shared pointer from
        // dict() lives until the end of this expression, which keeps the raw pointer valid during
        // the lookup.
        return dynamic_cast<MyDictDb*>(dict(code).get())->lookupDictID(QString::fromLatin1(key));
    }
    static QString shownText(const std::shared_ptr<MyStackDictItemSubPanel>& entry)
    {
        const auto view = entry->getCurrentDictText();
        // A missing view and a view without text both give an empty string, so a contains() check
        // on it fails instead of crashing.
        return view ? view->getText().value_or(QString()) : QString();
    }

    QStringList errors;
    // QPointer, because a page may be destroyed before TearDown reaches it.
    QList<QPointer<QWidget>> pages;
};
