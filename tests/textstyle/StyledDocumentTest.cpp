/*
 * Checks the styled text model from the attribute sets up to the text view. Attributes are set
 * through StyleConstants, MyDocument turns each inserted text into a span and its semantic keys
 * into ranges, and getSpannableText() writes the spans into a QTextDocument. The rule behind many
 * of the numbers is that document positions must equal rendered positions: raised, lowered and
 * picture runs become one object character and so count as one, however long their text is.
 * Typeface and font name lookups are tested beside this.
 */
#include "prgutil/FontProperty.h"
#include "textstyle/MyDocument.h"
#include "textstyle/MyDocumentObjectHandler.h"
#include "textstyle/MyTextSpan.h"
#include "textstyle/SimpleAttributeSet.h"
#include "textstyle/StyleConstants.h"
#include "textstyle/Typeface.h"
#include "util/MyException.h"

#include <QAbstractTextDocumentLayout>
#include <QPixmap>
#include <QPlainTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

QIcon someIcon()
{
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

} // namespace

// An absent attribute is no error for the getters. Size and family fall back to fixed values, the
// colours to the program's own.
TEST(SimpleAttributeSet, AbsentStyleNamesReadAsDefaults)
{
    SimpleAttributeSet set;
    EXPECT_EQ(StyleConstants::getFontSize(set), 12);
    EXPECT_EQ(StyleConstants::getFontFamily(set), QStringLiteral("Monospace"));
    EXPECT_EQ(StyleConstants::getForeground(set), FontProperty::getProgramForeground());
    EXPECT_EQ(StyleConstants::getBackground(set), FontProperty::getProgramBackground());
}

// Setting bold to false stores an entry instead of removing one, so "switched off" and "not set"
// stay different. Superscript and subscript do not clear each other. The space is given as the
// integer 3 but must be stored as a double, and alignment without an argument is stored as 1.
TEST(SimpleAttributeSet, SettersStoreWhatTheyPromise)
{
    SimpleAttributeSet set;
    StyleConstants::setBold(set, false);
    EXPECT_TRUE(set.isDefined(QStringLiteral("bold")));
    EXPECT_FALSE(set.getAttribute(QStringLiteral("bold")).toBool());

    StyleConstants::setSuperscript(set);
    StyleConstants::setSubscript(set);
    EXPECT_EQ(set.getAttribute(QStringLiteral("superscript")), QVariant(true));
    EXPECT_EQ(set.getAttribute(QStringLiteral("subscript")), QVariant(true));

    StyleConstants::setAlignment(set);
    EXPECT_EQ(set.getAttribute(QStringLiteral("Alignment")).toInt(), 1);

    StyleConstants::setSpaceBelow(set, 3);
    EXPECT_EQ(set.getAttribute(QStringLiteral("SpaceBelow")).metaType(), QMetaType::fromType<double>());
}

// QVariant could convert the string "12" to a number by itself. The getters must throw instead of
// converting, so a value stored under the wrong type shows up at once.
TEST(SimpleAttributeSet, TypedGettersRejectValuesOfAnotherKind)
{
    SimpleAttributeSet set;
    set.addAttribute(QStringLiteral("size"), QStringLiteral("12"));
    set.addAttribute(QStringLiteral("family"), 3);
    set.addAttribute(QStringLiteral("foreground"), QStringLiteral("#ff0000"));
    EXPECT_THROW(StyleConstants::getFontSize(set), MyException);
    EXPECT_THROW(StyleConstants::getFontFamily(set), MyException);
    EXPECT_THROW(StyleConstants::getForeground(set), MyException);
}

// Each side is changed after the copy, one by adding and one by removing, so sharing in either
// direction would be noticed.
TEST(SimpleAttributeSet, CloneIsIndependentOfItsSource)
{
    SimpleAttributeSet set;
    set.addAttribute(QStringLiteral("BIBLE"), QStringLiteral("KJV\t3"));
    SimpleAttributeSet copy = set.clone();
    copy.addAttribute(QStringLiteral("WORDID"), 2);
    set.removeAttribute(QStringLiteral("BIBLE"));
    EXPECT_TRUE(copy.isDefined(QStringLiteral("BIBLE")));
    EXPECT_FALSE(set.isDefined(QStringLiteral("WORDID")));
    EXPECT_EQ(set.getAttributeCount(), 0);
}

TEST(SimpleAttributeSet, TextForm)
{
    EXPECT_EQ(SimpleAttributeSet().toString(), QString());
    SimpleAttributeSet set;
    // A nested set is printed as a fixed marker and its contents are not followed. Each entry ends
    // with a blank, also the last one.
    set.addAttribute(QStringLiteral("inner"), QVariant::fromValue(std::make_shared<SimpleAttributeSet>()));
    EXPECT_EQ(set.toString(), QStringLiteral("inner=**SimpleAttributeSet** "));
    SimpleAttributeSet plain;
    plain.addAttribute(QStringLiteral("size"), 14);
    EXPECT_EQ(plain.toString(), QStringLiteral("size=14 "));
}

TEST(Typeface, Create2AppliesTheStyleNumberToACopy)
{
    // Style 1 adds bold and 2 adds italic, and 3 adds both. The number only adds to what the
    // source has: italic with 1 becomes bold italic, and bold with 0 stays at weight 700. A null
    // source starts from weight 400 and upright, and 7 adds nothing although its low bits would
    // cover both.
    auto italic = Typeface::create2(Typeface::create(QStringLiteral("Cardo")), 2);
    auto bold = Typeface::create2(Typeface::create(QStringLiteral("Cardo")), 1);
    struct Case {
        std::shared_ptr<const Typeface> from;
        int style;
        int weight;
        Typeface::Style italic;
    };
    const Case cases[] = {
        {italic, 1, 700, Typeface::Style::Italic},
        {bold, 2, 700, Typeface::Style::Italic},
        {bold, 0, 700, Typeface::Style::Normal},
        {nullptr, 3, 700, Typeface::Style::Italic},
        {nullptr, 7, 400, Typeface::Style::Normal},
    };
    for (const auto& c : cases) {
        auto t = Typeface::create2(c.from, c.style);
        EXPECT_EQ(t->weight, c.weight) << c.style;
        EXPECT_EQ(t->style, c.italic) << c.style;
        if (c.from) {
            // The result must be a new object even where the source already has the wanted look,
            // because typefaces are shared and a change in place would reach every holder.
            EXPECT_NE(t.get(), c.from.get());
            EXPECT_EQ(t->family, QStringLiteral("Cardo"));
        }
    }
    EXPECT_EQ(Typeface::MONOSPACE()->family, QStringLiteral("Roboto Mono"));
    EXPECT_EQ(Typeface::SERIF()->family, QStringLiteral("Roboto Serif"));
    EXPECT_TRUE(Typeface::DEFAULT()->family.isEmpty());
}

// The positions run "In the" 0 to 6, the raised "12" 6 to 7, "word" 7 to 11, and the line feed
// brings the length to 12. Only semantic keys make ranges; superscript and SpaceAbove make none.
TEST(MyDocument, RunsAdvanceThePositionAndRecordSemanticRanges)
{
    auto doc = std::make_shared<MyDocument>();
    doc->addInsertString(QStringLiteral("In the"), nullptr);
    EXPECT_EQ(doc->textLen, 6);
    EXPECT_TRUE(doc->mySpanV.isEmpty());

    SimpleAttributeSet label;
    StyleConstants::setSuperscript(label);
    label.addAttribute(QStringLiteral("VERSENAME"), QStringLiteral("KJV\t0"));
    doc->addInsertString(QStringLiteral("12"), &label);
    EXPECT_EQ(doc->textLen, 7);
    ASSERT_EQ(doc->mySpanV.size(), 1);
    EXPECT_EQ(doc->mySpanV[0].key, QStringLiteral("VERSENAME"));
    EXPECT_EQ(doc->mySpanV[0].start, 6);
    EXPECT_EQ(doc->mySpanV[0].end, 7);

    SimpleAttributeSet word;
    word.addAttribute(QStringLiteral("WORDID"), 0);
    word.addAttribute(QStringLiteral("SpaceAbove"), 15.0);
    doc->addInsertString(QStringLiteral("word"), &word);
    doc->addLineFeed(nullptr);
    EXPECT_EQ(doc->textLen, 12);
    ASSERT_EQ(doc->mySpanV.size(), 2) << "paragraph keys make no range";
    EXPECT_EQ(doc->mySpanV[1].start, 7);
    EXPECT_EQ(doc->mySpanV[1].end, 11);
    // Ranges include their start and exclude their end. Position 7 therefore belongs to the word
    // alone, not to the label that ends there, and position 11 belongs to neither.
    EXPECT_EQ(doc->getSpansAt(7).size(), 1);
    EXPECT_EQ(doc->getSpansAt(11).size(), 0);
}

TEST(MyDocument, SizesAndColoursAgainstTheDocumentDefaults)
{
    // A span carries a size or colour only where it differs from the document's, and is empty
    // there otherwise. The same size 20 is applied while the document has no size and left out
    // once it is 20.
    auto doc = std::make_shared<MyDocument>();
    SimpleAttributeSet set;
    StyleConstants::setFontSize(set, 20);
    EXPECT_EQ(doc->createSpan(QStringLiteral("a"), &set, 0, 1)->size, 20.0) << "fontSize unset: size applied";
    doc->fontSize = 20;
    EXPECT_FALSE(doc->createSpan(QStringLiteral("a"), &set, 0, 1)->size.has_value());

    SimpleAttributeSet blue;
    // A colour with no alpha is taken as opaque, so 0x000000FF becomes 0xFF0000FF. Any other alpha
    // is kept and also counts in the comparison with the document colour below.
    StyleConstants::setForeground(blue, 0x000000FFu);
    EXPECT_EQ(*doc->createSpan(QStringLiteral("a"), &blue, 0, 1)->color, 0xFF0000FFu);
    SimpleAttributeSet half;
    StyleConstants::setForeground(half, 0x800000FFu);
    EXPECT_EQ(*doc->createSpan(QStringLiteral("a"), &half, 0, 1)->color, 0x800000FFu);
    doc->color = 0x800000FF;
    EXPECT_FALSE(doc->createSpan(QStringLiteral("a"), &half, 0, 1)->color.has_value());
}

TEST(MyDocument, EmbeddedRunSizes)
{
    struct Case {
        int fontSize;
        double superscript;
        double icon;
    };
    // A raised run gets four fifths of the document size, an icon the size plus 4: 30 gives 24 and
    // 34. At -1 both reckon with 20, giving 16 and 24. At 0 the raised run reckons with 12, giving
    // 9.6, while the icon takes the 0 as it is and gives 4.
    const Case cases[] = {{-1, 16, 24}, {0, 9.6, 4}, {30, 24, 34}};
    for (const auto& c : cases) {
        auto doc = std::make_shared<MyDocument>();
        doc->fontSize = c.fontSize;
        SimpleAttributeSet sup;
        StyleConstants::setSuperscript(sup);
        EXPECT_DOUBLE_EQ(*doc->createSpan(QStringLiteral("1"), &sup, 0, 1)->size, c.superscript) << c.fontSize;
        SimpleAttributeSet icon;
        StyleConstants::setIcon(icon, someIcon());
        icon.addAttribute(QStringLiteral("SOURCEOBJ"), QStringLiteral("MYBOOKMARK\t4"));
        doc->addInsertString(QStringLiteral(" "), &icon);
        const auto& span = doc->textSpanList.constLast();
        EXPECT_EQ(span->kind, MyDocumentSpan::Kind::Picture);
        EXPECT_DOUBLE_EQ(*span->imageWidth, c.icon);
        ASSERT_EQ(doc->mySpanV.size(), 1);
        EXPECT_EQ(doc->mySpanV[0].key, QStringLiteral("SOURCEOBJ"));
        EXPECT_EQ(doc->mySpanV[0].end - doc->mySpanV[0].start, 1);
    }
}

// The wrong type is noticed when the run is inserted, not when the attribute is stored, so
// addAttribute accepts the value without complaint.
TEST(MyDocument, StyleValuesOfTheWrongKindAreRejected)
{
    auto doc = std::make_shared<MyDocument>();
    SimpleAttributeSet set;
    set.addAttribute(QStringLiteral("bold"), QStringLiteral("yes"));
    EXPECT_THROW(doc->addInsertString(QStringLiteral("a"), &set), MyException);
}

TEST(MyDocument, FontNames)
{
    struct Case {
        const char* name;
        const char* family;
    };
    // Names are matched without regard to case, and several of them lead to one family. "System
    // default" gives a typeface with an empty family, which is not the same as no typeface.
    const Case cases[] = {
        {"sans", "Source Sans Pro"}, {"SANS-SERIF", "Source Sans Pro"}, {"Default", "Source Sans Pro"},
        {"serif", "Roboto Serif"},   {"MONOSPACE", "Roboto Mono"},      {"ezra sil", "Ezra SIL"},
        {"Gentium", "Gentium Plus"}, {"System default", ""},
    };
    for (const auto& c : cases) {
        auto t = MyDocument::getFont(QString::fromLatin1(c.name));
        ASSERT_TRUE(t) << c.name;
        EXPECT_EQ(t->family, QString::fromLatin1(c.family)) << c.name;
    }
    // These compare pointers, not contents. Galatia SIL must yield the shared default object, a
    // null name yields no typeface, and a repeated request for Cardo yields the object of the
    // first. Asking with a style number must leave that shared object unchanged and return
    // another.
    EXPECT_EQ(MyDocument::getFont(QStringLiteral("galatia sil")), Typeface::DEFAULT());
    EXPECT_EQ(MyDocument::getFont(QString()), nullptr);
    auto cardo = MyDocument::getFont(QStringLiteral("Cardo"));
    EXPECT_EQ(MyDocument::getFont(QStringLiteral("Cardo")), cardo);
    auto boldCardo = MyDocument::getFont(QStringLiteral("Cardo"), 1);
    EXPECT_NE(boldCardo, cardo);
    EXPECT_EQ(boldCardo->weight, 700);
    EXPECT_EQ(boldCardo->family, cardo->family);
}

TEST(MyDocument, RenderedPositionsMatchTheDocumentPositions)
{
    auto doc = std::make_shared<MyDocument>();
    SimpleAttributeSet sup;
    StyleConstants::setSuperscript(sup);
    sup.addAttribute(QStringLiteral("VERSENAME"), QStringLiteral("KJV\t0"));
    SimpleAttributeSet word;
    word.addAttribute(QStringLiteral("WORDID"), 0);
    SimpleAttributeSet sub;
    StyleConstants::setSubscript(sub);
    SimpleAttributeSet icon;
    StyleConstants::setIcon(icon, someIcon());
    // Expected layout: the raised "16" at 0, "For God" at 1 to 7, the line feed at 8, the lowered
    // "xy" at 9, the icon at 10, then a, carriage return, line feed and b at 11 to 14. That makes
    // 15 positions, and the carriage return and line feed count as two.
    doc->addInsertString(QStringLiteral("16"), &sup);
    doc->addInsertString(QStringLiteral("For God"), &word);
    doc->addLineFeed(nullptr);
    doc->addInsertString(QStringLiteral("xy"), &sub);
    doc->addInsertString(QStringLiteral(" "), &icon);
    doc->addInsertString(QStringLiteral("a\r\nb"), nullptr);

    QTextDocument text;
    QTextCursor cursor(&text);
    doc->getSpannableText()->writeTo(cursor, QTextCharFormat());
    EXPECT_EQ(text.characterCount() - 1, doc->textLen);
    EXPECT_EQ(text.characterAt(0), QChar::ObjectReplacementCharacter);
    EXPECT_EQ(text.characterAt(1), QLatin1Char('F'));
    EXPECT_EQ(text.characterAt(9), QChar::ObjectReplacementCharacter);
    EXPECT_EQ(text.characterAt(10), QChar::ObjectReplacementCharacter);
    EXPECT_EQ(text.characterAt(11), QLatin1Char('a'));
    EXPECT_EQ(text.characterAt(14), QLatin1Char('b'));
    // A position taken from the rendered text can be looked up in the document directly, which is
    // what the equal counting is for.
    EXPECT_EQ(doc->getSpansAt(1).constFirst().key, QStringLiteral("WORDID"));
}

// Raised runs are measured by the program's object handler: every text
// view gets it, also one written after another or in place of a deleted one.
TEST(MyDocument, EveryTextViewMeasuresRaisedRuns)
{
    auto doc = std::make_shared<MyDocument>();
    SimpleAttributeSet sup;
    StyleConstants::setSuperscript(sup);
    doc->addInsertString(QStringLiteral("2316"), &sup);
    doc->addInsertString(QStringLiteral("God"), nullptr);
    // Object handlers are registered with a document's layout, so the layout is asked after
    // writing. Writing again into the same view appends text, which does not matter for this
    // check.
    const auto write = [&](QTextDocument& text) {
        QTextCursor cursor(&text);
        doc->getSpannableText()->writeTo(cursor, QTextCharFormat());
        return text.documentLayout()->handlerForObject(MyDocumentObjectHandler::ObjectType) != nullptr;
    };
    QTextDocument first;
    QTextDocument second;
    EXPECT_TRUE(write(first));
    EXPECT_TRUE(write(second));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Each document is destroyed before the next is made, so a new one may get the address of
        // an old one. Remembering by address which views already have the handler would fail here.
        auto replaced = std::make_unique<QTextDocument>();
        EXPECT_TRUE(write(*replaced));
    }
    // The document takes ownership of the new layout and drops the old one together with its
    // handlers, so the handler must be registered again on the next write.
    first.setDocumentLayout(new QPlainTextDocumentLayout(&first));
    EXPECT_TRUE(write(first)) << "a new layout of the same view";
}

TEST(MyDocument, SpannableTextFlushesPendingReaderText)
{
    auto doc = std::make_shared<MyDocument>();
    // Text still waiting in curText has not become a span yet. getSpannableText() has to add it
    // first, or the end of the text would be lost.
    doc->curText = QStringLiteral("pending");
    auto span = doc->getSpannableText();
    EXPECT_EQ(span->toPlainText(), QStringLiteral("pending"));
    EXPECT_EQ(span->myDocument, doc);
}

TEST(MyDocument, HoverPositions)
{
    auto doc = std::make_shared<MyDocument>();
    doc->onSpanEnter = [](const MyDocumentSpan&, int, QPointF) {};
    doc->addInsertString(QStringLiteral("0123456789"), nullptr);
    doc->addInsertString(QStringLiteral("plain"), nullptr);
    // The run starts at 10 and has 5 characters, so its middle is 10 + 5/2 = 12 in whole numbers.
    EXPECT_EQ(doc->textSpanList.constLast()->hoverPosition, 12);
    SimpleAttributeSet sup;
    StyleConstants::setSuperscript(sup);
    auto doc2 = std::make_shared<MyDocument>();
    // An exit callback alone is enough to get a hover position. The raised run fills one position,
    // 10 to 11, and its hover position is 11, the end, not the rounded middle 10.
    doc2->onSpanExit = [](const MyDocumentSpan&, int, QPointF) {};
    doc2->addInsertString(QStringLiteral("0123456789"), nullptr);
    doc2->addInsertString(QStringLiteral("1"), &sup);
    EXPECT_EQ(doc2->textSpanList.constLast()->hoverPosition, 11);
}
