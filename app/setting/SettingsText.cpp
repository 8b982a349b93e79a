/*
 * Gives the settings handlers their translated texts, a common way to handle failures, and the
 * routes by which a changed setting reaches panels that already exist. Panels are looked up by
 * code in AppUIUtil::myPanels(). Setting refreshPending only leaves a mark, which selectPanelPlus
 * takes up at a later switch to a panel other than the map; refreshOpenPanels also runs the
 * refresh at once.
 */
#include "setting/SettingsText.h"

#include "db/MyDbSQL.h"
#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyShellInterface.h"
#include "stackpanel/MyStackMainPanel.h"
#include "uiutil/MyAlert.h"
#include "util/MyException.h"
#include "util/MyUtil.h"

namespace SettingsText {

QString t(const QString& key) { return MyUtil::fordit2(key); }

QString onOff(bool on) { return t(on ? "On" : "Off"); }

std::shared_ptr<MySysDataDbSQL> sys() { return AppUtil::getSysDataDb(); }

Preference::ChangeListener guardedListener(std::function<void(Preference& preference, const QVariant& value)> handler)
{
    // The result is false after success and failure alike, so a caller cannot tell from it whether
    // the handler threw.
    return [handler = std::move(handler)](Preference& preference, const QVariant& value) {
        try {
            handler(preference, value);
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
        return false;
    };
}

void markPanels(std::initializer_list<QString> mustExist, std::initializer_list<QString> whereOpen)
{
    for (const QString& code : mustExist) {
        auto panel = AppUIUtil::myPanels().get(code);
        // The first missing code ends the call: panels before it in the list stay marked, and
        // whereOpen is not reached.
        if (!panel)
            throw MyException(QStringLiteral("The panel is not open: ") + code);
        panel->refreshPending = true;
    }
    for (const QString& code : whereOpen)
        if (auto panel = AppUIUtil::myPanels().get(code))
            panel->refreshPending = true;
}

void refreshOpenPanels(std::initializer_list<QString> codes)
{
    for (const QString& code : codes)
        if (auto panel = AppUIUtil::myPanels().get(code))
            panel->refreshPending = true;
    AppUIUtil::refreshPanels();
}

void refreshToolbars()
{
    // A panel without a mounted state has no widgets to redraw and is passed over.
    for (const QString& code : MyPanels::codes())
        if (auto panel = AppUIUtil::myPanels().get(code))
            if (panel->state && panel->state->isMounted())
                panel->state->redraw();
}

void askRestart(const QString& languageCode)
{
    // After a change of language the whole question speaks the new one.
    const auto text = [&](const char* key) {
        return languageCode.isEmpty() ? t(key) : MyUtil::fordit2In(languageCode, QString::fromLatin1(key));
    };
    MyAlert::askWithNoHolding(
        QString(),
        text("Please_restart_Lumenverse_for_the_changes_to_take_effect_") + QStringLiteral("\n\n") +
            text("Are_you_sure_that_you_want_to_exit_"),
        [] {
            // Passing false saves the session but leaves the process running, so the exit follows
            // as a step of its own.
            AppUIUtil::windowClosing(false);
            MyShellInterface::instance().exitProcess(0);
        },
        text("Yes"), text("No"));
}

} // namespace SettingsText
