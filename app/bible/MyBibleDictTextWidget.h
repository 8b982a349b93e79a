#pragma once

#include "uiutilandroid/TextPressGesture.h"
#include "uiutilandroid/StyledSpan.h"
#include "uiutilandroid/ViewWidget.h"

#include <QFont>
#include <QFontMetricsF>

#include <memory>
#include <optional>

class MyBibleDictText;
class QTextDocument;

/// The drawing widget of a verse or entry view: paints the view's styled
/// text and does its own hit-testing and selection, without child widgets.
/// The text is turned into a QTextDocument and laid out only when it is
/// painted, tapped or measured. In a lazy layout it is not even laid out to
/// be measured: its height is estimated from the text's length until the
/// view is painted or its layout lays it out, so that a chapter of many
/// verses costs only the verses on screen.
class MyBibleDictTextWidget : public ViewWidget {
    Q_OBJECT
public:
    MyBibleDictTextWidget(ViewState* state, MyBibleDictText* view);
    ~MyBibleDictTextWidget() noexcept override;

    MyBibleDictText* getBibleDictText() const;

    /// Whether heights are estimated until the text is laid out.
    bool isLazy() const { return m_lazy; }
    /// Whether the text is laid out at the present width (its height is exact).
    bool isLaidOut() const;
    /// Lays the text out at the present width. True when its height differs
    /// from the one last reported to the layouts (they must be redone).
    bool layOutNow();
    /// The estimated height of the whole widget at a width.
    int estimatedHeightForWidth(int width) const;

    /// The character index under a point of the widget, or -1 without text.
    int positionAt(QPoint point);
    /// The character under the point (a tap's target), where positionAt gives the nearest caret place.
    int characterAt(QPoint point);
    /// Whether a line's drawn text lies under the point (not the blank around it).
    bool isOnText(QPoint point);
    /// Where the character at that position is drawn, in widget coordinates; empty when out of range.
    QRect characterRect(int position);
    QString plainText() const;
    /// The selection on screen (collapsed while no visible range is wanted).
    int selectionBase() const { return m_base; }
    int selectionExtent() const { return m_extent; }
    /// The range last handed to the view.
    QString selectedText() const;
    /// Puts the range last handed to the view on the clipboard; nothing when it is empty.
    void copySelection() const;
    /// Collapses a selected range to a caret at its start; false when none was shown.
    bool clearSelection();

    /// A verse widget holds nothing of its verse past a rebuild, except a
    /// selection or caret on screen or a press in progress.
    bool isReusable() const override { return m_base < 0 && !m_press.isPressed(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, 0); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void syncContent(bool deep) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    enum class Cause { Tap, LongPress, Drag, Keyboard };

    int textWidthFor(int width) const;
    /// Left to right or right to left by the module's language; automatic when unknown.
    static Qt::LayoutDirection moduleDirection(const QString& moduleCode);
    int verticalInsets() const;
    /// The document, made on first need (laid out at the text width when one is given).
    QTextDocument* document(int textWidth = -1) const;
    /// The document laid out at a text width; its height.
    int layOutAt(int textWidth) const;
    int estimatedTextHeight(int textWidth) const;
    /// Has the view make its text if it is still pending.
    void ensureText();
    /// Tells the owning layout that this widget's height was corrected.
    void heightCorrected();
    int positionInText(QPoint point);
    void select(int base, int extent, Cause cause);
    QPair<int, int> wordAt(int position) const;
    void onLongPressTimeout();
    /// The shown verse widget of the same layout under a point, or the nearest one above or
    /// below it; its text position there. Null outside a layout.
    MyBibleDictTextWidget* verseWidgetAt(QPoint globalPoint, int* position);
    /// Marks the verses from the press to the point, which may lie over another verse.
    void dragMark(QPoint point);

    bool m_lazy = false;
    bool m_selectable = false;
    bool m_withSelection = false;
    // What the document is made of.
    std::shared_ptr<const StyledSpan> m_span;
    QString m_text;
    /// The estimated length of a text still to be made; -1 when it is made.
    int m_pendingLength = -1;
    QFont m_font;
    QColor m_color;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    std::optional<double> m_lineHeight;
    QFontMetricsF m_metrics{QFont()};
    Qt::LayoutDirection m_direction = Qt::LayoutDirectionAuto;
    // The direction of m_directionCode's module, as last looked up.
    QString m_directionCode;
    Qt::LayoutDirection m_directionOfCode = Qt::LayoutDirectionAuto;
    bool m_directionKnown = false;
    // Asked of the font engine once per font: the layouts measure every
    // estimated view many times a pass.
    double m_averageCharWidth = 1;
    double m_fontHeight = 0;

    mutable std::unique_ptr<QTextDocument> m_doc;
    mutable std::optional<QString> m_plain;
    /// Characters per block of the plain text, and the last estimate.
    mutable QList<int> m_blockLengths;
    mutable int m_estimateWidth = -1;
    mutable int m_estimateHeight = 0;
    // The one before: the layouts ask at the natural width and the real one in turn.
    mutable int m_estimateWidth2 = -1;
    mutable int m_estimateHeight2 = 0;
    /// The estimated size hint, for the margins it was made with.
    mutable QSize m_lazyHint;
    mutable QMargins m_lazyHintMargins;
    /// The text width the document is laid out at; -1 when it is not.
    mutable int m_docWidth = -1;
    mutable int m_docHeight = 0;
    mutable int m_idealWidth = -1;

    int m_base = -1;
    int m_extent = -1;
    int m_reportedBase = -1;
    int m_reportedExtent = -1;
    TextPressGesture m_press;
};
