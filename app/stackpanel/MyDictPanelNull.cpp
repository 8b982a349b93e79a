/*
 * Holds the current dictionary service and the fallback used before one is registered. Calls go
 * through instance() to whichever object the pointer names, and a null registration restores the
 * fallback. Most of the fallback's answers are empty, but choosing a dictionary still works,
 * because that needs just the list of opened databases and a plain alert.
 */
#include "stackpanel/MyDictPanelNull.h"

#include "db/MyDb.h"
#include "prgutil/MyDbUtil.h"
#include "uiutil/MyAlert.h"
#include "util/MyNullService.h"
#include "util/MyUtil.h"

namespace {

constexpr const char* kDictPanelName = "MyDictPanelInterface";

MyDictPanelNull g_nullDict;
MyDictPanelInterface* g_dictPanel = &g_nullDict;

} // namespace

MyDictPanelInterface& MyDictPanelInterface::instance() { return *g_dictPanel; }

void MyDictPanelInterface::setInstance(MyDictPanelInterface* panel) { g_dictPanel = panel ? panel : &g_nullDict; }

void MyDictPanelNull::editCommentary(int) { MyNullService::notAvailable(kDictPanelName, "editCommentary"); }

void MyDictPanelNull::chooseDictionary(std::function<void(const QString&)> chosen)
{
    MyNullService::unserved(kDictPanelName, "chooseDictionary");
    MyAlert alert(MyUtil::fordit2(QStringLiteral("Dictionary")));
    // An empty list leaves an alert with the cancel button alone.
    for (const auto& db : MyDbUtil::getInstance()->dictDbV.list) {
        if (!db)
            continue;
        const QString code = db->getDbModuleCode();
        // The button runs after this loop pass has ended, so it captures its own copies of the
        // callback and the code. The user sees "short name - full name", but the callback gets the
        // module code.
        alert.addButton(db->getModuleShortName() + QStringLiteral(" - ") + db->getModuleName(),
                        [chosen, code] { chosen(code); });
    }
    alert.addCancelButton();
    alert.show();
}

bool MyDictPanelNull::displaySwitch(const QString&)
{
    MyNullService::unserved(kDictPanelName, "displaySwitch");
    return false;
}

void MyDictPanelNull::notifyEditTextChanged(const std::shared_ptr<MyStackSubPanelInterface>&)
{
    MyNullService::unserved(kDictPanelName, "notifyEditTextChanged");
}

std::shared_ptr<MyHistory> MyDictPanelNull::getLastDictHistory()
{
    MyNullService::unserved(kDictPanelName, "getLastDictHistory");
    // Null means no history, so a caller must test the pointer before using it.
    return nullptr;
}

void MyDictPanelNull::addOpenEntriesToLastUsed()
{
    MyNullService::unserved(kDictPanelName, "addOpenEntriesToLastUsed");
}

void MyDictPanelNull::saveNoteContent(bool) { MyNullService::unserved(kDictPanelName, "saveNoteContent"); }

void MyDictPanelNull::showNoteAddDialog(std::shared_ptr<MyDictDbSQL>, int, std::function<void(int)>)
{
    // The onSaved callback is dropped uncalled, which a caller sees just as it sees a cancelled
    // dialog.
    MyNullService::notAvailable(kDictPanelName, "showNoteAddDialog");
}

void MyDictPanelNull::stopScroll() { MyNullService::unserved(kDictPanelName, "stopScroll"); }

void MyDictPanelNull::stopReading() { MyNullService::unserved(kDictPanelName, "stopReading"); }

std::shared_ptr<MyDictPanelUtil> MyDictPanelNull::dictPanelUtil()
{
    MyNullService::unserved(kDictPanelName, "dictPanelUtil");
    return nullptr;
}
