/*
 * Exercises the nine quick-bookmark slots and the split-window menu through their dialogs and the
 * stored settings. A test opens a chooser, calls flush() so that the dialog is up, then reads its
 * button labels or clicks one. Results are checked in the settings entry of a slot and in the
 * jumps list, which the goTo callback fills. The last test keeps to the label helpers, because the
 * window layout lives in AppUIUtil and in a setting of its own.
 */
#include "ChooserFixture.h"

#include "bible/MyBibleQuickBookmark.h"
#include "bible/MyBibleSplitWindowMenu.h"

#include "support/AwaitTask.h"

namespace {

class QuickBookmarkTest : public ChooserTest {
protected:
    /// The button labels of the dialog on top.
    QStringList buttons()
    {
        // Without a dialog the list is empty, so the ASSERT on its size stops a test before it
        // indexes a label.
        QStringList labels;
        if (!top())
            return labels;
        for (auto* b : top()->findChildren<ButtonWidget*>())
            labels << b->label()->text();
        return labels;
    }
    void closeTop()
    {
        if (top())
            top()->pop();
        flush();
    }
    static QString slotSetting(int n) { return QStringLiteral("QUICK_BOOKMARK_BIBLE_%1").arg(n); }

    QList<VerseParam> jumps;
    MyBibleQuickBookmark::GoTo goTo = [this](const VerseParam& v) { jumps << v; };
};

} // namespace

TEST_F(QuickBookmarkTest, EmptySlotsShowDashesAndNothingToDelete)
{
    MyBibleQuickBookmark::operation_VIEW_QUICK_BOOKMARK_BIBLE_CHOOSER(goTo);
    flush();
    QStringList labels = buttons();
    // Nine slots and one further button; slot n stands at index n - 1, so labels[8] is slot 9.
    ASSERT_EQ(labels.size(), 10);
    EXPECT_EQ(labels.first(), QStringLiteral("1: --"));
    EXPECT_EQ(labels[8], QStringLiteral("9: --"));
    closeTop();

    MyBibleQuickBookmark::operation_SET_QUICK_BOOKMARK_BIBLE_CHOOSER(VerseParam(43, 3, 16, QStringLiteral("KJV")));
    flush();
    labels = buttons();
    // One button more than in the viewing dialog: the delete entry follows the nine slots at index
    // 9, even while no slot is filled.
    ASSERT_EQ(labels.size(), 11);
    EXPECT_EQ(labels[2], QStringLiteral("3: -- (Replace)"));
    EXPECT_EQ(labels[9], QStringLiteral("Delete..."));
    closeTop();

    MyBibleQuickBookmark::operation_RESET_QUICK_BOOKMARK_BIBLE_CHOOSER();
    flush();
    EXPECT_EQ(buttons().size(), 1); // Cancel alone
}

TEST_F(QuickBookmarkTest, AStoredVerseKeepsItsInternalFormAndReadsInAnyLanguage)
{
    MyBibleQuickBookmark::operation_SET_QUICK_BOOKMARK_BIBLE_CHOOSER(VerseParam(43, 3, 16, QStringLiteral("KJV")));
    flush();
    // The click stores book, chapter and verse joined by dots; the translation given to the
    // chooser is not part of the value.
    clickButton(QStringLiteral("2: -- (Replace)"));
    EXPECT_EQ(setting(slotSetting(2)), QStringLiteral("43.3.16"));
    EXPECT_EQ(MyBibleQuickBookmark::slotText(QStringLiteral("2")), VerseParam(43, 3, 16).getVerseParamText());

    // Replacing a slot; the interface language changes what is shown, not what is kept.
    MyBibleQuickBookmark::setQuickBookmarkBible(QStringLiteral("2"), VerseParam(1, 1, 1));
    EXPECT_EQ(setting(slotSetting(2)), QStringLiteral("1.1.1"));
    setting(QStringLiteral("LANGUAGE"), QStringLiteral("hu"));
    // Language code and book names are cached apart from the setting, so both are cleared before
    // the text is built again.
    MyLanguageUtil::clearCurLanguageCode();
    MyBookUtil::clearBookHashMap();
    EXPECT_EQ(MyBibleQuickBookmark::slotText(QStringLiteral("2")), MyBookUtil::getBookName(1) + QStringLiteral(" 1:1"));
    MyBibleQuickBookmark::viewQuickBookmarkBible(QStringLiteral("2"), goTo);
    ASSERT_EQ(jumps.size(), 1);
    EXPECT_EQ(jumps[0].book, 1);
}

TEST_F(QuickBookmarkTest, JumpsGoToTheFirstVerseAndIgnoreWhatIsNoVerse)
{
    struct Case {
        const char* stored; // nullptr: empty slot
        int book, chapter, verse; // book 0: no jump
    };
    const Case cases[] = {
        {"43.3.16", 43, 3, 16},
        {"43.3.16.3.18", 43, 3, 16}, // a range
        {"John 3:16", 43, 3, 16},    // the display text older versions stored
        {nullptr, 0, 0, 0},
        {"--", 0, 0, 0},
        {"nonsense", 0, 0, 0},
    };
    for (const Case& c : cases) {
        jumps.clear();
        // Removes what the previous case stored; the nullptr case then runs with no entry at all.
        AppUtil::getSysDataDb()->deleteDbParameter(slotSetting(5));
        if (c.stored)
            setting(slotSetting(5), QString::fromLatin1(c.stored));
        MyBibleQuickBookmark::viewQuickBookmarkBible(QStringLiteral("5"), goTo);
        if (c.book == 0) {
            EXPECT_TRUE(jumps.isEmpty()) << (c.stored ? c.stored : "empty");
            continue;
        }
        ASSERT_EQ(jumps.size(), 1) << c.stored;
        EXPECT_EQ(jumps[0].book, c.book) << c.stored;
        EXPECT_EQ(jumps[0].chapter, c.chapter) << c.stored;
        EXPECT_EQ(jumps[0].verse, c.verse) << c.stored;
    }
}

TEST_F(QuickBookmarkTest, DeletingASlot)
{
    MyBibleQuickBookmark::setQuickBookmarkBible(QStringLiteral("4"), VerseParam(40, 1, 1));
    MyBibleQuickBookmark::operation_RESET_QUICK_BOOKMARK_BIBLE_CHOOSER();
    flush();
    const QStringList labels = buttons();
    // Only filled slots are listed: slot 4 plus Cancel, so first() is the one to delete.
    ASSERT_EQ(labels.size(), 2);
    clickButton(labels.first());
    EXPECT_TRUE(setting(slotSetting(4)).isNull());
    EXPECT_EQ(MyBibleQuickBookmark::slotText(QStringLiteral("4")), QStringLiteral("--"));
}

TEST_F(QuickBookmarkTest, TheWindowLayoutMenuStoresItsChoice)
{
    struct Case {
        const char* type;
    };
    // MAP stands twice to show that choosing the current type again keeps it instead of switching
    // it off.
    const Case cases[] = {{"MAP"}, {"MAP"}, {""}, {"SEARCH"}};
    for (const Case& c : cases) {
        const QString type = QString::fromLatin1(c.type);
        awaitTask(MyBibleSplitWindowMenu::chooseSplitType(type));
        flush();
        EXPECT_EQ(AppUIUtil::splitType, type);
        EXPECT_EQ(setting(QStringLiteral("MAINSPLITWINDOWTYPE")), type) << c.type;
    }
    MyBibleSplitWindowMenu::splitWindowMenuChooser();
    flush();
    const QStringList labels = buttons();
    ASSERT_EQ(labels.size(), 9);
    EXPECT_EQ(labels.first(), QStringLiteral("<<Turn off>>"));
    EXPECT_EQ(labels[2], QStringLiteral("+ Search II."));
    closeTop();
    // splitType is static and would otherwise still be SEARCH for tests that run later in the same
    // process.
    AppUIUtil::resetForTests();
}
