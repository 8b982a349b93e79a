// The sync side's services: the shell's synchronisation menu, drawer mark and start-up check.
#include "sync/MyRegCodeLoginDialog.h"
#include "sync/MyRegWeb.h"
#include "sync/MySyncDisplayThread.h"
#include "sync/MySyncSettingsDialog.h"
#include "sync/MySyncStartDialog.h"

#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MySyncInterface.h"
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

/// The sync subsystem's side of MySyncInterface.
class SyncServices final : public MySyncInterface {
public:
    static SyncServices& get()
    {
        static SyncServices services;
        return services;
    }
    QString getAccountEmail() override { return AppUtil::getSysDataDb()->getProperty(QStringLiteral("USEREMAIL")); }
    void openLoginDialog(std::function<void()> afterSaved) override
    {
        MyRegCodeLoginDialog::open(std::move(afterSaved));
    }
    void openSyncStartDialog(bool autoCheck) override { std::make_shared<MySyncStartDialog>(autoCheck)->show(); }
    void openSyncSettingsDialog() override { std::make_shared<MySyncSettingsDialog>()->show(); }
    void startSync(bool silent) override { MySyncDisplayThread::startSync(silent); }
    bool isSyncRunning() override { return MySyncDisplayThread::isRunning(); }
    int getSyncUploadCount() override
    {
        // The drawer is drawn whatever the state of the user databases.
        try {
            return MySyncDisplayThread::getSyncUploadCount();
        } catch (...) {
            return 0;
        }
    }
    void checkSync() override
    {
        MySyncDisplayThread::afterSync();
        MySyncDisplayThread::checkSync();
        recheckLater();
    }
    std::optional<QString> decryptOldPassword(const QString& stored) override
    {
        try {
            return MyRegWeb::getDecryptedEmailPassword(stored);
        } catch (...) {
            // A stored password that cannot be decoded is as none: the user logs in again.
            return std::nullopt;
        }
    }
    std::optional<QString> hashPassword(const QString& password) override
    {
        return MyRegWeb::getBCryptHashedEmailPassword(password);
    }
};

} // namespace

void MySyncDisplayThread::registerServices() { MySyncInterface::setInstance(&SyncServices::get()); }
