#pragma once

#include <QString>

#include <functional>
#include <memory>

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

    /// The dictionary panel's services, or the null object.
    static MyDictPanelInterface& instance();
    /// Hands the callers the dictionary panel's services (not owned); null puts the null object back.
    static void setInstance(MyDictPanelInterface* panel);
};
