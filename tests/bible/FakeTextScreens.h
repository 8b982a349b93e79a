/*
 * Lets one object answer for eight screen interfaces, so that a test can watch any call a text
 * view makes to its surroundings. A test calls install, assigns the function members it cares
 * about, runs the text view, and calls uninstall at the end. The overrides look at the function
 * members at the moment of the call, so these may be set or exchanged before or after install.
 * Since install registers the object's own address, uninstall has to run while the object still
 * exists.
 */
#pragma once
// The screens around the text views as one fake: each call goes to the test's
// function when it set one, else to the screen's stand-in (which answers none
// and does nothing). The shell's part records toasts and download offers.

#include "stackpanel/MyBiblePanelNull.h"
#include "stackpanel/MyBubbleNull.h"
#include "stackpanel/MyDictPanelNull.h"
#include "stackpanel/MyHighlightToolNull.h"
#include "stackpanel/MyMapPanelNull.h"
#include "stackpanel/MySearchPanelNull.h"
#include "stackpanel/MyShellInterface.h"
#include "stackpanel/MyTranslateDialogNull.h"

#include <QStringList>

#include <functional>

class FakeTextScreens : public MyBiblePanelNull,
                        public MyDictPanelNull,
                        public MyHighlightToolNull,
                        public MyBubbleNull,
                        public MyTranslateDialogNull,
                        public MySearchPanelNull,
                        public MyMapPanelNull,
                        public MyShellInterface {
public:
    /// Hands every interface the text views call to this fake.
    void install()
    {
        // The same object is registered under each interface. A second fake that calls install
        // takes the place of the first one everywhere.
        MyBiblePanelInterface::setInstance(this);
        MyDictPanelInterface::setInstance(this);
        MyHighlightToolInterface::setInstance(this);
        MyBubbleInterface::setInstance(this);
        MyTranslateDialogInterface::setInstance(this);
        MySearchPanelInterface::setInstance(this);
        MyMapPanelInterface::setInstance(this);
        MyShellInterface::setInstance(this);
    }
    /// Puts the stand-ins (and the shell's own services) back.
    static void uninstall()
    {
        MyBiblePanelInterface::setInstance(nullptr);
        MyDictPanelInterface::setInstance(nullptr);
        MyHighlightToolInterface::setInstance(nullptr);
        MyBubbleInterface::setInstance(nullptr);
        MyTranslateDialogInterface::setInstance(nullptr);
        MySearchPanelInterface::setInstance(nullptr);
        MyMapPanelInterface::setInstance(nullptr);
        MyShellInterface::setInstance(nullptr);
    }

    // Bible panel and dictionary panel (both answer the display switches).
    std::function<bool(const QString& name)> onDisplaySwitch;
    // The functions that return a value decide what the text view is told; the void ones only let
    // the test see the call.
    std::function<int()> onCurrentViewIndex;
    std::function<void(const QString& operation, const std::shared_ptr<MyTextInfo>& tap)> onBibleOperation;
    std::function<void(const VerseParam& verse)> onFillBibleWithOneChapter;
    std::function<bool()> onIsQuickPopupActive;
    std::function<void()> onCloseQuickPopup;
    // Highlight tool.
    std::function<bool()> onIsHighlightPopupOpen;
    std::function<int()> onHighlightKind;
    std::function<quint32()> onHighlightBackgroundColor;
    std::function<QString()> onHighlightClickType;
    std::function<void(const std::shared_ptr<MyTextInfo>& tap, int kind, const QString& value, bool all)>
        onSetHighlight;
    std::function<void(const std::shared_ptr<MyTextInfo>& tap)> onRefreshVerse;
    // Bubble, translate dialog, search, map.
    std::function<void(MyTextInfo& tap, bool withLinks)> onComposeToolTipText;
    // Title and text are optional, so a function can tell a missing title from an empty one.
    std::function<void(const std::shared_ptr<MyTextInfo>& tap, const std::optional<QString>& title,
                       const std::optional<QString>& html)>
        onShowBubble;
    std::function<void(const QString& word, const QString& next1, const QString& next2, const QString& language,
                       const std::optional<VerseParam>& verse, bool canBack)>
        onOpenTranslateDialog;
    std::function<void(const QString& panel, const QString& operation, const QString& text)> onSearchOperation;
    std::function<void()> onPassVerseToMap;

    // Both lists keep the order of the calls and grow for as long as the object lives; uninstall
    // does not clear them.
    QStringList toasts;
    QStringList downloadsAsked;

    // An unset function tests as false, so the second half is skipped; calling an empty
    // std::function would throw. Without a function each display switch therefore reads as off.
    // The one override serves both panels that declare this method.
    bool displaySwitch(const QString& name) override { return onDisplaySwitch && onDisplaySwitch(name); }
    // With no function set, the text view is told that it is view 0.
    int currentViewIndex() override { return onCurrentViewIndex ? onCurrentViewIndex() : 0; }
    void bibleOperation(const QString& operation, const std::shared_ptr<MyTextInfo>& tap) override
    {
        if (onBibleOperation)
            onBibleOperation(operation, tap);
    }
    void fillBibleWithOneChapter(const VerseParam& verse) override
    {
        if (onFillBibleWithOneChapter)
            onFillBibleWithOneChapter(verse);
    }
    // Reads as closed unless a test says otherwise, so code that depends on an open popup needs
    // this function set.
    bool isQuickPopupActive() override { return onIsQuickPopupActive && onIsQuickPopupActive(); }
    void closeQuickPopup() override
    {
        if (onCloseQuickPopup)
            onCloseQuickPopup();
    }
    bool isHighlightPopupOpen() override { return onIsHighlightPopupOpen && onIsHighlightPopupOpen(); }
    int highlightKind() override { return onHighlightKind ? onHighlightKind() : 0; }
    // Kind and colour both fall back to 0 and the click type to an empty string, so a test of
    // highlighting has to supply the values it relies on.
    quint32 highlightBackgroundColor() override
    {
        return onHighlightBackgroundColor ? onHighlightBackgroundColor() : 0;
    }
    QString highlightClickType() override { return onHighlightClickType ? onHighlightClickType() : QString(); }
    void setHighlight(const std::shared_ptr<MyTextInfo>& tap, int kind, const QString& value, bool all) override
    {
        if (onSetHighlight)
            onSetHighlight(tap, kind, value, all);
    }
    void refreshVerse(const std::shared_ptr<MyTextInfo>& tap) override
    {
        if (onRefreshVerse)
            onRefreshVerse(tap);
    }
    void composeToolTipText(MyTextInfo& tap, bool withLinks) override
    {
        if (onComposeToolTipText)
            onComposeToolTipText(tap, withLinks);
        else
            MyBubbleNull::composeToolTipText(tap, withLinks);
    }
    void showBubble(const std::shared_ptr<MyTextInfo>& tap, const std::optional<QString>& title,
                    const std::optional<QString>& html) override
    {
        if (onShowBubble)
            onShowBubble(tap, title, html);
    }
    void openTranslateDialog(const QString& word, const QString& next1, const QString& next2, const QString& language,
                             const std::optional<VerseParam>& verse, bool canBack) override
    {
        if (onOpenTranslateDialog)
            onOpenTranslateDialog(word, next1, next2, language, verse, canBack);
    }
    void searchOperation(const QString& panel, const QString& operation, const QString& text) override
    {
        if (onSearchOperation)
            onSearchOperation(panel, operation, text);
    }
    // Result tables are dropped without a record; a test cannot observe them through this fake.
    void initSearchResult(std::shared_ptr<MyDb>, std::shared_ptr<MySearchDataStore>, const QString&, int) override { }
    void passVerseToMap() override
    {
        if (onPassVerseToMap)
            onPassVerseToMap();
    }
    // Only the text is kept; the icon is ignored.
    void toast(const QString& text, const QIcon&) override { toasts << text; }
    void askToDownload(const QString& kind) override { downloadsAsked << kind; }
    void offerNewerVersion(const QString&) override { }
    // Returns instead of ending the process, so the test goes on and the code after the call runs
    // as well.
    void exitProcess(int) override { }
};
