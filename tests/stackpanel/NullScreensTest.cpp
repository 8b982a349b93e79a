// Before a screen is registered (or in a program part without it) its callers
// get a stand-in: a command the user gave says it is not available, a
// question keeps a harmless answer, and the log names every call.
#include "uiutil/UiTestFixture.h"

#include "bible/VerseParam.h"
#include "stackpanel/MyBiblePanelNull.h"
#include "stackpanel/MyBubbleNull.h"
#include "stackpanel/MyDictPanelNull.h"
#include "stackpanel/MyHighlightToolNull.h"
#include "stackpanel/MyMapPanelNull.h"
#include "stackpanel/MySearchPanelNull.h"
#include "stackpanel/MyTranslateDialogNull.h"
#include "util/MyNullService.h"

#include <functional>

namespace {

class NullScreens : public UiTest {
protected:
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
        MyNullService::forgetWarnings();
    }
};

} // namespace

TEST_F(NullScreens, CommandsSayTheyAreNotAvailable)
{
    const VerseParam verse(43, 3, 16);
    struct Case {
        const char* operation;
        std::function<void()> call;
    };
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
    };
    const QString notAvailable = MyUtil::fordit2(QStringLiteral("This_part_of_the_program_is_not_available_yet_"));
    for (const Case& c : cases) {
        c.call();
        EXPECT_EQ(toast(), notAvailable) << c.operation;
        EXPECT_TRUE(MyNullService::warnedOperations().contains(QLatin1String(c.operation))) << c.operation;
    }
}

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
    MyMapPanelInterface::instance().passVerseToMap();
    EXPECT_TRUE(toast().isEmpty());
    EXPECT_TRUE(MyNullService::warnedOperations().contains(QStringLiteral("MyMapPanelInterface::passVerseToMap")));
}
