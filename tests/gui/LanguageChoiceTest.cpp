#include "gui/GuiFixture.h"

#include "uiutilandroid/TextViewWidget.h"

#include <QLineEdit>
#include <QMenu>

namespace gui {

class LanguageChoice : public GuiTest {
protected:
    /// The entries of the context menu that a right click on the widget opens, the menu closed again.
    static QStringList contextMenuOf(QWidget* widget)
    {
        QStringList entries;
        bool shown = false;
        // The menu may run its own event loop: it is read from within it.
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    shown = true;
                    for (QAction* a : menu->actions())
                        if (!a->isSeparator())
                            entries << a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
                    menu->close();
                }
            },
            Qt::QueuedConnection);
        const QPoint at = widget->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
        (void)QTest::qWaitFor([&] { return shown; }, 2000);
        return entries;
    }
};

// Picking another language tells of the restart and asks to exit in the new language; declined,
// the program keeps speaking the old one everywhere, Qt's own texts too, and the next start
// speaks the new one everywhere.
TEST_F(LanguageChoice, TheSwitchWaitsForTheRestartAndThenHoldsEverywhere)
{
    start();
    // The language lives in the settings, as for a user.
    MyLanguageUtil::setSettingStore({});
    setting(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    MyLanguageUtil::clearCurLanguageCode();
    const QString de = QStringLiteral("de");
    openDrawer();
    tapLast(QStringLiteral("Settings"));
    tapLast(QStringLiteral("Language"));
    tapLast(QStringLiteral("Deutsch (German)"));
    EXPECT_EQ(AppUtil::getSysDataDb()->getProperty(QStringLiteral("LANGUAGE")), de);

    ASSERT_NE(top(), nullptr) << "no restart question";
    auto* question = find<TextViewWidget>(QStringLiteral("alertMessage"));
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->label()->text().startsWith(
        MyUtil::fordit2In(de, QStringLiteral("Please_restart_Lumenverse_for_the_changes_to_take_effect_"))))
        << question->label()->text().toStdString();
    EXPECT_NE(shownControl(MyUtil::fordit2In(de, QStringLiteral("Yes"))), nullptr) << dialogText().toStdString();
    shot(QStringLiteral("language-restart-question"));
    EXPECT_EQ(
        message(),
        MyUtil::fordit2In(de, QStringLiteral("The_language_will_be_changed_only_after_restarting_the_application_")));
    tap(MyUtil::fordit2In(de, QStringLiteral("No")));
    EXPECT_EQ(top(), nullptr);

    // Declined: the settings, the drawer and Qt's menus stay English.
    EXPECT_EQ(MyLanguageUtil::getCurLanguageCode(), QStringLiteral("en"));
    EXPECT_NE(shownLabelStarting(QStringLiteral("Language")), nullptr);
    EXPECT_EQ(shownLabelStarting(QStringLiteral("Sprache")), nullptr);
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "Select All"), QStringLiteral("Select All"));

    // The next start speaks German, Qt's texts too.
    restart();
    EXPECT_EQ(MyLanguageUtil::getCurLanguageCode(), de);
    openDrawer(QStringLiteral(" - Bibel"));
    EXPECT_NE(shownLabelStarting(QStringLiteral("Einstellungen")), nullptr);
    EXPECT_EQ(shownLabelStarting(QStringLiteral("Settings")), nullptr);
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "Select All"), QStringLiteral("Alles auswählen"));
}

// The context menu of a text field, Qt's own, speaks the user's language: from Qt's catalogue, or
// from the program's own words where Qt has none (Romanian).
TEST_F(LanguageChoice, QtsOwnMenusSpeakTheLanguage)
{
    struct Case {
        const char* code;
        const char* selectAll;
    };
    const Case cases[] = {{"es", "Seleccionar todo"}, {"ro", "Selectarea tuturor"}, {"en", "Select All"}};
    MyLanguageUtil::setSettingStore({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        setting(QStringLiteral("LANGUAGE"), QString::fromLatin1(c.code));
        if (window()->isVisible())
            restart();
        else
            start();
        ASSERT_EQ(MyLanguageUtil::getCurLanguageCode(), QString::fromLatin1(c.code));
        QLineEdit* field = searchByKeys();
        ASSERT_NE(field, nullptr) << "Ctrl+F put the keys in no text field";
        const QStringList entries = contextMenuOf(field);
        EXPECT_TRUE(entries.contains(QString::fromUtf8(c.selectAll))) << entries.join(" | ").toStdString();
        if (QString::fromLatin1(c.code) != QLatin1String("en")) {
            for (const char* english : {"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"})
                EXPECT_FALSE(entries.contains(QString::fromLatin1(english))) << english;
        }
    }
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
