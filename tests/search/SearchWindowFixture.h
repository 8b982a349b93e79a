/*
 * Sets up a search window that tests drive like a user: modules are written as files into the test
 * database folder, start() opens the Bible panel and then the search panel, search() types,
 * chooses and clicks, and top() or result() gives the panel that came up. Tests write their
 * modules before the first start() or search(), since start() selects a Bible and shows a chapter
 * from it. Time stands on a test clock, so waiting means advancing it and pumping events.
 */
#pragma once
// The real search window on a shown test screen, over generated modules,
// with the Bible panel beside it as the shell makes it.

#include "uiutil/UiTestFixture.h"

#include "bible/BiblePanelFixture.h"
#include "bible/MyBiblePanel.h"
#include "db/MyDbFileModuleOpener.h"
#include "modulefixtures/ModuleKindWriter.h"
#include "search/MyBibleSearchPanel.h"
#include "search/MySearchDataStore.h"
#include "search/MySearchEditText.h"
#include "search/MySearchPanelThread.h"
#include "search/MySearchParameterLayout.h"
#include "search/MySearchResultAdapter.h"
#include "search/MySearchResultListView.h"
#include "search/MyStackSearchResultSubPanel.h"
#include "search/MyStackSearchStartSubPanel.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyPanels.h"
#include "support/ModuleTestScope.h"
#include "uiutil/MyAlert.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/ImageButtonWidget.h"
#include "uiutil/MyExpandableListViewWidget.h"
#include "uiutilandroid/ComboBox.h"
#include "uiutilandroid/ListViewWidget.h"
#include "uiutilandroid/ViewState.h"

#include <QDir>
#include <QElapsedTimer>
#include <QToolButton>

class SearchWindowTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        BiblePanelFixture::reset();
        MyDbFileModuleOpener::install();
        MyDbUtil::initPaths();
        QDir().mkpath(MyDbUtil::getDatabasePath());
        MyBiblePanel::registerClasses();
        MyBibleSearchPanel::registerClasses();
        // Messages are collected rather than shown, so a test can count them or expect none.
        MyUtil::setErrorPresenter([this](const QString&, const QString& message, bool) { errors << message; });
    }
    void TearDown() override
    {
        // The page goes while the panel behind it still exists and the module opener is still
        // installed. A QPointer turns null when its widget is destroyed elsewhere, and deleting
        // null does nothing.
        delete m_page.data();
        delete m_biblePage.data();
        m_start.reset();
        BiblePanelFixture::reset();
        MyDbUtil::setModuleOpener(nullptr);
        UiTest::TearDown();
    }

    void write(const ModuleKindWriter::Module& module, const QString& file)
    {
        module.write(MyDbUtil::getDatabasePath() + QLatin1Char('/') + file);
        // Drops the database instance so that the new file is not missed by one created before it
        // was written.
        MyDbUtil::releaseInstance();
    }
    /// A Bible from "B.C.V text" lines.
    void addBible(const QString& code, const QString& lines, const QString& language = QStringLiteral("en"))
    {
        // The placeholders are filled before the lines are appended, so a percent sign in a verse
        // stays as written.
        write(ModuleKindWriter::bible(ModuleKindWriter::Bible::fromText(
                  QStringLiteral("param BIBLE_TYPE = %1\nparam LANGUAGE = %2\n").arg(code, language) + lines)),
              code + QStringLiteral(".bbl"));
    }
    /// A Bible with `count` verses holding the word, spread over the books from Genesis on.
    void addBibleWithHits(const QString& code, int count, int perBook, const QString& word = QStringLiteral("lamp"))
    {
        QString lines;
        // With perBook 10, i = 12 becomes 2.1.3: book 1 + 12 / 10, verse 1 + 12 % 10. perBook must
        // not be 0.
        for (int i = 0; i < count; ++i)
            lines += QStringLiteral("%1.1.%2 The %3 of verse %4\n").arg(1 + i / perBook).arg(1 + i % perBook).arg(word).arg(i);
        addBible(code, lines);
    }

    /// The Bible panel showing the first Bible, then the search window on screen.
    std::shared_ptr<MyStackSearchStartSubPanel> start(const QString& bible = QStringLiteral("A"))
    {
        // Built once per test; later calls return the same panel and ignore the bible argument.
        if (!m_start) {
            auto biblePanel = std::dynamic_pointer_cast<MyBiblePanel>(MyPanelFactory::createPanel(QStringLiteral("MyBiblePanel")));
            AppUIUtil::myPanels().biblePanel = biblePanel;
            biblePanel->openMyStackBibleSubPanel();
            if (auto sub = std::dynamic_pointer_cast<MyStackBibleSubPanel>(biblePanel->getMyStackBibleSubPanel())) {
                sub->setSelectedBible(0, bible);
                sub->fillBibleWithOneChapter(1, 1, 1);
            }
            AppUIUtil::initPanel(QStringLiteral("SEARCH"));
            panel = AppUIUtil::myPanels().bibleSearchPanel;
            m_page = panel->createPage(nullptr);
            m_page->resize(700, 800);
            m_page->show();
            m_start = std::dynamic_pointer_cast<MyStackSearchStartSubPanel>(panel->openMyStackSearchStartSubPanel());
            build();
        }
        return m_start;
    }
    void build()
    {
        if (panel && panel->state)
            panel->state->buildNow();
        flush();
    }

    /// Runs queued work and the task's waits until no search runs.
    void finishSearch()
    {
        // A running search is held in mySearchPanelThread, and the loop ends once that is cleared.
        // After 2000 rounds, 20,000 on the test clock, it stops waiting without failing the test.
        for (int i = 0; i < 2000 && m_start && m_start->mySearchPanelThread; ++i) {
            clock.advance(10);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        flush();
        build();
    }

    /// Types a query, chooses the scope and presses the Search button.
    void search(const QString& text, const QString& where = QStringLiteral("ALL_ALL"), bool wait = true)
    {
        auto s = start();
        s->setSearchEditText(text);
        s->searchInComboBox->setSelectedItem(QVariant(where));
        // The selection is made in code, so its handler is called by hand; the dependent selectors
        // then match the scope before the click.
        s->initSearchComboBoxSelected();
        build();
        click(widgetOf(s->startSearchButton.get()));
        flush();
        // Without waiting, the caller gets the search still under way and has to pump events
        // itself.
        if (wait)
            finishSearch();
    }

    /// The control the user presses for a view (a tool button's own button).
    static QWidget* widgetOf(View* view)
    {
        QWidget* w = view ? static_cast<QWidget*>(view->widget()) : nullptr;
        if (auto* image = dynamic_cast<ImageButtonWidget*>(w))
            return image->button();
        return w;
    }

    MySubPanelPtr top() const { return panel->getLastStackSubPanel(); }
    std::shared_ptr<MyStackSearchResultSubPanel> result() const
    {
        // A group list passes this cast too, so tests that need the plain list compare
        // getSubPanelClassName(). A panel of another type gives null.
        return std::dynamic_pointer_cast<MyStackSearchResultSubPanel>(top());
    }

    /// The labels of the buttons of the top dialog.
    QStringList buttonLabels()
    {
        QStringList labels;
        if (UiTest::top())
            for (auto* b : UiTest::top()->findChildren<ButtonWidget*>())
                if (b->isVisible())
                    labels << b->label()->text();
        return labels;
    }

    /// Clicks the widget of a list row (group and child) after bringing it on screen.
    void clickRow(const std::shared_ptr<MyStackSearchResultSubPanel>& sub, int group, int child)
    {
        sub->resultListView->showChild(group, child);
        build();
        auto* list = dynamic_cast<MyExpandableListViewWidget*>(sub->resultListView->widget());
        ASSERT_NE(list, nullptr);
        // The group's own header takes one row: with the group at row 4, child 2 is row 4 + 1 + 2
        // = 7.
        const int row = list->rowOfGroup(group) + 1 + child;
        ViewWidget* w = list->listWidget()->rowWidget(row);
        ASSERT_NE(w, nullptr) << "row " << row << " is not built";
        auto* inner = w->findChild<QWidget*>(QStringLiteral("expandable_layout"));
        ASSERT_NE(inner, nullptr);
        QTest::mouseClick(inner, Qt::LeftButton, {}, QPoint(30, inner->height() / 2));
        flush();
    }

    // Declared first and so destroyed last, after the panel pointers below.
    ModuleTestScope scope;
    QStringList errors;
    std::shared_ptr<MyStackMainPanel> panel;

private:
    QPointer<QWidget> m_page;
    QPointer<QWidget> m_biblePage;
    std::shared_ptr<MyStackSearchStartSubPanel> m_start;
};
