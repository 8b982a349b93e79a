// Every upward call of the screens is served once the real program has
// started: an interface left on its null object only says the command is not
// available.
#include "gui/GuiFixture.h"

#include "db/MyDbFileModuleOpener.h"
#include "db/MyDbServicesInterface.h"
#include "stackpanel/MyBiblePanelNull.h"
#include "stackpanel/MyBookmarkPanelNull.h"
#include "stackpanel/MyBubbleNull.h"
#include "stackpanel/MyDictPanelNull.h"
#include "stackpanel/MyHighlightToolNull.h"
#include "stackpanel/MyMapPanelNull.h"
#include "stackpanel/MySearchPanelNull.h"
#include "stackpanel/MyShellCommandsNull.h"
#include "stackpanel/MyShellServices.h"
#include "stackpanel/MySyncNull.h"
#include "stackpanel/MyTranslateDialogNull.h"

namespace gui {

namespace {

struct Entry {
    const char* name;
    bool set;
};

// Each interface between screens with its null object: served means the
// program handed a screen's own object, not the stand-in.
template <class Null, class Interface>
Entry served(const char* name, Interface& instance)
{
    return {name, dynamic_cast<Null*>(&instance) == nullptr};
}

QList<Entry> interfaces(MyShellInterface& shell)
{
    return {
        {"MyDbServicesInterface", dynamic_cast<MyDbFileModuleOpener*>(&MyDbServicesInterface::instance()) != nullptr},
        served<MyBiblePanelNull>("MyBiblePanelInterface", MyBiblePanelInterface::instance()),
        served<MySearchPanelNull>("MySearchPanelInterface", MySearchPanelInterface::instance()),
        served<MyDictPanelNull>("MyDictPanelInterface", MyDictPanelInterface::instance()),
        served<MyHighlightToolNull>("MyHighlightToolInterface", MyHighlightToolInterface::instance()),
        served<MyBubbleNull>("MyBubbleInterface", MyBubbleInterface::instance()),
        served<MyTranslateDialogNull>("MyTranslateDialogInterface", MyTranslateDialogInterface::instance()),
        served<MyMapPanelNull>("MyMapPanelInterface", MyMapPanelInterface::instance()),
        served<MyBookmarkPanelNull>("MyBookmarkPanelInterface", MyBookmarkPanelInterface::instance()),
        served<MySyncNull>("MySyncInterface", MySyncInterface::instance()),
        served<MyShellCommandsNull>("MyShellCommandsInterface", MyShellCommandsInterface::instance()),
        // The shell serves itself (behind the fixture's stand-in for the end of the process).
        {"MyShellInterface", dynamic_cast<MyShellServices*>(&shell) != nullptr},
    };
}

// The panels that follow the Bible panel's chapter.
QList<Entry> chapterListeners()
{
    const auto listeners = MyBiblePanelInterface::chapterListeners();
    return {{"MAP", listeners.count(QStringLiteral("MAP")) == 1},
            {"DICT", listeners.count(QStringLiteral("DICT")) == 1}};
}

} // namespace

class StartUpHooks : public GuiTest {};

TEST_F(StartUpHooks, EveryInterfaceIsServedOnceTheProgramRuns)
{
    start();
    const std::pair<const char*, QList<Entry>> tables[] = {
        {"interfaces", interfaces(shellOverride().served())},
        {"chapter listeners", chapterListeners()},
    };

    QStringList unset;
    for (const auto& [table, entries] : tables)
        for (const Entry& e : entries)
            if (!e.set)
                unset << QString::fromLatin1(table) + QLatin1Char('.') + QString::fromLatin1(e.name);
    EXPECT_TRUE(unset.isEmpty()) << "unserved: " << unset.join(QStringLiteral(", ")).toStdString();
}

} // namespace gui
