#pragma once
// An SQLite file layer over the default one that can behave like a full disk
// (writes fail once a number of bytes has been written) or like a read-only
// folder (no new file can be made there and writes are refused), so that the
// program's own write paths meet the faults the machine would give them.
//
// It also counts every change it makes to the disk (a write, a truncation, a
// flush or the deletion of a file) and can kill its own process with SIGKILL
// just before a chosen one: a kill at an exact moment of a commit or a
// checkpoint, the same moment every run. Flushes are counted but not made,
// as only a power cut would need them.

#include <sqlite3.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace faultyvfs {

enum class Mode { Normal, Full, ReadOnly };

inline Mode g_mode = Mode::Normal;
/// Bytes that may still be written while the mode is Full.
inline sqlite3_int64 g_spaceLeft = 0;
/// With it the layer offers shared memory, and so the engine can keep a
/// write-ahead log; without it the engine keeps a rollback journal.
inline bool g_sharedMemory = false;

/// Changes to the disk made since the count was last reset.
inline long g_changes = 0;
/// The process kills itself just before this change (counted from 1); never when 0.
inline long g_killBefore = 0;
/// For each change counted, whether it went to a database file itself (not
/// to its journal or log); filled while g_recording is set.
inline std::vector<bool> g_toDatabase;
inline bool g_recording = false;

inline sqlite3_vfs* g_base = nullptr;
inline sqlite3_vfs g_vfs;

inline void change(bool toDatabase)
{
    ++g_changes;
    if (g_changes == g_killBefore)
        ::kill(::getpid(), SIGKILL);
    if (g_recording)
        g_toDatabase.push_back(toDatabase);
}

/// Starts a new count; kills before change number killBefore (0: never).
inline void resetChanges(long killBefore = 0, bool record = false)
{
    g_changes = 0;
    g_killBefore = killBefore;
    g_recording = record;
    g_toDatabase.clear();
}

struct File {
    sqlite3_file base;
    sqlite3_file* real;
    bool database;
};

inline File* file(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
inline sqlite3_file* real(sqlite3_file* f) { return file(f)->real; }
inline const sqlite3_io_methods* methods(sqlite3_file* f) { return real(f)->pMethods; }

inline int xClose(sqlite3_file* f)
{
    const int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
    sqlite3_free(real(f));
    return rc;
}
inline int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), p, n, o); }
inline int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 o)
{
    change(file(f)->database);
    if (g_mode == Mode::ReadOnly)
        return SQLITE_READONLY;
    if (g_mode == Mode::Full) {
        if (n > g_spaceLeft)
            return SQLITE_FULL;
        g_spaceLeft -= n;
    }
    return real(f)->pMethods->xWrite(real(f), p, n, o);
}
inline int xTruncate(sqlite3_file* f, sqlite3_int64 s)
{
    change(file(f)->database);
    return methods(f)->xTruncate(real(f), s);
}
inline int xSync(sqlite3_file* f, int)
{
    // A killed process loses nothing that the system holds in its cache.
    change(file(f)->database);
    return SQLITE_OK;
}
inline int xFileSize(sqlite3_file* f, sqlite3_int64* s) { return real(f)->pMethods->xFileSize(real(f), s); }
inline int xLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
inline int xUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
inline int xCheckReservedLock(sqlite3_file* f, int* r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); }
inline int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
inline int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
inline int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
inline int xShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** p)
{
    return methods(f)->xShmMap(real(f), page, size, extend, p);
}
inline int xShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return methods(f)->xShmLock(real(f), offset, n, flags);
}
inline void xShmBarrier(sqlite3_file* f) { methods(f)->xShmBarrier(real(f)); }
inline int xShmUnmap(sqlite3_file* f, int deleteFlag) { return methods(f)->xShmUnmap(real(f), deleteFlag); }
inline int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return methods(f)->xFetch(real(f), o, n, p); }
inline int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return methods(f)->xUnfetch(real(f), o, p); }

inline sqlite3_io_methods makeMethods(bool sharedMemory)
{
    sqlite3_io_methods m;
    std::memset(&m, 0, sizeof m);
    m.iVersion = sharedMemory ? 3 : 1;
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
    if (sharedMemory) {
        m.xShmMap = xShmMap;
        m.xShmLock = xShmLock;
        m.xShmBarrier = xShmBarrier;
        m.xShmUnmap = xShmUnmap;
        m.xFetch = xFetch;
        m.xUnfetch = xUnfetch;
    }
    return m;
}
inline const sqlite3_io_methods kWithSharedMemory = makeMethods(true);
inline const sqlite3_io_methods kWithoutSharedMemory = makeMethods(false);

inline int xOpen(sqlite3_vfs*, const char* zName, sqlite3_file* f, int flags, int* outFlags)
{
    auto* opened = file(f);
    opened->base.pMethods = nullptr;
    opened->database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    if (g_mode == Mode::ReadOnly && (flags & SQLITE_OPEN_CREATE)) {
        int exists = 0;
        if (!zName || g_base->xAccess(g_base, zName, SQLITE_ACCESS_EXISTS, &exists) != SQLITE_OK || !exists)
            return SQLITE_CANTOPEN;
    }
    opened->real = static_cast<sqlite3_file*>(sqlite3_malloc(g_base->szOsFile));
    if (!opened->real)
        return SQLITE_NOMEM;
    std::memset(opened->real, 0, static_cast<size_t>(g_base->szOsFile));
    const int rc = g_base->xOpen(g_base, zName, opened->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (opened->real->pMethods)
            opened->real->pMethods->xClose(opened->real);
        sqlite3_free(opened->real);
        return rc;
    }
    const bool sharedMemory = g_sharedMemory && opened->real->pMethods->iVersion >= 3;
    opened->base.pMethods = sharedMemory ? &kWithSharedMemory : &kWithoutSharedMemory;
    return SQLITE_OK;
}
inline int xDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    change(false);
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
