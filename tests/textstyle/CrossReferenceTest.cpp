/*
 * Checks how MyBibleTextFormat appends cross references to a verse: which runs it writes, and
 * which key and value the link runs carry. A fixture writes a two-verse Bible and reference
 * modules to test files, then formats one verse by its row into a new document. The formatter gets
 * the modules through a callback, so a test adds them before it asks for a document. The expected
 * links of the full list are built with MyVerseTextInternalRef, so the tests pin the references,
 * item numbers and titles put into a link, not the layout of its string.
 */
#include "FormatterFixtures.h"

#include "bible/MyVerseTextInternalRef.h"
#include "bible/VerseParam.h"
#include "db/MyRefDb.h"
#include "textstyle/MyBibleTextFormat.h"

#include <gtest/gtest.h>

namespace {

/// A run of the document and the value of one key on it.
struct Link {
    QString text;
    QString value;
    bool operator==(const Link&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Link& l)
{
    return out << '{' << l.text.toStdString() << " = " << l.value.toStdString() << '}';
}

// Walks the spans in order and asks for the key at the first character of each one, so a link
// split over two spans would come out as two entries.
QList<Link> linksOf(const DocView& v, const QString& key)
{
    QList<Link> out;
    int p = 0;
    for (const auto& s : v.doc->textSpanList) {
        const QString value = v.valueAt(key, p);
        // A null value means the key is absent here; an empty but non-null value is still recorded
        // as a link.
        if (!value.isNull())
            out.append({s->text, value});
        p += s->length();
    }
    return out;
}

// The order of the members matters: they are destroyed from the last to the first, so the
// formatter, the reference modules and the Bible go before the scope that supplied their file
// paths.
struct Refs {
    UserDataScope userData;
    ModuleTestScope scope;
    std::shared_ptr<MyBibleDb> bible;
    MyVector<std::shared_ptr<MyRefDb>> modules;
    std::unique_ptr<MyBibleTextFormat> format;

    Refs()
    {
        // Row 0 is 43.3.16, the verse the modules refer to, and row 1 is 43.3.17, which heads no
        // entry.
        bible = openTestBible(scope, ModuleKindWriter::Bible::fromText(
                                         QStringLiteral("param BIBLE_TYPE = KJV\n43.3.16 For God so loved\n43.3.17 For")));
        format = std::make_unique<MyBibleTextFormat>(quietPanel(), 0, bible);
        format->setDisplayVerseNumber(false);
        format->setDisplayBibleCrossReference(true);
        // The lambda reads the member when it is called, so modules added later are found. It
        // captures this, so a Refs object must stay where it was built and not be copied.
        format->setCrossReferenceSource([this] { return modules; });
    }
    // The code serves as REF_TYPE, as the start of the module name and as the file name, so two
    // calls on one Refs need different codes or the second writes to the path of the first. The
    // order of the calls is the order of the modules in the output.
    void add(const QString& code, const QString& language, const QList<ModuleKindWriter::RefItem>& items)
    {
        ModuleKindWriter::CrossReference refs;
        refs.params = {{QStringLiteral("REF_TYPE"), code},
                       {QStringLiteral("LANGUAGE"), language},
                       {QStringLiteral("MODULE_NAME"), code + QStringLiteral(" references")}};
        refs.items = items;
        const QString path = scope.path(code + QStringLiteral(".ref"));
        ModuleKindWriter::crossReference(refs).write(path);
        modules.add(std::make_shared<MyRefDb>(path));
    }
    // The document is new for each call but the formatter is shared, so display settings changed
    // between two calls stay in force.
    DocView document(int row)
    {
        DocView v{std::make_shared<MyDocument>()};
        format->setMyDocument(v.doc);
        format->bibleText(true, bible, row, false);
        return v;
    }
};

const QString kSelf = QStringLiteral("43.3.16");

QString single(const QString& form, const QString& code, int item, const QString& title)
{
    return MyVerseTextInternalRef::fromFull(form, code, item, QString(QLatin1String("")), title, kSelf).toString();
}

QString group(const QString& refs, const QString& code, int item, const QString& title)
{
    return MyVerseTextInternalRef::fromFull(refs, code, item, QString(QLatin1String("")), title, kSelf).toString();
}

// Link texts are relative to the open verse, so the expectation asks VerseParam for the same
// shortening from 43.3.16.
QString relative(const QString& form)
{
    VerseParam v;
    v.setVerseParamInternalString(form);
    return v.getRelativeVerseParamText(VerseParam(43, 3, 16));
}

} // namespace

TEST(CrossReferences, ShortFormIsOneLinkWhenAModuleHoldsTheVerse)
{
    Refs r;
    r.add(QStringLiteral("TSK"), QStringLiteral("en"), {{QStringLiteral("Love"), QStringLiteral("43.3.16|1.1.1")}});
    DocView v = r.document(0);
    const QStringList runs = v.runs();
    // Guards the mid() below, which needs three runs to count back from the end.
    ASSERT_GE(runs.size(), 3);
    EXPECT_EQ(runs.mid(runs.size() - 3), (QStringList{QStringLiteral(" "), QStringLiteral(">>"), QStringLiteral(" ")}));
    // The link covers the two signs alone; the blanks on both sides carry no value.
    EXPECT_EQ(linksOf(v, QStringLiteral("CROSSREFOPEN")), (QList<Link>{{QStringLiteral(">>"), QStringLiteral("KJV\t0")}}));

    // Verse 17 is in no module: nothing follows it; the full form writes only its heading.
    v = r.document(1);
    EXPECT_FALSE(v.text().contains(QLatin1String(">>")));
    r.format->setDisplayBibleCrossReferenceOnlyRef(false);
    v = r.document(1);
    EXPECT_TRUE(v.text().endsWith(QLatin1String("Cross references:\n"))) << v.text().toStdString();
    EXPECT_TRUE(linksOf(v, QStringLiteral("BIBLEREFEXTENDED")).isEmpty());
}

TEST(CrossReferences, LinkTextsOfTheFullList)
{
    Refs r;
    const QString twelve = QStringLiteral("43.3.16|1.1.1|1.1.2|1.1.3|1.1.4|1.1.5|1.1.6|1.1.7|1.1.8|1.1.9|1.1.10|1.1.11");
    const QString eight = QStringLiteral("43.3.16|2.1.1|2.1.2|2.1.3|2.1.4|2.1.5|2.1.6|2.1.7");
    // Seven references with a title are listed one by one; the verse itself
    // and a repeated reference are left out.
    r.add(QStringLiteral("TSK"), QStringLiteral("en"),
          {{QStringLiteral("Seven"), QStringLiteral("43.3.16|43.3.17|43.3.18|43.3.17|3.1.1|3.1.2|3.1.3")},
           {QStringLiteral("general words"), twelve},
           {QStringLiteral("abcdefghij klmnopqrstu vw"), twelve},
           {QString(), QStringLiteral("43.3.18|43.3.16|4.1.1")}});
    // A module in another language: its titled long entry counts as untitled
    // in the first pass, so it is listed both ways.
    r.add(QStringLiteral("OTHER"), QStringLiteral("de"), {{QStringLiteral("love of god"), eight}});
    r.format->setDisplayBibleCrossReferenceOnlyRef(false);
    const DocView v = r.document(0);

    const QList<Link> modulesLinks = linksOf(v, QStringLiteral("BIBLEREFEXTENDED"));
    const QString tskName = QStringLiteral("TSK references\nVerse list");
    const QString otherName = QStringLiteral("OTHER references\nVerse list");
    // Item numbers count from 0 within a module, and -1 stands in the link on the module's own
    // name. TSK's items 0 and 3 are missing here because their references are listed singly. The
    // link text capitalises the title while the value keeps it as stored. Two of the titles are
    // repeated after a dash, the longer one cut to 15 characters and "...".
    const QList<Link> expectedGroups = {
        {QStringLiteral("TSK"), group(QString(QLatin1String("")), QStringLiteral("TSK"), -1, tskName)},
        {QStringLiteral(" General Words"), group(twelve, QStringLiteral("TSK"), 1, QStringLiteral("general words"))},
        {QStringLiteral(" Abcdefghij Klmnopqrstu Vw - Abcdefghij Klmn..."),
         group(twelve, QStringLiteral("TSK"), 2, QStringLiteral("abcdefghij klmnopqrstu vw"))},
        {QStringLiteral("OTHER"), group(QString(QLatin1String("")), QStringLiteral("OTHER"), -1, otherName)},
        {QStringLiteral(" Love Of God - Love Of God"), group(eight, QStringLiteral("OTHER"), 0, QStringLiteral("love of god"))},
    };
    EXPECT_EQ(modulesLinks, expectedGroups);

    QList<Link> expectedSingles;
    // Item 0 has seven fields; without 43.3.16 and the second 43.3.17 five links remain, in order
    // of first appearance.
    for (const QString& form : {QStringLiteral("43.3.17"), QStringLiteral("43.3.18"), QStringLiteral("3.1.1"),
                                QStringLiteral("3.1.2"), QStringLiteral("3.1.3")})
        expectedSingles.append({relative(form), single(form, QStringLiteral("TSK"), 0, QStringLiteral("Seven"))});
    // Item 3 also names 43.3.18, but item 0 has already listed it, so repeats are dropped across
    // the entries of a module and 4.1.1 alone is left.
    expectedSingles.append({relative(QStringLiteral("4.1.1")),
                            single(QStringLiteral("4.1.1"), QStringLiteral("TSK"), 3, QString(QLatin1String("")))});
    // mid(1) skips the leading 43.3.16, which leaves seven links. Their title is empty although
    // the entry has one.
    for (const QString& form : eight.split(QLatin1Char('|')).mid(1))
        expectedSingles.append({relative(form), single(form, QStringLiteral("OTHER"), 0, QString(QLatin1String("")))});
    EXPECT_EQ(linksOf(v, QStringLiteral("BIBLEREF")), expectedSingles);

    // Each module has its own line: lead, module link and ": ".
    const QStringList runs = v.runs();
    // indexOf compares whole runs, so it finds the link text itself and not a longer run that
    // contains the code.
    const qsizetype tsk = runs.indexOf(QStringLiteral("TSK"));
    const qsizetype other = runs.indexOf(QStringLiteral("OTHER"));
    // With tsk at least 1 and other greater than tsk, the indexes tsk - 1 and other - 2 used below
    // cannot be negative.
    ASSERT_GT(tsk, 0);
    ASSERT_GT(other, tsk);
    EXPECT_EQ(runs.at(tsk - 1), QStringLiteral("    >> "));
    EXPECT_EQ(runs.at(tsk + 1), QStringLiteral(": "));
    EXPECT_EQ(runs.at(other - 2), QStringLiteral("\n")) << "the first module's line ends before the second";
    EXPECT_EQ(runs.at(other - 1), QStringLiteral("    >> "));
    EXPECT_EQ(runs.at(tsk + 3), QStringLiteral(";  "));
}
