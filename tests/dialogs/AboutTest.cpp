/*
 * Operates the About dialog as a user does and checks its module list, information text, deletion,
 * links, copying and error reports. Tests write small module files into the database folder,
 * release the shared registry so that it is built again with them, and then open the dialog and
 * read its widgets. The registry, the module opener, the error presenter and the cached language
 * are global, so the fixture sets them up and puts them back. After an action, flush() lets the
 * interface catch up before the result is checked.
 */
#include "uiutil/UiTestFixture.h"

#include "dialogs/MyAboutDialog.h"

#include "bible/BiblePanelFixture.h"
#include "db/MyDb.h"
#include "db/MyDbFileModuleOpener.h"
#include "modulefixtures/ModuleKindWriter.h"
#include "prgutil/MyLanguageUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyBiblePanelInterface.h"
#include "uiutil/MyErrorDialog.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/ComboBox.h"
#include "uiutilandroid/SelectableText2.h"
#include "uiutilandroid/TextView.h"
#include "util/MyCodeString.h"
#include "util/MyTestSupport.h"
#include "support/AwaitTask.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

namespace {

// Supplies module files, the open dialog and short ways to read it. Messages to the user land in
// errors, which most tests expect to stay empty.
class AboutTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        MyDbFileModuleOpener::install();
        QDir().mkpath(MyDbUtil::getDatabasePath());
        MyUtil::setErrorPresenter([this](const QString&, const QString& message, bool) { errors << message; });
        // The language code is cached apart from the settings, so it has to be cleared here and
        // after each change of the LANGUAGE setting.
        MyLanguageUtil::clearCurLanguageCode();
    }
    void TearDown() override
    {
        // One test makes file deletion fail through this hook; left in place, it would do the same
        // to later tests.
        MyTestSupport::get().removeModuleFile = nullptr;
        BiblePanelFixture::reset();
        MyDbUtil::setModuleOpener(nullptr);
        MyLanguageUtil::clearCurLanguageCode();
        MyUtil::setErrorPresenter(nullptr);
        UiTest::TearDown();
    }

    static QString modulePath(const QString& file) { return MyDbUtil::getDatabasePath() + QLatin1Char('/') + file; }

    // The parameters are put directly in front of the verse line, so a non-empty params must end
    // with a line break. Passing both values in one arg() call keeps a percent sign inside them
    // from being taken for a placeholder.
    static void bible(const QString& code, const QString& params = QString())
    {
        ModuleKindWriter::bible(
            ModuleKindWriter::Bible::fromText(QStringLiteral("param BIBLE_TYPE = %1\nparam LANGUAGE = en\n%2"
                                                             "43.1.1 In the beginning")
                                                  .arg(code, params)))
            .write(modulePath(code + QStringLiteral(".bbl")));
        // The registry in memory does not know the new file. Once released, it is built again when
        // it is next asked for.
        MyDbUtil::releaseInstance();
    }
    // The code and the file name are separate, so a test can give a dictionary the same code as a
    // Bible.
    static void dictionary(const QString& code, const QString& fileName)
    {
        ModuleKindWriter::Dictionary d;
        d.params = {{QStringLiteral("DICT_TYPE"), code}, {QStringLiteral("LANGUAGE"), QStringLiteral("hu")},
                    {QStringLiteral("MODULE_NAME"), QStringLiteral("Dictionary ") + code}};
        ModuleKindWriter::Entry e;
        e.headword = QStringLiteral("word");
        e.text = QStringLiteral("meaning");
        d.entries.append(e);
        ModuleKindWriter::dictionary(d).write(modulePath(fileName));
        MyDbUtil::releaseInstance();
    }

    std::shared_ptr<MyAboutDialog> open()
    {
        auto d = std::make_shared<MyAboutDialog>();
        d->show();
        flush();
        flush();
        return d;
    }

    static QStringList entries(const MyAboutDialog& d)
    {
        QStringList out;
        for (const auto& item : d.moduleSpinner->items.list)
            out << item->text;
        return out;
    }
    // Gives an empty string while the dialog has no text, so a comparison fails where a null
    // pointer would crash.
    static QString shownText(const MyAboutDialog& d)
    {
        return d.textView->textSpanned ? d.textView->textSpanned->toPlainText() : QString();
    }
    /// Chooses the entry at that position as the drop-down does.
    void choose(MyAboutDialog& d, int position)
    {
        // Position 0 is the program itself, and modules start at 1. The listener is called by hand
        // after the selection is set, because the dialog's content follows from the listener.
        d.moduleSpinner->setSelection(position);
        d.moduleSpinner->onItemSelectedListener();
        flush();
    }
    static bool otherShown(const MyAboutDialog& d) { return d.otherButton->visibility.value_or(0) != View::GONE; }

    QStringList errors;
};

TEST_F(AboutTest, ProgramEntryShowsNameVersionAuthorPageAndTheLicenceOfTheLanguage)
{
    struct Case {
        const char* language;
        const char* licenceWords;
    };
    // Language codes match exactly: "HU" gets the English text just as "de" does, which has no
    // licence of its own here.
    const Case cases[] = {{"en", "Lumenverse licence terms"},
                          {"hu", "A Lumenverse felhasználási feltételei"},
                          {"HU", "Lumenverse licence terms"},
                          {"de", "Lumenverse licence terms"}};
    for (const Case& c : cases) {
        setting("LANGUAGE", QString::fromLatin1(c.language));
        // Without this the dialog would still use the language of the previous round.
        MyLanguageUtil::clearCurLanguageCode();
        auto d = open();
        // The underscore stands for the program's own entry, which cannot be deleted.
        EXPECT_EQ(d->selectedCode, "_");
        EXPECT_FALSE(d->deleteButton->enabled) << c.language;
        EXPECT_TRUE(otherShown(*d));
        const QString html = awaitTask(d->getLicenseText());
        EXPECT_TRUE(html.startsWith(QStringLiteral("<html><body>Lumenverse  v9.5<br><br>"))) << html.left(60).toStdString();
        EXPECT_TRUE(html.endsWith(QStringLiteral("</body></html>")));
        const QString text = shownText(*d);
        // The label goes through the same translation function as in the dialog, so the check
        // holds in each of the languages.
        EXPECT_TRUE(text.contains(MyUtil::fordit2("Author") + ": " + AppUIUtil::getAuthorStr() + "\n")) << c.language;
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.licenceWords))) << c.language;
        // Each line break of the asset is a line break of the text.
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.licenceWords) + "\n\n")) << c.language;
        // Each round opens a new dialog, so this one is closed first.
        MyUtil::launch(d->dismiss());
        flush();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

TEST_F(AboutTest, ModulesAreListedByCodeIgnoringCaseAndSameCodesOfTwoKindsBothStay)
{
    bible(QStringLiteral("bcd"));
    bible(QStringLiteral("ABC"));
    dictionary(QStringLiteral("ABC"), QStringLiteral("ABC.dic"));
    auto d = open();
    // The program first; the user's own note and commentary databases never.
    EXPECT_EQ(entries(*d), (QStringList{"Lumenverse", "ABC", "ABC", "bcd"}));
    QStringList paths;
    // Which of the two kinds comes first is left open. The loop collects the file behind each
    // entry, and the comparison after it proves that equal codes still lead to two different
    // modules.
    for (int i : {1, 2}) {
        choose(*d, i);
        EXPECT_TRUE(d->deleteButton->enabled);
        EXPECT_FALSE(otherShown(*d));
        const QString text = shownText(*d);
        EXPECT_TRUE(text.contains("Abbreviation of module name: ABC")) << text.toStdString();
        paths << d->selectedDb->getFileName();
        EXPECT_TRUE(text.contains("File path: " + d->selectedDb->getFileName()));
    }
    EXPECT_NE(paths.at(0), paths.at(1));
    // The second entry is still selected. If it is the dictionary, its name must be shown; if it
    // is the Bible, its file ends in .bbl and there is no such name to look for.
    EXPECT_TRUE(shownText(*d).contains("Module name: Dictionary ABC") || paths.at(1).endsWith(".bbl"));
    // A module without a licence text shows nothing after "Information:".
    EXPECT_TRUE(shownText(*d).endsWith("Information:\n\n")) << shownText(*d).right(40).toStdString();
    choose(*d, 0);
    EXPECT_FALSE(d->deleteButton->enabled);
    EXPECT_TRUE(otherShown(*d));
}

TEST_F(AboutTest, InformationIsTheLicenceTextElseTheCataloguesDescription)
{
    struct Case {
        const char* code;
        const char* params;
        const char* language;
        const char* information;
    };
    // A licence text in the module wins over the catalogue, as the two KJV rows show. RefKG is
    // opened with Hungarian as the language and still expects the English description. An unknown
    // code without a licence leaves the section empty.
    const Case cases[] = {
        {"LIC", "param LICENSE_TEXT = Own terms\n", "en", "Own terms"},
        // The catalogue knows the code: its description, never the Hungarian one.
        {"KJV", "", "en", "The King James Version in the Blayney edition of 1769"},
        {"RefKG", "", "hu", "Cross references of the Károli Bible."},
        {"KJV", "param LICENSE_TEXT = Own terms\n", "en", "Own terms"},
        {"ZZUNKNOWN", "", "en", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.language);
        // KJV appears twice with different parameters, so a file left from an earlier case is
        // removed before the new one is written.
        QFile::remove(modulePath(QString::fromLatin1(c.code) + ".bbl"));
        bible(QString::fromLatin1(c.code), QString::fromLatin1(c.params));
        setting("LANGUAGE", QString::fromLatin1(c.language));
        MyLanguageUtil::clearCurLanguageCode();
        auto d = open();
        // The drop-down lists its entries in the same order, so the index of the code is also the
        // position to choose.
        choose(*d, int(entries(*d).indexOf(QString::fromLatin1(c.code))));
        const QString text = shownText(*d);
        // Cuts off everything before the information label, so a match in the name or path lines
        // above it cannot pass for a description.
        const QString information = text.mid(text.indexOf(MyUtil::fordit2("Information_")));
        // An empty expectation cannot be tested with contains(), which would be true for any text;
        // the section must end right after its label instead.
        if (*c.information)
            EXPECT_TRUE(information.contains(QString::fromUtf8(c.information))) << information.toStdString();
        else
            EXPECT_TRUE(information.endsWith(":\n\n")) << information.toStdString();
        MyUtil::launch(d->dismiss());
        flush();
        // Leaves the folder without this module, so the next case lists its own.
        QFile::remove(modulePath(QString::fromLatin1(c.code) + ".bbl"));
        MyDbUtil::releaseInstance();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

TEST_F(AboutTest, DeleteAsksThenRemovesExactlyThatModuleAndReturnsToTheProgram)
{
    bible(QStringLiteral("ABC"));
    dictionary(QStringLiteral("ABC"), QStringLiteral("ABC.dic"));
    auto d = open();
    // Picks the second of the two modules with the code ABC. The test does not assume which kind
    // that is, and works it out from the file extension below.
    choose(*d, 2);
    auto victim = d->selectedDb;
    // Kept now, because the dialog moves to another entry once the module is deleted.
    const QString file = victim->getFileName();
    const bool victimIsBible = file.endsWith(".bbl");

    click(find("aboutDeleteButton"));
    flush();
    // Declining must change nothing: the file is there, and so are all three entries, the program
    // and two modules.
    clickButton(MyUtil::fordit2("No"));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(entries(*d).size(), 3);

    click(find("aboutDeleteButton"));
    flush();
    clickButton(MyUtil::fordit2("Yes"));
    flush();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(entries(*d), (QStringList{"Lumenverse", "ABC"}));
    EXPECT_EQ(d->selectedCode, "_");
    EXPECT_FALSE(d->deleteButton->enabled);
    // The module of the other kind with the same code stays registered and readable.
    auto* registry = MyDbUtil::getInstance();
    // The dictionary list also holds two databases of the user's own, which are subtracted. With
    // the deleted module gone, 2 - 2 leaves 0 for a dictionary, and the Bible list is simply empty
    // for a Bible.
    EXPECT_EQ(victimIsBible ? registry->bibleDbV.size() : registry->dictDbV.size() - 2, 0);
    // The lookup uses the same code as the deleted module, so a deletion that went by code alone
    // would show up here.
    auto other = victimIsBible ? MyDbUtil::getDictDb("ABC") : MyDbUtil::getBibleDb("ABC");
    ASSERT_TRUE(other);
    EXPECT_TRUE(QFile::exists(other->getFileName()));
    EXPECT_GT(other->getItemRowCount(), 0);
    // The codes and the visible flags are kept in lists beside the databases, so a deletion has to
    // shorten all three or their entries no longer line up.
    EXPECT_EQ(registry->bibleCodeV.size(), registry->bibleDbV.size());
    EXPECT_EQ(registry->bibleVisibleV.size(), registry->bibleDbV.size());
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

TEST_F(AboutTest, AFailedFileDeletionLeavesTheModuleInstalledAndWorking)
{
    bible(QStringLiteral("KEEP"));
    // Makes the removal of the file fail, as when another program holds it.
    MyTestSupport::get().removeModuleFile = [](const QString&) { return false; };
    auto d = open();
    choose(*d, 1);
    auto db = d->selectedDb;
    click(find("aboutDeleteButton"));
    flush();
    clickButton(MyUtil::fordit2("Yes"));
    flush();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.at(0).contains("cannot be deleted"));
    // The registry must still hand out the very same object, not one opened again, and it must
    // still answer queries.
    EXPECT_EQ(MyDbUtil::getBibleDb("KEEP"), db);
    EXPECT_GT(db->getItemRowCount(), 0);
    EXPECT_EQ(entries(*d), (QStringList{"Lumenverse", "KEEP"}));
}

TEST_F(AboutTest, DeletingTheShownBibleSwitchesTheBiblePanelAtOnce)
{
    bible(QStringLiteral("AAA"));
    bible(QStringLiteral("BBB"));
    // The factory creates panels by class name, so the classes have to be registered before it is
    // asked for one.
    MyBiblePanel::registerClasses();
    auto panel = std::dynamic_pointer_cast<MyBiblePanel>(MyPanelFactory::createPanel(QStringLiteral("MyBiblePanel")));
    // The panel interface reaches the panel through this global entry. It is cleared at the end,
    // so later tests do not find a panel of this one.
    AppUIUtil::myPanels().biblePanel = panel;
    panel->openMyStackBibleSubPanel();
    MyBiblePanelInterface::instance().setSelectedBible(QStringLiteral("AAA"));
    ASSERT_EQ(MyBiblePanelInterface::instance().getSelectedBible(), "AAA");
    auto d = open();
    choose(*d, 1);
    ASSERT_EQ(d->selectedCode, "AAA");
    // Calls the deletion directly with an empty callback; the question still comes up and has to
    // be answered.
    MyAboutDialog::deleteModule(d->selectedDb, {});
    flush();
    clickButton(MyUtil::fordit2("Yes"));
    flush();
    // AAA was the shown Bible, so the panel has to move on to the one that is left.
    EXPECT_EQ(MyBiblePanelInterface::instance().getSelectedBible(), "BBB");
    // The panel has already redrawn itself, and no refresh is left waiting for later.
    EXPECT_FALSE(panel->refreshPending);
    AppUIUtil::myPanels().biblePanel.reset();
}

TEST_F(AboutTest, UserDatabasesAreRefusedSilently)
{
    auto d = open();
    auto registry = MyDbUtil::getInstance();
    ASSERT_FALSE(registry->dictDbV.empty());
    const auto own = registry->dictDbV.get(0); // the user's notes
    // The callback fails the test if it runs, since nothing was deleted that it could report.
    MyAboutDialog::deleteModule(own, [] { FAIL() << "called back"; });
    flush();
    // No question: the About dialog is still the top layer.
    EXPECT_EQ(topDialog<MyAboutDialog>(), d);
    EXPECT_TRUE(QFile::exists(own->getFileName()));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(AboutTest, ModuleLinksOpenOnlyWebPages)
{
    // One link leads to a web page and one to a local file, so the same text shows both outcomes.
    bible(QStringLiteral("LNK"), QStringLiteral("param LICENSE_TEXT = <a href=\"https://example.org/terms\">Terms of "
                                                "use</a><br><a href=\"file:///etc/passwd\">Local file</a>\n"));
    auto d = open();
    choose(*d, 1);
    EXPECT_TRUE(shownText(*d).contains("Terms of use"));
    // A click on each link of the shown text, as the user makes it.
    auto* text = find<TextViewWidget>("aboutText");
    ASSERT_NE(text, nullptr);
    auto* selectable = text->findChild<SelectableText2*>();
    ASSERT_NE(selectable, nullptr) << "the text cannot be selected";
    for (const char* href : {"https://example.org/terms", "file:///etc/passwd"}) {
        std::optional<QPoint> at;
        // Searches the text area in steps of 3 pixels down and 6 across for a point that lies on
        // the link. Both loops stop at the first hit, and with none the test fails before it tries
        // to click.
        for (int y = 0; y < selectable->height() && !at; y += 3)
            for (int x = 0; x < selectable->width() && !at; x += 6)
                if (selectable->anchorAt(QPointF(x, y)) == QLatin1String(href))
                    at = QPoint(x, y);
        ASSERT_TRUE(at) << href;
        QTest::mouseClick(selectable, Qt::LeftButton, {}, *at);
        flush();
    }
    // The click on the file link must have opened nothing.
    EXPECT_EQ(services.urlOpener.opened, QStringList{"https://example.org/terms"});
    // Starts the second part from an empty list, so it does not count the page opened by the
    // click.
    services.urlOpener.opened.clear();
    ASSERT_TRUE(d->textView->onLinkTap);
    // Passes further addresses straight to the handler behind the clicks. Just the https and http
    // ones get through, in the order given; mail, script, file and ftp addresses are dropped, also
    // with blanks in front.
    for (const char* address : {"https://example.org/terms", "http://example.org/a", "file:///etc/passwd",
                                "mailto:someone@example.org", "javascript:alert(1)", "  ftp://example.org/x"})
        d->textView->onLinkTap(QString::fromLatin1(address));
    EXPECT_EQ(services.urlOpener.opened, (QStringList{"https://example.org/terms", "http://example.org/a"}));
}

// The user drags across the information and copies it with the keys.
TEST_F(AboutTest, TheTextIsSelectedByDraggingAndCopiedWithTheKeys)
{
    auto d = open();
    auto* text = find<TextViewWidget>("aboutText");
    ASSERT_NE(text, nullptr);
    auto* selectable = text->findChild<SelectableText2*>();
    ASSERT_NE(selectable, nullptr) << "the text cannot be selected";
    // Old clipboard content could otherwise make the last check pass without any copying.
    QApplication::clipboard()->clear();
    const QPoint from(2, 4);
    const QPoint to(selectable->width() - 4, selectable->height() / 3);
    // A drag needs the button pressed, moves in between and a release. The moves go in ten equal
    // steps: step 5 is halfway, and step 10 is the end point.
    QTest::mousePress(selectable, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(selectable, from + (to - from) * step / 10);
    QTest::mouseRelease(selectable, Qt::LeftButton, {}, to);
    flush();
    EXPECT_FALSE(selectable->selectedText().isEmpty()) << "dragging selected nothing";
    // The copy keys go to the text itself, so it is given the focus as a user's click would do.
    selectable->setFocus();
    QTest::keyClick(selectable, Qt::Key_C, Qt::ControlModifier);
    // The drag began at the upper left corner and the program's entry is shown, so the copied text
    // has to start with the program's name.
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(AppUIUtil::getProgramNameStr()))
        << QApplication::clipboard()->text().toStdString();
}

TEST_F(AboutTest, ReportsShareTheLogOrCopiesOfTheUserFilesWithoutTheAccount)
{
    // One value is a credential and the other an ordinary setting. The copy that is sent must lose
    // the first and keep the second.
    setting("USERPWBC", "$2b$10$secretsecretsecretsecretsecretsecretsecret");
    setting("USEREMAIL", "anna@example.org");
    MyErrorDialog::setSupportEmail("support@example.org");

    // Without a log the mail program would refuse the report silently: the user is told instead.
    const QString logPath = MyDbUtil::getDataDirModePath() + "/errorlog.txt";
    // The first report is tried without a log. It must share nothing and name the missing file in
    // a message.
    QFile::remove(logPath);
    MyAboutDialog::sendErrorLog();
    flush();
    EXPECT_TRUE(services.share.shared.empty());
    EXPECT_TRUE(textOf(find("alertMessage")).contains("no errorlog.txt")) << textOf(find("alertMessage")).toStdString();
    // Closes whatever layers are still open, so the next report does not start under the message
    // of the first.
    while (top()) {
        QTest::keyClick(top(), Qt::Key_Escape);
        flush();
    }

    QFile log0(logPath);
    ASSERT_TRUE(log0.open(QIODevice::WriteOnly));
    log0.write("an error\n");
    // Closing writes the buffered text out, so the file has its content before the report is made.
    log0.close();
    MyAboutDialog::sendErrorLog();
    ASSERT_EQ(services.share.shared.size(), 1u);
    // Refers to an element of the growing list of shares, so it is read before the next report is
    // sent.
    const auto& log = services.share.shared.back();
    EXPECT_EQ(log.files, (QStringList{MyDbUtil::getDataDirModePath() + "/errorlog.txt"}));
    EXPECT_EQ(log.subject, "Send errorlog.txt: Lumenverse  v9.5");
    EXPECT_EQ(log.body, "support@example.org\n\n\n\nDescription of problem: ... ");

    // Every user file there is: the ones a new user lacks are made empty.
    for (const QString& path : MyAboutDialog::userFilePaths())
        if (!QFile::exists(path)) {
            // Opening for writing creates the file, and it is closed again when the object leaves
            // the loop body.
            QFile empty(path);
            ASSERT_TRUE(empty.open(QIODevice::WriteOnly)) << path.toStdString();
        }
    MyAboutDialog::sendUserFiles();
    ASSERT_EQ(services.share.shared.size(), 2u);
    const auto& files = services.share.shared.back();
    // Six user files and the error log, in the fixed order checked below.
    ASSERT_EQ(files.files.size(), 7);
    EXPECT_EQ(files.subject, "Send user files (note, bookmark, settings, etc.): Lumenverse  v9.5");
    EXPECT_TRUE(files.body.endsWith("Description of problem: ... "));
    QStringList names;
    for (const QString& f : files.files)
        names << QFileInfo(f).fileName();
    EXPECT_EQ(names, (QStringList{"MyBookmark.db", "MyNote.db", "MyCommentary.db", "MyHighlight.db", "MySysData.db",
                                  "sysData.properties", "errorlog.txt"}));
    // Index 4 is MySysData.db in the list of names just checked.
    const QString sysCopy = files.files.at(4);
    // The settings database is sent as a copy under another path, because the original must keep
    // the credential that the copy has to lose.
    EXPECT_NE(sysCopy, MyDbUtil::getConfigPath() + "MySysData.db");
    ASSERT_TRUE(QFile::exists(sysCopy));
    // The copy keeps the settings but no credential, in its rows or its free pages.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(sysCopy.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Counts the settings of that name through SQLite itself, without the program's own classes.
    // COUNT gives one row even when nothing matches, so a missing setting reads as 0.
    const auto count = [&](const char* name) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM dbparameter WHERE name = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, name, -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        const int n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return n;
    };
    EXPECT_EQ(count("USERPWBC"), 0);
    EXPECT_EQ(count("USEREMAIL"), 1);
    sqlite3_close(db);
    // A deleted row is gone for a query, but its bytes can remain in free space of the file.
    // Searching the raw bytes shows whether the copy was really cleared of them.
    QFile raw(sysCopy);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_FALSE(raw.readAll().contains("secretsecret"));
    // The program's own database keeps its account.
    EXPECT_EQ(setting("USERPWBC"), "$2b$10$secretsecretsecretsecretsecretsecretsecret");

    // A file that is not there is left out: the mail program would refuse the whole report.
    QFile::remove(MyDbUtil::getConfigPath() + "MyNote.db");
    // With the notes database and the log gone, five of the seven files remain, and the report is
    // still sent.
    QFile::remove(logPath);
    MyAboutDialog::sendUserFiles();
    ASSERT_EQ(services.share.shared.size(), 3u);
    names.clear();
    for (const QString& f : services.share.shared.back().files)
        names << QFileInfo(f).fileName();
    EXPECT_EQ(names, (QStringList{"MyBookmark.db", "MyCommentary.db", "MyHighlight.db", "MySysData.db",
                                  "sysData.properties"}));
}

} // namespace
