// Killing the program while it writes notes, highlights and verse lists
// loses no committed change and leaves every database sound. The writer is
// this test program run again with a disabled test enabled.

#include "support/FakeNativeServices.h"

#include "db/MyBibleDb.h"
#include "db/MyDbFileModuleOpener.h"
#include "db/MyDbTransaction.h"
#include "db/MyDictDbSQL.h"
#include "highlight/MyHighlight.h"
#include "modulefixtures/ModuleKindWriter.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyDbUtil.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Size of the generated chapter. The writer takes everything modulo this value, so its rows stay
// within 0 to 49 and its verse numbers within 1 to 50.
constexpr int kVerses = 50;
// Carries the data directory from the parent to the writer, and its presence tells the writer that
// it was started by the parent.
const char* kDirVariable = "LUMENVERSE_KILL_TEST_DIR";

/// Points the data directory at dir.
void useDataDir(FakeNativeServices& services, const QString& dir)
{
    // The cached databases are released before the folder changes, so that none stays open on the
    // old one. Calling this again with the same directory therefore acts like a new start of the
    // program.
    AppUtil::releaseDatabases();
    MyHighlight::releaseDatabases();
    MyDbUtil::releaseInstance();
    services.standardFolders.documents = dir;
    MyDbFileModuleOpener::install();
    MyDbUtil::initPaths();
}

std::shared_ptr<MyBibleDb> bible()
{
    return std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(QStringLiteral("KILL")));
}

/// Appends a line and forces it to the disk, so a line means a commit that came before it.
void logLine(QFile& log, const QString& line)
{
    log.write((line + QLatin1Char('\n')).toUtf8());
    // flush() hands Qt's buffer to the system. It has to come before fsync(), which only covers
    // data that has already been written to the handle.
    log.flush();
    ::fsync(log.handle());
}

} // namespace

TEST(KillChild, DISABLED_WritesUntilKilled)
{
    const QString dir = qEnvironmentVariable(kDirVariable);
    // The loop below never ends by itself, so a plain run with disabled tests enabled must stop
    // here.
    if (dir.isEmpty())
        GTEST_SKIP() << "run by KillTest only";
    FakeNativeServices services;
    useDataDir(services, dir);
    QFile log(dir + QStringLiteral("/committed.log"));
    // Opened for appending, so the lines of earlier rounds remain and the parent checks the
    // changes of all rounds at the end.
    ASSERT_TRUE(log.open(QIODevice::Append));
    const auto kjv = bible();
    ASSERT_TRUE(kjv);
    const auto notes = AppUtil::getNoteDb();
    const auto lists = MyHighlight::getBookmarkDb();
    int category = 0;
    {
        MyDbTransaction t(*lists);
        // The process id in the name gives each round a category of its own. It is committed
        // before the loop, because every verse written there refers to it.
        category = lists->setItem(0, QStringLiteral("Kill %1").arg(QCoreApplication::applicationPid()), -1);
        t.commit();
    }
    for (int i = 0;; ++i) {
        int note = 0;
        {
            MyDbTransaction t(*notes);
            note = notes->setItem(0, QStringLiteral("note %1").arg(i), -1);
            notes->setItemContent(note, QStringLiteral("text %1").arg(i));
            t.commit();
        }
        // Logged only after the commit. A kill between the two leaves a change without a line,
        // which the parent does not miss; the other order could log a change that was never
        // committed.
        logLine(log, QStringLiteral("N %1").arg(note));
        const int row = i % kVerses;
        // Row and type repeat after 50 turns: i = 1 and i = 51 both give row 1 and type 2. The
        // parent therefore asks for at least one highlight, not exactly one.
        MyHighlight::setHighlightPos(kjv.get(), row, 1 + i % 2, QStringLiteral("#ffdcb8"), 0, 3);
        logLine(log, QStringLiteral("H %1 %2").arg(row).arg(1 + i % 2));
        int verse = 0;
        {
            MyDbTransaction t(*lists);
            verse = lists->setItemVerse(category, -1, 1, 1, 1 + i % kVerses, 1 + i % kVerses);
            // Reordering belongs to the same transaction as the new verse, so a kill cannot keep
            // one without the other.
            lists->reorderItemVerses(category);
            t.commit();
        }
        logLine(log, QStringLiteral("V %1").arg(verse));
    }
}

TEST(KillTest, CommittedWritesSurviveAKillAtAnyMoment)
{
    QTemporaryDir dir;
    FakeNativeServices services;
    useDataDir(services, dir.path());
    QString text = QStringLiteral("param BIBLE_TYPE = KILL\nparam LANGUAGE = en\n");
    for (int v = 1; v <= kVerses; ++v)
        text += QStringLiteral("1.1.%1 Verse %1.\n").arg(v);
    QDir().mkpath(MyDbUtil::getDatabasePath());
    ModuleKindWriter::bible(ModuleKindWriter::Bible::fromText(text))
        .write(MyDbUtil::getDatabasePath() + QStringLiteral("/kill.bbl"));
    // Starts afresh after the module was written, so that this process has released its databases
    // before a writer opens the same directory.
    useDataDir(services, dir.path());

    const QString logPath = dir.filePath(QStringLiteral("committed.log"));
    for (int round = 0; round < 6; ++round) {
        // The log grows from round to round, so only growth beyond this size proves that the new
        // writer is at work. Before the first round the file does not exist and its size counts as
        // 0.
        const qint64 before = QFileInfo(logPath).size();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kDirVariable), dir.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=KillChild.DISABLED_WritesUntilKilled"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(child.waitForStarted(10000));
        // Wait until it writes, then kill it at a random moment of its work.
        for (int wait = 0; wait < 200 && QFileInfo(logPath).size() <= before; ++wait)
            QThread::msleep(50);
        // The wait above ends after at most 200 times 50 ms, about 10 seconds, so a writer that
        // never starts writing fails here instead of hanging the test.
        ASSERT_GT(QFileInfo(logPath).size(), before) << "the writer wrote nothing in round " << round;
        // Between 20 and 319 ms, so the kills fall on different steps of the writer's loop.
        QThread::msleep(20 + QRandomGenerator::global()->bounded(300));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));
        // A normal exit would mean that the writer ended by itself, for instance through a failed
        // assertion, and was not killed while writing.
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    }

    // A new start opens every database sound and finds every logged change.
    useDataDir(services, dir.path());
    const auto notes = AppUtil::getNoteDb();
    const auto highlights = MyHighlight::getHighlightDb();
    const auto lists = MyHighlight::getBookmarkDb();
    // Cast to their common base so that one loop can check all three databases.
    for (const auto& db : {std::static_pointer_cast<MyDbSQL>(notes), std::static_pointer_cast<MyDbSQL>(highlights),
                           std::static_pointer_cast<MyDbSQL>(lists)}) {
        EXPECT_EQ(db->queryValue(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        // The kills hit the write-ahead log that commits without waiting for the disk.
        EXPECT_EQ(db->queryValue(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    }
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    int checked = 0;
    for (const QByteArray& raw : log.readAll().split('\n')) {
        const QStringList parts = QString::fromUtf8(raw).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The log ends with a line break, so splitting it leaves an empty last piece, which must
        // not be counted.
        if (parts.isEmpty())
            continue;
        ++checked;
        if (parts[0] == QLatin1String("N")) {
            // Each note has its own id and its content was set in the same transaction, so exactly
            // one content row must exist.
            EXPECT_EQ(notes->queryValue(QStringLiteral("SELECT count(*) FROM item_content WHERE item_id=?"), {parts[1].toInt()})
                          .toInt(),
                      1)
                << "note " << parts[1].toStdString();
        } else if (parts[0] == QLatin1String("H")) {
            EXPECT_GE(highlights
                          ->queryValue(QStringLiteral("SELECT count(*) FROM item_highlight WHERE module_item_id=? AND "
                                                      "highlight_type=?"),
                                       {parts[1].toInt(), parts[2].toInt()})
                          .toInt(),
                      1)
                << "highlight " << parts[1].toStdString();
        } else if (parts[0] == QLatin1String("V")) {
            EXPECT_EQ(lists->queryValue(QStringLiteral("SELECT count(*) FROM item_verse WHERE id=?"), {parts[1].toInt()})
                          .toInt(),
                      1)
                << "verse " << parts[1].toStdString();
        }
    }
    // Six rounds with at least one line each would give 6; more shows that the writer got beyond
    // its first change.
    EXPECT_GT(checked, 6);
    AppUtil::releaseDatabases();
    MyHighlight::releaseDatabases();
    MyDbUtil::releaseInstance();
}
