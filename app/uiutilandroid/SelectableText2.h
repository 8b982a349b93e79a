#pragma once

#include "uiutilandroid/TextPressGesture.h"
#include "uiutilandroid/StyledSpan.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QTextDocument;

/// Read-only text, plain or styled, that the user selects with the mouse or
/// the keyboard. Every selection is handed to the owner at once and then,
/// unless a visible range is wanted, shown only as a caret; a tap places the
/// caret at the tapped character; the end of a long press runs a callback.
class SelectableText2 : public QWidget {
    Q_OBJECT
public:
    /// The word (letters, digits, '_') around position in text, or the single
    /// character there when it is none; {0, 0} for an empty text.
    static QPair<int, int> wordRangeAt(const QString& text, int position);
    /// The selection (base, extent) that runs from the word at from to the word
    /// at to, whole words at both ends, in the direction of the drag.
    static QPair<int, int> wordsBetween(const QString& text, int from, int to);
    enum class Cause { Tap, DoubleTap, LongPress, Drag, Keyboard, Toolbar };

    struct Settings {
        QString text;
        /// Wins over the text.
        std::shared_ptr<const StyledSpan> span;
        QFont font;
        QColor color = Qt::black;
        Qt::Alignment alignment = Qt::AlignLeft;
        std::optional<int> maxLines;
        /// A forced line height as a multiple of the font's.
        std::optional<double> lineHeight;
        std::function<void()> onTap;
        /// Receives (base, extent, cause) after every selection change.
        std::function<void(int base, int extent, Cause cause)> onSelectionChanged;
        std::function<void()> onLongPress;
        /// Receives the address of a link that a tap lands on, instead of the tap.
        std::function<void(const QString&)> onLinkTap;
        bool withSelection = false;
    };

    explicit SelectableText2(QWidget* parent = nullptr);
    ~SelectableText2() noexcept override;

    /// A new text or span makes a new document: the previous selection is lost.
    void setSettings(Settings settings);
    const Settings& settings() const { return m_settings; }

    /// The selection on screen (collapsed unless withSelection).
    int selectionBase() const { return m_base; }
    int selectionExtent() const { return m_extent; }
    QString selectedText() const;
    /// Whether selection handles would show (touch-style platforms).
    bool showHandles() const { return m_showHandles; }
    /// Character index under a point of the widget, or -1.
    int positionAt(QPoint point) const;
    /// The address of the link under a point of the widget, or the empty text.
    QString anchorAt(QPointF point) const;
    QString plainText() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void rebuildDocument();
    void select(int base, int extent, Cause cause);
    void selectWordsBetween(int a, int b, Cause cause);
    QPair<int, int> wordAt(int position) const;
    void onLongPressTimeout();
    void copySelection() const;

    Settings m_settings;
    std::unique_ptr<QTextDocument> m_doc;
    int m_base = -1;
    int m_extent = -1;
    // The full range last handed to the owner (kept for copying).
    int m_reportedBase = -1;
    int m_reportedExtent = -1;
    bool m_showHandles = false;
    TextPressGesture m_press;
};
