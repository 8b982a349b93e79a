/*
 * Checks where a main panel sends the requests made of it: to a sub-panel of its own, which it
 * opens or reuses, or to another subsystem such as the Bible panel, bubbles or bookmarks.
 * Recording sub-panels are registered with the panel factory, so that a request makes the panel
 * build one, and each call it receives becomes a line of text in a log that the test compares in
 * order. Later tests do the same for a map that follows the current verse, and one covers a stored
 * toolbar setting. Factories must be registered before the first request that needs them.
 */
#include "stackpanel/ShellFixture.h"

#include "modulefixtures/ModuleKindWriter.h"
#include "db/MyBibleDb.h"
#include "search/MySearchDataStore.h"
#include "search/MySearchParam.h"
#include "stackpanel/MyDictItemSubPanelInterface.h"
#include "stackpanel/MyMapSubPanelInterface.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyPlaceholderPanel.h"
#include "stackpanel/MySearchStartSubPanelInterface.h"
#include "stackpanel/MyToolbarUtil.h"
#include "support/AwaitTask.h"
#include "util/MyException.h"

#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

/// A search start, dictionary entry or note editor sub-panel that logs what
/// the shell asks of it as "name:call".
class RecordingSubPanel : public MyStackSubPanelInterface,
                          public MySearchStartSubPanelInterface,
                          public MyDictItemSubPanelInterface {
public:
    // The log is borrowed, not owned, and several recorders write to the same one, which keeps the
    // order of calls across sub-panels visible. It must outlive every recorder.
    RecordingSubPanel(QString className, QString name, QStringList* log)
        : m_className(std::move(className)), m_name(std::move(name)), m_log(log)
    {
    }
    // The class name is a constructor value, so this one type can take the place of three
    // different sub-panels. It has to match the name under which the factory was registered.
    QString getSubPanelClassName() const override { return m_className; }
    QWidget* getStackSubPanelContentLayout(ViewState*) override
    {
        // Built on first use and then handed out again. The label has no parent here, so whoever
        // places it in a layout takes it over; if it is deleted there, the QPointer turns null and
        // the next call builds a new one instead of returning a dangling pointer.
        if (!m_widget)
            m_widget = new QLabel(m_name);
        return m_widget;
    }

    void setSearchEditText(const QString& text) override { note(QStringLiteral("text=") + text); }
    void operation_SEARCH_ALL(const QString& bibleFilter, const QString& dictFilter,
                              std::shared_ptr<MySearchParam> p) override
    {
        // The line reads Bible filter, dictionary filter, then the four search settings. A search
        // for "grace" in Bibles only gives "search=ALL||WORDSTART WITHACCENTS WHERETEXT ENTIRE",
        // the empty field being the dictionary filter. The parameter object is read without a
        // check, so callers must pass one.
        note(QStringLiteral("search=%1|%2|%3 %4 %5 %6")
                 .arg(bibleFilter, dictFilter, p->searchType, p->searchAccents, p->searchWhere, p->searchInterval));
    }
    void initResults(std::shared_ptr<MyDb> db, std::shared_ptr<MySearchDataStore> rows, const QString& title,
                     std::shared_ptr<MySearching> searching, int row) override
    {
        // Missing objects get their own marks: "-" for no database or no search, and -1 for no
        // rows. An existing but empty store gives 0, so the two cases stay apart in the log.
        note(QStringLiteral("results=%1|%2|%3|%4|%5")
                 .arg(db ? db->getDbModuleCode() : QStringLiteral("-"))
                 .arg(rows ? rows->getRowCount() : -1)
                 .arg(title)
                 .arg(searching ? QStringLiteral("search") : QStringLiteral("-"))
                 .arg(row));
    }
    void fillDictWithThisId2(int entryId, const QString& moduleCode, std::shared_ptr<MySearching> searching,
                             qint64 position) override
    {
        // Entry id, module code, search and position. For example, entry 7 opened without a
        // database at position 12 gives "fill=7||-|12", where the second field is empty because
        // there is no module to name.
        note(QStringLiteral("fill=%1|%2|%3|%4")
                 .arg(entryId)
                 .arg(moduleCode)
                 .arg(searching ? QStringLiteral("search") : QStringLiteral("-"))
                 .arg(position));
    }
    void openChapterPopupWindow() override { note(QStringLiteral("chapterButtons")); }
    void closeChapterPopupWindow() override { note(QStringLiteral("noChapterButtons")); }

private:
    // Prefixes the recorder's own name, so that the log also tells which sub-panel was reached,
    // not just which call was made.
    void note(const QString& what) { m_log->append(m_name + QLatin1Char(':') + what); }
    QString m_className;
    QString m_name;
    QStringList* m_log;
    QPointer<QLabel> m_widget;
};

// Gives each test a fresh panel, an empty log and factories for the three sub-panel kinds. Because
// the numbering starts anew as well, names such as "SearchStart1" can be written into the
// expectations.
class PanelRequests : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The builder keeps a pointer to this fixture and so may run only while the fixture lives;
        // SetUp registers a new one for each test. The captured cls points to a string literal,
        // which stays valid after the loop.
        for (const char* cls : {"MyStackSearchStartSubPanel", "MyStackDictItemSubPanel", "MyStackNoteItemEditSubPanel"})
            MyPanelFactory::registerSubPanel(QString::fromLatin1(cls), [this, cls](MyStackMainPanel*, const QVariantList&) {
                // Cuts the leading "MyStack" (7 characters) and the trailing "SubPanel" (8), then
                // adds a running number: "MyStackNoteItemEditSubPanel" becomes "NoteItemEdit1".
                // The counter is shared by all kinds, so "DictItem2" is the second sub-panel
                // built, not the second dictionary entry. A number that stays the same proves
                // reuse.
                const QString name = QString::fromLatin1(cls).mid(7).chopped(8) + QString::number(++made);
                return std::make_shared<RecordingSubPanel>(QString::fromLatin1(cls), name, &log);
            });
        panel = std::make_shared<MyPlaceholderPanel>(QStringLiteral("MyDictSearchPanel"), QStringLiteral("/dictSearch"));
    }

    // Lists the open sub-panels from the bottom of the stack to the top.
    QStringList classes() const
    {
        QStringList out;
        for (const auto& s : panel->stackV.list)
            out << s->getSubPanelClassName();
        return out;
    }

    // The order of these members matters. They are destroyed from last to first, so the panel and
    // its recorders go before the log they write to, and the shell goes last.
    ShellFixture shell;
    QStringList log;
    int made = 0;
    std::shared_ptr<MyPlaceholderPanel> panel;
};

} // namespace

TEST_F(PanelRequests, SearchRequestsFillTheStartSubPanelAndSearchWithTheirFilters)
{
    // A request and the exact log lines it must cause, in order.
    struct Case {
        std::function<void(MyStackMainPanel&)> request;
        QStringList calls;
    };
    // The four settings that every search request here is expected to pass on. The leading blank
    // is cut off again by mid(1) where the text is used.
    const QString mode = QStringLiteral(" WORDSTART WITHACCENTS WHERETEXT ENTIRE");
    // The rows differ in their filters: "ALL" on both sides searches everything, while an empty
    // side leaves out that kind of module. The search text is always set before the search starts,
    // and a new search sets an empty text and starts none.
    const Case cases[] = {
        {[](MyStackMainPanel& p) { p.operation_SEARCH_ALL(QStringLiteral("love")); },
         {"SearchStart1:text=love", "SearchStart1:search=ALL|ALL|" + mode.mid(1)}},
        {[](MyStackMainPanel& p) { p.operation_SEARCH_IN_BIBLES(QStringLiteral("grace")); },
         {"SearchStart1:text=grace", "SearchStart1:search=ALL||" + mode.mid(1)}},
        {[](MyStackMainPanel& p) { p.operation_SEARCH_IN_DICTS(QStringLiteral("H430")); },
         {"SearchStart1:text=H430", "SearchStart1:search=|ALL|" + mode.mid(1)}},
        {[](MyStackMainPanel& p) { p.operation_SEARCH_PANEL_NEW(); }, {"SearchStart1:text="}},
        {[](MyStackMainPanel& p) {
             // Hands over finished results instead of searching, so only one line is logged. No
             // database, an empty store, no search and row 3 read "-|0|Hits|-|3".
             p.operation_INIT_SEARCH_RESULT(nullptr, std::make_shared<MySearchDataStore>(), QStringLiteral("Hits"), 3);
         },
         {"SearchStart1:results=-|0|Hits|-|3"}},
    };
    for (const Case& c : cases) {
        // All rows run on the same panel, so the log must be emptied between them, while the
        // sub-panel is kept on purpose: each expectation names "SearchStart1".
        log.clear();
        c.request(*panel);
        EXPECT_EQ(log, c.calls);
    }
    // Every request reused the one start sub-panel.
    EXPECT_EQ(classes(), QStringList{"MyStackSearchStartSubPanel"});
}

TEST_F(PanelRequests, DictionaryRequestsOpenTheirOwnKindOfSubPanel)
{
    // An id of -1 means no entry. Neither displaying nor editing may then open a sub-panel, and
    // the log shows that none was even asked.
    panel->operation_DICT_DISPLAY(nullptr, -1);
    panel->operation_DICT_EDIT(nullptr, -1);
    EXPECT_TRUE(panel->stackV.empty());
    EXPECT_TRUE(log.isEmpty());

    panel->operation_DICT_EDIT(nullptr, 7, 12);
    // A new note editor starts without its chapter buttons.
    EXPECT_EQ(log, (QStringList{"NoteItemEdit1:noChapterButtons", "NoteItemEdit1:fill=7||-|12"}));

    // The note editor is no dictionary entry sub-panel.
    log.clear();
    // Displaying an entry while the editor is open puts a new sub-panel above it; the editor is
    // not reused for the purpose. The 2 in "DictItem2" comes from the shared counter.
    panel->operation_DICT_DISPLAY(nullptr, 4, nullptr, 30);
    EXPECT_EQ(classes(), (QStringList{"MyStackNoteItemEditSubPanel", "MyStackDictItemSubPanel"}));
    EXPECT_EQ(log, QStringList{"DictItem2:fill=4||-|30"});

    log.clear();
    // The requests for chapter buttons name no target. They reach the dictionary entry on top, and
    // the editor below it gets nothing.
    panel->openDictChapterPopupWindow();
    panel->closeDictChapterPopupWindow();
    EXPECT_EQ(log, (QStringList{"DictItem2:chapterButtons", "DictItem2:noChapterButtons"}));

    // Asking again for the editor closes the entry above it.
    log.clear();
    // The editor is still "NoteItemEdit1", so it was found in the stack and not built again. That
    // is also why no "noChapterButtons" line appears this time: it belongs to the creation. With
    // no position given, 0 is passed.
    panel->operation_DICT_EDIT(nullptr, 8);
    EXPECT_EQ(classes(), QStringList{"MyStackNoteItemEditSubPanel"});
    EXPECT_EQ(log, QStringList{"NoteItemEdit1:fill=8||-|0"});
}

TEST_F(PanelRequests, ANewNoteOpensInTheNoteEditorOfThePanel)
{
    // Keeps the callback that the dialog would call on saving, so that the test can play the
    // user's answer after the request has returned.
    std::function<void(int)> report;
    int dialogs = 0;
    testsupport::DictPanelOverride notes;
    notes.onShowNoteAddDialog = [&](std::shared_ptr<MyDictDbSQL>, int rowId, std::function<void(int)> onSaved) {
        ++dialogs;
        // A row id of 0 asks for a new note, not for the editing of a stored one.
        EXPECT_EQ(rowId, 0);
        report = std::move(onSaved);
    };
    panel->operation_DICT_EDIT_NEW_DIALOG(nullptr);
    // These two must be ASSERT and not EXPECT: calling an empty std::function further down would
    // throw, and the test would end there with a less clear message.
    ASSERT_EQ(dialogs, 1);
    ASSERT_TRUE(report);
    EXPECT_TRUE(panel->stackV.empty());

    // Reports that no note was saved. Events are processed before looking, as an editor opened
    // through the event loop would otherwise go unnoticed.
    report(-1);
    ShellFixture::processEvents();
    EXPECT_TRUE(panel->stackV.empty());
    EXPECT_TRUE(log.isEmpty());

    // A real id opens the editor in the panel that made the request, filled with entry 5 at
    // position 0. The buttons are closed first, as with any editor that has just been built.
    report(5);
    ShellFixture::processEvents();
    EXPECT_EQ(classes(), QStringList{"MyStackNoteItemEditSubPanel"});
    EXPECT_EQ(log, (QStringList{"NoteItemEdit1:noChapterButtons", "NoteItemEdit1:fill=5||-|0"}));
    EXPECT_NE(AppUIUtil::myPanels().notePanel, nullptr);
    EXPECT_TRUE(shell.errors.isEmpty()) << shell.errors.join("\n").toStdString();
}

TEST_F(PanelRequests, VerseBubbleAndBookmarkRequestsGoToTheirSubsystems)
{
    QStringList calls;
    // Writes a verse as "book.chapter.verse", for example 43.3.16.
    const auto verseText = [](const VerseParam& v) {
        return QStringLiteral("%1.%2.%3").arg(v.book).arg(v.chapter).arg(v.verse);
    };
    // Each override answers for one subsystem and writes into the same list, so the final
    // comparison covers the order between subsystems too. They hold the list by reference and are
    // declared after it, so they are gone before it is.
    testsupport::BiblePanelOverride bible;
    testsupport::BubbleOverride bubble;
    testsupport::BookmarkPanelOverride bookmarks;
    bible.onFillBibleWithOneChapter = [&](const VerseParam& v) { calls << "fill " + verseText(v); };
    bubble.onShowBubbleVerse = [&](const VerseParam& v, std::shared_ptr<MySearching>) {
        calls << "bubble " + verseText(v);
    };
    bubble.onShowBubbleCompareVerses = [&](const VerseParam& v, std::shared_ptr<MySearching>) {
        calls << "compare " + verseText(v);
    };
    bubble.onShowBubbleDict = [&](std::shared_ptr<MyDb>, int id, std::shared_ptr<MySearching>) {
        calls << QStringLiteral("bubble entry %1").arg(id);
    };
    bookmarks.onShowBookmarkAddDialog = [&](std::shared_ptr<MyBookmarkListener2>, std::optional<VerseParam> v,
                                            std::shared_ptr<MySearchDataStore> rows, int category) {
        // Shows which of the two sources a bookmark request carries. A single verse gives "43.3.16
        // -", a result list gives "- rows", and both requests pass category -1, meaning none
        // chosen beforehand.
        calls << QStringLiteral("bookmark %1 %2 %3").arg(v ? verseText(*v) : "-").arg(rows ? "rows" : "-").arg(category);
    };
    const VerseParam john(43, 3, 16);
    panel->operation_BIBLE_GO_TO_BIBLEPANEL_VERSE(43, 3, 16);
    panel->operation_SHOW_BUBBLE_VERSE(john);
    panel->operation_SHOW_BUBBLE_COMPARE_VERSES(john);
    // An id of -1 must be dropped here as well: the expected list holds one "bubble entry" line,
    // for 9, and none for this call.
    panel->operation_SHOW_BUBBLE_DICT(nullptr, -1);
    panel->operation_SHOW_BUBBLE_DICT(nullptr, 9);
    panel->operation_BIBLE_ADD_TO_BOOKMARK(john, nullptr);
    panel->operation_BIBLE_ADD_TO_BOOKMARK2(std::make_shared<MySearchDataStore>(), nullptr);
    // Lets work that the requests left to the event loop finish before the list is compared.
    ShellFixture::processEvents();
    EXPECT_EQ(calls, (QStringList{"fill 43.3.16", "bubble 43.3.16", "compare 43.3.16", "bubble entry 9",
                                  "bookmark 43.3.16 - -1", "bookmark - rows -1"}));
    EXPECT_TRUE(shell.errors.isEmpty()) << shell.errors.join("\n").toStdString();
}

TEST_F(PanelRequests, LookingUpAllWordsNeedsStrongNumbersAndADictionary)
{
    // Declared before the databases that are opened from it, so it is destroyed after them and its
    // files are no longer held open when the directory is deleted.
    QTemporaryDir dir;
    // Writes a small Bible module to disk and opens it again through the real database class, so
    // the check for Strong numbers runs against a real file. The text has one verse, hence
    // verses[0] below.
    const auto write = [&](const QString& name, bool strong) {
        auto bible = ModuleKindWriter::Bible::fromText(QStringLiteral("param BIBLE_TYPE = %1\n43.3.16 For God so loved").arg(name));
        bible.strong = strong;
        if (strong) {
            bible.verses[0].strongCodes = {1063, 2316};
            bible.verses[0].wordNumbers = {1, 2};
        }
        const QString path = dir.filePath(name + QStringLiteral(".bbl"));
        ModuleKindWriter::bible(bible).write(path);
        return std::make_shared<MyBibleDbFile>(path);
    };
    auto plain = write(QStringLiteral("PLAIN"), false);
    auto kjv = write(QStringLiteral("KJV"), true);
    int asked = 0;
    // Starts out null and is read by reference on each call. The same override can therefore first
    // play a program without a fitting dictionary and later, once this is filled, one that finds
    // rows.
    std::shared_ptr<MySearchDataStore> answer;
    testsupport::BiblePanelOverride bible;
    bible.onGetDictStrongRows = [&](std::shared_ptr<MyBibleDb>, const VerseParam&, MyStrongRowsHolder& holder) {
        ++asked;
        // The panel asks without a preferred row, so the hint must be -1. The row written back
        // here has to turn up as the last field of the logged results.
        EXPECT_EQ(holder.rowHint, -1);
        holder.row = 1;
        return answer;
    };
    const VerseParam john(43, 3, 16);
    // With no Bible, or with one that lacks Strong numbers, there is nothing to look up. The
    // counter shows that the Bible panel is not even asked.
    panel->operation_LOOK_UP_ALL_WORDS_IN_VERSE(nullptr, john);
    panel->operation_LOOK_UP_ALL_WORDS_IN_VERSE(plain, john);
    EXPECT_EQ(asked, 0);
    // No fitting dictionary: no rows, nothing shown.
    panel->operation_LOOK_UP_ALL_WORDS_IN_VERSE(kjv, john);
    // This time the question is asked, but the null answer must stop the request before a results
    // sub-panel opens.
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(panel->stackV.empty());

    answer = std::make_shared<MySearchDataStore>();
    // One row for each of the two codes of the verse, which gives the 2 in the expected row count.
    answer->addRow2(QStringLiteral("STRONG"), 1063, QString(), std::nullopt, std::nullopt, std::nullopt);
    answer->addRow2(QStringLiteral("STRONG"), 2316, QString(), std::nullopt, std::nullopt, std::nullopt);
    panel->operation_LOOK_UP_ALL_WORDS_IN_VERSE(kjv, john);
    // Must stop the test on failure, as the next line reads the first entry and that needs one to
    // exist.
    ASSERT_EQ(log.size(), 1);
    // Fields in order: no database, 2 rows, a title made of the translated word, the verse text
    // and the Bible's code, no search, and row 1 as chosen by the override.
    EXPECT_EQ(log.at(0), QStringLiteral("SearchStart1:results=-|2|") + MyUtil::fordit2(QStringLiteral("Hits_"))
                             + QStringLiteral(" ") + john.getVerseParamText()
                             + QStringLiteral(" / KJV|-|1"));
}

namespace {

/// A map sub-panel that logs what the shell asks of it.
class RecordingMap : public MyStackSubPanelInterface, public MyMapSubPanelInterface {
public:
    // Borrows the log like the recorder above; the test must keep the list alive longer than the
    // map.
    explicit RecordingMap(QStringList* log) : m_log(log) {}
    QString getSubPanelClassName() const override { return QStringLiteral("MyStackMapSubPanel"); }
    QWidget* getStackSubPanelContentLayout(ViewState*) override
    {
        if (!m_widget)
            m_widget = new QLabel(QStringLiteral("map"));
        return m_widget;
    }
    bool isMapBuilt() const override { return built; }
    // Written as a coroutine to fit the interface, but it never waits. It sets the flag that
    // isMapBuilt reports, which lets a later showing know that there is nothing left to build.
    QCoro::Task<> initTree() override
    {
        *m_log << QStringLiteral("initTree");
        built = true;
        co_return;
    }
    // The verse is taken by value, so a caller's variable may change while the call is under way.
    // The flag is logged as a number: false gives 0, true gives 1.
    QCoro::Task<> setMapOnlyOneChapterVerseParam(VerseParam v, bool flag) override
    {
        *m_log << QStringLiteral("follow %1.%2.%3 %4").arg(v.book).arg(v.chapter).arg(v.verse).arg(flag);
        co_return;
    }
    void toolbarVisibility() override { *m_log << QStringLiteral("toolbar"); }
    QPoint getMapPosition() const override { return position; }
    void setZoom(int level) override { *m_log << QStringLiteral("zoom %1").arg(level); }
    // Remembers the point as well as logging it, so that getMapPosition answers like a real map
    // that has been moved.
    void setMapPosition2(QPoint p) override
    {
        position = p;
        *m_log << QStringLiteral("at %1,%2").arg(p.x()).arg(p.y());
    }
    void invalidate() override { *m_log << QStringLiteral("paint"); }
    bool hasReliefTileSource() const override { return relief; }

    bool built = false;
    bool relief = true;
    QPoint position;

private:
    QStringList* m_log;
    QPointer<QLabel> m_widget;
};

} // namespace

TEST(MapFollowsTheBible, TheVerseWaitsUntilTheMapIsOnScreen)
{
    ShellFixture shell;
    QStringList log;
    std::shared_ptr<RecordingMap> map;
    // The builder also stores the map in a local, which is how the test can tell that the panel
    // has really created one.
    MyPanelFactory::registerSubPanel(QStringLiteral("MyStackMapSubPanel"), [&](MyStackMainPanel*, const QVariantList&) {
        map = std::make_shared<RecordingMap>(&log);
        return map;
    });
    // The override reads this variable at each call, so assigning to it is all it takes to move
    // the Bible to another verse.
    VerseParam current(1, 1, 1);
    testsupport::BiblePanelOverride bible;
    bible.onGetCurrentVerse = [&] { return std::optional<VerseParam>(current); };

    // No map panel yet: the verse waits.
    awaitTask(AppUIUtil::setMapOnlyOneChapterVerseParam(false));
    // An ASSERT because the next line looks into the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(AppUIUtil::pendingMapVerse.has_value());
    EXPECT_EQ(AppUIUtil::pendingMapVerse->book, 1);

    AppUIUtil::initPanel(QStringLiteral("MAP"));
    AppUIUtil::myPanels().mapPanel->openMyStackMapSubPanel();
    ASSERT_NE(map, nullptr);
    // The map panel exists but is not shown: the newer verse waits instead.
    current = VerseParam(19, 23, 1);
    awaitTask(AppUIUtil::setMapOnlyOneChapterVerseParam(true));
    // There is one waiting place and not a queue: Psalm 23 has replaced the first verse, which is
    // never sent to the map. Nothing is logged, as an existing but hidden map is left alone.
    EXPECT_EQ(AppUIUtil::pendingMapVerse->book, 19);
    EXPECT_TRUE(log.isEmpty());

    // Beside the Bible panel the map follows at once, with the flag as given.
    AppUIUtil::splitType = QStringLiteral("MAP");
    current = VerseParam(43, 2, 1);
    // The map counts as shown because it is the split panel. No waiting is involved: the only line
    // logged is for the verse that is current now, and the flag arrives as 0.
    awaitTask(AppUIUtil::setMapOnlyOneChapterVerseParam(false));
    EXPECT_EQ(log, QStringList{"follow 43.2.1 0"});

    AppUIUtil::setToolbarButtonsVisibility();
    EXPECT_EQ(log.last(), QStringLiteral("toolbar"));
}

TEST(MapFollowsTheBible, TheFirstShowingBuildsPlacesAndHandsOverThePendingVerse)
{
    ShellFixture shell;
    QStringList log;
    std::shared_ptr<RecordingMap> map;
    MyPanelFactory::registerSubPanel(QStringLiteral("MyStackMapSubPanel"), [&](MyStackMainPanel*, const QVariantList&) {
        map = std::make_shared<RecordingMap>(&log);
        return map;
    });
    shell.seedDb();
    testsupport::BiblePanelOverride bible;
    // The current verse and the waiting one below are different on purpose, so the log shows which
    // of them each "follow" line comes from.
    bible.onGetCurrentVerse = [] { return std::optional<VerseParam>(VerseParam(43, 3, 16)); };
    AppUIUtil::initPanel(QStringLiteral("MAP"));
    AppUIUtil::myPanels().mapPanel->openMyStackMapSubPanel();
    // Makes the map the shown panel without going through a panel switch, so that only mapTask
    // itself is tested.
    AppUIUtil::currentPanelName = QStringLiteral("MAP");
    AppUIUtil::pendingMapVerse = VerseParam(19, 23, 1);

    awaitTask(AppUIUtil::mapTask());
    // The order is the point. The tree is built before anything uses it, the map then follows the
    // current verse, gets its zoom and place and is painted, and the waiting verse comes last, so
    // it decides where the map ends up.
    EXPECT_EQ(log, (QStringList{"initTree", "follow 43.3.16 1", "zoom 6", "at 9400,6400", "paint",
                                "follow 19.23.1 1"}));
    // The verse must be taken out once delivered, or each later showing would pull the map back to
    // it.
    EXPECT_FALSE(AppUIUtil::pendingMapVerse.has_value());

    // Built and placed: a second showing does neither again.
    log.clear();
    awaitTask(AppUIUtil::mapTask());
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(shell.errors.isEmpty()) << shell.errors.join("\n").toStdString();
}

TEST(MapFollowsTheBible, AFailingMapIsShownAsAnError)
{
    ShellFixture shell;
    QStringList log;
    class FailingMap : public RecordingMap {
    public:
        using RecordingMap::RecordingMap;
        QCoro::Task<> initTree() override
        {
            // The co_return below is never reached, but it makes this function a coroutine. The
            // exception is therefore stored in the task and comes out where the task is awaited,
            // not at the call.
            throw MyException(QStringLiteral("no map modules"));
            co_return;
        }
    };
    MyPanelFactory::registerSubPanel(QStringLiteral("MyStackMapSubPanel"), [&](MyStackMainPanel*, const QVariantList&) {
        return std::make_shared<FailingMap>(&log);
    });
    shell.seedDb();
    AppUIUtil::initPanel(QStringLiteral("MAP"));
    AppUIUtil::myPanels().mapPanel->openMyStackMapSubPanel();
    // Returns normally although building fails: mapTask deals with the exception itself and
    // reports it to the shell.
    awaitTask(AppUIUtil::mapTask());
    ASSERT_EQ(shell.errors.size(), 1);
    EXPECT_TRUE(shell.errors.at(0).contains(QStringLiteral("no map modules")));
    // The recording version of initTree was replaced and nothing followed the failure, so no step
    // such as zooming or painting ran on a map that was not built.
    EXPECT_TRUE(log.isEmpty());
}

TEST(ToolbarSetting, AnEmptyChoiceKeepsTheStoredValue)
{
    ShellFixture shell;
    // The setting is read back straight from this database and not through the toolbar class,
    // which shows what was really stored.
    auto db = shell.seedDb();
    const QString key = QStringLiteral("TOOLBARBUTTONSVISIBILITY");
    MyToolbarUtil::setToolbarButtonsVisibility(QStringLiteral("ALL"));
    EXPECT_EQ(db->getProperty(key), QStringLiteral("ALL"));
    // Passes a null string as the choice. The value stored before must survive, so a caller with
    // nothing chosen cannot wipe the setting.
    MyToolbarUtil::setToolbarButtonsVisibility(QString());
    MyToolbarUtil::setToolbarButtonsVisibility(QStringLiteral(""));
    EXPECT_EQ(db->getProperty(key), QStringLiteral("ALL"));
}
