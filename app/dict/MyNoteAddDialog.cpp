/*
 * Builds and runs the dialog that adds a note or commentary entry, or changes an existing one's
 * title and category. An entry id of 0 means a new entry. initState fills the fields and wires the
 * controls, and for a commentary checkTitle then follows the typing and enables or disables the OK
 * button. Saving validates once more, writes all rows in one transaction, and only then informs
 * the listener and closes. The category dialogs opened from here report back through
 * onMyBookmarkCategoryAddListener, which reloads the list and selects the category.
 */
#include "dict/MyNoteAddDialog.h"

#include "bookmark/MyBookmarkCategoryAddDialog.h"
#include "db/MyDbItem.h"
#include "db/MyDbTransaction.h"
#include "db/MyBibleDb.h"
#include "db/MyDictDbSQL.h"
#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/MyBiblePanelInterface.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyStackMainPanel.h"
#include "uiutil/MyAlert.h"
#include "uiutil/MyButtonBlue.h"
#include "uiutil/MyButtonCream.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/ComboBox.h"
#include "uiutilandroid/EditText.h"
#include "uiutilandroid/TextEditingController.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"
#include "util/MyDataStore.h"
#include "util/MyUtil.h"

#include <QDate>

namespace note_add_detail {

// Pads to at least three digits: 7 becomes 007, while a longer number is kept whole.
QString three(qint64 n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

std::shared_ptr<TextView> label(const char* id)
{
    auto view = std::make_shared<TextView>();
    view->id = QString::fromLatin1(id);
    view->layout_height = View::WRAP_CONTENT;
    return view;
}

/// Whether the reference names a verse: book, chapter and verse given, and the
/// chapter and verse within the book as the Bible window's translation has it.
/// A translation without that book cannot tell, so it does not refuse.
bool isExistingVerse(const VerseParam& verse)
{
    // Rejects incomplete references before any translation is asked.
    if (verse.book < 1 || verse.book > 66 || verse.chapter < 1 || verse.verse < 1)
        return false;
    const QString code = MyBiblePanelInterface::instance().getSelectedBible();
    const auto bible = code.isEmpty() ? nullptr : std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(code));
    if (!bible)
        return true;
    const int lastChapter = bible->getLastChapter(verse.book);
    if (lastChapter < 1)
        return true;
    // With a last chapter of 50, chapter 51 is refused here, before its verses are asked for.
    if (verse.chapter > lastChapter)
        return false;
    const int lastVerse = bible->getLastVerse(verse.book, verse.chapter);
    // A last verse below 1 means the translation cannot tell, so the verse is accepted; with a
    // last verse of 31, verse 32 is refused.
    return lastVerse < 1 || verse.verse <= lastVerse;
}

} // namespace note_add_detail

namespace nad = note_add_detail;

MyNoteAddDialog::MyNoteAddDialog(std::shared_ptr<MyNoteAddListener> noteListener, std::shared_ptr<MyDictDbSQL> database,
                                 int entry)
    : okButton(std::make_shared<MyButtonBlue>()),
      cancelButton(std::make_shared<MyButtonCream>()),
      entryId(entry),
      db(std::move(database)),
      listener(std::move(noteListener)),
      categoryComboBox(std::make_shared<ComboBox>()),
      settingsButton(std::make_shared<MyToolBarButton>()),
      nameTextField(std::make_shared<EditText>()),
      categoryLabel(nad::label("categoryTextView")),
      nameLabel(nad::label("nameLabel"))
{
    verseHint = nad::label("verseHint");
    okButton->id = QStringLiteral("okButton");
    cancelButton->id = QStringLiteral("cancelButton");
    categoryComboBox->id = QStringLiteral("categoryComboBox");
    categoryComboBox->dropDownColor = LegacyExtensions::toColor(FontProperty::getProgramBackgroundBrighterColor());
    settingsButton->id = QStringLiteral("categorySettingsButton");
    nameTextField->id = QStringLiteral("nameTextField");
    setDesignedDialog();
}

MyNoteAddDialog::~MyNoteAddDialog() noexcept = default;

std::shared_ptr<MyNoteAddDialog> MyNoteAddDialog::open(std::shared_ptr<MyDictDbSQL> db, int entryId,
                                                       std::function<void(int)> onSaved)
{
    try {
        // Wraps the plain callback as a listener that passes on only the id; an empty callback is
        // allowed.
        auto listener = std::make_shared<MyNoteAddListener2>(
            [onSaved = std::move(onSaved)](const std::shared_ptr<MyDictDbSQL>&, int id) {
                if (onSaved)
                    onSaved(id);
            });
        auto dialog = std::make_shared<MyNoteAddDialog>(listener, std::move(db), entryId);
        dialog->show();
        return dialog;
    } catch (...) {
        MyUtil::msgError(std::current_exception());
        // The error has already been reported, so null only tells the caller that no dialog is
        // open.
        return nullptr;
    }
}

// Book 43, chapter 3, verse 16 gives 043.003.016, and a range up to verse 18 of that chapter adds
// .003.018. The padding makes the names sort as text in the order of the verses.
QString MyNoteAddDialog::commentaryName(const VerseParam& verse)
{
    QString name = nad::three(verse.book) + QLatin1Char('.') + nad::three(verse.chapter) + QLatin1Char('.') +
                   nad::three(verse.verse);
    if (verse.isEndExist())
        name += QLatin1Char('.') + nad::three(verse.endChapter) + QLatin1Char('.') + nad::three(verse.endVerse);
    return name;
}

// Holds the module code, so each database remembers its own last category.
QString MyNoteAddDialog::lastUsedKey() const
{
    return db->getDictModuleCode() + QStringLiteral("_CATEGORY_LAST_USED");
}

void MyNoteAddDialog::initState()
{
    MyDialog::initState();
    const bool commentary = db->isCommentary();
    const QString action = MyUtil::fordit2(entryId != 0 ? "Modify" : "New");
    setTitle(db->getDictModuleCode() + QStringLiteral(" - ") + action);
    // The dialog owns the buttons and they own their listeners, so a strong pointer in a listener
    // would keep the dialog alive for good. self gives null once the dialog is gone.
    std::weak_ptr<MyDialog> weak = weak_from_this();
    const auto self = [weak] { return std::static_pointer_cast<MyNoteAddDialog>(weak.lock()); };
    okButton->text = action;
    okButton->onClickListener = [self] {
        MyUtil::runGuarded([&] {
            if (auto dialog = self())
                dialog->operation_saveItem();
        });
    };
    cancelButton->text = MyUtil::fordit2("Cancel");
    cancelButton->onClickListener = [self] {
        if (auto dialog = self())
            MyUtil::launch(dialog->dismiss());
    };
    addDialogButton(okButton);
    addDialogButton(cancelButton, true);

    // The starting title.
    QString title;
    // The item's name is read first and, for a commentary, replaced by the readable reference when
    // one is stored. After a failure the title keeps what was read until then.
    if (entryId != 0) {
        try {
            if (auto item = db->getDbItem(entryId))
                title = item->getName();
            if (commentary)
                if (const auto verse = db->getCommentaryVerseParam(entryId); verse && verse->book > 0)
                    title = verse->getVerseParamText();
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    } else if (commentary) {
        if (const auto verse = MyBiblePanelInterface::instance().getCurrentVerse(); verse && verse->book > 0)
            title = verse->getVerseParamText();
    } else {
        title = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    }
    nameTextField->setText(title);
    // Selected, so what the user types replaces the reference rather than running on from it.
    nameTextField->textController->setSelection(0, int(title.size()));
    nameTextField->setSingleLine();
    nameTextField->textInputAction = TextInputAction::Done;
    nameTextField->layout_width = View::MATCH_PARENT;
    nameTextField->layout_weight = 1;
    // Installed after the starting title is set; the checkTitle call near the end of this method
    // judges that first text. Plain notes need no check while typing.
    if (commentary)
        nameTextField->onTextChanged = [self] {
            if (auto dialog = self())
                dialog->checkTitle();
        };
    nameLabel->setText(MyUtil::fordit2(commentary ? "Verse" : "Title") + QStringLiteral(": "));

    // A database without categories gets the default one.
    if (db->getPropertyTypeMaxId() < 1) {
        try {
            MyDbTransaction transaction(*db);
            db->setPropertyType(0, MyUtil::fordit2("Default"), 6, QStringLiteral("default_yellow"), 0,
                                QStringLiteral(""), -1);
            transaction.commit();
        } catch (...) {
            db->initCache();
            MyUtil::msgError(std::current_exception());
        }
    }
    // Comes after the default category is created, so that the new one is already in the list.
    loadCategories();
    if (entryId != 0) {
        const auto links = db->getItemProperties(entryId);
        // Only the first linked category is preselected, and an entry without links leaves the box
        // as it is.
        if (links->getRowCount() > 0)
            categoryComboBox->setSelectedItem(links->getIntegerValueAt(0, QStringLiteral("property_id")).value_or(0));
    } else {
        const int remembered =
            MyUtil::stringToInt(AppUtil::getSysDataDb()->getProperty(lastUsedKey(), QString()), 0);
        // Zero means nothing usable is remembered. A remembered category that no longer exists
        // leaves the box empty, so the user has to choose before saving; the first category is not
        // put in its place.
        if (remembered != 0) {
            if (categoryComboBox->getArrayAdapterCodePosition(remembered) >= 0)
                categoryComboBox->setSelectedItem(remembered);
            else
                categoryComboBox->selectedItem.reset();
        } else if (categoryComboBox->getCount() > 0) {
            categoryComboBox->setSelection(0);
        }
    }
    // Stored as soon as the user selects, so the choice is remembered even if the dialog is then
    // cancelled.
    categoryComboBox->onItemSelectedListener = [self] {
        MyUtil::runGuarded([&] {
            if (auto dialog = self())
                AppUtil::getSysDataDb()->setDbParameter(dialog->lastUsedKey(),
                                                        dialog->categoryComboBox->getSelectedItemCode().toString());
        });
    };
    settingsButton->setMyTooltipText(MyUtil::fordit2("Settings"));
    settingsButton->setImageDrawable(SpecUtil::getSettingsIcon(settingsButton.get()));
    settingsButton->onClickListener = [self] {
        MyUtil::runGuarded([&] {
            if (auto dialog = self()) {
                // The menu and the category dialog it opens give the keys back to what had them as they
                // opened: the title, where the user goes on typing, not this button.
                dialog->nameTextField->requestFocus();
                dialog->categorySettingsMenuChooser();
            }
        });
    };
    categoryLabel->setText(MyUtil::fordit2("Category_"));
    addDialogContent([this] { return layout_note_add_dialog(); });
    checkTitle();
    // The list can still be empty here, for example when the default category could not be
    // written. The category dialog is posted, so it does not open in the middle of initState, and
    // it is skipped if this dialog has closed meanwhile.
    if (categoryComboBox->getCount() == 0)
        MyUtil::post(
            [self] {
                MyUtil::runGuarded([&] {
                    if (auto dialog = self(); dialog && dialog->isShowing())
                        dialog->operation_newCategory();
                });
            },
            true);
}

std::shared_ptr<View> MyNoteAddDialog::layout_note_add_dialog()
{
    // Built once; later calls return the same view, so the controls are not placed into a second
    // layout.
    if (m_content)
        return m_content;
    auto column = std::make_shared<LinearLayout>();
    column->id = QStringLiteral("noteAddLayout");
    column->setOrientation(LinearLayout::VERTICAL);
    column->layout_width = View::MATCH_PARENT;
    column->setPadding(15, 15, 15, 15);
    auto categoryRow = std::make_shared<LinearLayout>();
    categoryRow->setOrientation(LinearLayout::HORIZONTAL);
    categoryRow->layout_width = View::MATCH_PARENT;
    categoryComboBox->layout_width = View::MATCH_PARENT;
    categoryComboBox->layout_weight = 1;
    categoryRow->children = {categoryComboBox, settingsButton};
    auto nameRow = std::make_shared<LinearLayout>();
    nameRow->setOrientation(LinearLayout::HORIZONTAL);
    nameRow->layout_width = View::MATCH_PARENT;
    nameRow->layout_marginTop = 10;
    nameLabel->layout_gravity = QStringLiteral("center_vertical");
    nameRow->children = {nameLabel, nameTextField};
    verseHint->layout_width = View::MATCH_PARENT;
    verseHint->layout_marginTop = 4;
    // Hidden until checkTitle has something to say.
    verseHint->setVisibility(View::GONE);
    column->children = {categoryLabel, categoryRow, nameRow, verseHint};
    m_content = column;
    return m_content;
}

// Returns false for a plain note without touching the button or the hint, so false means an
// invalid reference only for a commentary.
bool MyNoteAddDialog::checkTitle()
{
    if (!db->isCommentary())
        return false;
    VerseParam verse;
    verse.setVerseParamText(nameTextField->getText(), true);
    const bool ok = nad::isExistingVerse(verse);
    okButton->enabled = ok;
    // Separates two kinds of refusal: a well-formed reference that the translation lacks, and a
    // text that is no verse reference at all.
    const bool named = verse.book >= 1 && verse.book <= 66 && verse.chapter >= 1 && verse.verse >= 1;
    // A range keeps its end in the entry's name, but the entry is filed, listed and marked at its
    // first verse alone: the line says so before the user saves.
    const bool range = ok && verse.isEndExist();
    // For verses 16 to 18 of a chapter the entry is accepted and the hint names verse 16. A valid
    // single verse gets an empty text.
    verseHint->setText(range ? MyUtil::fordit2("The_note_is_filed_at_the_range_s_first_verse_") + QLatin1Char(' ') +
                                   VerseParam(verse.book, verse.chapter, verse.verse).getVerseParamText()
                       : ok    ? QString()
                       : named ? MyUtil::fordit2("This_version_does_not_contain_this_verse_")
                               : MyUtil::fordit2("I_could_not_find_a_verse_reference_"));
    // Hidden only for a valid single verse; a range keeps the button enabled but still shows its
    // line.
    verseHint->setVisibility(ok && !range ? View::GONE : View::VISIBLE);
    requestRefresh();
    return ok;
}

void MyNoteAddDialog::loadCategories()
{
    categoryComboBox->clearItems();
    const auto rows = db->getPropertyType(-1);
    for (int row = 0; row < rows->getRowCount(); ++row)
        categoryComboBox->addItem(rows->getIntegerValueAt(row, QStringLiteral("id")).value_or(0),
                                  rows->getStringValueAt(row, QStringLiteral("name")));
    // A selected id without a row is dropped, so operation_saveItem asks for a category instead of
    // linking the entry to one that is gone.
    if (categoryComboBox->selectedItem && categoryComboBox->getSelectedItemPosition() < 0)
        categoryComboBox->selectedItem.reset();
}

void MyNoteAddDialog::operation_newCategory()
{
    auto self = std::static_pointer_cast<MyNoteAddDialog>(shared_from_this());
    // The listener pointer points at this dialog's listener base but shares ownership with self,
    // so whoever holds it keeps this dialog alive.
    auto dialog = std::make_shared<MyBookmarkCategoryAddDialog>(
        db, std::shared_ptr<MyBookmarkCategoryAddListener>(self, static_cast<MyBookmarkCategoryAddListener*>(self.get())),
        0, 0);
    dialog->show();
}

void MyNoteAddDialog::operation_modifyCategory()
{
    // An empty selection converts to 0 and does nothing, as there is no category to change.
    const int id = categoryComboBox->getSelectedItemCode().toInt();
    if (id <= 0)
        return;
    auto self = std::static_pointer_cast<MyNoteAddDialog>(shared_from_this());
    auto dialog = std::make_shared<MyBookmarkCategoryAddDialog>(
        db, std::shared_ptr<MyBookmarkCategoryAddListener>(self, static_cast<MyBookmarkCategoryAddListener*>(self.get())),
        id, 0);
    dialog->show();
}

void MyNoteAddDialog::categorySettingsMenuChooser()
{
    std::weak_ptr<MyDialog> weak = weak_from_this();
    // Makes a menu handler that posts the action, so the action runs after the handler has
    // returned. The weak pointer drops it if the dialog is gone by then.
    const auto later = [weak](void (MyNoteAddDialog::*action)()) {
        return [weak, action] {
            MyUtil::post([weak, action] {
                MyUtil::runGuarded([&] {
                    if (auto dialog = std::static_pointer_cast<MyNoteAddDialog>(weak.lock()))
                        (dialog.get()->*action)();
                });
            });
        };
    };
    MyAlert alert(MyUtil::fordit2("Settings"), QString());
    alert.addButton(MyUtil::fordit2("New_category"), later(&MyNoteAddDialog::operation_newCategory));
    alert.addButton(MyUtil::fordit2("Modify_category"), later(&MyNoteAddDialog::operation_modifyCategory));
    alert.show();
}

void MyNoteAddDialog::operation_saveItem()
{
    const auto required = [](const char* field) {
        return MyUtil::fordit2("You_must_fill_in_this_field_") + QStringLiteral(" (") + MyUtil::fordit2(field) +
               QStringLiteral(")");
    };
    const int propertyId = categoryComboBox->getSelectedItemCode().toInt();
    // Both tests are needed: the box may have no selection, or a selection whose code is not a
    // positive number.
    if (!categoryComboBox->selectedItem || propertyId <= 0) {
        MyUtil::msgError2(required("Category"));
        return;
    }
    // Trimmed first, so a title of spaces alone counts as empty.
    QString name = nameTextField->getText().trimmed();
    if (name.isEmpty()) {
        nameTextField->requestFocus();
        MyUtil::msgError2(required("Title"));
        return;
    }
    const bool commentary = db->isCommentary();
    VerseParam verse;
    if (commentary) {
        // Checked again here, so saving does not depend on the state checkTitle last gave the OK
        // button.
        verse.setVerseParamText(name, true);
        if (!nad::isExistingVerse(verse)) {
            nameTextField->requestFocus();
            MyUtil::msgError2(required("Title"));
            return;
        }
        // From here on the padded key replaces what the user typed; it becomes the stored name.
        name = commentaryName(verse);
        // The search uses the first verse alone, so a range that starts at verse 16 clashes with
        // another entry at verse 16. Any result but -1 stops the save before something is written.
        if (db->getCommentaryItemId(int(verse.book), int(verse.chapter), int(verse.verse), entryId) != -1) {
            MyUtil::msgError2(MyUtil::fordit2("This_identification_already_exists_"));
            return;
        }
    }
    // Kept apart from entryId until the commit, so that after a failed save a new entry still
    // counts as new on the next try.
    int savedId = entryId;
    try {
        // The item, its verse, its category and its first text belong together: an exception on
        // the way leaves none of them stored.
        MyDbTransaction transaction(*db);
        // For a new entry the id is known only from this result, and the calls below need it to
        // attach their rows.
        savedId = db->setItem(entryId, name, -1);
        if (commentary)
            db->setCommentary(savedId, int(verse.book), int(verse.chapter), int(verse.verse));
        db->setItemProperty(savedId, propertyId);
        // Only a new entry is given this starting text with the current date; changing the title
        // or category leaves existing content alone.
        if (entryId == 0)
            db->setItemContent(savedId, QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")) +
                                            QStringLiteral("<br>"));
        transaction.commit();
    } catch (...) {
        // The ids of the rolled-back rows are not kept for a second try.
        db->initCache();
        MyUtil::msgError(std::current_exception());
        return;
    }
    // A separate block, because the entry is already committed: a failure in the listener or the
    // settings is reported but no longer undoes the save.
    try {
        // Set before the listener runs, so another save from this dialog would change the entry,
        // not add a second one.
        entryId = savedId;
        if (listener)
            listener->onMyNoteAddListener(db, savedId);
        // Stored here too, because the user may have saved with the preselected category without
        // ever touching the box.
        AppUtil::getSysDataDb()->setDbParameter(lastUsedKey(), QString::number(propertyId));
        MyUtil::launch(dismiss());
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

void MyNoteAddDialog::onMyBookmarkCategoryAddListener(int propertyId, int)
{
    try {
        // Reloaded before the selection, since a category that was just added is not in the list
        // yet and a renamed one still shows its old name.
        loadCategories();
        categoryComboBox->setSelectedItem(propertyId);
        requestRefresh();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}
