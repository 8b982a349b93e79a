#pragma once

#include "uiutil/MyDialog.h"

#include <memory>

class EditText;
class MyButtonBlue;
class MyButtonCream;
class MyDownloadActivity;
class TextView;

/// Adds a user download site: one address field, Ok and Cancel.
class MyDownloadNewsiteDialog : public MyDialog {
public:
    std::weak_ptr<MyDownloadActivity> myDownloadActivity;
    std::shared_ptr<EditText> urlEditText;
    /// What address is expected; in the warning colour after one that cannot be a site's.
    std::shared_ptr<TextView> noteTextView;
    std::shared_ptr<MyButtonBlue> okButton;
    std::shared_ptr<MyButtonCream> cancelButton;

    /// Shows a new dialog for the screen.
    static std::shared_ptr<MyDownloadNewsiteDialog> open(const std::shared_ptr<MyDownloadActivity>& screen);
    void initState() override;
    /// The dialog's title without its padding: it also heads what adding the site leads to.
    static QString titleText();
    /// Closes the dialog, then stores the typed address as it stands (nothing
    /// when empty). An address that cannot be a site's keeps the dialog open.
    void okButtonClicked();
};
