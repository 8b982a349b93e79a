#pragma once

#include <QString>

/// Receives a choice of translations: the display mode (0 single, 1 compared
/// verse by verse, 2 parallel columns) and the codes in slot order, a null
/// text for an empty slot.
class MyBibleTranslationParallelChooserListener {
public:
    virtual ~MyBibleTranslationParallelChooserListener() noexcept = default;
    virtual void onMyBibleTranslationParallelChooserListener(int mode, const QString& code1, const QString& code2,
                                                             const QString& code3, const QString& code4) = 0;
};
