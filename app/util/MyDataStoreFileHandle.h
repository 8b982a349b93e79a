#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

/// One read-only file descriptor on a module file, shared by every table of
/// that file. All reads are positioned (pread), so tables never disturb each
/// other's position.
class MyDataStoreFileHandle {
public:
    /// Opens path for reading; throws MyException with the system's reason.
    static std::shared_ptr<MyDataStoreFileHandle> open(const QString& path);

    MyDataStoreFileHandle(const MyDataStoreFileHandle&) = delete;
    MyDataStoreFileHandle& operator=(const MyDataStoreFileHandle&) = delete;
    ~MyDataStoreFileHandle() noexcept;

    /// Reads up to count bytes at position; fewer only at the end of the
    /// file. Throws MyException on an input/output error or when closed.
    qint64 readAt(qint64 position, char* buffer, qint64 count);
    /// Reads exactly count bytes at position; a short read is an error.
    void readFullyAt(qint64 position, char* buffer, qint64 count);

    /// The file's length when it was opened.
    qint64 length() const { return m_length; }
    const QString& path() const { return m_path; }
    bool isOpen() const { return m_fd >= 0; }
    /// Closing twice is harmless.
    void close() noexcept;

    /// Number of reads issued so far (lets tests see what the caches save).
    qint64 readCount() const { return m_readCount; }

private:
    MyDataStoreFileHandle(int fd, const QString& path, qint64 length);

    int m_fd = -1;
    QString m_path;
    qint64 m_length = 0;
    qint64 m_readCount = 0;
};
