#pragma once

#include "uiutilandroid/LinearLayout.h"

#include <memory>

class ImageView;
class TextView;

/// One row of the icon chooser: the icon, then its name filling the width.
class MyBookmarkIconChooserListLayout : public LinearLayout {
public:
    MyBookmarkIconChooserListLayout();

    std::shared_ptr<ImageView> imageView;
    std::shared_ptr<TextView> textView;
};
