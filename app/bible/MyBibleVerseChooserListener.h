#pragma once

#include <QString>

/// Receives the verse chosen in the verse chooser, with the translation
/// selection the chooser ended with (null texts for absent codes).
class MyBibleVerseChooserListener {
public:
    virtual ~MyBibleVerseChooserListener() noexcept = default;
    virtual void onMyBibleVerseChooserListener(int parallelMode, const QString& bibleType1, const QString& bibleType2,
                                               const QString& bibleType3, const QString& bibleType4, int book,
                                               int chapter, int verse) = 0;
};
