#include "gui/GuiFixture.h"

#include "prgutil/PlatformUtil.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

namespace gui {

class Toolbar : public GuiTest {
protected:
    /// Where a widget lies in the window.
    QRect inWindow(QWidget* w) { return QRect(w->mapTo(window(), QPoint(0, 0)), w->size()); }
    /// The part of a widget that its parents let show.
    QRect visiblePart(QWidget* w)
    {
        QRect r = inWindow(w);
        for (QWidget* p = w->parentWidget(); p && p != window(); p = p->parentWidget())
            r &= inWindow(p);
        return r & window()->rect();
    }
    /// Starts at the largest icon size with the map beside the text, where the Bible's toolbar
    /// does not fit; returns that toolbar.
    QWidget* startWithTheLargestIcons()
    {
        setting(QStringLiteral("ICONSIZE"), QStringLiteral("+5"));
        SpecUtil::resetIconRelativeSize();
        start();
        click(find(QStringLiteral("panelButtonMAP"), window()));
        settle(500);
        return find(QStringLiteral("bibleToolbarHost"), window());
    }
    /// Every icon of the bar shows whole; a scrolling bar may hide icons beyond its ends.
    void expectWholeIcons(QWidget* bar, const char* what, bool scrolls)
    {
        int icons = 0;
        for (auto* b : bar->findChildren<QToolButton*>()) {
            const QRect shown = visiblePart(b);
            if (!b->isVisible() || (scrolls && shown.isEmpty()))
                continue;
            ++icons;
            if (scrolls)
                EXPECT_EQ(shown.height(), b->height()) << what << " " << b->toolTip().toStdString();
            else
                EXPECT_EQ(shown, inWindow(b)) << what << " " << b->toolTip().toStdString();
        }
        EXPECT_GE(icons, 2) << what;
    }
};

TEST_F(Toolbar, IconsShowWholeAndTheTextStartsBelowThem)
{
    start();
    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night)
            tap(QStringLiteral("Night mode: Turn on"));
        QWidget* bar = find(QStringLiteral("bibleToolbarHost"));
        QWidget* title = find(QStringLiteral("bibleTitleHost"));
        QWidget* text = find(QStringLiteral("bibleTextArea"));
        ASSERT_TRUE(bar && title && text);
        expectWholeIcons(bar, "toolbar", true);
        expectWholeIcons(title, "title row", false);
        EXPECT_GE(inWindow(text).top(), inWindow(bar).bottom());
        for (auto* b : bar->findChildren<QToolButton*>())
            if (b->isVisible()) {
                EXPECT_LE(inWindow(b).bottom(), inWindow(text).top()) << b->toolTip().toStdString();
            }
    }
}

TEST_F(Toolbar, TheHighlightPopUpsLieOnTheTextBelowTheToolbar)
{
    start();
    QWidget* bar = find(QStringLiteral("bibleToolbarHost"));
    QWidget* text = find(QStringLiteral("bibleTextArea"));
    ASSERT_TRUE(bar && text);
    const int toolbarBottom = inWindow(bar).bottom();
    tap(QStringLiteral("Highlight"));
    // The five kinds, at the current verse.
    QWidget* bold = button(QStringLiteral("Bold"), window());
    ASSERT_NE(bold, nullptr);
    EXPECT_GT(inWindow(bold).top(), toolbarBottom);
    EXPECT_TRUE(inWindow(text).contains(inWindow(bold)));
    click(bold);
    shot(QStringLiteral("highlight-bar"));
    // The highlight bar over the foot of the text, the toolbar above it as it was.
    QWidget* close = find(QStringLiteral("highlightCloseButton"), window());
    ASSERT_NE(close, nullptr);
    auto* closeButton = close->findChild<QToolButton*>();
    ASSERT_NE(closeButton, nullptr);
    EXPECT_EQ(closeButton->toolTip(), QStringLiteral("Close (Bold)"));
    EXPECT_TRUE(inWindow(text).contains(inWindow(close)));
    EXPECT_GT(inWindow(close).top(), inWindow(text).center().y());
    EXPECT_NE(button(QStringLiteral("Copy verse"), bar), nullptr);
}

// A window that reaches below the screen's foot still shows a button's tooltip: a right click (the
// desktop's long press) on "Select all" of the highlight bar names it inside the screen.
TEST_F(Toolbar, ATooltipStaysOnTheScreenWhenTheWindowReachesBelowIt)
{
    start();
    const QRect screen = window()->screen()->availableGeometry();
    tap(QStringLiteral("Highlight"));
    QWidget* bold = button(QStringLiteral("Bold"), window());
    ASSERT_NE(bold, nullptr);
    click(bold);
    settle(300);
    QWidget* selectAll = find(QStringLiteral("highlightSelectAllButton"), window());
    ASSERT_NE(selectAll, nullptr);
    auto* target = selectAll->findChild<QToolButton*>();
    ASSERT_NE(target, nullptr);
    // The screen ends just below the button.
    const int below = window()->height() - target->mapTo(window(), QPoint(0, target->height())).y();
    window()->move(window()->x(), screen.bottom() + 1 - window()->height() + below);
    settle();
    ASSERT_TRUE(screen.contains(target->mapToGlobal(target->rect().center()))) << "the button itself is off the screen";
    const QPoint at = target->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    ASSERT_TRUE(QTest::qWaitFor([] { return MyMessageBar::current() != nullptr; }, 3000)) << "no tooltip";
    MyMessageBar* tip = MyMessageBar::current();
    settle(300);
    shot(QStringLiteral("tooltip-window-below-screen"));
    const QRect shown(tip->mapToGlobal(QPoint(0, 0)), tip->size());
    EXPECT_TRUE(screen.contains(shown)) << "the tooltip lies at " << shown.y() << ".." << shown.bottom()
                                        << ", the screen ends at " << screen.bottom();
}

// Each title-row button's tooltip says what it does.
TEST_F(Toolbar, TitleRowTooltipsNameTheirButtons)
{
    start();
    QStringList rightPanel;
    for (auto* b : window()->findChildren<QToolButton*>())
        if (b->isVisible() && inWindow(b).top() < 50 && inWindow(b).left() > window()->width() / 2)
            rightPanel << b->toolTip();
    EXPECT_TRUE(rightPanel.contains(QStringLiteral("Close"))) << rightPanel.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(rightPanel.contains(QStringLiteral("Other"))) << rightPanel.join(QLatin1Char('|')).toStdString();
}

// At the largest icon size the strip of panel buttons grows with its icons, which show whole
// beside the text, and the wheel over the Bible's toolbar brings each of its icons into view.
TEST_F(Toolbar, AtTheLargestIconSizeTheStripGrowsAndEveryIconStaysReachable)
{
    QWidget* bar = startWithTheLargestIcons();
    QWidget* strip = find(QStringLiteral("panelToolbar"), window());
    ASSERT_TRUE(bar && strip);
    int barIcon = 0;
    QStringList all;
    for (auto* b : bar->findChildren<QToolButton*>())
        if (b->isVisibleTo(bar)) {
            barIcon = std::max(barIcon, b->iconSize().width());
            all << b->toolTip();
        }
    ASSERT_GT(barIcon, 33) << "the toolbar's icons did not grow";
    int panelButtons = 0;
    for (auto* b : strip->findChildren<QToolButton*>()) {
        if (!b->isVisible())
            continue;
        ++panelButtons;
        EXPECT_GE(b->iconSize().width(), barIcon) << b->toolTip().toStdString();
        EXPECT_EQ(visiblePart(b), inWindow(b)) << b->toolTip().toStdString() << " is cut";
    }
    EXPECT_EQ(panelButtons, 7);
    shot(QStringLiteral("icon-size-plus-5"));

    QStringList seen;
    const auto look = [&] {
        for (auto* b : bar->findChildren<QToolButton*>())
            if (b->isVisible() && visiblePart(b) == inWindow(b) && !seen.contains(b->toolTip()))
                seen << b->toolTip();
    };
    look();
    // A wheel over a button reaches the strip's scroll area as the button passes it on; an event
    // sent by hand is not passed on, so it goes to the area's viewport.
    auto* area = bar->findChild<QAbstractScrollArea*>();
    ASSERT_NE(area, nullptr);
    for (int i = 0; i < 40 && seen.size() < all.size(); ++i) {
        QWidget* target = area->viewport();
        const QPointF at = target->mapFrom(bar, bar->rect().center());
        QWheelEvent down(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &down);
        settle(50);
        look();
    }
    for (const QString& tip : all)
        EXPECT_TRUE(seen.contains(tip)) << tip.toStdString() << " never comes into view";
}

// A toolbar that does not fit shows an arrow at each end it goes on past; a click on the arrow
// brings the hidden icons in, and the arrow goes once the end shows.
TEST_F(Toolbar, AnOverflowingToolbarShowsArrowsThatBringTheRestIn)
{
    QWidget* bar = startWithTheLargestIcons();
    ASSERT_NE(bar, nullptr);
    QWidget* forward = bar->findChild<QWidget*>(QStringLiteral("scrollMoreForward"));
    QWidget* back = bar->findChild<QWidget*>(QStringLiteral("scrollMoreBack"));
    ASSERT_TRUE(forward && back) << "no overflow arrows";
    ASSERT_TRUE(QTest::qWaitFor([&] { return forward->isVisible(); }, 3000)) << "no cue that the bar goes on";
    EXPECT_FALSE(back->isVisible()) << "an arrow back at the bar's start";
    EXPECT_EQ(visiblePart(forward), inWindow(forward)) << "the arrow is cut";
    QStringList all;
    for (auto* b : bar->findChildren<QToolButton*>())
        if (b->isVisibleTo(bar))
            all << b->toolTip();
    QStringList seen;
    const auto look = [&] {
        for (auto* b : bar->findChildren<QToolButton*>()) {
            // Whole, and not under an arrow.
            const QRect r = visiblePart(b);
            const bool covered = (forward->isVisible() && r.intersects(inWindow(forward))) ||
                                 (back->isVisible() && r.intersects(inWindow(back)));
            if (b->isVisible() && r == inWindow(b) && !covered && !seen.contains(b->toolTip()))
                seen << b->toolTip();
        }
    };
    look();
    shot(QStringLiteral("toolbar-overflow-arrow"));
    for (int i = 0; i < 20 && forward->isVisible(); ++i) {
        const qsizetype before = seen.size();
        click(forward);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                look();
                return seen.size() > before || !forward->isVisible();
            },
            3000))
            << "a click on the arrow brought nothing in";
    }
    ASSERT_FALSE(forward->isVisible()) << "the arrow stays at the bar's end";
    look();
    EXPECT_TRUE(back->isVisible()) << "no way back to the bar's start";
    for (const QString& tip : all)
        EXPECT_TRUE(seen.contains(tip)) << tip.toStdString() << " never comes into view";
    click(back);
    EXPECT_TRUE(QTest::qWaitFor([&] { return forward->isVisible(); }, 3000));
}

} // namespace gui

namespace gui {

// The "..." menu opens at its button, not at the window's far edge beside another panel,
// whether clicked or pressed by keys.
TEST_F(Toolbar, TheMoreMenuOpensAtItsButton)
{
    setting(QStringLiteral("MAINSPLITWINDOWTYPE"), QStringLiteral("SEARCH"));
    start();
    QWidget* more = button(QStringLiteral("Other"));
    ASSERT_NE(more, nullptr);
    const QRect at(more->mapTo(window(), QPoint(0, 0)), more->size());
    ASSERT_LT(at.right(), window()->width() - 200) << "the button should stand away from the window's edge";
    struct Case {
        const char* how;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"click", [&] { click(more); }},
        {"keys", [&] {
             more->setFocus(Qt::TabFocusReason);
             QTest::keyClick(more, Qt::Key_Space);
             settle();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        c.open();
        settle(500);
        ASSERT_NE(top(), nullptr);
        QWidget* page = top()->page();
        ASSERT_NE(page, nullptr);
        const QRect menu(page->mapTo(window(), QPoint(0, 0)), page->size());
        shot(QStringLiteral("more-menu-") + QLatin1String(c.how));
        EXPECT_LE(qAbs(menu.right() - at.right()), 2) << "menu right " << menu.right() << ", button right " << at.right();
        EXPECT_GE(menu.top(), qMin(at.bottom() + 1, window()->height() - menu.height()) - 1);
        QTest::keyClick(top(), Qt::Key_Escape);
        settle(300);
    }
}

} // namespace gui

namespace gui {

// The display switches say beside each row whether that display is on now.
TEST_F(Toolbar, TheDisplaySwitchesSayWhichAreOn)
{
    start();
    const auto stateOf = [this](const QString& row) {
        tap(QStringLiteral("Other"));
        tap(QStringLiteral("Settings (On/Off)"));
        settle(300);
        QString found = QStringLiteral("<no row>");
        if (top())
            for (auto* r : top()->findChildren<QWidget*>(QStringLiteral("toolbar_menu_chooser_row"))) {
                QStringList texts;
                for (auto* l : r->findChildren<TextLabel*>())
                    if (l->isVisible())
                        texts << l->text();
                if (texts.contains(row))
                    found = texts.join(QLatin1Char('|'));
            }
        return found;
    };
    const QString strong = QStringLiteral("Turn on/off Strong's number displaying");
    EXPECT_EQ(stateOf(strong), strong + QStringLiteral("|Off"));
    shot(QStringLiteral("display-switches"));
    tap(strong);
    tap(QStringLiteral("All"));
    EXPECT_EQ(stateOf(strong), strong + QStringLiteral("|On"));
    QTest::keyClick(top(), Qt::Key_Escape);
    settle();
}

} // namespace gui

namespace gui {

// A menu's icons share one colour; only a closing "Cancel" row stands out in the warning colour, so
// a list of switches or a sub-menu does not paint its last entry as if it closed the menu.
TEST_F(Toolbar, OnlyAClosingRowOfAMenuTakesTheWarningColour)
{
    start(QStringLiteral("KJV"), 43, 1, 1);
    // The hue of an icon's strongest coloured pixels (-1 when it has none).
    const auto hueOf = [](QWidget* icon) {
        const QImage image = icon->grab().toImage();
        int best = -1;
        int saturation = 60;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() > 200 && c.hsvSaturation() > saturation) {
                    saturation = c.hsvSaturation();
                    best = c.hsvHue();
                }
            }
        return best;
    };
    // Each row's text and its icon's hue.
    const auto rows = [&] {
        QList<QPair<QString, int>> found;
        if (top())
            for (auto* r : top()->findChildren<QWidget*>(QStringLiteral("toolbar_menu_chooser_row")))
                if (r->isVisible())
                    if (auto* icon = r->findChild<QWidget*>(QStringLiteral("toolbar_menu_chooser_icon"))) {
                        QString text;
                        for (auto* l : r->findChildren<TextLabel*>())
                            if (l->isVisible() && text.isEmpty())
                                text = l->text();
                        found.append({text, hueOf(icon)});
                    }
        return found;
    };
    const auto hueApart = [](int a, int b) { return std::min(qAbs(a - b), 360 - qAbs(a - b)); };
    const auto expectOneColour = [&](const char* menu) {
        SCOPED_TRACE(menu);
        const auto shown = rows();
        ASSERT_GE(shown.size(), 2);
        for (const auto& row : shown)
            EXPECT_LE(hueApart(row.second, shown.first().second), 20)
                << row.first.toStdString() << " is drawn in another colour";
    };

    tap(QStringLiteral("Other"));
    tap(QStringLiteral("Settings (On/Off)"));
    settle(300);
    shot(QStringLiteral("switch-icons"));
    expectOneColour("Settings (On/Off)");
    QTest::keyClick(top(), Qt::Key_Escape);
    settle(300);

    // The verse menu ends on Cancel, which keeps its warning colour; its Copy sub-menu has no such row.
    MyBibleDictTextWidget* verse = verseWidget(43, 1, 1);
    ASSERT_NE(verse, nullptr);
    const QPoint point = verse->characterRect(verse->plainText().indexOf(QStringLiteral("beginning")) + 1).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, verse->mapToGlobal(point));
    QApplication::sendEvent(verse, &event);
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() != nullptr; }, 10000)) << "no verse menu";
    settle(300);
    // The sub-menu's row lies down the list.
    const QString copy = MyUtil::fordit2(QStringLiteral("Copy")) + QStringLiteral(" >");
    for (int step = 0; step < 20 && !shownControl(copy); ++step) {
        for (auto* bar : top()->findChildren<QScrollBar*>())
            if (bar->isVisible() && bar->orientation() == Qt::Vertical)
                bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        settle();
    }
    tap(copy);
    settle(300);
    shot(QStringLiteral("copy-submenu-icons"));
    expectOneColour("Copy");
    QTest::keyClick(top(), Qt::Key_Escape);
    settle(300);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace gui
