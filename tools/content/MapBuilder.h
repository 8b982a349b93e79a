#pragma once

#include "BiblePlaces.h"
#include "BibleText.h"
#include "TopoJson.h"

#include "modulefixtures/ModuleKindWriter.h"

#include <QRectF>
#include <QString>
#include <QStringList>

namespace content {

/// Builds the two default map modules: the relief of Natural Earth's land
/// with land and coastline layers ("NaturalEarth.map"), and the places of
/// the Bible lands with the verses of the King James text that name them
/// ("BibleMaps.map").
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
    };

    static QString reliefFileName() { return QStringLiteral("NaturalEarth.map"); }
    static QString placesFileName() { return QStringLiteral("BibleMaps.map"); }

    /// The relief module from coarse land (world zooms) and detailed land (the Bible lands).
    static ModuleKindWriter::Module reliefModule(const QList<GeoPolygon>& coarseLand,
                                                 const QList<GeoPolygon>& detailedLand, const ReliefOptions& options);
    /// The places module; the verses come from the Bible's words.
    static ModuleKindWriter::Module placesModule(const BibleText& bible, const QList<BiblePlace>& places);

    /// One relief tile drawn from the land (a PNG).
    static QByteArray tilePng(const QList<GeoPolygon>& land, int zoom, int x, int y);
    /// The verses that name a place: (book, chapter, verse) per place, in Bible order.
    struct PlaceVerse {
        int book = 0;
        int chapter = 0;
        int verse = 0;
        int place = 0;
    };
    static QList<PlaceVerse> findPlaceVerses(const BibleText& bible, const QList<BiblePlace>& places,
                                             QList<QStringList>* strongs = nullptr);

    /// The relief module from the land files of the world-atlas package in the folder.
    static ModuleKindWriter::Module reliefModule(const QString& atlasFolder, const ReliefOptions& options);
    /// Reads both modules back through the program's reader; the failures, empty when all holds.
    static QStringList verify(const QString& folder);
};

} // namespace content
