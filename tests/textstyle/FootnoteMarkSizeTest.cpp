// Every footnote mark of the World English Bible, in every way a chapter is
// laid out and in the HTML the bubbles read, is drawn in one size: a mark
// that comes out smaller than its neighbour reads as a different thing.
#include "FormatterFixtures.h"

#include "support/DefaultContent.h"
#include "textstyle/MyBibleHtmlTable.h"
#include "textstyle/MyBibleTextFormat.h"
#include "textstyle/MyDocumentObjectHandler.h"

#include <QFontInfo>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

/// The rows of the module with two or more footnote marks.
QList<int> rowsWithMarks(MyBibleDb& bible)
{
    QList<int> rows;
    for (int row = 0; row < bible.getItemRowCount(); ++row) {
        // The result can be null for a row, which then counts as having no marks.
        const auto codes = bible.getFootNoteCodeV(row);
        if (!codes)
            continue;
        int marks = 0;
        // The list can hold empty codes; they stand for no mark and are not counted.
        for (const QString& code : *codes)
            marks += code.isEmpty() ? 0 : 1;
        // One mark has no neighbour to be compared with, so such verses are left out.
        if (marks >= 2)
            rows << row;
    }
    return rows;
}

/// The sizes of the document's footnote marks, as the text view draws them:
/// written into a text document the way the view writes its text.
QList<int> markPixelSizes(const std::shared_ptr<MyDocument>& doc, const QFont& viewFont)
{
    QList<int> markPositions;
    // Collects where the marks start. Several spans can share a start, and counting it twice would
    // upset the comparison of the counts at the end.
    for (const MySpanDocument& r : doc->mySpanV)
        if (r.key == QLatin1String("FOOTNOTE") && !markPositions.contains(r.start))
            markPositions << r.start;
    QTextDocument text;
    text.setDefaultFont(viewFont);
    QTextCharFormat base;
    base.setFont(viewFont);
    QTextCursor cursor(&text);
    // Writing starts in an empty text document, so the span positions of the source can be
    // compared directly with the fragment positions below.
    doc->getSpannableText()->writeTo(cursor, base);
    QList<int> sizes;
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            // Raised runs are drawn by an own text object; ordinary text and other objects are
            // passed over.
            if (format.objectType() != MyDocumentObjectHandler::ObjectType)
                continue;
            // Qt joins neighbouring characters of equal format into one fragment, so a fragment
            // may hold more than one mark and is checked position by position.
            for (int p = fragment.position(); p < fragment.position() + fragment.length(); ++p)
                if (markPositions.contains(p))
                    sizes << format.font().pixelSize();
        }
    }
    // A mark written as ordinary text would otherwise drop out of the list unnoticed. This is an
    // EXPECT because the ASSERT macros cannot be used in a function that returns a value.
    EXPECT_EQ(sizes.size(), markPositions.size()) << "every mark is a raised run";
    return sizes;
}

/// The sizes of the raised runs of an HTML text read back into a document.
QList<double> htmlMarkSizes(const QString& html)
{
    const auto span = MyDocument::fromHtml(html, 16);
    QList<double> sizes;
    // Takes superscripts of at most two characters as marks, so longer raised text does not enter
    // the comparison. A run without a size counts as -1 and so differs from one that has a size.
    for (const auto& s : span->children)
        if (s && s->kind == MyDocumentSpan::Kind::Superscript && s->text.trimmed().size() <= 2)
            sizes << s->size.value_or(-1);
    return sizes;
}

// An empty list gives true, and first() is then not reached. The callers check for at least two
// sizes beforehand, so a verse whose marks are missing cannot pass.
template <typename T> bool allEqual(const QList<T>& values)
{
    return std::all_of(values.cbegin(), values.cend(), [&](const T& v) { return v == values.first(); });
}

// Opens the two default Bibles and finds the rows to check before each test. Without the module
// folder the test is skipped, not failed.
class FootnoteMarkSize : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString folder = defaultcontent::folder();
        if (folder.isEmpty())
            GTEST_SKIP() << "the default modules cannot be had";
        for (const char* code : {"WEB", "KJV"})
            bibles.insert(QString::fromLatin1(code),
                          std::make_shared<MyBibleDbFile>(folder + QLatin1Char('/') + QLatin1String(code) + ".bbl"));
        rows = rowsWithMarks(*bibles.value(QStringLiteral("WEB")));
    }

    // Builds the panel state shared by both tests: footnotes, titles and line formatting are on,
    // and the parallel type with the two codes selects the layout. A single Bible passes an empty
    // second code.
    std::shared_ptr<MyBiblePanelUtil> panel(int parallelType, const QString& first, const QString& second)
    {
        auto state = std::make_shared<MyBiblePanelUtil>();
        state->setDisplayFootnote(true);
        state->showSelection(parallelType, first, second);
        state->setDisplayTitle(true);
        state->setDisplayLineFormatting(true);
        return state;
    }

    UserDataScope userData;
    QHash<QString, std::shared_ptr<MyBibleDb>> bibles;
    QList<int> rows;
};

} // namespace

TEST_F(FootnoteMarkSize, EveryMarkOfAVerseInEveryLayout)
{
    // The World English Bible has over a hundred verses with more than one note.
    ASSERT_GT(rows.size(), 100);
    const auto web = bibles.value(QStringLiteral("WEB"));
    struct Case {
        const char* name;
        int parallelType;
        const char* first;
        const char* second;
        // Index of the document that receives the World English Bible text: 0 when it is the first
        // Bible, 1 when it is the second.
        int webSlot;
    };
    const Case cases[] = {
        {"single", 0, "WEB", "", 0},
        {"compared, first", 1, "WEB", "KJV", 0},
        {"compared, second", 1, "KJV", "WEB", 1},
        {"columns, first", 2, "WEB", "KJV", 0},
        {"columns, second", 2, "KJV", "WEB", 1},
    };
    QFont viewFont;
    viewFont.setPixelSize(18);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MyBibleHtmlTable table;
        // Hands out the Bibles the fixture has already opened; a code it does not hold gives a
        // null pointer.
        table.sources.openBible = [this](const QString& code) { return bibles.value(code); };
        table.sources.mainPanel = true;
        table.myInit(panel(c.parallelType, QString::fromLatin1(c.first), QString::fromLatin1(c.second)), nullptr);
        table.initBibleTextFormat(QString::fromLatin1(c.first), QString::fromLatin1(c.second));
        // If the table fell back to another layout, the wrong document would be measured, so the
        // case stops here.
        ASSERT_EQ(table.parallelType, c.parallelType);
        std::optional<int> chapterSize;
        int lastChapter = -1;
        int checked = 0;
        for (const int row : rows) {
            const VerseParam verse = web->getVerseParam(row);
            std::shared_ptr<MyDocument> docs[2] = {std::make_shared<MyDocument>(), std::make_shared<MyDocument>()};
            for (auto& doc : docs)
                doc->initDefaults(table.bibleTextFormat->getTextAttr());
            // The second document is passed only when two Bibles are shown.
            table.initBibleTextFormatDocFromFull(docs[0], c.parallelType ? docs[1] : nullptr, nullptr, nullptr);
            // The row number belongs to the World English Bible, so it is passed only when that
            // Bible comes first. Otherwise -1 goes in and the verse is named by book, chapter and
            // verse.
            table.makeDetail(c.webSlot == 0 ? row : -1, int(verse.book), int(verse.chapter), int(verse.verse),
                             false, false);
            const QList<int> sizes = markPixelSizes(docs[c.webSlot], viewFont);
            // Also makes the calls of first() below valid.
            ASSERT_GE(sizes.size(), 2) << verse.getVerseParamInternalString().toStdString();
            EXPECT_TRUE(allEqual(sizes)) << verse.getVerseParamInternalString().toStdString() << ": "
                                         << QString::number(sizes.first()).toStdString() << " and others";
            // The marks of the verses of one chapter have one size too.
            const int chapter = int(verse.book * 1000 + verse.chapter);
            // The key joins book and chapter, for example 43 and 3 to 43003. As lastChapter starts
            // at -1, the first row sets chapterSize before it is read. Later rows of the chapter
            // are held to that first size.
            if (chapter != lastChapter)
                chapterSize = sizes.first();
            lastChapter = chapter;
            EXPECT_EQ(sizes.first(), *chapterSize) << verse.getVerseParamInternalString().toStdString();
            ++checked;
        }
        EXPECT_EQ(checked, rows.size());
    }
}

TEST_F(FootnoteMarkSize, EveryMarkOfAVerseInTheHtmlOfBubbles)
{
    const auto web = bibles.value(QStringLiteral("WEB"));
    // One formatter serves all the rows, with the single-Bible layout.
    MyBibleTextFormat format(panel(0, QStringLiteral("WEB"), QString()), 0, web);
    for (const int row : rows) {
        format.bibleText(false, web, row, false);
        // Closes the paragraph before the HTML is fetched and parsed.
        format.closeParagraph();
        const QList<double> sizes = htmlMarkSizes(format.getHtml());
        const std::string where = web->getVerseParam(row).getVerseParamInternalString().toStdString();
        // Checked before allEqual, which would accept a list of none or one.
        ASSERT_GE(sizes.size(), 2) << where;
        EXPECT_TRUE(allEqual(sizes)) << where;
    }
}
