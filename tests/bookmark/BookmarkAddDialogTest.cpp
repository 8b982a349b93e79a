/*
 * Opens the dialog that files a Bible verse, or a table of verses, under named categories, and
 * reads the outcome back from the SQLite tables. A test first seeds categories and rows, then
 * opens the dialog, calls a button handler and waits with settle() before it checks. Seeding has
 * to come first, because the dialog picks its selection and builds its category lines on opening.
 * The fixture's listener->calls and errors gather over a whole test, so later expectations include
 * earlier entries. The last tests cover damaged and empty database files and the two service entry
 * points that open the same dialog.
 */
#include "bookmark/BookmarkTestFixture.h"

#include "bookmark/MyBookmarkListener2.h"
#include "bookmark/MyBookmarkPanel.h"

#include "bible/MyBiblePanelServices.h"
#include "stackpanel/MyBookmarkPanelInterface.h"
#include "uiutilandroid/TextView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace {

// Book 43, chapter 3, verse 16, which the listener reports as "43.3.16". Tests that need a range
// build their own VerseParam.
const VerseParam kJohn316(43, 3, 16);

// Takes one verse through add, reopen and delete. The second category is there to show that the
// buttons follow the selected category and not the verse alone.
TEST_F(BookmarkTest, AVerseIsAddedToACategoryAndDeletedAgain)
{
    // Zeal is created before Faith so that name order differs from creation order; a list sorted
    // by id would fail the checks below.
    const int other = addCategory(QStringLiteral("Zeal"));
    const int faith = addCategory(QStringLiteral("Faith"));

    auto dialog = openAdd(kJohn316);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->dialogTitleTextView->text,
              tr("Verse_list") + " - " + tr("Add_verse") + " / " + kJohn316.getVerseParamText());
    // Nothing used yet: the first category by name.
    EXPECT_EQ(dialog->selectedCategoryId(), faith);
    // Both lines count 0 because nothing is filed yet, so OK is enabled and Delete is not.
    EXPECT_EQ(lines(*dialog), (QStringList{"Faith  = 0 " + tr("row_s_"), "Zeal  = 0 " + tr("row_s_")}));
    EXPECT_TRUE(dialog->okButton->enabled);
    EXPECT_FALSE(dialog->deleteButton->enabled);

    // The handler is called directly. Its work may still be running when it returns, so the
    // results are read only after settle().
    dialog->okButtonClicked();
    settle();
    EXPECT_FALSE(dialog->isShowing());
    EXPECT_EQ(listener->calls, QStringList{"43.3.16"});
    EXPECT_EQ(lastUsed(), QString::number(faith));
    // A single verse is stored as a range of one: verse and verse_end are both 16.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM item_verse WHERE item_id=? and module_id=-1 and book=43 "
                                   "and chapter=3 and verse=16 and verse_end=16 and is_internal=0 and mod_up_id=0"),
                    {faith}),
              1);

    // Opened again the category is marked and only Delete makes sense.
    dialog = openAdd(kJohn316);
    // Faith is now both the last used category and the first by name, so this does not tell which
    // rule chose it; the selection test further down separates the two.
    EXPECT_EQ(dialog->selectedCategoryId(), faith);
    EXPECT_EQ(lines(*dialog).first(), "Faith  = 1 " + tr("row_s_") + "    (*)");
    EXPECT_FALSE(dialog->okButton->enabled);
    EXPECT_TRUE(dialog->deleteButton->enabled);
    // A category without the verse turns the buttons round, and is remembered.
    pick(*dialog, other);
    EXPECT_TRUE(dialog->okButton->enabled);
    EXPECT_FALSE(dialog->deleteButton->enabled);
    // Picking a line is enough to store the category as last used; no button was pressed.
    EXPECT_EQ(lastUsed(), QString::number(other));
    // Delete works on the selected category, so Faith has to be picked again or the stored verse
    // would stay.
    pick(*dialog, faith);

    dialog->deleteButtonClicked();
    settle();
    EXPECT_FALSE(dialog->isShowing());
    EXPECT_EQ(versesOf(faith), 0);
    // One entry for the add and one for the delete; both hand back the same verse.
    EXPECT_EQ(listener->calls, (QStringList{"43.3.16", "43.3.16"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Adding a listed verse deletes the old row and inserts a new one under another id. The deletion
// leaves a row in sync_deleted only if the old row had a non-zero mod_dev_id: 0 gives no record, 7
// gives one.
TEST_F(BookmarkTest, AddingAListedVerseReplacesItsRowAndRecordsOnlySyncedRows)
{
    // The mod_dev_id put on the old row, and how many sync_deleted rows are expected for its id.
    struct Case {
        int modDevId;
        int recorded;
    };
    for (const Case c : {Case{0, 0}, Case{7, 1}}) {
        // Each pass has its own category, "List 0" and "List 7", so the verse count of one pass
        // cannot include the other's row.
        const int category = addCategory(QStringLiteral("List %1").arg(c.modDevId));
        const int old = addVerse(category, 43, 3, 16);
        db()->execSQL(QStringLiteral("UPDATE item_verse SET mod_dev_id=? WHERE id=?"), {c.modDevId, old});

        // The verse goes in as a one-row table. As a single verse it would meet the disabled OK
        // button that the first test finds for a listed verse.
        auto dialog = openAdd(std::nullopt, table({{43, 3, 16}}), category);
        dialog->okButtonClicked();
        settle();

        EXPECT_EQ(versesOf(category), 1) << c.modDevId;
        // The count of 1 above would also hold for an untouched row; only the missing old id
        // proves that the row was replaced.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM item_verse WHERE id=?"), {old}), 0) << c.modDevId;
        // table_unique_code holds the id of the deleted row, so asking for the old id keeps the
        // two passes apart.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sync_deleted WHERE table_name='item_verse' and "
                                       "table_unique_code=?"),
                        {old}),
                  c.recorded)
            << c.modDevId;
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Four rows go in and three verses come out, sorted by book, chapter and verse and numbered from
// 0. The category already lists 43.3.17, which must not end up there twice.
TEST_F(BookmarkTest, ATableIsFiledInBibleOrderSkippingRowsWithoutAVerse)
{
    const int category = addCategory(QStringLiteral("Gospel"));
    addVerse(category, 43, 3, 17);
    // Out of Bible order, with a row that names no verse.
    auto rows = table({{45, 1, 16}, {43, 3, 0}, {40, 5, 3}, {43, 3, 17}});
    auto dialog = openAdd(std::nullopt, rows, category);
    // The text counts the table's rows as given, so the row with verse 0 is included: 4 here,
    // though only 3 verses get stored.
    EXPECT_EQ(dialog->verseText, "4 " + tr("row_s_"));
    // One verse of the table is listed and others are not, so adding and deleting both have
    // something to do.
    EXPECT_TRUE(dialog->okButton->enabled);
    EXPECT_TRUE(dialog->deleteButton->enabled);

    dialog->okButtonClicked();
    settle();
    // A table has no verse to hand back.
    EXPECT_EQ(listener->calls, QStringList{"-"});
    const auto stored = db()->queryRows(
        QStringLiteral("SELECT book, chapter, verse, order_num FROM item_verse WHERE item_id=? ORDER BY order_num"),
        {category});
    QStringList got;
    for (int r = 0; r < stored.rowCount(); ++r)
        got << QStringLiteral("%1.%2.%3 #%4")
                   .arg(stored.value(r, 0).toInt())
                   .arg(stored.value(r, 1).toInt())
                   .arg(stored.value(r, 2).toInt())
                   .arg(stored.value(r, 3).toInt());
    // 43.3.0 is left out, 43.3.17 appears once, and 45.1.16 moves from first in the table to last
    // in the category.
    EXPECT_EQ(got, (QStringList{"40.5.3 #0", "43.3.17 #1", "45.1.16 #2"}));

    // Delete takes the table's verses out again and renumbers what is left.
    addVerse(category, 1, 1, 1);
    // With 1.1.1 added the category holds four verses; taking out 43.3.17 and 45.1.16 leaves books
    // 1 and 40.
    dialog = openAdd(std::nullopt, table({{43, 3, 17}, {45, 1, 16}}), category);
    dialog->deleteButtonClicked();
    settle();
    const auto left = db()->queryRows(
        QStringLiteral("SELECT book, order_num FROM item_verse WHERE item_id=? ORDER BY order_num"), {category});
    // Must stop the test on failure, since the lines below read rows 0 and 1.
    ASSERT_EQ(left.rowCount(), 2);
    EXPECT_EQ(left.value(0, 0).toInt(), 1);
    EXPECT_EQ(left.value(0, 1).toInt(), 0);
    // Book 40 held number 0 before and now has 1, because 1.1.1 comes ahead of it in Bible order
    // although it was added last.
    EXPECT_EQ(left.value(1, 0).toInt(), 40);
    EXPECT_EQ(left.value(1, 1).toInt(), 1);
}

// The mark compares the table with the category: "(**)" if all its verses are listed, "(*)" if
// some are, nothing if none are. A table of ten rows gets no mark even when all ten are listed,
// while nine rows still do.
TEST_F(BookmarkTest, CategoryLinesMarkHowManyOfTheTableAreListed)
{
    // The size of the table, how many of its verses the category holds, and the ending expected on
    // the category's line.
    struct Case {
        int rows;
        int listed;
        const char* mark;
    };
    const Case cases[] = {{9, 9, "    (**)"}, {9, 4, "    (*)"}, {9, 0, ""}, {10, 10, ""}};
    for (const Case& c : cases) {
        const int category = addCategory(QStringLiteral("Marks"));
        QList<std::array<int, 3>> verses;
        // The table runs from verse 1 to c.rows and the category gets the first c.listed of them.
        // For {9, 4} the table holds verses 1 to 9 and the category 1 to 4.
        for (int v = 1; v <= c.rows; ++v) {
            verses.append(std::array<int, 3>{19, 119, v});
            if (v <= c.listed)
                addVerse(category, 19, 119, v);
        }
        auto dialog = openAdd(std::nullopt, table(verses), category);
        // The number stays on the line when the mark is missing: the ten-row case still shows 10.
        EXPECT_EQ(lines(*dialog).first(),
                  QStringLiteral("Marks  = %1 ").arg(c.listed) + tr("row_s_") + QString::fromLatin1(c.mark))
            << c.rows << " rows, " << c.listed << " listed";
        // The dialog is closed and the category deleted before the next pass, which uses the name
        // "Marks" again and expects its own category on the first line.
        MyUtil::launch(dialog->dismiss());
        settle();
        db()->deleteItem(category);
    }
}

// A range inside one chapter is spread into a table with one row per verse; a range that runs into
// another chapter is reduced to its first verse.
TEST_F(BookmarkTest, ARangeIsFiledVerseByVerseWithinItsChapter)
{
    const int category = addCategory(QStringLiteral("Love"));
    VerseParam range(43, 3, 16);
    range.endVerse = 18;
    // No category is named here; "Love" is the only one there is, so it gets selected.
    auto dialog = openAdd(range);
    // After the spread the dialog has no single verse any more, only the table: 16 to 18 gives 3
    // rows, and the title shows that count instead of a verse.
    EXPECT_FALSE(dialog->verseParam.has_value());
    ASSERT_NE(dialog->dataStore, nullptr);
    EXPECT_EQ(dialog->dataStore->getRowCount(), 3);
    EXPECT_TRUE(dialog->dialogTitleTextView->text->endsWith(" / 3 " + tr("row_s_")));
    EXPECT_TRUE(dialog->okButton->enabled);
    // Delete is enabled although the category holds none of these verses yet, unlike the single
    // verse of the first test.
    EXPECT_TRUE(dialog->deleteButton->enabled);
    dialog->okButtonClicked();
    settle();
    EXPECT_EQ(versesOf(category), 3);

    // Into the next chapter: the start verse alone.
    VerseParam across(43, 3, 36);
    // The range now runs from 3:36 to 4:2.
    across.endChapter = 4;
    across.endVerse = 2;
    const int other = addCategory(QStringLiteral("Water"));
    dialog = openAdd(across, nullptr, other);
    dialog->okButtonClicked();
    settle();
    // This finds 3:36 itself; the total below then shows that nothing of chapter 4 was stored with
    // it.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM item_verse WHERE item_id=? and chapter=3 and verse=36"),
                    {other}),
              1);
    EXPECT_EQ(versesOf(other), 1);
}

// An initial value of -1 asks for the last used category, 0 for the first by name, and an id for
// that very category. A last used id that no longer exists selects nothing, while a setting that
// is not a number falls back to the first by name.
TEST_F(BookmarkTest, TheInitialCategoryAndTheLastUsedOneChooseTheSelection)
{
    // Beta gets the lower id and Alpha the earlier name, so choosing by id and choosing by name
    // give different answers.
    const int beta = addCategory(QStringLiteral("Beta"));
    const int alpha = addCategory(QStringLiteral("Alpha"));
    struct Case {
        const char* name;
        qint64 initial;
        QString lastUsed;
        // Empty means that the dialog opens with no category selected.
        std::optional<int> selected;
    };
    const Case cases[] = {
        {"last used", -1, QString::number(beta), beta},
        {"last used is deleted", -1, QStringLiteral("999"), std::nullopt},
        {"last used is no number", -1, QStringLiteral("x"), alpha},
        {"first by name", 0, QString::number(beta), alpha},
        {"named", beta, QString(), beta},
    };
    for (const Case& c : cases) {
        // Written anew in each pass and before opening, because the dialog reads it then and
        // picking a category changes it.
        setting(QStringLiteral("CATEGORY_LAST_USED"), c.lastUsed);
        auto dialog = openAdd(kJohn316, nullptr, c.initial);
        EXPECT_EQ(dialog->selectedCategoryId(), c.selected) << c.name;
        MyUtil::launch(dialog->dismiss());
        settle();
    }

    // With nothing selected OK and Delete only ask for a category.
    setting(QStringLiteral("CATEGORY_LAST_USED"), QStringLiteral("999"));
    auto dialog = openAdd(kJohn316);
    dialog->okButtonClicked();
    dialog->deleteButtonClicked();
    settle();
    // One message per button, and neither closes the dialog, calls the listener or stores a row.
    EXPECT_EQ(errors, (QStringList{tr("You_must_fill_in_this_field_"), tr("You_must_fill_in_this_field_")}));
    EXPECT_TRUE(dialog->isShowing());
    EXPECT_TRUE(listener->calls.isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM item_verse")), 0);
}

// With no category to choose from, opening the add dialog brings up the category dialog on top of
// it by itself. Saving there must fill and select the list of the dialog underneath.
TEST_F(BookmarkTest, WithoutCategoriesTheNewCategoryDialogOpensAndItsSaveIsSelected)
{
    auto dialog = openAdd(kJohn316);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->categoryComboBox->getCount(), 0);
    auto category = topDialog<MyBookmarkCategoryAddDialog>();
    ASSERT_NE(category, nullptr);
    // Both ids are 0, which stands for a category not stored yet.
    EXPECT_EQ(category->propertyId, 0);
    EXPECT_EQ(category->itemId, 0);

    // The blanks around the name are trimmed on saving; the line checked below reads "Hope".
    category->nameTextField->setText(QStringLiteral("  Hope  "));
    category->save();
    settle();
    EXPECT_FALSE(category->isShowing());
    // The id is taken from the stored item. If there were none, 0 would come back and the
    // comparison below would fail instead of reading an empty value.
    const int hope = db()->getItems()->getIntegerValueAt(0, QStringLiteral("id")).value_or(0);
    EXPECT_EQ(dialog->selectedCategoryId(), hope);
    EXPECT_EQ(lines(*dialog), QStringList{"Hope  = 0 " + tr("row_s_")});
    // A saved category counts as a change even though no verse was filed, and this is why Cancel
    // still calls the listener below.
    EXPECT_TRUE(dialog->changed);
    EXPECT_TRUE(dialog->okButton->enabled);

    // Cancel after a saved category tells the listener.
    dialog->cancelButtonClicked();
    settle();
    EXPECT_FALSE(dialog->isShowing());
    EXPECT_EQ(listener->calls, QStringList{"43.3.16"});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The counterpart of the previous test: the category exists before the dialog opens, so Cancel has
// no change to report.
TEST_F(BookmarkTest, CancelWithoutAChangeTellsNobody)
{
    addCategory(QStringLiteral("Faith"));
    auto dialog = openAdd(kJohn316);
    dialog->cancelButtonClicked();
    settle();
    EXPECT_FALSE(dialog->isShowing());
    EXPECT_TRUE(listener->calls.isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM item_verse")), 0);
}

TEST_F(BookmarkTest, ModifyingACategoryRenamesItsLine)
{
    const int faith = addCategoryWithLook(QStringLiteral("Faith"));
    addCategoryWithLook(QStringLiteral("Grace"));
    auto dialog = openAdd(kJohn316, nullptr, faith);
    dialog->modifyCategoryButtonClicked();
    // Lets the category dialog come up before topDialog looks for it.
    flush();
    auto category = topDialog<MyBookmarkCategoryAddDialog>();
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->itemId, faith);
    EXPECT_EQ(category->nameTextField->getText(), QStringLiteral("Faith"));
    category->nameTextField->setText(QStringLiteral("Trust"));
    category->save();
    settle();
    // Faith stood before Grace, Trust stands after it: the lines are sorted again after the
    // rename.
    EXPECT_EQ(lines(*dialog), (QStringList{"Grace  = 0 " + tr("row_s_"), "Trust  = 0 " + tr("row_s_")}));
    // The selection is kept by id, so it moves with the renamed category from the first line to
    // the second.
    EXPECT_EQ(dialog->selectedCategoryId(), faith);
}

// Deleting asks first: No keeps both categories, Yes removes the category together with its
// verses. The remaining category is then selected and the buttons are worked out afresh for it.
TEST_F(BookmarkTest, DeletingACategoryAsksAndThenSelectsTheFirstLeft)
{
    const int faith = addCategory(QStringLiteral("Faith"));
    const int grace = addCategory(QStringLiteral("Grace"));
    const int listed = addVerse(grace, 43, 3, 16);
    // A non-zero mod_dev_id makes the deletion of this row leave a record in sync_deleted, which
    // is counted below.
    db()->execSQL(QStringLiteral("UPDATE item_verse SET mod_dev_id=3 WHERE id=?"), {listed});
    // Makes the dialog open on Grace; otherwise Faith, the first by name, would be the one
    // deleted.
    setting(QStringLiteral("CATEGORY_LAST_USED"), QString::number(grace));
    auto dialog = openAdd(kJohn316);

    dialog->deleteCategoryButtonClicked();
    flush();
    clickButton(tr("No"));
    EXPECT_EQ(dialog->categoryComboBox->getCount(), 2);

    dialog->deleteCategoryButtonClicked();
    flush();
    clickButton(tr("Yes"));
    EXPECT_EQ(lines(*dialog), QStringList{"Faith  = 0 " + tr("row_s_")});
    EXPECT_EQ(dialog->selectedCategoryId(), faith);
    // The setting named the deleted category, so it is emptied. Left in place it would select
    // nothing at the next opening, as the case with 999 shows.
    EXPECT_EQ(lastUsed(), QString());
    EXPECT_EQ(versesOf(grace), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sync_deleted WHERE table_name='item_verse'")), 1);
    // The verse is in no category now.
    EXPECT_TRUE(dialog->okButton->enabled);
    EXPECT_FALSE(dialog->deleteButton->enabled);

    // The last one leaves nothing selected.
    dialog->deleteCategoryButtonClicked();
    flush();
    clickButton(tr("Yes"));
    EXPECT_EQ(dialog->categoryComboBox->getCount(), 0);
    EXPECT_FALSE(dialog->selectedCategoryId().has_value());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// refreshPending notes that the window has to reload when it is next shown. A change to the
// verse-list database sets it while the window is hidden; with the window on show the flag stays
// off.
TEST_F(BookmarkTest, TheVerseListWindowFollowsWhatTheDialogStores)
{
    auto lists = std::make_shared<MyBookmarkPanel>();
    AppUIUtil::myPanels().bookmarkPanel = lists;
    const int faith = addCategory(QStringLiteral("Faith"));
    flush();
    // Creating the category is itself a change to this database, so the flag is cleared to leave
    // only what the dialog does.
    lists->refreshPending = false;

    auto dialog = openAdd(kJohn316, nullptr, faith);
    dialog->cancelButtonClicked();
    settle();
    EXPECT_FALSE(lists->refreshPending) << "nothing was stored";

    // Hidden, the window reloads when it is next shown.
    dialog = openAdd(kJohn316, nullptr, faith);
    dialog->okButtonClicked();
    settle();
    EXPECT_TRUE(lists->refreshPending);

    // On show it reloads at once.
    lists->refreshPending = false;
    // This shared name tells which panel is on show. It is emptied again after the delete so that
    // neither the rest of this test nor a later one finds the panel current.
    AppUIUtil::currentPanelName = QStringLiteral("BOOKMARK");
    dialog = openAdd(kJohn316, nullptr, faith);
    dialog->deleteButtonClicked();
    settle();
    AppUIUtil::currentPanelName = QString();
    EXPECT_FALSE(lists->refreshPending);
    EXPECT_EQ(versesOf(faith), 0);

    // Another database's changes are not its to show.
    MyHighlight::getHighlightDb()->setItem(0, QStringLiteral("Highlight"), -1);
    // The window counts as hidden again by now, so a change in its own database would have set the
    // flag.
    flush();
    EXPECT_FALSE(lists->refreshPending);
}

// The trigger makes every insert into item_verse fail. The save must then undo its delete, report
// the error once and leave the dialog ready for a second try.
TEST_F(BookmarkTest, AFailedWriteIsRolledBackAndLosesNothing)
{
    const int faith = addCategory(QStringLiteral("Faith"));
    const int listed = addVerse(faith, 43, 3, 16);
    // The second step of a re-add fails after the old row was deleted.
    db()->execSQL(QStringLiteral("CREATE TRIGGER no_insert BEFORE INSERT ON item_verse "
                                 "BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));

    // 3:16 is listed and 3:17 is new, so the save first deletes a row and then fails on an insert.
    auto dialog = openAdd(std::nullopt, table({{43, 3, 16}, {43, 3, 17}}), faith);
    dialog->okButtonClicked();
    settle();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QStringLiteral("disk is full"))) << errors.first().toStdString();
    // The old id is still there, so the row was restored by the rollback and not written again.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM item_verse WHERE id=? and item_id=?"), {listed, faith}), 1);
    EXPECT_EQ(versesOf(faith), 1);
    // A failed save has to end its transaction too; one left open would show up in this counter.
    EXPECT_EQ(MyDbSQL::getOpenedTransactions(), 0);
    // The dialog stays open with its choice, so the user can try again; nobody was told of a change.
    EXPECT_TRUE(dialog->isShowing());
    EXPECT_TRUE(listener->calls.isEmpty());
    db()->execSQL(QStringLiteral("DROP TRIGGER no_insert"));
    errors.clear();
    dialog->okButtonClicked();
    settle();
    EXPECT_TRUE(errors.isEmpty());
    // The second try replaces 3:16 and adds 3:17, which makes two rows.
    EXPECT_EQ(versesOf(faith), 2);
    EXPECT_FALSE(dialog->isShowing());
}

// A file that is not a database must not cost the user its contents: it is moved aside under a new
// name, byte for byte, and an empty database takes its place.
TEST_F(BookmarkTest, ADamagedDatabaseIsKeptAsideNamedToTheUserAndANewOneStarted)
{
    // The folder is made first, since QFile::open does not create missing directories.
    QDir().mkpath(MyDbUtil::getConfigPath());
    // 32 bytes repeated 200 times, 6400 in all.
    const QByteArray damaged = QByteArray("This is no verse-list database.\n").repeated(200);
    QFile file(bookmarkDbPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();

    auto dialog = openAdd(kJohn316);
    settle();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->categoryComboBox->getCount(), 0);
    EXPECT_EQ(db()->getDbParameter(QStringLiteral("DICT_TYPE")), QStringLiteral("MyBookmark"));

    const QFileInfo info(bookmarkDbPath());
    // The file set aside stays in the same folder and keeps its name, followed by ".damaged-" and
    // a further part that the pattern leaves open.
    const QStringList aside =
        info.dir().entryList({info.fileName() + QStringLiteral(".damaged-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1) << aside.join(' ').toStdString();
    QFile kept(info.dir().filePath(aside.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
    ASSERT_EQ(errors.size(), 1);
    // The one message names both the database's path and the file that was set aside, so the user
    // can find the old contents.
    EXPECT_TRUE(errors.first().contains(bookmarkDbPath())) << errors.first().toStdString();
    EXPECT_TRUE(errors.first().contains(aside.first())) << errors.first().toStdString();
}

// A file of zero bytes has nothing to keep, so unlike the damaged one it is replaced by a new
// database without a message.
TEST_F(BookmarkTest, AnEmptyDatabaseFileIsMadeAfresh)
{
    QDir().mkpath(MyDbUtil::getConfigPath());
    QFile file(bookmarkDbPath());
    // Opening for writing and closing at once leaves an existing file with no content.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    auto dialog = openAdd(kJohn316);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->categoryComboBox->getCount(), 0);
    EXPECT_EQ(db()->getDbParameter(QStringLiteral("DICT_TYPE")), QStringLiteral("MyBookmark"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(BookmarkTest, TheShellAndBubbleOpenTheDialogThroughTheVerseListServices)
{
    MyBookmarkPanel::registerClasses();
    // Runs on every way out of the test, including an early return from a failed ASSERT, so the
    // hooks do not reach later tests.
    const auto release = qScopeGuard([] { MyBookmarkPanel::releaseHooks(); });
    const int faith = addCategory(QStringLiteral("Faith"));
    const int grace = addCategory(QStringLiteral("Grace"));
    // Declared before the listener, whose lambda refers to it.
    std::vector<std::optional<VerseParam>> told;
    auto shellListener = std::make_shared<MyBookmarkListener2>(
        [&told](const std::optional<VerseParam>& verse) { told.push_back(verse); });
    MyBookmarkPanelInterface::instance().showBookmarkAddDialog(shellListener, kJohn316, nullptr, -1);
    flush();
    auto dialog = topDialog<MyBookmarkAddDialog>();
    ASSERT_NE(dialog, nullptr);
    // The initial value is -1 and no category has been used yet, so the first by name is taken.
    EXPECT_EQ(dialog->selectedCategoryId(), faith);
    dialog->okButtonClicked();
    settle();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.front()->getVerseParamInternalString(), QStringLiteral("43.3.16"));

    // The bubble's category page opens on its category.
    MyBiblePanelServices::get().openBookmarkAddDialog(kJohn316, grace);
    flush();
    dialog = topDialog<MyBookmarkAddDialog>();
    ASSERT_NE(dialog, nullptr);
    // Faith was stored as last used by the OK above; the category passed in goes before it.
    EXPECT_EQ(dialog->selectedCategoryId(), grace);
}

} // namespace
