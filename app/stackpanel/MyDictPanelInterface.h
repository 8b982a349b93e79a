#pragma once

#include <QString>

#include <functional>
#include <memory>

class MyDictDbSQL;
class MyDictPanelUtil;
class MyHistory;
class MyStackSubPanelInterface;

/// What other screens ask of the dictionary and note panels. The dictionary
/// subsystem serves it once its classes are registered; before that the null
/// object MyDictPanelNull answers.
class MyDictPanelInterface {
public:
    virtual ~MyDictPanelInterface() noexcept = default;

    /// The note panel's editor opens an entry of the personal commentary.
    virtual void editCommentary(int itemId) = 0;
    /// The dictionary chooser; chosen gets the chosen code (possibly empty).
    virtual void chooseDictionary(std::function<void(const QString& code)> chosen) = 0;

    /// A display switch of the dictionary panel by its setting name
    /// ("DISPLAY_DICT_BUBBLE", "DISPLAY_DICT_TRANSLATE"); false without the panel.
    virtual bool displaySwitch(const QString& name) = 0;
    /// Tells the dictionary entry panel that its text was edited.
    virtual void notifyEditTextChanged(const std::shared_ptr<MyStackSubPanelInterface>& panel) = 0;

    // ---- For the shell ----
    virtual std::shared_ptr<MyHistory> getLastDictHistory() = 0;
    /// Adds the open dictionary entry and note editor to the last-used history.
    virtual void addOpenEntriesToLastUsed() = 0;
    /// The note panel's editor stores its text; force stores an unchanged one too.
    virtual void saveNoteContent(bool force) = 0;
    /// The new-note dialog for a database (row id 0: a new note); onSaved
    /// gets the saved note's id. A cancelled dialog calls nothing.
    virtual void showNoteAddDialog(std::shared_ptr<MyDictDbSQL> noteDb, int rowId,
                                   std::function<void(int noteId)> onSaved) = 0;
    virtual void stopScroll() = 0;
    virtual void stopReading() = 0;
    /// The dictionary panel's state; none without the panel.
    virtual std::shared_ptr<MyDictPanelUtil> dictPanelUtil() = 0;

    /// The dictionary panel's services, or the null object.
    static MyDictPanelInterface& instance();
    /// Hands the callers the dictionary panel's services (not owned); null puts the null object back.
    static void setInstance(MyDictPanelInterface* panel);
};
