/*
 * Forwards a translation choice to a stored std::function, so that a lambda can stand in wherever
 * a listener object is expected.
 */
#pragma once

#include "bible/MyBibleTranslationParallelChooserListener.h"

#include <functional>
#include <utility>

/// A translation-choice listener made of one function, for screens that are
/// not listeners themselves.
class MyBibleTranslationParallelChooserListener2 : public MyBibleTranslationParallelChooserListener {
public:
    using Run = std::function<void(int mode, const QString& code1, const QString& code2, const QString& code3,
                                   const QString& code4)>;

    explicit MyBibleTranslationParallelChooserListener2(Run chosen) : run(std::move(chosen)) {}

    Run run;

    void onMyBibleTranslationParallelChooserListener(int mode, const QString& code1, const QString& code2,
                                                     const QString& code3, const QString& code4) override
    {
        // Calling an empty std::function throws std::bad_function_call, so a listener built
        // without a function drops the choice quietly.
        if (run)
            run(mode, code1, code2, code3, code4);
    }
};
