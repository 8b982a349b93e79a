/*
 * Opens a module file read-only and serves positioned reads from one descriptor until it is
 * closed. open checks the file before it hands the descriptor to a handle, and readFullyAt builds
 * on readAt by turning a short read into an error. A descriptor of -1 marks the closed state, in
 * which reads throw.
 */
#include "util/MyDataStoreFileHandle.h"

#include "util/MyException.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }
} // namespace

std::shared_ptr<MyDataStoreFileHandle> MyDataStoreFileHandle::open(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    int fd;
    do {
        fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw MyException(QStringLiteral("Cannot open the module file %1: %2").arg(path, systemError(errno)));
    struct stat info {};
    // The reason is collected first and thrown later, because no handle owns the descriptor yet
    // and it would leak if the throw came before the close.
    QString failure;
    if (::fstat(fd, &info) != 0)
        failure = systemError(errno);
    else if (!S_ISREG(info.st_mode))
        failure = QStringLiteral("not a regular file");
    if (!failure.isEmpty()) {
        ::close(fd);
        throw MyException(QStringLiteral("Cannot open the module file %1: %2").arg(path, failure));
    }
    return std::shared_ptr<MyDataStoreFileHandle>(new MyDataStoreFileHandle(fd, path, info.st_size));
}

MyDataStoreFileHandle::MyDataStoreFileHandle(int fd, const QString& path, qint64 length)
    : m_fd(fd), m_path(path), m_length(length)
{
}

MyDataStoreFileHandle::~MyDataStoreFileHandle() noexcept { close(); }

void MyDataStoreFileHandle::close() noexcept
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Without the -1 a second close, such as the destructor's, could hit a number the system has
    // since given to another file.
    m_fd = -1;
}

qint64 MyDataStoreFileHandle::readAt(qint64 position, char* buffer, qint64 count)
{
    if (m_fd < 0)
        throw MyException(QStringLiteral("The module file %1 is closed").arg(m_path));
    ++m_readCount;
    qint64 done = 0;
    while (done < count) {
        // pread may deliver less than asked: of 100 bytes 60 may arrive, and the next round asks
        // for 40 at position + 60.
        const ssize_t n = ::pread(m_fd, buffer + done, static_cast<size_t>(count - done), position + done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw MyException(QStringLiteral("Error reading the module file %1: %2").arg(m_path, systemError(errno)));
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

void MyDataStoreFileHandle::readFullyAt(qint64 position, char* buffer, qint64 count)
{
    if (readAt(position, buffer, count) != count)
        throw MyException(QStringLiteral("Damaged module file %1: it ends before offset %2").arg(m_path).arg(position + count));
}
