#pragma once

#include "uiutilandroid/MyListViewAdapter.h"

/// The rows of the audio-Bible chooser: MyCodeString items whose code is the
/// source id, with a tick on the last chosen one.
class MyMp3ChooserArrayAdapter : public MyListViewAdapter {
public:
    explicit MyMp3ChooserArrayAdapter(ListViewA* listView);

    /// The id stored as the last choice when the adapter was made; 0 for none.
    int tickedId = 0;

    ViewWidget* getView(int position, ViewState* state) override;
    /// The source id of the row.
    int idAt(int position) const;
};
