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
    virtual void openChapterPopupWindow() = 0;
    virtual void closeChapterPopupWindow() = 0;
};
