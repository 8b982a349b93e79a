#pragma once

#include "stackpanel/MyDictPanelInterface.h"

/// The dictionary panel's stand-in while the dictionary subsystem is not
/// there: the chooser is a plain list of the installed dictionaries, the
/// editor is not available; each call is logged.
class MyDictPanelNull : public MyDictPanelInterface {
public:
    void editCommentary(int itemId) override;
    void chooseDictionary(std::function<void(const QString& code)> chosen) override;
    bool displaySwitch(const QString& name) override;
    void notifyEditTextChanged(const std::shared_ptr<MyStackSubPanelInterface>& panel) override;
    std::shared_ptr<MyHistory> getLastDictHistory() override;
    void addOpenEntriesToLastUsed() override;
    void saveNoteContent(bool force) override;
    void showNoteAddDialog(std::shared_ptr<MyDictDbSQL> noteDb, int rowId,
                           std::function<void(int noteId)> onSaved) override;
    void stopScroll() override;
    void stopReading() override;
    std::shared_ptr<MyDictPanelUtil> dictPanelUtil() override;
};
