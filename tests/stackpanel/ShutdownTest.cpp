/*
 * Checks what the shell writes when it closes: settings, histories and the note, and whether the
 * process then ends. Each test builds a ShellFixture, replaces panel callbacks with overrides that
 * supply state, count calls or throw, and triggers the saving through the window, windowClosing or
 * saveSysProperties. The results are read back from the system database, the history files, the
 * collected errors and the recorded exit codes. Overrides are set before the trigger, because the
 * saving asks them for the current state.
 */
#include "stackpanel/ShellFixture.h"

#include "history/MyHistory.h"
#include "search/MySearchParam.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QString setting(const QString& name) { return AppUtil::getSysDataDb()->getProperty(name); }

VerseParam verse(int book, int chapter, int v, const QString& module)
{
    VerseParam p;
    p.book = book;
    p.chapter = chapter;
    p.verse = v;
    p.moduleCode = module;
    return p;
}

} // namespace

TEST(Shutdown, ClosingTheWindowStoresTheReadingPositionAndChangedHistories)
{
    ShellFixture shell;
    ASSERT_EQ(shell.start(), 0);
    shell.installExitRecorder();
    auto bibleHistory = std::make_shared<MyHistory>(1);
    testsupport::BiblePanelOverride bible;
    // Book, chapter and verse are three different numbers, so a mix-up between the stored settings
    // would show in the checks below.
    bible.onGetCurrentVerse = [] { return std::optional<VerseParam>(verse(19, 119, 105, QStringLiteral("KJV"))); };
    bible.onGetSelectedParallelType = [] { return QStringLiteral("0\tKJV"); };
    bible.onGetBibleHistory = [bibleHistory] { return bibleHistory; };
    // The new entry makes this history count as changed, and only a changed history is written on
    // closing.
    bibleHistory->addHistoryVerseParam(verse(43, 3, 16, QStringLiteral("KJV")), false);

    shell.services.windowControl.close();

    EXPECT_EQ(setting(QStringLiteral("LAST_BOOK")), QStringLiteral("19"));
    EXPECT_EQ(setting(QStringLiteral("LAST_CHAPTER")), QStringLiteral("119"));
    EXPECT_EQ(setting(QStringLiteral("LAST_VERSE")), QStringLiteral("105"));
    EXPECT_EQ(setting(QStringLiteral("LAST_BIBLE_TYPE")), QStringLiteral("0\tKJV"));
    EXPECT_TRUE(QFile::exists(bibleHistory->fileName));
    // Saving also clears the flag, which is why the second closing below must not bring the
    // removed file back.
    EXPECT_FALSE(bibleHistory->changed);
    // An unchanged history is not rewritten.
    QFile::remove(bibleHistory->fileName);
    AppUIUtil::windowClosing(false);
    EXPECT_FALSE(QFile::exists(bibleHistory->fileName));
    EXPECT_TRUE(shell.exitCodes.isEmpty());
}

TEST(Shutdown, EveryStepIsGuardedOnItsOwnSoTheNoteIsSaved)
{
    ShellFixture shell;
    ASSERT_EQ(shell.start(), 0);
    shell.installExitRecorder();
    AppUIUtil::initPanel(QStringLiteral("NOTE"));
    int noteSaves = 0;
    testsupport::BiblePanelOverride bible;
    testsupport::DictPanelOverride notes;
    // Two separate steps throw, one reading the verse and one saving the list of Bibles. Both must
    // be reported, hence two errors, while the note and the search history are still saved.
    bible.onGetCurrentVerse = []() -> std::optional<VerseParam> { throw std::runtime_error("verse lost"); };
    notes.onSaveNoteContent = [&](bool) { ++noteSaves; };
    bible.onSaveLastUsedBibles = [] { throw std::runtime_error("list lost"); };
    auto search = std::make_shared<MySearchParam>();
    search->searchText = QStringLiteral("love");
    AppUIUtil::getBibleSearchHistory()->addHistoryMySearchParam(search);

    AppUIUtil::windowClosing(true);

    EXPECT_EQ(noteSaves, 1);
    EXPECT_EQ(shell.errors.size(), 2);
    EXPECT_TRUE(QFile::exists(AppUIUtil::getBibleSearchHistory()->fileName));
    // The request to exit is carried out once with code 0, even though two steps failed.
    EXPECT_EQ(shell.exitCodes, QList<int>{0});
}

TEST(Shutdown, BeforeStartUpHasCompletedNothingIsSavedButExitIsHonoured)
{
    ShellFixture shell;
    // One counter serves both the note and the verse callback, so any saving attempt makes it
    // non-zero.
    int saves = 0;
    testsupport::BiblePanelOverride bible;
    testsupport::DictPanelOverride notes;
    notes.onSaveNoteContent = [&](bool) { ++saves; };
    bible.onGetCurrentVerse = [&] {
        ++saves;
        return std::optional<VerseParam>();
    };
    AppUIUtil::initPanel(QStringLiteral("NOTE"));
    AppUIUtil::windowClosing(false);
    // Of the two calls only this one asks for an exit, so exactly one code is recorded.
    AppUIUtil::windowClosing(true);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(shell.exitCodes, QList<int>{0});
}

TEST(Shutdown, AFailingHistoryWriteDoesNotStopTheOthers)
{
    ShellFixture shell;
    ASSERT_EQ(shell.start(), 0);
    shell.installExitRecorder();
    auto broken = std::make_shared<MyHistory>(1);
    // The test never creates this folder, so writing the file fails.
    broken->fileName = shell.services.documents.filePath(QStringLiteral("missing/folder/h.xml"));
    broken->addHistoryVerseParam(verse(1, 1, 1, QStringLiteral("KJV")), false);
    auto dict = std::make_shared<MyHistory>(6);
    MyDictParam entry(QStringLiteral("Strong"), 5);
    dict->addHistoryMyDictParam(entry);
    testsupport::BiblePanelOverride bible;
    testsupport::DictPanelOverride dictPanel;
    bible.onGetBibleHistory = [broken] { return broken; };
    dictPanel.onGetLastDictHistory = [dict] { return dict; };

    AppUIUtil::saveSysProperties();

    EXPECT_EQ(shell.errors.size(), 1);
    // The failed history stays marked as changed, so its entry still counts as unsaved, while the
    // other history is written and its flag cleared.
    EXPECT_TRUE(broken->changed);
    EXPECT_FALSE(dict->changed);
    EXPECT_TRUE(QFile::exists(dict->fileName));
}
