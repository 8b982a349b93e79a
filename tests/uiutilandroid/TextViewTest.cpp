/*
 * Tests text at three levels: the state of a TextView, the TextViewWidget that joins this state
 * with options and defaults, and the TextLabel and SelectableText2 that lay text out and select
 * it. Tests of state need no screen, while those that depend on a finished layout show the widget
 * and call settle() first. Letter widths differ between systems, so results are often compared
 * with a second measurement or a loose bound instead of a fixed pixel count.
 */
#include "ViewTestSupport.h"

#include "support/VirtualClock.h"

#include "uiutilandroid/SelectableText2.h"
#include "uiutilandroid/TextLabel.h"
#include "uiutilandroid/TextSpan.h"
#include "uiutilandroid/TextView.h"
#include "uiutilandroid/TextViewWidget.h"
#include "util/MyReturnInteger.h"

#include <QLabel>

#include <gtest/gtest.h>

TEST(TextView, PlainAndStyledTextReplaceEachOther)
{
    TextView v;
    // A view that was never given a text reports none, which differs from the empty text that
    // setting nullopt gives.
    EXPECT_FALSE(v.getText());
    v.setText(std::nullopt);
    EXPECT_EQ(v.getText(), "");
    auto span = std::make_shared<TextSpan>(QStringLiteral("styled"));
    v.setTextSpanned(span);
    // Plain and styled text exclude each other: setting one clears the other, and getText reads
    // whichever is present.
    EXPECT_FALSE(v.text);
    EXPECT_EQ(v.getText(), "styled");
    v.setText(QStringLiteral("plain"));
    EXPECT_EQ(v.textSpanned, nullptr);
    EXPECT_EQ(v.getTextLength(), 5);

    v.maxLines = 3;
    v.setSingleLine();
    // Asking for a single line drops the earlier limit of three lines.
    EXPECT_FALSE(v.maxLines);

    // One argument puts both ends at the same place, and selecting also makes the text selectable.
    // The ends are stored as given: 7 and 9 lie beyond the five letters of the text.
    v.setSelection(7);
    EXPECT_TRUE(v.selectable);
    EXPECT_EQ(v.selectionStart, 7);
    EXPECT_EQ(v.selectionEnd, 7);
    v.setSelection(2, 9);
    EXPECT_EQ(v.selectionStart, 2);
    EXPECT_EQ(v.selectionEnd, 9);
}

TEST(TextView, TextAtKeepsTheLastCharacter)
{
    TextView v;
    v.setText(QStringLiteral("abcdef"));
    struct Case {
        int start, end;
        const char* text;
    };
    // The end is exclusive, swapped ends are put in order and both are cut to the text. So 5, 2 is
    // read as 2 to 5 and gives the letters at 2, 3 and 4, while 4, 99 stops at 6.
    const Case cases[] = {{0, 6, "abcdef"}, {5, 2, "cde"}, {2, 5, "cde"}, {0, 0, ""},
                          {5, 6, "f"},      {6, 7, ""},    {-3, 2, "ab"}, {4, 99, "ef"}};
    for (const auto& c : cases)
        EXPECT_EQ(v.getTextAt(c.start, c.end), c.text) << c.start << "," << c.end;
}

TEST(TextView, TextAtCursorFindsWordsAndStrongNumbers)
{
    // U+FFFC is the Unicode character that stands in for an embedded object, such as a picture,
    // and so it ends a word too.
    const QString delimiters = QStringLiteral(" .,;:!?()[]") + QChar(0xFFFC);
    struct Case {
        const char* text;
        int position;
        const char* result;
        int first, last;
    };
    // The last two numbers are the first and last character of the find, both inclusive: G1234
    // runs from 4 to 8. A G or H followed by digits is found whole, while in abc1def the digit
    // splits the text. Where there is no character at the position, both are -1.
    const Case cases[] = {
        {"see G1234 here", 7, "G1234", 4, 8},  // a digit of a Strong number
        {"see G1234 here", 11, "here", 10, 13}, // a letter of the last word
        {"see G1234 here", 3, " ", 3, 3},      // a blank comes back alone
        {"abc1def", 1, "abc", 0, 2},           // digits end a word
        {"abc1def", 3, "1", 3, 3},             // a digit between letters
        {"H77,x", 1, "H77", 0, 2},
        {"see", 3, "", -1, -1},                // at the text's end
        {"see", -1, "", -1, -1},
    };
    TextView v;
    for (const auto& c : cases) {
        v.setText(QString::fromUtf8(c.text));
        // Made anew for each case, so that a result left from the case before cannot pass for this
        // one.
        MyReturnInteger first;
        MyReturnInteger last;
        EXPECT_EQ(v.getTextAtCursor2(c.position, delimiters, &first, &last), c.result) << c.text << "@" << c.position;
        EXPECT_EQ(first.value, c.first) << c.text << "@" << c.position;
        EXPECT_EQ(last.value, c.last) << c.text << "@" << c.position;
    }
    // The last case left "see" in the view. The two results can be left out.
    EXPECT_EQ(v.getTextAtCursor2(0, delimiters), "see");
}

TEST(TextView, MaxEmsMeasuresLettersW)
{
    TextView v;
    // The size goes first: setMaxEms works out maxWidth at once from the font size it finds.
    v.textSize = 20;
    v.setMaxEms(3);
    ASSERT_TRUE(v.maxWidth);
    TextView wider;
    wider.textSize = 20;
    wider.setMaxEms(6);
    EXPECT_GT(*wider.maxWidth, *v.maxWidth);
    // Twice the letters should give twice the width; the tolerance of 2 allows for rounding.
    EXPECT_NEAR(*wider.maxWidth, 2 * *v.maxWidth, 2);
}

TEST(TextViewWidget, AlignmentFromGravity)
{
    struct Case {
        std::optional<QString> gravity;
        Qt::Alignment align;
    };
    // Just the horizontal part counts. A vertical part alone, or no gravity, leaves the text at
    // the left, while a plain center also centres it across.
    const Case cases[] = {{std::nullopt, Qt::AlignLeft},
                          {QStringLiteral("left|bottom"), Qt::AlignLeft},
                          {QStringLiteral("center_vertical|right"), Qt::AlignRight},
                          {QStringLiteral("center_vertical"), Qt::AlignLeft},
                          {QStringLiteral("center"), Qt::AlignHCenter}};
    for (const auto& c : cases)
        EXPECT_EQ(TextViewWidget::alignmentFromGravity(c.gravity), c.align) << c.gravity.value_or("none").toStdString();
}

TEST(TextViewWidget, ViewValuesWinOverOptionsAndFallBackToDefaults)
{
    // These colours are shared by all widgets, so the last line of the test has to clear them or
    // later tests would see the green.
    ViewWidget::setProgramColors(QColor(Qt::darkGreen), QColor(Qt::white));
    TextView v;
    v.setText(QStringLiteral("view"));
    TextViewWidgetOptions o;
    o.text = QStringLiteral("option");
    o.fontSize = 11;
    o.color = QColor(Qt::blue);
    auto& w = *static_cast<TextViewWidget*>(v.buildCustomWidget(nullptr));
    w.options() = o;
    // Options replaced from outside take effect with a rebuild.
    w.rebuild();
    EXPECT_EQ(w.label()->text(), "view");
    // The view has no font size or colour yet, so those of the options apply, although its text
    // already wins.
    EXPECT_EQ(w.effectiveFontSize(), 11);
    EXPECT_EQ(w.effectiveColor(), QColor(Qt::blue));
    v.setTextSize(17);
    v.setTextColor(QColor(Qt::red));
    // Setters on the view reach the built widget at once, with no rebuild, and now beat the
    // options.
    EXPECT_EQ(w.effectiveFontSize(), 17);
    EXPECT_EQ(w.label()->textFont().pixelSize(), 17);
    EXPECT_EQ(w.label()->textColor(), QColor(Qt::red));

    // With neither a view nor options the last step remains: the default text size and the
    // program's colour.
    TextViewWidget bare(nullptr, nullptr);
    EXPECT_EQ(bare.effectiveFontSize(), ViewWidget::defaultTextSize());
    EXPECT_EQ(bare.effectiveColor(), QColor(Qt::darkGreen));
    ViewWidget::setProgramColors(std::nullopt, std::nullopt);
}

TEST(TextViewWidget, LineLimitEndsInAnEllipsisUnlessZero)
{
    const QString longText = QStringLiteral("one two three four five six seven eight nine ten eleven twelve");
    TextViewWidgetOptions o;
    o.text = longText;
    o.maxLines = 2;
    // The text needs far more than two lines at a width of 80, so the limit is sure to cut it.
    TextViewWidget w(nullptr, nullptr, ViewWidgetParams::sized(80, -2), o);
    w.resize(80, 200);
    w.show();
    TestScreen::settle();
    EXPECT_EQ(w.label()->visibleLineCount(), 2);
    EXPECT_EQ(w.label()->overflow(), TextOverflow::Ellipsis);
    EXPECT_TRUE(w.label()->isElided());

    o.maxLines = 0;
    TextViewWidget unlimited(nullptr, nullptr, ViewWidgetParams::sized(80, -2), o);
    // Zero means no limit, so there is nothing to mark as cut: the overflow is Clip and the label
    // is higher at the same width.
    EXPECT_EQ(unlimited.label()->overflow(), TextOverflow::Clip);
    EXPECT_GT(unlimited.label()->heightForWidth(80), w.label()->heightForWidth(80));
}

TEST(TextViewWidget, RightImageAndTapBackground)
{
    TextView v;
    v.setText(QStringLiteral("with image"));
    QPixmap pm(8, 8);
    pm.fill(Qt::black);
    v.setCompoundDrawablesWithIntrinsicBounds(QIcon(pm));
    v.backgroundColor = QColor(Qt::yellow);
    auto* w = static_cast<TextViewWidget*>(v.buildCustomWidget(nullptr));
    ASSERT_NE(w->imageLabel(), nullptr);
    // A QIcon does not enlarge its pixmap by itself, so the widget has to scale the 8 x 8 picture
    // to 20 x 20.
    EXPECT_EQ(w->imageLabel()->pixmap().size(), QSize(20, 20));
    v.setCompoundDrawablesWithIntrinsicBounds(QIcon());
    // An empty icon removes the image label at once, so a pointer to it must not be kept across
    // this call.
    EXPECT_EQ(w->imageLabel(), nullptr);
}

TEST(SelectableText2, SelectionIsHandedOverAndShownOnlyWhenWanted)
{
    auto v = std::make_shared<TextView>();
    v->setText(QStringLiteral("alpha beta gamma delta"));
    v->setTextIsSelectable(true);
    v->layout_width = 300;
    int changes = 0;
    v->onSelectionChanged = [&] { ++changes; };
    int taps = 0;
    v->onTap = [&] { ++taps; };
    TestScreen screen(v);
    auto* w = static_cast<TextViewWidget*>(v->widget());
    SelectableText2* s = w->selectableText();
    ASSERT_NE(s, nullptr);
    // A selectable text uses SelectableText2 in place of the plain label, so label() is null and
    // must not be used here.
    EXPECT_EQ(w->label(), nullptr);

    const int y = s->heightForWidth(s->width()) / 2; // on the line, not below the text
    QTest::mousePress(s, Qt::LeftButton, {}, QPoint(2, y));
    // The drag goes through the middle, as a real one would, so that the selection sees movement
    // before it reaches the end.
    QTest::mouseMove(s, QPoint(s->width() / 2, y));
    QTest::mouseMove(s, QPoint(s->width() - 2, y));
    QTest::mouseRelease(s, Qt::LeftButton, {}, QPoint(s->width() - 2, y));
    // The number of calls depends on how many moves change the selection, so just one is demanded.
    EXPECT_GE(changes, 1);
    // The view is told of the selection even though none is shown. The end is merely asked to lie
    // past 10 of the 22 characters, as the exact letter depends on the font.
    EXPECT_EQ(v->selectionStart, 0);
    EXPECT_GT(*v->selectionEnd, 10);
    // Without withSelection only a caret shows.
    EXPECT_EQ(s->selectionBase(), s->selectionExtent());
    EXPECT_EQ(taps, 0);

    // A tap places the caret at the tapped character, then runs the tap callback.
    QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(2, y));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(v->selectionStart, v->selectionEnd);

    v->withSelection = true;
    // withSelection is a plain field, so a rebuild must carry it to the widget. The widget is
    // kept, and s stays valid.
    screen.rebuild();
    QTest::mousePress(s, Qt::LeftButton, {}, QPoint(2, y));
    QTest::mouseMove(s, QPoint(s->width() / 2, y));
    QTest::mouseRelease(s, Qt::LeftButton, {}, QPoint(s->width() / 2, y));
    EXPECT_NE(s->selectionBase(), s->selectionExtent());
    EXPECT_FALSE(s->selectedText().isEmpty());
}

TEST(SelectableText2, LongPressSelectsTheWordAndItsEndRunsTheCallback)
{
    SelectableText2 s;
    SelectableText2::Settings settings;
    settings.text = QStringLiteral("alpha beta");
    int base = -1;
    int extent = -1;
    // Starts with a cause other than the one awaited, so that a missing callback is noticed.
    SelectableText2::Cause cause = SelectableText2::Cause::Tap;
    settings.onSelectionChanged = [&](int b, int e, SelectableText2::Cause c) {
        base = b;
        extent = e;
        cause = c;
    };
    int longPresses = 0;
    settings.onLongPress = [&] { ++longPresses; };
    s.setSettings(settings);
    s.resize(s.sizeHint());
    s.show();
    TestScreen::settle();
    // Has to be in place before the press, which starts the timing of the long press.
    VirtualClock clock;
    QTest::mousePress(&s, Qt::LeftButton, {}, QPoint(3, s.height() / 2));
    // One short of the 500 needed. The selection is made while the button is still down.
    clock.advance(499);
    EXPECT_NE(cause, SelectableText2::Cause::LongPress) << "not held long enough yet";
    clock.advance(1);
    EXPECT_EQ(cause, SelectableText2::Cause::LongPress);
    EXPECT_EQ(base, 0);
    // The end is exclusive: "alpha" takes characters 0 to 4.
    EXPECT_EQ(extent, 5);
    EXPECT_TRUE(s.showHandles());
    QTest::mouseRelease(&s, Qt::LeftButton, {}, QPoint(3, s.height() / 2));
    // After the release the callback has run exactly once for the whole press.
    EXPECT_EQ(longPresses, 1);

    // Keyboard selections never show handles.
    QTest::keyClick(&s, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(cause, SelectableText2::Cause::Keyboard);
    EXPECT_EQ(extent, 10);
    EXPECT_FALSE(s.showHandles());
}

// The size hint of a styled text takes its height from the unwrapped layout:
// it must be the height the text has when laid out at the hinted width.
TEST(TextLabel, StyledHintHeightIsTheHeightAtTheHintedWidth)
{
    struct Case {
        const char* name;
        QString text;
        std::optional<int> maxLines;
    };
    const Case cases[] = {
        {"one line", QStringLiteral("In the beginning God created the heaven and the earth."), std::nullopt},
        {"three blocks", QStringLiteral("first\nsecond line\nthird"), std::nullopt},
        {"three blocks, two shown", QStringLiteral("first\nsecond line\nthird"), 2},
        {"empty", QString(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto span = std::make_shared<TextSpan>(c.text);
        TextLabel hinted;
        hinted.setMaxLines(c.maxLines);
        hinted.setSpan(span);
        // A second label that is never asked for its hint. It lays the text out at the given
        // width, so it would expose a height wrongly kept from the hint's unwrapped layout.
        TextLabel fresh;
        fresh.setMaxLines(c.maxLines);
        fresh.setSpan(span);
        const QSize hint = hinted.sizeHint();
        EXPECT_EQ(hint.height(), fresh.heightForWidth(hint.width()));
        // The hinted label itself gives the same height at a narrower width as the fresh one.
        EXPECT_EQ(hinted.heightForWidth(60), fresh.heightForWidth(60));
    }
}

// A styled text over its line limit ends its last shown line in an ellipsis, as a plain one does;
// one that fits shows none.
TEST(TextLabel, StyledTextOverItsLineLimitEndsInAnEllipsis)
{
    struct Case {
        const char* name;
        QString text;
        bool elided;
    };
    const Case cases[] = {
        {"cut", QStringLiteral("Matthew Henry's Concise Commentary on the Whole Bible"), true},
        {"fits", QStringLiteral("MHCC"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextLabel label;
        label.setMaxLines(1);
        label.setOverflow(TextOverflow::Ellipsis);
        label.setSpan(std::make_shared<TextSpan>(c.text));
        // The height depends on the width through wrapping, so it is asked for at 120 before the
        // label gets its size.
        label.resize(120, label.heightForWidth(120));
        EXPECT_EQ(label.isElided(), c.elided);
        label.grab(); // paints the cut line with its ellipsis
    }
}

// A label narrower than a word breaks between words only: the word runs on rather than being cut
// in two ("MyCommen tary"); plain text and styled text alike.
TEST(TextLabel, LinesBreakBetweenWordsOnly)
{
    QFont font;
    font.setPixelSize(16);
    // Wide enough for seven of the word's twelve letters, measured in the label's own font so that
    // this holds with whatever font is installed.
    const int narrow = QFontMetrics(font).horizontalAdvance(QStringLiteral("MyComme"));
    struct Case {
        bool styled;
        const char* text;
        int lines;
    };
    // A break inside the word would give two lines in the first two cases. With "notes" added the
    // one allowed break is at the blank, hence two lines and not three.
    const Case cases[] = {{false, "MyCommentary", 1},
                          {true, "MyCommentary", 1},
                          {false, "MyCommentary notes", 2},
                          {true, "MyCommentary notes", 2}};
    for (const Case& c : cases) {
        TextLabel label;
        label.setTextFont(font);
        if (c.styled)
            label.setSpan(std::make_shared<TextSpan>(QString::fromLatin1(c.text)));
        else
            label.setPlainText(QString::fromLatin1(c.text));
        label.resize(narrow, label.heightForWidth(narrow));
        label.show();
        TestScreen::settle();
        // The number of lines is read once the label is shown and settled, so it describes the
        // layout at the narrow width.
        EXPECT_EQ(label.visibleLineCount(), c.lines) << c.text << (c.styled ? " styled" : "");
    }
}
