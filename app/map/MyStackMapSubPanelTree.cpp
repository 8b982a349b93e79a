/*
 * Reads the open map modules into what the map view shows: first the relief tile sources, then the
 * layers with their paths and places, then the tree in which both are ticked. The settings stored
 * in the system database decide which relief and which layers start out shown. One layer's places
 * become the source of an extra "Chapter" layer, which the search leaves out. The tree is filled
 * in the order of the tables, and only afterwards are the layers sorted for the view. A required
 * cell that is missing throws and ends the build.
 */
#include "map/MyStackMapSubPanel.h"

#include "db/MyMapDb.h"
#include "db/MySysDataDbSQL.h"
#include "map/MyMapExpandableListAdapter.h"
#include "map/MyMapInternalPanel.h"
#include "map/MyMapTileServer.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "svg/SVGCircleElement.h"
#include "svg/SVGDoc.h"
#include "svg/SVGPathElement.h"
#include "uiutil/MyExpandableListView.h"
#include "util/MyDataStore.h"
#include "util/MyException.h"
#include "util/MyUtil.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

/// The Hungarian name keeps the marker that ends the name.
QString withNameMarker(const QString& name, const QString& hungarian)
{
    // Must come first: back() may not be called on an empty string.
    if (name.isEmpty())
        return hungarian;
    const QChar last = name.back();
    // "Ai?" with "Aj" gives "Aj?", while "Aj?" stays as it is, so the marker is never doubled.
    if (QStringLiteral("<>~?").contains(last) && !hungarian.endsWith(last))
        return hungarian + last;
    return hungarian;
}

// The shared pointers keep the modules alive while the build waits and until the posted messages
// have run. Their order in the list decides the order of sources, layers and tree groups.
std::vector<std::shared_ptr<MyMapDb>> openMapModules()
{
    std::vector<std::shared_ptr<MyMapDb>> modules;
    for (const auto& db : MyDbUtil::getInstance()->mapDbV.list)
        if (auto map = std::dynamic_pointer_cast<MyMapDb>(db))
            modules.push_back(map);
    return modules;
}

// Reads a cell the element can't do without. A column the module lacks (a negative number) and a
// cell without a value end the same way, in an exception naming the row and the thing missing.
int mapElemInt(MyDataStore& store, int row, int column, const char* what)
{
    const auto v = column >= 0 ? store.getIntegerValueAt(row, column) : std::nullopt;
    if (!v)
        throw MyException(QStringLiteral("The map element row %1 has no %2.").arg(row).arg(QLatin1String(what)));
    return *v;
}

// The same rule for coordinates: a missing one throws instead of passing as 0, which would be a
// real place on the map.
double mapElemDouble(MyDataStore& store, int row, int column, const char* what)
{
    const auto v = column >= 0 ? store.getDoubleValueAt2(row, column) : std::nullopt;
    if (!v)
        throw MyException(QStringLiteral("The map element row %1 has no %2.").arg(row).arg(QLatin1String(what)));
    return *v;
}

} // namespace

QCoro::Task<> MyStackMapSubPanel::initTree()
{
    // Holds the panel until the coroutine ends, since its owner may let go of it during the
    // co_await below.
    auto self = shared_from_this();
    // Set before anything is read, so isMapBuilt() is already true while the relief is awaited,
    // and stays true if the build throws.
    self->isTreeInited = true;
    // New layers (the first ones, or with a module that came or went) are shown fitted anew.
    self->m_fitAsOpened = true;
    // Both must be null again: the test further down takes the first fitting layer only while
    // placesSVGDoc is null, and without such a module both getters have to return null.
    self->placesSVGDoc.reset();
    self->oneChapterSVGDoc.reset();
    auto sys = AppUtil::getSysDataDb();
    const QString lastRelief = sys->getDbParameter(QStringLiteral("LAST_MAP_RELIEF"));
    auto& view = *self->mapInternalPanel;
    view.clearCache();

    const auto modules = openMapModules();
    std::shared_ptr<MyMapTileServer> remembered;
    std::shared_ptr<MyMapTileServer> nasa;
    std::vector<std::shared_ptr<MyMapTileServer>> sources;
    {
        // A module that fails to read ends the build; what was read before it stays on the map.
        const auto publish = qScopeGuard([&] { view.setTileServerV(sources); });
        for (const auto& module : modules) {
            MyDataStore* relief = module->getReliefDS();
            // A module may hold layers only; without relief rows it offers no tile source.
            if (!relief || relief->getRowCount() == 0)
                continue;
            const QString code = module->getMapModuleCode();
            const QString maxZoom = module->getDbParameter(QStringLiteral("RELIEF_MAX_ZOOM"));
            auto source = MyMapTileServer::fromShort(QStringLiteral("db://") + code + QLatin1Char('/'),
                                                     MyUtil::stringToInt(maxZoom, 16), module->getModuleName(), module);
            sources.push_back(source);
            // A null QString compares equal to an empty one, so without the null test a module
            // with an empty code would pass for the remembered one.
            if (!lastRelief.isNull() && code == lastRelief)
                remembered = source;
            // With several such modules the last one wins. The code's case doesn't matter here,
            // whereas the remembered code must match exactly.
            if (code.toUpper().contains(QLatin1String("NASA")))
                nasa = source;
        }
    }
    // Order of choice: the relief used last, then the NASA one, then the first source of the list.
    std::shared_ptr<MyMapTileServer> chosen = remembered ? remembered : nasa;
    if (!chosen && !sources.empty())
        chosen = sources.front();
    // Turned off in the layer tree: no relief until a relief row is ticked again.
    if (sys->getDbParameter(kReliefShownKey) == QLatin1String("false"))
        chosen.reset();
    if (chosen)
        co_await view.setTileServer(chosen);

    const QString language = MyLanguageUtil::getCurLanguageCode();
    std::vector<std::shared_ptr<SVGDoc>> layers;
    {
        // Hands the view a copy, as the tree below still needs the list. After an exception these
        // are the layers read so far, in table order and unsorted.
        const auto publish = qScopeGuard([&] { view.setSvgDocV(layers); });
        for (const auto& module : modules) {
            MyDataStore* svg = module->getSvgDS();
            if (!svg)
                continue;
            const QString code = module->getMapModuleCode();
            const int nameHu = module->getSVG_NAME_HU();
            const int defVisible = svg->getColumnNumber(QStringLiteral("DEF_VISIBLE"));
            const int autoSelect = svg->getColumnNumber(QStringLiteral("AUTO_SELECT"));
            const int sortOrder = svg->getColumnNumber(QStringLiteral("SORT_ORDER"));
            for (int row = 0; row < svg->getRowCount(); ++row) {
                // A row without an SVG_ID goes by its row number, which then also stands in the
                // settings key and is used to look up its elements.
                const int id = svg->getIntegerValueAt(row, QStringLiteral("SVG_ID")).value_or(row);
                QString name = svg->getStringValueAt(row, QStringLiteral("NAME"));
                const double vx =
                    svg->getDoubleValueAt2(row, svg->getColumnNumber(QStringLiteral("VIEWBOXX"))).value_or(0);
                const double vy =
                    svg->getDoubleValueAt2(row, svg->getColumnNumber(QStringLiteral("VIEWBOXY"))).value_or(0);
                const double vw =
                    svg->getDoubleValueAt2(row, svg->getColumnNumber(QStringLiteral("VIEWBOXW"))).value_or(0);
                svg->getValueAt(row, QStringLiteral("VIEWBOXH"));
                const QString stored = sys->getDbParameter(QStringLiteral("LAST_MAP_SVGDOC_") + code +
                                                           QLatin1Char('_') + QString::number(id));
                bool visible = false;
                // A stored choice beats the module's default, and any stored text but "true" hides
                // the layer. With neither a setting nor a DEF_VISIBLE column it starts hidden.
                if (!stored.isNull())
                    visible = stored == QLatin1String("true");
                else if (defVisible >= 0)
                    visible = svg->getBooleanValueAt2(row, defVisible).value_or(false);
                if (language == QLatin1String("hu") && nameHu >= 0) {
                    const QString hu = svg->getStringValueAt(row, nameHu);
                    if (!hu.isEmpty())
                        name = withNameMarker(name, hu);
                }
                auto layer = std::make_shared<SVGDoc>(name, module, id);
                layer->viewBoxX = vx;
                layer->viewBoxY = vy;
                layer->viewBoxW = vw;
                layer->isVisible = visible;
                layer->autoSelect = autoSelect >= 0 && svg->getBooleanValueAt2(row, autoSelect).value_or(false);
                // 5 is the middle ground for layers without an order; the "Chapter" layer's 4 puts
                // it ahead of them after the sort.
                layer->sortOrder = sortOrder >= 0 ? svg->getIntegerValueAt(row, sortOrder).value_or(5) : 5;
                // Added before its elements are read, so if one of them throws, the layer still
                // reaches the view with the elements read up to then.
                layers.push_back(layer);
                initTreeSVGDocFromMapDb(module, layer, id, language);
                // Only the first layer of the first module with exactly this code qualifies.
                if (!self->placesSVGDoc && code == QLatin1String("BibleMaps")) {
                    self->placesSVGDoc = layer;
                    // Shares module and id with the places layer, so the tree finds the same group
                    // for both. No elements are read into it here; they come with the verse.
                    auto chapter = std::make_shared<SVGDoc>(
                        MyUtil::fordit2(QStringLiteral("Chapter")) + QString(11, u' '), module, id);
                    chapter->isVisible = true;
                    chapter->sortOrder = 4;
                    chapter->viewBoxX = vx;
                    chapter->viewBoxY = vy;
                    chapter->viewBoxW = vw;
                    self->oneChapterSVGDoc = chapter;
                    // The places layer was pushed last, so end() - 1 puts the new one just before
                    // it: [A, places] becomes [A, Chapter, places].
                    layers.insert(layers.end() - 1, chapter);
                }
            }
        }
    }

    self->layersListView = std::make_shared<MyExpandableListView>();
    self->layersListView->id = QStringLiteral("mapLayersList");
    self->layersListView->layout_width = View::MATCH_PARENT;
    self->layersListView->layout_height = View::MATCH_PARENT;
    self->layersListView->layout_weight = 1;
    // The adapter gets a bare pointer to the list, so list and adapter are made anew together on
    // each build.
    self->layersAdapter = std::make_shared<MyMapExpandableListAdapter>(self->layersListView.get());
    self->layersListView->setAdapter(self->layersAdapter);
    auto& adapter = *self->layersAdapter;
    if (!sources.empty()) {
        const int group = adapter.addGroup(MyUtil::fordit2(QStringLiteral("Relief")));
        // The tick follows the source the view really uses, not the one chosen above.
        for (const auto& source : sources)
            adapter.addChild(group, source->name,
                             MyMapExpandableListAdapter::makeRow(QVariant::fromValue(source), source->name,
                                                                 source == view.getTileServer()));
    }
    int group = -1;
    std::shared_ptr<MyMapDb> previousModule;
    int previousGroupId = -2;
    for (const auto& layer : layers) {
        int groupId = -1;
        MyDataStore* svg = layer->mapDb ? layer->mapDb->getSvgDS() : nullptr;
        const int groupColumn = svg ? svg->getColumnNumber(QStringLiteral("SVG_GROUP_ID")) : -1;
        if (svg && groupColumn >= 0 && svg->isValidRowDS(layer->svgId))
            groupId = svg->getIntegerValueAt(layer->svgId, groupColumn).value_or(-1);
        // A group starts at each change, not once per id: the ids 1, 1, 2, 1 within a module give
        // three groups. Layers of one group must therefore stand together in the table.
        if (group < 0 || layer->mapDb != previousModule || groupId != previousGroupId) {
            QString title = layer->mapDb ? layer->mapDb->getModuleName() : QString();
            MyDataStore* groups = layer->mapDb ? layer->mapDb->getSvgGroupDS() : nullptr;
            if (groupId != -1 && groups && groups->isValidRowDS(groupId)) {
                const QString hu = language == QLatin1String("hu") && groups->isColumnExist(QStringLiteral("NAME_HU"))
                                       ? groups->getStringValueAt(groupId, QStringLiteral("NAME_HU"))
                                       : QString();
                // Without a valid group row the title stays the module's name; an empty Hungarian
                // name falls back to NAME.
                title = hu.isEmpty() ? groups->getStringValueAt(groupId, QStringLiteral("NAME")) : hu;
            }
            group = adapter.addGroup(title);
        }
        previousModule = layer->mapDb;
        previousGroupId = groupId;
        adapter.addChild(group, layer->name,
                         MyMapExpandableListAdapter::makeRow(QVariant::fromValue(layer), layer->name, layer->isVisible));
    }
    self->layersListView->expandAllGroups();

    // Equal orders keep the table order.
    std::stable_sort(layers.begin(), layers.end(),
                     [](const auto& a, const auto& b) { return a->sortOrder < b->sortOrder; });
    // Empties the local list, so it has to follow the last loop over it. The sorted list replaces
    // the one published during reading.
    view.setSvgDocV(std::move(layers));

    // Runs later, outside this coroutine, so the modules are captured by value and no caller is
    // left to catch an exception. The first failure also skips the messages of the remaining
    // modules.
    MyUtil::post([modules] {
        try {
            for (const auto& module : modules)
                AppUIUtil::showDbMessageDialog(module);
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    });
}

// Fills one layer by jumping to its first element row and reading on until the SVG_ID changes, so
// a layer's rows must be adjacent in the table.
void MyStackMapSubPanel::initTreeSVGDocFromMapDb(const std::shared_ptr<MyMapDb>& mapDb,
                                                 const std::shared_ptr<SVGDoc>& layer, int layerId,
                                                 const QString& languageCode)
{
    // Cleared before the early returns: a second call refills the layer instead of doubling it,
    // and a layer without elements ends up empty.
    layer->svgPathElementV.clear();
    layer->svgCircleElementV.clear();
    MyDataStore* elems = mapDb->getSvgElemDS();
    if (!elems)
        return;
    MyMapDb& db = *mapDb;
    const int first = db.getSVGElem(layerId);
    if (first < 0)
        return;
    const bool hungarian = languageCode == QLatin1String("hu") && db.getSVGELEM_NAME_HU() >= 0;
    const int rows = elems->getRowCount();
    for (int row = first; row < rows; ++row) {
        if (elems->getIntegerValueAt(row, db.getSVGELEM_SVG_ID()).value_or(-1) != layerId)
            break;
        // The required cells are checked before the type is looked at, so even a row that builds
        // nothing throws when one is missing.
        const int id = mapElemInt(*elems, row, db.getSVGELEM_SVG_ELEM_ID(), "SVG_ELEM_ID");
        const int type =
            db.getSVGELEM_TYPE() >= 0 ? elems->getIntegerValueAt(row, db.getSVGELEM_TYPE()).value_or(0) : 0;
        QString name = db.getSVGELEM_NAME() >= 0 ? elems->getStringValueAt(row, db.getSVGELEM_NAME()) : QString();
        if (hungarian) {
            const QString hu = elems->getStringValueAt(row, db.getSVGELEM_NAME_HU());
            if (!hu.isEmpty())
                name = withNameMarker(name, hu);
        }
        const int minZoom = mapElemInt(*elems, row, db.getSVGELEM_MIN_ZOOM(), "minimum zoom");
        // No column, no value and -1 all come out as 99, which leaves the element without a
        // practical upper limit.
        int maxZoom =
            db.getSVGELEM_MAX_ZOOM() >= 0 ? elems->getIntegerValueAt(row, db.getSVGELEM_MAX_ZOOM()).value_or(99) : 99;
        if (maxZoom == -1)
            maxZoom = 99;
        const double lon = mapElemDouble(*elems, row, db.getSVGELEM_LONX(), "LONX");
        const double lat = mapElemDouble(*elems, row, db.getSVGELEM_LATY(), "LATY");
        // The far corner is optional and falls back to 0; only paths use it.
        const double maxLon =
            db.getSVGELEM_MAX_LONX() >= 0 ? elems->getDoubleValueAt2(row, db.getSVGELEM_MAX_LONX()).value_or(0) : 0;
        const double maxLat =
            db.getSVGELEM_MAX_LATY() >= 0 ? elems->getDoubleValueAt2(row, db.getSVGELEM_MAX_LATY()).value_or(0) : 0;
        // Type 1 is a path, type 2 a place. Any other type, including the 0 of a missing one, is
        // passed over.
        if (type == 1) {
            auto path = std::make_shared<SVGPathElement>();
            path->svgDoc = layer;
            path->svg_elem_id = id;
            path->name = name;
            path->minZoom = minZoom;
            path->maxZoom = maxZoom;
            path->lonX = lon;
            path->latY = lat;
            path->maxLonX = maxLon;
            path->maxLatY = maxLat;
            layer->svgPathElementV.push_back(path);
        } else if (type == 2) {
            // Places without a name or with latitude 0 are kept here, but the place search skips
            // them.
            auto place = std::make_shared<SVGCircleElement>(layer, id, name);
            place->lonX = lon;
            place->latY = lat;
            place->minZoom = minZoom;
            place->maxZoom = maxZoom;
            layer->svgCircleElementV.push_back(place);
        }
    }
}
