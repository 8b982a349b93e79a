#include "uiutilandroid/TextView.h"

#include "uiutilandroid/TextViewWidget.h"
#include "uiutilandroid/ViewHooks.h"
#include "util/MyReturnInteger.h"

#include <QFontMetricsF>

TextView::TextView() = default;

void TextView::setText(const std::optional<QString>& value)
{
    text = value.value_or(QString(QLatin1String("")));
    textSpanned.reset();
    updateWidget();
}

void TextView::setTextSpanned(std::shared_ptr<const StyledSpan> span)
{
    textSpanned = std::move(span);
    text.reset();
    updateWidget();
}

void TextView::setTextSize(double size)
{
    textSize = size;
    updateWidget();
}

void TextView::setTextColor(const QColor& colour)
{
    textColor = colour;
    updateWidget();
}

void TextView::setSingleLine()
{
    maxLines.reset();
    updateWidget();
}

void TextView::setMaxEms(int n)
{
    QFont font;
    if (typeface) {
        font.setFamily(typeface->family());
        font.setWeight(typeface->weight());
    }
    ViewWidget::applyFontSize(font, textSize > 0 ? textSize : ViewHooks::bibleFontSize());
    const QString sample(qMax(0, n), QLatin1Char('W'));
    maxWidth = int(QFontMetricsF(font).horizontalAdvance(sample));
    updateWidget();
}

void TextView::setTextIsSelectable(bool value)
{
    selectable = value;
    updateWidget();
}

void TextView::setSelection(int start, int end)
{
    selectable = true;
    selectionStart = start;
    selectionEnd = end >= 0 ? end : start;
    updateWidget();
}

void TextView::setCompoundDrawablesWithIntrinsicBounds(const QIcon& image)
{
    rightImage = image;
    updateWidget();
}

std::optional<QString> TextView::getText() const
{
    if (text)
        return text;
    if (textSpanned)
        return textSpanned->toPlainText();
    return std::nullopt;
}

int TextView::getTextLength() const { return int(getText().value_or(QString()).size()); }

QString TextView::getTextAt(int start, int end) const
{
    const QString t = getText().value_or(QString());
    const int n = int(t.size());
    if (end < start)
        std::swap(start, end);
    start = qBound(0, start, n);
    end = qBound(0, end, n);
    return t.mid(start, end - start);
}

QString TextView::getTextAtCursor2(int position, const QString& delimiters, MyReturnInteger* startHolder,
                                   MyReturnInteger* endHolder) const
{
    MyReturnInteger ownStart;
    MyReturnInteger ownEnd;
    if (!startHolder)
        startHolder = &ownStart;
    if (!endHolder)
        endHolder = &ownEnd;
    startHolder->value = -1;
    endHolder->value = -1;

    const QString t = getText().value_or(QString());
    const int n = int(t.size());
    if (position < 0 || position >= n)
        return QString(QLatin1String("")); // reading outside the text fails
    auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    auto isStop = [&](QChar c) {
        return delimiters.contains(c) || c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t');
    };
    const bool digitMode = isDigit(t.at(position));

    // Backward: a Strong number's G or H stays with the digits after it.
    QChar previous = QLatin1Char(' ');
    int stop = -1;
    for (int i = position; i >= 0; --i) {
        const QChar c = t.at(i);
        bool goOn;
        if (isDigit(c))
            goOn = digitMode;
        else if (isStop(c))
            goOn = false;
        else
            goOn = !digitMode || ((c == QLatin1Char('G') || c == QLatin1Char('H')) && isDigit(previous));
        if (!goOn) {
            stop = i;
            break;
        }
        previous = c;
    }
    const int first = stop < 0 ? 0 : (stop == position ? position : stop + 1);
    startHolder->value = first;

    int forward = position;
    for (; forward < n; ++forward) {
        const QChar c = t.at(forward);
        const bool goOn = isDigit(c) ? digitMode : (!isStop(c) && !digitMode);
        if (!goOn)
            break;
    }
    int last;
    QString result;
    if (forward == position) {
        last = position;
        result = last < first ? QString(QLatin1String("")) : t.mid(first, position - first + 1);
    } else {
        last = forward - 1;
        result = last < first ? QString(QLatin1String("")) : t.mid(first, forward - first);
    }
    endHolder->value = last;
    return result;
}

ViewWidget* TextView::buildCustomWidget(ViewState* state)
{
    return ensureWidget<TextViewWidget>(state, [&] { return new TextViewWidget(state, this); });
}
