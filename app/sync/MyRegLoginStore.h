#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

/// The stored login (the account's password hash, which the sync service
/// accepts as the credential): in the desktop keyring, or in a file only the
/// user can read when no keyring runs. Never in the settings table.
class MyRegLoginStore {
public:
    /// The hash of this data directory's account; empty when none is stored
    /// or the keyring has not been read yet.
    static QString get();
    /// Reads the keyring (or the file) once per data directory, and moves a
    /// hash that older versions left in the settings over.
    static QCoro::Task<> load();
    /// Keeps the hash now and writes it out in the background.
    static void set(const QString& hash);
    static void remove() { set(QString()); }

    /// The fallback file of the current data directory.
    static QString getFallbackFilePath();
    /// Forgets what was read.
    static void reset();
};
