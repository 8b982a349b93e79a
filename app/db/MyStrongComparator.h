#pragma once

#include "util/MyComparator.h"

#include <QString>

/// The order of Strong codes: every H code before every G code, then by
/// number, then by the letter after the number (G25 before G25a before G25b).
class MyStrongComparator : public MyComparator<QVariant> {
public:
    int compare(const QVariant& a, const QVariant& b) const override;
    int compareTexts(const QString& a, const QString& b) const;
};
