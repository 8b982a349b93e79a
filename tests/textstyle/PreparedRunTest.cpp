/*
 * Checks that two quicker ways of building and writing styled text end in the same result as the
 * plain way. The first test fills one document run by run from complete attribute sets and another
 * from a style prepared once plus a few keys for each run, then compares spans, ranges and
 * lengths. The second writes the same spans into two text documents, once through the joining
 * writer and once span by span, and compares characters and formats. In both, the plain way serves
 * as the reference, so a change to it moves the expected result too.
 */
#include "textstyle/MyDocument.h"
#include "textstyle/MyTextSpan.h"
#include "textstyle/SimpleAttributeSet.h"
#include "textstyle/StyleConstants.h"

#include <QPixmap>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// Both documents under comparison start from here, so they differ only in how the later runs are
// added. The enter callback is set so that hover positions are part of the comparison, and the
// five characters of lead text make the tested runs start at position 5 instead of 0.
std::shared_ptr<MyDocument> hoveredDocument()
{
    auto doc = std::make_shared<MyDocument>();
    doc->fontSize = 20;
    doc->color = 0xFF000000;
    doc->onSpanEnter = [](const MyDocumentSpan&, int, QPointF) {};
    doc->addInsertString(QStringLiteral("lead "), nullptr);
    return doc;
}

// Uses EXPECT throughout, so one call reports every differing field. The format built from the
// span is compared last, which also catches a difference that shows only in the finished format.
void expectSameSpan(const MyDocumentSpan& a, const MyDocumentSpan& b)
{
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.family, b.family);
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.bold, b.bold);
    EXPECT_EQ(a.italic, b.italic);
    EXPECT_EQ(a.underline, b.underline);
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.background, b.background);
    EXPECT_EQ(a.imageWidth, b.imageWidth);
    EXPECT_EQ(a.hasHover, b.hasHover);
    EXPECT_EQ(a.hoverPosition, b.hoverPosition);
    EXPECT_EQ(a.charFormat(), b.charFormat());
}

} // namespace

// A style worked out once must give every run what the set would give it run by run.
TEST(PreparedRuns, SameSpansAndRangesAsRunByRun)
{
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::red);
    struct Case {
        const char* name;
        std::function<void(SimpleAttributeSet&)> style;
        const char* text;
    };
    const Case cases[] = {
        {"plain", [](SimpleAttributeSet&) {}, "word "},
        {"styled",
         [](SimpleAttributeSet& s) {
             StyleConstants::setFontFamily(s, QStringLiteral("Cardo"));
             StyleConstants::setFontSize(s, 14);
             StyleConstants::setBold(s, true);
             StyleConstants::setForeground(s, 0x0000FFu);
             StyleConstants::setBackground(s, 0xFFFFFF00u);
         },
         "word "},
        {"size of the document and a key of its own",
         [](SimpleAttributeSet& s) {
             // Size and colour equal those set in hoveredDocument(), a case where a span leaves
             // the value out, so the prepared style must leave it out as well. Of the two added
             // keys VERSENAME makes a range, while SpaceAbove is a paragraph key and makes none.
             StyleConstants::setFontSize(s, 20);
             StyleConstants::setForeground(s, 0xFF000000u);
             s.addAttribute(QStringLiteral("VERSENAME"), QStringLiteral("KJV\t3"));
             s.addAttribute(QStringLiteral("SpaceAbove"), 15.0);
         },
         "word "},
        {"superscript", [](SimpleAttributeSet& s) { StyleConstants::setSuperscript(s); }, "2316"},
        {"subscript", [](SimpleAttributeSet& s) { StyleConstants::setSubscript(s); }, "ab"},
        {"superscript switched off",
         [](SimpleAttributeSet& s) { s.addAttribute(StyleConstants::Superscript, false); }, "ab"},
        {"picture",
         [&](SimpleAttributeSet& s) {
             StyleConstants::setIcon(s, QIcon(pixmap));
             s.addAttribute(QStringLiteral("SOURCEOBJ"), QStringLiteral("MYBOOKMARK\t4"));
         },
         " "},
    };
    const QString wordId = QStringLiteral("WORDID");
    const QString bible = QStringLiteral("BIBLE");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimpleAttributeSet style;
        c.style(style);
        // The reference gets style and keys in one set. The prepared document gets the bare style
        // first and the same two keys with each run.
        SimpleAttributeSet full = style;
        full.addAttribute(wordId, 7);
        full.addAttribute(bible, QStringLiteral("KJV\t3"));

        auto runByRun = hoveredDocument();
        runByRun->addInsertString(QString::fromLatin1(c.text), &full);
        runByRun->addInsertString(QString::fromLatin1(c.text), &full);
        auto prepared = hoveredDocument();
        const MyDocument::RunStyle run = prepared->prepareRunStyle(style);
        EXPECT_EQ(prepared->mySpanV.size(), 0) << "preparing records nothing";
        // The keys are given by address, so wordId and bible must outlive these arrays. The last
        // argument of the call is the number of entries in the array.
        const MyDocument::RunKey extra[] = {{&wordId, 7}, {&bible, QStringLiteral("KJV\t3")}};
        prepared->addRun(QString::fromLatin1(c.text), run, extra, 2);
        // The second run is handed its values to keep.
        MyDocument::RunKey taken[] = {{&wordId, 7}, {&bible, QStringLiteral("KJV\t3")}};
        prepared->addRunTakingKeys(QString::fromLatin1(c.text), run, taken, 2);

        EXPECT_EQ(prepared->textLen, runByRun->textLen);
        EXPECT_EQ(prepared->lastText, runByRun->lastText);
        // The loop below indexes both lists by the length of one, so a difference in length has to
        // end the test here.
        ASSERT_EQ(prepared->textSpanList.size(), runByRun->textSpanList.size());
        for (qsizetype i = 0; i < runByRun->textSpanList.size(); ++i)
            expectSameSpan(*prepared->textSpanList.at(i), *runByRun->textSpanList.at(i));
        ASSERT_EQ(prepared->mySpanV.size(), runByRun->mySpanV.size());
        // Ranges are compared by index, so the order in which the keys of a run are recorded
        // matters too.
        for (qsizetype i = 0; i < runByRun->mySpanV.size(); ++i) {
            const MySpanDocument& a = prepared->mySpanV.at(i);
            const MySpanDocument& b = runByRun->mySpanV.at(i);
            EXPECT_EQ(a.key, b.key);
            EXPECT_EQ(a.value, b.value);
            EXPECT_EQ(a.start, b.start);
            EXPECT_EQ(a.end, b.end);
        }
    }
}

// Runs of one look go into the text view as one insertion: the view must
// hold the same characters in the same formats as when they go in one by one.
TEST(PreparedRuns, NeighbourRunsOfOneLookWriteTheSameText)
{
    auto doc = std::make_shared<MyDocument>();
    SimpleAttributeSet word;
    word.addAttribute(QStringLiteral("WORDID"), 0);
    SimpleAttributeSet bold;
    StyleConstants::setBold(bold, true);
    SimpleAttributeSet sup;
    StyleConstants::setSuperscript(sup);
    SimpleAttributeSet large;
    StyleConstants::setFontSize(large, 30);
    doc->addInsertString(QStringLiteral("For "), &word);
    doc->addInsertString(QStringLiteral("God "), &word);
    doc->addInsertString(QStringLiteral("2316"), &sup);
    doc->addInsertString(QStringLiteral("so "), &word);
    doc->addInsertString(QStringLiteral("loved "), &bold);
    doc->addInsertString(QStringLiteral("the "), &bold);
    doc->addInsertString(QStringLiteral("world "), &large);
    // The carriage return ends one run and the line feed starts the next, both in the same look.
    // Joining the runs brings the two together, and they must still count as two characters.
    doc->addInsertString(QStringLiteral("a\r"), &word);
    doc->addInsertString(QStringLiteral("\nb"), &word);
    doc->addLineFeed(&word);
    doc->addInsertString(QStringLiteral("end"), nullptr);
    const auto text = doc->getSpannableText();

    QTextDocument joined;
    QTextCursor joinedCursor(&joined);
    text->writeTo(joinedCursor, QTextCharFormat());
    QTextDocument oneByOne;
    QTextCursor cursor(&oneByOne);
    for (const auto& span : text->children)
        MyTextSpan::writeSpan(cursor, *span, QTextCharFormat(), span);

    // A QTextDocument counts one closing paragraph separator of its own, hence the 1 taken off.
    // The raised "2316" fills a single position, so the runs add up to 4+4+1+3+6+4+6+2+2+1+3 = 36.
    EXPECT_EQ(joined.characterCount() - 1, doc->textLen);
    ASSERT_EQ(joined.characterCount(), oneByOne.characterCount());
    EXPECT_EQ(joined.toRawText(), oneByOne.toRawText());
    // A cursor without a selection reports the format of the character before it, so position 1
    // reads the first character.
    for (int p = 1; p < joined.characterCount(); ++p) {
        QTextCursor a(&joined);
        a.setPosition(p);
        QTextCursor b(&oneByOne);
        b.setPosition(p);
        EXPECT_EQ(a.charFormat(), b.charFormat()) << p;
    }
}
