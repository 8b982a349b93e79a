/*
 * Shows and edits the text of an EditText through one of two Qt editors, with the view's text
 * controller as the owner of the text. syncContent asks makeField for the right editor, styles it
 * and the painted frame, and ends by copying the controller's text in. Typing travels the other
 * way, from the editor's signals through userChanged to the controller and then to the owner's
 * callback. Both directions share m_syncing, which stops a change from echoing back to the side it
 * came from. The frame must exist before an editor is made, since makeField puts the editor into
 * the frame's row.
 */
#include "uiutilandroid/EditTextWidget.h"

#include "uiutilandroid/EasyAutocomplete2.h"
#include "uiutilandroid/EditText.h"
#include "uiutilandroid/EditTextAutoCompleteData.h"
#include "uiutilandroid/FocusNode.h"
#include "uiutilandroid/TextEditingController.h"
#include "uiutilandroid/ViewLayout.h"
#include "util/LegacyExtensions.h"
#include "util/MyColor.h"
#include "util/MyUtil.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolButton>

#include <algorithm>

namespace {
// The cancel icon: a filled circle with a cross cut out.
QIcon cancelIcon(const QColor& colour)
{
    QPixmap pm(40, 40);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(2, 2, 36, 36));
    // Clear mode erases what it touches, whatever the pen's colour, so the cross becomes a hole
    // that shows the background. A real pen must replace NoPen here, or the lines would erase
    // nothing.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(QPen(Qt::transparent, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(13, 13), QPointF(27, 27));
    p.drawLine(QPointF(27, 13), QPointF(13, 27));
    return QIcon(pm);
}

// Combines three independent sources into one set of flags. Plain text, visible password and name
// types add nothing, and the password flags come on top of whatever the type chose.
Qt::InputMethodHints hintsFor(TextInputType type, std::optional<TextCapitalization> caps, bool password)
{
    Qt::InputMethodHints h;
    switch (type) {
    case TextInputType::Number:
        h |= Qt::ImhFormattedNumbersOnly;
        break;
    case TextInputType::Phone:
        h |= Qt::ImhDialableCharactersOnly;
        break;
    case TextInputType::EmailAddress:
        h |= Qt::ImhEmailCharactersOnly;
        break;
    case TextInputType::Url:
        h |= Qt::ImhUrlCharactersOnly;
        break;
    case TextInputType::Datetime:
        h |= Qt::ImhDate | Qt::ImhTime;
        break;
    case TextInputType::Multiline:
        h |= Qt::ImhMultiLine;
        break;
    case TextInputType::Text:
    case TextInputType::VisiblePassword:
    case TextInputType::Name:
        break;
    }
    // Unset capitalization is treated like None, so the keyboard does not start with a capital by
    // itself. Values other than None and Characters add no flag and leave the choice to the input
    // method.
    if (!caps || *caps == TextCapitalization::None)
        h |= Qt::ImhNoAutoUppercase;
    else if (*caps == TextCapitalization::Characters)
        h |= Qt::ImhUppercaseOnly;
    if (password)
        h |= Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText;
    return h;
}
} // namespace

// The filled box with its underline or outline around the field.
class EditTextWidget::Frame : public QWidget {
public:
    explicit Frame(QWidget* parent) : QWidget(parent)
    {
        row = new QHBoxLayout(this);
        row->setContentsMargins(8, 4, 4, 4);
        row->setSpacing(2);
    }
    QHBoxLayout* row;
    std::optional<QColor> fill;
    bool outline = false;
    double radius = 10;
    bool focused = false;
    BorderColors colours;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts a one-pixel line on pixel centres, so it stays sharp under
        // antialiasing: a box 100 wide is drawn from 0.5 to 99.5.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QColor line = focused ? colours.focused : colours.normal;
        if (outline) {
            QPainterPath shape;
            shape.addRoundedRect(r, radius, radius);
            if (fill)
                p.fillPath(shape, *fill);
            p.setPen(QPen(line, focused ? 2 : 1));
            p.drawPath(shape);
            return;
        }
        // Without an outline, only the top corners are rounded, by 4 pixels; the bottom stays
        // square so that the underline runs the full width.
        QPainterPath shape;
        shape.moveTo(r.left(), r.bottom());
        shape.lineTo(r.left(), r.top() + 4);
        shape.quadTo(r.topLeft(), QPointF(r.left() + 4, r.top()));
        shape.lineTo(r.right() - 4, r.top());
        shape.quadTo(r.topRight(), QPointF(r.right(), r.top() + 4));
        shape.lineTo(r.right(), r.bottom());
        shape.closeSubpath();
        if (fill)
            p.fillPath(shape, *fill);
        // r.bottom() lies half a pixel above the widget's edge, and the added 0.5 makes up for it.
        // With height 40 and a focused width of 2, the line covers 38 to 40.
        const double w = focused ? 2 : 1;
        p.fillRect(QRectF(r.left(), r.bottom() - w + 0.5, r.width(), w), line);
    }
};

EditTextWidget::EditTextWidget(EditText* view, ViewState* state, ViewWidgetParams params, Options options,
                               QWidget* parent)
    : ViewWidget(state, view, std::move(params), parent, Deferred{}), m_options(std::move(options))
{
    // The field paints its own fill.
    setBuildOptions(BuildOptions::of(true, false, true));
    this->params().layout_height = -2;
    this->params().layout_marginRight.reset();
    auto* l = new ViewLayout(ViewLayout::Mode::Fill, this);
    m_frame = new Frame(this);
    l->setWidgets({m_frame});
    // Every change of the controller's value comes back through controllerChanged, including those
    // this widget causes itself, so code here that writes to the controller on the user's behalf
    // sets m_syncing first.
    if (view)
        connect(view->textController.get(), &TextEditingController::valueChanged, this,
                &EditTextWidget::controllerChanged);
    rebuild(true);
}

EditTextWidget::~EditTextWidget() noexcept = default;

EditText* EditTextWidget::getEditText() const { return static_cast<EditText*>(view()); }

// At most one of the two editors exists at a time, because makeField deletes both before creating
// one. The result is null until makeField has run.
QWidget* EditTextWidget::field() const
{
    if (m_line)
        return m_line;
    return m_multi;
}

QColor EditTextWidget::clearButtonColor(const QColor& text)
{
    return QColor(text.red(), text.green(), text.blue(), 15);
}

QColor EditTextWidget::hintColorFor(const std::optional<QColor>& hint, const std::optional<QColor>& text)
{
    if (hint)
        return *hint;
    if (text)
        return LegacyExtensions::toColor(MyColor::toBrightThird(text->rgb()));
    return MyColor::MyWhite2;
}

// The first colour of each pair is the focused one, following the member order of BorderColors.
// Swapping those members would silently swap the colours.
EditTextWidget::BorderColors EditTextWidget::borderColors(bool night)
{
    if (night)
        return {QColor(255, 255, 255, 61), QColor(255, 255, 255, 31)};
    return {QColor(0, 0, 0, 66), QColor(0, 0, 0, 31)};
}

// The view's own limit wins over the options. An empty result means that no limit was given.
std::optional<int> EditTextWidget::effectiveMaxLines() const
{
    EditText* v = getEditText();
    return v && v->maxLines ? v->maxLines : m_options.maxLines;
}

// Looks at the view, then the options, then derives the type from the line limit. Only a limit of
// exactly one gives Text; no limit counts as Multiline.
TextInputType EditTextWidget::effectiveKeyboardType() const
{
    EditText* v = getEditText();
    if (v && v->keyboardType)
        return *v->keyboardType;
    if (m_options.keyboardType)
        return *m_options.keyboardType;
    return effectiveMaxLines() == 1 ? TextInputType::Text : TextInputType::Multiline;
}

// Replaces the editor only when its kind changes, so an ordinary rebuild keeps the cursor, undo
// history and focus. A new editor starts empty and unconnected, so its signals, event filter,
// focus node and text are all set up here.
void EditTextWidget::makeField(bool singleLine, bool withAutocomplete)
{
    const bool haveSingle = m_line != nullptr;
    const bool haveAuto = m_autocomplete != nullptr;
    // The field() test matters on the first call: with all pointers null, a request for a
    // multi-line field without suggestions would otherwise look already fulfilled.
    if (field() && haveSingle == singleLine && haveAuto == withAutocomplete)
        return;
    delete m_autocomplete;
    m_autocomplete = nullptr;
    delete m_line;
    m_line = nullptr;
    delete m_multi;
    m_multi = nullptr;
    delete m_clearButton;
    m_clearButton = nullptr;
    // The action is a child of the line edit and was deleted with it, so the pointer is only
    // reset.
    m_clearAction = nullptr;

    EditText* v = getEditText();
    if (singleLine) {
        m_line = new QLineEdit;
        m_line->setObjectName(QStringLiteral("editField"));
        m_line->setFrame(false);
        m_line->setAttribute(Qt::WA_MacShowFocusRect, false);
        m_clearAction = m_line->addAction(QIcon(), QLineEdit::TrailingPosition);
        m_clearAction->setObjectName(QStringLiteral("clearButton"));
        connect(m_clearAction, &QAction::triggered, this, &EditTextWidget::clearText);
        // textEdited comes from the user's edits and not from setText, so filling the field from
        // the controller does not end up here. Typing leaves no selection, hence the cursor
        // position is passed as both ends.
        connect(m_line, &QLineEdit::textEdited, this, [this](const QString& t) {
            fitLineHeight();
            userChanged(t, m_line->cursorPosition(), m_line->cursorPosition());
        });
        // Mirrors the cursor to the controller as an empty selection. The guard also protects
        // ranges: when controllerChanged selects 2 to 5, the cursor moves to 5, and without the
        // guard this handler would store 5 to 5 and lose the range.
        connect(m_line, &QLineEdit::cursorPositionChanged, this, [this](int, int pos) {
            if (m_syncing || !getEditText())
                return;
            m_syncing = true;
            getEditText()->textController->setSelection(pos, pos);
            m_syncing = false;
        });
        // With suggestions, submitting arrives through onSubmitted and the autocomplete widget
        // takes the place in the row. The returnPressed connection is made only for the bare line
        // edit.
        if (withAutocomplete && v && v->autoCompleteData) {
            EasyAutocomplete2::Settings s;
            s.controller = v->textController.get();
            s.suggestions = v->autoCompleteData->suggestions;
            s.onSubmitted = [this](const QString&) { submitted(); };
            m_autocomplete = new EasyAutocomplete2(m_line, std::move(s), m_frame);
            m_frame->row->insertWidget(0, m_autocomplete, 1);
        } else {
            connect(m_line, &QLineEdit::returnPressed, this, &EditTextWidget::submitted);
            m_frame->row->insertWidget(0, m_line, 1);
        }
    } else {
        m_multi = new QPlainTextEdit;
        m_multi->setObjectName(QStringLiteral("editField"));
        m_multi->setFrameShape(QFrame::NoFrame);
        m_multi->viewport()->setAutoFillBackground(false);
        m_multi->setAutoFillBackground(false);
        // Tab has to leave the editor instead of inserting a tab character. The Next action in
        // submitted() relies on this too, since it sends a Tab key press.
        m_multi->setTabChangesFocus(true);
        m_multi->document()->setDocumentMargin(2);
        // Unlike textEdited, this signal also fires when the program sets the text, so the
        // m_syncing test is what tells the user's typing from controllerChanged filling the
        // editor.
        connect(m_multi, &QPlainTextEdit::textChanged, this, [this] {
            if (m_syncing)
                return;
            const int pos = m_multi->textCursor().position();
            userChanged(m_multi->toPlainText(), pos, pos);
            fitMultiHeight();
        });
        m_frame->row->insertWidget(0, m_multi, 1);
        // The multi-line editor has no trailing actions, so its clear button is a separate widget
        // beside it, tied to the view's focus node for that button.
        m_clearButton = new QToolButton(m_frame);
        m_clearButton->setObjectName(QStringLiteral("clearButton"));
        m_clearButton->setAutoRaise(true);
        // Keyboard traversal never stops on the clear button.
        m_clearButton->setFocusPolicy(Qt::NoFocus);
        connect(m_clearButton, &QToolButton::clicked, this, &EditTextWidget::clearText);
        m_frame->row->addWidget(m_clearButton, 0, Qt::AlignTop);
        if (v)
            v->clearButtonFocusNode->attach(m_clearButton);
    }
    QWidget* f = field();
    // The filter reports the editor's focus changes, which the frame needs for its line but does
    // not receive itself.
    f->installEventFilter(this);
    if (v)
        v->fieldFocusNode->attach(f);
    // The new editor is still empty; this gives it the controller's current text and, for a line
    // edit, the selection.
    controllerChanged();
}

// Stores the edit in the controller with m_syncing set, so that the resulting signal does not
// write into the editor being typed in. The owner's callback runs after the flag is released, so a
// change it makes to the controller can still reach the field.
void EditTextWidget::userChanged(const QString& text, int base, int extent)
{
    EditText* v = getEditText();
    if (!v || m_syncing)
        return;
    m_syncing = true;
    v->textController->setValue(text, base, extent);
    m_syncing = false;
    runTextChanged();
}

void EditTextWidget::runTextChanged()
{
    EditText* v = getEditText();
    if (v && v->onTextChanged)
        MyUtil::runGuarded(v->onTextChanged);
}

// Changes only the controller and lets controllerChanged empty the editor. That path does not pass
// through userChanged, so the owner has to be told here, which gives one call per clearing.
void EditTextWidget::clearText()
{
    EditText* v = getEditText();
    if (!v)
        return;
    v->textController->setText(QString(QLatin1String("")));
    // Emptying the field is a change like any other.
    runTextChanged();
}

void EditTextWidget::controllerChanged()
{
    EditText* v = getEditText();
    if (!v || m_syncing)
        return;
    m_syncing = true;
    const QString text = v->textController->text();
    if (m_line) {
        // Setting equal text again would still move the cursor to the end and drop the undo
        // history, so it is compared first.
        if (m_line->text() != text)
            m_line->setText(text);
        fitLineHeight();
        const int base = v->textController->selectionBase();
        const int extent = v->textController->selectionExtent();
        // A range the owner selected shows selected, so typing replaces it.
        if (base >= 0 && extent >= 0 && extent != base) {
            // The length may be negative and keeps the direction: base 5 and extent 2 give
            // setSelection(5, -3), which selects 2 to 5 with the cursor at 2. The comparison uses
            // the lower end and the absolute length, because selectionStart() reports the range
            // without direction.
            if (m_line->selectionStart() != qMin(base, extent) || m_line->selectionLength() != qAbs(extent - base))
                m_line->setSelection(base, extent - base);
        } else if (base >= 0 && base != m_line->cursorPosition()) {
            m_line->setCursorPosition(base);
        }
    } else if (m_multi) {
        // setPlainText leaves the cursor at the start, so it is moved to the end to let typing
        // continue there. The controller's selection is not applied to this editor.
        if (m_multi->toPlainText() != text) {
            m_multi->setPlainText(text);
            QTextCursor c = m_multi->textCursor();
            c.movePosition(QTextCursor::End);
            m_multi->setTextCursor(c);
        }
    }
    m_syncing = false;
}

void EditTextWidget::fitLineHeight()
{
    if (!m_line)
        return;
    // The line edit centres a line as high as the text's fonts and clips at its own edge; the
    // marks of capitals reach above the font's ascent, so it needs that much more on each side.
    const QFontMetrics fm(m_line->font());
    // The text's own bounding box can be higher than the font's height when characters come from a
    // taller fallback font.
    const int line = std::max(fm.height(), fm.boundingRect(m_line->text()).height());
    // Tops are negative above the baseline. With an ascent of 19 and a highest mark at -22, above
    // is 3, and a line of 24 gives 24 + 2 * 4 + 2 = 34. If the marks stay below the ascent, the
    // extra falls to zero and only the final 2 remains. The sample capitals are appended so that
    // the height does not jump when the first one is typed.
    const int above = -(fm.ascent() + fm.tightBoundingRect(m_line->text() + QString::fromUtf8("ÄÅÉÖÜ")).top());
    const int height = line + 2 * std::max(0, above + 1) + 2;
    if (m_line->minimumHeight() != height)
        m_line->setMinimumHeight(height);
}

void EditTextWidget::fitMultiHeight()
{
    if (!m_multi)
        return;
    // As many lines as the text has, up to the limit.
    const std::optional<int> maxLines = effectiveMaxLines();
    // Blocks are counted, so a wrapped paragraph counts as one line, and an empty text still gets
    // one. A limit of zero or less means no limit. Five blocks with a limit of 3 and a line
    // spacing of 20 give 3 * 20 + 8 = 68.
    const int lines = qMax(1, m_multi->document()->blockCount());
    const int shown = maxLines && *maxLines > 0 ? qMin(lines, *maxLines) : lines;
    const int height = shown * QFontMetrics(m_multi->font()).lineSpacing() + 8;
    if (m_multi->height() != height || m_multi->minimumHeight() != height)
        m_multi->setFixedHeight(height);
}

// Runs the owner's submit callback and then, for the Next action, moves on to the following
// control.
void EditTextWidget::submitted()
{
    EditText* v = getEditText();
    if (!v)
        return;
    // The action is copied before the callback, which may change the view's settings. The editor
    // is looked up only afterwards, since a rebuild may have replaced it.
    const std::optional<TextInputAction> action =
        v->textInputAction ? v->textInputAction : m_options.textInputAction;
    if (v->onSubmit)
        state_setState(v->onSubmit);
    if (action == TextInputAction::Next)
        if (QWidget* f = field()) {
            // A Tab key press makes Next take the same way as the keyboard. sendEvent delivers it
            // at once, so the event can live on the stack.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(f, &tab);
        }
}

// Only observes focus changes to repaint the frame; the event itself goes on to the base class and
// is not consumed.
bool EditTextWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        m_frame->focused = event->type() == QEvent::FocusIn;
        m_frame->update();
    }
    return ViewWidget::eventFilter(watched, event);
}

// Brings editor and frame in line with the view and options. It can run on a kept editor, so each
// property is also set back to its default when the view no longer gives a value.
void EditTextWidget::syncContent(bool)
{
    EditText* v = getEditText();
    const std::optional<int> maxLines = effectiveMaxLines();
    const bool withAutocomplete = v && v->autoCompleteData;
    // Must come first, as the rest uses the editor it leaves in place. Suggestions force the
    // one-line editor whatever the line limit says.
    makeField(maxLines == 1 || withAutocomplete, withAutocomplete);

    const std::optional<QColor> textColour = v && v->textColor ? v->textColor : programForegroundColor();
    // The palette's colour stands in only for what is drawn. textColour itself may stay empty, and
    // hintColorFor then uses its own fallback instead of a colour derived from the palette.
    const QColor shownColour = textColour.value_or(palette().color(QPalette::Text));
    const double size = v && v->textSize > 0 ? v->textSize : m_options.fontSize.value_or(defaultTextSize());
    QFont font;
    applyFontSize(font, size);
    QWidget* f = field();
    f->setFont(font);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Text, shownColour);
    // A transparent base lets the fill painted by the frame behind the editor show through.
    pal.setColor(QPalette::Base, Qt::transparent);
    if (v && v->hint)
        pal.setColor(QPalette::PlaceholderText, hintColorFor(v->hintColor, textColour));
    f->setPalette(pal);
    const QString hint = v && v->hint ? *v->hint : QString();
    const bool password = m_options.isPassword;
    const std::optional<TextCapitalization> caps =
        v && v->textCapitalization ? v->textCapitalization : m_options.textCapitalization;
    f->setInputMethodHints(hintsFor(effectiveKeyboardType(), caps, password));
    f->setEnabled(isViewEnabled());

    const QIcon clear = cancelIcon(clearButtonColor(shownColour));
    if (m_line) {
        m_line->setPlaceholderText(hint);
        // 32767 is QLineEdit's own default, which lifts an earlier limit from a kept editor.
        m_line->setMaxLength(v && v->maxLength ? *v->maxLength : 32767);
        m_line->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
        const QString css = password ? QStringLiteral("QLineEdit { lineedit-password-character: 8226; background: transparent; }")
                                     : QStringLiteral("QLineEdit { background: transparent; }");
        // Setting a style sheet makes Qt restyle the widget even if the text is the same, so it is
        // set only on a change.
        if (m_line->styleSheet() != css)
            m_line->setStyleSheet(css);
        m_clearAction->setIcon(clear);
        fitLineHeight();
    } else {
        m_multi->setPlaceholderText(hint);
        m_clearButton->setIcon(clear);
        m_clearButton->setIconSize(QSize(20, 20));
        fitMultiHeight();
    }

    m_frame->fill = getBackgroundColor();
    m_frame->outline = m_options.isOutlineBorder;
    m_frame->radius = getBorderRadius().value_or(10);
    m_frame->colours = borderColors(isTextColorNightMode());
    // A field with rounded corners and a border of its own (the search
    // field's pill) is outlined by that border: the frame fills inside it and
    // draws only its focus line, else its square ends cover the border's curves.
    if (const View* own = view(); own && own->borderWidth && *own->borderWidth > 0 && own->borderColor) {
        // The largest of the four corners decides. A corner of 20 with a border 2 wide gives
        // radius 18, which follows the inner edge of the border; a border wider than the corner
        // gives 0.
        const int corner = std::max({own->cornerRadiusTopLeft, own->cornerRadiusTopRight, own->cornerRadiusBottomRight,
                                     own->cornerRadiusBottomLeft});
        if (corner > 0) {
            m_frame->outline = true;
            m_frame->radius = std::max(0.0, corner - *own->borderWidth);
            m_frame->colours.normal = Qt::transparent;
        }
    }
    // Read from the editor itself, because makeField may have just replaced a focused editor by
    // one without focus.
    m_frame->focused = f->hasFocus();
    m_frame->update();
    // makeField returns early for a kept editor, so the controller's text and selection are
    // applied here as well.
    controllerChanged();
}
