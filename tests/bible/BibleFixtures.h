/*
 * Builds a small Bible and a Strong dictionary in memory, for tests to write out as modules. The
 * Bible's verses are appended in book order, 28 in all, and both the row constants and the indexes
 * used to decorate single verses rest on that order. By default the dictionary carries the code
 * the Bible names as its Strong dictionary, and it has an entry for each number set on the verses.
 */
#pragma once

#include "modulefixtures/ModuleKindWriter.h"

#include <QString>

/// The small Bible most module tests read: Genesis 1-2, Exodus 1 (its verse
/// 1 missing), no Leviticus, Matthew 1:1, John 3:1-18 and 4:1-2, Revelation
/// 22:21. Strong numbers, footnotes, titles and format text on a few verses.
inline ModuleKindWriter::Bible smallBible()
{
    ModuleKindWriter::Bible bible = ModuleKindWriter::Bible::fromText(QStringLiteral(R"(
param BIBLE_TYPE = KJV
param LANGUAGE = en
param DEFAULT_STRONG_DICT_TYPE = STRONGS
1.1.1 In the beginning God created the heaven and the earth.
1.1.2 And the earth was without form, and void.
1.2.1 Thus the heavens and the earth were finished.
1.2.2 And on the seventh day God ended his work.
2.1.2 Now these are the names of the children of Israel.
2.1.3 Reuben, Simeon, Levi, and Judah.
40.1.1 The book of the generation of Jesus Christ.
)"));
    for (int v = 1; v <= 18; ++v) {
        ModuleKindWriter::Verse verse;
        verse.book = 43;
        verse.chapter = 3;
        verse.verse = v;
        verse.text = QStringLiteral("Verse %1 of the third chapter.").arg(v);
        bible.verses.append(verse);
    }
    // Counted from the end, so this must run before chapter four is appended: the list holds 7 +
    // 18 = 25 verses here, and 25 - 3 = 22 is John 3:16, 25 - 2 = 23 is John 3:17.
    bible.verses[bible.verses.size() - 3].text = QStringLiteral("For God so loved the world.");
    bible.verses[bible.verses.size() - 2].text = QStringLiteral("For God sent not his Son to condemn the world.");
    for (int v = 1; v <= 2; ++v) {
        ModuleKindWriter::Verse verse;
        verse.book = 43;
        verse.chapter = 4;
        verse.verse = v;
        verse.text = QStringLiteral("Chapter four verse %1.").arg(v);
        bible.verses.append(verse);
    }
    ModuleKindWriter::Verse last;
    last.book = 66;
    last.chapter = 22;
    last.verse = 21;
    last.text = QStringLiteral("The grace of our Lord Jesus Christ be with you all. Amen.");
    bible.verses.append(last);

    bible.strong = true;
    bible.footnoteTexts = true;
    bible.titles = true;
    bible.formatText = true;
    // References into the list are taken after the last append, because growing the list may move
    // its verses.
    auto& gen = bible.verses[0];
    // in(1) the(2) beginning(3) God(4) created(5)
    gen.strongCodes = {7225, 430, 1254};
    // Pairs with strongCodes by position: 7225 belongs to word 3, 430 to word 4, 1254 to word 5.
    gen.wordNumbers = {3, 4, 5};
    gen.morphCodes = QStringLiteral("HNcfsa");
    // Tab-separated like the texts below: "a" goes with the first note, "b" with the second.
    gen.footnoteCodes = QStringLiteral("a\tb");
    gen.footnoteTexts = QStringLiteral("First note\tSecond note");
    gen.bookTitle = QStringLiteral("The First Book of Moses");
    auto& john = bible.verses[7 + 15];
    // For(1) God(2) so(3) loved(4)
    john.strongCodes = {2316, 25};
    john.wordNumbers = {2, 4};
    auto& john17 = bible.verses[7 + 16];
    // The same number as on Genesis 1:1, so 430 occurs in two verses, rows 0 and 23.
    john17.strongCodes = {430};
    john17.wordNumbers = {2};
    return bible;
}

/// Row of a verse of smallBible().
constexpr int kGen1_1 = 0;
constexpr int kExo1_2 = 4;
constexpr int kMat1_1 = 6;
constexpr int kJohn3_1 = 7;
// 7 + 18 verses of chapter three; a verse added further up shifts this and the other later rows.
constexpr int kJohn4_1 = 25;
constexpr int kRev22_21 = 27;

/// A Strong dictionary: Hebrew H430, H1254, H7225 (rows 0-2), Greek G25, G2316 (rows 3-4).
inline ModuleKindWriter::Dictionary strongDictionary(const QString& code = QStringLiteral("STRONGS"))
{
    using Entry = ModuleKindWriter::Entry;
    ModuleKindWriter::Dictionary d;
    // The start ids are indexes into the entries below: three Hebrew entries fill rows 0 to 2, so
    // Greek begins at 3. Another Hebrew entry would have to raise that 3.
    d.params = {{QStringLiteral("DICT_TYPE"), code},
                {QStringLiteral("HEBREW_DICT_START_ID"), 0},
                {QStringLiteral("GREEK_DICT_START_ID"), 3}};
    // Numbers ascend within each language and start over at the Greek part.
    d.entries = {
        Entry{QString::fromUtf8("אֱלֹהִים"), 430, QStringLiteral("God, gods"), {}},
        Entry{QString::fromUtf8("בָּרָא"), 1254, QStringLiteral("to create"), {}},
        Entry{QString::fromUtf8("רֵאשִׁית"), 7225, QStringLiteral("beginning"), {}},
        Entry{QString::fromUtf8("ἀγαπάω"), 25, QStringLiteral("to love"), {}},
        Entry{QString::fromUtf8("θεός"), 2316, QStringLiteral("God"), {}},
    };
    return d;
}
