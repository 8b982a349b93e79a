// A new user who picks German: the drawer, Settings and its colour page speak
// German, nouns keep their capitals and the language list names each
// language as its speakers do.

#include "gui/GuiFixture.h"

namespace gui {

class GermanUser : public GuiTest {
protected:
    // The language is put in place after the fixture's own setup and before a test calls start(),
    // so the window is built in German from the outset.
    void SetUp() override
    {
        GuiTest::SetUp();
        // The reading function answers "de" whatever key is asked, and the writing function drops
        // its value, so nothing the tests do can change the language.
        MyLanguageUtil::setSettingStore({[](const QString&) { return QStringLiteral("de"); }, [](const QString&) {}});
        // Forgets a language code found earlier, so that the next lookup asks the store set above.
        MyLanguageUtil::clearCurLanguageCode();
    }

    // A snapshot of the labels visible at this moment, with their markup as set. It has to be
    // taken again after every tap that changes the page.
    QStringList shownTexts()
    {
        QStringList texts;
        for (auto* l : window()->findChildren<TextLabel*>())
            if (l->isVisible() && !l->text().isEmpty())
                texts << l->text();
        return texts;
    }
};

TEST_F(GermanUser, DrawerAndSettingsSpeakGerman)
{
    start();
    openDrawer(QStringLiteral(" - Bibel"));
    QStringList drawer = shownTexts();
    // Bold tags inside an entry would break the comparison by prefix: "<b>Notiz</b>, Kommentar"
    // becomes "Notiz, Kommentar".
    for (QString& t : drawer)
        t.remove(QStringLiteral("<b>")).remove(QStringLiteral("</b>"));
    for (const char* entry : {"Notiz, Kommentar", "Werkzeuge, Einstellungen", "Blog, Nachrichten"}) {
        bool shown = false;
        // Only the beginning has to match, so an entry may carry further text.
        for (const QString& t : drawer)
            shown = shown || t.startsWith(QString::fromUtf8(entry));
        EXPECT_TRUE(shown) << entry << " in " << drawer.join(QLatin1Char('|')).toStdString();
    }
    shot(QStringLiteral("german-drawer"));

    tapLast(QStringLiteral("Einstellungen"));
    const QStringList general = shownTexts();
    // The list is searched for a whole label, so a longer text that merely contains the word does
    // not count.
    EXPECT_TRUE(general.contains(QStringLiteral("Standard"))) << general.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(general.contains(QStringLiteral("Standart")));

    tapLast(QStringLiteral("Vordergrundfarbe / Hintergrundfarbe >"));
    const QStringList colours = shownTexts();
    for (const char* row : {"Farbvorlage", "Textfarbe der Kopfzeile", "Hintergrundfarbe der Kopfzeile",
                            "Symbolfarbe der Kopfzeile", "Farbkorrektur"})
        EXPECT_TRUE(colours.contains(QString::fromUtf8(row))) << row << " in " << colours.join(QLatin1Char('|')).toStdString();
    shot(QStringLiteral("german-colours"));
    tapLast(QStringLiteral("Farbvorlage"));
    const QStringList templates = shownTexts();
    // The names hold umlauts, so they are decoded as UTF-8 before comparing.
    for (const char* name : {"1) Hellblau - Lila", "6) Hellgrau - Hellorange (für Männer)",
                             "8) Hellgelb - Grau (für Männer)"})
        EXPECT_TRUE(templates.contains(QString::fromUtf8(name))) << name << " in " << templates.join(QLatin1Char('|')).toStdString();
    shot(QStringLiteral("german-templates"));
}

TEST_F(GermanUser, TheLanguageListNamesEachLanguageInItsOwnWords)
{
    start();
    openDrawer(QStringLiteral(" - Bibel"));
    tapLast(QStringLiteral("Einstellungen"));
    tapLast(QStringLiteral("Sprache (Language)"));
    const QStringList languages = shownTexts();
    for (const char* name : {"Français (French)", "한국어 (Korean)", "Deutsch (German)"})
        EXPECT_TRUE(languages.contains(QString::fromUtf8(name))) << name << " in " << languages.join(QLatin1Char('|')).toStdString();
    // The feminine form is an adjective; the language calls itself "Français".
    EXPECT_FALSE(languages.contains(QString::fromUtf8("Française (French)")));
    shot(QStringLiteral("german-languages"));
}

// The drawer offers the last bubble again: its German name closes the parentheses without a dangling colon.
TEST_F(GermanUser, TheLastBubbleEntryHasNoEmptyColon)
{
    start(QStringLiteral("KJV"), 19, 119, 105);
    clickText(verseWidget(19, 119, 105), QStringLiteral("testimonies"), 3);
    ASSERT_TRUE(QTest::qWaitFor([this] { return top() != nullptr; }, 3000)) << "no bubble";
    QTest::keyClick(top(), Qt::Key_Escape);
    // Waits until the bubble is gone, since the drawer is opened in the window beneath it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return top() == nullptr; }, 3000));
    openDrawer(QStringLiteral(" - Bibel"));
    TextLabel* entry = shownLabelStarting(QStringLiteral("Sprechblasenhilfe anzeigen"));
    ASSERT_NE(entry, nullptr) << shownTexts().join(QLatin1Char('|')).toStdString();
    // The entry was found by its beginning alone, so the full text is compared here: an ending
    // such as "(Zuletzt benutzt: )" would pass the lookup but fail this line.
    EXPECT_EQ(entry->text(), QStringLiteral("Sprechblasenhilfe anzeigen (Zuletzt benutzt)"));
}

// The font list's first row is the system's font: it reads "Standard" in German, in the list and
// on the tile, while the row keeps its place and marks the font in use.
TEST_F(GermanUser, TheFontListNamesTheDefaultFontInGerman)
{
    start();
    openDrawer(QStringLiteral(" - Bibel"));
    tapLast(QStringLiteral("Einstellungen"));
    tapLast(QStringLiteral("Einstellungen des Bibelabschnittes >"));
    // Looks at the settings page while the font list is still closed, so this covers the tile; the
    // checks after the next tap cover the list.
    EXPECT_FALSE(shownTexts().contains(QStringLiteral("Default"))) << shownTexts().join(QLatin1Char('|')).toStdString();
    tapLast(QStringLiteral("Name der Schriftart"));
    const QStringList fonts = shownTexts();
    EXPECT_TRUE(fonts.contains(QStringLiteral("Standard"))) << fonts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(fonts.contains(QStringLiteral("Default")));
    shot(QStringLiteral("german-fonts"));
}

} // namespace gui
