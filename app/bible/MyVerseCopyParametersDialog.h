#pragma once

#include "uiutil/MyDialog.h"

#include <memory>

class MyButtonBlue;
class MyButtonCream;
class MyVerseCopyDialog;
class MyVerseCopyParametersLayout;

/// Edits the custom copy format: shows a copy of the copy dialog's options
/// and, on Save, hands them back and stores them as format 8.
class MyVerseCopyParametersDialog : public MyDialog {
public:
    explicit MyVerseCopyParametersDialog(std::shared_ptr<MyVerseCopyDialog> verseCopyDialog);
    ~MyVerseCopyParametersDialog() noexcept override;

    std::shared_ptr<MyVerseCopyDialog> verseCopyDialog;
    std::shared_ptr<MyVerseCopyParametersLayout> verseCopyParametersLayout;
    std::shared_ptr<MyButtonBlue> okButton;
    std::shared_ptr<MyButtonCream> cancelButton;

    void initState() override;
    void okButtonClicked();
};
