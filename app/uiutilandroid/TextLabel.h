#pragma once

#include "uiutilandroid/StyledSpan.h"
#include "uiutilandroid/TextOverflow.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QWidget>

#include <memory>
#include <optional>

class QTextDocument;
class QTextLayout;

/// The light text control of the view layer: plain text laid out with
/// QTextLayout (wrapping, a line limit and an ellipsis on the last line), or
/// a styled span in a QTextDocument. It takes no input: taps go to the
/// surrounding view widget.
class TextLabel : public QWidget {
    Q_OBJECT
public:
    struct Shadow {
        QColor color;
        QPointF offset;
        double blurRadius = 0;
    };

    explicit TextLabel(QWidget* parent = nullptr);
    ~TextLabel() noexcept override;

    void setPlainText(const QString& text);
    /// Shows the span instead of the plain text; null goes back to plain text.
    void setSpan(std::shared_ptr<const StyledSpan> span);
    void setTextFont(const QFont& font);
    void setTextColor(const QColor& colour);
    /// The horizontal alignment; the text always sits at the top.
    void setTextAlignment(Qt::Alignment alignment);
    /// None or 0: no limit.
    void setMaxLines(std::optional<int> lines);
    void setOverflow(TextOverflow overflow);
    void setShadows(const QList<Shadow>& shadows);

    QString text() const;
    const QFont& textFont() const { return m_font; }
    QColor textColor() const { return m_color; }
    Qt::Alignment textAlignment() const { return m_align; }
    std::optional<int> maxLines() const { return m_maxLines; }
    TextOverflow overflow() const { return m_overflow; }
    bool isRich() const { return bool(m_span); }
    /// Number of lines shown at the current width.
    int visibleLineCount() const;
    /// Whether the last shown line ends in an ellipsis at the current width.
    bool isElided() const;
    /// The link address under the point of a styled text; empty when none.
    QString anchorAt(const QPointF& point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Lines {
        int count = 0;     // lines laid out in all
        int shown = 0;     // lines within the limit
        double height = 0; // height of the shown lines
    };
    Lines layoutPlain(int width) const;
    Lines layoutRich(int width) const;
    /// The lines of the document as it is laid out now.
    Lines linesOfDoc() const;
    /// Keeps the lines laid out at a width, the last few widths only.
    void rememberRich(int width, const Lines& lines) const;
    /// Lays the document out at the width unless it is laid out there already.
    void docAt(int width) const;
    int limit() const;
    void changed();
    void rebuildDocument();

    QString m_text;
    std::shared_ptr<const StyledSpan> m_span;
    QFont m_font;
    QColor m_color = Qt::black;
    Qt::Alignment m_align = Qt::AlignLeft;
    std::optional<int> m_maxLines;
    TextOverflow m_overflow = TextOverflow::Clip;
    QList<Shadow> m_shadows;
    std::unique_ptr<QTextLayout> m_layout;
    std::unique_ptr<QTextDocument> m_doc;
    mutable int m_layoutWidth = -1;
    /// The width the document is laid out at; it keeps itself laid out there.
    mutable int m_docWidth = -2;
    /// The lines of the document at the last few widths asked for.
    mutable QList<std::pair<int, Lines>> m_richLines;
    mutable QSize m_hint;
};
