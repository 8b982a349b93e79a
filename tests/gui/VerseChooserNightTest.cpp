#include "gui/GuiFixture.h"

namespace gui {

// The book tiles of the verse chooser (Ctrl+G) are drawn in dark colours at night, not in the day's
// light blue on a black dialog.
class VerseChooserColours : public GuiTest {};

TEST_F(VerseChooserColours, TheBookTilesAreDarkAtNightAndLightByDay)
{
    start(QStringLiteral("KJV"), 43, 1, 1);
    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night)
            tap(QStringLiteral("Night mode: Turn on"));
        settle(300);
        window()->activateWindow();
        QTest::keyClick(window(), Qt::Key_G, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return top() != nullptr; }, 10000)) << "no verse chooser";
        settle(400);
        // The tile of a book beside the one being read.
        TextLabel* tile = nullptr;
        for (auto* l : top()->findChildren<TextLabel*>())
            if (l->isVisible() && l->text() == QLatin1String("Lk"))
                tile = l;
        ASSERT_NE(tile, nullptr) << "no tile for Luke";
        const QImage picture = inWindowShot(tile);
        shot(night ? QStringLiteral("verse-chooser-night") : QStringLiteral("verse-chooser-day"));
        const QColor paper = dominantColour(picture);
        EXPECT_EQ(isDark(paper), night) << paper.name().toStdString();
        // Books the test Bible lacks are greyed, so their names stand out less than others.
        EXPECT_GT(contrastTo(picture, paper), 60) << "the book's name does not stand out";
        QTest::keyClick(top(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return top() == nullptr; }, 5000));
    }
}

} // namespace gui
