/*
 * Holds up to three gesture callbacks of a text layout's owner and passes each gesture on to the
 * matching one, with the layout as its argument.
 */
#pragma once

#include <functional>
#include <memory>

class MyBibleDictLayout;

/// The owner's gesture callbacks of a text layout; each may be unset.
class MyBibleDictLayoutInterface2 {
public:
    using Callback = std::function<void(const std::shared_ptr<MyBibleDictLayout>& layout)>;

    // The order is long press, double tap, single tap. All three have the same type, so swapped
    // arguments still compile.
    MyBibleDictLayoutInterface2(Callback longPress = {}, Callback doubleTap = {}, Callback singleTap = {})
        : onLongPressCallback(std::move(longPress)),
          onDoubleTapCallback(std::move(doubleTap)),
          onSingleTapConfirmedCallback(std::move(singleTap))
    {
    }

    Callback onLongPressCallback;
    Callback onDoubleTapCallback;
    Callback onSingleTapConfirmedCallback;

    void onLongPress(const std::shared_ptr<MyBibleDictLayout>& layout)
    {
        if (onLongPressCallback)
            onLongPressCallback(layout);
    }
    bool onDoubleTap(const std::shared_ptr<MyBibleDictLayout>& layout)
    {
        if (onDoubleTapCallback)
            onDoubleTapCallback(layout);
        // True with or without a callback, so the result does not tell whether anything acted on
        // the tap.
        return true;
    }
    bool onSingleTapConfirmed(const std::shared_ptr<MyBibleDictLayout>& layout)
    {
        if (onSingleTapConfirmedCallback)
            onSingleTapConfirmedCallback(layout);
        return true;
    }
};
