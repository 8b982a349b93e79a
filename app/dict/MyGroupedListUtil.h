#pragma once

#include <QVariant>

#include <optional>

class MyExpandableListAdapter;

/// The cells of a two-level list's child row that the adapter's own adder
/// leaves out (subtitle, second image, badge).
class MyGroupedListUtil {
public:
    struct Row {
        QVariant title;
        QVariant subtitle;
        QVariant obj;
        QVariant obj2;
        QVariant image;
        QVariant image2;
        std::optional<QString> badge;
    };
    /// Appends the row to the group; returns its child index.
    static int addRow(MyExpandableListAdapter& adapter, int group, const Row& row);
};
