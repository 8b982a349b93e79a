/*
 * Writes small map modules to disk, builds a sub-panel from them and turns its state into plain
 * strings that tests can compare. The order of calls matters: modules and settings come first,
 * then builtSubPanel(), and only then view(), canvas() and the helpers that read through them,
 * since these reach into sub and the shown window. The place numbers set by bibleMaps() are shared
 * by the whole class and serve the tests as indexes into the places layer. Messages sent to the
 * error presenter collect in errors, so a test can assert that nothing was reported.
 */
#pragma once
// The map sub-panel on a shown test screen, over map modules written into
// the module folder: a relief, the places of the Bible with their verses,
// and a route layer that is switched on for its chapter.

#include "map/MapModuleFixture.h"
#include "uiutil/UiTestFixture.h"

#include "db/MyDbFileModuleOpener.h"
#include "map/MyMapInternalPanel.h"
#include "map/MyMapInternalPanelWidget.h"
#include "map/MyMapPanel.h"
#include "map/MyStackMapSubPanel.h"
#include "prgutil/MyDbUtil.h"
#include "support/AwaitTask.h"
#include "svg/SVGCircleElement.h"
#include "svg/SVGDoc.h"
#include "uiutilandroid/ViewState.h"

#include <QDir>

class MapSubPanelTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        MyDbFileModuleOpener::install();
        QDir().mkpath(MyDbUtil::getDatabasePath());
        // The lambda captures this, so TearDown() must take the presenter away before the fixture
        // is destroyed.
        MyUtil::setErrorPresenter([this](const QString&, const QString& message, bool) { errors << message; });
    }
    void TearDown() override
    {
        // The content is a child of window and can outlive sub, so it is hidden before the
        // sub-panel is let go.
        if (m_content)
            m_content->hide();
        sub.reset();
        MyDbUtil::releaseInstance();
        MyUtil::setErrorPresenter(nullptr);
        UiTest::TearDown();
    }

    // Releases the MyDbUtil instance after the write, so that the next use does not go on with one
    // made before the file existed.
    void writeMap(const MapModuleBuilder& builder, const QString& file)
    {
        builder.write(MyDbUtil::getDatabasePath() + QLatin1Char('/') + file);
        MyDbUtil::releaseInstance();
    }

    /// Places of Genesis 12 and 13 and of Exodus 14, at their places.
    static MapModuleBuilder bibleMaps()
    {
        // The order of the addPlace() calls is part of the contract: tests use the returned
        // numbers as positions in svgCircleElementV. The order of the addVerse() calls shows in
        // the tests too, as it decides which marked place leads the chapter layer.
        MapModuleBuilder b(QStringLiteral("BibleMaps"), QStringLiteral("Bible places"));
        const int l = b.addLayer(QStringLiteral("Places"), false, false, 5, 256, QStringLiteral("Helyek"));
        // The words: Strong numbers, then the other Bibles' spellings (the King James "Sichem").
        shechem =
            b.addPlace(l, QStringLiteral("Shechem"), 32.213, 35.281, {}, QStringLiteral("H7927,H7927,Shechem,Sichem"));
        bethel = b.addPlace(l, QStringLiteral("Bethel"), 31.930, 35.220);
        ai = b.addPlace(l, QStringLiteral("<Ai?>"), 31.917, 35.261, {}, QStringLiteral("H5857,Hai"));
        egypt = b.addPlace(l, QStringLiteral("Egypt"), 26.8, 30.8, {}, QString(), 0, 99, QStringLiteral("Egyiptom"));
        // Two places that a search must pass over, one for its latitude of 0 and one for its
        // missing name. They still count among the six of the layer.
        b.addPlace(l, QStringLiteral("Nowhere"), 0, 20);
        b.addPlace(l, QString(), 30, 30);
        for (int v : {6, 8, 9})
            b.addVerse(l, shechem, 1, 12, v);
        b.addVerse(l, bethel, 1, 12, 8);
        b.addVerse(l, ai, 1, 12, 8);
        b.addVerse(l, egypt, 1, 12, 10);
        b.addVerse(l, shechem, 1, 13, 3);
        b.addVerse(l, egypt, 2, 14, 4);
        return b;
    }
    // All 0 until bibleMaps() has run, so a test must write the places before it indexes with
    // these.
    static inline int shechem = 0, bethel = 0, ai = 0, egypt = 0;

    static MapModuleBuilder relief(const QString& code = QStringLiteral("TestRelief"))
    {
        MapModuleBuilder b(code, code + QStringLiteral(" relief"));
        // This maximum zoom of 12 is where the upper bound of 11 in the chapter test comes from.
        b.params.append({QStringLiteral("RELIEF_MAX_ZOOM"), QStringLiteral("12")});
        b.addTile(0, 0, 0, MapModuleBuilder::solidPng(QColor(0xEE, 0xE5, 0xCC)));
        const int l = b.addLayer(QStringLiteral("Coast"));
        b.addPath(l, QStringLiteral("M 10 10 L 200 200"), lineStyle(0xFF000000));
        return b;
    }

    static MapModuleBuilder routes()
    {
        MapModuleBuilder b(QStringLiteral("Routes"), QStringLiteral("Routes"));
        const int l = b.addLayer(QStringLiteral("Exodus"), false, true);
        const int p = b.addPath(l, QStringLiteral("M 150 100 L 160 105"), lineStyle(0xFFFF0000));
        // Tied to verse 1 only, while the tests open verse 4, which shows that the chapter alone
        // switches the layer on.
        b.addVerse(l, p, 2, 14, 1);
        return b;
    }

    void writeDefaultMaps()
    {
        writeMap(relief(), QStringLiteral("relief.map"));
        writeMap(bibleMaps(), QStringLiteral("places.map"));
        writeMap(routes(), QStringLiteral("routes.map"));
    }

    /// The sub-panel with its layers built, shown in the window.
    std::shared_ptr<MyStackMapSubPanel> builtSubPanel()
    {
        sub = std::make_shared<MyStackMapSubPanel>(nullptr);
        // The layers must be complete before the content is made and shown, hence the wait.
        awaitTask(sub->initTree());
        m_content = sub->getStackSubPanelContentLayout(&state);
        m_content->setParent(&window);
        m_content->setGeometry(0, 0, 800, 600);
        m_content->show();
        flush();
        return sub;
    }

    MyMapInternalPanel& view() { return *sub->getMapInternalPanel(); }
    MyMapCanvas* canvas() { return window.findChild<MyMapCanvas*>(QStringLiteral("mapCanvas")); }

    /// Paints the map now and lets its tile loads finish.
    void paintMap()
    {
        // Painting can ask for tiles that are not loaded yet, so each round paints and then waits
        // for what is still open. Three rounds bound the loop, and the last grab() paints with
        // what has arrived.
        for (int i = 0; i < 3; ++i) {
            canvas()->grab();
            if (view().isPreparing() || !view().getPendingLoads().empty())
                awaitTask(view().preparePaintInternalPanel());
        }
        canvas()->grab();
    }

    /// The labels of the hits of a place search over the sub-panel's layers.
    QStringList placeHits(const QString& expression, const QString& language = QStringLiteral("en"))
    {
        QStringList out;
        const auto table =
            MyStackMapSubPanel::searchPlaces(expression, view().getSvgDocV(), sub->getOneChapterSVGDoc(), language);
        for (int r = 0; r < table->getRowCount(); ++r)
            out << table->getStringValueAt(r, QStringLiteral("TEXT"));
        return out;
    }

    // Gives each place of the chapter layer as name and fill colour in hex, in layer order: a
    // green Bethel reads "Bethel:ff4caf50", one without a colour of its own "Bethel:-". Needs a
    // built chapter layer, as the pointer is not tested.
    QStringList chapterPlaces()
    {
        QStringList out;
        for (const auto& p : sub->getOneChapterSVGDoc()->svgCircleElementV)
            out << p->name + QLatin1Char(':') + (p->data && p->data->fillColor
                                                     ? QString::number(*p->data->fillColor, 16)
                                                     : QStringLiteral("-"));
        return out;
    }

    ViewState state;
    std::shared_ptr<MyStackMapSubPanel> sub;
    QStringList errors;

private:
    // Not owned here: its Qt parent is window, which deletes it.
    QWidget* m_content = nullptr;
};
