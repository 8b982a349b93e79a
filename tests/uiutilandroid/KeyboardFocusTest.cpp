/*
 * Drives the keyboard through real key events and checks where the focus lands. The first test
 * feeds plain rectangles to the direction search; the others show views in an activated
 * TestScreen, set the focus on a starting widget, press keys and compare focusedName() with the
 * expected id. Each press goes to the widget that has the focus at that moment, so the steps of a
 * test build on one another and cannot be reordered. Two adapters supply list rows with different
 * tab stops, to cover lists that are longer than their view.
 */
#include "ViewTestSupport.h"

#include "uiutilandroid/Button.h"
#include "uiutilandroid/ButtonWidget.h"
#include "uiutilandroid/FocusNavigation.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/ListViewA.h"
#include "uiutilandroid/ListViewWidget.h"
#include "uiutilandroid/MyListViewAdapter.h"
#include "uiutilandroid/TextView.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

using D = FocusNavigation::Direction;

/// A tap text that logs its name.
std::shared_ptr<TextView> tapText(const QString& name, QStringList& log)
{
    // The listener keeps a reference to the log, so the log has to outlive the view. The fixed 60
    // x 30 size makes neighbours line up, which the arrow key tests rely on.
    auto t = std::make_shared<TextView>();
    t->id = name;
    t->setText(name);
    t->layout_width = 60;
    t->layout_height = 30;
    t->onClickListener = [&log, name] { log << name; };
    return t;
}

std::shared_ptr<LinearLayout> row(std::initializer_list<std::shared_ptr<View>> views)
{
    auto r = std::make_shared<LinearLayout>();
    r->setOrientation(LinearLayout::HORIZONTAL);
    for (const auto& v : views)
        r->addView(v);
    return r;
}

// Climbs from the focused widget to the nearest ViewWidget with an id, because the focus may sit
// on an inner control: a focused push button is reported under the id of its Button view. Without
// such an ancestor it falls back to the object name, or to "(none)" when nothing has the focus.
QString focusedName()
{
    QWidget* f = QApplication::focusWidget();
    for (QWidget* w = f; w; w = w->parentWidget())
        if (auto* v = qobject_cast<ViewWidget*>(w); v && v->id())
            return *v->id();
    return f ? f->objectName() : QStringLiteral("(none)");
}

// Sends the key to whatever has the focus now, then settles so that the next check sees the
// result. The assertion leaves only this helper when nothing is focused; the calling test records
// the failure and carries on.
void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget* f = QApplication::focusWidget();
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f, Qt::Key(key), mods);
    TestScreen::settle();
}

// Rows of one tap text each, made afresh at every build.
class TapRows : public MyListViewAdapter {
public:
    using MyListViewAdapter::MyListViewAdapter;
    ViewWidget* getView(int position, ViewState* state) override
    {
        auto r = std::make_shared<LinearLayout>();
        r->layout_width = View::MATCH_PARENT;
        r->layout_height = 30;
        // The id comes from the position, so a row made afresh by a rebuild still answers to the
        // same name in focusedName(). The text gets no id, which makes a search from inside the
        // row end at the row.
        r->id = QStringLiteral("row%1").arg(position);
        auto text = std::make_shared<TextView>();
        text->setText(getItem(position).toString());
        r->addView(text);
        // The click is attached before the row is built, so that the widget is built from a view
        // that already has its tap action.
        initOnItemClick(r.get(), position, state);
        return r->buildCustomWidget(state);
    }
};

// Rows of two tap texts, but every fifth row from the third on has only plain text.
class PairRows : public MyListViewAdapter {
public:
    using MyListViewAdapter::MyListViewAdapter;
    // Unlike TapRows, this does not call initOnItemClick(), so the tab stops are the texts and not
    // the row around them.
    ViewWidget* getView(int position, ViewState* state) override
    {
        auto r = std::make_shared<LinearLayout>();
        r->setOrientation(LinearLayout::HORIZONTAL);
        r->layout_width = View::MATCH_PARENT;
        r->layout_height = 30;
        for (const char* name : {"a", "b"}) {
            auto text = std::make_shared<TextView>();
            text->id = QString::fromLatin1(name) + QString::number(position);
            text->setText(*text->id);
            text->layout_width = 60;
            // Among 20 rows, positions 2, 7, 12 and 17 get no listener and so offer no tab stop.
            // An empty listener is enough to make the other texts focusable.
            if (position % 5 != 2)
                text->onClickListener = [] {};
            r->addView(text);
        }
        return r->buildCustomWidget(state);
    }
};

} // namespace

TEST(FocusNavigation, NearestInDirection)
{
    // A 3 x 3 grid of 40 x 20 cells, 2 apart, and one cell far to the right of the top row.
    QList<QRect> cells;
    // Cells are added row by row, so an index is r * 3 + c: cell 5 is row 1, column 2, at (84,
    // 22). The cases below depend on this order.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            cells << QRect(c * 42, r * 22, 40, 20);
    cells << QRect(400, 0, 40, 20); // 9
    cells << QRect(90, 200, 40, 20); // 10: far below the grid, under its right column
    cells << QRect(0, 100, 20, 20);  // 11: below the grid, under its left column
    struct Case {
        int from;
        D direction;
        int expected;
    };
    // The expected value is an index into cells, or -1 when nothing lies that way. The starting
    // cell is itself in the list and must not be picked. For 9 going down no cell is in line;
    // measured between centres, cell 5 costs 2 * 22 + 316 = 360, cell 8 costs 2 * 44 + 316 = 404
    // and cell 10 costs 2 * 200 + 310 = 710, so 5 wins.
    const Case cases[] = {
        {4, D::Right, 5}, {4, D::Left, 3}, {4, D::Up, 1}, {4, D::Down, 7},
        {0, D::Up, -1},   {0, D::Left, -1}, {6, D::Left, -1},
        // Past the row's end: the cell in line, however far.
        {2, D::Right, 9},
        // Below the last row: the cell in line wins over a nearer one that is not.
        {8, D::Down, 10}, {6, D::Down, 11},
        // Nothing in line: the nearest, counting a step along twice as much as across.
        {9, D::Left, 2},  {9, D::Down, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FocusNavigation::nearestInDirection(cells[c.from], cells, c.direction), c.expected)
            << c.from << " " << int(c.direction);
    EXPECT_EQ(FocusNavigation::directionOfKey(Qt::Key_Down), D::Down);
    // Tab has no direction; it follows the tab order instead of the geometry.
    EXPECT_FALSE(FocusNavigation::directionOfKey(Qt::Key_Tab));
}

TEST(KeyboardFocus, TapViewsTakeTabArrowsAndEnter)
{
    QStringList log;
    auto a = tapText(QStringLiteral("a"), log);
    auto b = tapText(QStringLiteral("b"), log);
    auto plain = std::make_shared<TextView>();
    plain->id = QStringLiteral("plain");
    plain->setText(QStringLiteral("plain"));
    auto c = tapText(QStringLiteral("c"), log);
    c->layout_width = 120; // under both a and b
    c->onLongClickListener = [&log] { log << QStringLiteral("c long"); };
    // A tap row around a real button leaves the focus to the button.
    auto button = std::make_shared<Button>();
    button->id = QStringLiteral("button");
    button->text = QStringLiteral("Go");
    button->onClickListener = [&log] { log << QStringLiteral("button"); };
    auto wrapper = row({button});
    wrapper->id = QStringLiteral("wrapper");
    wrapper->onClickListener = [&log] { log << QStringLiteral("wrapper"); };

    auto column = std::make_shared<LinearLayout>();
    column->setOrientation(LinearLayout::VERTICAL);
    column->addView(row({a, b, plain}));
    column->addView(row({c}));
    column->addView(wrapper);
    TestScreen screen(column);
    screen.activate();

    // Qt::TabFocus takes the focus from the keyboard but not from a mouse click, so tapping a view
    // does not move the focus to it.
    EXPECT_EQ(a->widget()->focusPolicy(), Qt::TabFocus);
    EXPECT_EQ(plain->widget()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(wrapper->widget()->focusPolicy(), Qt::NoFocus);

    a->widget()->setFocus(Qt::TabFocusReason);
    TestScreen::settle();
    // The pointer is kept so that the same frame can be checked again once the focus has moved on
    // to b.
    auto* frame = a->widget()->findChild<QWidget*>(QStringLiteral("focusFrame"));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());

    press(Qt::Key_Right);
    EXPECT_EQ(focusedName(), QStringLiteral("b"));
    EXPECT_FALSE(frame->isVisible());
    press(Qt::Key_Right); // the plain text is passed over and nothing lies beyond
    EXPECT_EQ(focusedName(), QStringLiteral("b"));
    press(Qt::Key_Down);
    EXPECT_EQ(focusedName(), QStringLiteral("c"));
    press(Qt::Key_Return);
    press(Qt::Key_Space);
    press(Qt::Key_Menu);
    press(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), QStringLiteral("button"));
    press(Qt::Key_Enter);
    press(Qt::Key_Up);
    EXPECT_EQ(focusedName(), QStringLiteral("c"));
    press(Qt::Key_Backtab);
    EXPECT_EQ(focusedName(), QStringLiteral("b"));
    // Return and Space each click c, Menu runs its long click, and Enter clicks the button. The
    // wrapper's listener does not appear, so the button's key press is not also counted as a tap
    // on the row around it.
    EXPECT_EQ(log, (QStringList{QStringLiteral("c"), QStringLiteral("c"), QStringLiteral("c long"),
                                QStringLiteral("button")}));

    // A view that loses its tap actions leaves the Tab order.
    screen.setState([&] { b->onClickListener = nullptr; });
    TestScreen::settle();
    EXPECT_EQ(b->widget()->focusPolicy(), Qt::NoFocus);
}

TEST(KeyboardFocus, ALayerOverTheWholeWindowKeepsTheKeyboard)
{
    QStringList log;
    auto under = tapText(QStringLiteral("under"), log);
    TestScreen screen(row({under}));
    screen.activate();

    // A modal layer: a child of the window covering it, with two tap views.
    auto first = tapText(QStringLiteral("first"), log);
    auto second = tapText(QStringLiteral("second"), log);
    auto content = row({first, second});
    ViewState layerState;
    auto* layer = new QWidget(&screen.window);
    // The layer is sized to the window by hand, since it is a plain child and no layout of the
    // window manages it. Covering the whole window is what puts the view beneath out of reach.
    layer->setGeometry(screen.window.rect());
    auto* layerLayout = new ViewLayout(ViewLayout::Mode::Fill, layer);
    layerLayout->setWidgets({content->buildCustomWidget(&layerState)});
    layer->show();
    layer->raise();
    TestScreen::settle();

    EXPECT_TRUE(FocusNavigation::isReachable(first->widget()));
    EXPECT_FALSE(FocusNavigation::isReachable(under->widget()));
    first->widget()->setFocus(Qt::TabFocusReason);
    // Two views and three presses: the third step shows that Tab wraps around inside the layer
    // instead of escaping to the window. It also leaves the focus on second for the next check.
    for (const char* expected : {"second", "first", "second"}) {
        press(Qt::Key_Tab);
        EXPECT_EQ(focusedName(), QLatin1String(expected));
    }
    press(Qt::Key_Down); // the view under the layer lies below, out of reach
    EXPECT_EQ(focusedName(), QStringLiteral("second"));

    // Gone: the window is whole again.
    delete layer;
    TestScreen::settle();
    EXPECT_TRUE(FocusNavigation::isReachable(under->widget()));
}

TEST(KeyboardFocus, ArrowsWalkAListPastItsBuiltRowsAndARebuildKeepsTheRow)
{
    auto list = std::make_shared<ListViewA>();
    auto adapter = std::make_shared<TapRows>(list.get());
    for (int i = 0; i < 200; ++i)
        adapter->add(QStringLiteral("Item %1").arg(i));
    list->adapter = adapter;
    QList<int> clicked;
    list->onItemClickListener = [&clicked](int position) { clicked << position; };
    TestScreen screen(list);
    screen.activate();
    auto* w = static_cast<ListViewWidget*>(list->widget());
    // Guards the premise of the test: row 40 must not exist yet, or the arrow keys would never
    // have to get rows built on the way.
    ASSERT_FALSE(w->builtRows().contains(40));

    w->rowWidget(0)->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 40; ++i)
        press(Qt::Key_Down);
    EXPECT_EQ(focusedName(), QStringLiteral("row40"));
    EXPECT_GT(w->scrollArea()->verticalScrollBar()->value(), 0);
    const QRect viewport = w->scrollArea()->viewport()->rect();
    const QWidget* focused = QApplication::focusWidget();
    // The row is mapped into viewport coordinates and must fit entirely, so a row that is only
    // partly scrolled into view fails.
    EXPECT_TRUE(viewport.contains(QRect(focused->mapTo(w->scrollArea()->viewport(), QPoint(0, 0)), focused->size())));
    press(Qt::Key_Return);
    EXPECT_EQ(clicked, QList<int>{40});

    // The rebuild makes new row views, yet the focus has to stay at the same position. The
    // following Up press shows that the restored focus also works as a starting point.
    screen.rebuild();
    EXPECT_EQ(focusedName(), QStringLiteral("row40"));
    press(Qt::Key_Up);
    EXPECT_EQ(focusedName(), QStringLiteral("row39"));
    // The first row: nothing above.
    w->scrollToRow(0);
    TestScreen::settle();
    w->rowWidget(0)->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Up);
    EXPECT_EQ(focusedName(), QStringLiteral("row0"));
}

TEST(KeyboardFocus, TabWalksEveryRowOfAListLongerThanItsViewThenLeavesIt)
{
    constexpr int kRows = 20;
    struct Case {
        const char* name;
        // A factory and not a finished adapter, because each adapter is tied to the list made for
        // its own case.
        std::function<std::shared_ptr<MyListViewAdapter>(ListViewA*)> adapter;
        /// The tab stops of a row in order.
        std::function<QStringList(int)> stops;
    };
    const Case cases[] = {
        {"rows that take the focus", [](ListViewA* l) { return std::make_shared<TapRows>(l); },
         [](int i) { return QStringList{QStringLiteral("row%1").arg(i)}; }},
        {"two controls a row, every fifth row none",
         [](ListViewA* l) { return std::make_shared<PairRows>(l); },
         [](int i) {
             // Mirrors the rule in PairRows::getView() and has to change with it: after b1 the
             // next stop is a3, as row 2 has none.
             return i % 5 == 2 ? QStringList() : QStringList{QStringLiteral("a%1").arg(i), QStringLiteral("b%1").arg(i)};
         }},
    };
    for (const Case& c : cases) {
        QStringList log;
        auto before = tapText(QStringLiteral("before"), log);
        auto after = tapText(QStringLiteral("after"), log);
        auto list = std::make_shared<ListViewA>();
        auto adapter = c.adapter(list.get());
        for (int i = 0; i < kRows; ++i)
            adapter->add(QStringLiteral("Item %1").arg(i));
        list->adapter = adapter;
        list->onItemClickListener = [](int) {};
        list->layout_width = View::MATCH_PARENT;
        // Room for five rows of 30, so most of the 20 rows start outside the view and Tab has to
        // bring them in.
        list->layout_height = 150;
        auto column = std::make_shared<LinearLayout>();
        column->setOrientation(LinearLayout::VERTICAL);
        column->addView(before);
        column->addView(list);
        column->addView(after);
        TestScreen screen(column);
        screen.activate();
        auto* w = static_cast<ListViewWidget*>(list->widget());
        ASSERT_FALSE(w->builtRows().contains(kRows - 1)) << c.name;

        QStringList forward;
        for (int i = 0; i < kRows; ++i)
            forward << c.stops(i);
        const QStringList backward(forward.crbegin(), forward.crend());
        // Each step's focus, marked when it lies in the list but out of its view.
        auto walk = [&](int key, Qt::KeyboardModifiers mods) {
            QStringList names;
            // One press more than there are stops, so the last one leaves the list: 20 stops take
            // 21 presses, and the paired rows have 16 * 2 = 32 stops and take 33.
            for (qsizetype i = 0; i <= forward.size(); ++i) {
                press(key, mods);
                const QWidget* f = QApplication::focusWidget();
                QString name = focusedName();
                if (f && w->isAncestorOf(f)) {
                    const QWidget* vp = w->scrollArea()->viewport();
                    // The suffix makes the name differ from the expected one, so a stop that gets
                    // the focus while out of view fails the comparison.
                    if (!vp->rect().contains(QRect(f->mapTo(vp, QPoint(0, 0)), f->size())))
                        name += QStringLiteral(" (hidden)");
                }
                names << name;
            }
            return names.join(QLatin1Char(' ')).toStdString();
        };
        auto joined = [](const QStringList& names) { return names.join(QLatin1Char(' ')).toStdString(); };

        before->widget()->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(walk(Qt::Key_Tab, Qt::NoModifier), joined(forward + QStringList{QStringLiteral("after")})) << c.name;
        // This walk starts on the view after the list, where the forward walk ended, so the two
        // have to run in this order.
        EXPECT_EQ(walk(Qt::Key_Backtab, Qt::ShiftModifier), joined(backward + QStringList{QStringLiteral("before")}))
            << c.name;
        EXPECT_TRUE(log.isEmpty()) << c.name;
    }
}
