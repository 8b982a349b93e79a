/*
 * Ties each panel code to its class, route and root sub-panel through one constant table, and to
 * the member that holds its panel through slot(). The static lookups read only the table and work
 * without any panel; slot() and get() work on one registry object. The codes stand in both places,
 * so a new panel needs a table row and a branch in slot().
 */
#include "stackpanel/MyPanels.h"

#include "stackpanel/MyStackMainPanel.h"

#include <QStringList>

namespace {

struct PanelKind {
    const char* code;
    const char* panelClass;
    const char* route;
    const char* rootSubPanel;
};

// The row order is the order of codes(), which MyPanelFactory also follows when it looks for the
// code of a class.
const PanelKind kKinds[] = {
    {"BIBLE", "MyBiblePanel", "/bible", "MyStackBibleSubPanel"},
    {"SEARCH", "MyBibleSearchPanel", "/search", "MyStackSearchStartSubPanel"},
    {"DICTSEARCH", "MyDictSearchPanel", "/dictSearch", "MyStackSearchStartSubPanel"},
    {"DICT", "MyDictPanel", "/dict", "MyStackDictDbListSubPanel"},
    {"NOTE", "MyNotePanel", "/note", "MyStackDictDbListSubPanel"},
    {"MAP", "MyMapPanel", "/map", "MyStackMapSubPanel"},
    {"BOOKMARK", "MyBookmarkPanel", "/bookmark", "MyStackBookmarkCategoryListSubPanel"},
    {"HIGHLIGHT", "MyHighlightPanel", "/highlight", "MyStackHighlightCategoryListSubPanel"},
};

// Compares the whole code, case included. The result points into the constant table, so it stays
// valid for the whole run.
const PanelKind* kindOf(const QString& code)
{
    for (const auto& k : kKinds)
        if (code == QLatin1String(k.code))
            return &k;
    return nullptr;
}

} // namespace

// Returns the address of the member, not the panel, so that a caller can also fill or empty the
// slot. The address is good only as long as this registry object lives.
std::shared_ptr<MyStackMainPanel>* MyPanels::slot(const QString& code)
{
    if (code == QLatin1String("BIBLE"))
        return &biblePanel;
    if (code == QLatin1String("SEARCH"))
        return &bibleSearchPanel;
    if (code == QLatin1String("DICTSEARCH"))
        return &dictSearchPanel;
    if (code == QLatin1String("DICT"))
        return &dictPanel;
    if (code == QLatin1String("NOTE"))
        return &notePanel;
    if (code == QLatin1String("MAP"))
        return &mapPanel;
    if (code == QLatin1String("BOOKMARK"))
        return &bookmarkPanel;
    if (code == QLatin1String("HIGHLIGHT"))
        return &highlightPanel;
    return nullptr;
}

std::shared_ptr<MyStackMainPanel> MyPanels::get(const QString& code)
{
    // Null comes back both for an unknown code and for a known one whose panel has not been made.
    auto* s = slot(code);
    return s ? *s : nullptr;
}

const QStringList& MyPanels::codes()
{
    // The lambda fills the list once, at the first call; later calls hand out the same list.
    static const QStringList list = [] {
        QStringList l;
        for (const auto& k : kKinds)
            l << QString::fromLatin1(k.code);
        return l;
    }();
    return list;
}

QString MyPanels::panelClassOf(const QString& code)
{
    const auto* k = kindOf(code);
    return k ? QString::fromLatin1(k->panelClass) : QString();
}

QString MyPanels::routeOf(const QString& code)
{
    const auto* k = kindOf(code);
    return k ? QString::fromLatin1(k->route) : QString();
}

QString MyPanels::rootSubPanelOf(const QString& code)
{
    const auto* k = kindOf(code);
    return k ? QString::fromLatin1(k->rootSubPanel) : QString();
}
