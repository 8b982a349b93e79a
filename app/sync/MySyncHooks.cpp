// The shell's synchronisation menu, drawer mark and start-up check.
#include "sync/MyRegCodeLoginDialog.h"
#include "sync/MyRegWeb.h"
#include "sync/MySyncDisplayThread.h"
#include "sync/MySyncSettingsDialog.h"
#include "sync/MySyncStartDialog.h"

#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "util/MyUtil.h"

namespace {

// While automatic sync is on, changes made later are picked up too: the
// check looks again now and then (its own pause keeps syncs apart).
void recheckLater()
{
    AppUIUtil::postDelayed(
        [] {
            try {
                if (AppUtil::getSysDataDb()->getProperty(QStringLiteral("SYNC_AUTO"), QStringLiteral("OFF")) ==
                    QLatin1String("ON"))
                    MySyncDisplayThread::checkSync();
            } catch (...) {
                // Unreadable settings skip this check; the next one comes as planned.
            }
            recheckLater();
        },
        MySyncDisplayThread::kRecheckMs);
}

} // namespace

void MySyncDisplayThread::registerHooks()
{
    auto& hooks = AppUIUtil::hooks;
    hooks.getAccountEmail = [] { return AppUtil::getSysDataDb()->getProperty(QStringLiteral("USEREMAIL")); };
    hooks.openLoginDialog = [](std::function<void()> afterSaved) { MyRegCodeLoginDialog::open(std::move(afterSaved)); };
    hooks.openSyncStartDialog = [](bool autoCheck) { std::make_shared<MySyncStartDialog>(autoCheck)->show(); };
    hooks.openSyncSettingsDialog = [] { std::make_shared<MySyncSettingsDialog>()->show(); };
    hooks.startSync = [](bool silent) { startSync(silent); };
    hooks.isSyncRunning = [] { return isRunning(); };
    hooks.getSyncUploadCount = [] {
        // The drawer is drawn whatever the state of the user databases.
        try {
            return getSyncUploadCount();
        } catch (...) {
            return 0;
        }
    };
    hooks.checkSync = [] {
        afterSync();
        checkSync();
        recheckLater();
    };
    hooks.decryptOldPassword = [](const QString& stored) -> std::optional<QString> {
        try {
            return MyRegWeb::getDecryptedEmailPassword(stored);
        } catch (...) {
            // A stored password that cannot be decoded is as none: the user logs in again.
            return std::nullopt;
        }
    };
    hooks.hashPassword = [](const QString& password) { return MyRegWeb::getBCryptHashedEmailPassword(password); };
}
