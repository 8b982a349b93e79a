#pragma once

#include "stackpanel/MyBookmarkPanelInterface.h"

/// The verse-list side's stand-in while there is none: the add dialog is not
/// available, nothing reads aloud; each call is logged.
class MyBookmarkPanelNull : public MyBookmarkPanelInterface {
public:
    void showBookmarkAddDialog(std::shared_ptr<MyBookmarkListener2> listener, std::optional<VerseParam> verse,
                               std::shared_ptr<MySearchDataStore> rows, int categoryId) override;
    void stopReading() override;
};
