#pragma once

#include "uiutilandroid/ListViewAdapter.h"

class ImageView;
class LinearLayout;
class TextView;

/// The base of the program's list adapters, with one shared row layout.
class MyListViewAdapter : public ListViewAdapter {
public:
    using ListViewAdapter::ListViewAdapter;

    /// A row of an icon (48 by 48, "icon_ok.png" by default) and a one-line
    /// label (20 high, "#202020" by default); the views' own values win.
    ViewWidget* layout_mp3_list(ViewState* state, LinearLayout* rowLayout, ImageView* imageView,
                                TextView* textView);
};
