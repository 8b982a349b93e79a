#include "gui/GuiFixture.h"

namespace gui {

class StrongNumbers : public GuiTest {};

// A shown Strong number opens its own dictionary entry, in each Bible and testament.
TEST_F(StrongNumbers, AClickOnAShownNumberOpensItsEntryInTheBubble)
{
    struct Case {
        const char* selection;
        int book, chapter, verse;
        const char* number;
        const char* entry;
    };
    const Case cases[] = {
        {"WEB", 43, 3, 16, "25", "to love"},
        {"KJV", 19, 119, 1, "8549", "undefiled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        start(QString::fromLatin1(c.selection), c.book, c.chapter, c.verse);
        tap(QStringLiteral("Other"));
        tap(QStringLiteral("Settings (On/Off)"));
        tap(QStringLiteral("Turn on/off Strong's number displaying"));
        tap(QStringLiteral("All"));
        auto* text = verseWidget(c.book, c.chapter, c.verse);
        ASSERT_NE(text, nullptr);
        clickStrong(text, QString::fromLatin1(c.number));
        settle(300);
        EXPECT_TRUE(topText().contains(QString::fromLatin1(c.entry))) << topText().toStdString();
        EXPECT_FALSE(topText().contains(QStringLiteral(": ?)"))) << topText().toStdString();
        shot(QStringLiteral("strong-entry-") + QString::fromLatin1(c.number));
        TearDown();
        SetUp();
    }
}

} // namespace gui
