#pragma once

#include "uiutilandroid/StyledSpan.h"
#include "uiutilandroid/TextOverflow.h"
#include "uiutilandroid/View.h"

#include <QFont>
#include <QIcon>

class MyReturnInteger;

/// A piece of text: plain or styled, with its own size, colour, alignment,
/// line limit, overflow, typeface, an optional image at its right end and an
/// optional selectable mode that reports the user's selection back here.
class TextView : public View {
public:
    TextView();

    /// Shown when no styled text is set; none when the view has no text.
    std::optional<QString> text;
    /// Wins over the plain text.
    std::shared_ptr<const StyledSpan> textSpanned;
    /// 0 or less: not set.
    double textSize = 0;
    /// Overrides the alignment derived from the widget's gravity.
    std::optional<Qt::Alignment> textAlign;
    std::optional<QColor> textColor;
    /// None: no limit.
    std::optional<int> maxLines;
    std::optional<TextOverflow> overflow;
    /// Family, italic style and weight of the text; its size is not read.
    std::optional<QFont> typeface;
    bool selectable = false;
    /// Stored for callers; the widget does not read it.
    std::optional<bool> enableInteractiveSelection;
    std::optional<int> selectionStart;
    std::optional<int> selectionEnd;
    /// Run after a single tap on a selectable text.
    std::function<void()> onTap;
    /// A tap on a link of the styled text, with its address; unset: links are plain text.
    std::function<void(const QString& address)> onLinkTap;
    /// Run after each selection change of a selectable text, once the selection fields are updated.
    std::function<void()> onSelectionChanged;
    /// Run when a long press on a selectable text ends.
    std::function<void()> onLongPress;
    /// Keeps a selected range visible; otherwise every selection shows as a caret.
    std::optional<bool> withSelection;
    QIcon rightImage;
    std::optional<QColor> imageTint;

    /// The plain text (none becomes ""); the styled text is cleared.
    void setText(const std::optional<QString>& text);
    void setTextSpanned(std::shared_ptr<const StyledSpan> span);
    void setTextSize(double size);
    void setTextColor(const QColor& colour);
    /// Removes the line limit (unlike the button's and edit field's methods of this name).
    void setSingleLine();
    /// maxWidth := the width of n letters "W" in this view's font.
    void setMaxEms(int n);
    void setTextIsSelectable(bool selectable);
    /// Makes the view selectable and records the selection (end < 0: collapsed at start).
    void setSelection(int start, int end = -1);
    /// The image drawn 20 high after the text.
    void setCompoundDrawablesWithIntrinsicBounds(const QIcon& image);

    /// The plain text, else the styled text's plain form, else none.
    std::optional<QString> getText() const;
    int getTextLength() const;
    /// The text between two positions (in either order), clamped to the text.
    QString getTextAt(int start, int end) const;
    /// The word or Strong number around the position; its first and last
    /// index go into the holders (-1 when nothing is found).
    QString getTextAtCursor2(int position, const QString& delimiters, MyReturnInteger* startHolder = nullptr,
                             MyReturnInteger* endHolder = nullptr) const;

    ViewWidget* buildCustomWidget(ViewState* state) override;
};
