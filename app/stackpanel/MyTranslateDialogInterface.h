#pragma once

#include "bible/VerseParam.h"

#include <QString>

#include <optional>

/// What the text views ask of the word-translate dialog. The dialogs serve
/// it; before that the null object MyTranslateDialogNull answers.
class MyTranslateDialogInterface {
public:
    virtual ~MyTranslateDialogInterface() noexcept = default;

    /// Opens the dialog on a word (with the next two words of the text) in a
    /// language, at a verse when the text is a Bible's.
    virtual void openTranslateDialog(const QString& word, const QString& next1, const QString& next2,
                                     const QString& language, const std::optional<VerseParam>& verse, bool canBack) = 0;

    /// The dialog's services, or the null object.
    static MyTranslateDialogInterface& instance();
    /// Hands the callers the dialog's services (not owned); null puts the null object back.
    static void setInstance(MyTranslateDialogInterface* dialog);
};
