#pragma once
// A disk that fills up, for the files of one folder: while a FullDisk lives,
// the system's free-space answer for paths in that folder reports the bytes
// left, and writes into files there fail with "No space left on device" once
// those bytes are written. It sits where the program meets the C library
// (this test program defines write and statvfs over the library's own), so
// the program's real write paths get the fault as the machine would give it.

#include <QString>

#include <sys/types.h>

class FullDisk {
public:
    /// bytesLeft may still be written; the disk reports reportedFree free
    /// bytes (by default the same), as when another program fills it later.
    FullDisk(const QString& folder, qint64 bytesLeft, qint64 reportedFree = -1);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    /// Bytes written into the folder's files since the disk was set up.
    static qint64 written();
    /// Writes refused for want of space.
    static int refusals();
};
