/*
 * Checks how the saved display settings become the five switches of a new MyDictPanelUtil. Each
 * case clears the keys in the system database, writes its own values and then constructs the
 * object, so that a missing key shows the default and not a value left by the case before.
 */
#include "support/FakeNativeServices.h"

#include "db/MySysDataDbSQL.h"
#include "dict/MyDictPanelUtil.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyDbUtil.h"

#include <gtest/gtest.h>

TEST(DictPanelState, SwitchesLoadedFromTheSettings)
{
    FakeNativeServices services;
    MyDbUtil::initPaths();
    struct Case {
        const char* name;
        QList<QPair<QString, QString>> settings;
        bool bubble, translate, hebrew, greek, newLine;
    };
    // Hebrew and Greek are on by default and go off for "NO" as well as "no". The other three are
    // off by default and need exactly "YES" or "TRUE": with "yes" and "Y" the last case still
    // expects both off.
    const Case cases[] = {
        {"defaults", {}, false, false, true, true, false},
        {"all set",
         {{"DISPLAY_DICT_TRANSLATE", "TRUE"},
          {"DISPLAY_DICT_HEBREW_TRANSLITERATION", "NO"},
          {"DISPLAY_DICT_GREEK_TRANSLITERATION", "no"},
          {"DISPLAY_DICT_WORD_IN_NEW_LINE", "YES"}},
         false, true, false, false, true},
        {"bubble wins over translate",
         {{"DISPLAY_DICT_BUBBLE", "YES"}, {"DISPLAY_DICT_TRANSLATE", "YES"}},
         true, false, true, true, false},
        {"only YES and TRUE are on", {{"DISPLAY_DICT_BUBBLE", "yes"}, {"DISPLAY_DICT_WORD_IN_NEW_LINE", "Y"}},
         false, false, true, true, false},
    };
    const QStringList keys = {"DISPLAY_DICT_BUBBLE", "DISPLAY_DICT_TRANSLATE", "DISPLAY_DICT_HEBREW_TRANSLITERATION",
                              "DISPLAY_DICT_GREEK_TRANSLITERATION", "DISPLAY_DICT_WORD_IN_NEW_LINE"};
    for (const auto& c : cases) {
        auto db = AppUtil::getSysDataDb();
        for (const QString& key : keys)
            db->deleteDbParameter(key);
        for (const auto& [key, value] : c.settings)
            db->setProperty(key, value);
        // Constructed only after the settings are written, because the expectations read its
        // fields directly.
        const MyDictPanelUtil state;
        EXPECT_EQ(state.isDictBubble, c.bubble) << c.name;
        EXPECT_EQ(state.isDictTranslate, c.translate) << c.name;
        EXPECT_EQ(state.isDictHebrewTransliteration, c.hebrew) << c.name;
        EXPECT_EQ(state.isDictGreekTransliteration, c.greek) << c.name;
        EXPECT_EQ(state.isDictWordInNewLine, c.newLine) << c.name;
    }
    AppUtil::releaseDatabases();
    MyDbUtil::releaseInstance();
}
