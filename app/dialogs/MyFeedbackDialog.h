#pragma once

#include "uiutil/MyDialog.h"

#include <QString>

#include <memory>

class Button;
class MyButtonCream;

/// Asks what the user dislikes and leads to the survey page of the
/// program's web site. The rating invitation is built but never shown.
class MyFeedbackDialog : public MyDialog {
public:
    MyFeedbackDialog();
    ~MyFeedbackDialog() noexcept override;

    std::shared_ptr<Button> rateButton;
    std::shared_ptr<Button> feedbackButton;
    std::shared_ptr<MyButtonCream> cancelButton;

    /// The dialog's content, built anew each time the dialog is built.
    std::shared_ptr<View> layout_feedback();

    /// Opens the survey page of the user-interface language.
    static void feedbackButtonClicked();
    /// Has no effect.
    static void rateButtonClicked();
    /// The rate button's text: the store name becomes the web site.
    static QString rateButtonText();
    /// The survey page for a user-interface language ("hu" exactly, or any other).
    static QString surveyPage(const QString& languageCode);

    /// Opens the dialog from the drawer; a failure is shown, not raised.
    static void openFromDrawer();
};

/// The rating reminder: it reminds of nothing.
class MyRateIt {
public:
    static void checkRateIt() {}
};
