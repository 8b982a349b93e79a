#include "ViewTestSupport.h"

#include "support/VirtualClock.h"
#include "uiutilandroid/EasyAutocomplete2.h"
#include "uiutilandroid/EasyAutocompleteFilterableList2.h"
#include "uiutilandroid/EditText.h"
#include "uiutilandroid/EditTextAutoCompleteData.h"
#include "uiutilandroid/EditTextWidget.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/TextEditingController.h"
#include "util/MyColor.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(EditText, SetTextTypingAndTheClearButtonAllRunTheChangeCallback)
{
    auto field = std::make_shared<EditText>();
    // Single-line mode must be set before the screen builds the widget, since it decides whether a
    // line edit or a multi-line editor is made.
    field->setSingleLine();
    int changes = 0;
    field->onTextChanged = [&] { ++changes; };
    TestScreen screen(field);
    auto* w = static_cast<EditTextWidget*>(field->widget());
    ASSERT_NE(w->lineEdit(), nullptr);

    // A null text is stored as an empty one and still counts as a change. The count then runs 1,
    // plus three keys is 4, plus the clear button is 5.
    field->setText(std::nullopt);
    EXPECT_EQ(field->getText(), "");
    EXPECT_EQ(changes, 1);

    field->requestFocus();
    QTest::keyClicks(w->lineEdit(), QStringLiteral("abc"));
    EXPECT_EQ(field->getText(), "abc");
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(field->getSelectionStart(), 3);

    // Emptying the field with its clear button is a change like any other.
    w->clearAction()->trigger();
    EXPECT_EQ(field->getText(), "");
    EXPECT_EQ(w->lineEdit()->text(), "");
    EXPECT_EQ(changes, 5);

    field->setText(QStringLiteral("from code"));
    // The text reaches the line edit straight away, without a rebuild.
    EXPECT_EQ(w->lineEdit()->text(), "from code");
}

TEST(EditText, SubmitRunsInsideTheStateAndNextMovesTheFocus)
{
    auto column = std::make_shared<LinearLayout>();
    column->setOrientation(LinearLayout::VERTICAL);
    auto first = std::make_shared<EditText>();
    first->setSingleLine();
    first->textInputAction = TextInputAction::Next;
    auto second = std::make_shared<EditText>();
    second->setSingleLine();
    column->addView(first);
    column->addView(second);
    int submits = 0;
    first->onSubmit = [&] { ++submits; };
    TestScreen screen(column);
    // Keyboard focus is given only in an active window, so this has to come before requestFocus().
    screen.activate();
    first->requestFocus();
    TestScreen::settle();
    auto* line = static_cast<EditTextWidget*>(first->widget())->lineEdit();
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(submits, 1);
    // The submit callback has already run at the key press, but the focus change is seen only
    // after the events settle.
    TestScreen::settle();
    EXPECT_TRUE(second->isFocused());
    EXPECT_FALSE(first->isFocused());
}

TEST(EditText, PasswordKeyboardAndLineSettings)
{
    EditText v;
    v.setSingleLine();
    EditTextWidgetOptions o;
    o.isPassword = true;
    EditTextWidget w(&v, nullptr, {}, o);
    EXPECT_EQ(w.lineEdit()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(w.lineEdit()->inputMethodHints() & Qt::ImhSensitiveData);
    // Hiding the characters does not change the keyboard type; that depends on the field being
    // single-line or multi-line.
    EXPECT_EQ(w.effectiveKeyboardType(), TextInputType::Text);

    EditText multi;
    EditTextWidget mw(&multi, nullptr);
    EXPECT_EQ(mw.textEdit() != nullptr, true);
    EXPECT_EQ(mw.effectiveKeyboardType(), TextInputType::Multiline);
    // Tabbing never stops on the clear button.
    EXPECT_EQ(mw.clearButton()->focusPolicy(), Qt::NoFocus);

    // Called without an argument, it chooses capitals at the start of sentences.
    v.setTextCapitalization();
    EXPECT_EQ(v.textCapitalization, TextCapitalization::Sentences);
}

TEST(EditText, HintClearButtonAndBorderColours)
{
    const QColor dark(0x20, 0x20, 0x20);
    // An explicit hint colour wins. Otherwise the hint is derived from the second colour and must
    // be lighter than this dark one, and with neither colour it is MyWhite2.
    EXPECT_EQ(EditTextWidget::hintColorFor(QColor(Qt::red), dark), QColor(Qt::red));
    const QColor hint = EditTextWidget::hintColorFor(std::nullopt, dark);
    EXPECT_TRUE(MyColor::isBrightThird(hint.rgb()) || hint.lightness() > dark.lightness());
    EXPECT_EQ(EditTextWidget::hintColorFor(std::nullopt, std::nullopt), MyColor::MyWhite2);
    // The clear button keeps the given colour's red, green and blue and lowers its alpha to 15 of
    // 255.
    EXPECT_EQ(EditTextWidget::clearButtonColor(QColor(10, 20, 30)), QColor(10, 20, 30, 15));
    // Borders are translucent, so they blend with whatever lies below: white at 61 of 255 (about
    // 24 %) for true, black at 31 (about 12 %) for false.
    EXPECT_EQ(EditTextWidget::borderColors(true).focused, QColor(255, 255, 255, 61));
    EXPECT_EQ(EditTextWidget::borderColors(false).normal, QColor(0, 0, 0, 31));
}

TEST(EasyAutocomplete2, PickReplacesOnlyTheWordAtTheCaret)
{
    struct Case {
        const char* text;
        int caret;
        const char* start;
        int end;
    };
    // A caret right behind a word still belongs to it: in "gen 1" at 3 the word spans 0 to 3. In
    // "ab cde" at 4 it spans 3 to 6, the end being exclusive.
    EXPECT_EQ(EasyAutocomplete2::findTokenStart(QStringLiteral("gen 1"), 3), 0);
    EXPECT_EQ(EasyAutocomplete2::findTokenEnd(QStringLiteral("gen 1"), 3), 3);
    EXPECT_EQ(EasyAutocomplete2::findTokenStart(QStringLiteral("ab cde"), 4), 3);
    EXPECT_EQ(EasyAutocomplete2::findTokenEnd(QStringLiteral("ab cde"), 4), 6);
    // A caret of -1, meaning no selection yet, must not lead to a negative start.
    EXPECT_EQ(EasyAutocomplete2::findTokenStart(QString(), -1), 0);

    // Declared before the autocomplete that keeps its address, so it is destroyed after it.
    TextEditingController c;
    EasyAutocomplete2::Settings s;
    s.controller = &c;
    QWidget host;
    auto* line = new QLineEdit;
    EasyAutocomplete2 a(line, s, &host);
    const struct {
        const char* text;
        int caret;
        const char* result;
    } picks[] = {{"gen 1", 3, "Genesis 1"}, {"ab cd", 4, "ab Genesis"}, {"", 0, "Genesis"}};
    for (const auto& p : picks) {
        c.setValue(QString::fromUtf8(p.text), p.caret, p.caret);
        a.pick(QStringLiteral("Genesis"));
        EXPECT_EQ(c.text(), p.result) << p.text;
        // The caret goes to the end of the whole text, not of the inserted word: for "Genesis 1"
        // that is 9, not 7.
        EXPECT_EQ(c.selectionBase(), int(QString::fromUtf8(p.result).size())) << p.text;
    }
}

namespace {
// Suggestions that answer when the test says so.
struct Oracle {
    // One request that waits for its answer. The list and the suspended coroutine share it, so it
    // lives as long as either needs it.
    struct Pending {
        QString text;
        std::coroutine_handle<> handle;
        QStringList answer;
    };
    // In the order the requests were made; the position is the number that answer() takes.
    QList<std::shared_ptr<Pending>> calls;

    struct Awaiter {
        std::shared_ptr<Pending> p;
        // Not ready at first, so the coroutine suspends at this point and its handle is stored for
        // answer() to resume.
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) { p->handle = h; }
        QStringList await_resume() const { return p->answer; }
    };

    EditTextAutoCompleteData::SuggestionFunction function()
    {
        // The returned function holds a pointer to this object, so the Oracle must outlive the
        // field that uses it; the tests declare it first. The task starts running when called,
        // which records the request before the coroutine suspends. After the wait it touches just
        // its own locals.
        return [this](QString text) -> QCoro::Task<QStringList> {
            auto p = std::make_shared<Pending>();
            p->text = text;
            calls.append(p);
            Awaiter waiting{p};
            QStringList answer = co_await waiting;
            co_return answer;
        };
    }
    void answer(int call, QStringList list)
    {
        // The answer has to be in place before the resume, because await_resume reads it at once.
        // The handle is cleared first, as it is no longer usable once the coroutine has finished,
        // so a call can be answered one time. The code waiting for the answer runs within
        // resume(), which lets a test check the result on the next line.
        calls[call]->answer = std::move(list);
        auto h = calls[call]->handle;
        calls[call]->handle = {};
        h.resume();
    }
};
} // namespace

TEST(EasyAutocomplete2, WaitsForTheLastKeystrokeAndKeepsOnlyTheNewestAnswer)
{
    VirtualClock clock;
    Oracle oracle;
    auto field = std::make_shared<EditText>();
    field->autoCompleteData = std::make_shared<EditTextAutoCompleteData>(oracle.function());
    TestScreen screen(field);
    screen.activate();
    auto* w = static_cast<EditTextWidget*>(field->widget());
    EasyAutocomplete2* a = w->autocomplete();
    ASSERT_NE(a, nullptr);
    field->requestFocus();
    TestScreen::settle();
    ASSERT_TRUE(a->isOverlayShown());

    // Three letters within 400 ms: one call, with all three.
    QTest::keyClick(w->lineEdit(), Qt::Key_G);
    clock.advance(100);
    QTest::keyClick(w->lineEdit(), Qt::Key_E);
    clock.advance(100);
    QTest::keyClick(w->lineEdit(), Qt::Key_N);
    // Loading shows from the keystroke on, before any request has been made.
    EXPECT_TRUE(a->isLoading());
    EXPECT_TRUE(a->list()->isLoading());
    // Each key restarts the 400 ms wait. The last came at 200 ms, so the request is due at 600 and
    // nothing may have been asked at 599.
    clock.advance(399);
    EXPECT_TRUE(oracle.calls.isEmpty());
    clock.advance(1);
    ASSERT_EQ(oracle.calls.size(), 1);
    EXPECT_EQ(oracle.calls[0]->text, "gen");

    // A newer request starts before the first answers; the late answer is dropped.
    QTest::keyClick(w->lineEdit(), Qt::Key_E);
    clock.advance(400);
    ASSERT_EQ(oracle.calls.size(), 2);
    oracle.answer(1, {QStringLiteral("Genesis")});
    EXPECT_EQ(a->suggestions(), QStringList{QStringLiteral("Genesis")});
    EXPECT_FALSE(a->isLoading());
    // Answered in reverse order: request 1 already filled the list, so the older request 0 must
    // change nothing.
    oracle.answer(0, {QStringLiteral("stale")});
    EXPECT_EQ(a->suggestions(), QStringList{QStringLiteral("Genesis")});

    // Picking from the list fills the word and closes the overlay.
    a->list()->pickRow(0);
    EXPECT_EQ(field->getText(), "Genesis");
    EXPECT_FALSE(a->isOverlayShown());
}

TEST(EasyAutocomplete2, AnEmptyAnswerHidesTheListAndFocusLossClosesLater)
{
    VirtualClock clock;
    Oracle oracle;
    auto column = std::make_shared<LinearLayout>();
    column->setOrientation(LinearLayout::VERTICAL);
    auto field = std::make_shared<EditText>();
    field->autoCompleteData = std::make_shared<EditTextAutoCompleteData>(oracle.function());
    auto other = std::make_shared<EditText>();
    other->setSingleLine();
    column->addView(field);
    column->addView(other);
    TestScreen screen(column);
    screen.activate();
    auto* a = static_cast<EditTextWidget*>(field->widget())->autocomplete();
    field->requestFocus();
    TestScreen::settle();
    field->setText(QStringLiteral("zz"));
    clock.advance(400);
    ASSERT_FALSE(oracle.calls.isEmpty());
    // The last call is answered, because focusing the field may have made a request of its own
    // before the text was set.
    oracle.answer(int(oracle.calls.size()) - 1, {});
    EXPECT_TRUE(a->isOverlayShown());
    // The overlay stays open while its list is hidden, so the two states are checked apart.
    EXPECT_FALSE(a->list()->isListShown());

    other->requestFocus();
    TestScreen::settle();
    // Losing the focus closes the overlay after 150 ms: still open at 149, closed one later.
    clock.advance(149);
    EXPECT_TRUE(a->isOverlayShown());
    clock.advance(1);
    EXPECT_FALSE(a->isOverlayShown());
}

namespace {

// The top and bottom rows that hold ink of the field's first two letters (dark text on white;
// the caret after the text stays out).
std::pair<int, int> inkRows(QLineEdit* line)
{
    // A format without alpha on a white ground, so that lightness alone tells ink from background.
    QImage image(line->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    line->render(&image);
    // Measured for "AO" and used for the marked letters too, so both pictures are compared over
    // the same columns.
    const int width = std::min(image.width(), 2 + QFontMetrics(line->font()).horizontalAdvance(QStringLiteral("AO")));
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < width; ++x)
            if (QColor::fromRgb(image.pixel(x, y)).lightness() < 128) {
                // The first inked row is kept as the top, while the bottom moves on with each
                // later one. Both stay -1 if nothing was drawn. One dark pixel settles a row.
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
    return {top, bottom};
}

} // namespace

// Capitals with marks above them keep their marks: the text is drawn whole inside the field,
// also beside a script whose fallback font is taller, at the sizes the dialogs use.
TEST(EditText, CapitalsWithMarksAboveAreDrawnWhole)
{
    for (const double size : {16.0, 20.0, 26.0}) {
        for (const QString& other : {QString(), QString::fromUtf8(" Иванов 김철수")}) {
            SCOPED_TRACE(QStringLiteral("size %1, with \"%2\"").arg(size).arg(other).toStdString());
            // A new field for each combination, because the size and colour are set before its
            // widget is built.
            auto field = std::make_shared<EditText>();
            field->setSingleLine();
            field->textSize = size;
            field->textColor = QColor(Qt::black);
            TestScreen screen(field, QSize(600, 200));
            auto* line = static_cast<EditTextWidget*>(field->widget())->lineEdit();
            ASSERT_NE(line, nullptr);
            field->setText(QStringLiteral("AOU") + other);
            TestScreen::settle();
            // The unmarked capitals give the reference height, with the same trailing script so
            // that the same fallback fonts take part.
            const auto plain = inkRows(line);
            field->setText(QString::fromUtf8("ÄÖÜ") + other);
            TestScreen::settle();
            const auto marked = inkRows(line);
            // Without this check a field that drew nothing would give -1 and make the comparisons
            // below meaningless.
            ASSERT_GE(plain.first, 0) << "no text drawn";
            EXPECT_GT(marked.first, 0) << "the marks touch the top of the field: cut off";
            EXPECT_LT(marked.first, plain.first) << "no marks above the capitals";
            // The last row of the field must stay free of ink too, so that text pushed down to
            // make room for the marks is not cut at the bottom.
            EXPECT_LT(marked.second, line->height() - 1);
        }
    }
}
