#pragma once
// An SQLite file layer over the default one that can behave like a full disk
// (writes fail once a number of bytes has been written) or like a read-only
// folder (no new file can be made there and writes are refused), so that the
// program's own write paths meet the faults the machine would give them.

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

namespace faultyvfs {

enum class Mode { Normal, Full, ReadOnly };

inline Mode g_mode = Mode::Normal;
/// Bytes that may still be written while the mode is Full.
inline sqlite3_int64 g_spaceLeft = 0;
inline sqlite3_vfs* g_base = nullptr;
inline sqlite3_vfs g_vfs;

struct File {
    sqlite3_file base;
    sqlite3_file* real;
};

inline sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

inline int xClose(sqlite3_file* f)
{
    const int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
    sqlite3_free(real(f));
    return rc;
}
inline int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), p, n, o); }
inline int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 o)
{
    if (g_mode == Mode::ReadOnly)
        return SQLITE_READONLY;
    if (g_mode == Mode::Full) {
        if (n > g_spaceLeft)
            return SQLITE_FULL;
        g_spaceLeft -= n;
    }
    return real(f)->pMethods->xWrite(real(f), p, n, o);
}
inline int xTruncate(sqlite3_file* f, sqlite3_int64 s) { return real(f)->pMethods->xTruncate(real(f), s); }
inline int xSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
inline int xFileSize(sqlite3_file* f, sqlite3_int64* s) { return real(f)->pMethods->xFileSize(real(f), s); }
inline int xLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
inline int xUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
inline int xCheckReservedLock(sqlite3_file* f, int* r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); }
inline int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
inline int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
inline int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }

inline const sqlite3_io_methods kMethods = [] {
    sqlite3_io_methods m;
    std::memset(&m, 0, sizeof m);
    m.iVersion = 1;
    m.xClose = xClose;
    m.xRead = xRead;
    m.xWrite = xWrite;
    m.xTruncate = xTruncate;
    m.xSync = xSync;
    m.xFileSize = xFileSize;
    m.xLock = xLock;
    m.xUnlock = xUnlock;
    m.xCheckReservedLock = xCheckReservedLock;
    m.xFileControl = xFileControl;
    m.xSectorSize = xSectorSize;
    m.xDeviceCharacteristics = xDeviceCharacteristics;
    return m;
}();

inline int xOpen(sqlite3_vfs*, const char* zName, sqlite3_file* f, int flags, int* outFlags)
{
    auto* file = reinterpret_cast<File*>(f);
    file->base.pMethods = nullptr;
    if (g_mode == Mode::ReadOnly && (flags & SQLITE_OPEN_CREATE)) {
        int exists = 0;
        if (!zName || g_base->xAccess(g_base, zName, SQLITE_ACCESS_EXISTS, &exists) != SQLITE_OK || !exists)
            return SQLITE_CANTOPEN;
    }
    file->real = static_cast<sqlite3_file*>(sqlite3_malloc(g_base->szOsFile));
    if (!file->real)
        return SQLITE_NOMEM;
    std::memset(file->real, 0, static_cast<size_t>(g_base->szOsFile));
    const int rc = g_base->xOpen(g_base, zName, file->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (file->real->pMethods)
            file->real->pMethods->xClose(file->real);
        sqlite3_free(file->real);
        return rc;
    }
    file->base.pMethods = &kMethods;
    return SQLITE_OK;
}
inline int xDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    if (g_mode == Mode::ReadOnly)
        return SQLITE_IOERR_DELETE;
    return g_base->xDelete(g_base, name, syncDir);
}
inline int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return g_base->xAccess(g_base, name, flags, out); }
inline int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return g_base->xFullPathname(g_base, name, n, out); }
inline void* xDlOpen(sqlite3_vfs*, const char* name) { return g_base->xDlOpen(g_base, name); }
inline void xDlError(sqlite3_vfs*, int n, char* msg) { g_base->xDlError(g_base, n, msg); }
inline void (*xDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return g_base->xDlSym(g_base, h, sym); }
inline void xDlClose(sqlite3_vfs*, void* h) { g_base->xDlClose(g_base, h); }
inline int xRandomness(sqlite3_vfs*, int n, char* out) { return g_base->xRandomness(g_base, n, out); }
inline int xSleep(sqlite3_vfs*, int us) { return g_base->xSleep(g_base, us); }
inline int xCurrentTime(sqlite3_vfs*, double* t) { return g_base->xCurrentTime(g_base, t); }
// The system's error number, as the machine would give it with the fault.
inline int xGetLastError(sqlite3_vfs*, int n, char* out)
{
    if (g_mode == Mode::ReadOnly)
        return EROFS;
    if (g_mode == Mode::Full)
        return ENOSPC;
    return g_base->xGetLastError(g_base, n, out);
}
inline int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return g_base->xCurrentTimeInt64(g_base, t); }

/// Makes the layer the default for every connection opened from now on.
inline void install()
{
    if (g_base)
        return;
    g_base = sqlite3_vfs_find(nullptr);
    std::memset(&g_vfs, 0, sizeof g_vfs);
    g_vfs.iVersion = 2;
    g_vfs.szOsFile = sizeof(File);
    g_vfs.mxPathname = g_base->mxPathname;
    g_vfs.zName = "faulty";
    g_vfs.xOpen = xOpen;
    g_vfs.xDelete = xDelete;
    g_vfs.xAccess = xAccess;
    g_vfs.xFullPathname = xFullPathname;
    g_vfs.xDlOpen = xDlOpen;
    g_vfs.xDlError = xDlError;
    g_vfs.xDlSym = xDlSym;
    g_vfs.xDlClose = xDlClose;
    g_vfs.xRandomness = xRandomness;
    g_vfs.xSleep = xSleep;
    g_vfs.xCurrentTime = xCurrentTime;
    g_vfs.xGetLastError = xGetLastError;
    g_vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
    sqlite3_vfs_register(&g_vfs, 1);
}

/// The disk fills after bytes more bytes (Full) or the folder turns read-only.
struct Fault {
    Fault(Mode mode, sqlite3_int64 bytes = 0)
    {
        install();
        g_mode = mode;
        g_spaceLeft = bytes;
    }
    ~Fault() { g_mode = Mode::Normal; }
    Fault(const Fault&) = delete;
    Fault& operator=(const Fault&) = delete;
};

} // namespace faultyvfs
