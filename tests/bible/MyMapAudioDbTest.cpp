/*
 * Writes a small map module and an audio timing module, opens them as MyMapDb and MyAudioDb, and
 * checks column detection, row lookups and the computed end of a verse range. Rows in the test
 * data are sorted by the keys they are looked up by, and answers are zero-based row or column
 * numbers with -1 for none. The audio tests join two tables: a verse leads to its chapter, and the
 * chapter to a file name, which decides whether neighbouring verses can limit each other's end.
 */
#include "modulefixtures/ModuleKindWriter.h"

#include "db/MyAudioDb.h"
#include "db/MyMapDb.h"
#include "db/MyMapDbReliefElem.h"
#include "support/ModuleTestScope.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

ModuleKindWriter::Map smallMap()
{
    ModuleKindWriter::Map map;
    map.params = {{QStringLiteral("MAP_TYPE"), QStringLiteral("BIBLEMAP")}};
    // Each table is given as a name, a column list and rows split by |. Columns are found by name,
    // so their place in the list is what the getters return, and some names differ on purpose from
    // those of the getters. UNKNOWN_STORE checks that an extra table does not prevent opening.
    map.stores = {
        ModuleKindWriter::typedTable(QStringLiteral("PLACEVERSEINDEX"),
                                     QStringLiteral("SVG_ID:I BOOK:I CHAPTER:I VERSE:I VERSE_END:I SVG_ELEM_ID:I"),
                                     {QStringLiteral("1|1|12|1|0|4"), QStringLiteral("1|1|12|6|0|5"),
                                      QStringLiteral("1|43|2|1|0|6"), QStringLiteral("2|1|1|1|0|9")}),
        ModuleKindWriter::typedTable(QStringLiteral("SVG"), QStringLiteral("SVG_ID:I NAME:) NAME_HU:)"),
                                     {QStringLiteral("1|Places|Helyek"), QStringLiteral("2|Routes|Utak")}),
        ModuleKindWriter::typedTable(
            QStringLiteral("SVGELEM"), QStringLiteral("SVG_ELEM_ID:I SVG_ID:I NAME:) TYPE:I SCALERANK:I LATY:D LONX:D"),
            {QStringLiteral("4|1|Haran|1|3|36.8|39.0"), QStringLiteral("5|1|Shechem|1|3|32.2|35.3"),
             QStringLiteral("6|1|Cana|1|4|32.7|35.3"), QStringLiteral("9|2|Exodus|2|2|30.0|32.0")}),
        ModuleKindWriter::typedTable(QStringLiteral("SVGELEMOTHER"), QStringLiteral("STRONG:I WIDTHZOOM:D FILLCOLOR:)"),
                                     {QStringLiteral("0|1.5|#ff0000")}),
        ModuleKindWriter::typedTable(QStringLiteral("SVGELEMPATHDATA"), QStringLiteral("DATA:)"),
                                     {QStringLiteral("M 0 0 L 1 1")}),
        ModuleKindWriter::typedTable(QStringLiteral("RELIEF"), QStringLiteral("RELIEF_ID:I"), {QStringLiteral("0")}),
        ModuleKindWriter::typedTable(QStringLiteral("RELIEFELEM"),
                                     QStringLiteral("RELIEF_ID:I ZOOM:I X:I Y:I RELIEF_ELEM_ID:I"),
                                     {QStringLiteral("0|1|0|0|0"), QStringLiteral("0|2|1|1|1"),
                                      QStringLiteral("3|2|1|2|2"), QStringLiteral("3|5|7|7|3")}),
        ModuleKindWriter::typedTable(QStringLiteral("RELIEFIMAGE"), QStringLiteral("RELIEF_ELEM_ID:I IMAGE:y"),
                                     {QStringLiteral("0|a"), QStringLiteral("1|b"), QStringLiteral("3|d"),
                                      QStringLiteral("5|f"), QStringLiteral("7|h")}),
        ModuleKindWriter::typedTable(QStringLiteral("UNKNOWN_STORE"), QStringLiteral("A:I"), {QStringLiteral("1")}),
    };
    return map;
}

} // namespace

TEST(MyMapDb, FilesStoresAndLooksUp)
{
    ModuleTestScope scope;
    const QString path = scope.path(QStringLiteral("bible.map"));
    ModuleKindWriter::map(smallMap()).write(path);
    MyMapDb db(path);
    EXPECT_EQ(db.getMapModuleCode(), QStringLiteral("BIBLEMAP"));
    EXPECT_EQ(db.getDbModuleCode(), QStringLiteral("BIBLEMAP"));
    EXPECT_EQ(db.getSVG_NAME_HU(), 2);
    // SVGELEM has no column for a minimum zoom; SCALERANK at position 4 is used for it. Nothing
    // stands in for the maximum, which gives -1.
    EXPECT_EQ(db.getSVGELEM_MIN_ZOOM(), 4);
    EXPECT_EQ(db.getSVGELEM_MAX_ZOOM(), -1);
    // WIDTHZOOM stands for the missing WIDTH_ZOOM.
    EXPECT_EQ(db.getSVGELEMOTHER_WIDTH_ZOOM(), 1);
    EXPECT_EQ(db.getSVGELEMOTHER_FILL_COLOR(), 2);
    EXPECT_EQ(db.getSVGELEMPATHDATA_PATHDATA(), 0);
    EXPECT_EQ(db.getPLACEVERSEINDEX_SVG_ELEM_ID(), 5);

    struct Place {
        qint64 layer, book, chapter, verse;
        bool insertion;
        int row;
    };
    // A -1 leaves that part of the key open, so layer 2 alone gives its first place, row 3.
    // Chapter 1:13 would lie between 1:12:6 in row 1 and 43:2:1 in row 2, hence insertion point 2.
    const Place places[] = {
        {1, 1, 12, -1, true, 0}, {1, 1, 12, 6, false, 1}, {1, 43, 2, 1, false, 2}, {1, -1, -1, -1, false, 0},
        {2, -1, -1, -1, false, 3},
        // A chapter without places: -1, or where it would be.
        {1, 1, 13, -1, false, -1}, {1, 1, 13, -1, true, 2}, {3, -1, -1, -1, false, -1},
    };
    for (const Place& p : places)
        EXPECT_EQ(db.getPlaceVerseIndex(p.layer, p.book, p.chapter, p.verse, p.insertion), p.row)
            << p.layer << " " << p.book << " " << p.chapter << " " << p.verse;

    // The argument is a layer id and the answer its first element: layer 1 owns rows 0-2, so layer
    // 2 begins at row 3.
    EXPECT_EQ(db.getSVGElem(1), 0);
    EXPECT_EQ(db.getSVGElem(2), 3);
    EXPECT_EQ(db.getSVGElem(7), -1);

    // A relief of -1 matches a tile of any relief.
    EXPECT_EQ(db.getReliefElem(-1, 2, 1, 2), 2);
    EXPECT_EQ(db.getReliefElem(0, 2, 1, 1), 1);
    EXPECT_EQ(db.getReliefElem(3, 5, 7, 7), 3);
    EXPECT_EQ(db.getReliefElem(0, 9, 9, 9), -1);

    // Row 1 holds element 1; element 5 is searched for.
    EXPECT_EQ(db.getReliefImageByReliefElemId(1), 1);
    // The images belong to elements 0, 1, 3, 5 and 7, so from row 2 on the row and the element id
    // differ.
    EXPECT_EQ(db.getReliefImageByReliefElemId(5), 3);
    // Row 4 exists but holds element 7, so the row number must not be taken for the id.
    EXPECT_EQ(db.getReliefImageByReliefElemId(4), -1);
    db.close();
}

// Fields are compared from the first to the last. The first one decides against 0, 9, 9, 9 despite
// the larger numbers behind it, and the last counts only when the others are equal.
TEST(MyMapDb, ReliefKeyOrder)
{
    const MyMapDbReliefElem key(1, 2, 3, 4);
    EXPECT_EQ(key.compareTo(MyMapDbReliefElem(1, 2, 3, 4)), 0);
    EXPECT_EQ(key.compareTo(MyMapDbReliefElem(1, 2, 3, 5)), -1);
    EXPECT_EQ(key.compareTo(MyMapDbReliefElem(0, 9, 9, 9)), 1);
}

TEST(MyAudioDb, VerseTimes)
{
    ModuleTestScope scope;
    using V = ModuleKindWriter::AudioVerse;
    ModuleKindWriter::AudioTiming timing;
    timing.params = {{QStringLiteral("AUDIO_TYPE"), QStringLiteral("KJV_AUDIO")}};
    // Each verse has book, chapter, verse, start and end in milliseconds, where {} means no stored
    // end. Rows 0-2 are John 1, rows 3-4 John 2, rows 5-6 John 3, and row 7 is Acts 1:1.
    timing.verses = {
        V{43, 1, 1, 0, 30000},  V{43, 1, 2, 30000, {}}, V{43, 1, 3, 61000, 90000},
        V{43, 2, 1, 95000, 105000}, V{43, 2, 2, 105000, 115000},
        V{43, 3, 1, 5000, {}},  V{43, 3, 2, 9000, {}},
        V{44, 1, 1, 0, 4000},
    };
    // John 1 and 2 share a file, so their times run on from one chapter to the next, while John 3
    // starts again in its own file. Book 44 is left without a name.
    timing.chapters = {{43, 1, QStringLiteral("john1.mp3")},
                       {43, 2, QStringLiteral("john1.mp3")},
                       {43, 3, QStringLiteral("john3.mp3")}};
    const QString path = scope.path(QStringLiteral("kjv.audio"));
    ModuleKindWriter::audio(timing).write(path);
    MyAudioDb db(path);
    EXPECT_EQ(db.getAudioModuleCode(), QStringLiteral("KJV_AUDIO"));
    EXPECT_EQ(db.getDbModuleCode(), QStringLiteral("KJV_AUDIO"));

    EXPECT_EQ(db.searchAudioVerseIndex(VerseParam(43, 1, 3)), 2);
    EXPECT_EQ(db.searchAudioVerseIndex(VerseParam(43, 9, 1)), -1);
    EXPECT_EQ(db.searchAudioVerseIndex(VerseParam(0, 1, 1)), -1);
    EXPECT_EQ(db.getAudioVerseVerseParam(7)->getVerseParamInternalString(), QStringLiteral("44.1.1"));
    // Row 8 is one past the last verse and gives an empty optional instead of failing.
    EXPECT_FALSE(db.getAudioVerseVerseParam(8).has_value());
    const VerseParam john22(43, 2, 2);
    // The index counts chapters, not verses: John 2:2 belongs to the second chapter row.
    EXPECT_EQ(db.searchAudioFileNameIndex(&john22), 1);
    EXPECT_EQ(db.searchAudioFileNameIndex(nullptr), -1);
    EXPECT_EQ(db.getAudioFileName(VerseParam(43, 3, 2)), QStringLiteral("john3.mp3"));
    EXPECT_TRUE(db.getAudioFileName(VerseParam(44, 1, 1)).isNull());

    // The arguments are verse rows. Row 0 is John 1:1 and row 4 is John 2:2, two chapters of one
    // file.
    EXPECT_TRUE(db.isSameFileName(0, 4));
    EXPECT_FALSE(db.isSameFileName(0, 5));
    // Acts 1 has no file name.
    EXPECT_FALSE(db.isSameFileName(7, 7));
    EXPECT_FALSE(db.isSameFileName(0, 8));

    struct Case {
        int row;
        VerseParam range;
        qint64 end;
    };
    // Builds a range within a single chapter by setting the end chapter to the starting one.
    const auto range = [](int b, int c, int v, int endVerse) {
        VerseParam p(b, c, v);
        p.endChapter = c;
        p.endVerse = endVerse;
        return p;
    };
    // Within one file the end is the smaller of the stored end and the next verse's start minus
    // 200. John 1:1-2 has no stored end, so 61000 - 200 gives 60800. For John 1:3 the stored 90000
    // is below 95000 - 200 = 94800 and wins. Acts 1:1 is the last row and gives OPEN_END although
    // 4000 is stored.
    const Case cases[] = {
        // The next verse lies in the same file and starts at 61000; the last verse has no end.
        {0, range(43, 1, 1, 2), 60800},
        // The next verse's start minus 200 is later than the stored end.
        {0, range(43, 1, 1, 1), 29800},
        // John 1:3 is followed by John 2:1 of the same file.
        {2, range(43, 1, 3, 3), 90000},
        // The next verse lies in another file: the stored end, or the open end.
        {3, range(43, 2, 1, 2), 115000},
        {5, range(43, 3, 1, 2), MyAudioDb::OPEN_END},
        // The range reaches the last row.
        {7, range(44, 1, 1, 1), MyAudioDb::OPEN_END},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db.getChapterLastMillisec(c.row, c.range), c.end) << c.row;
    db.close();
}
