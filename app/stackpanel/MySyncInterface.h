#pragma once

#include <QString>

#include <functional>
#include <optional>

/// What the shell asks of the synchronisation and account side: the
/// synchronisation menu's commands, the drawer's mark, the start-up check and
/// the account password of old versions. The sync subsystem serves it once
/// registered; before that the null object MySyncNull answers.
class MySyncInterface {
public:
    virtual ~MySyncInterface() noexcept = default;

    /// The e-mail of the stored account; empty when there is none.
    virtual QString getAccountEmail() = 0;
    /// The account dialog; afterSaved runs once the account has been saved.
    virtual void openLoginDialog(std::function<void()> afterSaved) = 0;
    /// The offer to synchronise; autoCheck tells whether the automatic check opened it.
    virtual void openSyncStartDialog(bool autoCheck) = 0;
    virtual void openSyncSettingsDialog() = 0;
    virtual void startSync(bool silent) = 0;
    virtual bool isSyncRunning() = 0;
    /// Local changes waiting for upload, shown beside the drawer's synchronisation entry.
    virtual int getSyncUploadCount() = 0;
    /// The start-up check whether to offer a synchronisation.
    virtual void checkSync() = 0;
    /// The account password stored by versions up to 7.2.0; none when it cannot be read.
    virtual std::optional<QString> decryptOldPassword(const QString& stored) = 0;
    /// The password's hash as stored now; none without the sync side.
    virtual std::optional<QString> hashPassword(const QString& password) = 0;

    /// The sync side's services, or the null object.
    static MySyncInterface& instance();
    /// Hands the callers the sync side's services (not owned); null puts the null object back.
    static void setInstance(MySyncInterface* sync);
};
