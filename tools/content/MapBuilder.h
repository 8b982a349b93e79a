#pragma once

#include "BiblePlaces.h"
#include "BibleText.h"
#include "GshhgWater.h"
#include "TopoJson.h"

#include "modulefixtures/ModuleKindWriter.h"

#include <QRectF>
#include <QString>
#include <QStringList>

class MyMapDb;

namespace content {

/// Builds the two default map modules: the relief of Natural Earth's land and
/// GSHHG's lakes with land, coastline, lake and river layers ("NaturalEarth.map"),
/// and the places of the Bible lands with the verses of the King James text
/// that name them ("BibleMaps.map").
class MapBuilder {
public:
    struct ReliefOptions {
        /// Zooms stored for the whole world.
        int worldZoomTo = 5;
        /// Zooms stored for the Bible lands, up to regionZoomTo; the core region one or two more.
        int regionZoomTo = 8;
        int coreZoomTo = 10;
        /// Longitude and latitude boxes: x is longitude, y latitude, both growing.
        QRectF region{QPointF(-10, 0), QPointF(65, 50)};
        QRectF core{QPointF(29, 28), QPointF(40, 38)};
        int maxZoom = 11;
        /// Threads that draw the tiles; the module is the same for any number.
        int threads = 1;
        /// The GMT program that dumps GSHHG's lakes and rivers.
        QString gmt = QStringLiteral("gmt");
    };

    /// The inland water: lakes as closed rings, rivers as lines with their GSHHG level.
    struct Water {
        /// Drawn into the relief; those inside the region also make the lake layer.
        QList<GeoRing> lakes;
        QList<WaterLine> rivers;
        /// Arms of the sea that the land covers, each with its islands, filled even-odd.
        QList<GeoPolygon> seas;
    };
    /// The water of the options' region from GSHHG, with the world's large lakes for the world zooms.
    static Water readWater(const ReliefOptions& options);

    static QString reliefFileName() { return QStringLiteral("NaturalEarth.map"); }
    static QString placesFileName() { return QStringLiteral("BibleMaps.map"); }

    /// The relief module from coarse land (world zooms), detailed land (the Bible lands) and their water.
    static ModuleKindWriter::Module reliefModule(const QList<GeoPolygon>& coarseLand,
                                                 const QList<GeoPolygon>& detailedLand, const Water& water,
                                                 const ReliefOptions& options);
    /// The places module; the verses come from the Bible's words.
    static ModuleKindWriter::Module placesModule(const BibleText& bible, const QList<BiblePlace>& places);

    /// One relief tile drawn from the land and its lakes (a PNG).
    static QByteArray tilePng(const QList<GeoPolygon>& land, int zoom, int x, int y, const QList<GeoRing>& lakes = {});
    /// The verses that name a place: (book, chapter, verse) per place, in Bible order.
    struct PlaceVerse {
        int book = 0;
        int chapter = 0;
        int verse = 0;
        int place = 0;
    };
    /// With otherSpellings, the WEB's and RV1909's spellings count too (the King James text has the
    /// first ones only). Where spellings of several places start at a word, the longest one names
    /// the place and takes its words.
    static QList<PlaceVerse> findPlaceVerses(const BibleText& bible, const QList<BiblePlace>& places,
                                             QList<QStringList>* strongs = nullptr, bool withOtherSpellings = false);
    /// A word as the place names are compared: accents, ligatures and hyphens folded, case kept.
    static QString foldedSpelling(const QString& word);

    /// The relief module from the land files of the world-atlas package in the folder and GSHHG's water.
    static ModuleKindWriter::Module reliefModule(const QString& atlasFolder, const ReliefOptions& options);
    /// What the relief module lacks of the water of the Bible lands: its lakes and rivers
    /// (Galilee, the Dead Sea, the Jordan, the Nile, the Euphrates, the Tigris); empty when all are there.
    static QStringList waterFailures(MyMapDb& relief);
    /// Reads both modules back through the program's reader; the failures, empty when all holds.
    static QStringList verify(const QString& folder);
};

} // namespace content
