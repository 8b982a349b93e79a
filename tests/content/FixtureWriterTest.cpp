#include "ContentFixtures.h"

#include "modulefixtures/ModuleKindWriter.h"

#include "db/MyBibleDb.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString q(const char* text)
{
    return QString::fromUtf8(text);
}

/// The texts of the verses as the program's reader rebuilds them.
QStringList readBack(const ModuleKindWriter::Bible& description)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(q("T.bbl"));
    ModuleKindWriter::bible(description).write(path);
    MyBibleDbFile bible(path);
    QStringList texts;
    for (int row = 0; row < bible.getItemRowCount(); ++row)
        texts.append(bible.getDbItemDescription(row));
    bible.close();
    return texts;
}

} // namespace

// Generated modules give every verse text back as it was written, so a test
// sees the tags and blanks it put in.
TEST(FixtureWriter, VerseTextsReadBackExactly)
{
    const char* const texts[] = {
        "In the beginning God created the heaven and the earth.",
        "darkness <FI>was <Fi>upon the face",
        "<FR>Follow me.<Fr>",
        "<FS>ab <Fs><FV>c <Fv><FU>d<Fu>",
        "bread &amp; wine &lt;1&gt; &#8212; end",
        "&amp;start and end&amp;",
        "two  blanks   three",
        "  leading and trailing  ",
        "said \"hello\" and 'so'",
        "( spaced ) (tight) [a] {b} - c -d",
        "a < b > c & d",
        "the LORD and McDonald, \u00c9l \u00c1NGEL",
        "<title>Genesis</title>Genesis is a name",
        "<a href=\"#b1.1.1\">Gen 1:1</a>; <b>bold</b><br><br>next",
        "",
        ".",
        "Beth-el and El-elohe-Israel, father-in-law",
        "cities—Israel light.”Jesus sense):--(be-)love(-ed).",
        "the king’s sons’ ‘house’ ¿qué? ¡Señor!",
    };
    ModuleKindWriter::Bible bible;
    int verse = 0;
    for (const char* text : texts) {
        ModuleKindWriter::Verse v;
        v.book = 1;
        v.chapter = 1;
        v.verse = ++verse;
        v.text = q(text);
        bible.verses.append(v);
    }
    const QStringList read = readBack(bible);
    ASSERT_EQ(read.size(), bible.verses.size());
    for (qsizetype i = 0; i < read.size(); ++i)
        EXPECT_EQ(read.at(i), bible.verses.at(i).text);

    // A module with its own delimiters is joined by those.
    bible.params = {{q("NON_SEARCHABLE_DELIMS"), q(" ")}, {q("SEARCHABLE_DELIMS"), q("*")}};
    bible.verses = {bible.verses.at(0), bible.verses.at(8), bible.verses.at(9)};
    bible.verses[0].text = q("one *two* three, four");
    const QStringList own = readBack(bible);
    ASSERT_EQ(own.size(), 3);
    for (qsizetype i = 0; i < own.size(); ++i)
        EXPECT_EQ(own.at(i), bible.verses.at(i).text);
}

TEST(FixtureWriter, WordsAsASearchFindsThem)
{
    struct Case {
        const char* text;
        QStringList words;
        QList<int> capitals;
    };
    const Case cases[] = {
        // A blank between a word and a lone delimiter is a blank word; the
        // empty word (null) stops the blank the reader would write.
        {"God said, \"Let", {"god", "said", ",", " ", "\"", QString(), "let"}, {0, 6}},
        {"<FI>was <Fi>upon", {"<FI>", QString(), "was", "<Fi>", QString(), "upon"}, {}},
        {"bread &amp; wine", {"bread", "&amp;", "wine"}, {}},
        {"the LORD", {"the", "LORD"}, {}},
        // Searchable delimiters split a run wherever they stand; an
        // apostrophe between letters stays in its word.
        {"Beth-el", {"beth", "-", "el"}, {0}},
        {"fraternal:--love", {"fraternal", ":", "-", "-", "love"}, {}},
        {"king’s sons’", {"king’s", "sons", "’"}, {}},
        {"cities—Israel", {"cities", "—", QString(), "israel"}, {3}},
        {"light.”Jesus", {"light", ".", "”", QString(), "jesus"}, {4}},
        {"3.16", {"3.16"}, {}},
    };
    for (const Case& c : cases) {
        QStringList words;
        QList<int> capitals;
        ModuleKindWriter::splitText(q(c.text), words, capitals);
        EXPECT_EQ(words, c.words) << c.text;
        EXPECT_EQ(capitals, c.capitals) << c.text;
    }
}
