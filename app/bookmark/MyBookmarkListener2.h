#pragma once

#include "bookmark/MyBookmarkListener.h"

#include <functional>
#include <memory>

/// A verse-list listener that hands the verse to one callback.
class MyBookmarkListener2 : public MyBookmarkListener {
public:
    explicit MyBookmarkListener2(std::function<void(const std::optional<VerseParam>&)> callback = {})
        : run(std::move(callback))
    {
    }

    std::function<void(const std::optional<VerseParam>&)> run;

    void onMyBookmarkListener(const std::optional<VerseParam>& verse) override
    {
        if (run)
            run(verse);
    }

    /// A listener that passes the verse on to target while target lives, so
    /// a dialog left open does not keep a closed screen alive.
    template <class Target>
    static std::shared_ptr<MyBookmarkListener2> forwardingTo(std::weak_ptr<Target> target)
    {
        return std::make_shared<MyBookmarkListener2>([target](const std::optional<VerseParam>& verse) {
            if (auto alive = target.lock())
                alive->onMyBookmarkListener(verse);
        });
    }
};
