// Every row of Settings speaks the user's language, never a stored key.

#include "gui/GuiFixture.h"

#include <QRegularExpression>

namespace gui {

class SettingsTexts : public GuiTest {
protected:

    QStringList shownTexts()
    {
        QStringList texts;
        for (auto* l : window()->findChildren<TextLabel*>())
            if (l->isVisible() && !l->text().isEmpty())
                texts << l->text();
        return texts;
    }

    /// Texts that look like a dictionary key or a stored value, not words.
    static QStringList keysAmong(const QStringList& texts)
    {
        static const QRegularExpression key(QStringLiteral("^[A-Za-z]+(_[A-Za-z0-9]+)+$|^[A-Z]{4,}$"));
        QStringList found;
        for (const QString& t : texts)
            if (key.match(t).hasMatch())
                found << t;
        return found;
    }
};

TEST_F(SettingsTexts, NoRowShowsAKey)
{
    bool again = false;
    for (const char* language : {"en", "de", "ru"}) {
        SCOPED_TRACE(language);
        if (again) {
            TearDown();
            SetUp();
        }
        again = true;
        const QString code = QString::fromLatin1(language);
        MyLanguageUtil::setSettingStore({[code](const QString&) { return code; }, [](const QString&) {}});
        MyLanguageUtil::clearCurLanguageCode();
        start();
        for (auto* b : window()->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->toolTip().endsWith(QStringLiteral(" - ") + MyUtil::fordit2(QStringLiteral("Bible")))) {
                click(b);
                break;
            }
        settle(400);
        tapLast(MyUtil::fordit2(QStringLiteral("Settings")));
        const QStringList general = shownTexts();
        EXPECT_TRUE(general.contains(MyUtil::fordit2(QStringLiteral("Icon_size")))) << general.join('|').toStdString();
        EXPECT_EQ(keysAmong(general), QStringList()) << general.join('|').toStdString();
        tapLast(MyUtil::fordit2(QStringLiteral("Other")) + QStringLiteral(" >"));
        const QStringList other = shownTexts();
        EXPECT_EQ(keysAmong(other), QStringList()) << other.join('|').toStdString();
        shot(QStringLiteral("settings-other-") + code);
    }
}

} // namespace gui
