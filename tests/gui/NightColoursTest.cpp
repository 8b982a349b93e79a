#include "gui/GuiFixture.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace gui {

class NightColours : public GuiTest {
protected:
    /// The rows of a choice box's opened list, each as drawn on screen.
    static QList<QImage> openedRows(QComboBox* combo)
    {
        QList<QImage> rows;
        QAbstractItemView* view = combo->view();
        const QImage list = view->window()->grab().toImage();
        for (int i = 0; i < combo->count(); ++i) {
            if (i == view->currentIndex().row())
                continue; // drawn in the highlight colours
            const QRect r = view->visualRect(view->model()->index(i, 0));
            rows << list.copy(QRect(view->viewport()->mapTo(view->window(), r.topLeft()), r.size()));
        }
        return rows;
    }

    /// The settings from the drawer, a setting changed by the tiles of that path, the settings closed.
    void changeSetting(const QStringList& path)
    {
        openDrawer();
        tapLast(QStringLiteral("Settings"));
        for (const QString& step : path) {
            tapLast(step);
            if (HasFatalFailure())
                return;
        }
        while (QWidget* back = button(QStringLiteral("Back"), window()))
            click(back);
        click(find(QStringLiteral("settingsCloseButton"), window()));
        settle(400);
    }

    static QString panelOf(QWidget* w)
    {
        for (; w; w = w->parentWidget())
            if (w->objectName().startsWith(QLatin1String("My")))
                return w->objectName();
        return QString();
    }

    /// Each shown panel strip and the panel screens, by name, as drawn in the window.
    QList<std::pair<QString, QImage>> screenParts()
    {
        QList<std::pair<QString, QImage>> parts;
        for (auto* strip : window()->findChildren<QWidget*>(QStringLiteral("panelToolbarButtons")))
            if (strip->isVisible())
                parts.append({QStringLiteral("panel strip in ") + panelOf(strip), inWindowShot(strip)});
        for (const char* name : {"bibleToolbarHost", "MyBookmarkPanel", "MyBibleSearchPanel"})
            if (QWidget* w = find(QString::fromLatin1(name), window()))
                parts.append({QString::fromLatin1(name), inWindowShot(w)});
        return parts;
    }

    void checkStripsAndPanelsStayDark(const QString& how)
    {
        if (HasFatalFailure())
            return;
        expectDark(QStringLiteral("night on"));
        // The verse-list button of the strip beside the Bible text.
        QWidget* bibleStrip = find(QStringLiteral("panelToolbarButtons"), find(QStringLiteral("MyBiblePanel"), window()));
        ASSERT_NE(bibleStrip, nullptr);
        click(button(QStringLiteral("Verse list"), bibleStrip));
        settle(400);
        ASSERT_NE(find(QStringLiteral("MyBookmarkPanel"), window()), nullptr) << "no verse lists";
        expectDark(QStringLiteral("verse lists chosen"));
        openDrawer();
        QWidget* drawer = find(QStringLiteral("drawer"), window());
        ASSERT_NE(drawer, nullptr);
        const QColor drawn = dominantColour(inWindowShot(drawer));
        EXPECT_TRUE(isDark(drawn)) << "drawer: " << drawn.name().toStdString();
        shot(QStringLiteral("night-strips-") + how);
    }

    void expectDark(const QString& when)
    {
        const auto parts = screenParts();
        EXPECT_GE(parts.size(), 3) << when.toStdString();
        for (const auto& [name, image] : parts) {
            const QColor background = dominantColour(image);
            EXPECT_TRUE(isDark(background)) << when.toStdString() << ": " << name.toStdString() << " is "
                                            << background.name().toStdString();
        }
    }

    /// Hovers the visible "Close" button and checks its tooltip is drawn in the mode's colours.
    void checkCloseTooltipReads(bool night)
    {
        QWidget* close = nullptr;
        for (auto* b : window()->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->toolTip() == QLatin1String("Close"))
                close = b;
        ASSERT_NE(close, nullptr);
        QTest::mouseMove(close, close->rect().center() + QPoint(1, 0));
        QTest::mouseMove(close, close->rect().center());
        QWidget* tip = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->isVisible() && w->inherits("QTipLabel"))
                        tip = w;
                return tip != nullptr;
            },
            5000))
            << "no tooltip shows";
        const QImage picture = tip->grab().toImage();
        const QColor paper = dominantColour(picture);
        EXPECT_EQ(isDark(paper), night) << paper.name().toStdString();
        EXPECT_GT(contrastTo(picture, paper), 90) << "the tip's text does not stand out";
        QTest::mouseMove(window(), QPoint(20, window()->height() / 2));
        (void)QTest::qWaitFor([&] { return !tip->isVisible(); }, 3000);
    }
};

// Every row of an opened choice list reads on its background, by day and by night, and the list
// takes the colours of the mode.
TEST_F(NightColours, OpenedChoiceListsReadInDayAndNight)
{
    start();
    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night)
            tap(QStringLiteral("Night mode: Turn on"));
        tap(QStringLiteral("Search"));
        settle(300);
        for (const char* name : {"searchInComboBox", "searchTypeComboBox", "searchWhereComboBox"}) {
            SCOPED_TRACE(name);
            QWidget* holder = find(QString::fromLatin1(name));
            ASSERT_NE(holder, nullptr);
            auto* combo = holder->findChild<QComboBox*>(QStringLiteral("comboBox"));
            ASSERT_NE(combo, nullptr);
            click(combo);
            settle(300);
            ASSERT_TRUE(combo->view()->isVisible()) << "the list did not open";
            const QList<QImage> rows = openedRows(combo);
            ASSERT_FALSE(rows.isEmpty());
            if (QString::fromLatin1(name) == QLatin1String("searchInComboBox"))
                shot(night ? QStringLiteral("night-choice-list") : QStringLiteral("day-choice-list"));
            for (const QImage& row : rows) {
                const QColor background = dominantColour(row);
                EXPECT_EQ(isDark(background), night) << background.name().toStdString();
                EXPECT_GT(contrastTo(row, background), 90) << background.name().toStdString();
            }
            QTest::keyClick(combo->view(), Qt::Key_Escape);
            settle();
        }
    }
}

// The panel strips beside the Bible text and beside the second panel, and the panels themselves,
// keep the night colours whichever way night mode came on and whatever panel is chosen.
TEST_F(NightColours, StripsAndPanelsStayDarkAfterNightFromTheToolbar)
{
    start();
    tap(QStringLiteral("Night mode: Turn on"));
    checkStripsAndPanelsStayDark(QStringLiteral("toolbar"));
}

TEST_F(NightColours, StripsAndPanelsStayDarkAfterNightFromTheSettings)
{
    start();
    changeSetting({QStringLiteral("Night mode")});
    checkStripsAndPanelsStayDark(QStringLiteral("settings"));
}

TEST_F(NightColours, StripsAndPanelsStayDarkAfterAColourTemplateAtNight)
{
    start();
    tap(QStringLiteral("Night mode: Turn on"));
    changeSetting({QStringLiteral("Foreground color / Background color >"), QStringLiteral("Color template"),
                   QStringLiteral("1) Light blue - Purple")});
    checkStripsAndPanelsStayDark(QStringLiteral("template"));
}

// A tooltip takes the mode's colours: by night it is dark with light text, not the day's light tip.
TEST_F(NightColours, TooltipsReadInDayAndNight)
{
    setting(QStringLiteral("MAINSPLITWINDOWTYPE"), QStringLiteral("SEARCH"));
    start();
    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night)
            tap(QStringLiteral("Night mode: Turn on"));
        settle(300);
        checkCloseTooltipReads(night);
    }
}

// A template stores its colours without an alpha part: the tips must stay opaque, before and after a restart.
TEST_F(NightColours, TooltipsReadAtNightAfterAColourTemplate)
{
    setting(QStringLiteral("MAINSPLITWINDOWTYPE"), QStringLiteral("SEARCH"));
    start();
    changeSetting({QStringLiteral("Foreground color / Background color >"), QStringLiteral("Color template"),
                   QStringLiteral("4) Light green - Green")});
    tap(QStringLiteral("Night mode: Turn on"));
    settle(300);
    {
        SCOPED_TRACE("template, then night");
        checkCloseTooltipReads(true);
    }
    restart();
    settle(300);
    SCOPED_TRACE("after a restart");
    checkCloseTooltipReads(true);
}

} // namespace gui
