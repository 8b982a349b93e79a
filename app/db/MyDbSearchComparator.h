#pragma once

#include "util/MyComparator.h"

#include <QString>

/// The word order of a module's word index: words by their accent sort key
/// in lower case; single delimiter characters by their place in the search
/// delimiters, non-searchable ones before every word, searchable ones after.
class MyDbSearchComparator : public MyComparator<QVariant> {
public:
    /// A null set takes its default: the two delimiter sets of the module
    /// parameters' defaults and the search driver's delimiters.
    explicit MyDbSearchComparator(const QString& nonSearchableDelimsStr = QString(),
                                  const QString& searchableDelimsStr = QString(),
                                  const QString& searchDelimsStr = QString());

    /// Negative, 0 or positive; values that are not both texts compare as
    /// MyUtil::compare does.
    int compare(const QVariant& a, const QVariant& b) const override;
    /// The same on two texts.
    int compareTexts(const QString& a, const QString& b) const;

    QString nonSearchableDelimsStr;
    QString searchableDelimsStr;
    QString searchDelimsStr;

private:
    enum class Kind { Word, NonSearchable, Searchable };
    Kind kindOf(const QString& text) const;
};
