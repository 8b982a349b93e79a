/*
 * Keeps the settings of one simulated disk in file-level globals, which the constructor fills and
 * the replaced write and statvfs read. A write is matched to the folder through its descriptor, a
 * free-space query through its path; whatever does not match goes to the system unchanged. As the
 * state is shared, only one FullDisk may live at a time: a second would overwrite the first one's
 * folder and counters.
 */
#include "FullDisk.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<bool> g_active{false};
// The folder as the program names it, and as the system names its open files.
std::string g_folder;
std::string g_canonical;
std::atomic<long long> g_left{0};
long long g_reported = 0;
std::atomic<long long> g_written{0};
std::atomic<int> g_refusals{0};

bool inFolder(const char* path, const std::string& folder)
{
    if (!path || folder.empty() || std::strncmp(path, folder.c_str(), folder.size()) != 0)
        return false;
    // The match must end at a path boundary: for the folder /tmp/a, /tmp/a/x belongs to it and
    // /tmp/ab does not.
    const char next = path[folder.size()];
    return next == '\0' || next == '/';
}
bool inFolder(const char* path) { return inFolder(path, g_folder) || inFolder(path, g_canonical); }

bool fileInFolder(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    // readlink adds no terminator, so one byte is held back for it.
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return false;
    target[n] = '\0';
    return inFolder(target);
}

} // namespace

// Every write of the process passes here; only files in the folder meet the fault.
extern "C" ssize_t write(int fd, const void* data, size_t size)
{
    if (!g_active.load() || !fileInFolder(fd))
        return syscall(SYS_write, fd, data, size);
    const long long left = g_left.load();
    if (left <= 0) {
        ++g_refusals;
        errno = ENOSPC;
        return -1;
    }
    // As a disk does: what fits is written, the next write fails.
    const size_t now = size > static_cast<size_t>(left) ? static_cast<size_t>(left) : size;
    const ssize_t done = syscall(SYS_write, fd, data, now);
    if (done > 0) {
        g_left -= done;
        g_written += done;
    }
    return done;
}

extern "C" int statvfs(const char* path, struct statvfs* out) noexcept
{
    using Real = int (*)(const char*, struct statvfs*);
    static const Real real = [] {
        Real f = nullptr;
        void* symbol = dlsym(RTLD_NEXT, "statvfs");
        std::memcpy(&f, &symbol, sizeof f);
        return f;
    }();
    const int rc = real(path, out);
    if (rc == 0 && g_active.load() && inFolder(path) && out->f_frsize > 0) {
        // The answer is in whole blocks, rounded down: 10000 bytes at 4096 a block give 2.
        out->f_bavail = static_cast<fsblkcnt_t>(g_reported / static_cast<long long>(out->f_frsize));
        out->f_bfree = out->f_bavail;
    }
    return rc;
}

FullDisk::FullDisk(const QString& folder, qint64 bytesLeft, qint64 reportedFree)
{
    g_folder = QFile::encodeName(folder).toStdString();
    while (g_folder.size() > 1 && g_folder.back() == '/')
        g_folder.pop_back();
    g_canonical = QFile::encodeName(QFileInfo(folder).canonicalFilePath()).toStdString();
    g_left = bytesLeft;
    g_reported = reportedFree < 0 ? bytesLeft : reportedFree;
    g_written = 0;
    g_refusals = 0;
    // Set last, so the replaced functions never act on half-filled settings.
    g_active = true;
}

FullDisk::~FullDisk() { g_active = false; }

qint64 FullDisk::written() { return g_written.load(); }
int FullDisk::refusals() { return g_refusals.load(); }
