// Qt's own texts (the context menu of a text field, standard dialogs) speak
// the user-interface language, in each of the thirteen.

#include "prgutil/MyLanguageUtil.h"
#include "prgutil/MyQtTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

#include <gtest/gtest.h>

namespace {

class MyQtTranslationsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        MyQtTranslations::install(QStringLiteral("en"));
        MyLanguageUtil::setSettingStore({});
        MyLanguageUtil::clearCurLanguageCode();
    }
};

// The texts of a text field's context menu, as QLineEdit and QTextEdit ask for them.
struct QtText {
    const char* context;
    const char* source;
};
const QtText kMenuTexts[] = {{"QLineEdit", "&Undo"},          {"QLineEdit", "&Paste"},
                             {"QLineEdit", "Select All"},     {"QWidgetTextControl", "&Redo"},
                             {"QWidgetTextControl", "Cu&t"},  {"QWidgetTextControl", "&Copy"},
                             {"QWidgetTextControl", "Delete"}};

} // namespace

TEST_F(MyQtTranslationsTest, EveryLanguageButEnglishTranslatesTheEditMenu)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    ASSERT_TRUE(QDir(folder).exists(QStringLiteral("qtbase_de.qm")))
        << "Qt's catalogues are not in " << folder.toStdString() << " (scripts/setup installs qt6-translations-l10n)";
    for (const QString& code : MyLanguageUtil::getLanguageCodes()) {
        MyQtTranslations::install(code);
        EXPECT_EQ(MyQtTranslations::installedLanguageCode(), code);
        for (const auto& t : kMenuTexts) {
            const QString shown = QCoreApplication::translate(t.context, t.source);
            if (code == QLatin1String("en"))
                EXPECT_EQ(shown, QString::fromLatin1(t.source)) << t.source;
            else
                EXPECT_NE(QString(shown).remove(QLatin1Char('&')),
                          QString::fromLatin1(t.source).remove(QLatin1Char('&')))
                    << code.toStdString() << ": " << t.context << " " << t.source << " stays English";
        }
    }
}

// Reading the language, as a start does, sets Qt's texts; another language read later moves them along.
TEST_F(MyQtTranslationsTest, TheLanguageReadSetsQtsTexts)
{
    QString stored = QStringLiteral("es");
    MyLanguageUtil::setSettingStore({[&](const QString&) { return stored; }, [&](const QString& v) { stored = v; }});
    MyLanguageUtil::clearCurLanguageCode();
    ASSERT_EQ(MyLanguageUtil::getCurLanguageCode(), QStringLiteral("es"));
    EXPECT_EQ(MyQtTranslations::installedLanguageCode(), QStringLiteral("es"));
    const QString spanish = QCoreApplication::translate("QLineEdit", "Select All");

    // A language stored meanwhile waits for the next start, and Qt with it.
    stored = QStringLiteral("de");
    MyLanguageUtil::initCurLocale();
    EXPECT_EQ(MyLanguageUtil::getCurLanguageCode(), QStringLiteral("es"));
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "Select All"), spanish);

    MyLanguageUtil::clearCurLanguageCode();
    ASSERT_EQ(MyLanguageUtil::getCurLanguageCode(), QStringLiteral("de"));
    EXPECT_EQ(MyQtTranslations::installedLanguageCode(), QStringLiteral("de"));
    EXPECT_NE(QCoreApplication::translate("QLineEdit", "Select All"), spanish);
}
