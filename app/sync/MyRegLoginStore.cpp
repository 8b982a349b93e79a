/*
 * Keeps one password hash per data directory in a process-wide cache and stores it in the desktop
 * keyring or in the file login.key. load() fills the cache, asking the keyring first and taking
 * the file when that yields nothing; set() changes the cache at once and lets the storage follow.
 * While the keyring is in use get() answers from the cache alone, so load() or set() has to run
 * before it can return a login. After a change of the data directory the next get(), load() or
 * set() starts with an empty cache.
 */
#include "sync/MyRegLoginStore.h"

#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyDbUtil.h"
#include "util/MyTestSupport.h"
#include "util/MyUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef LUMENVERSE_HAVE_KEYCHAIN
#include <qt6keychain/keychain.h>

#include <qcoro/qcorosignal.h>
#endif

#include <memory>

namespace {

const QString kService = QStringLiteral("Lumenverse");

// loaded tells "nothing is stored" from "not read yet"; an empty hash alone would fit both.
struct Cache {
    QString dataDir;
    QString hash;
    bool loaded = false;
};
Cache g_cache;

QString dataDir() { return MyDbUtil::getConfigPath(); }
// One entry per data directory: two of them on one machine keep two logins.
QString keyName() { return QStringLiteral("login:") + dataDir(); }

// A file that cannot be opened counts as no login and gives a null text.
QString readFile()
{
    QFile file(MyRegLoginStore::getFallbackFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll()).trimmed();
}

// An empty hash means removal. Otherwise the text goes to a ".new" file first, which then takes
// the place of the old one.
void writeFile(const QString& path, const QString& hash)
{
    if (hash.isEmpty()) {
        QFile::remove(path);
        return;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString temp = path + QStringLiteral(".new");
    // The permissions given to open() apply when the file is created; a leftover ".new" file would
    // keep its own.
    QFile::remove(temp);
    QFile file(temp);
    // Created readable by the user alone, before a byte is in it.
    if (!file.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw MyException(QStringLiteral("The login cannot be stored: ") + file.errorString());
    file.write(hash.toUtf8());
    file.close();
    // QFile::rename does not overwrite, so the old file has to go first.
    QFile::remove(path);
    if (!QFile::rename(temp, path))
        throw MyException(QStringLiteral("The login cannot be stored."));
}

void ensureCacheFor()
{
    const QString dir = dataDir();
    if (g_cache.dataDir != dir) {
        g_cache = Cache();
        g_cache.dataDir = dir;
    }
}

#ifdef LUMENVERSE_HAVE_KEYCHAIN
// Three results: the stored text, an empty text when the keyring has no entry, and nullopt when it
// could not be read.
QCoro::Task<std::optional<QString>> readKeyring()
{
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(kService);
    // The unique_ptr owns the job, and its error and text are read after finished; a job that
    // deleted itself would be freed twice.
    job->setAutoDelete(false);
    job->setKey(keyName());
    job->start();
    co_await qCoro(job.get(), &QKeychain::Job::finished);
    if (job->error() == QKeychain::NoError)
        co_return job->textData();
    if (job->error() == QKeychain::EntryNotFound)
        co_return QString();
    co_return std::nullopt;
}

// Takes its texts by value, since the coroutine goes on after the first suspension and must not
// depend on the caller's variables.
QCoro::Task<bool> writeKeyring(QString key, QString hash)
{
    std::unique_ptr<QKeychain::Job> job;
    if (hash.isEmpty()) {
        auto del = std::make_unique<QKeychain::DeletePasswordJob>(kService);
        del->setKey(key);
        job = std::move(del);
    } else {
        auto write = std::make_unique<QKeychain::WritePasswordJob>(kService);
        write->setKey(key);
        write->setTextData(hash);
        job = std::move(write);
    }
    job->setAutoDelete(false);
    job->start();
    co_await qCoro(job.get(), &QKeychain::Job::finished);
    // Removing an entry that does not exist counts as success, as the wanted state is reached.
    co_return job->error() == QKeychain::NoError || (hash.isEmpty() && job->error() == QKeychain::EntryNotFound);
}
#endif

} // namespace

QString MyRegLoginStore::getFallbackFilePath() { return dataDir() + QStringLiteral("login.key"); }

void MyRegLoginStore::reset() { g_cache = Cache(); }

// Cannot wait for the keyring, so with it in use an empty result may also mean that load() has not
// finished.
QString MyRegLoginStore::get()
{
    ensureCacheFor();
    if (!g_cache.loaded && !MyTestSupport::get().useKeyring) {
        g_cache.hash = readFile();
        g_cache.loaded = true;
    }
    return g_cache.hash;
}

QCoro::Task<> MyRegLoginStore::load()
{
    ensureCacheFor();
    if (!g_cache.loaded) {
        const QString dir = g_cache.dataDir;
        QString hash;
#ifdef LUMENVERSE_HAVE_KEYCHAIN
        if (MyTestSupport::get().useKeyring) {
            const auto fromKeyring = co_await readKeyring();
            hash = fromKeyring && !fromKeyring->isEmpty() ? *fromKeyring : readFile();
        } else
#endif
            hash = readFile();
        // While the keyring was read, the data directory may have changed or set() may have stored
        // a newer hash; in both cases the result read here is dropped.
        ensureCacheFor();
        if (g_cache.dataDir == dir && !g_cache.loaded) {
            g_cache.hash = hash;
            g_cache.loaded = true;
        }
    }
    auto sys = AppUtil::getSysDataDb();
    // A hash found in the settings replaces the one just loaded; once its property is removed,
    // later calls skip this step.
    const QString old = sys->getProperty(QStringLiteral("USERPWBC"));
    if (!old.isEmpty()) {
        set(old);
        sys->removeProperty(QStringLiteral("USERPWBC"));
    }
}

void MyRegLoginStore::set(const QString& hash)
{
    ensureCacheFor();
    g_cache.hash = hash;
    g_cache.loaded = true;
#ifdef LUMENVERSE_HAVE_KEYCHAIN
    if (MyTestSupport::get().useKeyring) {
        // Key and path are fixed before the launch, so a later change of the data directory cannot
        // send this hash to another directory's entry.
        const QString key = keyName();
        const QString path = getFallbackFilePath();
        MyUtil::launch([key, hash, path]() -> QCoro::Task<> {
            const bool stored = co_await writeKeyring(key, hash);
            // Without a keyring the file keeps it; with one, no copy stays behind.
            if (!stored)
                writeFile(path, hash);
            else
                QFile::remove(path);
        });
        return;
    }
#endif
    writeFile(getFallbackFilePath(), hash);
}
