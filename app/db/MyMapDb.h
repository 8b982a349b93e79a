/*
 * Declares access to a map file: one owned table per kind of content and one cached column number
 * per field. Opening fills the tables and then the numbers. Callers combine the two: a look-up
 * method gives the row, a number getter the column, and the table getter the store that holds the
 * cell. Before reading a cell they have to check for a null table and for a column of -1. The
 * module code has a cache of its own and can also be set from outside.
 */
#pragma once

#include "db/MyDbFile.h"
#include "db/MyMapDbReliefDbComparator.h"

#include <optional>

/// A map module (".map"): relief tiles, vector layers with their elements,
/// styles and path data, and the index from verses to the places they
/// mention. The map window reads the tables through the resolved column
/// numbers below (-1 when a table lacks the column).
class MyMapDb : public MyDbFile {
public:
    /// Opens the file; throws MyException when it cannot be read.
    explicit MyMapDb(const QString& path);

    // Files the tables first and resolves the columns second; the constructor runs it, so a
    // constructed object needs no further call.
    void open(const QString& path);
    /// Resolves the column numbers of the tables present.
    void initColumnNumbers();

    /// MAP_TYPE, cached once found.
    QString getMapModuleCode();
    // Goes through the same cache as setDbModuleCode, so a code set there is what both getters
    // return.
    QString getDbModuleCode() override { return getMapModuleCode(); }
    // Replaces the code for this object only; the MAP_TYPE parameter in the file is not written.
    // Even a null code fills the cache and stops the look-up in the file.
    void setDbModuleCode(const QString& code) override { m_moduleCode = code; }
    QString getDbModuleType() override { return QStringLiteral("MAP"); }

    /// The first PLACEVERSEINDEX row of the layer whose BOOK, CHAPTER and
    /// VERSE equal those given above 0; -1, or the insertion row when asked.
    int getPlaceVerseIndex(qint64 layerId, qint64 book, qint64 chapter, qint64 verse, bool insertionPoint = false);
    /// The first SVGELEM row of the layer, -1 when none.
    int getSVGElem(qint64 layerId);
    /// The RELIEFELEM row of the tile (relief -1 matches any relief), -1 when none.
    int getReliefElem(qint64 reliefId, qint64 zoom, qint64 x, qint64 y);
    /// The RELIEFIMAGE row of a relief element, -1 when none.
    int getReliefImageByReliefElemId(qint64 reliefElemId);

    // Closes the base part first and then the tables of this class, whose objects remain
    // allocated.
    void close() override;

    // The table getters lend a pointer and keep ownership; it is null when the file has no such
    // table and must not outlive this object or a later open that replaces the table.
    MyDataStore* getReliefDS() const { return m_reliefDS.get(); }
    MyDataStore* getReliefElemDS() const { return m_reliefElemDS.get(); }
    MyDataStore* getReliefImageDS() const { return m_reliefImageDS.get(); }
    MyDataStore* getSvgDS() const { return m_svgDS.get(); }
    MyDataStore* getSvgGroupDS() const { return m_svgGroupDS.get(); }
    MyDataStore* getSvgElemDS() const { return m_svgElemDS.get(); }
    MyDataStore* getSvgElemOtherDS() const { return m_svgElemOtherDS.get(); }
    MyDataStore* getSvgElemPathDataDS() const { return m_svgElemPathDataDS.get(); }
    MyDataStore* getPlaceVerseDS() const { return m_placeVerseDS.get(); }
    MyDataStore* getPlaceVerseIndexDS() const { return m_placeVerseIndexDS.get(); }

    // The column getters return what initColumnNumbers found, so they are meaningful only after
    // open; -1 must not be passed on as a column.
    int getSVG_NAME_HU() const { return SVG_NAME_HU; }

    int getSVGELEM_SVG_ELEM_ID() const { return SVGELEM_SVG_ELEM_ID; }
    int getSVGELEM_SVG_ID() const { return SVGELEM_SVG_ID; }
    int getSVGELEM_NAME() const { return SVGELEM_NAME; }
    int getSVGELEM_NAME_HU() const { return SVGELEM_NAME_HU; }
    int getSVGELEM_TYPE() const { return SVGELEM_TYPE; }
    int getSVGELEM_MIN_ZOOM() const { return SVGELEM_MIN_ZOOM; }
    int getSVGELEM_MAX_ZOOM() const { return SVGELEM_MAX_ZOOM; }
    int getSVGELEM_LATY() const { return SVGELEM_LATY; }
    int getSVGELEM_LONX() const { return SVGELEM_LONX; }
    int getSVGELEM_MAX_LATY() const { return SVGELEM_MAX_LATY; }
    int getSVGELEM_MAX_LONX() const { return SVGELEM_MAX_LONX; }

    int getSVGELEMOTHER_WIDTH_ZOOM() const { return SVGELEMOTHER_WIDTH_ZOOM; }
    int getSVGELEMOTHER_STRONG() const { return SVGELEMOTHER_STRONG; }
    int getSVGELEMOTHER_FILL_COLOR() const { return SVGELEMOTHER_FILL_COLOR; }
    int getSVGELEMOTHER_FILL_COLOR_ALPHA() const { return SVGELEMOTHER_FILL_COLOR_ALPHA; }
    int getSVGELEMOTHER_LINE_COLOR() const { return SVGELEMOTHER_LINE_COLOR; }
    int getSVGELEMOTHER_LINE_COLOR_ALPHA() const { return SVGELEMOTHER_LINE_COLOR_ALPHA; }
    int getSVGELEMOTHER_LINE_WIDTH() const { return SVGELEMOTHER_LINE_WIDTH; }
    int getSVGELEMOTHER_MAX_LINE_WIDTH() const { return SVGELEMOTHER_MAX_LINE_WIDTH; }
    int getSVGELEMOTHER_LINE_TYPE() const { return SVGELEMOTHER_LINE_TYPE; }
    int getSVGELEMOTHER_LINE_OUTLINE_COLOR() const { return SVGELEMOTHER_LINE_OUTLINE_COLOR; }
    int getSVGELEMOTHER_LINE_OUTLINE_WIDTH() const { return SVGELEMOTHER_LINE_OUTLINE_WIDTH; }
    int getSVGELEMOTHER_LABEL_FONTNAME() const { return SVGELEMOTHER_LABEL_FONTNAME; }
    int getSVGELEMOTHER_LABEL_FONTSIZE() const { return SVGELEMOTHER_LABEL_FONTSIZE; }
    int getSVGELEMOTHER_LABEL_COLOR() const { return SVGELEMOTHER_LABEL_COLOR; }
    int getSVGELEMOTHER_LABEL_COLOR_ALPHA() const { return SVGELEMOTHER_LABEL_COLOR_ALPHA; }
    int getSVGELEMOTHER_LABEL_OUTLINE_COLOR() const { return SVGELEMOTHER_LABEL_OUTLINE_COLOR; }
    int getSVGELEMOTHER_LABEL_ROTATION() const { return SVGELEMOTHER_LABEL_ROTATION; }
    int getSVGELEMOTHER_PATH_TYPE() const { return SVGELEMOTHER_PATH_TYPE; }
    int getSVGELEMOTHER_PATH_ARROW_ROTATION() const { return SVGELEMOTHER_PATH_ARROW_ROTATION; }

    int getSVGELEMPATHDATA_PATHDATA() const { return SVGELEMPATHDATA_PATHDATA; }

    int getPLACEVERSEINDEX_SVG_ID() const { return PLACEVERSEINDEX_SVG_ID; }
    int getPLACEVERSEINDEX_BOOK() const { return PLACEVERSEINDEX_BOOK; }
    int getPLACEVERSEINDEX_CHAPTER() const { return PLACEVERSEINDEX_CHAPTER; }
    int getPLACEVERSEINDEX_VERSE() const { return PLACEVERSEINDEX_VERSE; }
    int getPLACEVERSEINDEX_SVG_ELEM_ID() const { return PLACEVERSEINDEX_SVG_ELEM_ID; }

protected:
    // Takes ownership of one table; one whose type it does not know is dropped.
    void openNext(std::unique_ptr<MyDataStore> store) override;

private:
    // Each owner stays null until openNext meets a table of its type; ITEM goes to m_itemDS, which
    // the base class holds.
    std::unique_ptr<MyDataStore> m_reliefDS;
    std::unique_ptr<MyDataStore> m_reliefElemDS;
    std::unique_ptr<MyDataStore> m_reliefImageDS;
    std::unique_ptr<MyDataStore> m_svgDS;
    std::unique_ptr<MyDataStore> m_svgGroupDS;
    std::unique_ptr<MyDataStore> m_svgElemDS;
    std::unique_ptr<MyDataStore> m_svgElemOtherDS;
    std::unique_ptr<MyDataStore> m_svgElemPathDataDS;
    std::unique_ptr<MyDataStore> m_placeVerseDS;
    std::unique_ptr<MyDataStore> m_placeVerseIndexDS;

    // The numbers start at -1, so before open every column counts as missing.
    int SVG_NAME_HU = -1;

    int SVGELEM_SVG_ELEM_ID = -1;
    int SVGELEM_SVG_ID = -1;
    int SVGELEM_NAME = -1;
    int SVGELEM_NAME_HU = -1;
    int SVGELEM_TYPE = -1;
    int SVGELEM_MIN_ZOOM = -1;
    int SVGELEM_MAX_ZOOM = -1;
    int SVGELEM_LATY = -1;
    int SVGELEM_LONX = -1;
    int SVGELEM_MAX_LATY = -1;
    int SVGELEM_MAX_LONX = -1;

    // Some of these columns go by two or three names, which initColumnNumbers folds into one
    // number.
    int SVGELEMOTHER_WIDTH_ZOOM = -1;
    int SVGELEMOTHER_STRONG = -1;
    int SVGELEMOTHER_FILL_COLOR = -1;
    int SVGELEMOTHER_FILL_COLOR_ALPHA = -1;
    int SVGELEMOTHER_LINE_COLOR = -1;
    int SVGELEMOTHER_LINE_COLOR_ALPHA = -1;
    int SVGELEMOTHER_LINE_WIDTH = -1;
    int SVGELEMOTHER_MAX_LINE_WIDTH = -1;
    int SVGELEMOTHER_LINE_TYPE = -1;
    int SVGELEMOTHER_LINE_OUTLINE_COLOR = -1;
    int SVGELEMOTHER_LINE_OUTLINE_WIDTH = -1;
    int SVGELEMOTHER_LABEL_MIN_ZOOM = -1;
    int SVGELEMOTHER_LABEL_FONTNAME = -1;
    int SVGELEMOTHER_LABEL_FONTSIZE = -1;
    int SVGELEMOTHER_LABEL_COLOR = -1;
    int SVGELEMOTHER_LABEL_COLOR_ALPHA = -1;
    int SVGELEMOTHER_LABEL_OUTLINE_COLOR = -1;
    int SVGELEMOTHER_LABEL_ROTATION = -1;
    int SVGELEMOTHER_PATH_TYPE = -1;
    int SVGELEMOTHER_PATH_ARROW_ROTATION = -1;

    int SVGELEMPATHDATA_PATHDATA = -1;

    // getPlaceVerseIndex cannot search without SVG_ID, but a BOOK, CHAPTER or VERSE of -1 is
    // merely left out of the search key.
    int PLACEVERSEINDEX_SVG_ID = -1;
    int PLACEVERSEINDEX_BOOK = -1;
    int PLACEVERSEINDEX_CHAPTER = -1;
    int PLACEVERSEINDEX_VERSE = -1;
    int PLACEVERSEINDEX_SVG_ELEM_ID = -1;

    // These two serve the look-ups of this class and therefore have no getters.
    int RELIEFIMAGE_RELIEF_ELEM_ID = -1;
    int RELIEFELEM_RELIEF_ID = -1;

    // Remembers the column numbers of the first table it compares, so it has to serve the
    // RELIEFELEM table alone.
    MyMapDbReliefDbComparator m_reliefComparator;
    // Empty means not looked up or not found yet; a value, even a null string, ends the look-up.
    std::optional<QString> m_moduleCode;
};
