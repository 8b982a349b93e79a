/*
 * Gathers the rows of a small map module in memory and writes them as a module file for tests. A
 * test adds layers first, then paths and places under the ids that addLayer returned, then verses
 * under the ids that addPlace returned. module() copies the rows into typed tables, and write()
 * saves what it returns. Ids are row numbers, so rows are only ever appended, and elements, styles
 * and path data grow together by one row for each element. Tiles are optional, and the relief
 * tables exist only when there is at least one.
 */
#pragma once
// Map modules for tests, written by the module writer: layers of paths and
// places with their styles, the verse index of the places, relief tiles made
// here as small PNGs.

#include "modulefixtures/ModuleKindWriter.h"
#include "util/MyException.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <optional>
#include <tuple>

// An unset colour is written as a null column, which is not the same as the colour 0. The plain
// numbers are written as they stand, defaults included.
struct MapPathStyle {
    std::optional<quint32> fill;
    std::optional<quint32> line;
    double width = 1;
    int widthZoom = 0;
    double maxWidth = 0;
    std::optional<quint32> outline;
    double outlineWidth = 0;
    int pathType = 0;
    int arrowRotation = 0;
};

struct MapPlaceStyle {
    int widthZoom = 0;
    int fontSize = 0;
    std::optional<QString> fontName;
    std::optional<quint32> fill;
    std::optional<quint32> labelColor;
    // Wider than the other colours, so a test can also store values that do not fit in 32 unsigned
    // bits, such as a negative one.
    std::optional<qint64> labelOutline;
    int rotation = 0;
};

// Leaves the line colour unset, so that column is written as null although a line width is given.
inline MapPathStyle fillStyle(quint32 fill, double width = 1)
{
    MapPathStyle s;
    s.fill = fill;
    s.width = width;
    return s;
}

// The colour is optional here, so a test can also ask for a line width without any line colour.
inline MapPathStyle lineStyle(std::optional<quint32> line, double width = 1)
{
    MapPathStyle s;
    s.line = line;
    s.width = width;
    return s;
}

inline MapPlaceStyle placeStyle(int widthZoom, int fontSize)
{
    MapPlaceStyle s;
    s.widthZoom = widthZoom;
    s.fontSize = fontSize;
    return s;
}

class MapModuleBuilder {
public:
    explicit MapModuleBuilder(const QString& mapType, const QString& name = QStringLiteral("Test map"))
    {
        params = {{QStringLiteral("MAP_TYPE"), mapType}, {QStringLiteral("MODULE_NAME"), name}};
    }

    // Public so that a test can add or change parameters before module() copies them.
    ModuleKindWriter::Params params;

    /// A layer whose view box is viewBoxW wide; its id is its row.
    int addLayer(const QString& name, bool visible = true, bool autoSelect = false, int sortOrder = 5,
                 double viewBoxW = 256, const QString& nameHu = QString(), int groupId = -1)
    {
        // The values follow the column order of the SVG table in module(), and the two must be
        // changed together. The view box starts at 0, 0 and is square: the width is used for the
        // height as well.
        m_layers.append({int(m_layers.size()), name, nameHu, 0, 0, viewBoxW, viewBoxW, visible, autoSelect, sortOrder,
                         groupId});
        return int(m_layers.size()) - 1;
    }
    void addGroup(const QString& name, const QString& nameHu = QString()) { m_groups.append({name, nameHu}); }

    /// Elements are added layer by layer: their id is their row.
    int addPath(int layer, const QString& pathData, const MapPathStyle& s = {}, QRectF box = {}, int minZoom = 0,
                int maxZoom = 99)
    {
        // Asked first because it may throw. At that point no list has grown yet, so the three
        // lists stay in step.
        const int id = nextElem(layer);
        // The 1 is the TYPE of a path; a place gets 2. The box is stored by its edges, so
        // QRectF(10, 20, 30, 40) is written as 10, 20, 40, 60, and the default box as four zeros.
        m_elems.append({id, layer, QString(), QString(), 1, minZoom, maxZoom, box.left(), box.top(), box.right(),
                        box.bottom()});
        // These 21 values stand in the column order of SVGELEMOTHER in module(). One value too
        // many or too few would shift the rest into the wrong columns.
        m_styles.append({id, s.widthZoom, QVariant(), opt(s.fill), QVariant(), opt(s.line), QVariant(), s.width,
                         s.maxWidth, 0, opt(s.outline), s.outlineWidth, QVariant(), QVariant(), 0, QVariant(),
                         QVariant(), QVariant(), 0, s.pathType, s.arrowRotation});
        m_paths.append(pathData);
        return id;
    }
    int addPlace(int layer, const QString& name, double lat, double lon, const MapPlaceStyle& s = {},
                 const QString& strong = QString(), int minZoom = 0, int maxZoom = 99, const QString& nameHu = QString())
    {
        const int id = nextElem(layer);
        // The method takes the latitude first, but the row has the longitude first: Sidon, given
        // as 33.56, 35.37, is stored with LONX 35.37 and LATY 33.56. A place is a point, so its
        // maximum columns stay null.
        m_elems.append({id, layer, name, nameHu.isEmpty() ? QVariant() : QVariant(nameHu), 2, minZoom, maxZoom, lon,
                        lat, QVariant(), QVariant()});
        m_styles.append({id, s.widthZoom, strong.isEmpty() ? QVariant() : QVariant(strong), opt(s.fill), QVariant(),
                         QVariant(), QVariant(), 0.0, 0.0, 0, QVariant(), 0.0, QVariant(),
                         s.fontName ? QVariant(*s.fontName) : QVariant(), s.fontSize, opt(s.labelColor), QVariant(),
                         s.labelOutline ? QVariant(*s.labelOutline) : QVariant(), s.rotation, 0, 0});
        // A place has no path data, yet it needs its empty row: that table has no id column, and a
        // missing row would move the data of later paths to the wrong element.
        m_paths.append(QString());
        return id;
    }
    // The tuple is stored in another order than the parameters, with the element last, so that
    // plain sorting orders the rows by layer, book, chapter and verse.
    void addVerse(int layer, int elem, int book, int chapter, int verse) { m_verses.append({layer, book, chapter, verse, elem}); }
    void addTile(int zoom, int x, int y, const QByteArray& image) { m_tiles.append({zoom, x, y, image}); }

    // Works on copies and changes nothing in the builder, so a test may call it, add more rows and
    // call it again.
    ModuleKindWriter::Module module() const
    {
        ModuleKindWriter::Map map;
        map.params = params;
        ModuleTable svg = ModuleKindWriter::typedTable(
            QStringLiteral("SVG"),
            QStringLiteral("SVG_ID:I NAME:) NAME_HU:) VIEWBOXX:D VIEWBOXY:D VIEWBOXW:D VIEWBOXH:D DEF_VISIBLE:B "
                           "AUTO_SELECT:B SORT_ORDER:I SVG_GROUP_ID:I"),
            {});
        for (const auto& l : m_layers)
            svg.addRow(l);
        ModuleTable groups =
            ModuleKindWriter::typedTable(QStringLiteral("SVGGROUP"), QStringLiteral("NAME:) NAME_HU:)"), {});
        for (const auto& g : m_groups)
            groups.addRow(g);
        ModuleTable elems = ModuleKindWriter::typedTable(
            QStringLiteral("SVGELEM"),
            QStringLiteral("SVG_ELEM_ID:I SVG_ID:I NAME:) NAME_HU:) TYPE:I MIN_ZOOM:I MAX_ZOOM:I LONX:D LATY:D "
                           "MAX_LONX:D MAX_LATY:D"),
            {});
        for (const auto& e : m_elems)
            elems.addRow(e);
        ModuleTable styles = ModuleKindWriter::typedTable(
            QStringLiteral("SVGELEMOTHER"),
            QStringLiteral("SVG_ELEM_ID:I WIDTH_ZOOM:I STRONG:) FILL_COLOR:L FILL_COLOR_ALPHA:I LINE_COLOR:L "
                           "LINE_COLOR_ALPHA:I LINE_WIDTH:D MAX_LINE_WIDTH:D LINE_TYPE:I LINE_OUTLINE_COLOR:L "
                           "LINE_OUTLINE_WIDTH:D LABEL_MIN_ZOOM:I LABEL_FONTNAME:) LABEL_FONTSIZE:I LABEL_COLOR:L "
                           "LABEL_COLOR_ALPHA:I LABEL_OUTLINE_COLOR:L LABEL_ROTATION:I PATH_TYPE:I "
                           "PATH_ARROW_ROTATION:I"),
            {});
        for (const auto& s : m_styles)
            styles.addRow(s);
        ModuleTable paths =
            ModuleKindWriter::typedTable(QStringLiteral("SVGELEMPATHDATA"), QStringLiteral("PATHDATA:)"), {});
        for (const QString& p : m_paths)
            paths.addRow({p});
        auto verses = m_verses;
        // Verses may be added in any order. The tuples compare from left to right, so (0, 44, 27,
        // 7, 2) comes before (0, 44, 28, 1, 3).
        std::sort(verses.begin(), verses.end());
        ModuleTable index = ModuleKindWriter::typedTable(
            QStringLiteral("PLACEVERSEINDEX"), QStringLiteral("SVG_ID:I BOOK:I CHAPTER:I VERSE:I SVG_ELEM_ID:I"), {});
        ModuleTable placeVerse = ModuleKindWriter::typedTable(
            QStringLiteral("PLACEVERSE"), QStringLiteral("SVG_ELEM_ID:I BOOK:I CHAPTER:I VERSE:I"), {});
        // Both tables get the same verses in the same order, once led by the layer and once by the
        // element. The rows of PLACEVERSE are therefore not sorted by element.
        for (const auto& [layer, book, chapter, verse, elem] : verses) {
            index.addRow({layer, book, chapter, verse, elem});
            placeVerse.addRow({elem, book, chapter, verse});
        }
        map.stores = {svg, groups, elems, styles, paths, placeVerse, index};
        if (!m_tiles.isEmpty()) {
            auto tiles = m_tiles;
            // Compares by position only and leaves the image out, so two tiles at the same place
            // may end up in either order.
            std::sort(tiles.begin(), tiles.end(), [](const auto& a, const auto& b) {
                return std::tie(a.zoom, a.x, a.y) < std::tie(b.zoom, b.x, b.y);
            });
            ModuleTable relief =
                ModuleKindWriter::typedTable(QStringLiteral("RELIEF"), QStringLiteral("RELIEF_ID:I"), {QStringLiteral("0")});
            ModuleTable reliefElems = ModuleKindWriter::typedTable(
                QStringLiteral("RELIEFELEM"), QStringLiteral("RELIEF_ID:I ZOOM:I X:I Y:I RELIEF_ELEM_ID:I"), {});
            ModuleTable images = ModuleKindWriter::typedTable(QStringLiteral("RELIEFIMAGE"),
                                                              QStringLiteral("RELIEF_ELEM_ID:I IMAGE:y"), {});
            // The id is the tile's row after sorting. It is written to both tables, and it is the
            // only link between a position and its image. The leading 0 is the id of the single
            // relief.
            for (int i = 0; i < tiles.size(); ++i) {
                reliefElems.addRow({0, tiles[i].zoom, tiles[i].x, tiles[i].y, i});
                images.addRow({i, tiles[i].image});
            }
            map.stores << relief << reliefElems << images;
        }
        return ModuleKindWriter::map(map);
    }
    void write(const QString& path) const { module().write(path); }

    /// A PNG of one colour.
    static QByteArray solidPng(const QColor& colour, int size = 256)
    {
        // This format stores no transparency, so the alpha of the given colour is lost.
        QImage image(size, size, QImage::Format_RGB32);
        image.fill(colour);
        return png(image);
    }
    /// A 256-pixel PNG of n x n squares; square (i, j) has colour colours[j * n + i].
    static QByteArray gridPng(const QList<QColor>& colours, int n)
    {
        QImage image(256, 256, QImage::Format_RGB32);
        QPainter p(&image);
        // n should divide 256 for the squares to cover the image: 4 gives sides of 64, while 3
        // gives 85 and squares that reach only to 255. The list needs at least n * n colours.
        const int side = 256 / n;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                p.fillRect(i * side, j * side, side, side, colours.at(j * n + i));
        // The painter must let go of the image before it is encoded.
        p.end();
        return png(image);
    }
    static QByteArray png(const QImage& image)
    {
        QByteArray bytes;
        // The buffer writes straight into bytes, so it needs no copying afterwards.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

private:
    struct Tile {
        int zoom, x, y;
        QByteArray image;
    };
    // Widened to 64 bits so that a colour such as 0xFFEEE5CC stays positive. The test is on the
    // optional and not on its value, so the colour 0 is written as 0 and not as null.
    static QVariant opt(std::optional<quint32> v) { return v ? QVariant(qint64(*v)) : QVariant(); }
    int nextElem(int layer)
    {
        // Column 1 of the last element is its layer. Adding to the same or a later layer is fine,
        // but after an element of layer 1 one for layer 0 throws, so that ids and layers rise
        // together.
        if (!m_elems.isEmpty() && m_elems.last().at(1).toInt() > layer)
            throw MyException(QStringLiteral("Add the elements layer by layer."));
        return int(m_elems.size());
    }

    QList<QVariantList> m_layers;
    QList<QVariantList> m_groups;
    // One element has the same index in this list and the next two, and that index is also its id.
    QList<QVariantList> m_elems;
    QList<QVariantList> m_styles;
    QStringList m_paths;
    QList<std::tuple<int, int, int, int, int>> m_verses;
    QList<Tile> m_tiles;
};
