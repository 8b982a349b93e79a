/*
 * Lets the user put a verse, or a table of verses, into a category of the bookmark database or
 * take them out again. The constructor settles what is handled: dataStore when there is a table,
 * otherwise verseParam, and the methods test them in that order. initState() opens the database,
 * fills the combo box and connects the buttons. OK and Delete both run collectVerses(), then
 * writeVerses() in one transaction, then finish(). Changes to the categories themselves come back
 * through onMyBookmarkCategoryAddListener() or categoryMoved(), which rebuild the lines and set
 * the choice again.
 */
#include "bookmark/MyBookmarkAddDialog.h"

#include "bookmark/MyBookmarkCategoryAddDialog.h"
#include "bookmark/MyBookmarkListener2.h"

#include "bible/MyStackBibleSubPanel.h"
#include "db/MyDbItem.h"
#include "db/MyDbTransaction.h"
#include "db/MyDictDbSQL.h"
#include "db/MyRefDb.h"
#include "db/MySysDataDbSQL.h"
#include "highlight/MyHighlight.h"
#include "prgutil/AppUtil.h"
#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "search/MySearchDataStore.h"
#include "search/MySearching.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyStackMainPanel.h"
#include "uiutil/MyAlert.h"
#include "uiutil/MyButtonBlue.h"
#include "uiutil/MyButtonCream.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/ComboBox.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"
#include "util/MyDataStore.h"
#include "util/MyUtil.h"

#include <QCoreApplication>

namespace bookmark_add_detail {

// MyBookmarkCategoryAddDialog::save() writes the same key as a literal of its own, so the two
// spellings must stay alike or a new category is not preselected the next time.
const QString kLastUsed = QStringLiteral("CATEGORY_LAST_USED");
// Up to this many rows of a table are looked up for the marks of the category lines.
constexpr int kMarkedTableRows = 10;

// The value is the category id as decimal text; initState() turns it back into a number and
// categoryMoved() compares it as text.
void setLastUsed(const QString& value) { AppUtil::getSysDataDb()->setDbParameter(kLastUsed, value); }

// Makes a view as wide as its parent and as high as its text. The text itself is set later, in
// initState().
std::shared_ptr<TextView> textView(const char* id)
{
    auto view = std::make_shared<TextView>();
    view->id = QString::fromLatin1(id);
    view->layout_width = View::MATCH_PARENT;
    view->layout_height = View::WRAP_CONTENT;
    return view;
}

} // namespace bookmark_add_detail

namespace bad = bookmark_add_detail;

// At most one of table and verse needs to be given. If both are, the table wins wherever verses
// are read or written, while the verse is still what the listener receives.
MyBookmarkAddDialog::MyBookmarkAddDialog(std::shared_ptr<MyBookmarkListener> bookmarkListener,
                                         std::optional<VerseParam> verse, std::shared_ptr<MyDataStore> table,
                                         qint64 initialCategory)
    : okButton(std::make_shared<MyButtonBlue>()), deleteButton(std::make_shared<MyButtonBlue>()),
      cancelButton(std::make_shared<MyButtonCream>()), categoryComboBox(std::make_shared<ComboBox>()),
      verseTextView(bad::textView("verseFromLabel")), settingsButton(std::make_shared<MyToolBarButton>()),
      categoryTextView(bad::textView("categoryTextView")), verseLabelTextView(bad::textView("verseTextView"))
{
    okButton->id = QStringLiteral("okButton");
    deleteButton->id = QStringLiteral("deleteButton");
    cancelButton->id = QStringLiteral("cancelButton");
    categoryComboBox->id = QStringLiteral("categoryComboBox");
    categoryComboBox->dropDownColor = LegacyExtensions::toColor(FontProperty::getProgramBackgroundBrighterColor());
    settingsButton->id = QStringLiteral("categorySettingsButton");
    setDesignedDialog();

    // A range is filed verse by verse.
    if (verse && !table && verse->isEndExist()) {
        // The range is turned into a table and the verse dropped, so a range of 5 verses behaves
        // like a table of 5 rows: the title shows the row count, and the listener later gets an
        // empty verse.
        table = MySearching::getSearchDatastore(MyRefDb::getSplittedVerseParamVFromVerseParam(*verse));
        verse.reset();
    }
    listener = std::move(bookmarkListener);
    verseParam = std::move(verse);
    initialCategoryId = initialCategory;
    dataStore = std::move(table);
    if (dataStore)
        verseText = QString::number(dataStore->getRowCount()) + QStringLiteral(" ") + MyUtil::fordit2("row_s_");
    else if (verseParam)
        verseText = verseParam->getVerseParamText();
}

MyBookmarkAddDialog::~MyBookmarkAddDialog() noexcept = default;

// Returns null after a failure, so a caller that keeps the result has to test it.
std::shared_ptr<MyBookmarkAddDialog> MyBookmarkAddDialog::open(std::shared_ptr<MyBookmarkListener> listener,
                                                               std::optional<VerseParam> verse,
                                                               std::shared_ptr<MyDataStore> table,
                                                               qint64 initialCategoryId)
{
    try {
        // The dialog has to be owned by a shared_ptr before it is shown: initState() takes
        // weak_from_this(), which yields nothing for an object that no shared_ptr owns.
        auto dialog = std::make_shared<MyBookmarkAddDialog>(std::move(listener), std::move(verse), std::move(table),
                                                            initialCategoryId);
        dialog->show();
        return dialog;
    } catch (...) {
        MyUtil::msgError(std::current_exception());
        return nullptr;
    }
}

void MyBookmarkAddDialog::initState()
{
    MyDialog::initState();
    setTitle(MyUtil::fordit2("Verse_list") + QStringLiteral(" - ") + MyUtil::fordit2("Add_verse") +
             QStringLiteral(" / ") + verseText);

    // The buttons belong to the dialog, so a strong pointer in their callbacks would form a cycle
    // and keep it alive for good. self() locks the weak one on each call and gives null once the
    // dialog is gone.
    std::weak_ptr<MyDialog> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<MyBookmarkAddDialog>(weak.lock()); };
    // Wraps a method of the dialog as a click handler: it does nothing when the dialog no longer
    // exists, and it runs inside runGuarded() together with whatever the method throws.
    auto onClick = [self](void (MyBookmarkAddDialog::*action)()) {
        return [self, action] {
            MyUtil::runGuarded([&] {
                if (auto dialog = self())
                    (dialog.get()->*action)();
            });
        };
    };

    okButton->text = MyUtil::fordit2("Add_verse");
    okButton->onClickListener = onClick(&MyBookmarkAddDialog::okButtonClicked);
    deleteButton->text = MyUtil::fordit2("Delete");
    deleteButton->onClickListener = onClick(&MyBookmarkAddDialog::deleteButtonClicked);
    cancelButton->text = MyUtil::fordit2("Cancel");
    cancelButton->onClickListener = onClick(&MyBookmarkAddDialog::cancelButtonClicked);
    addDialogButton(okButton);
    addDialogButton(deleteButton);
    addDialogButton(cancelButton, true);

    // Has to be set before the subscription and loadCategories() below, since both use db.
    db = MyHighlight::getBookmarkDb();
    // A list the sync gave a new id must stay the one chosen here.
    categoryMoves = MyUserDataEvents::instance().listen([self](const MyUserDataChange& change) {
        // The change names the database file it belongs to. Moves in another file are skipped,
        // because the same item id there would mean a different row.
        auto dialog = self();
        if (!dialog || change.filePath != dialog->db->getFilePath())
            return;
        for (const MyUserDataChange::Move& move : change.moved)
            if (move.table == QLatin1String("item"))
                dialog->categoryMoved(move.oldId, move.newId);
    });
    loadCategories();

    qint64 initial = initialCategoryId;
    if (initial < 0)
        initial = MyUtil::stringToInt(AppUtil::getSysDataDb()->getProperty(bad::kLastUsed, QString()), 0);
    if (initial != 0) {
        // The id may belong to a category that has since been deleted. Its position is then
        // negative and nothing is selected, so OK asks for a category instead of filing into a
        // different one.
        const int position = categoryComboBox->getArrayAdapterCodePosition(int(initial));
        selectCategory(position >= 0 ? std::optional<int>(int(initial)) : std::nullopt);
    } else if (categoryComboBox->getCount() > 0) {
        categoryComboBox->setSelection(0);
    }

    // Connected after the initial choice above, so that choice is not written back as the last
    // used one through this handler. From here on a pick updates the buttons and is remembered at
    // once, even if the dialog is cancelled later.
    categoryComboBox->onItemSelectedListener = [self] {
        MyUtil::runGuarded([&] {
            auto dialog = self();
            if (!dialog)
                return;
            dialog->categoryComboBoxEnabled();
            if (const auto id = dialog->selectedCategoryId())
                bad::setLastUsed(QString::number(*id));
        });
    };

    settingsButton->setMyTooltipText(MyUtil::fordit2("Settings"));
    settingsButton->setImageDrawable(SpecUtil::getSettingsIcon(settingsButton.get()));
    SpecUtil::fillIconResizeParam2(settingsButton.get(), 0.8);
    settingsButton->onClickListener = onClick(&MyBookmarkAddDialog::categorySettingsMenuChooser);

    // The verse stands out at 1.7 times its usual size; a view without a size of its own counts as
    // 16, which gives 27.2.
    const double size = verseTextView->textSize > 0 ? verseTextView->textSize : 16;
    verseTextView->setText(verseText);
    verseTextView->setTextSize(size * 1.7);
    categoryTextView->setText(MyUtil::fordit2("Category_"));
    verseLabelTextView->setText(MyUtil::fordit2("Verse") + QStringLiteral(":"));

    // The content is handed over as a function that may be called repeatedly;
    // layout_bookmark_add_dialog() returns the same view tree on later calls.
    addDialogContent([this] { return layout_bookmark_add_dialog(); });
    // Sets the buttons for the initial choice, which the handler above has not seen.
    categoryComboBoxEnabled();

    // No category yet: the new-category dialog opens over this one, once
    // this one is on screen.
    if (categoryComboBox->getCount() == 0) {
        auto openNew = [self] {
            MyUtil::runGuarded([&] {
                if (auto dialog = self(); dialog && dialog->isShowing())
                    dialog->newCategoryButtonClicked();
            });
        };
        // The queued call runs after control has returned to the event loop, so initState() is
        // finished by then. The user may have closed the dialog in the meantime, hence the
        // isShowing() test in openNew.
        QMetaObject::invokeMethod(qApp, [openNew] { MyUtil::post(openNew, true); }, Qt::QueuedConnection);
    }
}

// Builds the tree once and keeps it in m_content. The controls are members that can have one place
// in a layout, so building a second tree would put the same views under two parents.
std::shared_ptr<View> MyBookmarkAddDialog::layout_bookmark_add_dialog()
{
    if (m_content)
        return m_content;
    auto column = std::make_shared<LinearLayout>();
    column->id = QStringLiteral("bookmarkAddLayout");
    column->setOrientation(LinearLayout::VERTICAL);
    column->layout_width = View::MATCH_PARENT;
    column->layout_height = View::WRAP_CONTENT;
    column->setPadding(15, 15, 15, 15);

    categoryTextView->setTextSize(14);

    auto categoryLayout = std::make_shared<LinearLayout>();
    categoryLayout->id = QStringLiteral("categoryLayout");
    categoryLayout->setOrientation(LinearLayout::HORIZONTAL);
    categoryLayout->layout_width = View::MATCH_PARENT;
    categoryLayout->layout_height = View::WRAP_CONTENT;
    categoryComboBox->layout_width = View::MATCH_PARENT;
    // The weight lets the combo box take the width that the settings button beside it leaves free.
    categoryComboBox->layout_weight = 1;
    categoryComboBox->layout_gravity = QStringLiteral("center_vertical");
    settingsButton->layout_gravity = QStringLiteral("center_vertical");
    categoryLayout->children = {categoryComboBox, settingsButton};

    verseLabelTextView->layout_marginTop = 10;

    auto verseLayout = std::make_shared<LinearLayout>();
    verseLayout->id = QStringLiteral("verseLayout");
    verseLayout->setOrientation(LinearLayout::VERTICAL);
    verseLayout->layout_width = View::MATCH_PARENT;
    verseLayout->layout_height = View::WRAP_CONTENT;
    verseLayout->layout_marginTop = 5;
    verseLayout->children = {verseTextView};

    column->children = {categoryTextView, categoryLayout, verseLabelTextView, verseLayout};
    m_content = column;
    return m_content;
}

// Rebuilds the lines from the database, with the number of verses in each category and a mark for
// those that already hold the verses at hand. It leaves the buttons alone, so callers follow it
// with categoryComboBoxEnabled() where the choice may have changed.
void MyBookmarkAddDialog::loadCategories()
{
    // Read before clearItems(), as the selected id can no longer be asked for once the lines are
    // gone.
    const std::optional<int> selected = selectedCategoryId();
    categoryComboBox->clearItems();
    const auto categories = db->getItems();
    const int tableRows = dataStore ? dataStore->getRowCount() : 0;
    for (int row = 0; row < categories->getRowCount(); ++row) {
        const int id = categories->getIntegerValueAt(row, QStringLiteral("id")).value_or(0);
        const int count =
            db->queryValue(QStringLiteral("SELECT count(*) FROM item_verse WHERE item_id = ?"), {id}).toInt();
        // A Hebrew name alone would turn the line right to left, its count read before it.
        QString line = MySearching::isolateDirection(db->getDbItem(id)->getName()) + QStringLiteral("  = ") +
                       QString::number(count) + QStringLiteral(" ") + MyUtil::fordit2("row_s_");
        if (dataStore) {
            // The marks cost one lookup per category and table row, so larger tables go without.
            // The comparison is strict: 9 rows are still looked up, 10 are not. With 3 rows, 1 or
            // 2 listed give (*), all 3 give (**), and none leaves the line unmarked.
            if (tableRows < bad::kMarkedTableRows) {
                int listed = 0;
                for (int r = 0; r < tableRows; ++r)
                    if (db->getItemVerseId(id, dataStore->getIntegerValueAt(r, QStringLiteral("BOOK")).value_or(0),
                                           dataStore->getIntegerValueAt(r, QStringLiteral("CHAPTER")).value_or(0),
                                           dataStore->getIntegerValueAt(r, QStringLiteral("VERSE")).value_or(0)) != -1)
                        ++listed;
                if (listed > 0)
                    line += listed == tableRows ? QStringLiteral("    (**)") : QStringLiteral("    (*)");
            }
        } else if (verseParam) {
            // getItemVerseId() answers -1 when the category does not hold the verse; any other
            // value is the id of its row.
            if (db->getItemVerseId(id, int(verseParam->book), int(verseParam->chapter), int(verseParam->verse)) != -1)
                line += QStringLiteral("    (*)");
        }
        // The id goes in as the item's code, which selectedCategoryId() reads back. The text is
        // for display and also appears in the question before a deletion.
        categoryComboBox->addItem(id, line);
    }
    // The kept selection points at the new line of the same category.
    if (selected)
        categoryComboBox->setSelectedItem(*selected);
    requestRefresh();
}

std::optional<int> MyBookmarkAddDialog::selectedCategoryId() const
{
    // A negative position means that nothing is selected; it must not reach items.get().
    const int position = categoryComboBox->getSelectedItemPosition();
    if (position < 0)
        return std::nullopt;
    return categoryComboBox->items.get(position)->code.toInt();
}

void MyBookmarkAddDialog::selectCategory(std::optional<int> id)
{
    // An id that is not in the list clears the selection instead of leaving the previous one, so a
    // following OK cannot act on a category that nobody chose.
    if (id && categoryComboBox->getArrayAdapterCodePosition(*id) >= 0)
        categoryComboBox->setSelectedItem(*id);
    else
        categoryComboBox->selectedItem = nullptr;
    requestRefresh();
}

// Sets the two buttons from the current choice. It has to be called after each change of the lines
// or of the selection made by code, as initState() and the category callbacks do.
void MyBookmarkAddDialog::categoryComboBoxEnabled()
{
    if (!selectedCategoryId() && categoryComboBox->getCount() == 0) {
        // The last category is gone: nothing can be filed or taken out, and
        // a button left on would only ask for the missing field.
        okButton->enabled = false;
        deleteButton->enabled = false;
    } else if (dataStore) {
        // A table may be partly listed, so both actions stay possible: filing rewrites the rows
        // already there, and taking out passes over those that are not.
        okButton->enabled = true;
        deleteButton->enabled = true;
    } else if (verseParam) {
        // Without a choice in a list that has lines, the buttons keep their state; a click then
        // ends in the message about the missing field.
        const auto id = selectedCategoryId();
        if (!id)
            return;
        const bool listed =
            db->getItemVerseId(*id, int(verseParam->book), int(verseParam->chapter), int(verseParam->verse)) != -1;
        // For a single verse one button is the opposite of the other: a listed verse can be taken
        // out, an unlisted one can be filed.
        okButton->enabled = !listed;
        deleteButton->enabled = listed;
    }
    requestRefresh();
}

void MyBookmarkAddDialog::categorySettingsMenuChooser()
{
    // The menu entries may be chosen when this dialog is already closed, so they hold it weakly
    // like the buttons in initState().
    std::weak_ptr<MyDialog> weak = weak_from_this();
    auto run = [weak](void (MyBookmarkAddDialog::*action)()) {
        return [weak, action] {
            MyUtil::runGuarded([&] {
                if (auto dialog = std::static_pointer_cast<MyBookmarkAddDialog>(weak.lock()))
                    (dialog.get()->*action)();
            });
        };
    };
    MyAlert menu(MyUtil::fordit2("Settings"));
    menu.addButtonWithImage(MyUtil::fordit2("New_category"), SpecUtil::getBookmarkNewIcon(nullptr),
                            run(&MyBookmarkAddDialog::newCategoryButtonClicked));
    menu.addButtonWithImage(MyUtil::fordit2("Modify_category"), SpecUtil::getQuickBookmarkModifyIcon(nullptr),
                            run(&MyBookmarkAddDialog::modifyCategoryButtonClicked));
    menu.addButtonWithImage(MyUtil::fordit2("Delete_category"), SpecUtil::getDeleteIcon(nullptr),
                            run(&MyBookmarkAddDialog::deleteCategoryButtonClicked));
    menu.show();
}

void MyBookmarkAddDialog::newCategoryButtonClicked()
{
    // A null database makes the category dialog take the bookmark database, and 0 for both
    // property and item means a new category. The dialog passes itself as listener and so learns
    // the saved ids.
    auto self = std::static_pointer_cast<MyBookmarkAddDialog>(shared_from_this());
    std::make_shared<MyBookmarkCategoryAddDialog>(nullptr, self, 0, 0)->show();
}

void MyBookmarkAddDialog::modifyCategoryButtonClicked()
{
    // Item 0 would open the category dialog for a new category, so it is refused here. For a real
    // id the property is passed as 0, and the other dialog finds it through the item.
    const auto id = selectedCategoryId();
    if (!id || *id == 0)
        return;
    auto self = std::static_pointer_cast<MyBookmarkAddDialog>(shared_from_this());
    std::make_shared<MyBookmarkCategoryAddDialog>(nullptr, self, 0, *id)->show();
}

void MyBookmarkAddDialog::deleteCategoryButtonClicked()
{
    const auto id = selectedCategoryId();
    if (!id || *id <= 0)
        return;
    // Text and id are copied before the question is shown, so the answer applies to the category
    // named in it even if the selection changes meanwhile.
    const QString line = categoryComboBox->items.get(categoryComboBox->getSelectedItemPosition())->text;
    std::weak_ptr<MyDialog> weak = weak_from_this();
    const int categoryId = *id;
    MyAlert::askToDelete(MyUtil::fordit2("Delete_category"),
                         MyUtil::fordit2("Category_") + QStringLiteral(" ") + line + QStringLiteral("\n\n") +
                             MyUtil::fordit2("Are_you_sure_you_want_to_delete_this_item_"),
                         [weak, categoryId] {
                             auto dialog = std::static_pointer_cast<MyBookmarkAddDialog>(weak.lock());
                             if (!dialog)
                                 return;
                             // A failure ends the transaction without a commit before the handler
                             // runs. The cache is then reloaded, because it may already lack the
                             // category that the database still has.
                             try {
                                 MyDbTransaction transaction(*dialog->db);
                                 dialog->db->deleteItem(categoryId);
                                 transaction.commit();
                             } catch (...) {
                                 dialog->db->initCache();
                                 MyUtil::msgError(std::current_exception());
                             }
                             // Runs after success and failure alike, so the lines show what the
                             // database holds now. The first remaining category becomes the
                             // choice; with none left the selection is empty and
                             // categoryComboBoxEnabled() turns both buttons off.
                             MyUtil::runGuarded([&] {
                                 dialog->loadCategories();
                                 dialog->selectCategory(dialog->categoryComboBox->getCount() > 0
                                                            ? dialog->categoryComboBox->items.get(0)->code.toInt()
                                                            : std::optional<int>());
                                 // The remembered id may be the one just deleted, so it is
                                 // cleared.
                                 bad::setLastUsed(QStringLiteral(""));
                                 dialog->categoryComboBoxEnabled();
                             });
                         },
                         {});
}

// Turns either source into one list of places, so that writeVerses() need not know where they came
// from. A missing cell counts as 0. The single verse is taken as it is, whatever skipInvalid says.
QList<MyBookmarkAddDialog::Place> MyBookmarkAddDialog::collectVerses(bool skipInvalid)
{
    QList<Place> verses;
    if (dataStore) {
        for (int row = 0; row < dataStore->getRowCount(); ++row) {
            const Place place{dataStore->getIntegerValueAt(row, QStringLiteral("BOOK")).value_or(0),
                              dataStore->getIntegerValueAt(row, QStringLiteral("CHAPTER")).value_or(0),
                              dataStore->getIntegerValueAt(row, QStringLiteral("VERSE")).value_or(0)};
            // A row such as book 40, chapter 0, verse 1 is dropped when filing but kept when
            // taking out, where a row stored with those numbers can still be found and removed.
            if (skipInvalid && (place.book <= 0 || place.chapter <= 0 || place.verse <= 0))
                continue;
            verses << place;
        }
    } else if (verseParam) {
        verses << Place{int(verseParam->book), int(verseParam->chapter), int(verseParam->verse)};
    }
    return verses;
}

// Filing is a removal followed by an insertion, so a verse that was already in the category is
// replaced and not added beside its old row. Callers must handle the exception that is passed on
// after a failure.
void MyBookmarkAddDialog::writeVerses(int categoryId, const QList<Place>& verses, bool insert)
{
    try {
        MyDbTransaction transaction(*db);
        // A replacing row must not take the id of the row it replaces: the
        // sync may have recorded that id as deleted.
        db->getItemVerseMaxId();
        for (const Place& place : verses) {
            // Looked up again for each place inside the transaction. A place that occurs twice in
            // the list is found once; the second time its row is gone, the answer is -1 and it is
            // skipped.
            const int rowId = db->getItemVerseId(categoryId, place.book, place.chapter, place.verse);
            if (rowId == -1)
                continue;
            db->deleteItemVerse(rowId);
        }
        if (insert)
            for (const Place& place : verses)
                db->setItemVerse(categoryId, -1, place.book, place.chapter, place.verse, place.verse);
        // Runs after both loops and before the commit, so the new order is stored together with
        // the rows or not at all.
        db->reorderItemVerses(categoryId);
        transaction.commit();
    } catch (...) {
        // The transaction object has already been destroyed when this handler runs, so the cache
        // is reloaded from the rolled-back state.
        db->initCache();
        throw;
    }
}

// Must follow a successful writeVerses(), since the listener is told here that the lists changed.
// For a table without a verse it receives an empty verse.
void MyBookmarkAddDialog::finish(int categoryId)
{
    if (listener)
        listener->onMyBookmarkListener(verseParam);
    bad::setLastUsed(QString::number(categoryId));
    MyUtil::launch(dismiss());
}

void MyBookmarkAddDialog::okButtonClicked()
{
    const auto id = selectedCategoryId();
    if (!id) {
        MyUtil::msgError2(MyUtil::fordit2("You_must_fill_in_this_field_"));
        return;
    }
    try {
        // Rows without a full place are left out, so no entry is created that points to no verse.
        writeVerses(*id, collectVerses(true), true);
    } catch (...) {
        // Nothing was written: the dialog stays open with its choice, so the
        // user can try again or cancel.
        MyUtil::msgError(std::current_exception());
        return;
    }
    finish(*id);
}

void MyBookmarkAddDialog::deleteButtonClicked()
{
    const auto id = selectedCategoryId();
    if (!id) {
        MyUtil::msgError2(MyUtil::fordit2("You_must_fill_in_this_field_"));
        return;
    }
    try {
        // Incomplete rows are kept in the list here: looking for them does no harm, and entries
        // stored that way can be removed.
        writeVerses(*id, collectVerses(false), false);
    } catch (...) {
        MyUtil::msgError(std::current_exception());
        return;
    }
    finish(*id);
}

void MyBookmarkAddDialog::cancelButtonClicked()
{
    // Cancelling files nothing, but a category saved in the meantime stays saved, and the listener
    // has to hear of it. Listener and verse are copied because the callback belongs to the closing
    // and must not rely on the dialog's members.
    std::shared_ptr<MyBookmarkListener> target = changed ? listener : nullptr;
    std::optional<VerseParam> verse = verseParam;
    MyUtil::launch(dismiss([target, verse] {
        if (target)
            MyUtil::runGuarded([&] { target->onMyBookmarkListener(verse); });
    }));
}

// Called from save() of the category dialog before its commit, so an exception thrown here makes
// that save fail and roll back. The saved category becomes the choice, ready for OK.
void MyBookmarkAddDialog::onMyBookmarkCategoryAddListener(int, int itemId)
{
    changed = true;
    loadCategories();
    selectCategory(itemId);
    // The new selection decides the buttons as a pick by the user would.
    categoryComboBoxEnabled();
}

void MyBookmarkAddDialog::categoryMoved(qint64 oldId, qint64 newId)
{
    // Remembered before the lines are rebuilt: the new lines no longer contain oldId, so the
    // choice could not be recognised afterwards.
    const std::optional<int> selected = selectedCategoryId();
    loadCategories();
    if (selected && *selected == oldId)
        selectCategory(int(newId));
    // The id may be kept in two more places, the initial category and the stored last used one.
    // Each is changed only where it equals oldId. If 12 becomes 57, a stored "12" turns into "57"
    // and a stored "8" stays.
    if (initialCategoryId == oldId)
        initialCategoryId = newId;
    if (AppUtil::getSysDataDb()->getProperty(bad::kLastUsed, QString()) == QString::number(oldId))
        bad::setLastUsed(QString::number(newId));
}
