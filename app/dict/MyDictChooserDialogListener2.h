/*
 * Adapts a plain function to the chooser's listener interface and passes the picked module code on
 * unchanged; an empty function is allowed and makes the pick do nothing.
 */
#pragma once

#include "dict/MyDictChooserDialogListener.h"

#include <functional>

/// A chooser listener that hands the code to one callback.
class MyDictChooserDialogListener2 : public MyDictChooserDialogListener {
public:
    explicit MyDictChooserDialogListener2(std::function<void(const QString& moduleCode)> callback = {})
        : run(std::move(callback))
    {
    }

    std::function<void(const QString& moduleCode)> run;

    void onMyDictChooserDialogListener(const QString& moduleCode) override
    {
        if (run)
            run(moduleCode);
    }
};
