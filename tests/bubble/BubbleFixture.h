/*
 * Sets up what a bubble test needs and offers short helpers to build taps and read pages. SetUp()
 * writes four modules to the database folder, opens them, and connects the tooltip sources and the
 * three panel interfaces to members of the fixture. Those connections are global and point into
 * the fixture, so TearDown() has to undo them before it is destroyed. A test builds a tap with one
 * of the tap helpers, hands it to the dialog, and looks at the outcome through dialog(), topPage()
 * and pages(), which read the dialog's static state.
 */
#pragma once
// The bubble dialog on a shown window, over installed modules: the small
// Bible, the Strong dictionaries, a word dictionary and a commentary.

#include "uiutil/UiTestFixture.h"

#include "bible/ToolTipFixtures.h"

#include "bubble/MyBubblePanel.h"
#include "bubble/MyBubblePopupDialog.h"
#include "bubble/MyTitleBubbleLayout.h"

#include "bible/MyQuickPopupWindow.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyBiblePanelNull.h"
#include "stackpanel/MyDictPanelNull.h"
#include "stackpanel/MySearchPanelNull.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/TextView.h"
#include "util/MyTestSupport.h"

// The screens the bubble's buttons reach, as far as a test gives them a body.
struct BubbleBiblePanel : MyBiblePanelNull {
    // While this is empty a request to choose a translation is ignored. A test that sets it
    // receives the callback and decides whether and when to answer.
    std::function<void(const QString&, std::function<void(const QString&)>)> onChooseTranslation;
    void chooseTranslation(const QString& current, std::function<void(const QString&)> chosen) override
    {
        if (onChooseTranslation)
            onChooseTranslation(current, std::move(chosen));
    }
};
struct BubbleSearchPanel : MySearchPanelNull {
    std::function<void(const QString&)> onSearchAll;
    void searchAll(const QString& text) override
    {
        if (onSearchAll)
            onSearchAll(text);
    }
};
struct BubbleDictPanel : MyDictPanelNull {
    std::function<void(std::function<void(const QString&)>)> onChooseDictionary;
    void chooseDictionary(std::function<void(const QString&)> chosen) override
    {
        if (onChooseDictionary)
            onChooseDictionary(std::move(chosen));
    }
};

class BubbleTest : public UiTest {
protected:
    // The order matters: the module opener is installed and the files are written before
    // openDatabases(), and only then can the KJV be fetched.
    void SetUp() override
    {
        UiTest::SetUp();
        MyDbFileModuleOpener::install();
        const QString folder = MyDbUtil::getDatabasePath();
        QDir().mkpath(folder);
        ModuleKindWriter::bible(tooltipfixtures::kjv()).write(folder + QStringLiteral("/kjv.bbl"));
        ModuleKindWriter::dictionary(tooltipfixtures::strongs()).write(folder + QStringLiteral("/strongs.dic"));
        ModuleKindWriter::dictionary(tooltipfixtures::words()).write(folder + QStringLiteral("/en.dic"));
        ModuleKindWriter::dictionary(tooltipfixtures::commentary()).write(folder + QStringLiteral("/mhc.cmt"));
        MyDbUtil::openDatabases();
        // The cast gives null both for a missing module and for one that is not a Bible. The check
        // below then fails, and the test body is not run.
        bible = std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(QStringLiteral("KJV")));
        ASSERT_TRUE(bible);
        panel = std::make_shared<MyBiblePanelUtil>();
        panel->showSelection(0, QStringLiteral("KJV"));
        auto& s = MyTestSupport::get().toolTipSources;
        // Captures the fixture, so TearDown() has to clear the sources again.
        s.biblePanelUtil = [this] { return panel; };
        s.dictPanelExists = [] { return true; };
        // The dialog, its pages and the closed page are static and could be left from an earlier
        // test; they are cleared before the hooks are installed.
        MyBubblePopupDialog::resetForTests();
        MyBubblePopupDialog::installHooks();
        MyBiblePanelInterface::setInstance(&biblePanel);
        MySearchPanelInterface::setInstance(&searchPanel);
        MyDictPanelInterface::setInstance(&dictPanel);
    }
    void TearDown() override
    {
        // The dialog and its pages go first, while the window and the databases they use still
        // exist; the databases are released only after UiTest has finished.
        MyBubblePopupDialog::resetForTests();
        MyBiblePanelInterface::setInstance(nullptr);
        MySearchPanelInterface::setInstance(nullptr);
        MyDictPanelInterface::setInstance(nullptr);
        MyTestSupport::get().dismissHoverPopup = nullptr;
        MyTestSupport::get().toolTipSources = {};
        UiTest::TearDown();
        MyDbUtil::releaseInstance();
        MyDbUtil::setModuleOpener(nullptr);
    }

    /// A tap whose bubble text is composed, as the text views hand it in.
    std::shared_ptr<MyTextInfo> composed(std::shared_ptr<MyTextInfo> tap)
    {
        // Works on the tap in place, so callers may ignore the returned pointer and go on using
        // their own.
        MyBibleDictTextUtilToolTip::getToolTipText(*tap);
        return tap;
    }
    std::shared_ptr<MyTextInfo> strongTap(const QString& number = QStringLiteral("G25"))
    {
        auto tap = std::make_shared<MyTextInfo>();
        tap->setBible(bible);
        tap->setStrongV({number});
        return composed(tap);
    }
    std::shared_ptr<MyTextInfo> bibleRefTap(const QString& reference)
    {
        auto tap = std::make_shared<MyTextInfo>();
        tap->setBible(bible);
        tap->setBibleRefV({reference});
        // The reference is stored twice: as the string that was tapped and as the parsed verse,
        // which may be a range such as 43.3.16.3.18. Both must be set before the text is composed.
        VerseParam verse;
        verse.setVerseParamInternalString(reference);
        tap->setVerseParam(verse);
        return composed(tap);
    }
    /// A page built with its own title and text, as the search help is.
    std::shared_ptr<MyTextInfo> helpTap() { return std::make_shared<MyTextInfo>(); }

    // Null until a test first creates the dialog.
    static std::shared_ptr<MyBubblePopupDialog> dialog() { return MyBubblePopupDialog::instance; }
    static std::shared_ptr<MyBubblePanel> topPage() { return MyBubblePopupDialog::getBubblePanel(); }
    static int pages() { return MyBubblePopupDialog::myPanelV.size(); }
    static QString titleOf(const MyBubblePanel& page)
    {
        return page.titleLayout->titleCurrentTextView->getText().value_or(QString());
    }
    /// The page text with the writer's no-break spaces as blanks.
    static QString plain(const MyBubblePanel& page) { return page.getPlainText().replace(QChar(0xA0), u' '); }
    // A null view counts as hidden, and a view whose visibility was never set counts as visible,
    // as does the value 0.
    static bool shown(const std::shared_ptr<View>& view) { return view && view->visibility.value_or(0) == 0; }

    std::shared_ptr<MyBibleDb> bible;
    std::shared_ptr<MyBiblePanelUtil> panel;
    BubbleBiblePanel biblePanel;
    BubbleSearchPanel searchPanel;
    BubbleDictPanel dictPanel;
};
