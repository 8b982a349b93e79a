#pragma once

#include "dict/MyStackDictItemSubPanel.h"

#include "db/MyUserDataEvents.h"

class MyBibleDictTextEdit;

/// The note editor: an entry sub-panel whose entry view is the rich-text
/// editor. Every way out of an entry stores its text first.
class MyStackNoteItemEditSubPanel : public MyStackDictItemSubPanel {
public:
    using MyStackDictItemSubPanel::MyStackDictItemSubPanel;

    QString getSubPanelClassName() const override { return QStringLiteral("MyStackNoteItemEditSubPanel"); }
    bool isNoteEditor() const override { return true; }

    void fillDictWithThisId2(int entryId, const QString& moduleCode, std::shared_ptr<MySearching> searching,
                             qint64 position) override;
    QString getStackSubPanelTitle() override;
    void fillStackSubPanelTitleLayout() override;
    QCoro::Task<> deactivateSubPanel() override;
    void saveContent(bool force = false) override;
    void fillNewEntry(int entryId, const QString& moduleCode) override;
    void beforeCloseSubPanel() override;

    void operation_NOTE_MENU();
    void operation_DICT_NOTE_DELETE();
    void operation_DICT_NOTE_PROPERTIES();
    void operation_BIBLE_COPYVERSES();

    std::shared_ptr<MyBibleDictTextEdit> getEditor() const;

private:
    void deleteEntry(int entryId, const QString& moduleCode);
    /// A new entry left as the New dialog made it (its date alone, nothing typed) goes again.
    void dropUntouchedNewEntry();
    /// Follows the shown entry when the sync gives it a new id or writes its text.
    void followEntryMoves();

    MyUserDataEvents::Subscription m_entryMoves;
    /// The entry the New dialog made for this editor, until the editor leaves it; -1 for none.
    int m_newEntryId = -1;
};
