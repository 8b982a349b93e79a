#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace content {

/// One place of the Bible lands on the default map.
struct BiblePlace {
    QString name;
    double latitude = 0;
    double longitude = 0;
    enum class Kind { City, Region, Capital } kind = Kind::City;
    /// The spellings the King James text uses, word for word ("fair havens").
    QStringList spellings;
};

/// The main places of the Bible lands, our own table.
QList<BiblePlace> biblePlaces();

} // namespace content
