// The program killed with SIGKILL at exact moments of its writes: during the
// first start's creation of its databases, during a commit that grows a file,
// and during a checkpoint of the write-ahead log (the one of its own close and
// an automatic one). The next start opens every database without a message
// and finds every change whose commit had returned.
#include "DbTestSupport.h"
#include "FaultyVfs.h"
#include "OwnDbs.h"

#include "db/MyDbTransaction.h"
#include "prgutil/MyDbUtil.h"
#include "support/FakeNativeServices.h"
#include "util/MyUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

/// Called in the child each time a commit has returned.
using Committed = std::function<void()>;
/// What the child does; it calls committed after each commit.
using Phase = std::function<void(const Committed& committed)>;

struct ChildEnd {
    bool killed = false;
    /// Commits that had returned before the child ended.
    int commits = 0;
};

/// Runs phase in a child process that kills itself just before change
/// killBefore to the disk (counted from the phase's start).
ChildEnd runInChild(long killBefore, const Phase& phase)
{
    int report[2];
    if (pipe(report) != 0)
        throw std::runtime_error("pipe");
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork");
    if (child == 0) {
        close(report[0]);
        try {
            faultyvfs::resetChanges(killBefore);
            phase([&report] {
                if (write(report[1], "c", 1) != 1)
                    _exit(2);
            });
        } catch (...) {
            _exit(3);
        }
        _exit(0);
    }
    close(report[1]);
    ChildEnd end;
    char buffer[256];
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;)
        end.commits += static_cast<int>(n);
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (!end.killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        throw std::runtime_error("the phase failed in the child");
    return end;
}

/// At most count moments out of the changes first..last (counted from 1), spread evenly.
std::vector<long> spread(long first, long last, long count)
{
    std::vector<long> at;
    const long span = last - first + 1;
    for (long i = 0; i < std::min(count, span); ++i)
        at.push_back(first + i * span / std::min(count, span));
    return at;
}

/// Notes, so many per transaction, each with a body of bodyBytes.
void writeNotes(int transactions, int perTransaction, int bodyBytes, const Committed& committed)
{
    for (int t = 0; t < transactions; ++t) {
        auto db = AppUtil::getNoteDb();
        MyDbTransaction transaction(*db);
        for (int i = 0; i < perTransaction; ++i) {
            const int id = db->setItem(0, QStringLiteral("note %1.%2").arg(t).arg(i), -1);
            db->setItemContent(id, QStringLiteral("<p>%1</p>").arg(QString(bodyBytes, QLatin1Char('a' + i % 26))));
        }
        transaction.commit();
        committed();
    }
}

int noteCount()
{
    return AppUtil::getNoteDb()->queryValue(QStringLiteral("SELECT count(*) FROM item_content")).toInt();
}

class KilledWhileWritingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        faultyvfs::install();
        faultyvfs::g_sharedMemory = true;
        MyUtil::setErrorLogName(services.documents.filePath(QStringLiteral("errorlog.txt")));
        MyUtil::setErrorPresenter([this](const QString&, const QString& message, bool) { shown << message; });
    }
    void TearDown() override
    {
        releaseAll();
        faultyvfs::g_sharedMemory = false;
        MyUtil::setErrorPresenter(nullptr);
    }

    /// A new, empty data folder for the program.
    void useNewFolder()
    {
        releaseAll();
        folder = std::make_unique<QTemporaryDir>();
        services.standardFolders.documents = folder->path();
        MyDbUtil::initPaths();
        QDir().mkpath(MyDbUtil::getConfigPath());
    }

    /// Runs prepare in a new folder and keeps the files it leaves there, as
    /// they are while its databases are still open (with their logs). Each
    /// round of the phase starts from a copy of them.
    void prepare(const std::function<void()>& steps)
    {
        useNewFolder();
        steps();
        prepared.clear();
        for (const QFileInfo& f : QDir(MyDbUtil::getConfigPath()).entryInfoList(QDir::Files)) {
            // The shared-memory index is rebuilt from the log.
            if (f.fileName().endsWith(QLatin1String("-shm")))
                continue;
            QFile file(f.filePath());
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << f.filePath().toStdString();
            prepared.append({f.fileName(), file.readAll()});
        }
        releaseAll();
    }

    /// A new folder with the prepared files.
    void usePreparedFolder()
    {
        useNewFolder();
        for (const auto& [name, bytes] : std::as_const(prepared)) {
            QFile file(MyDbUtil::getConfigPath() + name);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
            file.write(bytes);
        }
    }

    /// The changes to the disk that phase makes from the prepared files: for
    /// each, whether it went to a database file itself.
    std::vector<bool> changesOf(const Phase& phase)
    {
        usePreparedFolder();
        faultyvfs::resetChanges(0, true);
        phase([] {});
        std::vector<bool> changes = faultyvfs::g_toDatabase;
        faultyvfs::resetChanges();
        releaseAll();
        return changes;
    }

    /// Kills the phase before each of the changes at, each time from the
    /// prepared files, then starts the program as the next start would:
    /// every database opens without a message, and check(commits) finds
    /// what the commits that returned wrote. Returns the rounds that the
    /// kill cut off.
    int killAt(const std::vector<long>& at, const Phase& phase, const std::function<void(int commits)>& check)
    {
        int cutOff = 0;
        for (const long kill : at) {
            SCOPED_TRACE("killed before change " + std::to_string(kill));
            usePreparedFolder();
            const ChildEnd end = runInChild(kill, phase);
            if (end.killed)
                ++cutOff;

            shown.clear();
            for (const OwnDb& own : kOwnDbs) {
                SCOPED_TRACE(own.file);
                auto db = own.open();
                EXPECT_EQ(db->getProperty(QStringLiteral("DICT_TYPE")), QLatin1String(own.name));
                EXPECT_EQ(db->queryValue(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
            }
            check(end.commits);
            EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(QDir(MyDbUtil::getConfigPath()).entryList({QStringLiteral("*.damaged-*")}).isEmpty());
            EXPECT_FALSE(QFileInfo::exists(MyUtil::getErrorLogName()));
            releaseAll();
            if (HasFailure())
                break;
        }
        return cutOff;
    }

    FakeNativeServices services;
    std::unique_ptr<QTemporaryDir> folder;
    /// The files of the data folder that the phase starts from.
    QList<std::pair<QString, QByteArray>> prepared;
    QStringList shown;
};

/// Every database made, as the first start leaves them.
void openAll()
{
    for (const OwnDb& own : kOwnDbs)
        own.open();
}

/// Checks that the notes written before the phase (before) and those of
/// its commits transactions of perTransaction notes are all there; the one
/// being committed at the kill may be there too.
std::function<void(int)> notesOfCommits(int perTransaction, int before = 0)
{
    return [perTransaction, before](int commits) {
        const int notes = noteCount() - before;
        EXPECT_TRUE(notes == commits * perTransaction || notes == (commits + 1) * perTransaction)
            << notes << " new notes after " << commits << " commits";
    };
}

/// Bytes of a write-ahead log of that many pages.
qint64 logOfPages(int pages) { return 32 + qint64(pages) * (24 + 4096); }

} // namespace

TEST_F(KilledWhileWritingTest, DuringTheFirstStart)
{
    const Phase firstStart = [](const Committed&) { openAll(); };
    prepare([] {});
    const std::vector<bool> changes = changesOf(firstStart);
    ASSERT_GT(changes.size(), 20u);

    const int cutOff = killAt(spread(1, static_cast<long>(changes.size()), 80), firstStart, [](int) {
        for (const OwnDb& own : kOwnDbs) {
            auto db = own.open();
            EXPECT_EQ(db->getProperty(QStringLiteral("MODULE_NAME")), QLatin1String(own.name));
            EXPECT_EQ(db->getProperty(QStringLiteral("STRU_VERSION")), db->getDefStruVersion());
            EXPECT_EQ(db->getProperty(QStringLiteral("COMMENTARY")),
                      own.commentary ? QStringLiteral("true") : QString());
            EXPECT_TRUE(db->isTableExist(QStringLiteral("item_highlight")));
        }
    });
    std::printf("first start: %zu changes, %d kills\n", changes.size(), cutOff);
}

TEST_F(KilledWhileWritingTest, DuringACommitThatGrowsTheFile)
{
    // Without shared memory the engine keeps a rollback journal: a commit
    // writes the file's first page, with its new length, before the pages
    // that lengthen it.
    faultyvfs::g_sharedMemory = false;
    const Phase save = [](const Committed& committed) { writeNotes(4, 20, 1500, committed); };
    prepare([] {
        openAll();
        ASSERT_EQ(AppUtil::getNoteDb()->queryValue(QStringLiteral("PRAGMA journal_mode")).toString(),
                  QStringLiteral("delete"));
    });
    const std::vector<bool> changes = changesOf(save);
    ASSERT_GT(changes.size(), 20u);

    const int cutOff = killAt(spread(1, static_cast<long>(changes.size()), 80), save, notesOfCommits(20));
    std::printf("commits: %zu changes, %d kills\n", changes.size(), cutOff);
}

TEST_F(KilledWhileWritingTest, DuringTheCheckpointOfTheProgramsClose)
{
    // The notes of a session stay in the log until the close folds them into
    // the file; the phase writes the last of them and closes.
    const Committed none = [] {};
    prepare([&] {
        openAll();
        writeNotes(11, 50, 300, none);
        ASSERT_GT(QFileInfo(MyDbUtil::getConfigPath() + QStringLiteral("MyNote.db-wal")).size(), logOfPages(100));
    });
    const Phase saveAndClose = [](const Committed& committed) {
        writeNotes(1, 10, 300, committed);
        releaseAll();
    };
    const std::vector<bool> changes = changesOf(saveAndClose);
    const auto first = std::find(changes.begin(), changes.end(), true);
    ASSERT_NE(first, changes.end()) << "the close wrote nothing into the file";
    // From the checkpoint's first write to the log's removal.
    const auto checkpoint = spread(first - changes.begin() + 1, static_cast<long>(changes.size()), 50);

    const int cutOff = killAt(checkpoint, saveAndClose, notesOfCommits(10, 550));
    EXPECT_GE(cutOff, static_cast<int>(checkpoint.size()) * 9 / 10);
    std::printf("close: %zu changes, %d kills in the checkpoint\n", changes.size(), cutOff);
}

TEST_F(KilledWhileWritingTest, DuringAnAutomaticCheckpointOfALargeLog)
{
    // A log past a thousand pages is folded into the file at the commit that
    // passes it, while the program goes on. The log is filled nearly so far
    // beforehand.
    const Committed none = [] {};
    int before = 0;
    prepare([&] {
        openAll();
        const QString log = MyDbUtil::getConfigPath() + QStringLiteral("MyNote.db-wal");
        while (QFileInfo(log).size() < logOfPages(900))
            writeNotes(1, 40, 3000, none);
        ASSERT_LT(QFileInfo(log).size(), logOfPages(1000)) << "no checkpoint yet";
        before = noteCount();
    });
    const Phase save = [](const Committed& committed) { writeNotes(6, 40, 3000, committed); };
    const std::vector<bool> changes = changesOf(save);
    const auto first = std::find(changes.begin(), changes.end(), true);
    ASSERT_NE(first, changes.end()) << "no checkpoint ran";
    const auto last = std::find(changes.rbegin(), changes.rend(), true);
    const long from = first - changes.begin() + 1;
    const long to = static_cast<long>(changes.rend() - last) + 1;
    const auto checkpoint = spread(from, to, 40);

    const int cutOff = killAt(checkpoint, save, notesOfCommits(40, before));
    EXPECT_GE(cutOff, static_cast<int>(checkpoint.size()) * 9 / 10);
    std::printf("automatic checkpoint: changes %ld to %ld of %zu, %d kills\n", from, to, changes.size(), cutOff);
}
