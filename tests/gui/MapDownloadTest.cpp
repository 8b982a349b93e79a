// A reader opens the map beside John 1 with only a relief installed, says yes
// to the map's offer of Bible map modules and downloads the places from the
// site: the map shows the chapter's places as soon as the screen closes.

#include "gui/DownloadScreenFixture.h"

#include "map/MapModuleFixture.h"
#include "map/MyMapInternalPanel.h"
#include "map/MyMapInternalPanelWidget.h"
#include "map/MyMapPanel.h"
#include "map/MyMapTileServer.h"
#include "map/MyStackMapSubPanel.h"
#include "svg/SVGCircleElement.h"
#include "svg/SVGDoc.h"
#include "download/MyDownloadingItemLayout.h"
#include "map/MyMapExpandableListAdapter.h"

namespace gui {

// Installs a relief but no places: the places module goes into the folder that is served as the
// download site. The map therefore has something to draw and still has a reason to offer a
// download.
class MapDownload : public DownloadScreenTest {
protected:
    void SetUp() override
    {
        DownloadScreenTest::SetUp();
        MapModuleBuilder relief(QStringLiteral("TestRelief"), QStringLiteral("Relief"));
        relief.addTile(0, 0, 0, MapModuleBuilder::solidPng(QColor(0xEE, 0xE5, 0xCC)));
        relief.write(MyDbUtil::getDatabasePath() + QStringLiteral("/relief.map"));
        // The places John 1 names, on the site only.
        MapModuleBuilder places(QStringLiteral("BibleMaps"), QStringLiteral("Places of the Bible"));
        // The layer number returned here ties the places and their verses together; addPlace() and
        // addVerse() both need it.
        const int layer = places.addLayer(QStringLiteral("Places"), false);
        struct Place {
            const char* name;
            double lat;
            double lon;
            int verse;
        };
        // Five places, each tied to one verse of book 43, chapter 1, the chapter the test opens;
        // Jerusalem, for example, belongs to verse 19. The test counts five circles and five list
        // entries, so a row added here changes both numbers.
        for (const Place& p : {Place{"Jerusalem", 31.78, 35.23, 19}, Place{"Bethabara", 31.84, 35.55, 28},
                               Place{"Galilee", 32.8, 35.5, 43}, Place{"Bethsaida", 32.9, 35.63, 44},
                               Place{"Nazareth", 32.7, 35.3, 45}}) {
            const int id = places.addPlace(layer, QString::fromLatin1(p.name), p.lat, p.lon, placeStyle(0, 14));
            places.addVerse(layer, id, 43, 1, p.verse);
        }
        // Has to be written before buildAndServe(), or the site would have no places to offer.
        places.write(content.filePath(QStringLiteral("BibleMaps.map")));
        buildAndServe();
    }

    std::shared_ptr<MyStackMapSubPanel> map() { return MyMapPanel::ofMapPanel(); }

    QWidget* canvas()
    {
        // There may be several canvases, some hidden or not yet laid out. Only a visible one
        // larger than 200 pixels both ways counts, and null tells the waiting test to keep
        // polling.
        for (auto* c : window()->findChildren<MyMapCanvas*>(QStringLiteral("mapCanvas")))
            if (c->isVisible() && c->width() > 200 && c->height() > 200)
                return c;
        return nullptr;
    }
};

TEST_F(MapDownload, PlacesDownloadedFromTheMapsOfferShowAtOnce)
{
    start(QStringLiteral("KJV"), 43, 1, 1);
    click(find(QStringLiteral("panelButtonMAP"), window()));
    const QString question = MyUtil::fordit2(QStringLiteral("Would_you_like_to_download_Bible_map_modules_"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogText().contains(question); }, 15000)) << dialogText().toStdString();
    tap(MyUtil::fordit2(QStringLiteral("Yes")));
    std::shared_ptr<MyDownloadActivity> screen;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The shared pointer taken from the weak one keeps the screen alive for the rest of
            // the test, so its rows can still be read after the wait.
            screen = opened.downloadActivity.lock();
            return screen && !screen->isLoading() && top() &&
                   top()->objectName() == QLatin1String("MyDownloadRecommendedDialog");
        },
        15000));
    settle(300);
    click(find(QStringLiteral("recommendedDownloadButton")));
    settle(300);
    // One row is expected because the places module is the only thing to be fetched; the checks
    // below look at row 0 alone.
    const auto rows = screen->getMyDownloadingLayouts();
    ASSERT_EQ(rows.size(), 1);
    // ERROR ends the wait too, so a failed download is reported at once with the logged errors
    // instead of after 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return rows.elementAt(0)->getStatus() == "OK" || rows.elementAt(0)->getStatus() == "ERROR"; }, 20000));
    ASSERT_EQ(rows.elementAt(0)->getStatus(), "OK") << errors.join('\n').toStdString();
    // A fatal failure inside closeScreen() leaves only that helper; the macro makes it end this
    // test too.
    ASSERT_NO_FATAL_FAILURE(closeScreen(screen));

    // No refresh, no other chapter: the places are there, listed and in view.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Fetched anew at each poll, since the panel or its drawing may not exist yet or may
            // be replaced while the new module is taken in.
            auto sub = map();
            return sub && sub->getOneChapterSVGDoc() && sub->getOneChapterSVGDoc()->svgCircleElementV.size() == 5 &&
                   canvas();
        },
        10000))
        << "the new places wait for a refresh";
    settle(500);
    shot(QStringLiteral("map-after-download"));
    auto sub = map();
    ASSERT_GT(sub->getChapterAdapter()->getGroupCount(), 0);
    EXPECT_EQ(sub->getChapterAdapter()->getChildrenCount(0), 5) << "the Chapter list is empty";
    // Fitted with room around them, and clear of the toolbar beside or below the view.
    const auto& view = *sub->getMapInternalPanel();
    QWidget* toolbar = find(QStringLiteral("mapToolbar"));
    for (const auto& p : sub->getOneChapterSVGDoc()->svgCircleElementV) {
        SCOPED_TRACE(p->name.toStdString());
        // The projection gives pixels on the whole map at the current zoom; subtracting the
        // position of the view's corner makes them canvas pixels. A place at 5300 with the view
        // starting at 5000 lies at x 300.
        const QPoint at(int(MyMapTileServer::lonX2position(p->lonX, view.getZoom()) - view.mapPositionX()),
                        int(MyMapTileServer::latY2position(p->latY, view.getZoom()) - view.mapPositionY()));
        // A margin of 25 pixels is required on all sides: on a canvas 800 wide, x has to lie
        // between 25 and 775.
        EXPECT_GE(at.x(), 25);
        EXPECT_GE(at.y(), 25);
        EXPECT_LE(at.x(), canvas()->width() - 25);
        EXPECT_LE(at.y(), canvas()->height() - 25);
        if (toolbar && toolbar->isVisible()) {
            // The toolbar and the canvas have their own coordinates, so both are mapped to the
            // window before they are compared.
            const QRect bar(toolbar->mapTo(window(), QPoint(0, 0)), toolbar->size());
            EXPECT_FALSE(bar.contains(canvas()->mapTo(window(), at))) << "a place under the toolbar";
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace gui
