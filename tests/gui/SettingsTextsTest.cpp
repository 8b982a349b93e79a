// Every row of Settings speaks the user's language, never a stored key.

#include "gui/GuiFixture.h"

#include <QRegularExpression>

namespace gui {

// Gathers the labels visible in the window and picks out those shaped like a key.
class SettingsTexts : public GuiTest {
protected:

    QStringList shownTexts()
    {
        // findChildren also returns labels of hidden pages, so only visible ones with text count.
        QStringList texts;
        for (auto* l : window()->findChildren<TextLabel*>())
            if (l->isVisible() && !l->text().isEmpty())
                texts << l->text();
        return texts;
    }

    /// Texts that look like a dictionary key or a stored value, not words.
    static QStringList keysAmong(const QStringList& texts)
    {
        // The whole text must match: letters joined by underscores, as in "Icon_size", or four or
        // more capitals, as in "LANGUAGE". "Icon size" and "KJV" pass as words, and so does a key
        // of one ordinary word such as "Other".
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
    // The framework has already run SetUp for the first language; each later one tears down and
    // sets up by hand to start afresh.
    bool again = false;
    for (const char* language : {"en", "de", "ru"}) {
        SCOPED_TRACE(language);
        if (again) {
            TearDown();
            SetUp();
        }
        again = true;
        const QString code = QString::fromLatin1(language);
        // Answers every setting with this language and drops whatever is written. It is in place
        // before start() and before any fordit2 call, so the window and the expected texts use the
        // same language.
        MyLanguageUtil::setSettingStore({[code](const QString&) { return code; }, [](const QString&) {}});
        MyLanguageUtil::clearCurLanguageCode();
        start();
        for (auto* b : window()->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->toolTip().endsWith(QStringLiteral(" - ") + MyUtil::fordit2(QStringLiteral("Bible")))) {
                click(b);
                // The list was made before the click, so the walk stops here rather than touch
                // buttons the click may have replaced.
                break;
            }
        settle(400);
        tapLast(MyUtil::fordit2(QStringLiteral("Settings")));
        const QStringList general = shownTexts();
        // Shows that the settings page is really open; on another page the check for keys could
        // pass by chance.
        EXPECT_TRUE(general.contains(MyUtil::fordit2(QStringLiteral("Icon_size")))) << general.join('|').toStdString();
        EXPECT_EQ(keysAmong(general), QStringList()) << general.join('|').toStdString();
        tapLast(MyUtil::fordit2(QStringLiteral("Other")) + QStringLiteral(" >"));
        const QStringList other = shownTexts();
        EXPECT_EQ(keysAmong(other), QStringList()) << other.join('|').toStdString();
        shot(QStringLiteral("settings-other-") + code);
    }
}

// On a wide window a row's title and its value stay within one glance: the list keeps its width.
TEST_F(SettingsTexts, AWideWindowKeepsTitlesNearTheirValues)
{
    start();
    window()->resize(1920, 1000);
    settle(300);
    openDrawer();
    tapLast(MyUtil::fordit2(QStringLiteral("Settings")));
    tapLast(MyUtil::fordit2(QStringLiteral("Bible_pane_settings")) + QStringLiteral(" >"));
    settle(300);
    shot(QStringLiteral("settings-bible-pane-1920"));
    // The rows of the page: each title with the value shown on its right.
    int rows = 0;
    const auto labels = window()->findChildren<TextLabel*>();
    for (auto* title : labels) {
        if (!title->isVisible() || title->text().isEmpty())
            continue;
        // Both rectangles are in window coordinates, so labels with different parents can be
        // compared.
        const QRect t(title->mapTo(window(), QPoint(0, 0)), title->size());
        for (auto* value : labels) {
            if (value == title || !value->isVisible() || value->text().isEmpty())
                continue;
            const QRect v(value->mapTo(window(), QPoint(0, 0)), value->size());
            // A value starts right of the title's left edge and crosses its middle line. For a
            // title from y 100 to 119 the middle is 109: a label from 95 to 125 counts, one from
            // 112 to 130 does not.
            if (v.left() <= t.left() || v.top() > t.center().y() || v.bottom() < t.center().y())
                continue;
            ++rows;
            // Measured from the title's left edge to the value's right edge: 600 to 1300 passes,
            // 600 to 1500 does not.
            EXPECT_LT(v.right() - t.left(), 800)
                << title->text().toStdString() << " and " << value->text().toStdString();
        }
    }
    // Counts pairs of labels, and keeps the test from passing when no pair was measured.
    EXPECT_GT(rows, 2) << "no row with a value on the page";
}

} // namespace gui
