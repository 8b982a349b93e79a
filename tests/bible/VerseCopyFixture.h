/*
 * Generates a small Bible, installs it as a module file and opens the verse copy dialog on it for
 * the tests that share this fixture. Data goes from a text through ModuleKindWriter into a file in
 * the database directory, and is read back through MyDbUtil. SetUp() replaces static hooks for
 * errors, locale, module opening and the panel, and TearDown() resets them, so state does not leak
 * into the next test. Messages given to the error presenter collect in one list that tests check
 * or clear.
 */
#pragma once
// A screen with a small generated Bible (and optionally a Strong
// dictionary) installed, for the verse copy dialog and its options.

#include "uiutil/UiTestFixture.h"

#include "bible/MyBiblePanelServices.h"
#include "bible/MyVerseCopyDialog.h"
#include "bible/MyVerseCopyParametersLayout.h"
#include "db/MyBibleDb.h"
#include "db/MyDbFileModuleOpener.h"
#include "modulefixtures/ModuleKindWriter.h"
#include "prgutil/MyBookUtil.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyBiblePanelInterface.h"
#include "uiutilandroid/CheckBox.h"
#include "uiutilandroid/EditText.h"
#include "uiutilandroid/RadioButton.h"
#include "uiutilandroid/TextView.h"

#include <QDir>

/// Genesis 1:1-3 (Strong numbers on 1:1) and 2:1-2, Exodus 1:1, Psalm 119:1-60.
inline ModuleKindWriter::Bible verseCopyBible(const QString& code = QStringLiteral("KJV"))
{
    QString text = QStringLiteral("param BIBLE_TYPE = %1\nparam LANGUAGE = en\n").arg(code);
    text += QStringLiteral("1.1.1 In the beginning God created.\n"
                           "1.1.2 And the earth was void.\n"
                           "1.1.3 Let there be light.\n"
                           "1.2.1 Thus the heavens were finished.\n"
                           "1.2.2 And God ended his work.\n"
                           "2.1.1 These are the names.\n");
    // Sixty verses exceed the fifty that the preview shows, and being the last rows they also let
    // a test run into the end of the module.
    for (int v = 1; v <= 60; ++v)
        text += QStringLiteral("19.119.%1 Psalm verse %1.\n").arg(v);
    ModuleKindWriter::Bible bible = ModuleKindWriter::Bible::fromText(text);
    bible.strong = true;
    // In(1) the(2) beginning(3) God(4) created(5)
    bible.verses[0].strongCodes = {7225, 430, 1254};
    // Pairs with strongCodes by position: 7225 belongs to word 3, 430 to word 4 and 1254 to word
    // 5. Both lists need the same length, and verses[0] is 1:1 because that is the first verse
    // line of the text.
    bible.verses[0].wordNumbers = {3, 4, 5};
    return bible;
}

/// Hebrew H430 and H7225 only (H1254 has no entry).
inline ModuleKindWriter::Dictionary verseCopyStrongDictionary()
{
    using Entry = ModuleKindWriter::Entry;
    ModuleKindWriter::Dictionary d;
    // The Greek start equals the number of entries, so rows 0 and 1 both fall in the Hebrew part.
    // Adding a Hebrew entry means raising it.
    d.params = {{QStringLiteral("DICT_TYPE"), QStringLiteral("STRONGS")},
                {QStringLiteral("HEBREW_DICT_START_ID"), 0},
                {QStringLiteral("GREEK_DICT_START_ID"), 2}};
    d.entries = {
        Entry{QStringLiteral("elohim"), 430, QStringLiteral("God, gods"), {}},
        Entry{QStringLiteral("reshith"), 7225, QStringLiteral("beginning"), {}},
    };
    return d;
}

class VerseCopyTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The lambda captures this, so TearDown() must remove it before the fixture object is
        // destroyed.
        MyUtil::setErrorPresenter([this](const QString&, const QString& message, bool) { errors << message; });
        // The source is replaced before the current code is cleared, so that the next lookup works
        // from en_GB and not from the machine's own locale.
        MyLanguageUtil::setLocaleNameSource([] { return QStringLiteral("en_GB"); });
        MyLanguageUtil::clearCurLanguageCode();
        MyBookUtil::clearBookHashMap();
        MyDbFileModuleOpener::install();
        // The directory must exist before install() writes the first file into it.
        QDir().mkpath(MyDbUtil::getDatabasePath());
        install(QStringLiteral("kjv.bbl"), ModuleKindWriter::bible(verseCopyBible()));
        MyBiblePanelInterface::setInstance(&MyBiblePanelServices::get());
    }
    void TearDown() override
    {
        MyBiblePanelInterface::setInstance(nullptr);
        // Dialogs still open are closed and flushed while the database and the module opener are
        // in place.
        for (MyModalRoute* r : routes())
            r->pop();
        flush();
        MyDbUtil::releaseInstance();
        MyDbUtil::setModuleOpener(nullptr);
        MyLanguageUtil::setLocaleNameSource({});
        MyLanguageUtil::clearCurLanguageCode();
        MyBookUtil::clearBookHashMap();
        // Reset after the dialogs have closed, so that errors raised while closing still reach the
        // list.
        MyUtil::setErrorPresenter(nullptr);
        UiTest::TearDown();
    }

    static void install(const QString& fileName, const ModuleKindWriter::Module& module)
    {
        module.write(MyDbUtil::getDatabasePath() + QStringLiteral("/") + fileName);
        // Releasing the instance makes the next lookup start afresh and find the file just
        // written.
        MyDbUtil::releaseInstance();
    }

    static std::shared_ptr<MyBibleDb> bible(const QString& code = QStringLiteral("KJV"))
    {
        // Yields null when the lookup returns nothing or something other than a MyBibleDb.
        return std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(code));
    }

    /// The dialog shown for the verse through the Bible panel's services.
    std::shared_ptr<MyVerseCopyDialog> open(int book, int chapter, int verse, bool share = false)
    {
        MyBiblePanelInterface::instance().openVerseCopyDialog(bible(), VerseParam(book, chapter, verse), share);
        flush();
        MyModalRoute* route = top();
        // Callers get null when no dialog came up and must assert on it before going on.
        if (!route || !route->keepAlive)
            return nullptr;
        // keepAlive is a untyped pointer made from a MyDialog, so it has to be cast back to
        // exactly that type first. The dynamic cast then yields null if another kind of dialog is
        // on top.
        return std::dynamic_pointer_cast<MyVerseCopyDialog>(std::static_pointer_cast<MyDialog>(route->keepAlive));
    }

    /// Sets options directly: each check box of the list to the value.
    static void set(MyVerseCopyParametersLayout& options, std::initializer_list<int> list, bool value)
    {
        // Writes the field without calling onCheckedChanged(), so dependent switches do not react
        // and combinations that clicks would prevent are possible. Options 8 and 9 are text fields
        // without a check box and must not be listed.
        for (int option : list)
            options.checkBoxOf(option)->checked = value;
    }

    /// Extends the range by count verses with the next-verse button.
    static void extend(MyVerseCopyDialog& dialog, int count)
    {
        // Presses beyond the chapter's last verse leave the range as it is, so count may exceed
        // the verses available.
        for (int i = 0; i < count; ++i)
            dialog.versePlusButtonClicked();
    }

    QStringList errors;
};
