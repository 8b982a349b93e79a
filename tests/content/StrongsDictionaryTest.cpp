/*
 * Pins down how Strong's dictionary modules become DictionaryText. Whole modules go through
 * convert, which takes the language from the module's features and the entries from an .imp
 * fixture, and tallies oddities in the result's report. Single entries go through convertEntry,
 * where the test supplies the key, the TEI body and the prefix letter itself. The text is compared
 * as HTML, so spaces, line breaks and link targets all count.
 */
#include "ContentFixtures.h"

#include "content/TeiStrongsConverter.h"

#include "util/MyException.h"

#include <gtest/gtest.h>

using content::DictionaryText;
using content::ModuleInfo;
using content::TeiStrongsConverter;

namespace {

// The feature decides the language: GreekDef leads to codes such as G1, HebrewDef to codes such as
// H430.
ModuleInfo infoWithFeature(const char* feature)
{
    ModuleInfo info;
    info.name = QStringLiteral("Test");
    info.features.append(QString::fromLatin1(feature));
    return info;
}

} // namespace

TEST(StrongsDictionary, GreekEntries)
{
    const DictionaryText greek =
        TeiStrongsConverter::convert(infoWithFeature("GreekDef"), contenttest::loadImp(QStringLiteral("strongsgreek.imp")));
    // An ASSERT, because the fixed indexes below would run past the end of a shorter list.
    ASSERT_EQ(greek.entries.size(), 3);
    EXPECT_EQ(greek.prefix, u'G');
    const auto& alpha = greek.entries[0];
    EXPECT_EQ(alpha.number, 1);
    EXPECT_EQ(alpha.code, QStringLiteral("G1"));
    EXPECT_EQ(alpha.headword, QStringLiteral("Α"));
    // The beta-code spelling ("*A") is left out; transliteration and pronunciation stay.
    EXPECT_TRUE(alpha.text.toHtml().startsWith(QStringLiteral("<b>A</b> <i>al'-fah</i><br><br>of Hebrew origin;<br>the first letter")))
        << alpha.text.toHtml().toStdString();
    EXPECT_FALSE(alpha.text.toHtml().contains(QStringLiteral("*A")));
    EXPECT_TRUE(alpha.text.toHtml().contains(QStringLiteral("(as a contraction from <a href=\"#sG427\">G427</a>)")));

    // The link's text names the Hebrew entry; its target wrongly names the Greek dictionary.
    EXPECT_TRUE(greek.entries[1].text.toHtml().contains(QStringLiteral("(<a href=\"#sH175\">H0175</a>)")));
    // The link goes to H175 while its label keeps the padded H0175, and the mismatch is counted
    // once.
    EXPECT_EQ(greek.report.count(QStringLiteral("Strong link whose target differs from its text: the text is followed")), 1);

    const auto& unused = greek.entries[2];
    EXPECT_EQ(unused.code, QStringLiteral("G2717"));
    // An unused number keeps its entry but has no headword. QString() compares equal to null and
    // empty strings alike.
    EXPECT_EQ(unused.headword, QString());
    EXPECT_EQ(unused.text.toHtml(), QStringLiteral("Not Used"));
}

TEST(StrongsDictionary, HebrewEntries)
{
    const DictionaryText hebrew = TeiStrongsConverter::convert(infoWithFeature("HebrewDef"),
                                                               contenttest::loadImp(QStringLiteral("strongshebrew.imp")));
    ASSERT_EQ(hebrew.entries.size(), 4);  // the repeated 2200 once
    EXPECT_EQ(hebrew.report.count(QStringLiteral("repeated or out-of-order entry left out")), 1);
    const auto& elohim = hebrew.entries[1];
    EXPECT_EQ(elohim.code, QStringLiteral("H430"));
    EXPECT_EQ(elohim.headword, QStringLiteral("אלהים"));
    EXPECT_TRUE(elohim.text.toHtml().startsWith(
        QStringLiteral("<b>'ĕlôhîym</b> <i>el-o-heem'</i><br>Plural of <a href=\"#sH433\">H433</a>; <i>gods</i> in")))
        << elohim.text.toHtml().toStdString();
    // The superscript splits the bold transliteration into three runs, each with its own tags.
    EXPECT_TRUE(hebrew.entries[2].text.toHtml().startsWith(QStringLiteral("<b>z</b><b><sup>e</sup></b><b>‛iq</b>")));
}

TEST(StrongsDictionary, EntryKeysAndLinks)
{
    // A key that is not a number gives an empty result, not an exception.
    EXPECT_FALSE(TeiStrongsConverter::convertEntry(QStringLiteral("Abba"), QStringLiteral("x"), u'G'));
    // Padding is dropped from the key, so 00005 becomes H5. Each ref takes a different path: the
    // osisRef becomes a Bible link by book number, Esther being 17; the StrongsHebrew target
    // becomes #sH6; the unknown target keeps only its words.
    const auto entry = TeiStrongsConverter::convertEntry(
        QStringLiteral("00005"),
        QStringLiteral("<entryFree n=\"5\"><orth>אבגתא</orth><def>see <ref osisRef=\"Esth.1.10\">Esth 1:10</ref>, "
                       "<ref target=\"StrongsHebrew:6\">a root</ref> and <ref target=\"Other:9\">nine</ref></def></entryFree>"),
        u'H');
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->code, QStringLiteral("H5"));
    EXPECT_EQ(entry->text.toHtml(), QStringLiteral("see <a href=\"#b17.1.10\">Esth 1:10</a>, <a href=\"#sH6\">a root</a> and nine"));
}

// Only the headline's pronunciation ends a line; the other forms' stay in the sentence.
TEST(StrongsDictionary, FurtherFormsKeepToTheirLine)
{
    // The first orth and the "writing" form stay out of the text, while the later ἡ and τό remain
    // in it. The lb after each pron gives no break, and the space before a comma goes too; only
    // the lb after "inflections;" becomes a <br>.
    const auto the = TeiStrongsConverter::convertEntry(
        QStringLiteral("03588"),
        QStringLiteral(
            "<entryFree n=\"03588\"> <orth>ὁ</orth> <orth type=\"writing\">O(</orth> <orth rend=\"bold\" "
            "type=\"trans\">ho</orth> <pron rend=\"italic\">ho</pron><lb/> , including the feminine "
            "<orth>ἡ</orth> <orth rend=\"bold\" type=\"trans\">hē</orth> <pron rend=\"italic\">hay</pron><lb/> "
            ", and the neuter <orth>τό</orth> <orth rend=\"bold\" type=\"trans\">tó</orth> <pron "
            "rend=\"italic\">to</pron><lb/> in all their inflections; <lb/> <def>the definite "
            "article</def></entryFree>"),
        u'G');
    ASSERT_TRUE(the);
    EXPECT_EQ(the->text.toHtml(),
              QStringLiteral("<b>ho</b> <i>ho</i>, including the feminine ἡ <b>hē</b> <i>hay</i>, "
                             "and the neuter τό <b>tó</b> <i>to</i> in all their inflections;<br>the "
                             "definite article"));
}

TEST(StrongsDictionary, ConfMustNameTheLanguage)
{
    // A default ModuleInfo has no feature, so neither G nor H can be chosen.
    EXPECT_THROW(TeiStrongsConverter::convert(ModuleInfo(), {}), MyException);
}
