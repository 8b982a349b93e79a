#pragma once

#include "bookmark/MyBookmarkCategoryAddListener.h"
#include "dict/MyNoteAddListener2.h"
#include "uiutil/MyDialog.h"

#include <functional>
#include <memory>

class ComboBox;
class EditText;
class MyButtonBlue;
class MyButtonCream;
class MyDictDbSQL;
class MyToolBarButton;
class TextView;
class VerseParam;

/// Creates a note or commentary entry, or changes the title and category of
/// one. In the commentary the title is the verse the entry belongs to.
class MyNoteAddDialog : public MyDialog, public MyBookmarkCategoryAddListener {
public:
    MyNoteAddDialog(std::shared_ptr<MyNoteAddListener> listener, std::shared_ptr<MyDictDbSQL> db, int entryId);
    ~MyNoteAddDialog() noexcept override;

    std::shared_ptr<MyButtonBlue> okButton;
    std::shared_ptr<MyButtonCream> cancelButton;
    int entryId;
    std::shared_ptr<MyDictDbSQL> db;
    std::shared_ptr<MyNoteAddListener> listener;
    std::shared_ptr<ComboBox> categoryComboBox;
    std::shared_ptr<MyToolBarButton> settingsButton;
    std::shared_ptr<EditText> nameTextField;
    std::shared_ptr<TextView> categoryLabel;
    std::shared_ptr<TextView> nameLabel;
    /// Under the verse field: why the new entry cannot be made yet.
    std::shared_ptr<TextView> verseHint;

    /// Opens the dialog; onSaved gets the saved entry's id.
    static std::shared_ptr<MyNoteAddDialog> open(std::shared_ptr<MyDictDbSQL> db, int entryId,
                                                 std::function<void(int entryId)> onSaved);

    void initState() override;
    bool checkTitle();
    void loadCategories();
    void operation_newCategory();
    void operation_modifyCategory();
    void categorySettingsMenuChooser();
    void operation_saveItem();
    void onMyBookmarkCategoryAddListener(int propertyId, int itemId) override;

    /// The stored name of a commentary entry's verse: 043.003.016, with a
    /// range end 043.003.016.003.018.
    static QString commentaryName(const VerseParam& verse);

private:
    QString lastUsedKey() const;
    std::shared_ptr<View> layout_note_add_dialog();
    std::shared_ptr<View> m_content;
};
