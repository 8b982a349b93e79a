#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace content {

/// One place of the Bible lands on the default map.
struct BiblePlace {
    enum class Kind { City, Region, Capital };
    BiblePlace(QString name_, double latitude_, double longitude_, Kind kind_, QStringList spellings_,
               QList<std::pair<int, int>> chapters_ = {})
        : name(std::move(name_)), latitude(latitude_), longitude(longitude_), kind(kind_),
          spellings(std::move(spellings_)), chapters(std::move(chapters_))
    {
    }
    QString name;
    double latitude = 0;
    double longitude = 0;
    Kind kind = Kind::City;
    /// The spellings the King James text uses, word for word ("fair havens"); the verses are found by them.
    QStringList spellings;
    /// Chapters (book, chapter) where a spelling this place shares with another
    /// means this place; elsewhere the shared spelling means the place without such a list.
    QList<std::pair<int, int>> chapters;
    /// How the other default Bibles (the WEB, the Reina-Valera 1909) spell it where the King James
    /// text does not; the place search finds the place by them.
    QStringList otherSpellings;
    /// The site the position is that of, for the places of the route of the Exodus and the
    /// other places added with them.
    QString source;
};

/// The main places of the Bible lands, our own table.
QList<BiblePlace> biblePlaces();

} // namespace content
