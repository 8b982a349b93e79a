#pragma once

#include "uiutilandroid/BoxFit.h"
#include "uiutilandroid/ViewWidget.h"

class ImageView;
class PictureBox;
class ViewLayout;

/// The options of a ImageViewWidget beside the common parameters.
struct ImageViewWidgetOptions {
    QIcon image;
    std::optional<BoxFit> fit;
};

/// The widget of an ImageView, or a picture given directly. The picture is
/// drawn at the view's fixed size, 32 pixels on an axis without one.
class ImageViewWidget : public ViewWidget {
    Q_OBJECT
public:
    using Options = ImageViewWidgetOptions;

    ImageViewWidget(ViewState* state, ImageView* view, ViewWidgetParams params = {}, Options options = {},
                    QWidget* parent = nullptr);
    ~ImageViewWidget() noexcept override;

    ImageView* getImageView() const;
    /// The picture, or null while a ready control is shown.
    PictureBox* picture() const { return m_picture; }
    Options& options() { return m_options; }
    /// The picture size: each fixed size, else 32.
    static QSize pictureSize(double w, double h);

protected:
    void syncContent(bool deep) override;

private:
    Options m_options;
    ViewLayout* m_layout = nullptr;
    PictureBox* m_picture = nullptr;
};
