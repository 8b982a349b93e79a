#pragma once

#include "bookmark/MyBookmarkCategoryAddListener.h"

#include "bible/VerseParam.h"
#include "db/MyUserDataEvents.h"
#include "uiutil/MyDialog.h"

#include <QString>

#include <memory>
#include <optional>

class ComboBox;
class MyBookmarkListener;
class MyButtonBlue;
class MyButtonCream;
class MyDataStore;
class MyDictDbSQL;
class MyToolBarButton;
class TextView;

/// Files one verse, or every verse of a table, into a verse-list category or
/// takes them out of it, and manages the categories (new, modify, delete).
/// The listener is told after the lists changed.
class MyBookmarkAddDialog : public MyDialog, public MyBookmarkCategoryAddListener {
public:
    /// A verse with a range end becomes a table of its verses. An initial
    /// category of -1 takes "CATEGORY_LAST_USED", 0 the first category.
    MyBookmarkAddDialog(std::shared_ptr<MyBookmarkListener> listener, std::optional<VerseParam> verse,
                        std::shared_ptr<MyDataStore> table, qint64 initialCategoryId);
    ~MyBookmarkAddDialog() noexcept override;

    /// Opens a new dialog; a failure (an unreadable database) is shown, not raised.
    static std::shared_ptr<MyBookmarkAddDialog> open(std::shared_ptr<MyBookmarkListener> listener,
                                                     std::optional<VerseParam> verse,
                                                     std::shared_ptr<MyDataStore> table, qint64 initialCategoryId);

    std::shared_ptr<MyButtonBlue> okButton;
    std::shared_ptr<MyButtonBlue> deleteButton;
    std::shared_ptr<MyButtonCream> cancelButton;
    std::optional<VerseParam> verseParam;
    /// Rows with the integer columns "BOOK", "CHAPTER" and "VERSE".
    std::shared_ptr<MyDataStore> dataStore;
    QString verseText;
    /// Items: code the category (item) id, text its display line.
    std::shared_ptr<ComboBox> categoryComboBox;
    std::shared_ptr<TextView> verseTextView;
    std::shared_ptr<MyToolBarButton> settingsButton;
    std::shared_ptr<MyDictDbSQL> db;
    /// Follows a category the sync gives a new id while the dialog is open.
    MyUserDataEvents::Subscription categoryMoves;
    std::shared_ptr<MyBookmarkListener> listener;
    /// Set once the category dialog saved a category.
    bool changed = false;
    std::shared_ptr<TextView> categoryTextView;
    std::shared_ptr<TextView> verseLabelTextView;
    qint64 initialCategoryId;

    void initState() override;
    void loadCategories();
    void categoryComboBoxEnabled();
    std::shared_ptr<View> layout_bookmark_add_dialog();
    void categorySettingsMenuChooser();
    void newCategoryButtonClicked();
    void modifyCategoryButtonClicked();
    void deleteCategoryButtonClicked();
    void okButtonClicked();
    void deleteButtonClicked();
    void cancelButtonClicked();
    void onMyBookmarkCategoryAddListener(int propertyId, int itemId) override;
    /// The category that was oldId is now newId: the lines and the choice follow it.
    void categoryMoved(qint64 oldId, qint64 newId);

    /// The selected category's id; none when nothing is selected.
    std::optional<int> selectedCategoryId() const;

private:
    struct Place {
        int book;
        int chapter;
        int verse;
    };
    /// The verses to file or take out; with skipInvalid, table rows with a
    /// part 0 or less are left out.
    QList<Place> collectVerses(bool skipInvalid);
    /// Takes the verses out of the category and, with insert, puts them in
    /// again; one transaction, rolled back on a failure.
    void writeVerses(int categoryId, const QList<Place>& verses, bool insert);
    /// Tells the listener, remembers the category, refreshes and closes.
    void finish(int categoryId);
    void selectCategory(std::optional<int> id);

    std::shared_ptr<View> m_content;
};
