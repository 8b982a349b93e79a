// A reader follows Paul's voyage on the map beside the Bible: jumps to a
// verse from a place's pop-up, searches a place, turns the map's chapter and
// switches to night colours.

#include "gui/GuiFixture.h"
#include "support/DefaultContent.h"

#include "bible/MyBiblePanel.h"
#include "bible/MyBiblePanelUtil.h"
#include "download/MyDownloadActivity.h"
#include "download/MyDownloadHost.h"
#include "map/MapModuleFixture.h"
#include "map/MyMapDialog.h"
#include "map/MyMapInternalPanel.h"
#include "map/MyMapInternalPanelWidget.h"
#include "map/MyMapPanel.h"
#include "map/MyMapTileServer.h"
#include "map/MyStackMapSubPanel.h"
#include "stackpanel/MyHomePageUtil.h"
#include "svg/SVGCircleElement.h"
#include "svg/SVGDoc.h"
#include "uiutil/MyTitleLayout.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/CheckBoxWidget.h"
#include "uiutilandroid/CheckMarkRow.h"
#include "uiutilandroid/EditTextWidget.h"
#include "uiutilandroid/TextViewWidget.h"
#include "util/LegacyExtensions.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace gui {

namespace {

struct Place {
    const char* name;
    double lat;
    double lon;
    bool region;
    std::initializer_list<std::pair<int, int>> verses;  // chapter, verse of Acts
};

// Our own table's positions; Rome is a capital, its name ends in ">".
const Place kPlaces[] = {{"Sidon", 33.56, 35.37, false, {{27, 3}}},
                         {"Myra", 36.26, 29.98, false, {{27, 5}}},
                         {"Alexandria", 31.2, 29.92, false, {{27, 6}, {28, 11}}},
                         {"Italy", 42.5, 12.8, true, {{27, 1}, {27, 6}}},
                         {"Crete", 35.2, 24.9, true, {{27, 7}}},
                         {"Melita", 35.9, 14.45, false, {{28, 1}}},
                         {"Syracuse", 37.07, 15.28, false, {{28, 12}}},
                         {"Rhegium", 38.11, 15.65, false, {{28, 13}}},
                         {"Puteoli", 40.82, 14.12, false, {{28, 13}}},
                         {"Rome>", 41.89, 12.49, false, {{28, 14}, {28, 16}}}};

} // namespace

class MapPlaces : public GuiTest {
protected:
    /// Whether the map comes to show the search's checked place first among its places.
    bool showsSearchedPlaceFirst(const QString& name)
    {
        return QTest::qWaitFor(
            [&] {
                const auto& places = map()->getOneChapterSVGDoc()->svgCircleElementV;
                return !places.empty() && places.front()->name == name;
            },
            5000);
    }
    void SetUp() override
    {
        GuiTest::SetUp();
        const QString folder = MyDbUtil::getDatabasePath() + QLatin1Char('/');
        ModuleKindWriter::Bible acts = bible(QStringLiteral("KJV"), QStringLiteral("en"), true);
        for (int chapter : {27, 28})
            for (int v = 1; v <= (chapter == 27 ? 44 : 31); ++v)
                acts.verses.append(
                    verse(44, chapter, v, QStringLiteral("Acts %1 verse %2 of the voyage.").arg(chapter).arg(v)));
        ModuleKindWriter::bible(acts).write(folder + QStringLiteral("KJV.bbl"));

        MapModuleBuilder relief(QStringLiteral("TestRelief"), QStringLiteral("Relief"));
        relief.addTile(0, 0, 0, MapModuleBuilder::solidPng(QColor(0xEE, 0xE5, 0xCC)));
        relief.write(folder + QStringLiteral("relief.map"));
        MapModuleBuilder places(QStringLiteral("BibleMaps"), QStringLiteral("Places of the Bible"));
        const int layer = places.addLayer(QStringLiteral("Places"), false);
        for (const Place& p : kPlaces) {
            const int id = places.addPlace(layer, QString::fromLatin1(p.name), p.lat, p.lon,
                                           placeStyle(p.region ? -1 : 0, p.region ? 15 : 14));
            for (const auto& [chapter, number] : p.verses)
                places.addVerse(layer, id, 44, chapter, number);
        }
        places.write(folder + QStringLiteral("places.map"));
    }

    /// The reader's start: that chapter of Acts, then the map beside the
    /// Bible from the strip of panel buttons.
    void startOnTheMap(int chapter)
    {
        start(QStringLiteral("KJV"), 44, chapter, 1);
        click(find(QStringLiteral("panelButtonMAP"), window()));
        waitForMap(chapter);
    }

    std::shared_ptr<MyStackMapSubPanel> map() { return MyMapPanel::ofMapPanel(); }

    MyMapCanvas* canvas()
    {
        for (auto* c : window()->findChildren<MyMapCanvas*>(QStringLiteral("mapCanvas")))
            if (c->isVisible() && c->width() > 200 && c->height() > 200)
                return c;
        return nullptr;
    }

    /// Waits until the map shows its verse, painted with its tiles.
    void waitForMap(int chapter)
    {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                auto sub = map();
                if (!sub || !sub->getVerseParam() || sub->getVerseParam()->chapter != chapter || !canvas())
                    return false;
                canvas()->grab();
                const auto& view = *sub->getMapInternalPanel();
                return !view.isPreparing() && view.getPendingLoads().empty() && view.getLabelBoxes() &&
                       !view.getLabelBoxes()->empty();
            },
            15000))
            << "map " << bool(map()) << " verse "
            << (map() && map()->getVerseParam() ? map()->getVerseParam()->chapter : -1) << " canvas " << bool(canvas());
        settle(200);
    }

    /// Where a place of the "Chapter" layer lies in the view, in pixels.
    std::optional<QPoint> onScreen(const QString& name)
    {
        const auto& view = *map()->getMapInternalPanel();
        for (const auto& p : map()->getOneChapterSVGDoc()->svgCircleElementV)
            if (p->name == name)
                return QPoint(int(MyMapTileServer::lonX2position(p->lonX, view.getZoom()) - view.mapPositionX()),
                              int(MyMapTileServer::latY2position(p->latY, view.getZoom()) - view.mapPositionY()));
        return std::nullopt;
    }

    /// The middle of a place's drawn label.
    std::optional<QPoint> labelOf(const QString& name)
    {
        canvas()->grab();
        for (const MyMapRectangle& box : *map()->getMapInternalPanel()->getLabelBoxes())
            if (auto p = box.owner.lock(); p && p->name == name && box.right - box.left > 8)
                return QPoint(int((box.left + box.right) / 2), int((box.top + box.bottom) / 2));
        return std::nullopt;
    }

    /// Taps the map toolbar's button of that object name.
    void tapMapButton(const char* name)
    {
        QWidget* button = find(QString::fromLatin1(name), window());
        ASSERT_TRUE(button) << name;
        click(button);
        settle(300);
    }

    /// How much darker (below 0: lighter) the scale bar's line is than the land it lies on.
    int scaleBarContrast(const QImage& picture, const QColor& land)
    {
        const int y = map()->getMapInternalPanel()->getHeight() - 35;
        int darkest = 255;
        int lightest = 0;
        for (int dy = -1; dy <= 0; ++dy) {
            const int l = QColor(picture.pixel(30, y + dy)).lightness();
            darkest = std::min(darkest, l);
            lightest = std::max(lightest, l);
        }
        const int below = land.lightness() - darkest;
        const int above = lightest - land.lightness();
        return below >= above ? below : -above;
    }

    /// How well the credit line's letters stand out from what borders them: the median, over
    /// the letters' brightest pixels, of the best WCAG ratio to a pixel two steps away.
    double creditContrast(const QImage& picture)
    {
        const auto& view = *map()->getMapInternalPanel();
        QFont font(view.getCreditFont());
        font.setPixelSize(8);
        const QFontMetrics metrics(font);
        const int w = metrics.horizontalAdvance(MyMapInternalPanel::creditText());
        const QRect box(view.getWidth() - w - 20, view.getHeight() - 20 - metrics.height(), w, metrics.height());
        auto lum = [&](int x, int y) {
            const QColor c = QColor::fromRgb(picture.pixel(x, y));
            auto ch = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
        };
        double brightest = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                brightest = std::max(brightest, lum(x, y));
        std::vector<double> ratios;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                if (lum(x, y) < brightest * 0.9)
                    continue;
                double best = 1;
                for (int dy = -2; dy <= 2; dy += 2)
                    for (int dx = -2; dx <= 2; dx += 2)
                        best = std::max(best, (lum(x, y) + 0.05) / (lum(x + dx, y + dy) + 0.05));
                ratios.push_back(best);
            }
        if (ratios.empty())
            return 1;
        std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
        return ratios[ratios.size() / 2];
    }

    /// The land of the relief and the scale bar on it, in day or in night colours.
    void expectMapColours(bool night)
    {
        SCOPED_TRACE(night ? "night" : "day");
        const QImage picture = canvas()->grab().toImage();
        const QColor land = dominantColour(picture);
        EXPECT_EQ(isDark(land), night) << "the land is " << land.name().toStdString();
        // Dark on the day's light land, light on the night's dark one.
        const int contrast = scaleBarContrast(picture, land);
        if (night)
            EXPECT_LT(contrast, -40) << "the scale bar is not light on the dark land";
        else
            EXPECT_GT(contrast, 40) << "the scale bar is not dark on the light land";
        EXPECT_GE(creditContrast(picture), 4.5) << "the credit line fades into the land";
        // The places keep their colours over the dimmed relief.
        for (const auto& p : map()->getOneChapterSVGDoc()->svgCircleElementV) {
            const auto at = onScreen(p->name);
            if (at && p->data && p->data->fillColor && p->isVisible) {
                EXPECT_EQ(QColor(picture.pixel(at->x() + 2, at->y() + 2)).rgb(),
                          LegacyExtensions::toColor(*p->data->fillColor).rgb())
                    << p->name.toStdString() << "'s dot";
            }
        }
    }

    /// The Places layer, off as it starts, turned on from its row in the Layers dialog.
    void turnOnThePlacesLayer(int chapter)
    {
        tapMapButton("mapLayersButton");
        CheckBoxWidget* layer = nullptr;
        for (auto* box : top()->findChildren<CheckBoxWidget*>(QStringLiteral("mapRowCheck")))
            for (auto* text : box->parentWidget()->findChildren<TextViewWidget*>())
                if (box->isVisible() && text->label() && text->label()->text().trimmed() == QLatin1String("Places"))
                    layer = box;
        ASSERT_NE(layer, nullptr);
        ASSERT_FALSE(layer->row()->isOn());
        click(layer->row());
        tap(MyUtil::fordit2(QStringLiteral("Ok")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !top(); }, 5000));
        ASSERT_NO_FATAL_FAILURE(waitForMap(chapter));
        ASSERT_TRUE(map()->getPlacesSVGDoc() && map()->getPlacesSVGDoc()->isVisible);
    }

    /// The rows of the place search's list as they read: its headings, its hits and what it says.
    QStringList searchRows()
    {
        QStringList rows;
        if (QWidget* list = find(QStringLiteral("mapSearchList")))
            for (auto* text : list->findChildren<TextViewWidget*>())
                if (text->isVisible() && text->label())
                    rows << text->label()->text().trimmed();
        return rows;
    }

    /// The visible search field of the Search dialog.
    /// The place search opened from the map's button; its field.
    QLineEdit* openPlaceSearch()
    {
        tapMapButton("mapSearchButton");
        return searchField();
    }
    QLineEdit* searchField()
    {
        for (auto* f : top()->findChildren<EditTextWidget*>())
            if (f->isVisible() && f->lineEdit())
                return f->lineEdit();
        return nullptr;
    }
};

// From a place's pop-up to its verse: the verse's places come into view with
// room around them, whatever the user had zoomed into.
TEST_F(MapPlaces, AVerseFromAPlacePopupBringsItsPlacesIntoView)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheMap(27));
    // The reader zooms in on Alexandria with the wheel.
    for (int step = 0; step < 2; ++step) {
        const auto at = onScreen(QStringLiteral("Alexandria"));
        ASSERT_TRUE(at);
        const int zoom = map()->getMapInternalPanel()->getZoom();
        QWheelEvent up(QPointF(*at), canvas()->mapToGlobal(QPointF(*at)), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(canvas(), &up);
        ASSERT_TRUE(QTest::qWaitFor([&] { return map()->getMapInternalPanel()->getZoom() != zoom; }, 5000));
        ASSERT_NO_FATAL_FAILURE(waitForMap(27));
    }
    const auto label = labelOf(QStringLiteral("Alexandria"));
    ASSERT_TRUE(label);
    QTest::mouseClick(canvas(), Qt::RightButton, {}, *label);
    settle(300);
    QWidget* verseRow = nullptr;
    for (auto* l : window()->findChildren<TextViewWidget*>(QStringLiteral("toolbar_menu_chooser_label")))
        if (l->isVisible() && l->label() && l->label()->text().startsWith(MyUtil::fordit2(QStringLiteral("Verse"))))
            verseRow = l;
    ASSERT_NE(verseRow, nullptr);
    click(verseRow);
    ASSERT_TRUE(QTest::qWaitFor([&] { return map()->getVerseParam() && map()->getVerseParam()->verse == 6; }, 5000));
    ASSERT_NO_FATAL_FAILURE(waitForMap(27));
    shot(QStringLiteral("map-verse-from-popup"));
    const auto& view = *map()->getMapInternalPanel();
    for (const char* name : {"Alexandria", "Italy"}) {
        const auto at = onScreen(QString::fromLatin1(name));
        ASSERT_TRUE(at) << name;
        EXPECT_GE(at->x(), 40) << name << " at zoom " << view.getZoom();
        EXPECT_LE(at->x(), view.getWidth() - 40) << name << " at zoom " << view.getZoom();
        EXPECT_GE(at->y(), 40) << name;
        EXPECT_LE(at->y(), view.getHeight() - 40) << name;
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A name whose dot lies at an edge of the map is drawn whole inside it: slid in from the right or
// left edge, under its dot at the top ("Damascu" was cut at the right edge). The map is dragged
// with the mouse until the dot lies a few pixels from that edge.
TEST_F(MapPlaces, ANameAtTheEdgeOfTheMapIsDrawnWhole)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheMap(27));
    const auto& view = *map()->getMapInternalPanel();
    struct Case {
        const char* name;
        const char* edge;
    };
    // Alexandria has no neighbour under it to take the room a name moved down needs.
    const Case cases[] = {{"Sidon", "right"}, {"Italy", "left"}, {"Alexandria", "top"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.name) + " at the " + k.edge);
        const QString name = QString::fromLatin1(k.name);
        const auto at = onScreen(name);
        ASSERT_TRUE(at);
        const int w = view.getWidth();
        const int h = view.getHeight();
        const QPoint target = k.edge == std::string("right")  ? QPoint(w - 6, h / 2)
                              : k.edge == std::string("left") ? QPoint(6, h / 2)
                                                              : QPoint(w / 2, 8);
        // From a point clear of the places, in small steps as a hand drags.
        const QPoint from(w / 2, h - 60);
        const QPoint by = target - *at;
        QTest::mousePress(canvas(), Qt::LeftButton, {}, from);
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(canvas(), from + by * i / 10, 10);
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, from + by);
        settle(300);
        ASSERT_NO_FATAL_FAILURE(waitForMap(27));
        const auto dot = onScreen(name);
        ASSERT_TRUE(dot);
        ASSERT_LE((*dot - target).manhattanLength(), 4) << "the drag left the dot at " << dot->x() << "," << dot->y();
        canvas()->grab();
        std::optional<MyMapRectangle> label;
        for (const MyMapRectangle& box : *view.getLabelBoxes())
            if (auto p = box.owner.lock(); p && p->name == name && !box.isDot)
                label = box;
        ASSERT_TRUE(label) << "no label drawn";
        EXPECT_GE(label->left, 0);
        EXPECT_LE(label->right, w);
        EXPECT_GE(label->top, 0);
        EXPECT_LE(label->bottom, h);
        shot(QStringLiteral("map-name-at-the-") + QString::fromLatin1(k.edge));
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Where the chapter's places crowd at a small zoom, each still shows its dot,
// and a name crowded out above its dot goes beside it: Rome, a capital, next
// to Puteoli; Syracuse over Melita.
TEST_F(MapPlaces, EveryPlaceOfTheChapterShowsWhereTheyCrowd)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheMap(28));
    shot(QStringLiteral("map-acts-28"));
    const auto& view = *map()->getMapInternalPanel();
    // The map shown for the first time is fitted to its size on the screen, not to an assumed one.
    const int firstZoom = view.getZoom();
    const QPoint firstPosition = view.getMapPosition();
    // Whatever the zoom, every place has its dot; from zoom 4 on, the crowded names find room too.
    for (const bool named : {false, true}) {
        if (named) {
            // Back and forth again: the chapter is fitted to the map as it is laid out now.
            tapMapButton("mapPrevChapterButton");
            ASSERT_NO_FATAL_FAILURE(waitForMap(27));
            tapMapButton("mapNextChapterButton");
            ASSERT_NO_FATAL_FAILURE(waitForMap(28));
            // The fitting halves and doubles its box on the way to the zoom,
            // so where it came from may move it by a pixel or two.
            EXPECT_EQ(view.getZoom(), firstZoom);
            EXPECT_LE((view.getMapPosition() - firstPosition).manhattanLength(), 4)
                << view.getMapPosition().x() << "," << view.getMapPosition().y() << " first "
                << firstPosition.x() << "," << firstPosition.y();
        }
        SCOPED_TRACE("zoom " + std::to_string(view.getZoom()) + " in " + std::to_string(view.getWidth()) + " x " +
                     std::to_string(view.getHeight()));
        const QImage picture = canvas()->grab().toImage();
        QStringList names;
        for (const auto& p : map()->getOneChapterSVGDoc()->svgCircleElementV) {
            names << p->name;
            const auto at = onScreen(p->name);
            ASSERT_TRUE(at);
            ASSERT_TRUE(p->data && p->data->fillColor);
            EXPECT_EQ(QColor(picture.pixel(at->x() + 2, at->y() + 2)).rgb(),
                      LegacyExtensions::toColor(*p->data->fillColor).rgb())
                << p->name.toStdString() << "'s dot";
            bool labelled = false;
            for (const MyMapRectangle& box : *view.getLabelBoxes())
                labelled = labelled || (!box.isDot && box.owner.lock() == p);
            if (named && (p->name == QLatin1String("Rome>") || p->name == QLatin1String("Syracuse") ||
                          p->name == QLatin1String("Puteoli"))) {
                EXPECT_TRUE(labelled) << p->name.toStdString() << "'s name";
            }
        }
        EXPECT_TRUE(names.contains(QStringLiteral("Rome>"))) << names.join(' ').toStdString();
        EXPECT_TRUE(names.contains(QStringLiteral("Syracuse")));
    }
    shot(QStringLiteral("map-acts-28-zoom-4"));
}

// A place found by its name is listed as it reads and shown with its red dot,
// a capital too.
TEST_F(MapPlaces, ASearchedCapitalIsListedWithoutItsMarkAndShownInRed)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheMap(28));
    tapMapButton("mapSearchButton");
    auto* field = find<EditTextWidget>(QString(), top());
    for (auto* f : top()->findChildren<EditTextWidget*>())
        if (f->isVisible())
            field = f;
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field->lineEdit(), QStringLiteral("rome"));
    tap(MyUtil::fordit2(QStringLiteral("Start_search")));
    settle(300);
    QStringList listed;
    for (auto* l : top()->findChildren<TextLabel*>())
        if (l->isVisible() && l->text().contains(QStringLiteral(" / ")))
            listed << l->text();
    EXPECT_EQ(listed, QStringList{QStringLiteral("Rome / Places")});
    // Checked and confirmed.
    auto* tick = find<CheckBoxWidget>(QStringLiteral("mapRowCheck"));
    ASSERT_NE(tick, nullptr);
    click(tick->row());
    tap(MyUtil::fordit2(QStringLiteral("Ok")));
    ASSERT_TRUE(showsSearchedPlaceFirst(QStringLiteral("Rome>")));
    ASSERT_NO_FATAL_FAILURE(waitForMap(28));
    const auto rome = onScreen(QStringLiteral("Rome>"));
    ASSERT_TRUE(rome);
    const QImage picture = canvas()->grab().toImage();
    int red = 0;
    for (int y = rome->y() - 3; y <= rome->y() + 7; ++y)
        for (int x = rome->x() - 3; x <= rome->x() + 7; ++x)
        {
            const QColor c(picture.pixel(x, y));
            red += c.red() > 200 && c.green() < 110 && c.blue() < 100;
        }
    EXPECT_GE(red, 4) << "the red dot of the hit";
    shot(QStringLiteral("map-search-hit"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A place's pop-up menu walked with Down shows, by day and by night, the row that Return opens.
TEST_F(MapPlaces, DownInAPlacePopupShowsTheRowReturnOpens)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheMap(27));
    const auto focusedRow = [] {
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (w->objectName() == QLatin1String("toolbar_menu_chooser_row"))
                return w;
        return static_cast<QWidget*>(nullptr);
    };
    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night) {
            tap(QStringLiteral("Night mode: Turn on"));
            settle(800);
        }
        const auto label = labelOf(QStringLiteral("Alexandria"));
        ASSERT_TRUE(label);
        QTest::mouseClick(canvas(), Qt::RightButton, {}, *label);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return top() && top()->findChild<QWidget*>(QStringLiteral("toolbar_menu_chooser_row")); }, 5000));
        settle(400);
        QWidget* before = nullptr;
        for (int i = 0; i < 2; ++i) {
            QWidget* f = QApplication::focusWidget();
            QTest::keyClick(f ? f : top(), Qt::Key_Down);
            settle(200);
            QWidget* row = focusedRow();
            std::string chain;
            for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
                chain += std::string(w->metaObject()->className()) + ":" + w->objectName().toStdString() + " ";
            ASSERT_NE(row, nullptr) << "Down reached no row: " << chain;
            EXPECT_NE(row, before) << "Down did not move";
            bool ring = false;
            for (QWidget* w = QApplication::focusWidget(); w && !ring; w = w->parentWidget())
                for (auto* frame : w->findChildren<QWidget*>(QStringLiteral("focusFrame")))
                    ring = ring || frame->isVisible();
            EXPECT_TRUE(ring) << "nothing shows the row Down reached";
            before = row;
        }
        shot(night ? QStringLiteral("night-place-menu-down") : QStringLiteral("day-place-menu-down"));
        QTest::keyClick(top(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !top(); }, 5000));
        settle(300);
    }
}

// Night colours recolour the map where it is: the chapter the user turned to stays.
TEST_F(MapPlaces, NightColoursLeaveTheMapOnItsChapter)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheMap(27));
    tapMapButton("mapNextChapterButton");
    ASSERT_NO_FATAL_FAILURE(waitForMap(28));
    const QPoint position = map()->getMapInternalPanel()->getMapPosition();
    expectMapColours(false);
    tap(QStringLiteral("Night mode: Turn on"));
    settle(800);
    ASSERT_TRUE(map()->getVerseParam());
    EXPECT_EQ(map()->getVerseParam()->chapter, 28);
    EXPECT_EQ(map()->getMapInternalPanel()->getMapPosition(), position);
    shot(QStringLiteral("map-night"));
    expectMapColours(true);
    // A chapter the reader turns to is followed as before.
    tapMapButton("mapPrevChapterButton");
    ASSERT_NO_FATAL_FAILURE(waitForMap(27));
    auto* bible = MyBiblePanel::getInstance();
    ASSERT_NE(bible, nullptr);
    click(button(QStringLiteral("Next chapter"), window()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bible->myBiblePanelUtil->getCurrentVerse().chapter == 28; }, 5000));
    ASSERT_NO_FATAL_FAILURE(waitForMap(28));
    EXPECT_EQ(map()->getVerseParam()->chapter, 28);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A reader who left in night colours finds the map in them at the next start.
TEST_F(MapPlaces, TheMapIsInNightColoursAfterARestart)
{
    setting(QStringLiteral("NIGHTMODE"), QStringLiteral("Y"));
    ASSERT_NO_FATAL_FAILURE(startOnTheMap(28));
    shot(QStringLiteral("map-night-restart"));
    expectMapColours(true);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A reader who left the map beside a chapter finds it fitted to that chapter again at the next start.
TEST_F(MapPlaces, TheMapIsFittedToItsChapterAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheMap(27));
    const int zoom = map()->getMapInternalPanel()->getZoom();
    const QPoint position = map()->getMapInternalPanel()->getMapPosition();
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_NO_FATAL_FAILURE(waitForMap(27));
    shot(QStringLiteral("map-after-restart"));
    const auto& view = *map()->getMapInternalPanel();
    EXPECT_EQ(view.getZoom(), zoom);
    EXPECT_LE((view.getMapPosition() - position).manhattanLength(), 4)
        << view.getMapPosition().x() << "," << view.getMapPosition().y() << " before " << position.x() << ","
        << position.y();
    for (const auto& p : map()->getOneChapterSVGDoc()->svgCircleElementV) {
        const auto at = onScreen(p->name);
        ASSERT_TRUE(at);
        EXPECT_TRUE(QRect(0, 0, view.getWidth(), view.getHeight()).contains(*at)) << p->name.toStdString();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The credit line in the map's corner gives the program's web address, whole.
TEST_F(MapPlaces, TheCreditLineGivesTheProgramsAddress)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheMap(28));
    const QImage picture = canvas()->grab().toImage();
    const auto& view = *map()->getMapInternalPanel();
    QFont font(view.getCreditFont());
    font.setPixelSize(8);
    const QFontMetrics metrics(font);
    const QString address = MyHomePageUtil::getMyWWWHomePage(QStringLiteral("en"));
    const int w = metrics.horizontalAdvance(address);
    const int top = view.getHeight() - 20 - metrics.height();
    // The letters' dark halo on the light land, in each fifth of the address's room.
    for (int part = 0; part < 5; ++part) {
        int letters = 0;
        for (int y = top; y < view.getHeight() - 20; ++y)
            for (int x = view.getWidth() - 20 - w + part * w / 5; x < view.getWidth() - 20 - w + (part + 1) * w / 5;
                 ++x)
                letters += QColor(picture.pixel(x, y)).lightness() < 90;
        EXPECT_GT(letters, 0) << "nothing drawn in fifth " << part << " of " << address.toStdString();
    }
    shot(QStringLiteral("map-credit"));
}

// Zoomed out to the whole sea and further, the map keeps its scale.
TEST_F(MapPlaces, TheScaleBarStaysWhenZoomedOut)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheMap(28));
    while (map()->getMapInternalPanel()->getZoom() > 2) {
        const int zoom = map()->getMapInternalPanel()->getZoom();
        tapMapButton("mapZoomOutButton");
        ASSERT_TRUE(QTest::qWaitFor([&] { return map()->getMapInternalPanel()->getZoom() == zoom - 1; }, 5000));
        ASSERT_NO_FATAL_FAILURE(waitForMap(28));
        const QImage picture = canvas()->grab().toImage();
        EXPECT_GT(scaleBarContrast(picture, dominantColour(picture)), 40) << "no scale bar at zoom " << zoom - 1;
    }
    shot(QStringLiteral("map-zoomed-out"));
}

// The map by keys alone: Tab reaches it (a click does too), the arrows pan it
// as a desktop map pans, plus and minus zoom about its centre.
TEST_F(MapPlaces, TheArrowsPanAndPlusAndMinusZoomTheMap)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheMap(28));
    MyMapCanvas* c = canvas();
    const auto& view = *map()->getMapInternalPanel();
    for (int i = 0; i < 200 && QApplication::focusWidget() != c; ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), c) << "Tab never reaches the map";
    struct Case {
        Qt::Key key;
        int dx, dy;
    };
    const Case pans[] = {{Qt::Key_Right, 1, 0}, {Qt::Key_Left, -1, 0}, {Qt::Key_Down, 0, 1}, {Qt::Key_Up, 0, -1}};
    for (const Case& k : pans) {
        SCOPED_TRACE(QKeySequence(k.key).toString().toStdString());
        const qint64 x = view.mapPositionX(), y = view.mapPositionY();
        QTest::keyClick(QApplication::focusWidget(), k.key);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.mapPositionX() != x || view.mapPositionY() != y; }, 3000));
        EXPECT_EQ(k.dx * (view.mapPositionX() - x) >= 16, k.dx != 0);
        EXPECT_EQ(k.dy * (view.mapPositionY() - y) >= 16, k.dy != 0);
        EXPECT_EQ(view.mapPositionX() == x, k.dx == 0);
        EXPECT_EQ(view.mapPositionY() == y, k.dy == 0);
    }
    // Zooming about the centre keeps the world point under the centre in place.
    const int zoom = view.getZoom();
    const double centreX = (view.mapPositionX() + view.getWidth() / 2.0) / double(1 << zoom);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.getZoom() == zoom + 1; }, 5000));
    EXPECT_NEAR((view.mapPositionX() + view.getWidth() / 2.0) / double(1 << view.getZoom()), centreX, 1.0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.getZoom() == zoom; }, 5000));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.getZoom() == zoom - 1; }, 5000));
    // A click on the map gives it the keys back after they went elsewhere.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(c->width() / 2, c->height() / 2));
    EXPECT_EQ(QApplication::focusWidget(), c);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The place search by keys: Return in the empty field and a name no place has
// leave the field ready for the next try, the second says so; the hits' check
// boxes line up at the right edge of the list.
TEST_F(MapPlaces, PlaceSearchKeepsItsFieldAndSaysWhenNothingIsFound)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheMap(28));
    window()->activateWindow();
    QLineEdit* field = openPlaceSearch();
    ASSERT_NE(field, nullptr);
    click(field);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == field; }, 3000));
    QTest::keyClick(field, Qt::Key_Return);
    settle(300);
    EXPECT_EQ(QApplication::focusWidget(), field) << "Return in the empty field took the focus away";

    // The list itself says so, under its heading, with nothing to tick.
    // The list is built with the dialog's next frame, which may not have come yet.
    const auto ticks = [&] {
        int n = 0;
        if (QWidget* list = find(QStringLiteral("mapSearchList")))
            for (auto* tick : list->findChildren<CheckBoxWidget*>(QStringLiteral("mapRowCheck")))
                n += tick->isVisible();
        return n;
    };
    const QString nothing = MyUtil::fordit2(QStringLiteral("Nothing_found"));
    for (const QString& none : {QStringLiteral("zzz"), QStringLiteral("Иерусалим")}) {
        field->clear();
        // QTest types Latin-1 only; other letters come as a keyboard layout sends them.
        for (const QChar c : none) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
        }
        ASSERT_EQ(field->text(), none);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return searchRows().contains(nothing); }, 3000))
            << searchRows().join('|').toStdString();
        EXPECT_EQ(ticks(), 0);
        EXPECT_EQ(QApplication::focusWidget(), field) << "a search without hits took the focus away";
    }
    shot(QStringLiteral("map-search-nothing"));

    field->clear();
    QTest::keyClicks(field, QStringLiteral("r"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !searchRows().contains(nothing) && ticks() >= 3; }, 3000))
        << searchRows().join('|').toStdString();
    shot(QStringLiteral("map-search-hits"));
    QWidget* list = find(QStringLiteral("mapSearchList"));
    ASSERT_NE(list, nullptr);
    int boxes = 0;
    for (auto* tick : list->findChildren<CheckBoxWidget*>(QStringLiteral("mapRowCheck"))) {
        if (!tick->isVisible())
            continue;
        ++boxes;
        // The mark is drawn at the check box's left edge.
        const int mark = tick->mapTo(list, QPoint(0, 0)).x();
        EXPECT_GE(mark, list->width() - 80) << "a check box stands in the middle of its row";
    }
    EXPECT_GE(boxes, 3);

    // Ok with no hit ticked would show nothing: the user is told how to choose one.
    click(find(QStringLiteral("mapDialogOk")));
    EXPECT_TRUE(message().contains(QStringLiteral("Tick a place"))) << "Ok with nothing ticked passed without a word";
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The title reads as the map's verse is written, and when it takes the keyboard
// focus its ring stays clear of the first letter.
TEST_F(MapPlaces, TheTitleReadsTheVerseAndItsFocusRingLeavesTheLetters)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheMap(28));
    window()->activateWindow();
    TextViewWidget* title = nullptr;
    for (auto* w : window()->findChildren<TextViewWidget*>(QStringLiteral("titleStackTextView")))
        if (w->isVisible() && w->label() && w->label()->text().startsWith(QStringLiteral("Acts")))
            title = w;
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->label()->text(), QStringLiteral("Acts 28: (1)   "));
    title->setFocus(Qt::TabFocusReason);
    settle();
    QWidget* ring = nullptr;
    for (auto* frame : title->findChildren<QWidget*>(QStringLiteral("focusFrame")))
        if (frame->isVisible())
            ring = frame;
    ASSERT_NE(ring, nullptr) << "the title shows no focus ring";
    const int firstLetter = title->label()->mapTo(title, QPoint(0, 0)).x();
    EXPECT_GE(firstLetter, ring->geometry().left() + 3) << "the ring lies on the first letter";
    shot(QStringLiteral("map-title-focus"));
}

// The hits of a search start unticked, whether their places lie in the view or
// not: a tick asks for the hit in red on the map, and OK without one marks none.
TEST_F(MapPlaces, SearchHitsStartUntickedWhereverTheirPlacesLie)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheMap(28));
    // The places layer on, so that some hits are painted in the view.
    ASSERT_NO_FATAL_FAILURE(turnOnThePlacesLayer(28));
    int painted = 0;
    for (const auto& p : map()->getPlacesSVGDoc()->svgCircleElementV)
        painted += p->isVisible;
    ASSERT_GT(painted, 0);

    QLineEdit* field = openPlaceSearch();
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, QStringLiteral("a"));
    QTest::keyClick(field, Qt::Key_Return);
    settle(300);
    int hits = 0;
    for (auto* tick : find(QStringLiteral("mapSearchList"))->findChildren<CheckBoxWidget*>(QStringLiteral("mapRowCheck")))
        if (tick->isVisible()) {
            ++hits;
            EXPECT_FALSE(tick->row()->isOn()) << "a hit starts ticked";
        }
    EXPECT_GE(hits, 3);
    const size_t chapterPlaces = map()->getOneChapterSVGDoc()->svgCircleElementV.size();
    tap(MyUtil::fordit2(QStringLiteral("Ok")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !top(); }, 5000));
    ASSERT_NO_FATAL_FAILURE(waitForMap(28));
    EXPECT_EQ(map()->getOneChapterSVGDoc()->svgCircleElementV.size(), chapterPlaces) << "hits nobody ticked are shown";
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// After a search with hits, Tab and Shift+Tab go round the dialog's controls and
// never reach the window behind it.
TEST_F(MapPlaces, TabStaysInsideThePlaceSearchDialog)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheMap(28));
    window()->activateWindow();
    QWindow* frame = window()->window()->windowHandle();
    ASSERT_NE(frame, nullptr);
    QLineEdit* field = openPlaceSearch();
    ASSERT_NE(field, nullptr);
    click(field);
    QTest::keyClicks(field, QStringLiteral("r"));
    QTest::keyClick(field, Qt::Key_Return);
    settle(300);
    MyModalRoute* dialog = top();
    ASSERT_NE(dialog, nullptr);
    for (const bool forward : {true, false})
        for (int step = 0; step < 14; ++step) {
            QTest::keyClick(frame, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
            settle(50);
            QWidget* focus = QApplication::focusWidget();
            ASSERT_TRUE(focus && dialog->isAncestorOf(focus))
                << (forward ? "Tab " : "Shift+Tab ") << step + 1 << " put the focus on "
                << (focus ? focus->metaObject()->className() + std::string(" ") + focus->objectName().toStdString()
                          : std::string("nothing"));
        }
    EXPECT_EQ(top(), dialog);
}

// A place's pop-up opens on a held press (or a right click); a short click is the first half of
// the double click that zooms, so it opens nothing.
TEST_F(MapPlaces, AHeldPressOnANameOpensItsPopup)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheMap(27));
    const auto label = labelOf(QStringLiteral("Alexandria"));
    ASSERT_TRUE(label);
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, *label);
    settle(MyMapCanvas::kLongPressMs + 300);
    EXPECT_EQ(top(), nullptr) << "a short click opened a pop-up";
    QTest::mousePress(canvas(), Qt::LeftButton, {}, *label);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return top() && top()->findChild<QWidget*>(QStringLiteral("toolbar_menu_chooser_row")); }, 3000))
        << "a held press opened nothing";
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, *label);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Escape closes the place search from its field, after a search with hits as well as after one
// without.
TEST_F(MapPlaces, EscapeClosesThePlaceSearchFromItsField)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheMap(28));
    window()->activateWindow();
    QWindow* frame = window()->window()->windowHandle();
    ASSERT_NE(frame, nullptr);
    for (const char* typed : {"rome", "zzz"}) {
        SCOPED_TRACE(typed);
        tapMapButton("mapSearchButton");
        MyModalRoute* dialog = top();
        ASSERT_NE(dialog, nullptr);
        QLineEdit* field = searchField();
        ASSERT_NE(field, nullptr);
        click(field);
        field->clear();
        QTest::keyClicks(field, QString::fromLatin1(typed));
        QTest::keyClick(frame, Qt::Key_Return);
        settle(300);
        ASSERT_EQ(top(), dialog) << "Return closed the dialog";
        // As the keyboard sends it: to whatever holds the focus now.
        QTest::keyClick(frame, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !top(); }, 3000)) << "Escape left the dialog open";
        for (MyModalRoute* r : MyModalRoute::routesOf(window()))
            r->pop();
        settle(300);
    }
}

// After a search with hits the user types the next name straight away: the field keeps its
// cursor, Ctrl+A and the typed letters go into it and Return searches again instead of pressing Ok.
TEST_F(MapPlaces, ASecondPlaceSearchIsTypedRightAfterTheFirst)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheMap(28));
    window()->activateWindow();
    QWindow* frame = window()->window()->windowHandle();
    ASSERT_NE(frame, nullptr);
    tapMapButton("mapSearchButton");
    MyModalRoute* dialog = top();
    ASSERT_NE(dialog, nullptr);
    QLineEdit* field = searchField();
    ASSERT_NE(field, nullptr);
    click(field);
    const auto hits = [&] {
        QStringList rows;
        if (QWidget* list = find(QStringLiteral("mapSearchList")))
            for (auto* text : list->findChildren<TextViewWidget*>())
                if (text->isVisible() && text->label() && text->label()->text().contains(QStringLiteral(" / ")))
                    rows << text->label()->text().trimmed();
        return rows;
    };
    // As the keyboard sends them: to whatever holds the focus.
    for (const char key : {'s', 'y', 'r'})
        QTest::keyClick(frame, key);
    QTest::keyClick(frame, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hits().size() == 1; }, 3000)) << hits().join('|').toStdString();
    settle(300);
    EXPECT_EQ(QApplication::focusWidget(), field) << "a search with hits took the cursor from the field";
    QTest::keyClick(frame, Qt::Key_A, Qt::ControlModifier);
    for (const char key : {'r', 'o', 'm'})
        QTest::keyClick(frame, key);
    EXPECT_EQ(field->text(), QStringLiteral("rom"));
    QTest::keyClick(frame, Qt::Key_Return);
    settle(300);
    ASSERT_EQ(top(), dialog) << "Return pressed Ok";
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return hits().size() == 1 && hits().first().startsWith(QStringLiteral("Rome")); }, 3000))
        << hits().join('|').toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Search after search the dialog grows, or keeps its size, below its field: the user clicks the
// field where it stood at the first search and types the next name into it.
TEST_F(MapPlaces, ThePlaceSearchFieldStaysWhereItWasForTheNextSearch)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheMap(28));
    window()->activateWindow();
    QLineEdit* field = openPlaceSearch();
    ASSERT_NE(field, nullptr);
    QPoint aim = field->mapTo(window(), field->rect().center());
    // Many hits, none, one.
    for (const QString& name : {QStringLiteral("r"), QStringLiteral("zzz"), QStringLiteral("rome")}) {
        QWidget* under = window()->childAt(aim);
        ASSERT_NE(under, nullptr);
        click(under, under->mapFrom(window(), aim));
        ASSERT_EQ(QApplication::focusWidget(), field) << "the click for " << name.toStdString() << " missed the field";
        field->selectAll();
        QTest::keyClicks(field, name);
        tap(MyUtil::fordit2(QStringLiteral("Start_search")));
        settle(300);
        // Only a page that grew to the window's bottom edge moves up, to stay inside it.
        const QWidget* page = top()->page();
        const QPoint at = field->mapTo(window(), field->rect().center());
        if (at != aim && page->geometry().bottom() == top()->rect().bottom()) {
            EXPECT_LT(at.y(), aim.y()) << "the field moved down after searching " << name.toStdString();
            aim = at;
        } else
            EXPECT_EQ(at, aim) << "the field moved after searching " << name.toStdString();
    }
    EXPECT_EQ(field->text(), QStringLiteral("rome"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A place picked in the search keeps its red dot and its name when the user then switches on the
// layer that holds the same place; the next search's table, with nothing picked, clears it at the
// next layer change.
TEST_F(MapPlaces, APickedPlaceStaysRedOverALayerChangeUntilANewSearch)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheMap(27));
    QLineEdit* field = openPlaceSearch();
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, QStringLiteral("syr"));
    tap(MyUtil::fordit2(QStringLiteral("Start_search")));
    settle(300);
    auto* tick = find<CheckBoxWidget>(QStringLiteral("mapRowCheck"));
    ASSERT_NE(tick, nullptr);
    click(tick->row());
    tap(MyUtil::fordit2(QStringLiteral("Ok")));
    ASSERT_TRUE(showsSearchedPlaceFirst(QStringLiteral("Syracuse")));
    ASSERT_NO_FATAL_FAILURE(waitForMap(27));
    const auto redAt = [&](QPoint at) {
        const QImage picture = canvas()->grab().toImage();
        int red = 0;
        for (int y = at.y() - 3; y <= at.y() + 7; ++y)
            for (int x = at.x() - 3; x <= at.x() + 7; ++x) {
                const QColor c(picture.pixel(x, y));
                red += c.red() > 200 && c.green() < 110 && c.blue() < 100;
            }
        return red;
    };
    const auto syracuse = onScreen(QStringLiteral("Syracuse"));
    ASSERT_TRUE(syracuse);
    ASSERT_GE(redAt(*syracuse), 4) << "the hit is not red before the layer change";
    ASSERT_TRUE(labelOf(QStringLiteral("Syracuse")));

    ASSERT_NO_FATAL_FAILURE(turnOnThePlacesLayer(27));
    const auto after = onScreen(QStringLiteral("Syracuse"));
    ASSERT_TRUE(after);
    EXPECT_GE(redAt(*after), 4) << "the layer's own dot covers the red one";
    EXPECT_TRUE(labelOf(QStringLiteral("Syracuse"))) << "the hit lost its name";
    shot(QStringLiteral("map-hit-over-places-layer"));

    field = openPlaceSearch();
    ASSERT_NE(field, nullptr);
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("rome"));
    tap(MyUtil::fordit2(QStringLiteral("Start_search")));
    tap(MyUtil::fordit2(QStringLiteral("Cancel")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !top(); }, 5000));
    tapMapButton("mapLayersButton");
    tap(MyUtil::fordit2(QStringLiteral("Ok")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !top(); }, 5000));
    ASSERT_NO_FATAL_FAILURE(waitForMap(27));
    for (const auto& p : map()->getOneChapterSVGDoc()->svgCircleElementV)
        EXPECT_NE(p->name, QLatin1String("Syracuse")) << "a hit of the replaced search is still shown";
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

class MapWithoutABible : public MapPlaces {
protected:
    void SetUp() override
    {
        MapPlaces::SetUp();
        const QString folder = MyDbUtil::getDatabasePath() + QLatin1Char('/');
        for (const char* code : {"KJV", "WEB", "RV1909"})
            QFile::remove(folder + QStringLiteral("%1.bbl").arg(QLatin1String(code)));
        // Melita at the first verse of whichever chapter the map follows without a Bible.
        MapModuleBuilder places(QStringLiteral("BibleMaps"), QStringLiteral("Places of the Bible"));
        const int layer = places.addLayer(QStringLiteral("Places"), false);
        const int melita = places.addPlace(layer, QStringLiteral("Melita"), 35.9, 14.45, placeStyle(0, 14));
        const int rome = places.addPlace(layer, QStringLiteral("Rome>"), 41.89, 12.49, placeStyle(0, 14));
        for (const auto& [book, chapter] : {std::pair{43, 1}, std::pair{44, 28}}) {
            places.addVerse(layer, melita, book, chapter, 1);
            places.addVerse(layer, rome, book, chapter, 2);
        }
        places.write(folder + QStringLiteral("places.map"));
        // A site that is not there: nothing goes out to the network.
        MyDownloadHost::setRoot(QStringLiteral("http://127.0.0.1:9"));
    }
    void TearDown() override
    {
        MapPlaces::TearDown();
        MyDownloadHost::setRoot(QString());
    }
};

// Without a Bible a place's verse has nowhere to be shown: the map says so and
// offers the download, as the reading panel does, instead of doing nothing.
TEST_F(MapWithoutABible, APlacesVerseOffersTheDownloadOfABible)
{
    start(QStringLiteral("KJV"), 44, 28, 1);
    // The download screen opens by itself at the first start: the user closes it.
    for (MyModalRoute* r : MyModalRoute::routesOf(window()))
        r->pop();
    settle(300);
    if (auto screen = opened.downloadActivity.lock()) {
        QWidget* close = screen->getTitleLayout()->titlePreviousButton->widget();
        screen.reset();
        click(close);
        settle(800);
    }
    click(find(QStringLiteral("panelButtonMAP"), window()));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto sub = map();
        if (!sub || !sub->getVerseParam() || !canvas())
            return false;
        canvas()->grab();
        const auto& view = *sub->getMapInternalPanel();
        return !view.isPreparing() && view.getLabelBoxes() && !view.getLabelBoxes()->empty();
    }, 15000));
    settle(300);
    // The download question of the map's start is answered first.
    for (MyModalRoute* r : MyModalRoute::routesOf(window()))
        r->pop();
    settle(300);

    const auto label = labelOf(QStringLiteral("Melita"));
    ASSERT_TRUE(label);
    QTest::mouseClick(canvas(), Qt::RightButton, {}, *label);
    settle(300);
    QWidget* verseRow = nullptr;
    for (auto* l : window()->findChildren<TextViewWidget*>(QStringLiteral("toolbar_menu_chooser_label")))
        if (l->isVisible() && l->label() && l->label()->text().startsWith(MyUtil::fordit2(QStringLiteral("Verse"))))
            verseRow = l;
    ASSERT_NE(verseRow, nullptr) << "the pop-up has no verse";
    click(verseRow);
    const QString question = MyUtil::fordit2(QStringLiteral("Would_you_like_to_download_Bible_translations_"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialogText().contains(question); }, 5000))
        << "the verse said nothing: " << dialogText().toStdString();
    shot(QStringLiteral("map-verse-without-a-bible"));
}

// Around Jerusalem: the chapter's places, and a searched Bethany just east of Jerusalem with
// Bethlehem, a place of the shown layer, under it.
class MapAroundJerusalem : public MapPlaces {
protected:
    void SetUp() override
    {
        MapPlaces::SetUp();
        struct Near {
            const char* name;
            double lat;
            double lon;
            int verse; // of Acts 28; 0: none
        };
        const Near places[] = {{"Jerusalem>", 31.778, 35.235, 1}, {"Nazareth", 32.700, 35.297, 2},
                               {"Bethsaida", 32.910, 35.630, 3},  {"Bethabara", 31.837, 35.550, 4},
                               {"Bethany", 31.771, 35.262, 0},    {"Bethlehem", 31.705, 35.200, 0},
                               {"Tekoa", 31.640, 35.220, 0},      {"Jericho", 31.871, 35.444, 0},
                               {"Gibeon", 31.847, 35.185, 0},     {"Emmaus", 31.839, 34.989, 0}};
        MapModuleBuilder module(QStringLiteral("BibleMaps"), QStringLiteral("Places of the Bible"));
        const int layer = module.addLayer(QStringLiteral("Places"), true);
        for (const Near& p : places) {
            const int id = module.addPlace(layer, QString::fromLatin1(p.name), p.lat, p.lon, placeStyle(0, 20));
            if (p.verse)
                module.addVerse(layer, id, 44, 28, p.verse);
        }
        module.write(MyDbUtil::getDatabasePath() + QStringLiteral("/places.map"));
    }
};

// A searched place's name never stands by another place's dot (where it would name that one),
// nor, moved off its usual spot, takes the room of the name under it while there is other room;
// and the capital's underline is a white line in the label's halo, not a grey bar.
TEST_F(MapAroundJerusalem, ANameStandsByItsOwnDot)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheMap(28));
    window()->activateWindow();
    QLineEdit* field = openPlaceSearch();
    ASSERT_NE(field, nullptr);
    click(field);
    QTest::keyClicks(field, QStringLiteral("beth"));
    QTest::keyClick(field, Qt::Key_Return);
    // The hits' ticks stand in the order of their names.
    CheckBoxWidget* bethany = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QStringList names;
            for (auto* l : top()->findChildren<TextLabel*>())
                if (l->isVisible() && l->text().contains(QStringLiteral(" / ")))
                    names << l->text();
            QList<CheckBoxWidget*> ticks;
            for (auto* tick : top()->findChildren<CheckBoxWidget*>(QStringLiteral("mapRowCheck")))
                if (tick->isVisible())
                    ticks << tick;
            const qsizetype at = names.indexOf(QStringLiteral("Bethany / Places"));
            if (at >= 0 && names.size() == ticks.size())
                bethany = ticks[at];
            return bethany != nullptr;
        },
        3000));
    click(bethany->row());
    click(find(QStringLiteral("mapDialogOk")));
    ASSERT_TRUE(showsSearchedPlaceFirst(QStringLiteral("Bethany")));
    ASSERT_NO_FATAL_FAILURE(waitForMap(28));
    // Closer, as the reader looks at Jerusalem: its dot and Bethany's apart, Bethlehem under them.
    for (int step = 0; step < 2; ++step) {
        const auto at = onScreen(QStringLiteral("Bethany"));
        ASSERT_TRUE(at);
        const int zoom = map()->getMapInternalPanel()->getZoom();
        QWheelEvent up(QPointF(*at), canvas()->mapToGlobal(QPointF(*at)), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(canvas(), &up);
        ASSERT_TRUE(QTest::qWaitFor([&] { return map()->getMapInternalPanel()->getZoom() != zoom; }, 5000));
        ASSERT_NO_FATAL_FAILURE(waitForMap(28));
        shot(QStringLiteral("map-bethany-%1").arg(step));
    }

    const QImage picture = canvas()->grab().toImage();
    const auto& boxes = *map()->getMapInternalPanel()->getLabelBoxes();
    const auto middle = [](const MyMapRectangle& b) { return QPointF((b.left + b.right) / 2, (b.top + b.bottom) / 2); };
    const auto distance = [](const MyMapRectangle& b, QPointF p) {
        const double dx = std::max({b.left - p.x(), 0.0, p.x() - b.right});
        const double dy = std::max({b.top - p.y(), 0.0, p.y() - b.bottom});
        return std::hypot(dx, dy);
    };
    QStringList named;
    for (const MyMapRectangle& label : boxes) {
        const auto owner = label.owner.lock();
        if (label.isDot || !owner)
            continue;
        named << owner->name;
        std::optional<QPointF> own;
        for (const MyMapRectangle& dot : boxes)
            if (dot.isDot && dot.owner.lock() == owner)
                own = middle(dot);
        ASSERT_TRUE(own) << owner->name.toStdString();
        for (const MyMapRectangle& dot : boxes) {
            const auto other = dot.owner.lock();
            if (!dot.isDot || !other || other == owner || other->name == owner->name)
                continue;
            EXPECT_LT(distance(label, *own), distance(label, middle(dot)))
                << owner->name.toStdString() << "'s name stands by " << other->name.toStdString() << "'s dot";
        }
        if (!owner->name.endsWith(QLatin1Char('>')))
            continue;
        // The capital's underline: the pixel row over the label box's bottom two rows, white.
        const int y = int(label.bottom) - 2;
        int grey = 0;
        for (int x = int(label.left) + 2; x < int(label.right) - 2; ++x) {
            const QColor c(picture.pixel(x, y));
            grey += c.lightness() > 60 && c.lightness() < 230;
        }
        EXPECT_EQ(grey, 0) << "the underline of " << owner->name.toStdString() << " is grey";
    }
    for (const char* name : {"Jerusalem>", "Bethany", "Bethlehem"})
        EXPECT_TRUE(named.contains(QLatin1String(name))) << name << " of " << named.join('|').toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The default modules: the King James Bible, the relief with its lakes and rivers, and the
// places of the Bible with their other spellings.
class MapOfTheBibleLands : public MapPlaces {
protected:
    void SetUp() override
    {
        MapPlaces::SetUp();
        const QString folder = MyDbUtil::getDatabasePath() + QLatin1Char('/');
        for (const char* made : {"places.map", "relief.map"})
            QFile::remove(folder + QLatin1String(made));
        if (!defaultcontent::install(
                MyDbUtil::getDatabasePath(),
                {QStringLiteral("KJV.bbl"), QStringLiteral("NaturalEarth.map"), QStringLiteral("BibleMaps.map")}))
            GTEST_SKIP() << "the default modules cannot be built here";
    }

    /// That chapter of the King James Bible, then the map beside it.
    void startOnTheMap(int book, int chapter)
    {
        start(QStringLiteral("KJV"), book, chapter, 1);
        click(find(QStringLiteral("panelButtonMAP"), window()));
        waitForMap(chapter);
    }

    QStringList chapterPlaces()
    {
        QStringList names;
        for (const auto& p : map()->getOneChapterSVGDoc()->svgCircleElementV)
            names << p->name;
        return names;
    }

    /// The names drawn over one another, as "A / B".
    QStringList overlappingLabels()
    {
        canvas()->grab();
        std::vector<std::pair<QString, MyMapRectangle>> labels;
        for (const MyMapRectangle& box : *map()->getMapInternalPanel()->getLabelBoxes())
            if (auto owner = box.owner.lock(); owner && !box.isDot)
                labels.emplace_back(owner->name, box);
        QStringList overlaps;
        for (size_t i = 0; i < labels.size(); ++i)
            for (size_t j = i + 1; j < labels.size(); ++j) {
                const MyMapRectangle& a = labels[i].second;
                const MyMapRectangle& b = labels[j].second;
                if (a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 &&
                    b.top < a.bottom - 0.5)
                    overlaps << labels[i].first + QStringLiteral(" / ") + labels[j].first;
            }
        return overlaps;
    }

    /// The pixels within that distance of a point that are drawn in the colour of water.
    static int waterNear(const QImage& picture, QPoint at, int radius, bool night)
    {
        int water = 0;
        for (int y = at.y() - radius; y <= at.y() + radius; ++y)
            for (int x = at.x() - radius; x <= at.x() + radius; ++x) {
                if (!picture.rect().contains(x, y) || QPoint(x - at.x(), y - at.y()).manhattanLength() > radius)
                    continue;
                const QColor c(picture.pixel(x, y));
                // By day the sea's light blue; by night the same blue, dimmed.
                const bool blue = c.blue() > c.red() + 25 && c.blue() > c.green() + 5;
                water += blue && (night ? c.lightness() < 110 : c.lightness() > 150);
            }
        return water;
    }
};

// John 6: the Sea of Galilee is drawn as water round Capernaum on its north shore and Tiberias
// on its west shore, by day and by night.
TEST_F(MapOfTheBibleLands, TheSeaOfGalileeLiesBetweenCapernaumAndTiberias)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheMap(43, 6));
    const QStringList places = chapterPlaces();
    for (const char* name : {"Capernaum", "Tiberias", "Sea of Galilee"})
        EXPECT_TRUE(places.contains(QLatin1String(name))) << name << " of " << places.join('|').toStdString();
    const auto capernaum = onScreen(QStringLiteral("Capernaum"));
    const auto tiberias = onScreen(QStringLiteral("Tiberias"));
    ASSERT_TRUE(capernaum && tiberias);
    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night) {
            tap(QStringLiteral("Night mode: Turn on"));
            settle(800);
            ASSERT_NO_FATAL_FAILURE(waitForMap(6));
        }
        shot(night ? QStringLiteral("map-galilee-night") : QStringLiteral("map-galilee-day"));
        const QImage picture = canvas()->grab().toImage();
        // The lake fills the middle between the two towns; each lies on its shore.
        const QPoint middle = (*capernaum + *tiberias) / 2;
        EXPECT_GT(waterNear(picture, middle, 20, night), 300) << "no lake between Capernaum and Tiberias";
        EXPECT_GT(waterNear(picture, *capernaum, 30, night), 40) << "Capernaum lies off the lake";
        EXPECT_GT(waterNear(picture, *tiberias, 30, night), 40) << "Tiberias lies off the lake";
        EXPECT_EQ(overlappingLabels(), QStringList());
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Exodus 14: the camp by the sea, at Pi-hahiroth between Migdol and the sea, over against
// Baal-zephon, all on the map and named; with the Places layer on as well no name lies on another.
TEST_F(MapOfTheBibleLands, TheCampByTheSeaIsOnTheMapWithTheOtherPlaces)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheMap(2, 14));
    const auto& view = *map()->getMapInternalPanel();
    const QRect screen(0, 0, view.getWidth(), view.getHeight());
    for (const char* name : {"Pi-hahiroth", "Migdol", "Baal-zephon"}) {
        const auto at = onScreen(QLatin1String(name));
        ASSERT_TRUE(at) << name << " of " << chapterPlaces().join('|').toStdString();
        EXPECT_TRUE(screen.contains(*at)) << name;
    }
    EXPECT_EQ(overlappingLabels(), QStringList());

    ASSERT_NO_FATAL_FAILURE(turnOnThePlacesLayer(14));
    shot(QStringLiteral("map-exodus-14-places"));
    EXPECT_EQ(overlappingLabels(), QStringList());
    // Zoomed out the crowd of names grows; still none lies on another.
    tapMapButton("mapZoomOutButton");
    ASSERT_NO_FATAL_FAILURE(waitForMap(14));
    EXPECT_EQ(overlappingLabels(), QStringList());
    // Zoomed in on the camp, each of the three has its name.
    for (int step = 0; step < 4; ++step) {
        const auto at = onScreen(QStringLiteral("Pi-hahiroth"));
        ASSERT_TRUE(at);
        const int zoom = view.getZoom();
        QWheelEvent up(QPointF(*at), canvas()->mapToGlobal(QPointF(*at)), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(canvas(), &up);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.getZoom() != zoom; }, 5000));
        ASSERT_NO_FATAL_FAILURE(waitForMap(14));
    }
    shot(QStringLiteral("map-exodus-14-camp"));
    for (const char* name : {"Pi-hahiroth", "Migdol", "Baal-zephon"})
        EXPECT_TRUE(labelOf(QLatin1String(name))) << name << " is not named";
    EXPECT_EQ(overlappingLabels(), QStringList());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Genesis 12: the King James Bible's Sichem and Hai are the place table's Shechem and Ai; the
// chapter's layer shows them and the search finds them by the Bible's spelling.
TEST_F(MapOfTheBibleLands, TheKingJamesSpellingsFindTheirPlaces)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheMap(1, 12));
    const QStringList places = chapterPlaces();
    for (const char* name : {"Shechem", "Ai", "Bethel", "Egypt"})
        EXPECT_TRUE(places.contains(QLatin1String(name))) << name << " of " << places.join('|').toStdString();
    window()->activateWindow();
    QLineEdit* field = openPlaceSearch();
    ASSERT_NE(field, nullptr);
    for (const auto& [typed, hit] :
         {std::pair{"Sichem", "Shechem (Sichem) / Places"}, std::pair{"hai", "Ai (Hai) / Places"}}) {
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(typed));
        tap(MyUtil::fordit2(QStringLiteral("Start_search")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return searchRows().contains(QLatin1String(hit)); }, 3000))
            << typed << ": " << searchRows().join('|').toStdString();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A misspelt name finds nothing as typed: the nearest names are offered, and the one the reader
// ticks is shown on the map in red.
TEST_F(MapOfTheBibleLands, AMisspeltNameOffersTheNearestPlaces)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheMap(43, 6));
    window()->activateWindow();
    QLineEdit* field = openPlaceSearch();
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, QStringLiteral("Jerusalm"));
    tap(MyUtil::fordit2(QStringLiteral("Start_search")));
    const QString suggested = QStringLiteral("Jerusalem / Places");
    ASSERT_TRUE(QTest::qWaitFor([&] { return searchRows().contains(suggested); }, 3000))
        << searchRows().join('|').toStdString();
    const QStringList rows = searchRows();
    EXPECT_TRUE(rows.contains(MyUtil::fordit2(QStringLiteral("Nothing_found"))));
    EXPECT_TRUE(rows.contains(MyUtil::fordit2(QStringLiteral("Did_you_mean_"))));
    EXPECT_LT(rows.indexOf(MyUtil::fordit2(QStringLiteral("Did_you_mean_"))), rows.indexOf(suggested));
    shot(QStringLiteral("map-search-misspelt"));

    QWidget* list = find(QStringLiteral("mapSearchList"));
    CheckBoxWidget* jerusalem = nullptr;
    for (auto* tick : list->findChildren<CheckBoxWidget*>(QStringLiteral("mapRowCheck")))
        for (auto* text : tick->parentWidget()->findChildren<TextViewWidget*>())
            if (tick->isVisible() && text->label() && text->label()->text().trimmed() == suggested)
                jerusalem = tick;
    ASSERT_NE(jerusalem, nullptr);
    click(jerusalem->row());
    click(find(QStringLiteral("mapDialogOk")));
    // A capital: its name carries the mark.
    EXPECT_TRUE(showsSearchedPlaceFirst(QStringLiteral("Jerusalem>")));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// With the Places layer on as well, the chapter's places keep their names: a place of the
// layer gives way to them, never the other way round.
TEST_F(MapOfTheBibleLands, TheChaptersNamesStayWhenThePlacesLayerIsOn)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheMap(43, 1));
    QStringList named;
    for (const QString& name : chapterPlaces())
        if (labelOf(name))
            named << name;
    ASSERT_TRUE(named.contains(QStringLiteral("Bethabara"))) << named.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(turnOnThePlacesLayer(1));
    shot(QStringLiteral("map-john-1-places"));
    for (const QString& name : named)
        EXPECT_TRUE(labelOf(name)) << name.toStdString() << " lost its name to the Places layer";
    EXPECT_EQ(overlappingLabels(), QStringList());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A chapter without places opens the map on the Bible lands, at the first start and after a restart.
TEST_F(MapOfTheBibleLands, AChapterWithoutPlacesShowsTheBibleLands)
{
    const auto showsTheLands = [&] {
        return QTest::qWaitFor(
            [&] {
                auto sub = map();
                if (!sub || !sub->getVerseParam() || sub->getVerseParam()->chapter != 23 || !canvas())
                    return false;
                const auto& view = *sub->getMapInternalPanel();
                if (view.isPreparing() || !view.getPendingLoads().empty())
                    return false;
                // Jerusalem, Damascus and the Nile's mouth all in the view.
                const QRect screen(0, 0, view.getWidth(), view.getHeight());
                for (const auto& [lat, lon] : {std::pair{31.78, 35.23}, {33.51, 36.29}, {31.2, 29.9}}) {
                    const QPoint at(int(MyMapTileServer::lonX2position(lon, view.getZoom()) - view.mapPositionX()),
                                    int(MyMapTileServer::latY2position(lat, view.getZoom()) - view.mapPositionY()));
                    if (!screen.contains(at))
                        return false;
                }
                return view.getZoom() >= 5;
            },
            15000);
    };
    start(QStringLiteral("KJV"), 19, 23, 1);
    click(find(QStringLiteral("panelButtonMAP"), window()));
    EXPECT_TRUE(showsTheLands()) << "zoom " << map()->getMapInternalPanel()->getZoom();
    shot(QStringLiteral("map-psalm-23"));
    ASSERT_NO_FATAL_FAILURE(restart());
    EXPECT_TRUE(showsTheLands()) << "after the restart: zoom " << map()->getMapInternalPanel()->getZoom();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace gui
