#pragma once

#include "uiutilandroid/BoxFit.h"
#include "uiutilandroid/ViewWidget.h"

class ImageButton;
class QToolButton;
class ViewLayout;

/// The options of a ImageButtonWidget beside the common parameters.
struct ImageButtonWidgetOptions {
    QIcon image;
    std::optional<QColor> tint;
    std::optional<BoxFit> fit;
};

/// The widget of an ImageButton: a flat icon button without inner spacing;
/// without a picture it shows a cross.
class ImageButtonWidget : public ViewWidget {
    Q_OBJECT
public:
    using Options = ImageButtonWidgetOptions;

    ImageButtonWidget(ViewState* state, ImageButton* view, ViewWidgetParams params = {}, Options options = {},
                      QWidget* parent = nullptr);
    ~ImageButtonWidget() noexcept override;

    ImageButton* getImageButton() const;
    QToolButton* button() const { return m_button; }
    Options& options() { return m_options; }
    /// The cross shown by a button without a picture.
    static QIcon crossIcon();

protected:
    void syncContent(bool deep) override;

private:
    void clicked();

    Options m_options;
    ViewLayout* m_layout = nullptr;
    QToolButton* m_button = nullptr;
};
