#pragma once

#include "bible/VerseParam.h"

#include <memory>
#include <optional>

class MyBookmarkListener2;
class MySearchDataStore;

/// What other screens ask of the verse-list side: its add dialog and its
/// reading aloud. The verse-list subsystem serves it once its classes are
/// registered; before that the null object MyBookmarkPanelNull answers.
class MyBookmarkPanelInterface {
public:
    virtual ~MyBookmarkPanelInterface() noexcept = default;

    /// The verse-list dialog for a verse or for a table of result rows, with a
    /// category preselected (-1: none).
    virtual void showBookmarkAddDialog(std::shared_ptr<MyBookmarkListener2> listener, std::optional<VerseParam> verse,
                                       std::shared_ptr<MySearchDataStore> rows, int categoryId) = 0;
    /// The verse-list panel stops reading aloud.
    virtual void stopReading() = 0;

    /// The verse-list side's services, or the null object.
    static MyBookmarkPanelInterface& instance();
    /// Hands the callers the verse-list side's services (not owned); null puts the null object back.
    static void setInstance(MyBookmarkPanelInterface* panel);
};
