#pragma once

#include <memory>

class MyDictDbSQL;

/// Told the database and the entry id after the note add dialog saved.
class MyNoteAddListener {
public:
    virtual ~MyNoteAddListener() noexcept = default;
    virtual void onMyNoteAddListener(const std::shared_ptr<MyDictDbSQL>& db, int entryId) = 0;
};
