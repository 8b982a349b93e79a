#pragma once

#include "search/MyBibleSearchPanel.h"

/// The second search window, behind "/dictSearch": a search window of its
/// own, so a search started from a dictionary entry keeps the first one's results.
class MyDictSearchPanel : public MyBibleSearchPanel {
public:
    QString getClassName() const override { return QStringLiteral("MyDictSearchPanel"); }
    QString getRouteName() const override { return QStringLiteral("/dictSearch"); }
};
