#pragma once

#include <QString>

/// Told the module code the user picked in the dictionary chooser.
class MyDictChooserDialogListener {
public:
    virtual ~MyDictChooserDialogListener() noexcept = default;
    virtual void onMyDictChooserDialogListener(const QString& moduleCode) = 0;
};
