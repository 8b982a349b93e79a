// Before a screen is registered (or in a program part without it) its callers
// get a stand-in: a command the user gave says it is not available, a
// question keeps a harmless answer, and the log names every call.
#include "uiutil/UiTestFixture.h"

#include "bible/VerseParam.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyBiblePanelNull.h"
#include "stackpanel/MyBookmarkPanelNull.h"
#include "stackpanel/MyBubbleNull.h"
#include "stackpanel/MyDictPanelNull.h"
#include "stackpanel/MyHighlightToolNull.h"
#include "stackpanel/MyMapPanelNull.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MySearchPanelNull.h"
#include "stackpanel/MyShellCommandsNull.h"
#include "stackpanel/MySyncNull.h"
#include "stackpanel/MyTranslateDialogNull.h"
#include "util/MyNullService.h"

#include <QScopeGuard>

#include <functional>

namespace {

class NullScreens : public UiTest {
protected:
    // The base fixture is set up first, then each of the ten interfaces used here loses its
    // instance, and the log is emptied last. An interface added to the tests below needs its own
    // line here, or its result depends on which test ran before.
    void SetUp() override
    {
        UiTest::SetUp();
        MyBiblePanelInterface::setInstance(nullptr);
        MySearchPanelInterface::setInstance(nullptr);
        MyDictPanelInterface::setInstance(nullptr);
        MyHighlightToolInterface::setInstance(nullptr);
        MyBubbleInterface::setInstance(nullptr);
        MyTranslateDialogInterface::setInstance(nullptr);
        MyMapPanelInterface::setInstance(nullptr);
        MyBookmarkPanelInterface::setInstance(nullptr);
        MySyncInterface::setInstance(nullptr);
        MyShellCommandsInterface::setInstance(nullptr);
        // Must happen for every test: QuestionsKeepTheAnswerOfAMissingScreen compares the whole
        // list of names, so a single name left over from another test would make it fail.
        MyNullService::forgetWarnings();
    }
};

} // namespace

TEST_F(NullScreens, CommandsSayTheyAreNotAvailable)
{
    // Book 43, chapter 3, verse 16. The lambdas marked [&] hold it by reference, which works
    // because the table and the loop end before this local does.
    const VerseParam verse(43, 3, 16);
    // Pairs a deferred call with the name it must leave in the log. The name has to be spelled
    // exactly as "Interface::method", since it is looked up as a whole entry and not as part of
    // one.
    struct Case {
        const char* operation;
        std::function<void()> call;
    };
    // Null pointers, empty callbacks and small numbers are enough as arguments, because the
    // expectations look only at the message and the log, never at an effect of the arguments. A
    // new user command belongs in this table; a question, or a call that must stay silent, belongs
    // in one of the tests after it.
    const Case cases[] = {
        {"MyBiblePanelInterface::lookUpInBible", [&] { MyBiblePanelInterface::instance().lookUpInBible(verse); }},
        {"MyBiblePanelInterface::chooseTranslation",
         [] { MyBiblePanelInterface::instance().chooseTranslation(QStringLiteral("KJV"), [](const QString&) {}); }},
        {"MyBiblePanelInterface::openVerseCopyDialog",
         [&] { MyBiblePanelInterface::instance().openVerseCopyDialog(nullptr, verse, false); }},
        {"MyBiblePanelInterface::openBookmarkAddDialog",
         [&] { MyBiblePanelInterface::instance().openBookmarkAddDialog(verse, -1); }},
        {"MyBiblePanelInterface::addToBookmark2", [] { MyBiblePanelInterface::instance().addToBookmark2(nullptr); }},
        {"MySearchPanelInterface::searchAll",
         [] { MySearchPanelInterface::instance().searchAll(QStringLiteral("grace")); }},
        {"MySearchPanelInterface::showSearchResults",
         [] { MySearchPanelInterface::instance().showSearchResults(nullptr, nullptr, QStringLiteral("1 row(s)")); }},
        {"MyDictPanelInterface::editCommentary", [] { MyDictPanelInterface::instance().editCommentary(7); }},
        {"MyBiblePanelInterface::bibleOperation",
         [] { MyBiblePanelInterface::instance().bibleOperation(QStringLiteral("BIBLE_NEXT_CHAPTER"), nullptr); }},
        {"MyBiblePanelInterface::fillBibleWithOneChapter",
         [&] { MyBiblePanelInterface::instance().fillBibleWithOneChapter(verse); }},
        {"MySearchPanelInterface::searchOperation",
         [] {
             MySearchPanelInterface::instance().searchOperation(
                 QStringLiteral("DICT"), QStringLiteral("SEARCH_IN_DICTS"), QStringLiteral("grace"));
         }},
        {"MySearchPanelInterface::initSearchResult",
         [] { MySearchPanelInterface::instance().initSearchResult(nullptr, nullptr, QStringLiteral("Hits"), 0); }},
        {"MyBubbleInterface::showBubble",
         [] { MyBubbleInterface::instance().showBubble(nullptr, std::nullopt, QStringLiteral("tip")); }},
        {"MyTranslateDialogInterface::openTranslateDialog",
         [&] {
             MyTranslateDialogInterface::instance().openTranslateDialog(QStringLiteral("word"), {}, {},
                                                                        QStringLiteral("en"), verse, false);
         }},
        {"MyBiblePanelInterface::splitWindowMenuChooser",
         [] { MyBiblePanelInterface::instance().splitWindowMenuChooser(); }},
        {"MyDictPanelInterface::showNoteAddDialog",
         [] { MyDictPanelInterface::instance().showNoteAddDialog(nullptr, 0, [](int) {}); }},
        {"MyBookmarkPanelInterface::showBookmarkAddDialog",
         [&] { MyBookmarkPanelInterface::instance().showBookmarkAddDialog(nullptr, verse, nullptr, -1); }},
        {"MyBubbleInterface::showBubbleVerse", [&] { MyBubbleInterface::instance().showBubbleVerse(verse, nullptr); }},
        {"MyBubbleInterface::showBubbleCompareVerses",
         [&] { MyBubbleInterface::instance().showBubbleCompareVerses(verse, nullptr); }},
        {"MyBubbleInterface::showBubbleDict",
         [] { MyBubbleInterface::instance().showBubbleDict(nullptr, 3, nullptr); }},
        {"MyBubbleInterface::openBubbleHelpDialog", [] { MyBubbleInterface::instance().openBubbleHelpDialog(); }},
        {"MyHighlightToolInterface::openBibleHighlightPopup",
         [] { MyHighlightToolInterface::instance().openBibleHighlightPopup(); }},
        {"MySearchPanelInterface::addToResultList",
         [] { MySearchPanelInterface::instance().addToResultList(nullptr, 0); }},
        {"MySyncInterface::openLoginDialog", [] { MySyncInterface::instance().openLoginDialog({}); }},
        {"MySyncInterface::openSyncStartDialog", [] { MySyncInterface::instance().openSyncStartDialog(false); }},
        {"MySyncInterface::openSyncSettingsDialog", [] { MySyncInterface::instance().openSyncSettingsDialog(); }},
        {"MySyncInterface::startSync", [] { MySyncInterface::instance().startSync(false); }},
        {"MyShellCommandsInterface::openBlogWindow", [] { MyShellCommandsInterface::instance().openBlogWindow(); }},
        {"MyShellCommandsInterface::openAboutDialog", [] { MyShellCommandsInterface::instance().openAboutDialog(); }},
        {"MyShellCommandsInterface::openFeedbackDialog",
         [] { MyShellCommandsInterface::instance().openFeedbackDialog(); }},
    };
    // The expected text is looked up by its key instead of being written out, so a change of
    // wording or language does not touch this test.
    const QString notAvailable = MyUtil::fordit2(QStringLiteral("This_part_of_the_program_is_not_available_yet_"));
    // The calls run one by one, with both checks right after each. Streaming the operation name
    // into the expectations tells which row failed, as all rows share the same two lines.
    for (const Case& c : cases) {
        c.call();
        EXPECT_EQ(toast(), notAvailable) << c.operation;
        // Asks for containment and not equality because names pile up over the loop: after the
        // third row the log also holds the names of the first two.
        EXPECT_TRUE(MyNullService::warnedOperations().contains(QLatin1String(c.operation))) << c.operation;
    }
}

// The calls run in the order isUserScrolling, beforeClick, checkScrollVisibleObject,
// isUserScrolling. The expected list has three names, not four, and is alphabetical, so it shows
// both that a repeated call adds no second entry and that the names do not come back in call
// order.
TEST_F(NullScreens, QuestionsKeepTheAnswerOfAMissingScreen)
{
    EXPECT_FALSE(MyBiblePanelInterface::instance().isUserScrolling());
    MyBiblePanelInterface::instance().beforeClick();
    MyBiblePanelInterface::instance().checkScrollVisibleObject();
    // Asked many times a second while a text scrolls: logged once, never shown.
    EXPECT_FALSE(MyBiblePanelInterface::instance().isUserScrolling());
    EXPECT_TRUE(toast().isEmpty());
    EXPECT_EQ(MyNullService::warnedOperations(),
              (QStringList{QStringLiteral("MyBiblePanelInterface::beforeClick"),
                           QStringLiteral("MyBiblePanelInterface::checkScrollVisibleObject"),
                           QStringLiteral("MyBiblePanelInterface::isUserScrolling")}));
}

// Covers what is asked while a tap is handled. The neutral answers are false, 0 and an empty
// string, which let the caller carry on as if no popup were open and no highlight kind chosen.
TEST_F(NullScreens, ATapKeepsTheAnswersOfMissingTools)
{
    EXPECT_FALSE(MyBiblePanelInterface::instance().displaySwitch(QStringLiteral("DISPLAY_READER_BUBBLE")));
    EXPECT_FALSE(MyDictPanelInterface::instance().displaySwitch(QStringLiteral("DISPLAY_DICT_BUBBLE")));
    EXPECT_EQ(MyBiblePanelInterface::instance().currentViewIndex(), 0);
    EXPECT_FALSE(MyBiblePanelInterface::instance().isQuickPopupActive());
    MyHighlightToolInterface& tool = MyHighlightToolInterface::instance();
    EXPECT_FALSE(tool.isHighlightPopupOpen());
    EXPECT_EQ(tool.highlightKind(), 0);
    EXPECT_TRUE(tool.highlightClickType().isEmpty());
    EXPECT_FALSE(tool.takeHighlightRangeAction());
    // Has the form of a command but belongs to the silent group: it leaves its name in the log and
    // shows no message, unlike the rows of the command table above.
    MyMapPanelInterface::instance().passVerseToMap();
    EXPECT_TRUE(toast().isEmpty());
    EXPECT_TRUE(MyNullService::warnedOperations().contains(QStringLiteral("MyMapPanelInterface::passVerseToMap")));
}

TEST_F(NullScreens, TheShellsQuestionsGetTheAnswersOfMissingScreens)
{
    auto& bible = MyBiblePanelInterface::instance();
    // The answer is an optional without a value, so callers have to test it before reading a verse
    // from it.
    EXPECT_FALSE(bible.getCurrentVerse());
    EXPECT_TRUE(bible.getSelectedBible().isEmpty());
    EXPECT_TRUE(bible.getDefaultBible().isEmpty());
    EXPECT_TRUE(bible.getSelectedParallelType().isEmpty());
    EXPECT_EQ(bible.getBibleHistory(), nullptr);
    // Carries a second result next to the returned rows. With no rows returned, its row must read
    // -1, meaning that no row is chosen; a working panel writes a real index here.
    MyStrongRowsHolder holder;
    EXPECT_EQ(bible.getDictStrongRows(nullptr, VerseParam(43, 3, 16), holder), nullptr);
    EXPECT_EQ(holder.row, -1);
    auto& dict = MyDictPanelInterface::instance();
    // These getters answer with a null pointer and not with an empty object, so code that uses
    // them must check for null even when it only wants to read.
    EXPECT_EQ(dict.getLastDictHistory(), nullptr);
    EXPECT_EQ(dict.dictPanelUtil(), nullptr);
    EXPECT_FALSE(MyBubbleInterface::instance().isBubbleDialogCreated());
    EXPECT_EQ(MyHighlightToolInterface::instance().highlightDb(), nullptr);
    auto& sync = MySyncInterface::instance();
    EXPECT_TRUE(sync.getAccountEmail().isEmpty());
    EXPECT_FALSE(sync.isSyncRunning());
    EXPECT_EQ(sync.getSyncUploadCount(), 0);
    // Both inputs hold text, yet both results test false. The caller can thus tell a missing sync
    // part from a usable result and must check before going on.
    EXPECT_FALSE(sync.decryptOldPassword(QStringLiteral("stored")));
    EXPECT_FALSE(sync.hashPassword(QStringLiteral("secret")));
    // The program-wide stops and saves reach no panel and tell nobody.
    AppUIUtil::stopScroll();
    // One call is passed on to several panels. The names checked at the end show it reaching the
    // Bible, dictionary, search and bookmark panels, each of which adds its own log entry.
    AppUIUtil::stopReading();
    bible.saveLastUsedBibles();
    dict.saveNoteContent(true);
    MyShellCommandsInterface::instance().startBlogCheck();
    EXPECT_TRUE(toast().isEmpty());
    const QStringList warned = MyNullService::warnedOperations();
    // Checks a selection by containment, since the questions asked earlier in this test have left
    // their names in the log as well. The two program-wide stops account for six of the eight
    // names.
    for (const char* operation : {"MyBiblePanelInterface::stopReading", "MyDictPanelInterface::stopReading",
                                  "MySearchPanelInterface::stopReading", "MyBookmarkPanelInterface::stopReading",
                                  "MyBiblePanelInterface::stopScroll", "MyDictPanelInterface::stopScroll",
                                  "MySyncInterface::hashPassword", "MyShellCommandsInterface::startBlogCheck"})
        EXPECT_TRUE(warned.contains(QLatin1String(operation))) << operation;
}

// Listeners are kept by name. Registering T1 twice must leave one listener for it, the later one,
// so that a panel which is built again does not get told twice.
TEST_F(NullScreens, ASecondChapterListenerOfANameReplacesTheFirst)
{
    // The listeners hold this list by reference, so it must outlive their registration. It is
    // declared before the scope guard, and locals are destroyed in reverse order, so the guard
    // removes the listeners while the list still exists.
    QStringList told;
    MyBiblePanelInterface::addChapterListener(QStringLiteral("T1"), [&told] { told << QStringLiteral("first"); });
    MyBiblePanelInterface::addChapterListener(QStringLiteral("T1"), [&told] { told << QStringLiteral("second"); });
    MyBiblePanelInterface::addChapterListener(QStringLiteral("T2"), [&told] { told << QStringLiteral("other"); });
    // Takes both names out again even when the test is left early, as the registry is static and
    // would otherwise keep lambdas that point to a dead list. T2 is by then already removed once,
    // so the test relies on removing an unknown name having no effect.
    const auto forget = qScopeGuard([] {
        MyBiblePanelInterface::removeChapterListener(QStringLiteral("T1"));
        MyBiblePanelInterface::removeChapterListener(QStringLiteral("T2"));
    });
    // Listeners are called before this returns; no event loop has to run. "first" is missing from
    // the result because its entry was replaced.
    AppUIUtil::bibleChapterChanged();
    EXPECT_EQ(told, (QStringList{QStringLiteral("second"), QStringLiteral("other")}));

    MyBiblePanelInterface::removeChapterListener(QStringLiteral("T2"));
    // Without this the entries of the first round would still be in the list and hide whether T2
    // was called again.
    told.clear();
    AppUIUtil::bibleChapterChanged();
    EXPECT_EQ(told, QStringList{QStringLiteral("second")});
}
