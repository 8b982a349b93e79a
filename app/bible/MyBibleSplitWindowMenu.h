#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

/// The window-layout menu: which second main panel stands beside the Bible
/// panel, or none; the choice is kept in MAINSPLITWINDOWTYPE.
class MyBibleSplitWindowMenu {
public:
    /// The menu of the eight layouts.
    static void splitWindowMenuChooser();
    /// What one entry does: sets the split type, selects its panel (forced)
    /// and afterwards stores the type.
    static QCoro::Task<> chooseSplitType(QString splitType);
};
