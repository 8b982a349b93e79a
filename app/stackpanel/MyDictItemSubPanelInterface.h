#pragma once

#include <QString>

#include <memory>

class MySearching;

/// What the shell asks of a dictionary entry sub-panel (and of the note
/// editor, which is one): show an entry, and show or hide its previous and
/// next chapter buttons.
class MyDictItemSubPanelInterface {
public:
    virtual ~MyDictItemSubPanelInterface() noexcept = default;

    virtual void fillDictWithThisId2(int entryId, const QString& moduleCode, std::shared_ptr<MySearching> searching,
                                     qint64 position) = 0;
    /// An entry the New dialog has just made: filled as any entry; a note editor takes it out
    /// again when it is left without a word written.
    virtual void fillNewEntry(int entryId, const QString& moduleCode)
    {
        fillDictWithThisId2(entryId, moduleCode, nullptr, 0);
    }
    virtual void openChapterPopupWindow() = 0;
    virtual void closeChapterPopupWindow() = 0;
};
