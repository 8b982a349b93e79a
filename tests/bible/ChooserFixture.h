/*
 * Gives chooser tests a fixed language, their own Bible modules and listeners that write down what
 * they are told. SetUp clears the language, book name and last-used state that outlives a single
 * test, and TearDown clears it again. A test then calls install for each Bible it needs, with
 * chapter() to list longer runs of verses, and setLastUsed for the recent entries.
 * TranslationCalls and VerseCalls supply the listener to hand to a chooser and keep its calls as
 * text to compare.
 */
#pragma once
// Installed Bibles of several languages for the choosers, on the common
// controls' test screen.

#include "uiutil/UiTestFixture.h"

#include "bible/MyBibleTranslationParallelChooserListener2.h"
#include "bible/MyBibleVerseChooserListener2.h"
#include "bible/MyLastUsedBible.h"

#include "db/MyDbFileModuleOpener.h"
#include "modulefixtures/ModuleKindWriter.h"
#include "prgutil/MyBookUtil.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "uiutil/MyDialog.h"

#include <QDir>

/// What a translation-choice listener was told, one line per call.
struct TranslationCalls {
    QStringList calls;
    // The lambda captures this struct's address, so the struct must stay in place and outlive any
    // call to the listener.
    std::shared_ptr<MyBibleTranslationParallelChooserListener2> listener =
        std::make_shared<MyBibleTranslationParallelChooserListener2>(
            [this](int mode, const QString& c1, const QString& c2, const QString& c3, const QString& c4) {
                // Only a null code becomes "-"; an empty one leaves nothing between the spaces.
                // Mode 1 with KJV, ASV and two null codes reads "1 KJV ASV - -".
                auto code = [](const QString& c) { return c.isNull() ? QStringLiteral("-") : c; };
                calls << QStringLiteral("%1 %2 %3 %4 %5").arg(mode).arg(code(c1), code(c2), code(c3), code(c4));
            });
};

/// What a verse-chooser listener was told.
struct VerseCalls {
    QStringList calls;
    std::shared_ptr<MyBibleVerseChooserListener2> listener = std::make_shared<MyBibleVerseChooserListener2>(
        [this](int mode, const QString& c1, const QString& c2, const QString& c3, const QString& c4, int book,
               int chapter, int verse) {
            auto code = [](const QString& c) { return c.isNull() ? QStringLiteral("-") : c; };
            // The verse follows the codes, as in "0 KJV - - - 43.3.16". This listener, too, is
            // tied to the address of its struct.
            calls << QStringLiteral("%1 %2 %3 %4 %5 %6.%7.%8")
                         .arg(mode)
                         .arg(code(c1), code(c2), code(c3), code(c4))
                         .arg(book)
                         .arg(chapter)
                         .arg(verse);
        });
};

class ChooserTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        MyUtil::setErrorPresenter([this](const QString&, const QString& message, bool) { errors << message; });
        MyLanguageUtil::setLocaleNameSource([] { return QStringLiteral("en_GB"); });
        // Cleared after the locale source is replaced, so that a language worked out earlier from
        // another locale isn't kept.
        MyLanguageUtil::clearCurLanguageCode();
        MyBookUtil::clearBookHashMap();
        MyDbFileModuleOpener::install();
        MyLastUsedBible::releaseInstance();
        QDir().mkpath(MyDbUtil::getDatabasePath());
    }
    void TearDown() override
    {
        MyLastUsedBible::releaseInstance();
        MyDbUtil::releaseInstance();
        MyDbUtil::setModuleOpener(nullptr);
        MyLanguageUtil::setLocaleNameSource({});
        MyLanguageUtil::clearCurLanguageCode();
        MyBookUtil::clearBookHashMap();
        // The presenter captures this fixture, so it must not stay set once the test is over.
        MyUtil::setErrorPresenter(nullptr);
        UiTest::TearDown();
    }

    /// A Bible of that code and language (none: no LANGUAGE) with the verses "B.C.V" given.
    void install(const QString& code, const QString& language, const QStringList& verses = {QStringLiteral("43.3.16")},
                 const QString& name = QString())
    {
        QString text = QStringLiteral("param BIBLE_TYPE = %1\n").arg(code);
        if (!language.isEmpty())
            text += QStringLiteral("param LANGUAGE = %1\n").arg(language);
        if (!name.isEmpty())
            text += QStringLiteral("param MODULE_NAME = %1\n").arg(name);
        // The verse "43.3.16" becomes the line "43.3.16 Text of 43.3.16."
        for (const QString& v : verses)
            text += v + QStringLiteral(" Text of ") + v + QStringLiteral(".\n");
        // The file name is in lower case while BIBLE_TYPE keeps the code as given: "KJV" goes to
        // kjv.bbl. Codes that differ only in case would therefore share one file.
        ModuleKindWriter::bible(ModuleKindWriter::Bible::fromText(text))
            .write(MyDbUtil::getDatabasePath() + QStringLiteral("/") + code.toLower() + QStringLiteral(".bbl"));
        MyDbUtil::releaseInstance();
    }

    /// The verses "B.C.1" to "B.C.count".
    static QStringList chapter(int book, int chapterNumber, int count)
    {
        // (43, 3, 2) gives "43.3.1" and "43.3.2"; a count of 0 gives an empty list.
        QStringList verses;
        for (int v = 1; v <= count; ++v)
            verses << QStringLiteral("%1.%2.%3").arg(book).arg(chapterNumber).arg(v);
        return verses;
    }

    void setLastUsed(const QStringList& entries)
    {
        // Replaces the whole list and keeps the order of `entries`. The list lives in the shared
        // instance, so releasing that instance drops it.
        auto* lastUsed = MyLastUsedBible::getInstance();
        lastUsed->lastUsedBibleTypeV = MyVector<QString>();
        for (const QString& e : entries)
            lastUsed->lastUsedBibleTypeV.add(e);
    }

    QStringList errors;
};
