#pragma once

#include "stackpanel/MyStackMainPanel.h"

#include <memory>

class MyDictPanelUtil;

/// The dictionary, commentary and e-book window: the list of installed
/// modules at the bottom of its stack, an entry above it, and the window's
/// own display switches.
class MyDictPanel : public MyStackMainPanel {
public:
    MyDictPanel();
    ~MyDictPanel() noexcept override;

    std::shared_ptr<MyDictPanelUtil> myDictPanelUtil;

    /// Registers the dictionary and note windows and their sub-panels and
    /// installs the hooks through which the rest of the program reaches them.
    static void registerClasses();
    /// Forgets what registerClasses installed (tests).
    static void releaseHooks();

    QString getClassName() const override { return QStringLiteral("MyDictPanel"); }
    QString getRouteName() const override { return QStringLiteral("/dict"); }
    QWidget* build(MyStackMainState* screenState) override;
    void fillTitleStackLayout() override;
    void checkRefreshPanel() override;
    void stopScroll();
    void stopReading();
    /// Stores the note being edited in this window's note editor, if any.
    void saveContent(bool force = false);
    /// Shows the commentary entry of the Bible panel's chapter when this window shows a
    /// commentary entry of another chapter; with `verseToo`, also when the Bible's verse has
    /// another entry in the same chapter (the Bible went there).
    void followBibleChapter(bool verseToo = false);
    /// Opens the entry of a commentary for the Bible panel's verse above what the
    /// window shows; false when the module is no commentary or has no such entry.
    bool showCommentaryAtBibleVerse(const std::shared_ptr<MyDb>& db);

    void operation_DISPLAY_DICT_BUBBLE_ON();
    void operation_DISPLAY_DICT_BUBBLE_OFF();
    void operation_DISPLAY_DICT_TRANSLATE_ON();
    void operation_DISPLAY_DICT_TRANSLATE_OFF();
    void operation_DISPLAY_DICT_BUBBLE_ALL_OFF();

protected:
    /// The title tooltip's last part.
    virtual QString windowTitleText() const;
};

/// The note window: a dictionary window whose list shows only the user
/// databases and whose entries open in the note editor.
class MyNotePanel : public MyDictPanel {
public:
    MyNotePanel();
    QString getClassName() const override { return QStringLiteral("MyNotePanel"); }
    QString getRouteName() const override { return QStringLiteral("/note"); }
    QWidget* build(MyStackMainState* screenState) override;
    void closeStackSubPanel(int index) override;

protected:
    QString windowTitleText() const override;
};
