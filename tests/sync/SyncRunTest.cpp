/*
 * Runs whole synchronisations between two device directories, a and b, and one test server, then
 * compares what each side ends up with. use() picks the current directory, edits go through the
 * database classes, sync() exchanges them, and the checks read the current directory, the server's
 * store or the messages gathered in errors. The current device and errors carry over from step to
 * step, so the order of use(), edit and sync() calls is the scenario itself. A change reaches the
 * other device only after its own device has synced and the other one syncs after it. Two tests
 * run a table of cases through the same steps, one entry for each kind of data.
 */
#include "SyncFixture.h"

#include "bible/VerseParam.h"
#include "sync/MySync.h"
#include "sync/MySyncTables.h"
#include "util/MyClock.h"

#include "support/VirtualClock.h"

#include <QRegularExpression>
#include <QTest>

#include <functional>

namespace {

/// The texts with the time a copy was kept left out.
QStringList withoutDates(QStringList texts)
{
    // Matches the end of a copy's name, so "Grace (earlier version, 2024-01-05 10:30)" becomes
    // "Grace (earlier version, …)" and can be compared with a fixed text.
    static const QRegularExpression date(QStringLiteral(", \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d\\)"));
    for (QString& t : texts)
        t.replace(date, QStringLiteral(", \u2026)"));
    // Sorted after the dates are gone, so the time of a run can't change the order. Expected lists
    // must be written in this order too: "Grace (" comes before "Grace|" because the bracket has
    // the lower character code.
    texts.sort();
    return texts;
}

/// Yellow over the first six words of a verse.
void highlightSixWords() { MyHighlight::setHighlightPos(nullptr, 4, 1, QStringLiteral("yellow"), 0, 5); }

/// Three of the six words take another colour, the other three stay yellow: computer A colours
/// the first three red, B the last three green.
void recolourThreeWords(const QString& computer)
{
    // Anything other than "A" is treated as B. The ranges 0 to 2 and 3 to 5 don't overlap: A ends
    // with red 0-2 and yellow 3-5, B with yellow 0-2 and green 3-5.
    if (computer == QLatin1String("A"))
        MyHighlight::setHighlightPos(nullptr, 4, 1, QStringLiteral("red"), 0, 2);
    else
        MyHighlight::setHighlightPos(nullptr, 4, 1, QStringLiteral("green"), 3, 5);
}

/// A first device with an account and one synchronised note.
class TwoDevices : public SyncTest {
protected:
    // A has to sync before B, or there would be nothing for B to fetch. A failed ASSERT here keeps
    // the test body from running. Device b is still the current one when the body starts, which
    // some tests rely on.
    void SetUp() override
    {
        SyncTest::SetUp();
        login(QStringLiteral("reader@example.org"), QStringLiteral("s3cret"), true);
        addNote(QStringLiteral("Grace"), QStringLiteral("<p>By grace through faith</p>"));
        sync();
        ASSERT_EQ(errors, QStringList());
        use(b);
        login();
        // The local-data question answered with "preserve".
        setSetting("SYNC_ASK_FOR_DELETE", QStringLiteral("NOT_ASK"));
        sync();
        ASSERT_EQ(errors, QStringList());
        ASSERT_EQ(notes(), QStringList{QStringLiteral("Grace|<p>By grace through faith</p>")});
    }

    /// Written on the first device, then synchronised to both.
    void writtenOnBoth(const std::function<void()>& write)
    {
        // write runs on A alone and B gets the result through the server, so both hold the same
        // synchronised row and later edits really meet in one row. B is the current device
        // afterwards.
        use(a);
        write();
        sync();
        use(b);
        sync();
    }
};

} // namespace

TEST_F(TwoDevices, EveryKindOfDataReachesTheOtherDirectory)
{
    use(a);
    // The quotes, the ampersand, the tags and the end mark of a CDATA section each have a meaning
    // in markup, and the server keeps rows as markup forms. The text must come out on B exactly as
    // typed here.
    addNote(QStringLiteral("Hope"), QStringLiteral("It's \"sure\" & <b>steadfast</b> ]]> anchor"));
    auto commentary = AppUtil::getCommentaryDb();
    const int entry = commentary->setItem(0, QStringLiteral("John 3:16"), -1);
    commentary->setCommentary(entry, 43, 3, 16);
    commentary->setItemContent(entry, QStringLiteral("For God so loved"));
    auto lists = MyHighlight::getBookmarkDb();
    const int list = lists->setItem(0, QStringLiteral("Promises"), -1);
    // Verse lists hold their verses for every translation (module -1), as the verse-list dialog stores them.
    lists->setItemVerse(list, -1, 19, 23, 1, 1);
    auto marks = MyHighlight::getHighlightDb();
    const int markItem = marks->setItem(0, QStringLiteral("KJV"), -1);
    // The check on B reads these values back as "KJV|4|0|5|#ffdcb8": module type, item 4,
    // positions 0 to 5, colour. It finds the module type through a join, so it doesn't depend on
    // both directories numbering their modules alike.
    marks->setItemHighlight(markItem, marks->getModuleTypeId(QStringLiteral("KJV"), true), 4, 0, 5, 1, QStringLiteral("#ffdcb8"));
    // A lower bound, one for each kind written above: a single entry can be spread over several
    // tables, as a note and its text are. After the sync the count must be exactly 0.
    EXPECT_GE(MySyncDisplayThread::getSyncUploadCount(), 4);
    sync();
    EXPECT_EQ(MySyncDisplayThread::getSyncUploadCount(), 0);

    use(b);
    sync();
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(notes(), (QStringList{QStringLiteral("Grace|<p>By grace through faith</p>"),
                                    QStringLiteral("Hope|It's \"sure\" & <b>steadfast</b> ]]> anchor")}));
    EXPECT_EQ(rows(AppUtil::getCommentaryDb(),
                   QStringLiteral("SELECT i.name, c.book, c.chapter, c.verse, t.data FROM item i JOIN commentary c ON c.item_id = i.id "
                                  "JOIN item_content t ON t.item_id = i.id")),
              QStringList{QStringLiteral("John 3:16|43|3|16|For God so loved")});
    EXPECT_EQ(rows(MyHighlight::getBookmarkDb(),
                   QStringLiteral("SELECT i.name, v.module_id, v.book, v.chapter, v.verse FROM item i JOIN item_verse v ON v.item_id = i.id")),
              QStringList{QStringLiteral("Promises|-1|19|23|1")});
    EXPECT_EQ(rows(MyHighlight::getHighlightDb(),
                   QStringLiteral("SELECT m.module_type, h.module_item_id, h.pos, h.pos_end, h.highlight_value FROM item_highlight h "
                                  "JOIN module m ON m.id = h.module_id")),
              QStringList{QStringLiteral("KJV|4|0|5|#ffdcb8")});
    // What came down is not sent back up.
    EXPECT_EQ(MySyncDisplayThread::getSyncUploadCount(), 0);
    EXPECT_FALSE(setting("LAST_SYNC_DATETIME").isEmpty());
}

TEST_F(TwoDevices, NewRowsOfBothDevicesGetDistinctIds)
{
    // Both devices create their next note with the same local id.
    const int onB = addNote(QStringLiteral("From B"), QStringLiteral("b"));
    // The note above was written on B, the device SetUp leaves current; only now does the test
    // move to A.
    use(a);
    const int onA = addNote(QStringLiteral("From A"), QStringLiteral("a"));
    // Equal ids are what the test is about. Without the clash it would prove nothing, so it stops
    // here.
    ASSERT_EQ(onA, onB);
    sync();
    use(b);
    sync();
    // A synced before B's note was on the server, so it needs this second run to fetch it. Both
    // lists must then hold three notes: neither new note may have replaced the other.
    use(a);
    sync();
    const QStringList expected{QStringLiteral("From A|a"), QStringLiteral("From B|b"), QStringLiteral("Grace|<p>By grace through faith</p>")};
    EXPECT_EQ(notes(), expected);
    use(b);
    EXPECT_EQ(notes(), expected);
    EXPECT_EQ(errors, QStringList());
}

TEST_F(TwoDevices, ADeletionPropagates)
{
    use(a);
    auto db = AppUtil::getNoteDb();
    const int id = db->queryValue(QStringLiteral("SELECT id FROM item WHERE name = 'Grace'")).toInt();
    db->deleteItem(id);
    // Deleting an item leaves its trace in sync_deleted. At least one entry is asked for, not
    // exactly one, because a note's text is a row of its own.
    ASSERT_GE(db->queryValue(QStringLiteral("SELECT count(*) FROM sync_deleted")).toInt(), 1);
    sync();
    // Entries left behind would go on counting as uploads that wait, as the due rules test further
    // down shows.
    EXPECT_EQ(AppUtil::getNoteDb()->queryValue(QStringLiteral("SELECT count(*) FROM sync_deleted")).toInt(), 0);
    use(b);
    sync();
    EXPECT_EQ(notes(), QStringList());
    EXPECT_EQ(errors, QStringList());
}

TEST_F(TwoDevices, ADeletedNoteLeavesNoTextOnTheServer)
{
    // Looks at the forms of all rows, including those marked deleted, so a row that is only marked
    // while its text stays in place is still counted.
    const auto textsOnTheServer = [this] {
        return server->store().value(QStringLiteral("SELECT count(*) FROM row WHERE form LIKE '%grace%'")).toInt();
    };
    ASSERT_GE(textsOnTheServer(), 1);
    use(a);
    auto db = AppUtil::getNoteDb();
    db->deleteItem(db->queryValue(QStringLiteral("SELECT id FROM item WHERE name = 'Grace'")).toInt());
    sync();
    EXPECT_EQ(textsOnTheServer(), 0);
    // The note (NOTE_I) and its text (NOTE_IC) are separate rows. Both must remain as marked rows
    // without their text, since B learns of the deletion from them at its next sync.
    EXPECT_EQ(server->store().value(QStringLiteral("SELECT count(*) FROM row WHERE deleted = 1")).toInt(), 2)
        << "the note and its text travel on as deletions";
    use(b);
    sync();
    EXPECT_EQ(notes(), QStringList());
    EXPECT_EQ(errors, QStringList());

    // A row deleted before the server cleared deleted rows loses its text when the server opens its store.
    server->store().exec(
        QStringLiteral("UPDATE row SET form = '<c n=\"item_id\">1</c><c n=\"data\">''By grace''</c>"
                       "<short_table>NOTE_IC</short_table><unique>1</unique>' WHERE short_table = 'NOTE_IC'"));
    // The schema value is set back along with the planted row, so the store is reopened in the
    // state that goes with uncleared deleted rows.
    server->store().exec(QStringLiteral("UPDATE meta SET value = '3' WHERE name = 'schema'"));
    ASSERT_EQ(textsOnTheServer(), 1);
    // The old server has to be gone before the new one opens the same database. Assigning directly
    // would build the new one while the old one still had it open.
    server.reset();
    server = std::make_unique<SyncServer>(serverDatabase);
    EXPECT_EQ(textsOnTheServer(), 0);
    // The expected form takes its number from the row's own unique_code. item_id and unique both
    // carry it, which is why %1 stands twice and one arg() fills both, and the data column must be
    // gone.
    const QString id =
        server->store().value(QStringLiteral("SELECT unique_code FROM row WHERE short_table = 'NOTE_IC'")).toString();
    EXPECT_EQ(server->store().value(QStringLiteral("SELECT form FROM row WHERE short_table = 'NOTE_IC'")).toString(),
              QStringLiteral("<c n=\"item_id\">%1</c><short_table>NOTE_IC</short_table><unique>%1</unique>").arg(id));
}

TEST_F(TwoDevices, TheLastDeviceToSyncWinsAConflictAndBothEndAlike)
{
    // Both change the same note before either syncs: B uploads last, so B's
    // text stays on B and reaches A at A's next sync; A's text stays beside it.
    auto edit = [this](const QString& text) {
        // Fetched at each call, because the database belongs to the device that is current at that
        // moment. A pointer kept from A would still edit A after use(b).
        auto db = AppUtil::getNoteDb();
        db->setItemContent(db->queryValue(QStringLiteral("SELECT id FROM item WHERE name = 'Grace'")).toInt(), text);
    };
    use(a);
    edit(QStringLiteral("A's text"));
    use(b);
    edit(QStringLiteral("B's text"));
    // Both edits are made before this first sync. Had A synced before B's edit and B fetched the
    // result, B would simply have changed A's text and there would be no conflict.
    use(a);
    sync();
    use(b);
    sync();
    const QStringList both{QStringLiteral("Grace (earlier version, …)|A's text"), QStringLiteral("Grace|B's text")};
    EXPECT_EQ(withoutDates(notes()), both);
    use(a);
    sync();
    EXPECT_EQ(withoutDates(notes()), both);
}

TEST_F(TwoDevices, ConcurrentEditsOfEveryKindKeepBothTexts)
{
    // These are functions and not stored pointers so that each call gives the database of the
    // current device; the cases below run on A and B in turn.
    auto notesDb = [] { return AppUtil::getNoteDb(); };
    auto commentaryDb = [] { return AppUtil::getCommentaryDb(); };
    auto listsDb = [] { return MyHighlight::getBookmarkDb(); };
    const QString verse = VerseParam(43, 3, 16).getVerseParamText();
    // The id is looked up by name each time, since a sync can renumber rows and an id returned by
    // an earlier setItem may no longer fit. A name that isn't found gives 0.
    const auto idOf = [](const std::shared_ptr<MyDictDbSQL>& db, const char* name) {
        return db->queryValue(QStringLiteral("SELECT id FROM item WHERE name = ?"), {QLatin1String(name)}).toInt();
    };
    // One kind of data: create runs on A before both sync, edit runs on each device, read lists
    // the result. expected must be in the sorted order of withoutDates.
    struct Case {
        const char* name;
        std::function<void()> create;
        std::function<void(const QString& computer)> edit;
        std::function<QStringList()> read;
        QStringList expected;
        // Part of the message that the computer syncing last, B, gets at that sync.
        QString told;
        /// What the computer that synced first is told at its next sync.
        QString toldFirst;
    };
    // The cases run one after another on the same two devices with nothing cleared in between, so
    // each read has to leave out what earlier cases wrote. The note case creates nothing because
    // SetUp has already put "Grace" on both.
    const Case cases[] = {
        {"a note",
         [] {},
         [&](const QString& c) { notesDb()->setItemContent(idOf(notesDb(), "Grace"), c + QStringLiteral("'s text")); },
         [this] { return notes(); },
         {QStringLiteral("Grace (earlier version, …)|A's text"), QStringLiteral("Grace|B's text")},
         QStringLiteral(
             "\u201CGrace\u201D: also changed on another computer, its text is kept as \u201CGrace (earlier version"),
         QStringLiteral("\u201CGrace\u201D: replaced by the text of another computer, the text of this computer is "
                        "kept as \u201CGrace (earlier version")},
        {"a commentary entry",
         [&] {
             const int entry = commentaryDb()->setItem(0, QStringLiteral("John 3:16"), -1);
             commentaryDb()->setCommentary(entry, 43, 3, 16);
             commentaryDb()->setItemContent(entry, QStringLiteral("For God so loved"));
         },
         [&](const QString& c) {
             commentaryDb()->setItemContent(idOf(commentaryDb(), "John 3:16"), c + QStringLiteral(" on John 3:16"));
         },
         // A verse holds one commentary entry: the other text is kept as a note named after the verse.
         [&] {
             // The notes of the case before are still there, so they are filtered down to those
             // that mention the verse. On both devices the entry in the commentary must hold B's
             // text and the note A's.
             return rows(AppUtil::getCommentaryDb(),
                         QStringLiteral("SELECT i.name, c.book, c.chapter, c.verse, t.data FROM item i JOIN commentary "
                                        "c ON c.item_id = i.id "
                                        "JOIN item_content t ON t.item_id = i.id ORDER BY i.name")) +
                    notes().filter(verse);
         },
         {verse + QStringLiteral(" (earlier version, …)|A on John 3:16"),
          QStringLiteral("John 3:16|43|3|16|B on John 3:16")},
         QStringLiteral("\u201C") + verse + QStringLiteral("\u201D: also changed"),
         QStringLiteral("\u201C") + verse + QStringLiteral("\u201D: replaced by the text of another computer")},
        {"a verse list",
         [&] { listsDb()->setItemVerse(listsDb()->setItem(0, QStringLiteral("Promises"), -1), -1, 19, 23, 1, 1); },
         [&](const QString& c) {
             auto db = listsDb();
             // Needs no name, which edit has changed by then on the other device anyway: this case
             // creates the only list there is.
             const int id = db->queryValue(QStringLiteral("SELECT id FROM item")).toInt();
             db->setItem(id, QStringLiteral("Promises ") + c, -1);
         },
         [this] {
             // Because of the join a list shows up only with its verse. The kept copy must
             // therefore have verse 19|23|1 as well and not just its name.
             return rows(MyHighlight::getBookmarkDb(),
                         QStringLiteral("SELECT i.name, v.book, v.chapter, v.verse FROM item i "
                                        "JOIN item_verse v ON v.item_id = i.id ORDER BY i.name"));
         },
         {QStringLiteral("Promises A (earlier version, …)|19|23|1"), QStringLiteral("Promises B|19|23|1")},
         QStringLiteral("\u201CPromises A\u201D: also changed"),
         QStringLiteral("\u201CPromises A\u201D: replaced by the text of another computer, the text of this "
                        "computer is kept as \u201CPromises A (earlier version")},
        {"a highlight",
         highlightSixWords,
         recolourThreeWords,
         [this] {
             // A highlight has no name to mark a copy with, so both versions lie over each other:
             // A's red 0-2 and yellow 3-5 plus B's yellow 0-2 and green 3-5 make the four expected
             // rows.
             return rows(MyHighlight::getHighlightDb(),
                         QStringLiteral("SELECT pos, pos_end, highlight_value FROM item_highlight "
                                        "ORDER BY pos, highlight_value"));
         },
         {QStringLiteral("0|2|red"), QStringLiteral("0|2|yellow"), QStringLiteral("3|5|green"),
          QStringLiteral("3|5|yellow")},
         QStringLiteral("Highlight: changed on this computer and on another one, both versions are kept."),
         QStringLiteral("Highlight: changed on this computer and on another one, both versions are kept.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writtenOnBoth(c.create);
        use(a);
        c.edit(QStringLiteral("A"));
        use(b);
        c.edit(QStringLiteral("B"));
        // A syncs first and meets no other change. The conflict shows at B's sync, and A hears of
        // it only at its next one.
        use(a);
        sync();
        use(b);
        // Messages add up over syncs, so the list is emptied right before the sync whose single
        // message is checked.
        errors.clear();
        sync();
        EXPECT_EQ(withoutDates(c.read()), c.expected);
        // Exactly one message for one conflict. The ASSERT also guards errors.first() below, and a
        // failure ends the whole test, so the remaining cases don't run.
        ASSERT_EQ(errors.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(errors.first().contains(c.told)) << errors.first().toStdString();
        use(a);
        errors.clear();
        sync();
        EXPECT_EQ(withoutDates(c.read()), c.expected);
        ASSERT_EQ(errors.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(errors.first().contains(c.toldFirst)) << errors.first().toStdString();
        // Nothing more to exchange: both end alike.
        use(b);
        // If A's last sync had sent up a further copy, it would arrive here and make the list
        // longer than expected.
        sync();
        EXPECT_EQ(withoutDates(c.read()), c.expected);
        EXPECT_EQ(MySyncDisplayThread::getSyncUploadCount(), 0);
    }
}

// One computer deletes what the other one changes. The computer that syncs last wins; the other
// computer's text is kept: as a copy when the deletion wins, in place when the change wins.
TEST_F(TwoDevices, ADeletionAgainstAChangeKeepsTheChangedText)
{
    const auto idOf = [](const std::shared_ptr<MyDictDbSQL>& db, const char* name) {
        return db->queryValue(QStringLiteral("SELECT id FROM item WHERE name LIKE ?"), {QLatin1String(name)}).toInt();
    };
    const auto commentaryRows = [this] {
        // The filter sees name and text together. When the deletion wins, the kept note is called
        // "Commentary" and only its text, "A on John 3:16", mentions the verse.
        return rows(AppUtil::getCommentaryDb(),
                    QStringLiteral("SELECT i.name, c.verse, t.data FROM item i JOIN commentary c ON c.item_id = i.id "
                                   "JOIN item_content t ON t.item_id = i.id")) +
               notes().filter(QStringLiteral("John 3:16"));
    };
    const auto listRows = [this] {
        // The LEFT JOIN keeps a list without verses in the result, with empty chapter and verse,
        // so a list that lost its verses would be noticed.
        return rows(MyHighlight::getBookmarkDb(),
                    QStringLiteral("SELECT i.name, v.chapter, v.verse FROM item i LEFT JOIN item_verse v "
                                   "ON v.item_id = i.id ORDER BY i.name, v.chapter"));
    };
    const auto highlightRows = [this] {
        return rows(MyHighlight::getHighlightDb(),
                    QStringLiteral("SELECT pos, pos_end, highlight_value FROM item_highlight ORDER BY pos"));
    };
    // Like the cases of the test before, but each one is run in both orders, so it carries two
    // results and the messages that belong to them.
    struct Case {
        const char* name;
        std::function<void()> create;
        /// The change of the computer that keeps the row ("A" or "B" in the text).
        std::function<void(const QString& computer)> change;
        std::function<void()> remove;
        std::function<QStringList()> read;
        /// A changes, B deletes and syncs last: B's deletion wins, A's text stays as a copy.
        QStringList deletedLast;
        // toldDeleting is for B at the sync that decides, toldChanging for A at its next one. An
        // empty text means that no message at all may appear.
        QString toldDeleting, toldChanging;
        /// A deletes, B changes and syncs last: B's change wins.
        QStringList changedLast;
        // For B only. In this order A, whose deletion lost, must be told nothing.
        QString toldChangingLast;
    };
    const QString stays = QStringLiteral(": deleted on another computer but changed on this one, so it stays.");
    const QString highlightKept =
        QStringLiteral("Highlight: deleted on one computer and changed on the other, the changed version is kept.");
    const Case cases[] = {
        {"a note",
         [] {},
         [&](const QString& c) {
             AppUtil::getNoteDb()->setItemContent(idOf(AppUtil::getNoteDb(), "Grace"), c + QStringLiteral("'s text"));
         },
         [&] { AppUtil::getNoteDb()->deleteItem(idOf(AppUtil::getNoteDb(), "Grace")); },
         [this] { return notes(); },
         // Deleted with its name, the note leaves only its text with the computer that deleted it.
         {QStringLiteral("Note (earlier version, …)|A's text")},
         QStringLiteral("\u201CNote\u201D: deleted on this computer but changed on another one, its text is kept as "
                        "\u201CNote (earlier version"),
         QStringLiteral("\u201CGrace\u201D: deleted on another computer, the text of this computer is kept as "
                        "\u201CNote (earlier version"),
         {QStringLiteral("Grace|B's text")},
         QStringLiteral("\u201CGrace\u201D") + stays},
        {"a commentary entry",
         [&] {
             auto db = AppUtil::getCommentaryDb();
             const int entry = db->setItem(0, QStringLiteral("John 3:16"), -1);
             db->setCommentary(entry, 43, 3, 16);
             db->setItemContent(entry, QStringLiteral("For God so loved"));
         },
         [&](const QString& c) {
             AppUtil::getCommentaryDb()->setItemContent(idOf(AppUtil::getCommentaryDb(), "John 3:16"),
                                                        c + QStringLiteral(" on John 3:16"));
         },
         [&] { AppUtil::getCommentaryDb()->deleteItem(idOf(AppUtil::getCommentaryDb(), "John 3:16")); },
         commentaryRows,
         {QStringLiteral("Commentary (earlier version, …)|A on John 3:16")},
         QStringLiteral("\u201CCommentary\u201D: deleted on this computer but changed on another one"),
         QStringLiteral("\u201C") + VerseParam(43, 3, 16).getVerseParamText() +
             QStringLiteral("\u201D: deleted on another computer, the text of this computer is kept as "
                            "\u201CCommentary (earlier version"),
         {QStringLiteral("John 3:16|16|B on John 3:16")},
         QStringLiteral("\u201C") + VerseParam(43, 3, 16).getVerseParamText() + QStringLiteral("\u201D") + stays},
        {"a verse list",
         [&] {
             auto db = MyHighlight::getBookmarkDb();
             db->setItemVerse(db->setItem(0, QStringLiteral("Promises"), -1), -1, 19, 23, 1, 1);
         },
         // Each computer files another verse in the list.
         [&](const QString& c) {
             auto db = MyHighlight::getBookmarkDb();
             // The change is a new verse, while the list and its verse 23:1 stay untouched. So
             // when the deletion wins, the copy holds only A's 24:1, and when the change wins, the
             // list has 23:1 and 25:1.
             db->setItemVerse(idOf(db, "Promises"), -1, 19, c == QLatin1String("A") ? 24 : 25, 1, 1);
         },
         [&] { MyHighlight::getBookmarkDb()->deleteItem(idOf(MyHighlight::getBookmarkDb(), "Promises")); },
         listRows,
         {QStringLiteral("Verse list (earlier version, …)|24|1")},
         QStringLiteral("\u201CVerse list\u201D: deleted on this computer but changed on another one"),
         QString(),
         {QStringLiteral("Promises|23|1"), QStringLiteral("Promises|25|1")},
         QStringLiteral("\u201CPromises\u201D") + stays},
        {"a highlight",
         highlightSixWords,
         recolourThreeWords,
         [] { MyHighlight::removeHighlightPos(nullptr, 4, 1, 0, 5); },
         highlightRows,
         {QStringLiteral("0|2|red"), QStringLiteral("3|5|yellow")},
         highlightKept,
         highlightKept,
         {QStringLiteral("0|2|yellow"), QStringLiteral("3|5|green")},
         QStringLiteral("Highlight") + stays},
    };
    const auto told = [this](const QString& text) {
        // No expected text means silence is checked, not that the check is skipped.
        if (text.isEmpty()) {
            EXPECT_EQ(errors, QStringList());
            return;
        }
        // An ASSERT inside a lambda leaves only the lambda. It keeps errors.first() from being
        // called on an empty list, but the test itself goes on.
        ASSERT_EQ(errors.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(errors.first().contains(text)) << errors.first().toStdString();
    };
    for (const Case& c : cases) {
        for (const bool deletedLast : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (deletedLast ? ", deleted last" : ", changed last"));
            writtenOnBoth(c.create);
            use(a);
            // With deletedLast true A changes and B deletes, otherwise the roles are swapped. In
            // both rounds A syncs first and B last, so it is B's action that wins.
            deletedLast ? c.change(QStringLiteral("A")) : c.remove();
            use(b);
            deletedLast ? c.remove() : c.change(QStringLiteral("B"));
            use(a);
            sync();
            use(b);
            errors.clear();
            sync();
            const QStringList expected = deletedLast ? c.deletedLast : c.changedLast;
            EXPECT_EQ(withoutDates(c.read()), expected);
            told(deletedLast ? c.toldDeleting : c.toldChangingLast);
            use(a);
            errors.clear();
            sync();
            EXPECT_EQ(withoutDates(c.read()), expected);
            // A gets a message only if its text lost against B's deletion; the verse list has an
            // empty text even then.
            told(deletedLast ? c.toldChanging : QString());
            // Nothing more to exchange: both end alike.
            use(b);
            sync();
            EXPECT_EQ(withoutDates(c.read()), expected);
            EXPECT_EQ(MySyncDisplayThread::getSyncUploadCount(), 0);
            // A clean start for the next case.
            for (QTemporaryDir* device : {&a, &b}) {
                use(*device);
                // Clears the directories only. The rows on the server are still there and are
                // dealt with by the two syncs below.
                MySyncTables().deleteLocalData();
                errors.clear();
            }
            use(a);
            addNote(QStringLiteral("Grace"), QStringLiteral("<p>By grace through faith</p>"));
            // With -3 the next run throws away the cloud data and uploads what this device has,
            // here just the new "Grace" that the note case needs. It must come before B's sync,
            // which fetches that state.
            setSetting("DEV_UP_ID", QStringLiteral("-3"));
            sync();
            use(b);
            // With -2 B takes over the cloud's data without uploading anything of its own.
            setSetting("DEV_UP_ID", QStringLiteral("-2"));
            sync();
            // A's sync has just reported that the cloud data was replaced; that message must not
            // count in the next round.
            errors.clear();
        }
    }
}

TEST_F(TwoDevices, ARefreshFromTheCloudKeepsThisComputersChangedText)
{
    use(a);
    auto db = AppUtil::getNoteDb();
    db->setItemContent(db->queryValue(QStringLiteral("SELECT id FROM item WHERE name = 'Grace'")).toInt(),
                       QStringLiteral("changed here"));
    // In an ordinary sync A, coming last, would win with its change. A refresh turns this round:
    // the cloud's text keeps the name "Grace" and the local text becomes the copy.
    setSetting("DEV_UP_ID", QStringLiteral("-2"));
    sync();
    EXPECT_EQ(withoutDates(notes()), (QStringList{QStringLiteral("Grace (earlier version, …)|changed here"),
                                                  QStringLiteral("Grace|<p>By grace through faith</p>")}));
    // The list needs no clearing first, as SetUp has checked that it was empty and no sync has run
    // since.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(
        QStringLiteral("\u201CGrace\u201D: replaced by the text of another computer, the text of "
                       "this computer is kept as \u201CGrace (earlier version")))
        << errors.first().toStdString();
}

TEST_F(TwoDevices, ARefreshFromTheCloudKeepsThisComputersTextOfARowDeletedThere)
{
    use(a);
    auto db = AppUtil::getNoteDb();
    db->deleteItem(db->queryValue(QStringLiteral("SELECT id FROM item WHERE name = 'Grace'")).toInt());
    sync();
    use(b);
    // Must be fetched again after use(b); the old pointer is still the database of A.
    db = AppUtil::getNoteDb();
    db->setItemContent(db->queryValue(QStringLiteral("SELECT id FROM item WHERE name = 'Grace'")).toInt(),
                       QStringLiteral("changed here"));
    setSetting("DEV_UP_ID", QStringLiteral("-2"));
    errors.clear();
    sync();
    // The copy is named after "Grace" here, unlike the ordinary sync in the test above, where a
    // winning deletion leaves a copy called "Note".
    EXPECT_EQ(withoutDates(notes()), QStringList{QStringLiteral("Grace (earlier version, …)|changed here")});
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QStringLiteral("\u201CGrace\u201D: deleted on another computer, the text of "
                                                       "this computer is kept as \u201CGrace (earlier version")))
        << errors.first().toStdString();
}

TEST_F(TwoDevices, AutomaticSyncPicksUpALaterChange)
{
    VirtualClock clock;
    use(a);
    setSetting("SYNC_AUTO", QStringLiteral("ON"));
    addNote(QStringLiteral("Later"), QStringLiteral("written after start"));
    MySyncDisplayThread::checkSync();
    // The sync starts on its own; wait for it to end.
    for (int i = 0; i < 200 && (MySyncDisplayThread::isRunning() || MySyncDisplayThread::getSyncUploadCount() > 0); ++i)
        QTest::qWait(10);
    // The wait gives up after 200 rounds of 10 ms, about two seconds, so a run that never starts
    // or ends fails here instead of hanging. The loop asks for the upload count as well because
    // isRunning() is also false before the run has begun.
    EXPECT_EQ(MySyncDisplayThread::getSyncUploadCount(), 0);
    use(b);
    sync();
    EXPECT_TRUE(notes().contains(QStringLiteral("Later|written after start"))) << notes().join(QLatin1Char(',')).toStdString();
}

TEST_F(SyncTest, DueRulesOfTheAutomaticCheck)
{
    login(QStringLiteral("reader@example.org"), QStringLiteral("s3cret"), true);
    VirtualClock clock;
    // Never synchronised, only a category changed: not due; a deletion waiting is.
    AppUtil::getNoteDb()->setPropertyType(0, QStringLiteral("Cat"), 0, QString(), 0, QString(), 0);
    // The argument true asks whether a sync is due, and the category alone doesn't count for that;
    // false also counts it, hence 0 and 1 for the same data.
    EXPECT_EQ(MySyncDisplayThread::getSyncUploadCount(true), 0);
    EXPECT_EQ(MySyncDisplayThread::getSyncUploadCount(false), 1);
    // Planted directly, with no item behind it: the entry in sync_deleted is enough to make a sync
    // due. The result is 1 and not 2, since the category is still left out.
    AppUtil::getNoteDb()->execSQL(QStringLiteral("INSERT INTO sync_deleted (table_name, table_unique_code) VALUES ('item', '9')"));
    EXPECT_EQ(MySyncDisplayThread::getSyncUploadCount(true), 1);
}

TEST_F(TwoDevices, RestoreFromTheCloudUploadsNothing)
{
    use(a);
    addNote(QStringLiteral("Local only"), QStringLiteral("x"));
    setSetting("DEV_UP_ID", QStringLiteral("-2"));
    // The server counts operations from its start and SetUp has already uploaded, so only the
    // difference across the sync says anything.
    const int uploadsBefore = server->operationCount(QStringLiteral("UPLOAD"));
    const int reservesBefore = server->operationCount(QStringLiteral("PREPARE_UPLOAD_RESERVE"));
    sync();
    EXPECT_EQ(server->operationCount(QStringLiteral("UPLOAD")), uploadsBefore);
    EXPECT_EQ(server->operationCount(QStringLiteral("PREPARE_UPLOAD_RESERVE")), reservesBefore);
    // The request -2 holds for one run: it must have been replaced by a real, positive value, or
    // the next sync would restore again.
    EXPECT_GT(setting("DEV_UP_ID").toLongLong(), 0);
}

TEST_F(TwoDevices, DeletingTheCloudDataHappensAtTheNextRun)
{
    use(a);
    setSetting("DEV_UP_ID", QStringLiteral("-3"));
    sync();
    // Exactly 1: 0 would mean the cloud was emptied and not refilled, 2 that the rows were added
    // to the old ones.
    EXPECT_EQ(server->store().value(QStringLiteral("SELECT count(*) FROM row WHERE short_table = 'NOTE_I' AND form LIKE '%Grace%'")).toInt(), 1)
        << "the device uploads its rows again after the deletion";
    // Told what the cloud holds now.
    EXPECT_EQ(errors, QStringList{QStringLiteral(
                          "Synchronization: The synchronized data stored in the cloud was replaced by the data of "
                          "this computer:\n- Note: 1 row(s)\n- Commentary: 0 row(s)\n- Verse list: 0 row(s)\n"
                          "- Highlight: 0 row(s)")});
    errors.clear();
    sync();
    EXPECT_EQ(errors, QStringList()) << "told once";
}

TEST_F(SyncTest, AFirstSyncAgainstAFilledCloudAsksAboutTheLocalData)
{
    login(QStringLiteral("reader@example.org"), QStringLiteral("s3cret"), true);
    addNote(QStringLiteral("On A"), QStringLiteral("a"));
    sync();
    use(b);
    login();
    addNote(QStringLiteral("On B"), QStringLiteral("b"));
    // Taken after A's upload, so that the check below sees only what B's sync does.
    const int uploads = server->operationCount(QStringLiteral("UPLOAD"));
    sync();
    EXPECT_EQ(setting("SYNC_ASK_FOR_DELETE"), QStringLiteral("ASK"));
    // While the question is open the run may change neither side: no upload, and B's list still
    // without A's note.
    EXPECT_EQ(server->operationCount(QStringLiteral("UPLOAD")), uploads);
    EXPECT_EQ(notes(), QStringList{QStringLiteral("On B|b")});
    // Answered: the next run goes through and clears the state.
    setSetting("SYNC_ASK_FOR_DELETE", QStringLiteral("NOT_ASK"));
    sync();
    EXPECT_EQ(setting("SYNC_ASK_FOR_DELETE"), QString(QLatin1String("")));
    // With the answer NOT_ASK B's own note is kept next to the one fetched from the cloud.
    EXPECT_EQ(notes(), (QStringList{QStringLiteral("On A|a"), QStringLiteral("On B|b")}));
}

TEST_F(TwoDevices, AccountSwitchMakesTheDeviceNewToTheOtherAccount)
{
    use(a);
    login(QStringLiteral("other@example.org"), QStringLiteral("pw2"), true);
    // What the account dialog stores for another e-mail.
    setSetting("DEV_UP_ID", QStringLiteral("0"));
    setSetting("DEV_ID", QStringLiteral("0"));
    sync();
    EXPECT_EQ(errors, QStringList());
    // "Grace" was synchronised under the first account already and still has to be uploaded again,
    // because rows belong to an account. Only NOTE_I rows are counted, so the note's text doesn't
    // make it 2.
    EXPECT_EQ(server->store().value(QStringLiteral("SELECT count(*) FROM row r JOIN account a ON a.id = r.account_id "
                                                   "WHERE a.email = 'other@example.org' AND r.short_table = 'NOTE_I'")).toInt(),
              1);
}

TEST_F(SyncTest, ARenumberingThatFailsStopsTheRun)
{
    // Has to come before the counter is planted: that INSERT takes its id from the account table
    // and would add nothing if the table were empty, so no clash would arise.
    login(QStringLiteral("reader@example.org"), QStringLiteral("s3cret"), true);
    addNote(QStringLiteral("One"), QStringLiteral("1"));
    // The reserved id is taken already by a row the server holds.
    server->store().exec(QStringLiteral("INSERT INTO id_counter (account_id, short_table, next_id) SELECT id, 'NOTE_I', 50 FROM account"));
    auto db = AppUtil::getNoteDb();
    // The counter hands out 50 next, which is the id this row already has, so "One" can't move
    // there. Its mod_dev_id of 9 sets it apart from unclaimed rows, which have 0.
    db->execSQL(QStringLiteral("INSERT INTO item (id, name, mod_up_id, mod_dev_id) VALUES (50, 'Held', 3, 9)"));
    sync();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QLatin1String("could not be renumbered"))) << errors.first().toStdString();
    // The row keeps its unreserved id and stays unclaimed for the next run.
    EXPECT_EQ(db->queryValue(QStringLiteral("SELECT mod_dev_id FROM item WHERE name = 'One'")).toInt(), 0);
}
