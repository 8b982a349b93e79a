/*
 * Loads a map file and finds rows in its tables. Opening hands the tables one by one to openNext,
 * which files each by its type; only then are the column numbers resolved, because they are read
 * from the filed tables. The look-ups return row numbers for use with the table getters. They
 * search by halving, so a table must be sorted by the columns it is searched on, and a missing
 * table gives -1 instead of an error.
 */
#include "db/MyMapDb.h"

#include "db/MyMapDbReliefElem.h"
#include "util/MyDataStore.h"
#include "util/MyUtilSort.h"

// The object is already a MyMapDb inside this body, so the virtual openNext reached from open is
// the one of this class.
MyMapDb::MyMapDb(const QString& path) { open(path); }

void MyMapDb::open(const QString& path)
{
    openChain(path);
    // The qualified call is needed because initColumnNumbers of this class hides the one of the
    // base, which has to run as well.
    MyDbFile::initColumnNumbers();
    initColumnNumbers();
}

void MyMapDb::openNext(std::unique_ptr<MyDataStore> store)
{
    // The type is read before the store is moved away. A table of any other type is destroyed with
    // the parameter, and a second table of the same type replaces the first.
    const QString role = storeType(*store);
    if (role == QLatin1String("ITEM"))
        m_itemDS = std::move(store);
    else if (role == QLatin1String("RELIEF"))
        m_reliefDS = std::move(store);
    else if (role == QLatin1String("RELIEFELEM"))
        m_reliefElemDS = std::move(store);
    else if (role == QLatin1String("RELIEFIMAGE"))
        m_reliefImageDS = std::move(store);
    else if (role == QLatin1String("SVG"))
        m_svgDS = std::move(store);
    else if (role == QLatin1String("SVGGROUP"))
        m_svgGroupDS = std::move(store);
    else if (role == QLatin1String("SVGELEM"))
        m_svgElemDS = std::move(store);
    else if (role == QLatin1String("SVGELEMOTHER"))
        m_svgElemOtherDS = std::move(store);
    else if (role == QLatin1String("SVGELEMPATHDATA"))
        m_svgElemPathDataDS = std::move(store);
    else if (role == QLatin1String("PLACEVERSE"))
        m_placeVerseDS = std::move(store);
    else if (role == QLatin1String("PLACEVERSEINDEX"))
        m_placeVerseIndexDS = std::move(store);
}

void MyMapDb::initColumnNumbers()
{
    SVG_NAME_HU = columnOf(m_svgDS.get(), {"NAME_HU"});

    const MyDataStore* elem = m_svgElemDS.get();
    SVGELEM_SVG_ELEM_ID = columnOf(elem, {"SVG_ELEM_ID"});
    SVGELEM_SVG_ID = columnOf(elem, {"SVG_ID"});
    SVGELEM_NAME = columnOf(elem, {"NAME"});
    SVGELEM_NAME_HU = columnOf(elem, {"NAME_HU"});
    SVGELEM_TYPE = columnOf(elem, {"TYPE"});
    // The names in one list are alternatives for the same column, here MIN_ZOOM or SCALERANK;
    // callers see one number whichever name the file uses.
    SVGELEM_MIN_ZOOM = columnOf(elem, {"MIN_ZOOM", "SCALERANK"});
    SVGELEM_MAX_ZOOM = columnOf(elem, {"MAX_ZOOM"});
    SVGELEM_LATY = columnOf(elem, {"LATY"});
    SVGELEM_LONX = columnOf(elem, {"LONX"});
    SVGELEM_MAX_LATY = columnOf(elem, {"MAX_LATY"});
    SVGELEM_MAX_LONX = columnOf(elem, {"MAX_LONX"});

    const MyDataStore* other = m_svgElemOtherDS.get();
    SVGELEMOTHER_WIDTH_ZOOM = columnOf(other, {"WIDTH_ZOOM", "WIDTHZOOM", "LABEL_FONTSIZEZOOM"});
    SVGELEMOTHER_STRONG = columnOf(other, {"STRONG"});
    SVGELEMOTHER_FILL_COLOR = columnOf(other, {"FILL_COLOR", "FILLCOLOR"});
    SVGELEMOTHER_FILL_COLOR_ALPHA = columnOf(other, {"FILL_COLOR_ALPHA"});
    SVGELEMOTHER_LINE_COLOR = columnOf(other, {"LINE_COLOR", "LINECOLOR", "STROKECOLOR"});
    SVGELEMOTHER_LINE_COLOR_ALPHA = columnOf(other, {"LINE_COLOR_ALPHA"});
    SVGELEMOTHER_LINE_WIDTH = columnOf(other, {"LINE_WIDTH", "LINEWIDTH", "STROKEWIDTH"});
    SVGELEMOTHER_MAX_LINE_WIDTH = columnOf(other, {"MAX_LINE_WIDTH"});
    SVGELEMOTHER_LINE_TYPE = columnOf(other, {"LINE_TYPE", "LINETYPE", "LINESTYLE"});
    SVGELEMOTHER_LINE_OUTLINE_COLOR = columnOf(other, {"LINE_OUTLINE_COLOR"});
    SVGELEMOTHER_LINE_OUTLINE_WIDTH = columnOf(other, {"LINE_OUTLINE_WIDTH"});
    SVGELEMOTHER_LABEL_MIN_ZOOM = columnOf(other, {"LABEL_MIN_ZOOM", "LABELRANK"});
    SVGELEMOTHER_LABEL_FONTNAME = columnOf(other, {"LABEL_FONTNAME"});
    SVGELEMOTHER_LABEL_FONTSIZE = columnOf(other, {"LABEL_FONTSIZE"});
    SVGELEMOTHER_LABEL_COLOR = columnOf(other, {"LABEL_COLOR"});
    SVGELEMOTHER_LABEL_COLOR_ALPHA = columnOf(other, {"LABEL_COLOR_ALPHA"});
    SVGELEMOTHER_LABEL_OUTLINE_COLOR = columnOf(other, {"LABEL_OUTLINE_COLOR"});
    SVGELEMOTHER_LABEL_ROTATION = columnOf(other, {"LABEL_ROTATION"});
    SVGELEMOTHER_PATH_TYPE = columnOf(other, {"PATH_TYPE"});
    SVGELEMOTHER_PATH_ARROW_ROTATION = columnOf(other, {"PATH_ARROW_ROTATION"});

    SVGELEMPATHDATA_PATHDATA = columnOf(m_svgElemPathDataDS.get(), {"PATHDATA", "DATA"});

    const MyDataStore* index = m_placeVerseIndexDS.get();
    PLACEVERSEINDEX_SVG_ID = columnOf(index, {"SVG_ID"});
    PLACEVERSEINDEX_BOOK = columnOf(index, {"BOOK"});
    PLACEVERSEINDEX_CHAPTER = columnOf(index, {"CHAPTER"});
    PLACEVERSEINDEX_VERSE = columnOf(index, {"VERSE"});
    PLACEVERSEINDEX_SVG_ELEM_ID = columnOf(index, {"SVG_ELEM_ID"});

    RELIEFIMAGE_RELIEF_ELEM_ID = columnOf(m_reliefImageDS.get(), {"RELIEF_ELEM_ID"});
    RELIEFELEM_RELIEF_ID = columnOf(m_reliefElemDS.get(), {"RELIEF_ID"});
}

void MyMapDb::close()
{
    MyDbFile::close();
    // The loop sees the owners as const, so closeStore cannot reset them: the members stay
    // non-null after closing, and a null test does not tell that the file is closed.
    for (const auto* store : {&m_reliefDS, &m_reliefElemDS, &m_reliefImageDS, &m_svgDS, &m_svgGroupDS, &m_svgElemDS,
                              &m_svgElemOtherDS, &m_svgElemPathDataDS, &m_placeVerseDS, &m_placeVerseIndexDS})
        closeStore(*store);
}

QString MyMapDb::getMapModuleCode()
{
    if (!m_moduleCode) {
        const QString code = getDbParameter(QStringLiteral("MAP_TYPE"));
        // A missing code is not cached, so the next call asks again; after setDbModuleCode the
        // cache is filled and the parameter is not read.
        if (code.isNull())
            return code;
        m_moduleCode = code;
    }
    return *m_moduleCode;
}

int MyMapDb::getPlaceVerseIndex(qint64 layerId, qint64 book, qint64 chapter, qint64 verse, bool insertionPoint)
{
    if (!m_placeVerseIndexDS || PLACEVERSEINDEX_SVG_ID < 0)
        return -1;
    // Columns and values are parallel lists led by the layer id. With layer 5, book 40, chapter 0
    // and verse 0 the key is SVG_ID 5, BOOK 40, which finds the first row of that book in the
    // layer.
    MyVector<int> columns{PLACEVERSEINDEX_SVG_ID};
    MyVector<QVariant> values{QVariant(layerId)};
    const auto add = [&](qint64 value, int column) {
        if (value > 0 && column >= 0) {
            columns.add(column);
            values.add(QVariant(value));
        }
    };
    add(book, PLACEVERSEINDEX_BOOK);
    add(chapter, PLACEVERSEINDEX_CHAPTER);
    add(verse, PLACEVERSEINDEX_VERSE);
    return MyUtilSort::binaryFindDS(*m_placeVerseIndexDS, columns, values, true, insertionPoint);
}

int MyMapDb::getSVGElem(qint64 layerId)
{
    if (!m_svgElemDS || SVGELEM_SVG_ID < 0)
        return -1;
    return MyUtilSort::binaryFindDS(*m_svgElemDS, SVGELEM_SVG_ID, QVariant(layerId));
}

int MyMapDb::getReliefElem(qint64 reliefId, qint64 zoom, qint64 x, qint64 y)
{
    if (!m_reliefElemDS || m_reliefElemDS->getColumnCount() == 0)
        return -1;
    // The relief comparator takes no column and compares four fields by itself, so column 0 will
    // do when RELIEF_ID is missing; the test above makes sure that a column 0 exists.
    const int keyColumn = RELIEFELEM_RELIEF_ID >= 0 ? RELIEFELEM_RELIEF_ID : 0;
    return MyUtilSort::binaryFindDS(*m_reliefElemDS, keyColumn,
                                    QVariant::fromValue(MyMapDbReliefElem(reliefId, zoom, x, y)), true, false,
                                    m_reliefComparator);
}

int MyMapDb::getReliefImageByReliefElemId(qint64 reliefElemId)
{
    if (!m_reliefImageDS || RELIEFIMAGE_RELIEF_ELEM_ID < 0)
        return -1;
    // Tries the row with the same number as the id first: when row 7 holds id 7, no search is
    // needed. The range test must come before the cast and the read; a row that holds another id
    // falls through to the search.
    if (reliefElemId >= 0 && reliefElemId < m_reliefImageDS->getRowCount() &&
        m_reliefImageDS->getLongValueAt2(static_cast<int>(reliefElemId), RELIEFIMAGE_RELIEF_ELEM_ID) == reliefElemId)
        return static_cast<int>(reliefElemId);
    return MyUtilSort::binaryFindDS(*m_reliefImageDS, RELIEFIMAGE_RELIEF_ELEM_ID, QVariant(reliefElemId));
}
