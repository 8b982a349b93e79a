// Our table of places against the default Bibles: the chapters a reader checks name
// their places in each Bible's own spelling (the King James "Sichem", the WEB's
// "Baal Zephon", the Reina-Valera's "Betábara"), and the map's chapter layer, built
// from the King James text, lists only places that the chapter's text names.

#include "content/BiblePlaces.h"
#include "content/ContentReader.h"
#include "content/MapBuilder.h"
#include "content/SwordLibrary.h"

#include <QMap>
#include <QSet>

using namespace content;

namespace {

using Chapters = QMap<std::pair<int, int>, QSet<QString>>;

Chapters placesByChapter(const BibleText& bible, const QList<BiblePlace>& places, bool withOtherSpellings)
{
    Chapters out;
    for (const MapBuilder::PlaceVerse& v : MapBuilder::findPlaceVerses(bible, places, nullptr, withOtherSpellings))
        out[{v.book, v.chapter}].insert(places[v.place].name);
    return out;
}

QString listed(const QSet<QString>& names)
{
    QStringList sorted(names.cbegin(), names.cend());
    sorted.sort();
    return sorted.join(QStringLiteral(", "));
}

} // namespace

TEST(BiblePlaces, TheDefaultBiblesNameThePlacesOfTheChaptersReadersCheck)
{
    const SwordLibrary library;
    const QStringList modules{QStringLiteral("engKJV2006eb"), QStringLiteral("engWEB2015eb"),
                              QStringLiteral("spaRV1909eb")};
    for (const QString& m : modules)
        if (!library.hasExporter() || !library.hasModule(m))
            GTEST_SKIP() << "mod2imp (libsword-utils) or " << m.toStdString()
                         << " (sword-text-kjv, -web, -sparv) is not installed";
    const QList<BiblePlace> places = biblePlaces();
    struct Case {
        int book, chapter;
        QStringList names;
    };
    const Case cases[] = {
        {1, 12, {"Shechem", "Ai", "Bethel", "Haran", "Canaan", "Egypt"}},
        {2, 14, {"Pi-hahiroth", "Migdol", "Baal-zephon", "Egypt"}},
        {2, 15, {"Marah", "Elim", "Shur", "Red Sea"}},
        {4,
         33,
         {"Rameses", "Succoth", "Etham", "Pi-hahiroth", "Migdol", "Marah", "Elim", "Rephidim", "Sinai", "Hazeroth",
          "Ezion-geber", "Mount Hor", "Punon", "Dibon", "Shittim", "Jericho"}},
        {40, 2, {"Bethlehem", "Jerusalem", "Egypt", "Ramah", "Nazareth", "Galilee", "Judaea"}},
        {40, 16, {"Caesarea Philippi"}},
        {43, 1, {"Bethabara", "Bethsaida", "Nazareth", "Galilee", "Jerusalem"}},
        {43, 4, {"Sychar", "Samaria", "Galilee", "Cana"}},
        {43, 6, {"Sea of Galilee", "Capernaum", "Tiberias"}},
    };
    const ContentReader reader(library);
    Chapters kjvLayer;
    for (const QString& m : modules) {
        SCOPED_TRACE(m.toStdString());
        const BibleText bible = reader.readBible(m);
        const Chapters named = placesByChapter(bible, places, true);
        for (const Case& c : cases) {
            const QSet<QString> here = named.value({c.book, c.chapter});
            for (const QString& name : c.names)
                EXPECT_TRUE(here.contains(name)) << c.book << " " << c.chapter << " lacks " << name.toStdString()
                                                 << "; it names " << listed(here).toStdString();
        }
        if (m == modules.first()) {
            // The module's layer is made as the content build makes it: from the King James spellings.
            kjvLayer = placesByChapter(bible, places, false);
            // "The sea of Tiberias" is the lake, not the town; the town comes in verse 23.
            EXPECT_EQ(listed(kjvLayer.value({43, 6})), QStringLiteral("Capernaum, Sea of Galilee, Tiberias"));
            continue;
        }
        // Every place of those chapters' layers stands in this Bible's chapter under one of its spellings.
        for (const Case& c : cases) {
            const QSet<QString> here = named.value({c.book, c.chapter});
            for (const QString& name : kjvLayer.value({c.book, c.chapter}))
                EXPECT_TRUE(here.contains(name)) << c.book << " " << c.chapter << ": the layer's " << name.toStdString()
                                                 << " is not in the text; it names " << listed(here).toStdString();
        }
    }
}

// Each place added with a source says which site its position is that of, and no two
// places of the table stand on one spot (their dots would hide each other).
TEST(BiblePlaces, AddedPlacesNameTheirSitesAndNoTwoPlacesShareASpot)
{
    const QList<BiblePlace> places = biblePlaces();
    int sourced = 0;
    for (int i = 0; i < places.size(); ++i) {
        sourced += !places[i].source.isEmpty();
        EXPECT_TRUE(places[i].latitude > 0 && places[i].longitude > -20 && places[i].longitude < 60)
            << places[i].name.toStdString();
        for (int j = i + 1; j < places.size(); ++j)
            EXPECT_FALSE(std::abs(places[i].latitude - places[j].latitude) < 0.005 &&
                         std::abs(places[i].longitude - places[j].longitude) < 0.005)
                << places[i].name.toStdString() << " and " << places[j].name.toStdString();
    }
    EXPECT_GE(sourced, 25);
}
