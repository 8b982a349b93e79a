/*
 * Holds the pointer through which callers reach the synchronisation services, and the answers
 * given while none are registered. The pointer starts at the null object and setInstance never
 * makes it null, so instance can dereference it unchecked. Dialog openers and startSync report
 * through notAvailable; the queries and checkSync go through unserved.
 */
#include "stackpanel/MySyncNull.h"

#include "util/MyNullService.h"

namespace {

constexpr const char* kSyncName = "MySyncInterface";

MySyncNull g_nullSync;
MySyncInterface* g_sync = &g_nullSync;

} // namespace

MySyncInterface& MySyncInterface::instance() { return *g_sync; }

// The pointer is not owned, so a service must be replaced, or reset with null, before it is
// destroyed.
void MySyncInterface::setInstance(MySyncInterface* sync) { g_sync = sync ? sync : &g_nullSync; }

QString MySyncNull::getAccountEmail()
{
    MyNullService::unserved(kSyncName, "getAccountEmail");
    return {};
}

// The afterSaved callback is dropped and never runs.
void MySyncNull::openLoginDialog(std::function<void()>) { MyNullService::notAvailable(kSyncName, "openLoginDialog"); }

void MySyncNull::openSyncStartDialog(bool) { MyNullService::notAvailable(kSyncName, "openSyncStartDialog"); }

void MySyncNull::openSyncSettingsDialog() { MyNullService::notAvailable(kSyncName, "openSyncSettingsDialog"); }

void MySyncNull::startSync(bool) { MyNullService::notAvailable(kSyncName, "startSync"); }

bool MySyncNull::isSyncRunning()
{
    MyNullService::unserved(kSyncName, "isSyncRunning");
    return false;
}

int MySyncNull::getSyncUploadCount()
{
    MyNullService::unserved(kSyncName, "getSyncUploadCount");
    return 0;
}

void MySyncNull::checkSync() { MyNullService::unserved(kSyncName, "checkSync"); }

std::optional<QString> MySyncNull::decryptOldPassword(const QString&)
{
    MyNullService::unserved(kSyncName, "decryptOldPassword");
    return std::nullopt;
}

std::optional<QString> MySyncNull::hashPassword(const QString&)
{
    MyNullService::unserved(kSyncName, "hashPassword");
    return std::nullopt;
}
