/*
 * Makes main panels and sub-panels by class name: a creator registered under the name builds the
 * object, and a name without a usable creator gets a placeholder. A placeholder main panel takes
 * its route from the MyPanels table, a placeholder sub-panel gets a translated title. The two
 * creator tables are shared by the whole program and are read at each creation, so a registration
 * affects only panels made after it.
 */
#include "stackpanel/MyPanelFactory.h"

#include "stackpanel/MyPanels.h"
#include "stackpanel/MyPlaceholderPanel.h"
#include "util/MyUtil.h"

#include <QHash>

namespace {

// A function-local static is built on first use, so even a registration made during static
// initialisation finds the table ready.
QHash<QString, MyPanelFactory::PanelCreator>& panelCreators()
{
    static QHash<QString, MyPanelFactory::PanelCreator> map;
    return map;
}

QHash<QString, MyPanelFactory::SubPanelCreator>& subPanelCreators()
{
    static QHash<QString, MyPanelFactory::SubPanelCreator> map;
    return map;
}

// Searches the registry from class to code: "MyMapPanel" is found under MAP and gives "/map". NOTE
// is sent to "/dict" although its own row says "/note", and a class that no row has ends at
// "/download".
QString routeOfClass(const QString& className)
{
    for (const QString& code : MyPanels::codes())
        if (MyPanels::panelClassOf(code) == className)
            return code == QLatin1String("NOTE") ? QStringLiteral("/dict") : MyPanels::routeOf(code);
    return QStringLiteral("/download");
}

QString titleOfSubPanel(const QString& className)
{
    static const QHash<QString, QString> titles{
        {QStringLiteral("MyStackBibleSubPanel"), QStringLiteral("Bible")},
        {QStringLiteral("MyStackDictDbListSubPanel"), QStringLiteral("Dictionary")},
        {QStringLiteral("MyStackBookmarkCategoryListSubPanel"), QStringLiteral("Verse_list")},
        {QStringLiteral("MyStackHighlightCategoryListSubPanel"), QStringLiteral("Highlight")},
        {QStringLiteral("MyStackSearchStartSubPanel"), QStringLiteral("Search")},
        {QStringLiteral("MyStackMapSubPanel"), QStringLiteral("Map")},
        {QStringLiteral("MyDownloadActivity"), QStringLiteral("Download")},
        {QStringLiteral("MySettingsActivity"), QStringLiteral("Settings")},
    };
    // A class without an entry is its own default, so its name becomes the title.
    return MyUtil::fordit2(titles.value(className, className));
}

} // namespace

void MyPanelFactory::registerPanel(const QString& className, PanelCreator creator)
{
    // A second registration under the same name replaces the first.
    panelCreators().insert(className, std::move(creator));
}

void MyPanelFactory::registerSubPanel(const QString& className, SubPanelCreator creator)
{
    subPanelCreators().insert(className, std::move(creator));
}

void MyPanelFactory::clear()
{
    panelCreators().clear();
    subPanelCreators().clear();
}

bool MyPanelFactory::hasSubPanel(const QString& className)
{
    const auto it = subPanelCreators().constFind(className);
    // An empty function counts as not registered, the same test that createSubPanel makes before
    // it calls one.
    return it != subPanelCreators().constEnd() && *it;
}

std::shared_ptr<MyStackMainPanel> MyPanelFactory::createPanel(const QString& className)
{
    if (const auto it = panelCreators().constFind(className); it != panelCreators().constEnd() && *it)
        return (*it)();
    return std::make_shared<MyPlaceholderPanel>(className, routeOfClass(className));
}

std::shared_ptr<MyStackSubPanelInterface> MyPanelFactory::createSubPanel(const QString& className,
                                                                         MyStackMainPanel* mainPanel,
                                                                         const QVariantList& args)
{
    if (const auto it = subPanelCreators().constFind(className); it != subPanelCreators().constEnd() && *it)
        return (*it)(mainPanel, args);
    // The dictionary list in note mode is the note panel's root.
    if (className == QLatin1String("MyStackDictDbListSubPanel") && args.value(0).toBool())
        return std::make_shared<MyPlaceholderSubPanel>(className, MyUtil::fordit2(QStringLiteral("Note")));
    // Without arguments args.value(0) is an invalid QVariant and reads as false, so the dictionary
    // list comes here and is titled "Dictionary".
    return std::make_shared<MyPlaceholderSubPanel>(className, titleOfSubPanel(className));
}
