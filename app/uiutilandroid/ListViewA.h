#pragma once

#include "uiutilandroid/View.h"

class MyListViewAdapter;
class ScrollController;

/// A flat, vertically scrolling list whose rows its adapter builds on
/// demand: only the rows in view get widgets.
class ListViewA : public View {
public:
    ListViewA();
    ~ListViewA() noexcept override;

    std::shared_ptr<ScrollController> scrollController;
    /// Unset: an empty list.
    std::shared_ptr<MyListViewAdapter> adapter;
    std::function<void(int position)> onItemClickListener;
    /// Its result is not used.
    std::function<bool(int position)> onItemLongClickListener;
    /// Yes: as high as its rows; no: fills the height its parent gives.
    std::optional<bool> shrinkWrap;

    /// The adapter's item; the adapter must be set.
    QVariant getItemAtPosition(int position) const;

    ViewWidget* buildCustomWidget(ViewState* state) override;
};
