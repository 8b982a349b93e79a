#pragma once

#include "uiutilandroid/TextOverflow.h"
#include "uiutilandroid/ViewWidget.h"

class Button;
class QAbstractButton;
class TextLabel;

/// The options of a ButtonWidget beside the common parameters.
struct ButtonWidgetOptions {
    std::optional<QString> text;
    std::optional<QString> buttonStyle;
    std::optional<QColor> color;
    std::optional<double> fontSize;
    std::optional<int> fontWeight;
    std::optional<int> maxLines;
    std::optional<TextOverflow> overflow;
    QIcon drawableLeft;
    std::optional<int> drawableSize;
    bool isExpandingText = false;
    std::optional<bool> isShrinked;
};

/// The widget of a Button, or a button built directly from options (the
/// dialog buttons). The button draws its own background and press feedback.
class ButtonWidget : public ViewWidget {
    Q_OBJECT
public:
    using Options = ButtonWidgetOptions;

    /// Background and pressed colour of a style; flat buttons have no elevation.
    struct StyleColors {
        std::optional<QColor> background;
        std::optional<QColor> pressed;
        bool flat = false;
        bool operator==(const StyleColors&) const = default;
    };
    /// The colour style table. background and pressed are those of the view
    /// and the parameters; night is the night look of the default text colour.
    static StyleColors styleColors(const std::optional<QString>& style, const std::optional<QColor>& background,
                                   const std::optional<QColor>& pressed, bool night);
    /// Start for "left", end for "right", else centre.
    static Qt::Alignment textAlignmentFromGravity(const std::optional<QString>& gravity);

    /// The gravity defaults to "center".
    ButtonWidget(ViewState* state, Button* view, ViewWidgetParams params = {}, Options options = {},
                 QWidget* parent = nullptr);
    ~ButtonWidget() noexcept override;

    Button* getButton() const;
    QAbstractButton* button() const;
    TextLabel* label() const { return m_label; }
    /// The colours of the last build.
    StyleColors effectiveColors() const { return m_colors; }
    Options& options() { return m_options; }

protected:
    void syncContent(bool deep) override;

private:
    class Surface;
    void clicked();

    Options m_options;
    Qt::Alignment m_textAlign;
    Surface* m_surface = nullptr;
    TextLabel* m_label = nullptr;
    StyleColors m_colors;
};
