#include "gui/GuiFixture.h"

#include "uiutilandroid/TextViewWidget.h"

namespace gui {

class LanguageChoice : public GuiTest {
protected:
};

// Picking another language tells of the restart and asks to exit in one language, the new one.
TEST_F(LanguageChoice, TheNoticeAndTheRestartQuestionSpeakTheNewLanguage)
{
    start();
    // The language lives in the settings, as for a user.
    MyLanguageUtil::setSettingStore({});
    setting(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    MyLanguageUtil::clearCurLanguageCode();
    const QString english = MyUtil::fordit2(QStringLiteral("The_language_will_be_changed_only_after_restarting_the_application_"));
    openDrawer();
    tapLast(QStringLiteral("Settings"));
    tapLast(QStringLiteral("Language"));
    tapLast(QStringLiteral("Deutsch (German)"));
    ASSERT_EQ(MyLanguageUtil::getCurLanguageCode(), QStringLiteral("de"));

    ASSERT_NE(top(), nullptr) << "no restart question";
    auto* question = find<TextViewWidget>(QStringLiteral("alertMessage"));
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->label()->text().startsWith(
        MyUtil::fordit2(QStringLiteral("Please_restart_Lumenverse_for_the_changes_to_take_effect_"))))
        << question->label()->text().toStdString();
    shot(QStringLiteral("language-restart-question"));
    const QString notice = message();
    EXPECT_EQ(notice, MyUtil::fordit2(QStringLiteral("The_language_will_be_changed_only_after_restarting_the_application_")));
    EXPECT_NE(notice, english);
    tap(MyUtil::fordit2(QStringLiteral("No")));
    EXPECT_EQ(top(), nullptr);
}

// The language in use picked again changes nothing, so nothing asks to restart.
TEST_F(LanguageChoice, TheLanguageInUseAsksNothing)
{
    start();
    MyLanguageUtil::setSettingStore({});
    setting(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    MyLanguageUtil::clearCurLanguageCode();
    openDrawer();
    tapLast(QStringLiteral("Settings"));
    tapLast(QStringLiteral("Language"));
    tapLast(MyLanguageUtil::getLanguageNames().at(MyLanguageUtil::getLanguageCodes().indexOf(QStringLiteral("en"))));
    settle(400);
    EXPECT_EQ(top(), nullptr) << dialogText().toStdString();
    EXPECT_EQ(message(), QString());
    EXPECT_EQ(MyLanguageUtil::getCurLanguageCode(), QStringLiteral("en"));
}

} // namespace gui
