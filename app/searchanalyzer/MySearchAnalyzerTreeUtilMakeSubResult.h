#pragma once

#include "searchanalyzer/MySearchAnalyzerHitCount.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

/// The values of one level under one node, sorted, with their counts.
class MySearchAnalyzerTreeUtilMakeSubResult {
public:
    QStringList valueV;
    /// Keyed by the value in upper case.
    QHash<QString, MySearchAnalyzerHitCount> hitCountHashMap;
    QString levelKey;
    bool complete = true;

    const MySearchAnalyzerHitCount* countOf(const QString& value) const
    {
        const auto it = hitCountHashMap.constFind(value.toUpper());
        return it == hitCountHashMap.constEnd() ? nullptr : &*it;
    }
};

#include <QMetaType>
Q_DECLARE_METATYPE(std::shared_ptr<MySearchAnalyzerTreeUtilMakeSubResult>)
