/*
 * Checks which dictionary is picked for a looked-up key, for the first choice and for the second
 * lexicon. Each table row lists modules, settings, a language and the expected module code. For
 * each row install writes the modules as files, resets the settings and reopens the registry, so
 * that no row depends on the one before. The picked database is then reduced to its code, with "-"
 * standing for none.
 */
#include "support/FakeNativeServices.h"
#include "support/ModuleTestScope.h"

#include "db/MyDb.h"
#include "db/MyDbFileModuleOpener.h"
#include "db/MySysDataDbSQL.h"
#include "dict/MyDictPanelUtil.h"
#include "modulefixtures/ModuleKindWriter.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyDbUtil.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using Entry = ModuleKindWriter::Entry;

/// A Greek lexicon of the numbers (module codes sort the registry).
ModuleKindWriter::Dictionary lexicon(const QString& code, const QString& language, const QList<int>& numbers)
{
    // DICT_TYPE has to stay the first parameter, because install takes the file name from it.
    ModuleKindWriter::Dictionary d;
    d.params = {{QStringLiteral("DICT_TYPE"), code},
                {QStringLiteral("LANGUAGE"), language},
                {QStringLiteral("HEBREW_DICT_START_ID"), -1},
                {QStringLiteral("GREEK_DICT_START_ID"), 0}};
    // The number 25 gives the word "w25" with the text "entry 25". A lookup of G25 can therefore
    // succeed only in lexicons whose list contains 25.
    for (int n : numbers)
        d.entries.append(Entry{QStringLiteral("w%1").arg(n), n, QStringLiteral("entry %1").arg(n), {}});
    return d;
}

ModuleKindWriter::Dictionary ofCategory(const QString& code, const QString& category)
{
    // These modules carry a category and no language or start ids. Their single entry is "love",
    // so any other key tests a choice made without finding the key.
    ModuleKindWriter::Dictionary d;
    d.params = {{QStringLiteral("DICT_TYPE"), code}, {QStringLiteral("DICT_CATEGORY_TYPE"), category}};
    d.entries = {Entry{QStringLiteral("love"), {}, QStringLiteral("Affection."), {}}};
    return d;
}

class SuitableDictTest : public ::testing::Test {
protected:
    // The paths come first because the database folder is derived from them, and the opener is in
    // place before install opens a module.
    void SetUp() override
    {
        MyDbUtil::initPaths();
        AppUtil::getSysDataDb();
        MyDbFileModuleOpener::install();
        folder = MyDbUtil::getDatabasePath();
        QDir().mkpath(folder);
    }
    // The registry and the databases are let go while the module opener is still set, and only
    // then is it removed.
    void TearDown() override
    {
        MyDbUtil::releaseInstance();
        AppUtil::releaseDatabases();
        MyDbUtil::setModuleOpener(nullptr);
    }

    /// Installs exactly these modules with these settings and the user-interface language.
    void install(const QList<ModuleKindWriter::Dictionary>& dicts, const QList<QPair<QString, QString>>& settings,
                 const QString& language)
    {
        // Released before the files are deleted, so the registry no longer holds a module whose
        // file is about to go.
        MyDbUtil::releaseInstance();
        for (const QString& old : QDir(folder).entryList({QStringLiteral("*.dic")}))
            QFile::remove(folder + u'/' + old);
        // The first parameter names the file, so a module with the code BGK is written to BGK.dic.
        for (const auto& d : dicts)
            ModuleKindWriter::dictionary(d).write(folder + u'/' + d.params.first().second.toString()
                                                  + QStringLiteral(".dic"));
        // Settings live in the system database and outlast a row. Without this reset a choice made
        // by one row would decide the next.
        for (const char* name : {"DICTIONARY_SELECTION_GREEK1", "DICTIONARY_SELECTION_GREEK2",
                                 "DICTIONARY_SELECTION_WORD1", "DICTIONARY_SELECTION_CMT1"})
            AppUtil::getSysDataDb()->setDbParameter(QString::fromLatin1(name), QString());
        // Some rows hide BGK, so it is shown again here. The row's own settings follow and can
        // override this, which keeps the order of these steps important.
        AppUtil::getSysDataDb()->setDbParameter(QStringLiteral("DICT_VISIBLE_BGK"), QStringLiteral("YES"));
        for (const auto& [name, value] : settings)
            AppUtil::getSysDataDb()->setDbParameter(name, value);
        scope.setLanguage(language);
        // Opened last, when files, settings and language are all in place for the row.
        MyDbUtil::openDatabases();
    }

    static QString code(const std::shared_ptr<MyDb>& db) { return db ? db->getDbModuleCode() : QStringLiteral("-"); }

    FakeNativeServices services;
    ModuleTestScope scope;
    // The database folder, filled in by SetUp. Its .dic files are replaced by each install.
    QString folder;
};

TEST_F(SuitableDictTest, ChoosesByTheUsersChoiceThenTheDefaultsThenTheGeneralSearch)
{
    // The number lists decide the rows: 3056 is in AGK and BGK, 25 is missing from AGK, 99 is only
    // in NASEC and 77 only in GreekHebrew. A lexicon added with one of these numbers can change
    // several expected results.
    const auto enA = lexicon(QStringLiteral("AGK"), QStringLiteral("en"), {3056});
    const auto enB = lexicon(QStringLiteral("BGK"), QStringLiteral("en"), {25, 3056});
    const auto deC = lexicon(QStringLiteral("CGK"), QStringLiteral("de"), {25});
    const auto nasec = lexicon(QStringLiteral("NASEC"), QStringLiteral("en"), {25, 99});
    const auto mixed = lexicon(QStringLiteral("GreekHebrew"), QStringLiteral("en"), {25, 77});
    const auto hu = lexicon(QStringLiteral("Strong_HU"), QStringLiteral("hu"), {25});
    const auto hu2 = lexicon(QStringLiteral("Strong_HU2"), QStringLiteral("hu"), {25});
    const auto word = ofCategory(QStringLiteral("WEN"), QStringLiteral("WORD"));
    const auto cmt = ofCategory(QStringLiteral("MHC"), QStringLiteral("CMT"));
    using Settings = QList<QPair<QString, QString>>;
    const QString greek1 = QStringLiteral("DICTIONARY_SELECTION_GREEK1");
    // An empty skip means that no dictionary is excluded, and what is printed when a row fails.
    struct Case {
        const char* what;
        QList<ModuleKindWriter::Dictionary> dicts;
        Settings settings;
        const char* language;
        const char* kind;
        const char* key;
        const char* skip;
        const char* expected; // "-" for none
    };
    // In the first row AGK comes first but lacks 25, so BGK is taken ahead of the German CGK. A
    // Greek choice that is installed is final: AGK set with G25 gives none although BGK holds it.
    // A Greek choice that is not installed falls back to the search, whereas a word choice that is
    // not installed gives none. The commentary row finds MHC though it has no entry for John 3:16,
    // so there the category alone decides.
    const Case cases[] = {
        {"first lexicon of the user's language that holds the number, in registry order", {enA, enB, deC}, {}, "en",
         "STRONG", "G25", "", "BGK"},
        {"a small g is a Greek number", {enA, enB, deC}, {}, "en", "STRONG", "g25", "", "BGK"},
        {"another language only when none of the user's fits", {enA, deC}, {}, "en", "STRONG", "G25", "", "CGK"},
        {"a hidden lexicon only when no shown one fits", {enB, deC}, {{QStringLiteral("DICT_VISIBLE_BGK"), QStringLiteral("NO")}},
         "en", "STRONG", "G25", "", "CGK"},
        {"hidden and alone still found in the last pass", {enB}, {{QStringLiteral("DICT_VISIBLE_BGK"), QStringLiteral("NO")}},
         "en", "STRONG", "G25", "", "BGK"},
        {"NASEC passed over while another holds the number", {nasec, enB}, {}, "en", "STRONG", "G25", "", "BGK"},
        {"NASEC in the last pass", {nasec, enA}, {}, "en", "STRONG", "G99", "", "NASEC"},
        {"GreekHebrew never", {mixed}, {}, "en", "STRONG", "G77", "", "-"},
        {"the dictionary to skip never", {enB}, {}, "en", "STRONG", "G25", "BGK", "-"},
        {"no lexicon holds the number", {enA, enB}, {}, "en", "STRONG", "G1", "", "-"},
        {"the user's lexicon lacking the number gives none", {enA, enB}, {{greek1, QStringLiteral("AGK")}}, "en",
         "STRONG", "G25", "", "-"},
        {"the user's lexicon holding it", {enA, enB}, {{greek1, QStringLiteral("AGK")}}, "en", "STRONG", "G3056", "",
         "AGK"},
        {"the user's lexicon wins over the skip", {enA, enB}, {{greek1, QStringLiteral("AGK")}}, "en", "STRONG",
         "G3056", "AGK", "AGK"},
        {"'-' means none", {enB}, {{greek1, QStringLiteral("-")}}, "en", "STRONG", "G25", "", "-"},
        {"a chosen lexicon no longer installed falls back", {enB}, {{greek1, QStringLiteral("GONE")}}, "en", "STRONG",
         "G25", "", "BGK"},
        {"Hungarian default: the '2' lexicon first", {hu, hu2, enB}, {}, "hu", "STRONG", "G25", "", "Strong_HU2"},
        {"Hungarian default with one of the pair", {hu, enB}, {}, "hu", "STRONG", "G25", "", "Strong_HU"},
        {"the Hungarian default only in Hungarian", {hu, hu2, enB}, {}, "en", "STRONG", "G25", "", "BGK"},
        {"word kind by category", {enB, word}, {}, "en", "WORD", "love", "", "WEN"},
        {"word choice taken without a lookup", {enB, word}, {{QStringLiteral("DICTIONARY_SELECTION_WORD1"), QStringLiteral("WEN")}},
         "en", "WORD", "absent", "", "WEN"},
        {"word choice not installed gives none", {word}, {{QStringLiteral("DICTIONARY_SELECTION_WORD1"), QStringLiteral("GONE")}},
         "en", "WORD", "love", "", "-"},
        {"commentary by category", {word, cmt}, {}, "en", "CMT", "John 3:16", "", "MHC"},
        {"commentary '-'", {cmt}, {{QStringLiteral("DICTIONARY_SELECTION_CMT1"), QStringLiteral("-")}}, "en", "CMT",
         "John 3:16", "", "-"},
        {"another category by the general search", {word, cmt}, {}, "en", "CMT2", "x", "", "-"},
    };
    for (const Case& c : cases) {
        install(c.dicts, c.settings, QString::fromLatin1(c.language));
        const QString skipCode = QString::fromLatin1(c.skip);
        // Looked up after install, since the registry was rebuilt and the exclusion has to refer
        // to a dictionary of the current one.
        const auto skip = skipCode.isEmpty() ? nullptr : MyDbUtil::getDictDb(skipCode);
        EXPECT_EQ(code(MyDictPanelUtil::getSuitableDict(QString::fromLatin1(c.kind), QString::fromLatin1(c.key), skip)),
                  QString::fromLatin1(c.expected))
            << c.what;
    }
}

TEST_F(SuitableDictTest, TheSecondLexicon)
{
    // All three hold 25 and nothing else, so G26 serves as a number that is missing.
    const auto enB = lexicon(QStringLiteral("BGK"), QStringLiteral("en"), {25});
    const auto hu = lexicon(QStringLiteral("Strong_HU"), QStringLiteral("hu"), {25});
    const auto hu2 = lexicon(QStringLiteral("Strong_HU2"), QStringLiteral("hu"), {25});
    const QString greek2 = QStringLiteral("DICTIONARY_SELECTION_GREEK2");
    struct Case {
        const char* what;
        QList<ModuleKindWriter::Dictionary> dicts;
        QList<QPair<QString, QString>> settings;
        const char* language;
        const char* key;
        const char* expected;
    };
    // The second lexicon has no general search: it comes from the user's choice or from the
    // Hungarian pair. With both of the pair installed the first choice takes Strong_HU2, leaving
    // Strong_HU for here. With Strong_HU alone the first choice already uses it, so the second is
    // none.
    const Case cases[] = {
        {"Hungarian pair: the one without 2", {hu, hu2}, {}, "hu", "G25", "Strong_HU"},
        {"only one of the pair", {hu}, {}, "hu", "G25", "-"},
        {"no default outside Hungarian", {hu, hu2}, {}, "en", "G25", "-"},
        {"chosen and holding it", {enB}, {{greek2, QStringLiteral("BGK")}}, "en", "G25", "BGK"},
        {"chosen but lacking it", {enB}, {{greek2, QStringLiteral("BGK")}}, "en", "G26", "-"},
        {"'-'", {hu, hu2}, {{greek2, QStringLiteral("-")}}, "hu", "G25", "-"},
        {"not a Strong number", {hu, hu2}, {}, "hu", "love", "-"},
    };
    for (const Case& c : cases) {
        install(c.dicts, c.settings, QString::fromLatin1(c.language));
        // Only the key is passed. The language, the settings and the installed modules reach the
        // choice through the shared state that install has set.
        EXPECT_EQ(code(MyDictPanelUtil::getDefaultDict2nd(QString::fromLatin1(c.key))), QString::fromLatin1(c.expected))
            << c.what;
    }
}

} // namespace
