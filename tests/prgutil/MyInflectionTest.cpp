/*
 * Checks the HTML that MyInflection builds for Greek morphology codes: sample verb tables, sample
 * declension tables, and explanations of whole codes that can end in such a table. make() supplies
 * a chosen language, heading and font, so the expected text does not depend on program settings.
 * Results are either compared whole, with cells spelled out by td(), or taken apart by cellsOf()
 * and boldCells(). The explanation tests take their expected tail from the two table methods, so
 * the tests of those methods carry the proof of the tables themselves. The last tests set sources
 * that are shared by the whole program and clear them again before they end.
 */
#include "prgutil/MyInflection.h"

#include "prgutil/TranslateHelper.h"
#include "util/MyException.h"
#include "util/MyUtil.h"

#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Default family of both make() and td(), so a table and the cells expected in it agree unless a
// test passes another family to one of them.
const QString font = QStringLiteral("Galatia SIL");

// The dictionaries' headings; the other keys come back as they are.
QString fakeTranslate(const QString& language, const QString& text)
{
    // Static, so the map is built once, on the first call. The headings differ per language, which
    // lets a test tell from the output which language was asked for.
    static const QMap<QString, QString> headings = {{QStringLiteral("en"), QStringLiteral("Sample inflection:")},
                                                    {QStringLiteral("hu"), QStringLiteral("Mintaragozás:")},
                                                    {QStringLiteral("de"), QStringLiteral("Musterbeugung:")}};
    // Only this key is translated. A language without an entry gets the English heading: "ko"
    // gives "Sample inflection:".
    if (text == QLatin1String("Sample_inflection_"))
        return headings.value(language, QStringLiteral("Sample inflection:"));
    // Gender names used as column headings pass through here unchanged, so tables from make() show
    // "Masculine" even under "hu".
    return text;
}

// Builds the object under test from three functions: language, translation and font family.
// Passing an empty family gives output without font elements, which keeps the expected strings
// short.
MyInflection make(const QString& language, const QString& family = font)
{
    // The lambdas capture by value because the returned object outlives the parameters. A capture
    // by reference would leave them reading dead strings on the first call.
    return MyInflection({[language] { return language; },
                         [language](const QString& t) { return fakeTranslate(language, t); },
                         [family] { return family; }});
}

// One table cell after parsing: the bare text, with the bold mark moved out of the text into the
// flag, so that a test can check wording and marking separately.
struct Cell {
    QString text;
    bool bold;
};
using Rows = QList<QList<Cell>>;

/// The rows and cells of a table, with the font wrappers taken off.
Rows cellsOf(const QString& html)
{
    // Stays empty when the text holds no table row. Callers that index into the result therefore
    // assert the row count first or rely on a key known to have a table.
    Rows rows;
    // The lazy group ends each match at the nearest closing tag. A greedy one would run on to the
    // last row's end and return the whole table as one row.
    static const QRegularExpression tr(QStringLiteral("<tr>(.*?)</tr>"));
    // Matches only a td without attributes, which is the form td() writes as well. A cell given an
    // attribute would drop out of the parsed row and shift the later indexes.
    static const QRegularExpression td(QStringLiteral("<td>(.*?)</td>"));
    // The blank before the closing bracket belongs to the pattern, since the font element is
    // written that way. Without it the opening tags would stay in the cell texts.
    static const QRegularExpression fontTag(QStringLiteral("<font face=\"[^\"]*\" >|</font>"));
    for (auto r = tr.globalMatch(html); r.hasNext();) {
        QList<Cell> cells;
        for (auto c = td.globalMatch(r.next().captured(1)); c.hasNext();) {
            // The font wrapper has to go before the bold check, because it lies outside the b
            // element: in font, b, text the string starts with the font tag, not with the bold
            // one.
            QString t = c.next().captured(1).remove(fontTag);
            const bool bold = t.startsWith(QLatin1String("<b>")) && t.endsWith(QLatin1String("</b>"));
            // Seven is the length of both tags, three characters for the opening and four for the
            // closing one. "<b>hinni</b>" has 12 characters, so mid(3, 5) leaves "hinni". An empty
            // bold cell has exactly 7 and gives an empty text.
            if (bold)
                t = t.mid(3, t.size() - 7);
            cells.append({t, bold});
        }
        rows.append(cells);
    }
    return rows;
}

/// Row and cell index of every bold cell.
QList<QPair<int, int>> boldCells(const QString& html)
{
    // Filled row by row and left to right within a row, so expected lists must be in the same
    // order: {2, 1} before {2, 2}, and row 2 before row 5.
    QList<QPair<int, int>> out;
    const Rows rows = cellsOf(html);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (rows[r][c].bold)
                out.append({r, c});
    return out;
}

QString td(const QString& content, bool bold = false, const QString& family = font)
{
    // The bold element goes inside the font element. The exact comparisons depend on this nesting,
    // and cellsOf() does too when it strips the font first.
    const QString inner = bold ? QStringLiteral("<b>") + content + QStringLiteral("</b>") : content;
    if (family.isEmpty())
        return QStringLiteral("<td>") + inner + QStringLiteral("</td>");
    // The blank after the quoted family name is part of the expected output, not a matter of
    // layout.
    return QStringLiteral("<td><font face=\"") + family + QStringLiteral("\" >") + inner + QStringLiteral("</font></td>");
}

// Opening tag shared by the expected strings that are put together piece by piece. The tests
// without a font write the same tag out inside their literal.
const QString tableStart = QStringLiteral("<table border=\"1\" cellpadding=\"3\">");

} // namespace

// ---- Verb paradigms ----

TEST(MyInflectionVerb, PresentActiveIndicativeExactly)
{
    // The arguments run tense, voice, mood, person, case, number, gender. First person and
    // singular select the first row, and the case and gender are empty because a finite verb has
    // neither.
    const QString html = make(QStringLiteral("en")).getInflectionVerb(
        QStringLiteral("P"), QStringLiteral("A"), QStringLiteral("I"), QStringLiteral("1"), QString(),
        QStringLiteral("S"), QString());
    // The five rows that do not match the code and so must come out plain. The bold first row is
    // written separately when the expected text is started.
    const QString rows[][3] = {
        {QStringLiteral("Sg. 2"), QStringLiteral("πιστευ-εις"), QStringLiteral("you believe")},
        {QStringLiteral("Sg. 3"), QStringLiteral("πιστευ-ει"), QStringLiteral("he, she believes")},
        {QStringLiteral("Pl. 1"), QStringLiteral("πιστευ-ομεν"), QStringLiteral("we believe")},
        {QStringLiteral("Pl. 2"), QStringLiteral("πιστευ-ετε"), QStringLiteral("you believe")},
        {QStringLiteral("Pl. 3"), QStringLiteral("πιστευ-ουσιν"), QStringLiteral("they believe")},
    };
    // With a font the outer element opens before the heading and closes after the table, and each
    // cell opens its own again. Six rows of three cells therefore hold 19 font elements, 18 in
    // cells and one around the whole.
    QString expected = QStringLiteral("<font face=\"Galatia SIL\" >Sample inflection:<br>&nbsp;&nbsp;&nbsp;")
        + tableStart + QStringLiteral("<tr>") + td(QStringLiteral("Sg. 1"), true) + td(QStringLiteral("πιστευ-ω"), true)
        + td(QStringLiteral("I believe"), true) + QStringLiteral("</tr>");
    for (const auto& r : rows)
        expected += QStringLiteral("<tr>") + td(r[0]) + td(r[1]) + td(r[2]) + QStringLiteral("</tr>");
    expected += QStringLiteral("</table></font>");
    // Comparing the whole string also covers what the parsed checks cannot see: the indentation,
    // the table attributes and the nesting of the tags.
    EXPECT_EQ(html, expected);
}

TEST(MyInflectionVerb, InfinitiveAndParticipleExactly)
{
    // An infinitive has a single row without a label. It is bold although a person and a number
    // are passed that do not apply to it.
    EXPECT_EQ(make(QStringLiteral("hu"), QString())
                  .getInflectionVerb(QStringLiteral("P"), QStringLiteral("A"), QStringLiteral("N"), QStringLiteral("2"),
                                     QString(), QStringLiteral("P"), QString()),
              QStringLiteral("Mintaragozás:<br>&nbsp;&nbsp;&nbsp;<table border=\"1\" cellpadding=\"3\">"
                             "<tr><td><b>πιστευ-ειν</b></td><td><b>hinni</b></td></tr></table>"));

    // Under a language without glosses the feminine and neuter rows keep
    // their empty cell, so they have one cell more than the masculine row.
    EXPECT_EQ(make(QStringLiteral("de"), QString())
                  .getInflectionVerb(QStringLiteral("R"), QStringLiteral("P"), QStringLiteral("P"), QString(),
                                     QStringLiteral("N"), QStringLiteral("S"), QStringLiteral("F")),
              QStringLiteral("Musterbeugung:<br>&nbsp;&nbsp;&nbsp;<table border=\"1\" cellpadding=\"3\">"
                             "<tr><td>m.</td><td>λελου-μενος</td></tr>"
                             "<tr><td><b>f.</b></td><td><b>λελου-μενη</b></td><td><b></b></td></tr>"
                             "<tr><td>n.</td><td>λελου-μενον</td><td></td></tr></table>"));

    // In English only the masculine row has a gloss, while the feminine and neuter rows carry an
    // empty third cell. With a font set that empty cell still gets its font element, hence
    // td(QString()).
    EXPECT_EQ(make(QStringLiteral("en"))
                  .getInflectionVerb(QStringLiteral("P"), QStringLiteral("A"), QStringLiteral("P"), QString(),
                                     QStringLiteral("N"), QStringLiteral("S"), QStringLiteral("M")),
              QStringLiteral("<font face=\"Galatia SIL\" >Sample inflection:<br>&nbsp;&nbsp;&nbsp;") + tableStart
                  + QStringLiteral("<tr>") + td(QStringLiteral("m."), true)
                  + td(QStringLiteral("πιστευ-ων, πιστευ-οντος"), true)
                  + td(QStringLiteral("believer, he who believes"), true) + QStringLiteral("</tr><tr>")
                  + td(QStringLiteral("f.")) + td(QStringLiteral("πιστευ-ουσα, πιστευ-ουσης")) + td(QString())
                  + QStringLiteral("</tr><tr>") + td(QStringLiteral("n.")) + td(QStringLiteral("πιστευ-ον, πιστευ-οντος"))
                  + td(QString()) + QStringLiteral("</tr></table></font>"));
}

// Each key reaches its own table: row count, first and last form, one gloss.
TEST(MyInflectionVerb, EveryKeySelectsItsParadigm)
{
    // The case letter is filled in for participles only, since their table is found under tense,
    // voice, mood and case together. The forms and glosses are UTF-16 literals, which keeps the
    // table plain data until QString::fromUtf16 reads each one up to its terminator.
    struct Case {
        const char* tense;
        const char* voice;
        const char* mood;
        const char* caseLetter;
        int rows;
        const char16_t* first;
        const char16_t* last;
        const char16_t* firstEnglish;
        const char16_t* firstHungarian;
    };
    // The row count tells the kinds apart: 6 for the persons in singular and plural, 4 for
    // imperatives, which have no first person, 3 for the genders of a participle and 1 for an
    // infinitive. {"P", "N", "I"} and {"R", "P", "I"} expect the same forms and glosses.
    const Case cases[] = {
        {"P", "A", "I", "", 6, u"πιστευ-ω", u"πιστευ-ουσιν", u"I believe", u"hiszek"},
        {"I", "A", "I", "", 6, u"ε-πιστευ-ον", u"ε-πιστευ-ον", u"I believed", u"hittem"},
        {"P", "A", "S", "", 6, u"πιστευ-ω", u"πιστευ-ωσιν", u"that I believe", u"hogy higgyek"},
        {"P", "A", "N", "", 1, u"πιστευ-ειν", u"πιστευ-ειν", u"to believe", u"hinni"},
        {"P", "A", "P", "N", 3, u"πιστευ-ων, πιστευ-οντος", u"πιστευ-ον, πιστευ-οντος", u"believer, he who believes",
         u"hívő, aki hisz"},
        {"F", "A", "I", "", 6, u"πιστευ-σω", u"πιστευ-σουσιν", u"I shall believe", u"hinni fogok"},
        {"A", "A", "I", "", 6, u"ε-πιστευ-σα", u"ε-πιστευ-σαν", u"I believed", u"elhittem"},
        {"A", "A", "S", "", 6, u"πιστευ-σω", u"πιστευ-σωσιν", u"that I believe", u"hogy elhiggyem"},
        {"A", "A", "M", "", 4, u"πιστευ-σον", u"πιστευ-σατωσαν", u"believe it", u"hidd el"},
        {"A", "A", "N", "", 1, u"πιστευ-σαι", u"πιστευ-σαι", u"to believe", u"elhinni"},
        {"A", "A", "P", "N", 3, u"πιστευ-σας, πιστευ-σαντος", u"πιστευ-σαν, πιστευ-σαντος",
         u"believer, he who believes", u"elhívő, aki elhisz"},
        {"R", "A", "I", "", 6, u"πιστευ-κα", u"πιστευ-κασιν", u"I have fully believed", u"teljesen elhittem"},
        {"A", "M", "I", "", 6, u"ε-λου-σαμην", u"ε-λου-σαντο", u"I washed (myself)", u"megmosakodtam"},
        {"P", "N", "I", "", 6, u"λελου-μαι", u"λελου-νται", u"I have fully washed (myself)", u"teljesen megmosakodtam"},
        {"R", "P", "I", "", 6, u"λελου-μαι", u"λελου-νται", u"I have fully washed (myself)", u"teljesen megmosakodtam"},
        {"P", "P", "I", "", 6, u"λου-ομαι", u"λου-ονται", u"I get washed", u"mosattatom"},
        {"P", "P", "N", "", 1, u"λου-εσθαι", u"λου-εσθαι", u"to get washed", u"mosattatni"},
        {"A", "P", "I", "", 6, u"ε-λου-θην", u"ε-λου-θησαν", u"I got washed", u"megmosattattam"},
        {"A", "P", "S", "", 6, u"λου-θω", u"λου-θωσιν", u"to have myself washed", u"hogy megmosattassam"},
        {"A", "P", "N", "", 1, u"λου-θηναι", u"λου-θηναι", u"to get (vagy: to have) washed", u"megmosattatni"},
        {"R", "P", "P", "N", 3, u"λελου-μενος", u"λελου-μενον", u"he who gets fully washed",
         u"aki teljesen megmosattatik"},
    };
    for (const Case& c : cases) {
        const QString key = QLatin1String(c.tense) + QLatin1String(c.voice) + QLatin1String(c.mood);
        // Column of the Greek form, with the gloss right after it. For "P", "A", "I" the row is
        // label, form, gloss, so the form is cell 1 and the gloss cell 2; for an infinitive they
        // are cells 0 and 1.
        const int form = c.rows == 1 ? 0 : 1; // infinitives have no label
        // Only the two languages that have glosses are run, since under another language the cell
        // after the form would not be there to read.
        for (const char* language : {"en", "hu"}) {
            const Rows rows = cellsOf(make(QLatin1String(language))
                                          .getInflectionVerb(QLatin1String(c.tense), QLatin1String(c.voice),
                                                             QLatin1String(c.mood), QString(),
                                                             QLatin1String(c.caseLetter), QString(), QString()));
            // Has to be an assertion that stops the test: first() and last() below must not be
            // called on an empty list. The key in the message tells which entry failed.
            ASSERT_EQ(rows.size(), c.rows) << key.toStdString();
            EXPECT_EQ(rows.first()[form].text, QString::fromUtf16(c.first)) << key.toStdString();
            // Checking the last row as well as the first shows that the table ends with the right
            // paradigm, not merely that it starts with it.
            EXPECT_EQ(rows.last()[form].text, QString::fromUtf16(c.last)) << key.toStdString();
            EXPECT_EQ(rows.first()[form + 1].text,
                      QString::fromUtf16(QLatin1String(language) == QLatin1String("en") ? c.firstEnglish
                                                                                        : c.firstHungarian))
                << key.toStdString();
        }
    }
}

TEST(MyInflectionVerb, TheMatchingRowIsBold)
{
    // Each entry pairs the seven arguments with the indexes of the rows expected in bold. An empty
    // list means that the table is shown with no row marked.
    struct Case {
        const char* what;
        const char* args[7]; // tense, voice, mood, person, case, number, gender
        QList<int> boldRows;
    };
    // Rows count from 0 with the singular first, so the first person plural is row 3 of six.
    // Imperatives start at the second person, which makes the third person plural row 3 of four.
    // The participle tables here have only singular rows, so a plural code marks nothing.
    const Case cases[] = {
        {"present 3S", {"P", "A", "I", "3", "", "S", ""}, {2}},
        {"present 1P", {"P", "A", "I", "1", "", "P", ""}, {3}},
        {"code stops after the mood", {"P", "A", "I", "", "", "", ""}, {}},
        {"deponent", {"P", "N", "I", "1", "", "S", ""}, {0}},
        {"imperative E/2", {"A", "A", "M", "2", "", "S", ""}, {0}},
        {"imperative T/3", {"A", "A", "M", "3", "", "P", ""}, {3}},
        {"imperative has no first person", {"A", "A", "M", "1", "", "S", ""}, {}},
        {"infinitive whatever the person", {"P", "A", "N", "1", "", "P", "F"}, {0}},
        {"participle SM", {"P", "A", "P", "", "N", "S", "M"}, {0}},
        {"participle SN", {"A", "A", "P", "", "N", "S", "N"}, {2}},
        {"participle plural", {"P", "A", "P", "", "N", "P", "M"}, {}},
    };
    for (const Case& c : cases) {
        const QString html = make(QStringLiteral("en")).getInflectionVerb(
            QLatin1String(c.args[0]), QLatin1String(c.args[1]), QLatin1String(c.args[2]), QLatin1String(c.args[3]),
            QLatin1String(c.args[4]), QLatin1String(c.args[5]), QLatin1String(c.args[6]));
        const Rows rows = cellsOf(html);
        // An empty result would otherwise pass for the entries that expect no bold row, because
        // the loop below would find nothing in either case.
        ASSERT_FALSE(rows.isEmpty()) << c.what;
        QList<int> bold;
        for (int r = 0; r < rows.size(); ++r) {
            // Counts the bold cells of the row, each flag adding 0 or 1. Comparing with the row's
            // own size matters because rows may differ in length: participle rows can have an
            // extra empty cell.
            int n = 0;
            for (const Cell& cell : rows[r])
                n += cell.bold;
            // In verb tables the label is marked along with the form and gloss. The declension
            // tables differ here, as they leave the label plain.
            EXPECT_TRUE(n == 0 || n == rows[r].size()) << c.what << ": a row is bold whole or not at all";
            if (n)
                bold.append(r);
        }
        EXPECT_EQ(bold, c.boldRows) << c.what;
    }
    // The present with voice "N" must give exactly the page of the perfect passive, bold row
    // included, so the two keys have to share one table.
    EXPECT_EQ(make(QStringLiteral("en")).getInflectionVerb(QStringLiteral("P"), QStringLiteral("N"), QStringLiteral("I"),
                                                           QStringLiteral("1"), QString(), QStringLiteral("S"), QString()),
              make(QStringLiteral("en")).getInflectionVerb(QStringLiteral("R"), QStringLiteral("P"), QStringLiteral("I"),
                                                           QStringLiteral("1"), QString(), QStringLiteral("S"), QString()));
}

TEST(MyInflectionVerb, UncoveredCombinationsGiveNothing)
{
    // These show how strictly the key is matched: a second aorist or second perfect does not fall
    // back to the plain tense, "p" is not "P", "IX" is not "I", and a participle needs the
    // nominative.
    const char* cases[][5] = {
        // tense, voice, mood, case
        {"2A", "A", "I", ""},  {"2R", "A", "I", ""}, {"P", "A", "P", "G"}, {"P", "A", "P", ""},
        {"P", "A", "O", ""},   {"p", "A", "I", ""},  {"", "", "", ""},     {"P", "A", "IX", ""},
    };
    const MyInflection inf = make(QStringLiteral("en"));
    for (const auto& c : cases) {
        const QString html = inf.getInflectionVerb(QLatin1String(c[0]), QLatin1String(c[1]), QLatin1String(c[2]),
                                                   QStringLiteral("3"), QLatin1String(c[3]), QStringLiteral("S"),
                                                   QStringLiteral("M"));
        // The result must be an empty string that is not null. QString tells the two apart,
        // although they compare equal, so isEmpty() alone would not notice a null one.
        EXPECT_TRUE(html.isEmpty() && !html.isNull()) << c[0] << c[1] << c[2] << c[3];
    }
}

TEST(MyInflectionVerb, GlossColumnFollowsTheLanguage)
{
    // Asks for the third person singular each time, so row 2 is the bold row and its third cell,
    // where there is one, holds the gloss.
    auto table = [](const char* language) {
        return make(QLatin1String(language))
            .getInflectionVerb(QStringLiteral("P"), QStringLiteral("A"), QStringLiteral("I"), QStringLiteral("3"),
                               QString(), QStringLiteral("S"), QString());
    };
    EXPECT_TRUE(table("en").contains(QStringLiteral("Sample inflection:<br>")));
    EXPECT_EQ(cellsOf(table("en"))[2][2].text, QStringLiteral("he, she believes"));
    EXPECT_TRUE(table("hu").contains(QStringLiteral("Mintaragozás:<br>")));
    EXPECT_EQ(cellsOf(table("hu"))[2][2].text, QStringLiteral("hisz"));
    EXPECT_EQ(cellsOf(table("hu"))[2].size(), 3);
    EXPECT_TRUE(table("de").contains(QStringLiteral("Musterbeugung:<br>")));
    // Two cells are label and form. Without glosses the column is left out of these rows
    // altogether instead of being filled with empty cells.
    EXPECT_EQ(cellsOf(table("de"))[2].size(), 2);
    // The language "ko" has no heading in fakeTranslate() either, so this covers a language that
    // is unknown on both sides.
    EXPECT_EQ(cellsOf(table("ko"))[2].size(), 2);

    // An empty family must remove the outer font element as well as those in the cells, so the
    // page begins directly with the heading.
    const QString plain = make(QStringLiteral("en"), QString())
                              .getInflectionVerb(QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("M"),
                                                 QStringLiteral("2"), QString(), QStringLiteral("S"), QString());
    EXPECT_FALSE(plain.contains(QStringLiteral("<font")));
    EXPECT_FALSE(plain.contains(QStringLiteral("</font>")));
    EXPECT_TRUE(plain.startsWith(QStringLiteral("Sample inflection:<br>&nbsp;&nbsp;&nbsp;<table")));
    // The imperative labels are "E/2" and the like, unlike the "Sg. 2" style of the indicative,
    // and the label is bold with the rest of the row.
    EXPECT_TRUE(plain.contains(QStringLiteral("<tr><td><b>E/2</b></td><td><b>πιστευ-σον</b></td><td><b>believe it</b></td></tr>")));
}

// ---- Declinable words ----

TEST(MyInflectionNonVerb, MasculineNounExactly)
{
    // Eight rows, the singular before the plural, each in the order nominative, accusative,
    // genitive, dative. The row indexes expected elsewhere in the declension tests rest on this
    // order.
    const QString rows[][3] = {
        {QStringLiteral("Sg. Nom."), QStringLiteral("‘ο ανθρωπος"), QStringLiteral("(the) man")},
        {QStringLiteral("Sg. Acc."), QStringLiteral("τον ανθρωπον"), QStringLiteral("man")},
        {QStringLiteral("Sg. Gen."), QStringLiteral("του ανθρωπου"), QStringLiteral("man’s")},
        {QStringLiteral("Sg. Dat."), QStringLiteral("τω ανθρωπω"), QStringLiteral("for man")},
        {QStringLiteral("Pl. Nom."), QStringLiteral("‘οι ανθρωποι"), QStringLiteral("men")},
        {QStringLiteral("Pl. Acc."), QStringLiteral("τους ανθρωπους"), QStringLiteral("men")},
        {QStringLiteral("Pl. Gen."), QStringLiteral("των ανθρωπων"), QStringLiteral("men’s")},
        {QStringLiteral("Pl. Dat."), QStringLiteral("τοις ανθρωποις"), QStringLiteral("for men")},
    };
    QString expected = QStringLiteral("<font face=\"Galatia SIL\" >Sample inflection:<br>&nbsp;&nbsp;&nbsp;") + tableStart;
    // Row 2 is the genitive singular asked for below. Its form and gloss are bold while the label
    // stays plain, which is why the first td() gets no flag.
    for (int r = 0; r < 8; ++r)
        expected += QStringLiteral("<tr>") + td(rows[r][0]) + td(rows[r][1], r == 2) + td(rows[r][2], r == 2)
            + QStringLiteral("</tr>");
    expected += QStringLiteral("</table></font>");
    EXPECT_EQ(make(QStringLiteral("en")).getInflectionNonVerb(QStringLiteral("N-"), QString(), QStringLiteral("G"),
                                                              QStringLiteral("S"), QStringLiteral("M")),
              expected);
}

TEST(MyInflectionNonVerb, ArticleExactlyWithoutFont)
{
    // Tables with three genders have a heading row above the eight cases and no gloss columns.
    // Only the one cell where case, number and gender meet is bold: the genitive plural is row 7
    // counting the heading, and the feminine is column 2.
    EXPECT_EQ(make(QStringLiteral("en"), QString())
                  .getInflectionNonVerb(QStringLiteral("T-"), QString(), QStringLiteral("G"), QStringLiteral("P"),
                                        QStringLiteral("F")),
              QStringLiteral("Sample inflection:<br>&nbsp;&nbsp;&nbsp;<table border=\"1\" cellpadding=\"3\">"
                             "<tr><td></td><td>Masculine</td><td>Feminine</td><td>Neuter</td></tr>"
                             "<tr><td>Sg. Nom.</td><td>‘ο</td><td>‘η</td><td>το</td></tr>"
                             "<tr><td>Sg. Acc.</td><td>τον</td><td>την</td><td>το</td></tr>"
                             "<tr><td>Sg. Gen.</td><td>του</td><td>της</td><td>του</td></tr>"
                             "<tr><td>Sg. Dat.</td><td>τω</td><td>τη</td><td>τω</td></tr>"
                             "<tr><td>Pl. Nom.</td><td>‘οι</td><td>‘αι</td><td>τα</td></tr>"
                             "<tr><td>Pl. Acc.</td><td>τους</td><td>τας</td><td>τα</td></tr>"
                             "<tr><td>Pl. Gen.</td><td>των</td><td><b>των</b></td><td>των</td></tr>"
                             "<tr><td>Pl. Dat.</td><td>τοις</td><td>ταις</td><td>τοις</td></tr>"
                             "</table>"));
}

TEST(MyInflectionNonVerb, TablesOfEveryModel)
{
    // Only the first and the last of the eight case rows are listed, each without its label. The
    // length of a row shows at the same time whether gloss columns are expected.
    struct Case {
        const char* prefix;
        const char* gender;
        const char* language;
        QList<QStringList> rows; // Sg. Nom. and Pl. Dat. after their heading
    };
    // The pronoun table has a form and a gloss for each of three persons, so six texts with
    // glosses and three without. Nouns have one form and perhaps a gloss. Adjectives, the article
    // and relatives have three forms under any of the languages tried here.
    const Case cases[] = {
        {"P-", "", "en",
         {{QStringLiteral("εγω"), QStringLiteral("I"), QStringLiteral("συ"), QStringLiteral("you"),
           QStringLiteral("αυτος, αυτη, αυτο"), QStringLiteral("he, she, it")},
          {QStringLiteral("‘ημιν"), QStringLiteral("for us"), QStringLiteral("‘υμιν"), QStringLiteral("for you"),
           QStringLiteral("αυτοις, αυταις, αυτοις"), QStringLiteral("for them")}}},
        {"P-", "", "hu",
         {{QStringLiteral("εγω"), QStringLiteral("én"), QStringLiteral("συ"), QStringLiteral("te"),
           QStringLiteral("αυτος, αυτη, αυτο"), QStringLiteral("ő, az")},
          {QStringLiteral("‘ημιν"), QStringLiteral("nekünk"), QStringLiteral("‘υμιν"), QStringLiteral("nektek"),
           QStringLiteral("αυτοις, αυταις, αυτοις"), QStringLiteral("nekik, azoknak")}}},
        {"P-", "", "de",
         {{QStringLiteral("εγω"), QStringLiteral("συ"), QStringLiteral("αυτος, αυτη, αυτο")},
          {QStringLiteral("‘ημιν"), QStringLiteral("‘υμιν"), QStringLiteral("αυτοις, αυταις, αυτοις")}}},
        {"N-", "F", "hu",
         {{QStringLiteral("‘η καρδια"), QStringLiteral("(a) szív")},
          {QStringLiteral("ταις καρδιαις"), QStringLiteral("szíveknek, szívek részére")}}},
        {"N-", "N", "en",
         {{QStringLiteral("το εργον"), QStringLiteral("(the) deed")},
          {QStringLiteral("τοις εργοις"), QStringLiteral("for deeds")}}},
        {"N-", "M", "ro", {{QStringLiteral("‘ο ανθρωπος")}, {QStringLiteral("τοις ανθρωποις")}}},
        {"A-", "M", "hu",
         {{QStringLiteral("‘αγιος"), QStringLiteral("‘αγια"), QStringLiteral("‘αγιον")},
          {QStringLiteral("‘αγιοις"), QStringLiteral("‘αγιαις"), QStringLiteral("‘αγιοις")}}},
        {"R-", "M", "en",
         {{QStringLiteral("‘ος"), QStringLiteral("‘η"), QStringLiteral("‘ο")},
          {QStringLiteral("‘οις"), QStringLiteral("‘αις"), QStringLiteral("‘οις")}}},
    };
    for (const Case& c : cases) {
        const Rows rows = cellsOf(make(QLatin1String(c.language))
                                      .getInflectionNonVerb(QLatin1String(c.prefix), QString(), QStringLiteral("V"),
                                                            QStringLiteral("S"), QLatin1String(c.gender)));
        // Three texts alone do not prove a gender table: the pronoun under "de" also has three,
        // one per person, and no heading row. Hence the second condition on the prefix.
        const bool threeGenders = c.rows[0].size() == 3 && QLatin1String(c.prefix) != QLatin1String("P-");
        ASSERT_EQ(rows.size(), threeGenders ? 9 : 8) << c.prefix << c.language;
        // Drops the heading row, so that index 0 is the nominative singular and index 7 the dative
        // plural for both layouts.
        const Rows data = threeGenders ? rows.mid(1) : rows;
        for (int i = 0; i < 2; ++i) {
            const QList<Cell>& row = data[i == 0 ? 0 : 7];
            QStringList texts;
            // Skips the label cell, which is checked on its own below.
            for (const Cell& cell : row.mid(1))
                texts << cell.text;
            EXPECT_EQ(texts, c.rows[i]) << c.prefix << c.gender << c.language;
            EXPECT_EQ(row[0].text, QLatin1String(i == 0 ? "Sg. Nom." : "Pl. Dat."));
        }
        // The code asks for case "V", which has no row in these tables. The table is still shown,
        // and nothing in it may be marked.
        EXPECT_TRUE(boldCells(make(QLatin1String(c.language))
                                  .getInflectionNonVerb(QLatin1String(c.prefix), QString(), QStringLiteral("V"),
                                                        QStringLiteral("S"), QLatin1String(c.gender)))
                        .isEmpty())
            << "a vocative marks nothing";
    }
    // Cells written in an unusual way stay as written.
    const Rows pronoun = cellsOf(make(QStringLiteral("en")).getInflectionNonVerb(
        QStringLiteral("P-"), QStringLiteral("1"), QStringLiteral("N"), QStringLiteral("S"), QString()));
    EXPECT_EQ(pronoun[1][1].text, QStringLiteral("εμε,με"));
    EXPECT_EQ(pronoun[3][4].text, QStringLiteral("four you"));
    EXPECT_EQ(pronoun[2][6].text, QStringLiteral("his, her, its"));
}

TEST(MyInflectionNonVerb, TheFormOfTheCodeIsBold)
{
    // The expected positions are pairs of row and column as boldCells() returns them, with the
    // label counted as column 0.
    struct Case {
        const char* what;
        const char* args[5]; // prefix, person, case, number, gender
        const char* language;
        QList<QPair<int, int>> bold;
    };
    // The row is the place of the case, 0 to 3 for N, A, G, D, plus 4 in the plural, plus 1 where
    // a heading row exists: "T-DPN" gives 3 + 4 + 1 = 8. A pronoun's form stands in column 2 *
    // person - 1 when glosses are shown, so person 3 marks columns 5 and 6, and "P-2AP" marks row
    // 5, columns 3 and 4.
    const Case cases[] = {
        {"N-GSM en", {"N-", "", "G", "S", "M"}, "en", {{2, 1}, {2, 2}}},
        {"N-GSM hu", {"N-", "", "G", "S", "M"}, "hu", {{2, 1}, {2, 2}}},
        {"N-GSM de", {"N-", "", "G", "S", "M"}, "de", {{2, 1}}},
        {"N-DSM", {"N-", "", "D", "S", "M"}, "en", {{3, 1}, {3, 2}}},
        {"P-GSM", {"P-", "3", "G", "S", "M"}, "en", {{2, 5}, {2, 6}}},
        {"P-1NS", {"P-", "1", "N", "S", ""}, "en", {{0, 1}, {0, 2}}},
        {"P-2APhu", {"P-", "2", "A", "P", ""}, "hu", {{5, 3}, {5, 4}}},
        {"T-DPN", {"T-", "", "D", "P", "N"}, "en", {{8, 3}}},
        {"R-ASM", {"R-", "", "A", "S", "M"}, "en", {{2, 1}}},
        {"A-NSM", {"A-", "", "N", "S", "M"}, "en", {{1, 1}}},
        {"N-VSM", {"N-", "", "V", "S", "M"}, "en", {}},
        {"missing number", {"A-", "", "N", "", "M"}, "en", {}},
    };
    for (const Case& c : cases) {
        const QString html = make(QLatin1String(c.language))
                                 .getInflectionNonVerb(QLatin1String(c.args[0]), QLatin1String(c.args[1]),
                                                       QLatin1String(c.args[2]), QLatin1String(c.args[3]),
                                                       QLatin1String(c.args[4]));
        // Comparing the full list also catches extra bold cells, for example a marked label or a
        // second gender with the same form.
        EXPECT_EQ(boldCells(html), c.bold) << c.what;
    }
    const Rows noun = cellsOf(make(QStringLiteral("hu")).getInflectionNonVerb(
        QStringLiteral("N-"), QString(), QStringLiteral("G"), QStringLiteral("S"), QStringLiteral("M")));
    EXPECT_EQ(noun[2][2].text, QStringLiteral("emberé, embernek a .."));
    // Looks for the bold masculine cell directly followed by the plain feminine one, so it checks
    // both the font wrapper and that the marking stops at the right cell.
    const QString relative = make(QStringLiteral("en")).getInflectionNonVerb(
        QStringLiteral("R-"), QString(), QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("M"));
    EXPECT_TRUE(relative.contains(td(QStringLiteral("‘ον"), true) + td(QStringLiteral("‘ην"))));
}

TEST(MyInflectionNonVerb, PrefixesWithoutModelGiveNothing)
{
    // A noun needs one of the genders M, F or N to choose its model. Prefixes are matched whole
    // and with their case, so "RA-" does not count as "R-" nor "n-" as "N-".
    const char* cases[][5] = {
        {"N-", "", "N", "S", ""}, {"N-", "", "N", "S", "X"}, {"RA-", "", "N", "S", "M"}, {"D-", "", "N", "S", "M"},
        {"F-", "3", "A", "S", "M"}, {"", "", "N", "S", "M"}, {"n-", "", "N", "S", "M"},
    };
    // No font is read for them: the source would fail.
    const MyInflection inf({[] { return QStringLiteral("en"); }, [](const QString& t) { return t; },
                            []() -> QString { throw MyException(QStringLiteral("no font")); }});
    for (const auto& c : cases) {
        const QString html = inf.getInflectionNonVerb(QLatin1String(c[0]), QLatin1String(c[1]), QLatin1String(c[2]),
                                                      QLatin1String(c[3]), QLatin1String(c[4]));
        EXPECT_TRUE(html.isEmpty() && !html.isNull()) << c[0] << c[4];
    }
}

TEST(MyInflectionNonVerb, EmptyFontLeavesOutEveryFontElement)
{
    // Third person genitive singular: in the same row the first person's cells must stay plain and
    // the third person's must be bold, which the last two checks look for without font elements.
    const QString html = make(QStringLiteral("en"), QString())
                             .getInflectionNonVerb(QStringLiteral("P-"), QStringLiteral("3"), QStringLiteral("G"),
                                                   QStringLiteral("S"), QString());
    EXPECT_FALSE(html.contains(QStringLiteral("<font")));
    EXPECT_FALSE(html.contains(QStringLiteral("</font>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><td>Sg. Gen.</td><td>εμου, μου</td><td>my</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td><b>αυτου, αυτης, αυτου</b></td><td><b>his, her, its</b></td></tr>")));
}

// ---- Explanations ----

TEST(MyInflectionMorphText, WholeCodes)
{
    struct Case {
        const char* code;
        const char* language;
        QString text;
    };
    // These codes are explained as one unit, even those with a hyphen: "N-PRI" is not split into a
    // noun prefix and letters. The Hungarian text follows on the same line or after a line break,
    // depending on the entry, and "ADV" has none. No table and no trailing line breaks are added,
    // unlike for the codes that are taken apart.
    const Case cases[] = {
        {"ADV", "hu", QStringLiteral(" ADV: ADVerb or adverb and particle combined")},
        {"PREP", "hu", QStringLiteral(" PREP: PREPosition  (Elöljáró szó)")},
        {"PREP", "en", QStringLiteral(" PREP: PREPosition")},
        {"INJ", "hu", QStringLiteral(" INJ: INterJection  (Indulatszó)")},
        {"CONJ", "hu", QStringLiteral(" CONJ: CONJunction or conjunctive particle<br>  (Kötőszó vagy összekötő szócska)")},
        {"CONJ", "de", QStringLiteral(" CONJ: CONJunction or conjunctive particle")},
        {"COND", "hu", QStringLiteral(" COND: CONDitional particle or conjunction<br>  (Feltételes szócska vagy kötőszó)")},
        {"PRT", "hu", QStringLiteral(" PRT: PaRTicle, disjunctive particle<br>  (Szócska, szétválasztó szócska)")},
        {"PRT-N", "en", QStringLiteral(" PRT-N: PaRTicle, disjunctive particle")},
        {"ARAM", "hu", QStringLiteral(" ARAM: ARAMaic transliterated word (indeclinable)<br>  (Arámiból átírt szó (nem ragozható))")},
        {"HEB", "hu", QStringLiteral(" HEB: HEBrew transliterated word (indeclinable)<br>  (Héberből átírt szó (nem ragozható) )")},
        {"N-PRI", "hu", QStringLiteral(" N-PRI: Indeclinable PRoper Noun<br>  (Nem ragozható Tulajdonnév)")},
        {"A-NUI", "en", QStringLiteral(" A-NUI: Indeclinable NUmeral (Adjective)")},
        {"N-LI", "hu", QStringLiteral(" N-LI: Indeclinable Letter (Noun)<br>  (Nem ragozható Betűsor (szöveg, felirat) (Főnév))")},
        {"N-OI", "hu", QStringLiteral(" N-OI: Indeclinable Noun of Other type<br>  (Egyéb típusú Nem ragozható Főnév)")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(make(QLatin1String(c.language)).getMorphText(QLatin1String(c.code)), c.text) << c.code << c.language;
}

TEST(MyInflectionMorphText, VerbCodes)
{
    // The parts are the arguments that the code should be split into, in the order
    // getInflectionVerb() takes them. Listing them checks the splitting separately from the
    // wording.
    struct Case {
        const char* code;
        const char* language;
        QString lines;
        const char* parts[7]; // what the verb table is asked for
    };
    // A leading 2 takes the next letter with it, so "2AAI" is tense "2A", voice "A", mood "I".
    // What follows the second hyphen is read as case, number and gender for a participle, "GSM",
    // and as person and number otherwise, "3S". A part without a Hungarian text, such as "2R",
    // keeps the plain English line with its trailing blank.
    const Case cases[] = {
        {"V-PAI-3S", "en",
         QStringLiteral(" V-: Verb <br> P: Present <br> A: Active <br> I: Indicative <br> 3: Third person <br> S: Singular "),
         {"P", "A", "I", "3", "", "S", ""}},
        {"V-PAI-3S", "hu",
         QStringLiteral(" V-: Verb   (Ige)<br> P: Present   (Jelen idő)<br> A: Active   (Cselekvő)<br> I: Indicative   "
                        "(Kijelentő mód)<br> 3: Third person   (Harmadik személy)<br> S: Singular   (Egyes szám)"),
         {"P", "A", "I", "3", "", "S", ""}},
        {"V-2AAI-3S", "hu",
         QStringLiteral(" V-: Verb   (Ige)<br> 2A: Second Aorist   (Második aorisztosz)<br> A: Active   (Cselekvő)<br> I: "
                        "Indicative   (Kijelentő mód)<br> 3: Third person   (Harmadik személy)<br> S: Singular   (Egyes szám)"),
         {"2A", "A", "I", "3", "", "S", ""}},
        {"V-2RAI-3S", "hu",
         QStringLiteral(" V-: Verb   (Ige)<br> 2R: Second peRfect <br> A: Active   (Cselekvő)<br> I: Indicative   "
                        "(Kijelentő mód)<br> 3: Third person   (Harmadik személy)<br> S: Singular   (Egyes szám)"),
         {"2R", "A", "I", "3", "", "S", ""}},
        {"V-PAN", "en", QStringLiteral(" V-: Verb <br> P: Present <br> A: Active <br> N: iNfinitive "),
         {"P", "A", "N", "", "", "", ""}},
        {"V-PAP-GSM", "hu",
         QStringLiteral(" V-: Verb   (Ige)<br> P: Present   (Jelen idő)<br> A: Active   (Cselekvő)<br> P: Participle   "
                        "(Melléknévi igenév)<br> G: Genitive   (Brtokos eset)<br> S: Singular   (Egyes szám)<br> M: "
                        "Masculine   (Hímnem)"),
         {"P", "A", "P", "", "G", "S", "M"}},
        {"V-PAP-NSM", "en",
         QStringLiteral(" V-: Verb <br> P: Present <br> A: Active <br> P: Participle <br> N: Nominative (5-case system "
                        "only!) <br> S: Singular <br> M: Masculine "),
         {"P", "A", "P", "", "N", "S", "M"}},
        {"V-RPP-NSF", "de",
         QStringLiteral(" V-: Verb <br> R: peRfect <br> P: Passive <br> P: Participle <br> N: Nominative (5-case system "
                        "only!) <br> S: Singular <br> F: Feminine "),
         {"R", "P", "P", "", "N", "S", "F"}},
        {"V-XQO-2P", "en",
         QStringLiteral(" V-: Verb <br> X: no tense stated (adverbial imperative) <br> Q: impersonal active <br> O: "
                        "Optative <br> 2: Second person <br> P: Plural "),
         {"X", "Q", "O", "2", "", "P", ""}},
        {"V-", "en", QStringLiteral(" V-: Verb "), {"", "", "", "", "", "", ""}},
        {"V-2", "en", QStringLiteral(" V-: Verb "), {"2", "", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        const MyInflection inf = make(QLatin1String(c.language));
        const QString table = inf.getInflectionVerb(QLatin1String(c.parts[0]), QLatin1String(c.parts[1]),
                                                    QLatin1String(c.parts[2]), QLatin1String(c.parts[3]),
                                                    QLatin1String(c.parts[4]), QLatin1String(c.parts[5]),
                                                    QLatin1String(c.parts[6]));
        // The two line breaks come even when no table follows, as for "V-2AAI-3S" or "V-PAP-GSM",
        // where the expected table is an empty string.
        EXPECT_EQ(inf.getMorphText(QLatin1String(c.code)), c.lines + QStringLiteral("<br><br>") + table)
            << c.code << c.language;
    }
    // The table follows the explanation where there is one.
    const QString text = make(QStringLiteral("en")).getMorphText(QStringLiteral("V-PAI-3S"));
    EXPECT_TRUE(text.contains(QStringLiteral("<br><br><font face=\"Galatia SIL\" >Sample inflection:")));
    // Parsing the full explanation works because its lines contain no row tags. Row 2 is the third
    // person singular, bold in its three cells. The extra parentheses keep the commas of the list
    // from being read as macro arguments.
    EXPECT_EQ(boldCells(text), (QList<QPair<int, int>>{{2, 0}, {2, 1}, {2, 2}}));
    EXPECT_TRUE(make(QStringLiteral("en")).getMorphText(QStringLiteral("V-2AAI-3S")).endsWith(QStringLiteral("Singular <br><br>")));
}

TEST(MyInflectionMorphText, DeclinableCodes)
{
    // A null first part marks the codes that are explained without a table. The remaining pointers
    // are then null as well and must not be turned into strings.
    struct Case {
        const char* code;
        const char* language;
        QString lines;
        const char* parts[5]; // what the table is asked for; null: no table
    };
    // A pronoun code without a digit, "P-GSM", counts as third person, both in the lines and in
    // the table. An ending such as "-C" or "-ATT" adds a line but does not change the table. In
    // "N-NS-ATT" no gender is given, and the ending is not taken for one, so there is no table.
    // "ADV-NS-C" has no line for its prefix and therefore starts with the line break that precedes
    // each later line.
    const Case cases[] = {
        {"N-GSM", "en", QStringLiteral(" N-: Noun <br> G: Genitive <br> S: Singular <br> M: Masculine "),
         {"N-", "", "G", "S", "M"}},
        {"N-GSM", "hu",
         QStringLiteral(" N-: Noun   (Főnév)<br> G: Genitive   (Birtokos eset)<br> S: Singular   (Egyes szám )<br> M: "
                        "Masculine   (Hímnen)"),
         {"N-", "", "G", "S", "M"}},
        {"N-NSM", "en", QStringLiteral(" N-: Noun <br> N: Nominative <br> S: Singular <br> M: Masculine "),
         {"N-", "", "N", "S", "M"}},
        {"P-GSM", "en",
         QStringLiteral(" P-: Personal pronoun (person 1,2,3 added) <br> 3: Third person <br> G: Genitive <br> S: "
                        "Singular <br> M: Masculine "),
         {"P-", "3", "G", "S", "M"}},
        {"P-1NS", "hu",
         QStringLiteral(" P-: Personal pronoun (person 1,2,3 added)   (Személyes névmás (1.,2.,3. személy hozzáadva))<br> "
                        "1: First person   (Első személy)<br> N: Nominative   (Alanyeset)<br> S: Singular   (Egyes szám )"),
         {"P-", "1", "N", "S", ""}},
        {"P-1", "en", QStringLiteral(" P-: Personal pronoun (person 1,2,3 added) <br> 1: First person "),
         {"P-", "1", "1", "", ""}},
        {"F-3ASM", "en",
         QStringLiteral(" F-: reFlexive pronoun (person 1,2,3 added) <br> 3: Third person <br> A: Accusative <br> S: "
                        "Singular <br> M: Masculine "),
         {nullptr}},
        {"A-NSM-C", "en",
         QStringLiteral(" A-: Adjective <br> N: Nominative <br> S: Singular <br> M: Masculine <br> C: Comparative (used "
                        "only with adjectives and some adverbs) "),
         {"A-", "", "N", "S", "M"}},
        {"A-NSM-ATT", "hu",
         QStringLiteral(" A-: Adjective   (Melléknév)<br> N: Nominative   (Alanyeset)<br> S: Singular   (Egyes szám )<br> "
                        "M: Masculine   (Hímnen)<br> ATT: ATTic Greek form   (Attikai Görög alak)"),
         {"A-", "", "N", "S", "M"}},
        {"N-NS-ATT", "en", QStringLiteral(" N-: Noun <br> N: Nominative <br> S: Singular <br> ATT: ATTic Greek form "),
         {nullptr}},
        {"RA-NSM", "en", QStringLiteral(" RA-: Relative pronoun <br> N: Nominative <br> S: Singular <br> M: Masculine "),
         {nullptr}},
        {"R-NSM", "en", QStringLiteral(" R-: Relative pronoun <br> N: Nominative <br> S: Singular <br> M: Masculine "),
         {"R-", "", "N", "S", "M"}},
        {"T-APF", "en", QStringLiteral(" T-: definite article <br> A: Accusative <br> P: Plural <br> F: Feminine "),
         {"T-", "", "A", "P", "F"}},
        {"S-2GSF", "hu",
         QStringLiteral(" S-: poSsessive pronoun (person 1,2,3 added)   (Birtokos névmás (1.,2.,3. szamély hozzáadva))<br> "
                        "2: Second person   (Második személy)<br> G: Genitive   (Birtokos eset)<br> S: Singular   (Egyes "
                        "szám )<br> F: Feminine   (Nőnem)"),
         {nullptr}},
        {"ADV-C", "en", QString(), {nullptr}},
        {"PRT-I", "en", QString(), {nullptr}},
        {"ADV-NS-C", "en",
         QStringLiteral("<br> N: Nominative <br> S: Singular <br> C: Comparative (used only with adjectives and some "
                        "adverbs) "),
         {nullptr}},
        {"XYZ", "en", QString(), {nullptr}},
        {"", "hu", QString(), {nullptr}},
    };
    for (const Case& c : cases) {
        const MyInflection inf = make(QLatin1String(c.language));
        // The null check comes first because building the arguments reads the other parts too.
        const QString table = c.parts[0] ? inf.getInflectionNonVerb(QLatin1String(c.parts[0]), QLatin1String(c.parts[1]),
                                                                    QLatin1String(c.parts[2]), QLatin1String(c.parts[3]),
                                                                    QLatin1String(c.parts[4]))
                                         : QString();
        // Without this check an entry that should have a table would still pass if both calls gave
        // an empty one, since the comparison below uses the same method for its expected tail.
        if (c.parts[0]) {
            EXPECT_FALSE(table.isEmpty()) << c.code;
        }
        // For codes with no known part, such as "XYZ" or the empty string, the expected result is
        // just the two line breaks.
        EXPECT_EQ(inf.getMorphText(QLatin1String(c.code)), c.lines + QStringLiteral("<br><br>") + table)
            << c.code << c.language;
    }
}

// ---- Where the explainer reads ----

TEST(MyInflectionSources, WithoutBiblePanelTablesFailButNothingElse)
{
    // The font source is static and shared by the tests of this process, so it is cleared first;
    // otherwise the outcome would depend on what ran before.
    MyInflection::setBibleFontFamilySource(nullptr);
    // The null third function sends the object to the static font source. With that cleared too,
    // no family can be found.
    const MyInflection inf({[] { return QStringLiteral("en"); }, [](const QString& t) { return t; }, nullptr});
    EXPECT_THROW(inf.getInflectionVerb(QStringLiteral("P"), QStringLiteral("A"), QStringLiteral("I"), QString(), QString(),
                                       QString(), QString()),
                 MyException);
    // The failure of the table passes through getMorphText() to the caller. The explanation lines
    // are not returned on their own.
    EXPECT_THROW(inf.getMorphText(QStringLiteral("N-NSM")), MyException);
    // A key without a table returns before the font is asked for, so the missing source does not
    // matter here.
    EXPECT_EQ(inf.getInflectionVerb(QStringLiteral("2A"), QStringLiteral("A"), QStringLiteral("I"), QString(), QString(),
                                    QString(), QString()),
              QString());
    EXPECT_EQ(inf.getMorphText(QStringLiteral("CONJ")), QStringLiteral(" CONJ: CONJunction or conjunctive particle"));
    // Eight characters are the two line breaks of four each. Ending in them shows that nothing was
    // added after the explanation.
    EXPECT_EQ(inf.getMorphText(QStringLiteral("RA-NSM")).right(8), QStringLiteral("<br><br>"));

    // The Bible panel's source, asked anew on every call.
    QString family = QStringLiteral("Cardo");
    // The lambda refers to the local variable, so changing the variable changes what the next call
    // sees. The heading appears as the raw key because the translation function of this object
    // returns its input.
    MyInflection::setBibleFontFamilySource([&family] { return family; });
    EXPECT_TRUE(inf.getMorphText(QStringLiteral("N-NSM")).contains(QStringLiteral("<font face=\"Cardo\" >Sample_inflection_")));
    // The same object is used again on purpose: had it kept the first family, the next check would
    // still find "Cardo" in the cells.
    family = QStringLiteral("Gentium Plus");
    EXPECT_TRUE(inf.getMorphText(QStringLiteral("T-NSM")).contains(QStringLiteral("<td><font face=\"Gentium Plus\" >")));
    // Must run before the variable goes out of scope, since the static source would otherwise keep
    // a reference to a dead string for later tests.
    MyInflection::setBibleFontFamilySource(nullptr);
}

// The headings through the program's own dictionaries.
TEST(MyInflectionSources, HeadingComesFromTheDictionaries)
{
    struct Case {
        const char* language;
        QString heading;
    };
    const Case cases[] = {{"en", QStringLiteral("Sample inflection:")},
                          {"hu", QStringLiteral("Mintaragozás:")},
                          {"de", QStringLiteral("Musterbeugung:")}};
    for (const Case& c : cases) {
        // A copy for the lambdas below, which capture it by value and so remain valid after this
        // round of the loop.
        const QString language = QLatin1String(c.language);
        // A language whose dictionary is not in the program yet has nothing to check.
        const auto& dictionary = TranslateHelper::dictionary(language);
        // Comparing addresses recognises a language that is answered with the English dictionary
        // object itself, meaning it has none of its own. The second condition covers a dictionary
        // that exists but lacks the heading. English is not exempted, so a gap there makes the
        // test fail.
        if (language != QLatin1String("en")
            && (&dictionary == &TranslateHelper::dictionary(QStringLiteral("en"))
                || !dictionary.contains(QStringLiteral("Sample_inflection_")))) {
            // Leaves a note in the test report about the language that was passed over, as the
            // test itself goes on and can still succeed.
            RecordProperty(std::string("missing_dictionary_") + c.language, "Sample_inflection_");
            continue;
        }
        // Sets the language that MyUtil::fordit() uses, for the object below as well as for the
        // expected column headings. It has to come before either is asked.
        MyUtil::setTranslationSources([language] { return language; }, nullptr);
        // With no translation function given, the headings have to come from the program's own
        // translation. The empty family leaves out the outer font element, so the page can be
        // checked from its first character.
        const MyInflection inf({[language] { return language; }, nullptr, [] { return QString(); }});
        // The aorist infinitive is chosen as a key that has a table. A key without one would give
        // an empty string with no heading to check.
        const QString html = inf.getInflectionVerb(QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("N"), QString(),
                                                   QString(), QString(), QString());
        EXPECT_TRUE(html.startsWith(c.heading + QStringLiteral("<br>"))) << html.left(40).toStdString();
        const QString article = inf.getInflectionNonVerb(QStringLiteral("T-"), QString(), QStringLiteral("N"),
                                                         QStringLiteral("S"), QStringLiteral("M"));
        // The gender names are compared with what fordit() returns rather than with fixed words,
        // so a change of wording in a dictionary does not break this check.
        EXPECT_TRUE(article.contains(QStringLiteral("<tr><td></td><td>") + MyUtil::fordit(QStringLiteral("Masculine"))
                                     + QStringLiteral("</td><td>") + MyUtil::fordit(QStringLiteral("Feminine"))
                                     + QStringLiteral("</td><td>") + MyUtil::fordit(QStringLiteral("Neuter"))
                                     + QStringLiteral("</td></tr>")));
    }
    // These sources belong to the whole program. Without the reset, later tests would go on
    // translating into the last language of the loop.
    MyUtil::setTranslationSources(nullptr, nullptr);
}
