/*
 * Checks the MyUtil helpers: text keys and translation, small value helpers, deferred callbacks,
 * coroutine launches and the error log. MyUtil keeps its translation sources, error presenter and
 * log name as shared settings, so the two fixtures install their own in SetUp and take them back
 * in TearDown. The error tests follow one failure along two ways out: the presenter, recorded in a
 * list, and the log file, read back as text. Time comes from a virtual clock, so dates in records
 * and delays of callbacks are exact and no test really waits.
 */
#include "support/VirtualClock.h"

#include "util/MyException.h"
#include "util/MyUtil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Decodes the literal as UTF-8, so accented texts hold the same characters in dictionaries, inputs
// and expected values.
QString q(const char* s) { return QString::fromUtf8(s); }

// Dictionaries and a current language the test controls.
class Translation : public ::testing::Test {
protected:
    // The two sources capture this fixture and read its fields at the time of the call. A test can
    // therefore change the language between two lookups without installing anything again.
    void SetUp() override
    {
        dictionaries[q("en")] = {{q("Bug_report"), q("Bug report")}, {q("General_settings"), q("General settings")}};
        dictionaries[q("hu")] = {{q("Bug_report"), q("Hibajelentés")},
                                 {q("_row_s_"), q("&#160;sor&#160;")},
                                 {q("NUM_01_Gen"), q("1Móz")},
                                 {q("Empty"), q("")},
                                 {q("General_settings"), q("Általános beállítások")},
                                 {q("The_e_mail_field_must_contain_a__a__character_"), q("@ kell")}};
        // This value must never come out: a lookup in "xx" is expected to answer in English, so
        // seeing "never used" would show that the wrong dictionary was read.
        dictionaries[q("xx")] = {{q("Bug_report"), q("never used")}};
        MyUtil::setTranslationSources([this] {
            // Stands for settings that cannot be read: the language source raises instead of
            // answering.
            if (failLanguage)
                throw MyException(q("settings unreadable"));
            return language;
        },
                                      [this](const QString& code) -> const QHash<QString, QString>& {
                                          // Keeps the codes in the order they were asked for, so a
                                          // test can tell which dictionaries were consulted, not
                                          // just what came back.
                                          asked << code;
                                          // The operator adds an empty dictionary for an unknown
                                          // code, so the returned reference points at a stored
                                          // entry and not at a temporary.
                                          return dictionaries[code];
                                      });
    }
    // The installed lambdas hold a pointer to this fixture, so they must be gone before it is
    // destroyed.
    void TearDown() override { MyUtil::setTranslationSources(nullptr, nullptr); }

    QHash<QString, QHash<QString, QString>> dictionaries;
    QString language = q("hu");
    bool failLanguage = false;
    QStringList asked;
};

} // namespace

// A key is built character by character: a blank or punctuation mark gives one underscore each,
// without merging, so "No, thanks" has two in a row. A text starting with a digit gets "NUM_" in
// front.
TEST(MyUtilKey, MakesKeysOfEnglishTexts)
{
    struct Case {
        const char* in;
        const char* key;
    };
    // Two characters leave a letter behind: "@" gives "_a_" and "#" gives "_X_". So " @ " becomes
    // "_" + "_a_" + "_", that is "__a__", and " ##!" becomes "_" + "_X_" + "_X_" + "_", that is
    // "__X__X__".
    const Case cases[] = {
        {"Bug report", "Bug_report"},
        {"01 Gen", "NUM_01_Gen"},
        {"3 items", "NUM_3_items"},
        {"e-mail", "e_mail"},
        {"The e-mail field must contain a @ character.", "The_e_mail_field_must_contain_a__a__character_"},
        {"The character encoding of this file seems ##!", "The_character_encoding_of_this_file_seems__X__X__"},
        {"errorlog.txt", "errorlog_txt"},
        {"No, thanks", "No__thanks"},
        {"Are you sure that you want to exit?", "Are_you_sure_that_you_want_to_exit_"},
        {"a.b,c?d!e'f(g)h-i:j*k<l>m\"n\\o/p", "a_b_c_d_e_f_g_h_i_j_k_l_m_n_o_p"},
        {"  ", "__"},
        // Key forms are their own keys.
        {"General_settings", "General_settings"},
        {"NUM_01_Gen", "NUM_01_Gen"},
        {"_2_min_", "_2_min_"},
        {"The_e_mail_field_must_contain_a__a__character_", "The_e_mail_field_must_contain_a__a__character_"},
    };
    // The input is added to the failure message, since the line number alone would not say which
    // row failed.
    for (const auto& c : cases)
        EXPECT_EQ(MyUtil::makeKey(q(c.in)), q(c.key)) << c.in;
}

TEST_F(Translation, LooksUpTheCurrentLanguage)
{
    // A row is a current language, the text asked for and the answer expected. The text may be the
    // English wording or its key, as both lead to the same entry.
    struct Case {
        const char* language;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"hu", "Bug report", "Hibajelentés"},
        {"hu", "Bug_report", "Hibajelentés"},
        {"hu", "General settings", "Általános beállítások"},
        {"hu", "The e-mail field must contain a @ character.", "@ kell"},
        {"hu", "01 Gen", "1Móz"},
        {"hu", "_row_s_", " sor "}, // "&#160;" shows as a blank
        {"hu", "01 Missing", "01 Missing"}, // missing: unchanged, without "NUM_"
        {"hu", "Missing_key", "Missing_key"},
        {"hu", "Példák nélkül", "Példák nélkül"}, // a literal is read as UTF-8
        {"hu", "Empty", "Empty"}, // an empty value counts as missing
        {"hu", "@@", ""},
        {"hu", "", ""},
        {"en", "Bug_report", "Bug report"},
        {"xx", "Bug_report", "Bug report"}, // no dictionary of its own: English
        {"", "Bug_report", "Bug report"},
    };
    // Each row goes through fordit2 and fordit with a QString and through fordit2 with a plain
    // literal; the three must agree.
    for (const auto& c : cases) {
        language = q(c.language);
        EXPECT_EQ(MyUtil::fordit2(q(c.in)), q(c.out)) << c.language << " " << c.in;
        EXPECT_EQ(MyUtil::fordit(q(c.in)), q(c.out)) << c.language << " " << c.in;
        // The overload for plain literals does its own decoding, which the accented row "Példák
        // nélkül" checks.
        EXPECT_EQ(MyUtil::fordit2(c.in), q(c.out)) << c.language << " " << c.in;
    }
    // English is chosen before any dictionary is fetched: the "xx" dictionary exists here, yet its
    // code must never have been asked for.
    EXPECT_FALSE(asked.contains(q("xx")));
}

TEST_F(Translation, UnreadableLanguageFallsBackToEnglish)
{
    // From here on the language source raises. The lookup must swallow that and answer in English,
    // not pass the exception to its caller.
    failLanguage = true;
    // This answer equals its input, so it would look the same for a missing key. The next line
    // settles it: the key form turns into "General settings" only if the English dictionary was
    // read.
    EXPECT_EQ(MyUtil::fordit2(q("Bug report")), q("Bug report"));
    EXPECT_EQ(MyUtil::fordit2(q("General_settings")), q("General settings"));
    EXPECT_EQ(asked.last(), q("en"));
}

TEST(MyUtilTranslation, ProgramSourcesAnswerWithoutRaising)
{
    // Whatever the installed dictionaries hold, a missing key comes back as passed.
    EXPECT_EQ(MyUtil::fordit2(q("Zz unknown text 42")), q("Zz unknown text 42"));
    // The wording depends on the dictionary in use, so the check is just that some text comes
    // back.
    EXPECT_FALSE(MyUtil::fordit2(q("Error")).isEmpty());
}

TEST(MyUtilHelpers, SmallHelpers)
{
    EXPECT_EQ(MyUtil::getEndOfLine(), q("\n"));
    // The top eight bits are left out of the comparison: 0xFF112233 and 0x00112233 share 112233
    // and count as equal, while a difference in the lowest bits does not pass.
    EXPECT_TRUE(MyUtil::colorsEqual(0xFF112233, 0x00112233));
    EXPECT_FALSE(MyUtil::colorsEqual(0xFF112233, 0xFF112234));
    EXPECT_DOUBLE_EQ(MyUtil::round(2.345678, 2), 2.35);
    // A half is rounded away from zero, so -1.5 gives -2 and not -1.
    EXPECT_DOUBLE_EQ(MyUtil::round(-1.5, 0), -2.0);
    EXPECT_DOUBLE_EQ(MyUtil::round(7.0, 3), 7.0);
    EXPECT_EQ(MyUtil::getDate(), QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    EXPECT_EQ(MyUtil::replicate(3), q("&nbsp;&nbsp;&nbsp;"));
    EXPECT_EQ(MyUtil::replicate(0), q(""));
    // Pads with zeros on the left to six characters: "42" gets four of them. A longer text is
    // returned whole, never cut.
    EXPECT_EQ(MyUtil::strZeroForString(q("42")), q("000042"));
    EXPECT_EQ(MyUtil::strZeroForString(q("1234567")), q("1234567"));
}

// ---- Deferred execution ----

TEST(MyUtilPost, RunsAtOnceOrAfterTheFrame)
{
    QStringList log;
    // With no frame open, the flag that asks for waiting makes no difference: both posts run
    // inside the call, so the log fills in the order of the lines.
    MyUtil::post([&] { log << q("now"); });
    MyUtil::post([&] { log << q("no frame"); }, true);
    // An empty callback is skipped. It leaves no entry and does not raise.
    MyUtil::post(nullptr);
    MyUtil::runInMainThread([&] { log << q("main"); });
    EXPECT_EQ(log, (QStringList{q("now"), q("no frame"), q("main")}));

    log.clear();
    {
        // The frame lasts as long as this object lives, so the closing brace of the block is what
        // releases the waiting callbacks.
        MyUtil::FramePhase frame;
        EXPECT_TRUE(MyUtil::isInFrame());
        // The second argument asks to wait for the frame's end, so nothing is logged yet.
        MyUtil::post([&] { log << q("after 1"); }, true);
        {
            // Frames nest. A callback added in the inner one still waits for the outermost to end,
            // and keeps its place behind those added earlier.
            MyUtil::FramePhase nested;
            MyUtil::addPostFrameCallback([&] {
                // The frame already counts as ended while the waiting callbacks run, so the
                // registration below is carried out on the spot and "inner" lands right behind
                // "after 2".
                log << q("after 2");
                // Outside the frame again: runs at once.
                MyUtil::addPostFrameCallback([&] { log << q("inner"); });
            });
        }
        EXPECT_TRUE(log.isEmpty()); // the inner frame ending is not the frame's end
        // Without the flag a post does not wait, even inside a frame, and so overtakes "after 1",
        // which was posted before it.
        MyUtil::post([&] { log << q("during"); });
        EXPECT_EQ(log, QStringList{q("during")});
    }
    EXPECT_FALSE(MyUtil::isInFrame());
    EXPECT_EQ(log, (QStringList{q("during"), q("after 1"), q("after 2"), q("inner")}));
}

namespace {

// Error log in a temporary folder, the presenter recorded, time virtual.
class ErrorLog : public ::testing::Test {
protected:
    // One call of the presenter, kept with its arguments so that tests can compare what the user
    // would have seen.
    struct Shown {
        QString title;
        QString message;
        bool withException;
    };

    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so no test writes to a path
        // made from an invalid folder.
        ASSERT_TRUE(dir.isValid());
        logPath = dir.filePath(q("errorlog.txt"));
        MyUtil::setErrorLogName(logPath);
        // Replaces the real presenter with a recorder. It captures this fixture, which is why
        // TearDown has to remove it.
        MyUtil::setErrorPresenter([this](const QString& title, const QString& message, bool withException) {
            shown.push_back({title, message, withException});
        });
        // The moment is built in local time, so the date line reads 7:08:09 whatever time zone the
        // tests run in.
        clock.setNow(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)).toMSecsSinceEpoch());
    }
    void TearDown() override
    {
        MyUtil::setErrorPresenter(nullptr);
        MyUtil::setErrorLogName(QString());
    }
    // A log that is missing and one that is empty both give an empty text, so tests that care
    // about the difference ask QFile::exists.
    QString logText() const
    {
        QFile f(logPath);
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(f.readAll());
    }

    // The folder and the logs in it are deleted together with the fixture, so each test starts
    // without a log.
    QTemporaryDir dir;
    QString logPath;
    VirtualClock clock;
    std::vector<Shown> shown;
};

// Builds the expected start of a record. The flag says whether the log already held records, in
// which case two empty lines follow the date.
QString header(bool existed, const char* title, const char* message)
{
    // The call with both arguments replaces %1 and %2 in one pass, so a "%2" inside a title would
    // stay as it is. The version text is spelled out here and has to change together with the one
    // the log writes.
    return q("********************\nDate: 2024.03.05. 7:08:09\n") + (existed ? q("\n\n") : QString()) +
           q("Title: %1\nMessage: %2\nProgram version:   v9.5\n").arg(q(title), q(message));
}

} // namespace

TEST_F(ErrorLog, RecordsFollowTheLogFormat)
{
    const MyException bad(q("Bad module: ő"));
    // The trace passed in is expected twice: right after "Exception:", and again behind the
    // message as part of the exception's full text.
    MyUtil::errorLog2(q("Title ű"), q("Msg\n"), &bad, q("#0 here\n#1 there\n"));
    const QString first = header(false, "Title ű", "Msg\n") +
                          q("Exception: \n\n#0 here\n#1 there\n\nBad module: ő\n\n#0 here\n#1 there\n");
    EXPECT_EQ(logText(), first);

    // A second record: two empty lines after the date; no exception, no exception lines.
    MyUtil::errorLog2(q(""), q("plain"), nullptr);
    EXPECT_EQ(logText(), first + header(true, "", "plain"));

    // errorLog: empty title and message; the exception's own trace.
    QFile::remove(logPath);
    // Deleting the file first makes this a first record again, hence the header without the two
    // empty lines.
    MyUtil::errorLog(bad);
    const QString text = logText();
    // The trace differs from build to build, so the record is compared at its start and its end
    // against what the exception itself reports.
    EXPECT_TRUE(text.startsWith(header(false, "", "") + q("Exception: \n\n") + bad.stackTrace())) << text.toStdString();
    // The fuzz build records no traces: then the message ends the record.
    const QString tail = bad.stackTrace().isEmpty() ? q("Bad module: ő") : q("Bad module: ő\n\n") + bad.stackTrace();
    EXPECT_TRUE(text.endsWith(tail)) << text.toStdString();
}

// The log is for its owner's eyes only and keeps to a size: past it, the
// records so far become the one older file and the log starts anew.
TEST_F(ErrorLog, TheLogIsPrivateAndRotatesAtItsSize)
{
    const auto privateMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    MyUtil::errorLog2(q("first"), q("one"), nullptr);
    // Qt may also report rights for the current user, which are neither owner, group nor other.
    // The mask leaves these out, so the comparison does not depend on who runs the test.
    EXPECT_EQ(QFile::permissions(logPath) & (privateMode | others), privateMode);

    // A log an older program left open to everyone is closed at its next record.
    QFile::setPermissions(logPath, privateMode | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    MyUtil::errorLog2(q("second"), q("two"), nullptr);
    EXPECT_EQ(QFile::permissions(logPath) & others, QFileDevice::Permissions());

    const QString older = dir.filePath(q("errorlog.old.txt"));
    {
        // The block closes the file before its size is read below; bytes still in the buffer would
        // otherwise be missing from the count.
        QFile log(logPath);
        ASSERT_TRUE(log.open(QIODevice::Append));
        log.write(QByteArray(1024 * 1024, 'x'));
    }
    // Two records plus 1024 * 1024 bytes, so the log is now past its size and the next record must
    // start a new one.
    const qint64 full = QFileInfo(logPath).size();
    MyUtil::errorLog2(q("third"), q("three"), nullptr);
    // The equal size shows that the old log was moved whole and that the third record did not go
    // into it.
    EXPECT_EQ(QFileInfo(older).size(), full);
    // The new log begins like a first one, without the two empty lines after the date.
    EXPECT_EQ(logText(), header(false, "third", "three"));
    EXPECT_EQ(QFile::permissions(logPath) & others, QFileDevice::Permissions());

    // Only one older file is kept.
    {
        QFile log(logPath);
        ASSERT_TRUE(log.open(QIODevice::Append));
        log.write(QByteArray(1024 * 1024, 'y'));
    }
    MyUtil::errorLog2(q("fourth"), q("four"), nullptr);
    EXPECT_EQ(logText(), header(false, "fourth", "four"));
    QFile kept(older);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The third record was in the log filled just above. Finding it here shows that the second
    // rotation replaced the older file and did not keep the first one.
    EXPECT_TRUE(kept.readAll().contains("Title: third"));
    // The names come sorted, with "errorlog.old.txt" first. An exact match also rules out a second
    // older file or a leftover temporary one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{q("errorlog.old.txt"), q("errorlog.txt")}));
}

TEST_F(ErrorLog, LogFallsBackToTheWorkingFolderUntilSet)
{
    // An empty name means not set, and the getter then answers with a name relative to the working
    // folder.
    MyUtil::setErrorLogName(QString());
    EXPECT_EQ(MyUtil::getErrorLogName(), q("./errorLog.log"));
    MyUtil::setErrorLogName(logPath);
    EXPECT_EQ(MyUtil::getErrorLogName(), logPath);
}

TEST_F(ErrorLog, AnUnwritableLogLosesTheRecordQuietly)
{
    // Neither folder exists, so the log file cannot be created.
    MyUtil::setErrorLogName(dir.filePath(q("missing/folder/errorlog.txt")));
    const MyException bad(q("Bad"));
    EXPECT_NO_THROW(MyUtil::errorLog(bad));
    // Logging and showing are separate steps: errorLog shows nothing, msgError does both, so
    // exactly one entry is expected although neither record could be written.
    EXPECT_NO_THROW(MyUtil::msgError(bad));
    ASSERT_EQ(shown.size(), 1u); // the failure is still shown
    EXPECT_EQ(shown[0].message, q("Bad\n"));
}

TEST_F(ErrorLog, MsgErrorShowsAndLogsAFailure)
{
    const MyException bad(q("Module damaged"));
    // A trace given by the caller takes the place of the exception's own, which makes the whole
    // record predictable.
    MyUtil::msgError(bad, q("TRACE"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, q("Error"));
    EXPECT_EQ(shown[0].message, q("Module damaged\n"));
    EXPECT_TRUE(shown[0].withException);
    // The shown message ends with a line break and is logged with it, so an empty line follows the
    // message in the record.
    EXPECT_EQ(logText(), header(false, "Error", "Module damaged\n") +
                             q("Exception: \n\nTRACE\nModule damaged\n\nTRACE"));

    // A foreign exception, passed as captured.
    MyUtil::msgError(std::make_exception_ptr(std::runtime_error("disk full")));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].message, q("disk full\n"));
    // Each record opens with one row of stars, so counting the rows counts the records.
    EXPECT_EQ(logText().count(q("********************")), 2);
}

TEST_F(ErrorLog, MsgErrorWithTitleShapes)
{
    // A text alone: an untitled message, nothing logged.
    MyUtil::msgError(q("Check your internet connection"), nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, q(""));
    EXPECT_EQ(shown[0].message, q("Check your internet connection"));
    EXPECT_FALSE(shown[0].withException);
    // A text without an exception is for the user alone; not even an empty log may be created.
    EXPECT_FALSE(QFile::exists(logPath));

    // A title with an exception keeps the title untranslated.
    MyUtil::msgError(q("Sync"), std::make_exception_ptr(MyException(q("refused"))));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].title, q("Sync"));
    EXPECT_EQ(shown[1].message, q("refused\n"));
    EXPECT_TRUE(logText().contains(q("Title: Sync\nMessage: refused\n\n")));
}

TEST_F(ErrorLog, MsgError2Shapes)
{
    // Each row gives the title and message passed in, then the pair the presenter must receive.
    struct Case {
        const char* title;
        const char* message;
        const char* shownTitle;
        const char* shownMessage;
    };
    // Without an exception nothing is logged; a title alone becomes the message.
    const Case plain[] = {
        {"Only a title", "", "", "Only a title"},
        {"T", "M", "T", "M"},
        {"", "M", "", "M"},
        {"**", "", "", "**"},
    };
    for (const auto& c : plain) {
        // Emptied for each row, so that a size of one means this call showed exactly one message.
        shown.clear();
        MyUtil::msgError2(q(c.title), q(c.message));
        ASSERT_EQ(shown.size(), 1u) << c.title;
        EXPECT_EQ(shown[0].title, q(c.shownTitle)) << c.title;
        EXPECT_EQ(shown[0].message, q(c.shownMessage)) << c.title;
        EXPECT_FALSE(shown[0].withException);
    }
    // Checked once after the loop, as a log written by any of the rows would still be there.
    EXPECT_FALSE(QFile::exists(logPath));

    // With an exception the message gets its text, and the log the extended message.
    shown.clear();
    MyUtil::msgError2(q("Sync"), q("Upload failed"), std::make_exception_ptr(MyException(q("refused"))), q("TRACE"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, q("Sync"));
    // The parts are joined by line breaks: the caller's message, then the exception's text, each
    // ending its line.
    EXPECT_EQ(shown[0].message, q("Upload failed\nrefused\n"));
    EXPECT_TRUE(shown[0].withException);
    // The log takes the joined message in its header, but behind "Exception:" comes the
    // exception's text alone with the trace, without "Upload failed".
    EXPECT_EQ(logText(), header(false, "Sync", "Upload failed\nrefused\n") +
                             q("Exception: \n\nTRACE\nrefused\n\nTRACE"));
}

TEST_F(ErrorLog, EmptyExceptionTextShowsTheFullText)
{
    MyUtil::msgError(MyException(q("")), q("TRACE"));
    ASSERT_EQ(shown.size(), 1u);
    // The full text is the message, an empty line and the trace. With an empty message this leaves
    // two line breaks and "TRACE", so the user still sees something.
    EXPECT_EQ(shown[0].message, q("\n\nTRACE"));
    // Without a trace the separating line breaks are dropped too.
    EXPECT_EQ(MyUtil::getExceptionFullText(q("x"), q("")), q("x"));
    EXPECT_EQ(MyUtil::getExceptionMessage(std::exception_ptr()), q(""));
    // A thrown value that is no exception object has no text to read, so a fixed one stands in. A
    // null pointer, in contrast, gives an empty text.
    EXPECT_EQ(MyUtil::getExceptionMessage(std::make_exception_ptr(42)), q("Unknown error"));
}

TEST_F(ErrorLog, FailingPresenterDoesNotRaise)
{
    // Failing to show an error must not become a new error for the code that reported the first
    // one, and the record must reach the log all the same.
    MyUtil::setErrorPresenter([](const QString&, const QString&, bool) { throw std::runtime_error("dialog broke"); });
    EXPECT_NO_THROW(MyUtil::msgError(MyException(q("x"))));
    EXPECT_TRUE(logText().contains(q("Message: x\n")));
}

TEST_F(ErrorLog, DelayedCallbacksRunOnTheClockInOrder)
{
    QStringList log;
    // Posted out of order on purpose: callbacks run by due time, and the two due at 500 run in the
    // order they were posted, "b" before "c".
    MyUtil::postDelayed([&] { log << q("b"); }, 500);
    MyUtil::postDelayed([&] { log << q("a"); }, 100);
    MyUtil::postDelayed([&] { log << q("c"); }, 500);
    MyUtil::postDelayed(nullptr, 10);
    // The failure is caught for this callback alone and handed to msgError, so those due at 500
    // still run.
    MyUtil::postDelayed([] { throw MyException(q("late failure")); }, 200);
    // One millisecond short of the first due time; the next step reaches 100 exactly, and the 400
    // after it reach 500.
    clock.advance(99);
    EXPECT_TRUE(log.isEmpty());
    clock.advance(1);
    EXPECT_EQ(log, QStringList{q("a")});
    EXPECT_NO_THROW(clock.advance(400));
    EXPECT_EQ(log, (QStringList{q("a"), q("b"), q("c")}));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message, q("late failure\n"));
}

TEST_F(ErrorLog, SleepWaitsOnTheClock)
{
    bool done = false;
    MyUtil::launch([&]() -> QCoro::Task<> {
        // Suspends until the virtual clock reaches 2000, so the flag changes inside the second
        // advance and not before.
        co_await MyUtil::sleep(2000);
        done = true;
    });
    clock.advance(1999);
    EXPECT_FALSE(done);
    clock.advance(1);
    EXPECT_TRUE(done);
}

TEST_F(ErrorLog, LaunchHandsEveryFailureToMsgError)
{
    // Raised before the first suspension.
    MyUtil::launch([]() -> QCoro::Task<> {
        throw MyException(q("at once"));
        // Never reached, but it makes the lambda a coroutine. Without it the exception would leave
        // the lambda as an ordinary throw and never be stored in a task.
        co_return;
    });
    // Raised after a suspension, with captures that must outlive the caller's lambda.
    {
        // The captured text lives in the lambda object, not in the coroutine. The block ends long
        // before the wait of 50 is over, so launch has to keep the lambda until its task is done.
        const QString captured = q("after wait");
        MyUtil::launch([captured]() -> QCoro::Task<> {
            co_await MyUtil::sleep(50);
            throw std::runtime_error(captured.toStdString());
        });
    }
    // A coroutine already started.
    MyUtil::launch([]() -> QCoro::Task<> {
        // Here the lambda is called first and launch receives the task. It captures nothing, so
        // its early end does no harm.
        co_await MyUtil::sleep(10);
        throw 7;
    }());
    // One that succeeds reports nothing.
    bool ok = false;
    MyUtil::launch([&]() -> QCoro::Task<> {
        co_await MyUtil::sleep(5);
        ok = true;
    });

    // The clock has not moved yet, so just the failure raised before any wait has been reported.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message, q("at once\n"));
    EXPECT_NO_THROW(clock.advance(100));
    ASSERT_EQ(shown.size(), 3u);
    // Reports follow the clock, not the order of launching: the one waiting 10 comes before the
    // one waiting 50.
    EXPECT_EQ(shown[1].message, q("Unknown error\n"));
    EXPECT_EQ(shown[2].message, q("after wait\n"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(logText().count(q("********************")), 3);
}
