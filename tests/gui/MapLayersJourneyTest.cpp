// A reader tidies the map through its Layers dialog: turns the relief off to
// see the vector land alone, turns the land layer on and off, and finds the
// map as it was left after a restart.

#include "gui/GuiFixture.h"

#include "map/MapModuleFixture.h"
#include "map/MyMapInternalPanel.h"
#include "map/MyMapInternalPanelWidget.h"
#include "map/MyMapPanel.h"
#include "map/MyStackMapSubPanel.h"
#include "uiutilandroid/CheckBoxWidget.h"
#include "uiutilandroid/CheckMarkRow.h"
#include "uiutilandroid/TextViewWidget.h"

namespace gui {

namespace {

const QColor kRelief(0xEE, 0xE5, 0xCC);
const QColor kLand(0x3C, 0x9A, 0x50);
const QColor kCoast(0x20, 0x40, 0xC0);

} // namespace

class MapLayers : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        const QString folder = MyDbUtil::getDatabasePath() + QLatin1Char('/');
        ModuleKindWriter::bible(bible(QStringLiteral("KJV"), QStringLiteral("en"), true))
            .write(folder + QStringLiteral("KJV.bbl"));

        // The first view of the map (zoom 6 at 9400, 6400) lies within x 146 to 163
        // and y 100 to 111 of the world at zoom 0: the land covers it, the coast runs across.
        MapModuleBuilder relief(QStringLiteral("TestRelief"), QStringLiteral("Test relief"));
        relief.addTile(0, 0, 0, MapModuleBuilder::solidPng(kRelief));
        const int land = relief.addLayer(QStringLiteral("Land"), false);
        relief.addPath(land, QStringLiteral("M 140 90 L 170 90 L 170 120 L 140 120 Z"), fillStyle(kLand.rgba()));
        const int coast = relief.addLayer(QStringLiteral("Coastlines"), true);
        relief.addPath(coast, QStringLiteral("M 140 103 L 170 103"), lineStyle(kCoast.rgba(), 3));
        relief.write(folder + QStringLiteral("relief.map"));
        MapModuleBuilder places(QStringLiteral("BibleMaps"), QStringLiteral("Places of the Bible"));
        const int layer = places.addLayer(QStringLiteral("Places"), false);
        places.addPlace(layer, QStringLiteral("Jerusalem"), 31.778, 35.235, placeStyle(0, 14));
        places.write(folder + QStringLiteral("places.map"));
    }

    std::shared_ptr<MyStackMapSubPanel> map() { return MyMapPanel::ofMapPanel(); }

    MyMapCanvas* canvas()
    {
        for (auto* c : window()->findChildren<MyMapCanvas*>(QStringLiteral("mapCanvas")))
            if (c->isVisible() && c->width() > 200 && c->height() > 200)
                return c;
        return nullptr;
    }

    void openTheMap()
    {
        click(find(QStringLiteral("panelButtonMAP"), window()));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            auto sub = map();
            return sub && sub->isMapBuilt() && sub->getLayersAdapter() && canvas() && sub->isMapPositioned() &&
                   !sub->getMapInternalPanel()->isPreparing() && sub->getMapInternalPanel()->getPendingLoads().empty();
        }, 15000));
        settle(300);
    }

    /// The colour the map shows at a point of the first view clear of the coast and the scale bar.
    QColor mapColour()
    {
        auto* c = canvas();
        if (!c)
            return {};
        const QImage picture = c->grab().toImage();
        return QColor(picture.pixel(c->width() / 2, c->height() / 4));
    }

    /// The tick box of the Layers dialog's row of that label.
    CheckBoxWidget* tickOf(const QString& label)
    {
        if (!top())
            return nullptr;
        for (auto* box : top()->findChildren<CheckBoxWidget*>(QStringLiteral("mapRowCheck"))) {
            if (!box->isVisible() || !box->parentWidget())
                continue;
            for (auto* text : box->parentWidget()->findChildren<TextViewWidget*>())
                if (text->label() && text->label()->text().trimmed() == label)
                    return box;
        }
        return nullptr;
    }

    /// Opens the Layers dialog and reports the ticks of the rows.
    std::map<QString, bool> openLayers()
    {
        std::map<QString, bool> ticks;
        click(find(QStringLiteral("mapLayersButton"), window()));
        settle(400);
        for (const char* row : {"Test relief", "Land", "Coastlines"})
            if (auto* box = tickOf(QString::fromLatin1(row)))
                ticks[QString::fromLatin1(row)] = box->row()->isOn();
        return ticks;
    }

    void toggle(const QString& row)
    {
        auto* box = tickOf(row);
        ASSERT_NE(box, nullptr) << row.toStdString();
        const bool was = box->row()->isOn();
        click(box->row());
        ASSERT_TRUE(QTest::qWaitFor([&] { return tickOf(row) && tickOf(row)->row()->isOn() != was; }, 3000))
            << row.toStdString();
    }

    void confirm()
    {
        tap(MyUtil::fordit2(QStringLiteral("Ok")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !top(); }, 5000));
        settle(500);
    }

    static bool near(const QColor& a, const QColor& b)
    {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 24;
    }
};

// Every row of the layer tree turns its layer off and on, the relief too, and
// the choice outlives the dialog and a restart.
TEST_F(MapLayers, EveryLayerTurnsOffAndOnAndStaysSoAfterARestart)
{
    start(QStringLiteral("KJV"), 43, 1, 1);
    ASSERT_NO_FATAL_FAILURE(openTheMap());
    EXPECT_TRUE(near(mapColour(), kRelief)) << mapColour().name().toStdString();
    auto ticks = openLayers();
    EXPECT_EQ(ticks, (std::map<QString, bool>{{"Test relief", true}, {"Land", false}, {"Coastlines", true}}));

    // The relief off: the land layer is what shows the land now.
    ASSERT_NO_FATAL_FAILURE(toggle(QStringLiteral("Test relief")));
    ASSERT_NO_FATAL_FAILURE(toggle(QStringLiteral("Land")));
    shot(QStringLiteral("map-layers-relief-off"));
    ASSERT_NO_FATAL_FAILURE(confirm());
    shot(QStringLiteral("map-relief-off-land-on"));
    EXPECT_TRUE(near(mapColour(), kLand)) << mapColour().name().toStdString();
    ticks = openLayers();
    EXPECT_EQ(ticks, (std::map<QString, bool>{{"Test relief", false}, {"Land", true}, {"Coastlines", true}}));

    // The land off too: nothing but the map's own ground is left.
    ASSERT_NO_FATAL_FAILURE(toggle(QStringLiteral("Land")));
    ASSERT_NO_FATAL_FAILURE(confirm());
    const QColor bare = mapColour();
    EXPECT_FALSE(near(bare, kLand)) << bare.name().toStdString();
    EXPECT_FALSE(near(bare, kRelief)) << bare.name().toStdString();

    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_NO_FATAL_FAILURE(openTheMap());
    EXPECT_EQ(mapColour().rgb(), bare.rgb()) << mapColour().name().toStdString();
    ticks = openLayers();
    EXPECT_EQ(ticks, (std::map<QString, bool>{{"Test relief", false}, {"Land", false}, {"Coastlines", true}}));

    // And back on.
    ASSERT_NO_FATAL_FAILURE(toggle(QStringLiteral("Test relief")));
    ASSERT_NO_FATAL_FAILURE(confirm());
    EXPECT_TRUE(QTest::qWaitFor([&] { return near(mapColour(), kRelief); }, 5000)) << mapColour().name().toStdString();
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_NO_FATAL_FAILURE(openTheMap());
    EXPECT_TRUE(near(mapColour(), kRelief)) << mapColour().name().toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace gui
