#include "gui/GuiFixture.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace gui {

class SearchWindowColours : public GuiTest {
protected:
    /// The background of a choice box and how far its text stands out from it (lightness, 0-255).
    static std::pair<QColor, int> boxColours(QComboBox* combo)
    {
        QWidget* box = combo->parentWidget();
        const QColor background = dominantColour(box);
        // The rounded corners and the underline are left out.
        const QImage image = box->grab().toImage().copy(box->rect().adjusted(6, 6, -6, -6));
        int text = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                text = qMax(text, qAbs(QColor::fromRgb(image.pixel(x, y)).lightness() - background.lightness()));
        return {background, text};
    }
};

// The search window's choice boxes take the program's colours by day and by night.
TEST_F(SearchWindowColours, ChoiceBoxesReadInDayAndNight)
{
    start();
    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night)
            tap(QStringLiteral("Night mode: Turn on"));
        tap(QStringLiteral("Search"));
        settle(300);
        int boxes = 0;
        for (const char* name : {"searchInComboBox", "searchTypeComboBox", "searchAccentsComboBox",
                                 "searchIntervalComboBox", "searchWhereComboBox"}) {
            SCOPED_TRACE(name);
            QWidget* holder = find(QString::fromLatin1(name));
            ASSERT_NE(holder, nullptr);
            auto* combo = holder->findChild<QComboBox*>(QStringLiteral("comboBox"));
            ASSERT_NE(combo, nullptr);
            const auto [background, text] = boxColours(combo);
            EXPECT_EQ(isDark(background), night) << background.name().toStdString();
            EXPECT_GT(text, 90);
            // The opened list too.
            QPalette list = combo->view()->palette();
            EXPECT_EQ(isDark(list.color(QPalette::Base)), night);
            EXPECT_GT(qAbs(list.color(QPalette::Base).lightness() - list.color(QPalette::Text).lightness()), 90);
            ++boxes;
        }
        EXPECT_EQ(boxes, 5);
        shot(night ? QStringLiteral("night-search-start") : QStringLiteral("day-search-start"));
    }
}

} // namespace gui
