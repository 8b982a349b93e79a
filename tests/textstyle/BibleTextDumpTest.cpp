// The whole output of the verse formatter for a table of verses and
// switches, compared with a stored dump: any change in what a verse looks
// like, in a document or in HTML, shows as a line that differs.
//
// After a deliberate change of the output, write the dump anew with
// LUMENVERSE_WRITE_DUMP=1 and read its diff before committing it.
#include "FormatterFixtures.h"

#include "db/MyRefDb.h"
#include "search/MySearchDataStore.h"
#include "search/MySearchParam.h"
#include "search/MySearching.h"
#include "textstyle/MyBibleTextFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// Keeps a value on one line, as the dump is compared line by line. Backslashes are doubled first;
// done last, that step would also double the ones added for line breaks and tabs.
QString shown(QString text)
{
    return text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\t'), QLatin1String("\\t"));
}

// A dash keeps an unset value apart from a real 0.
QString optionalNumber(const std::optional<double>& value)
{
    return value ? QString::number(*value) : QStringLiteral("-");
}

// Written in hexadecimal, so opaque green, 0xff00ff00, reads ff00ff00.
QString optionalColor(const std::optional<quint32>& value)
{
    return value ? QString::number(*value, 16) : QStringLiteral("-");
}

QString kindName(MyDocumentSpan::Kind kind)
{
    switch (kind) {
    case MyDocumentSpan::Kind::Text:
        return QStringLiteral("text");
    case MyDocumentSpan::Kind::Superscript:
        return QStringLiteral("sup");
    case MyDocumentSpan::Kind::Subscript:
        return QStringLiteral("sub");
    case MyDocumentSpan::Kind::Picture:
        return QStringLiteral("picture");
    }
    // Reached only by a value outside the enumeration.
    return QStringLiteral("?");
}

/// Every run with its look and every range with its value, one a line.
QString dumpDocument(const MyDocument& doc)
{
    // The four flags keep fixed places, so bold and underlined reads "b-u-". All values go into
    // one arg() call, which fills the places in a single pass; in chained calls a verse text
    // containing "%5" would itself be filled in.
    QString out;
    for (const auto& s : doc.textSpanList) {
        out += QStringLiteral("  run %1 \"%2\" family=%3 size=%4 %5%6%7%8 color=%9 background=%10")
                   .arg(kindName(s->kind), shown(s->text), s->family, optionalNumber(s->size),
                        QLatin1String(s->bold ? "b" : "-"), QLatin1String(s->italic ? "i" : "-"),
                        QLatin1String(s->underline ? "u" : "-"), QLatin1String(s->strikeThrough ? "s" : "-"),
                        optionalColor(s->color), optionalColor(s->background));
        // Only the presence of an image is recorded, so a change in its pixels does not show in
        // the dump.
        if (s->kind == MyDocumentSpan::Kind::Picture)
            out += QStringLiteral(" image=%1").arg(QLatin1String(s->image.isNull() ? "none" : "set"));
        // The test is for null, not for empty: a link that is set to an empty text still prints
        // "link=".
        if (!s->linkAddress.isNull())
            out += QStringLiteral(" link=%1").arg(shown(s->linkAddress));
        out += QLatin1Char('\n');
    }
    // Ranges follow all the runs, in the order the document stores them, with start and end
    // written unchanged.
    for (const MySpanDocument& r : doc.mySpanV)
        out += QStringLiteral("  range %1=\"%2\" %3-%4\n")
                   .arg(r.key, shown(r.value.toString()), QString::number(r.start), QString::number(r.end));
    return out;
}

using Verse = ModuleKindWriter::Verse;

/// An English Bible with every kind of per-word data and stored markup.
ModuleKindWriter::Bible englishBible()
{
    // The indexes into b.verses below follow the order of these lines, so a verse inserted in the
    // middle moves the data to the wrong verses. The fourth and fifth lines carry their markup
    // inside the text.
    ModuleKindWriter::Bible b = ModuleKindWriter::Bible::fromText(QStringLiteral(
        "param BIBLE_TYPE = KJV\nparam LANGUAGE = en\nparam MODULE_NAME = Dump Bible\n"
        "1.1.1 In the beginning God created\n"
        "1.1.2 And the earth was without form\n"
        "43.3.16 For God so loved the world\n"
        "43.3.17 <FR>For God sent <FI>not<Fi> his Son<Fr> into<WG1519> the world\n"
        "43.3.18 He that believeth<RF>Or, trusteth<Rf> on him is not condemned\n"));
    b.strong = true;
    b.titles = true;
    b.formatText = true;
    b.footnoteTexts = true;
    // Codes and word numbers pair by position: 7225 belongs to word 3, "beginning", 430 to word 4,
    // "God", and 1254 to word 5, "created".
    b.verses[0].strongCodes = {7225, 430, 1254};
    b.verses[0].wordNumbers = {3, 4, 5};
    // A tab separates the entries of one word from those of the next: five entries here for the
    // five words.
    b.verses[0].morphCodes = QStringLiteral("PREP\tART\tN-FS\tN-MP\tV-QAP-3MS");
    b.verses[0].bookTitle = QStringLiteral("The First Book");
    b.verses[0].sectionTitle = QStringLiteral("Creation<br>of all");
    b.verses[1].strongCodes = {776, 8414};
    b.verses[1].wordNumbers = {3, 6};
    // A footnote's code and its text must stand after the same number of tabs in the two lists,
    // here two, or they no longer belong together.
    b.verses[1].footnoteCodes = QStringLiteral("\t\ta");
    b.verses[1].footnoteTexts = QStringLiteral("\t\tOr, land");
    b.verses[1].beforeWord = QStringLiteral("\t\t\t<p>");
    b.verses[1].afterWord = QStringLiteral("\t<br>");
    // Word 0 lies outside the words 1 to 6 and gives code 3 no word to attach to, while word 2 has
    // two codes, 2316 and 1. Code 25 falls on word 4, "loved", which the search for G25 relies on.
    b.verses[2].strongCodes = {3, 1063, 2316, 1, 25, 2889};
    b.verses[2].wordNumbers = {0, 1, 2, 2, 4, 6};
    b.verses[2].morphCodes = QStringLiteral("CONJ\tCONJ\tN-NSM|X\tADV\tV-AAI-3S\tT-ASM\tN-ASM");
    b.verses[2].footnoteCodes = QStringLiteral("\tb\t\t\tc");
    b.verses[2].footnoteTexts = QStringLiteral("\tOr, thus\t\t\tOr, all men");
    b.verses[2].chapterTitle = QStringLiteral("Nicodemus");
    // Both references point to verses of this same Bible, so their text can be found.
    b.verses[2].verseRefs = QStringLiteral("1.1.1|1.1.2");
    b.verses[3].sectionTitle = QStringLiteral("Not to condemn");
    // A bar joins two layout codes at the same word.
    b.verses[3].afterWord = QStringLiteral("\t\t\t<lg>|<l level=\"2\">");
    // The fifth verse gets no data of its own, so its footnote comes from the inline markup alone.
    return b;
}

/// A Hebrew Bible and a Greek one, for the transliteration switches.
ModuleKindWriter::Bible hebrewBible()
{
    ModuleKindWriter::Bible b = ModuleKindWriter::Bible::fromText(
        QStringLiteral("param BIBLE_TYPE = WLC\nparam LANGUAGE = he\n"
                       "1.1.1 \u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05B4\u05C1\u05D9\u05EA "
                       "\u05D1\u05BC\u05B8\u05E8\u05B8\u05D0 \u05D0\u05B1\u05DC\u05B9\u05D4\u05B4\u05D9\u05DD\n"));
    b.strong = true;
    // The order differs from the English verse because the Hebrew puts "created" before "God".
    b.verses[0].strongCodes = {7225, 1254, 430};
    b.verses[0].wordNumbers = {1, 2, 3};
    return b;
}

// One verse of five words, each with a code and a morphology entry. LANGUAGE is what tells this
// module from the Hebrew one, so the Greek and Hebrew switches can be seen to act on the right
// text.
ModuleKindWriter::Bible greekBible()
{
    ModuleKindWriter::Bible b = ModuleKindWriter::Bible::fromText(
        QStringLiteral("param BIBLE_TYPE = TR\nparam LANGUAGE = gr\n"
                       "43.1.1 \u1F10\u03BD \u1F00\u03C1\u03C7\u1FC7 \u1F26\u03BD \u1F41 \u03BB\u03CC\u03B3\u03BF\u03C2\n"));
    b.strong = true;
    b.verses[0].strongCodes = {1722, 746, 2258, 3588, 3056};
    b.verses[0].wordNumbers = {1, 2, 3, 4, 5};
    b.verses[0].morphCodes = QStringLiteral("PREP\tN-DSF\tV-IXI-3S\tT-NSM\tN-NSM");
    return b;
}

// One set of changes applied to a new formatter, so an entry lists only what differs from the
// defaults. The name is printed in the dump's headings, and renaming an entry therefore changes
// the dump.
struct Switches {
    const char* name;
    std::function<void(MyBibleTextFormat&)> set;
};

// The dump follows the order of this table. An entry added at the end leaves the earlier lines in
// place, while one added in the middle shifts all that follow.
const Switches switchTable[] = {
    {"defaults", [](MyBibleTextFormat&) {}},
    {"numbers, morphology, footnotes shown",
     [](MyBibleTextFormat& t) {
         t.setDisplayBibleStrongNumbers(true);
         t.setDisplayBibleMorph(true);
         t.setDisplayFootnotes(true);
     }},
    {"unattached numbers only", [](MyBibleTextFormat& t) { t.setDisplayUnattachedStrongNumbers(true); }},
    {"titles and layout codes",
     [](MyBibleTextFormat& t) {
         t.setDisplayTitles(true);
         t.setDisplayFormatText(true);
     }},
    {"label after the text on its own line",
     [](MyBibleTextFormat& t) {
         t.setVerseNumberBeforeText(false);
         t.setVerseNumberOnOwnLine(true);
         t.setIncludeTranslationName(true);
     }},
    {"short raised label with delimiters",
     [](MyBibleTextFormat& t) {
         t.setOnlyShortVerseNumber(true);
         t.setVerseNumberSuperscript(true);
         t.setVerseNumberIndent(false);
         t.setVerseNumberDelimiterBefore(QStringLiteral("["));
         t.setVerseNumberDelimiterAfter(QStringLiteral("]"));
     }},
    {"reference label, full book name",
     [](MyBibleTextFormat& t) {
         t.setBibleRefVerseNumber(true);
         t.setAbbreviateBookName(false);
         t.setVerseNumberOnOwnLine(true);
     }},
    {"no label, no red letters, no line breaks",
     [](MyBibleTextFormat& t) {
         t.setDisplayVerseNumber(false);
         t.setDisplayRedLetters(false);
         t.setKeepLineBreaks(false);
         t.setVerseOnNewLine(false);
         t.setVerseLineBreak(false);
     }},
    {"no verse text", [](MyBibleTextFormat& t) { t.setDisplayVerseText(false); }},
    {"transliterations",
     [](MyBibleTextFormat& t) {
         t.setDisplayHebrewTransliteration(true);
         t.setDisplayGreekTransliteration(true);
         t.setDisplayGreekTransliterationWords(true);
     }},
    {"cross references, short", [](MyBibleTextFormat& t) { t.setDisplayBibleCrossReference(true); }},
    {"cross references, full",
     [](MyBibleTextFormat& t) {
         t.setDisplayBibleCrossReference(true);
         t.setDisplayBibleCrossReferenceOnlyRef(false);
     }},
    {"markings off", [](MyBibleTextFormat& t) { t.setDisplayHighlights(false); }},
};

/// Word highlights, a verse colour and a marking icon on John 3:16.
MyBibleTextFormat::HighlightList markings(bool categories, bool words)
{
    // The two flags choose between word highlights and whole-verse markings. Numbers 4 to 7 and 8
    // to 16 are character positions with the end left out: in "For God so loved the world" they
    // cover "God" and "so loved". The whole-verse entries have -1 for both.
    MyBibleTextFormat::HighlightList list;
    if (words) {
        list.add(std::make_shared<MyHighlightType>(QStringLiteral("MyHighlight"), 1, 2, 4, 7, 3,
                                                   QStringLiteral("true")));
        list.add(std::make_shared<MyHighlightType>(QStringLiteral("MyHighlight"), 2, 2, 8, 16, 1,
                                                   QStringLiteral("#ffff00")));
    }
    if (categories) {
        auto colour = std::make_shared<MyHighlightType>(QStringLiteral("MyBookmark"), 3, 2, -1, -1, 1,
                                                        QStringLiteral("#00ff00"));
        list.add(colour);
        list.add(std::make_shared<MyHighlightType>(QStringLiteral("MyBookmark"), 4, 2, -1, -1, 6,
                                                   QStringLiteral("star")));
    }
    return list;
}

// What one formatter is built from. refs is a plain pointer to a list owned by dumpAll, which must
// outlive each formatter made here; search is null for a run without search hits.
struct Formatter {
    std::shared_ptr<MyBibleDb> bible;
    MyVector<std::shared_ptr<MyRefDb>>* refs;
    std::shared_ptr<MySearching> search;

    std::unique_ptr<MyBibleTextFormat> make(const Switches& switches) const
    {
        // Each call builds a new formatter, so no switch carries over from one set to the next.
        auto t = std::make_unique<MyBibleTextFormat>(quietPanel(), 0, bible, search);
        // The Bible and the position are ignored, so the same entries are returned whichever verse
        // is asked for.
        t->setHighlightSource(
            [](MyBibleDb&, int, int, bool categories, bool words) { return markings(categories, words); });
        // Any name but "star" gives an empty icon. The pixmap needs a running GUI application, as
        // QPixmap does in general.
        t->setBookmarkIconSource([](const QString& name) {
            if (name != QLatin1String("star"))
                return QIcon();
            QPixmap pixmap(4, 4);
            pixmap.fill(Qt::red);
            return QIcon(pixmap);
        });
        // The pointer is copied so that the callback does not depend on this Formatter object.
        // Each call returns a copy of the list.
        MyVector<std::shared_ptr<MyRefDb>>* modules = refs;
        t->setCrossReferenceSource([modules] { return *modules; });
        switches.set(*t);
        return t;
    }
};

// Builds the modules, then runs each switch set over each formatter and row. The scopes come first
// so that they end last, after the databases opened inside them.
QString dumpAll()
{
    UserDataScope userData;
    ModuleTestScope scope;
    // A setting shared by the whole program. It is off here so that the dumped colours are the
    // ones set in markings(), and it is cleared again before returning.
    MyHighlight::setColorCorrection(false);

    ModuleKindWriter::CrossReference tsk;
    tsk.params = {{QStringLiteral("REF_TYPE"), QStringLiteral("TSK")},
                  {QStringLiteral("LANGUAGE"), QStringLiteral("en")},
                  {QStringLiteral("MODULE_NAME"), QStringLiteral("TSK references")}};
    // 62.4.9 is not in the English Bible, which covers a reference whose verse cannot be found.
    // The second item has no title.
    tsk.items = {{QStringLiteral("Love"), QStringLiteral("43.3.16|1.1.1|1.1.2|62.4.9")},
                 {QString(), QStringLiteral("43.3.17|43.3.16|1.1.1")}};
    ModuleKindWriter::crossReference(tsk).write(scope.path(QStringLiteral("tsk.ref")));
    MyVector<std::shared_ptr<MyRefDb>> refs;
    refs.add(std::make_shared<MyRefDb>(scope.path(QStringLiteral("tsk.ref"))));

    const std::shared_ptr<MyBibleDb> english = openTestBible(scope, englishBible(), QStringLiteral("en.bbl"));
    const std::shared_ptr<MyBibleDb> hebrew = openTestBible(scope, hebrewBible(), QStringLiteral("he.bbl"));
    const std::shared_ptr<MyBibleDb> greek = openTestBible(scope, greekBible(), QStringLiteral("gr.bbl"));

    // A search for "world" and a Strong number, hitting John 3:16 and 3:17.
    auto search = std::make_shared<MySearching>(english, QStringLiteral("world G25"), MySearchParam::fromEmpty());
    // The hits are entered by hand, so the dump does not depend on the search itself. 2 and 3 are
    // the rows of the two verses in the English Bible, counted from 0.
    search->searchDS = std::make_shared<MySearchDataStore>();
    search->searchDS->addRow2(english->getBibleModuleCode(), 2, QString(), 43, 3, 16);
    search->searchDS->addRow2(english->getBibleModuleCode(), 3, QString(), 43, 3, 17);

    // English comes twice, without and with the search. One switch set therefore covers 5 + 5 + 1
    // + 1 = 12 rows.
    const Formatter formatters[] = {
        {english, &refs, nullptr},
        {english, &refs, search},
        {hebrew, &refs, nullptr},
        {greek, &refs, nullptr},
    };
    QString out;
    for (const Switches& switches : switchTable) {
        for (const Formatter& f : formatters) {
            // One formatter over the rows in order, as a chapter is filled.
            const auto document = f.make(switches);
            // A second formatter with the same switches writes the HTML, so neither output can
            // disturb the state of the other.
            const auto html = f.make(switches);
            html->setHtmlWithAttributes(true);
            for (int row = 0; row < f.bible->getItemRowCount(); ++row) {
                out += QStringLiteral("== %1 | %2%3 | row %4\n")
                           .arg(QLatin1String(switches.name), f.bible->getBibleModuleCode(),
                                QLatin1String(f.search ? " searched" : ""), QString::number(row));
                // Each row gets a new document while the formatter stays, so the dump shows one
                // row at a time but still catches what a row leaves behind for the next.
                auto doc = std::make_shared<MyDocument>();
                document->setMyDocument(doc);
                // The last argument is true for the second row alone, so the English runs cover
                // both of its values.
                document->bibleText(true, f.bible, row, row == 1);
                out += dumpDocument(*doc);
                html->bibleText(false, f.bible, row, row == 1);
                out += QStringLiteral("  html \"%1\"\n").arg(shown(html->getHtml()));
            }
            // A new buffer makes the closing line hold just what closeParagraph adds, without the
            // HTML of the last row.
            html->setHtmlSB(std::make_shared<StringBuilder>());
            html->closeParagraph();
            out += QStringLiteral("  html close \"%1\"\n").arg(shown(html->getHtml()));
        }
    }
    MyHighlight::clearColorCorrection();
    return out;
}

// The source folder comes in as a string literal from the build, so the path does not depend on
// the working directory.
QString dumpPath()
{
    return QStringLiteral(LUMENVERSE_SOURCE_DIR "/tests/textstyle/data/bible-text-dump.txt");
}

} // namespace

TEST(BibleTextDump, OutputOfEveryVerseAndSwitchIsUnchanged)
{
    const QString actual = dumpAll();
    // Only the presence of the variable counts: an empty value or 0 writes the dump as well.
    if (qEnvironmentVariableIsSet("LUMENVERSE_WRITE_DUMP")) {
        QDir().mkpath(QFileInfo(dumpPath()).path());
        QFile file(dumpPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << dumpPath().toStdString();
        file.write(actual.toUtf8());
        // Nothing was compared, so the run is reported as skipped and not as passed.
        GTEST_SKIP() << "dump written to " << dumpPath().toStdString();
    }
    QFile file(dumpPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << dumpPath().toStdString();
    // Both texts are split the same way, so a final line break gives each an empty last entry, and
    // a dump that lacks it counts as different.
    const QStringList expected = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    const QStringList lines = actual.split(QLatin1Char('\n'));
    // The first lines that differ, with the case heading above them.
    QString heading;
    int reported = 0;
    // Lines are compared by their index, up to the longer of the two texts. One inserted line
    // shifts all the lines after it, so the report stops after ten differences.
    for (qsizetype i = 0; i < std::max(lines.size(), expected.size()) && reported < 10; ++i) {
        const QString got = i < lines.size() ? lines.at(i) : QStringLiteral("<missing>");
        const QString want = i < expected.size() ? expected.at(i) : QStringLiteral("<missing>");
        // The heading is taken from the stored dump, so after a shift it names the case in that
        // file.
        if (want.startsWith(QLatin1String("== ")))
            heading = want;
        if (got != want) {
            ADD_FAILURE() << heading.toStdString() << "\n line " << i + 1 << "\n   got: " << got.toStdString()
                          << "\n  want: " << want.toStdString();
            ++reported;
        }
    }
    // Also reached when the limit of ten was met, and then shows whether lines were added or lost
    // overall.
    EXPECT_EQ(lines.size(), expected.size());
}
