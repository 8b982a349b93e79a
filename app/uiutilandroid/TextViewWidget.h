#pragma once

#include "uiutilandroid/StyledSpan.h"
#include "uiutilandroid/TextLabel.h"
#include "uiutilandroid/TextOverflow.h"
#include "uiutilandroid/ViewWidget.h"

class QLabel;
class SelectableText2;
class TextView;
class ViewLayout;

/// The options of a TextViewWidget beside the common parameters.
struct TextViewWidgetOptions {
    std::optional<QString> text;
    std::shared_ptr<const StyledSpan> textSpanned;
    std::optional<QString> fontFamily;
    std::optional<double> fontSize;
    std::optional<int> fontWeight;
    std::optional<QColor> color;
    std::optional<int> maxLines;
    std::optional<TextOverflow> overflow;
    QList<TextLabel::Shadow> shadows;
};

/// The widget of a TextView, or a short text built directly from options
/// (dialog texts, title bars, list rows). Values of the view win.
class TextViewWidget : public ViewWidget {
    Q_OBJECT
public:
    using Options = TextViewWidgetOptions;

    TextViewWidget(ViewState* state, TextView* view, ViewWidgetParams params = {}, Options options = {},
                   QWidget* parent = nullptr);
    ~TextViewWidget() noexcept override;

    TextView* getTextView() const;
    Options& options() { return m_options; }

    /// Start, except "left" start, else "right" end, else exactly
    /// "center_vertical" start, any other gravity centre.
    static Qt::Alignment alignmentFromGravity(const std::optional<QString>& gravity);

    /// The text control: a TextLabel, or null when the text is selectable.
    TextLabel* label() const { return m_label; }
    SelectableText2* selectableText() const { return m_selectable; }
    /// The right image, or null.
    QLabel* imageLabel() const { return m_image; }
    /// The effective values of the last build.
    double effectiveFontSize() const { return m_fontSize; }
    QColor effectiveColor() const { return m_color; }

protected:
    void syncContent(bool deep) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Options m_options;
    Qt::Alignment m_gravityAlign;
    ViewLayout* m_layout = nullptr;
    TextLabel* m_label = nullptr;
    /// The link pressed on, until the release.
    QString m_pressedLink;
    SelectableText2* m_selectable = nullptr;
    QLabel* m_image = nullptr;
    double m_fontSize = 0;
    QColor m_color;
};
