#pragma once

#include "dict/MyNoteAddListener.h"

#include <functional>

/// A note listener that hands both values to one callback.
class MyNoteAddListener2 : public MyNoteAddListener {
public:
    using Callback = std::function<void(const std::shared_ptr<MyDictDbSQL>& db, int entryId)>;
    explicit MyNoteAddListener2(Callback callback = {}) : run(std::move(callback)) {}

    Callback run;

    void onMyNoteAddListener(const std::shared_ptr<MyDictDbSQL>& db, int entryId) override
    {
        if (run)
            run(db, entryId);
    }
};
