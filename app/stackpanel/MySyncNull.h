#pragma once

#include "stackpanel/MySyncInterface.h"

/// The sync side's stand-in while there is none: no account, no
/// synchronisation running or waiting, its commands not available; each call
/// is logged.
class MySyncNull : public MySyncInterface {
public:
    QString getAccountEmail() override;
    void openLoginDialog(std::function<void()> afterSaved) override;
    void openSyncStartDialog(bool autoCheck) override;
    void openSyncSettingsDialog() override;
    void startSync(bool silent) override;
    bool isSyncRunning() override;
    int getSyncUploadCount() override;
    void checkSync() override;
    std::optional<QString> decryptOldPassword(const QString& stored) override;
    std::optional<QString> hashPassword(const QString& password) override;
};
