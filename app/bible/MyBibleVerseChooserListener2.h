/*
 * Passes the chosen verse and the translations that go with it on to a stored std::function, so
 * that a caller can hand over a lambda and need not derive a class.
 */
#pragma once

#include "bible/MyBibleVerseChooserListener.h"

#include <functional>
#include <utility>

/// A verse-chooser listener made of one function.
class MyBibleVerseChooserListener2 : public MyBibleVerseChooserListener {
public:
    using Run = std::function<void(int parallelMode, const QString& bibleType1, const QString& bibleType2,
                                   const QString& bibleType3, const QString& bibleType4, int book, int chapter,
                                   int verse)>;

    explicit MyBibleVerseChooserListener2(Run chosen) : run(std::move(chosen)) {}

    Run run;

    void onMyBibleVerseChooserListener(int parallelMode, const QString& bibleType1, const QString& bibleType2,
                                       const QString& bibleType3, const QString& bibleType4, int book, int chapter,
                                       int verse) override
    {
        // An empty function is skipped, because calling it would throw std::bad_function_call into
        // the chooser that reports the verse.
        if (run)
            run(parallelMode, bibleType1, bibleType2, bibleType3, bibleType4, book, chapter, verse);
    }
};
