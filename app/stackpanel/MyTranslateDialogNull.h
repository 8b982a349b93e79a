#pragma once

#include "stackpanel/MyTranslateDialogInterface.h"

/// The word-translate dialog's stand-in while there is none: the user is told
/// it is not available; the call is logged.
class MyTranslateDialogNull : public MyTranslateDialogInterface {
public:
    void openTranslateDialog(const QString& word, const QString& next1, const QString& next2, const QString& language,
                             const std::optional<VerseParam>& verse, bool canBack) override;
};
