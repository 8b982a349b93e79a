// A dictionary journey in the real program, through real clicks.

#include "gui/GuiFixture.h"

namespace gui {
namespace {

class DictJourney : public GuiTest {};

TEST_F(DictJourney, ATapOnAWordWithAStrongNumberShowsItsGreekEntry)
{
    start(QStringLiteral("KJV"), 43, 1, 1);
    // "was" carries G2258; the numbers themselves are not shown.
    clickText(verseWidget(43, 1, 1), QStringLiteral("was"), 1);
    settle(300);
    EXPECT_TRUE(topText().contains(QStringLiteral("I was"))) << topText().toStdString();
    EXPECT_TRUE(topText().contains(QString::fromUtf8("ἦν"))) << topText().toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace gui
