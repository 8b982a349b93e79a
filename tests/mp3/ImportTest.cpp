/*
 * Imports a folder of sound files as an audio Bible and checks what comes out of it: the book and
 * chapter read from each name, the order of the walk, the questions asked, the messages and the
 * stored rows. The fixture writes silent files into a temporary folder and drives the real screen
 * without showing it. Questions and errors go to presenters that record them in lists, and a
 * question is answered at once. A test therefore puts its files and its answer in place first,
 * runs a scan or a whole import, and then reads the lists and the database.
 */
#include "uiutil/UiTestFixture.h"

#include "mp3/MyImportMp3BibleActivity.h"
#include "mp3/MyImportMp3BibleUtil.h"
#include "mp3/MyMp3ChooserDialog.h"

#include "db/MySysDataDbSQL.h"
#include "prgutil/MyBookUtil.h"
#include "support/ModuleTestScope.h"
#include "uiutilandroid/Button.h"
#include "uiutilandroid/EditText.h"
#include "util/MyDataStore.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

/// A short silent WAV file.
void writeWav(const QString& path)
{
    // Opening a file for writing does not create its folder, so names such as "a/John_1.mp3" need
    // this.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is given because the header holds zero bytes, and a plain C string would end at
    // the first of them.
    QByteArray h("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0data\0\0\0\0", 44);
    f.write(h);
}

using Pairs = QList<std::array<int, 2>>;

} // namespace

class ImportTest : public UiTest {
protected:
    // The presenters capture the fixture, so they must not be called after it is gone; TearDown
    // drops the screen and clears the error presenter before the base class cleans up.
    void SetUp() override
    {
        UiTest::SetUp();
        // An error without a message is recorded by its title, so the list does not get a blank
        // entry for it.
        MyUtil::setErrorPresenter([this](const QString& title, const QString& message, bool) {
            errors << (message.isEmpty() ? title : message);
        });
        // The id is static and an import leaves the new id in it, so it would carry over from one
        // test to the next.
        MyMp3ChooserDialog::editAudioBibleId = 0;
        screen = std::make_shared<MyImportMp3BibleActivity>(nullptr);
        screen->setAskPresenter([this](const QString& message, std::function<void()> yes, std::function<void()> no) {
            questions << message;
            // Read when the question comes, not when the presenter is set, so a test can still
            // change the answer after SetUp.
            if (answerYes)
                yes();
            else
                no();
        });
    }
    void TearDown() override
    {
        screen.reset();
        MyUtil::setErrorPresenter(nullptr);
        UiTest::TearDown();
    }
    void files(const QStringList& names)
    {
        for (const QString& n : names)
            writeWav(folder.filePath(n));
    }
    // Walks the folder and reads the names without asking or importing. The list of found files is
    // emptied first, so a second scan in one test does not start with the files of the first.
    MyImportMp3BibleUtil::Scan scan()
    {
        auto& util = *screen->getMyImportMp3BibleUtil();
        util.fileV.removeAllElements();
        util.listFiles(folder.path());
        return util.scan(QString());
    }
    // Keeps the order of the scan, so comparing the result also checks the walk order.
    static Pairs pairsOf(const MyImportMp3BibleUtil::Scan& s)
    {
        Pairs out;
        for (const auto& p : s.pairs)
            out << std::array<int, 2>{p.book, p.chapter};
        return out;
    }
    /// The whole import as the screen runs it; the messages shown.
    QStringList import(const QString& name = QStringLiteral("Audio"))
    {
        // The values are given directly, which passes by the wizard pages and their checks.
        screen->setValues(
            {.directory = folder.path(), .bibleCode = QStringLiteral("KJV"), .name = name, .descriptorCode = {}});
        screen->getMyImportMp3BibleUtil()->importDb2(false, true);
        flush();
        return screen->getMessages();
    }

    QTemporaryDir folder;
    std::shared_ptr<MyImportMp3BibleActivity> screen;
    ModuleTestScope scope;
    QStringList errors;
    QStringList questions;
    bool answerYes = true;
};

// Each case gets a folder of its own files and must give exactly the listed pairs, in walk order.
TEST_F(ImportTest, BookAndChapterFromTheFileNames)
{
    struct Case {
        const char* name;
        QStringList files;
        Pairs pairs;
    };
    QStringList testament;
    // Builds "01_Book_01.mp3" to "27_Book_01.mp3", but the case below writes just the first and
    // the last. Their numbers count within the New Testament, which begins at book 40: 1 gives 40
    // and 27 gives 66.
    for (int book = 1; book <= 27; ++book)
        testament << QStringLiteral("%1_Book_01.mp3").arg(book, 2, 10, QLatin1Char('0'));
    testament[0] = QStringLiteral("01_Matthew_01.mp3");
    // In "461_Corinthians_01.mp3" the lead number 461 is no book, so the name is read as 46 joined
    // to "1_Corinthians", book 46, chapter 1. It comes after "40_Matthew_02.mp3" because 0 sorts
    // before 6.
    const Case cases[] = {
        {"lettered and underscored", {"A01___01_Genesis.mp3", "B01___01_Matthew.mp3"}, {{1, 1}, {40, 1}}},
        {"numbered 1 to 27 are the New Testament", {testament.first(), testament.last()}, {{40, 1}, {66, 1}}},
        {"one-chapter book without a number", {"Jude.mp3"}, {{65, 1}}},
        {"a lead number out of range falls back to the joined name",
         {"461_Corinthians_01.mp3", "40_Matthew_02.mp3"},
         {{40, 2}, {46, 1}}},
        {"wav files count too", {"John_3.WAV"}, {{43, 3}}},
    };
    for (const auto& c : cases) {
        // Clears away the files of the case before; the folder is then made again under the same
        // path.
        folder.remove();
        ASSERT_TRUE(QDir().mkpath(folder.path()));
        files(c.files);
        EXPECT_EQ(pairsOf(scan()), c.pairs) << c.name;
    }
}

TEST_F(ImportTest, WalkIsOrderedDoesNotFollowLinksAndNamesUnreadableFiles)
{
    files({"b/John_2.mp3", "a/John_1.mp3", "notes.txt", "John_3.mp3"});
    // The link points back to the folder that holds it. A walk that followed it would find John_1
    // again, or never end.
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("a")), folder.filePath(QStringLiteral("a/loop"))));
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("John_3.mp3")), folder.filePath(QStringLiteral("John_4.mp3"))));
    writeWav(folder.filePath(QStringLiteral("John_5.mp3")));
    QFile::setPermissions(folder.filePath(QStringLiteral("John_5.mp3")), QFileDevice::WriteOwner);
    // Taking the read permission away has no effect for some users, such as root. The real state
    // is asked for, and the expectations below follow it.
    const bool unreadable = !QFileInfo(folder.filePath(QStringLiteral("John_5.mp3"))).isReadable();

    const auto first = scan();
    // Files of the folder first in name order, then the subfolders in name order.
    Pairs expected{{43, 3}};
    if (!unreadable)
        expected << std::array<int, 2>{43, 5};
    expected << std::array<int, 2>{43, 1} << std::array<int, 2>{43, 2};
    EXPECT_EQ(pairsOf(first), expected) << "order";
    EXPECT_EQ(pairsOf(scan()), pairsOf(first)) << "the same every time";
    if (unreadable) {
        ASSERT_EQ(first.errors, 1);
        EXPECT_TRUE(first.messages.first().contains(QStringLiteral("John_5.mp3")));
    }
}

// Both John files mean book 43, chapter 1. "John_01.mp3" sorts before "John_1.mp3", so it comes
// first in the walk and is the one stored.
TEST_F(ImportTest, DuplicatesAreReportedAndTheFirstFileIsWritten)
{
    files({"John_1.mp3", "John_01.mp3", "Mark_1.mp3"});
    const QStringList messages = import();
    EXPECT_EQ(questions, QStringList{MyUtil::fordit2(QStringLiteral("Do_you_want_to_continue_"))});
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.first().contains(QStringLiteral("last file: John_01.mp3"))) << messages.first().toStdString();
    // This text is not part of "last file: John_01.mp3", so it proves that the second file is
    // named as well.
    EXPECT_TRUE(messages.first().contains(QStringLiteral("file: John_1.mp3")));
    const auto sys = AppUtil::getSysDataDb();
    const auto bibles = sys->getAudioBibles(0);
    ASSERT_EQ(bibles->getRowCount(), 1);
    EXPECT_EQ(bibles->getStringValueAt(0, QStringLiteral("name")), QStringLiteral("Audio"));
    const int id = int(bibles->getIntegerValueAt(0, QStringLiteral("id")).value_or(0));
    // Three files give two rows: John 1 once and Mark 1.
    EXPECT_EQ(sys->queryValue(QStringLiteral("SELECT count(*) FROM audiobible_detail WHERE audiobible_id=?"), {id}).toInt(), 2);
    EXPECT_EQ(sys->queryValue(QStringLiteral("SELECT filename FROM audiobible_detail WHERE book=43")).toString(),
              folder.filePath(QStringLiteral("John_01.mp3")));
    EXPECT_EQ(MyMp3ChooserDialog::editAudioBibleId, id);
}

// The audio Bible itself is still stored, only without chapters. A run of missed books is
// shortened to its first and last name, here 1 to 66.
TEST_F(ImportTest, AnEmptyFolderMissesEveryBookAndStoresNoChapter)
{
    const QStringList messages = import();
    EXPECT_EQ(questions, QStringList{MyUtil::fordit2(QStringLiteral("Import"))});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first(), QStringLiteral("\nWARNING!  Missed books:\n  ") + MyBookUtil::getBookName(1) +
                                    QStringLiteral(" - ") + MyBookUtil::getBookName(66));
    EXPECT_EQ(AppUtil::getSysDataDb()->getAudioBibles(0)->getRowCount(), 1);
    EXPECT_EQ(AppUtil::getSysDataDb()->queryValue(QStringLiteral("SELECT count(*) FROM audiobible_detail")).toInt(), 0);
}

// Refusing leaves no trace at all, not even the row of the audio Bible.
TEST_F(ImportTest, NoWritesWhenTheUserSaysNo)
{
    files({"John_1.mp3"});
    answerYes = false;
    import();
    EXPECT_EQ(AppUtil::getSysDataDb()->getAudioBibles(0)->getRowCount(), 0);
}

TEST_F(ImportTest, TheWizardChecksEachPageBeforeTheNext)
{
    // Fills in the folder on whichever page is open and then makes the two calls of a click on
    // Next in their order.
    const auto next = [this](const QString& directory) {
        screen->getDirectoryField()->setText(directory);
        screen->beforeClick();
        screen->operation_nextButton();
    };
    next(QString());
    EXPECT_EQ(screen->getCurrentPage(), QStringLiteral("001"));
    EXPECT_EQ(errors, QStringList{MyUtil::fordit2(QStringLiteral("You_must_fill_in_this_field_"))});
    errors.clear();
    next(folder.filePath(QStringLiteral("missing")));
    EXPECT_EQ(screen->getCurrentPage(), QStringLiteral("001"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith(MyUtil::fordit2(QStringLiteral("This_path_doesn_t_exist_"))));
    // A folder typed in double quotes is taken without them.
    const QString audio = folder.filePath(QStringLiteral("my audio"));
    QDir().mkpath(audio);
    next(QStringLiteral("\"") + audio + QStringLiteral("\""));
    EXPECT_EQ(screen->getCurrentPage(), QStringLiteral("002"));
    // Page 003 is passed over here: the step goes from 002 straight to 004.
    next(audio);
    EXPECT_EQ(screen->getCurrentPage(), QStringLiteral("004"));
    EXPECT_EQ(screen->getNameField()->getText(), QStringLiteral("My audio")) << "proposed from the folder";
    screen->getNameField()->setText(QString());
    // An empty name keeps the wizard on the same page.
    next(audio);
    EXPECT_EQ(screen->getCurrentPage(), QStringLiteral("004"));
    screen->getNameField()->setText(QStringLiteral("Audio"));
    next(audio);
    EXPECT_EQ(screen->getCurrentPage(), QStringLiteral("099"));
    EXPECT_EQ(screen->getNextButton()->text.value_or(QString()), MyUtil::fordit2(QStringLiteral("Import")));

    // A folder that an audio Bible already has is refused for a new one.
    screen->setValues({.directory = audio, .bibleCode = {}, .name = QStringLiteral("Audio"), .descriptorCode = {}});
    screen->getMyImportMp3BibleUtil()->importDb2(false, true);
    flush();
    auto again = std::make_shared<MyImportMp3BibleActivity>(nullptr);
    errors.clear();
    // The import above left its new id here; zero makes the second screen start as one for a new
    // audio Bible.
    MyMp3ChooserDialog::editAudioBibleId = 0;
    again->getDirectoryField()->setText(audio);
    again->beforeClick();
    again->operation_nextButton();
    EXPECT_EQ(again->getCurrentPage(), QStringLiteral("001"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith(MyUtil::fordit2(QStringLiteral("This_identification_already_exists_"))));
}
