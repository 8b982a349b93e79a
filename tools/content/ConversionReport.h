#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace content {

/// What a conversion left out or mended, counted by kind, with a few examples,
/// so that nothing is lost silently.
struct ConversionReport {
    QMap<QString, int> counts;
    QStringList examples;  ///< "kind: where", at most a few per kind

    void add(const QString& kind, const QString& where = QString());
    int count(const QString& kind) const { return counts.value(kind); }
    /// One line per kind: "kind: n (e.g. where, where)".
    QString summary() const;
};

} // namespace content
