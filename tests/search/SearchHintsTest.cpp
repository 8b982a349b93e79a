/*
 * Checks what the search field offers while a query is typed, the help text in two languages and
 * how a past query is drawn in the history. The tokenizer finds the word around the cursor; the
 * hint adapter turns text, cursor and focus into a list that draws on the word index of the Bible
 * named in bibleType. The tokenizer and history tests need no window fixture, while the hint and
 * help tests use it for its modules and its language setting.
 */
#include "search/SearchWindowFixture.h"

#include "search/MySearchHintAdapter.h"
#include "search/MySearchHintSpaceTokenizer.h"
#include "search/MySearchParam.h"
#include "history/MyHistoryDialog.h"
#include "history/MyHistoryItem.h"

#include <gtest/gtest.h>

// The completions of the search field and the help text.

TEST(SearchHints, WordBoundsAreBlanksOnly)
{
    struct Case {
        const char* text;
        int position;
        int start;
        int end;
    };
    // Start is inclusive and end exclusive: position 8 in "David Jonathan" lies in the second
    // word, 6 to 14. A comma does not divide, so "a,b c" gives 0 to 3; -4 counts as the beginning,
    // and after a trailing blank the token is empty, 6 to 6.
    const Case cases[] = {{"David Jonathan", 3, 0, 5},  {"David Jonathan", 8, 6, 14}, {"David ", 6, 6, 6},
                          {"a,b c", 2, 0, 3},           {"abc", -4, 0, 3},            {"", 0, 0, 0}};
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(MySearchHintSpaceTokenizer::findTokenStart(text, c.position), c.start) << c.text << c.position;
        EXPECT_EQ(MySearchHintSpaceTokenizer::findTokenEnd(text, c.position), c.end) << c.text << c.position;
    }
    EXPECT_EQ(MySearchHintSpaceTokenizer::findTokenEnd(QString(), 3), 0);
}

TEST_F(SearchWindowTest, HintsFromTheWordIndexThenWildcardsAndOperators)
{
    addBible(QStringLiteral("A"), QStringLiteral("1.1.1 Abraham and Abram went to Abraham's well.\n"));
    MySearchHintAdapter hints(nullptr);
    hints.bibleType = QStringLiteral("A");
    struct Case {
        const char* text;
        int cursor;
        bool focus;
        QStringList hints;
    };
    const Case cases[] = {
        // The index words as it holds them (in lower case), then the wildcard forms.
        {"abra", 4, true, {"abraham", "abraham's", "abram", "abra*", "abra?", "abra+", "abra$", "abra <VERSE 2>",
                           "abra (", "abra )"}},
        // No index word: the proximity and bracket forms only.
        {"zzz", 3, true, {"zzz <VERSE 2>", "zzz (", "zzz )"}},
        {"David ", 6, true, {"AND", "OR", "NOT", "(", ")", "<VERSE 2>"}},
        {"", 0, true, {}},
        {"David ", 6, false, {}},
    };
    // With the cursor after a blank no word is begun, so the operators are offered; an empty field
    // or a lost focus gets nothing.
    for (const Case& c : cases)
        EXPECT_EQ(hints.hintsFor(QString::fromLatin1(c.text), c.cursor, c.focus), c.hints) << c.text;
    // The Bible of the hints is gone: nothing is offered.
    hints.bibleType = QStringLiteral("GONE");
    EXPECT_TRUE(hints.hintsFor(QStringLiteral("abra"), 4, true).isEmpty());
}

TEST_F(SearchWindowTest, HelpTextFollowsTheInterfaceLanguage)
{
    const QString en = MyStackSearchStartSubPanel::getHelpText();
    EXPECT_TRUE(en.startsWith(QStringLiteral("<html><body>")));
    EXPECT_TRUE(en.contains(QStringLiteral("<br><u>Examples:</u><br><b>David</b><br>")));
    EXPECT_TRUE(en.endsWith(QStringLiteral("</body></html>")));
    // The straight apostrophe opens a phrase: the help says so.
    EXPECT_TRUE(en.contains(QStringLiteral("<b>'son of David'</b>")));
    scope.setLanguage(QStringLiteral("hu"));
    const QString hu = MyStackSearchStartSubPanel::getHelpText();
    EXPECT_TRUE(hu.contains(QString::fromUtf8("<u>Példák:</u><br><b>Dávid</b><br>")));
    EXPECT_FALSE(hu.contains(QStringLiteral("Examples:")));
}

TEST(SearchHistoryRows, TheQueryIsShownAsTyped)
{
    MyHistoryItem entry;
    entry.searchParam = MySearchParam::fromEmpty();
    entry.searchParam->searchText = QStringLiteral("David <VERSE 2> Saul & co");
    entry.searchParam->bibleType = QStringLiteral("KJV");
    // The row is HTML, so the angle brackets and the ampersand of the query have to come out as
    // entities; unescaped, the VERSE part would be taken for a tag and vanish from view.
    const QString html = MyHistoryDialog::getRowText(3, entry);
    EXPECT_TRUE(html.contains(QStringLiteral("David &lt;VERSE 2&gt; Saul &amp; co"))) << html.toStdString();
}
