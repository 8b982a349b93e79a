#pragma once

#include "bible/VerseParam.h"

#include <QIcon>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class MyBibleDb;
class MyDb;
class MySearchDataStore;
class MyStackMainPanel;
class MyStackSubPanelInterface;
class MyTextInfo;

/// The seams through which the text views and their tap handling reach the
/// subsystems built around them: the Bible panel and its tools, the bubble
/// pop-up, the quick pop-up, the word-translate dialog, the search panels,
/// the map. Each subsystem installs its part; an empty hook does nothing
/// (and a question answers false / none).
struct MyBibleDictTextHooks {
    // ---- Bible panel state ----
    /// A display switch by its setting name ("DISPLAY_READER_BUBBLE",
    /// "DISPLAY_BIBLE_LOOKUP_MOUSE", "DISPLAY_READER_TRANSLATE",
    /// "DISPLAY_DICT_BUBBLE", "DISPLAY_DICT_TRANSLATE").
    std::function<bool(const QString& name)> displaySwitch;
    /// The running index of the Bible panel's current verse view.
    std::function<int()> currentViewIndex;
    /// A command of the Bible sub-panel: "BIBLE_PREV_CHAPTER",
    /// "BIBLE_NEXT_CHAPTER", "VERSE_NUMBER_QUICK_POPUP_CHOOSER" (with the tap).
    std::function<void(const QString& operation, const std::shared_ptr<MyTextInfo>& tap)> bibleOperation;
    /// Shows a chapter at a verse (book, chapter, verse) in the Bible sub-panel.
    std::function<void(const VerseParam& verse)> fillBibleWithOneChapter;
    /// Re-renders the tapped verse and rebuilds the main panel's screen.
    std::function<void(const std::shared_ptr<MyTextInfo>& tap)> refreshVerse;

    // ---- Highlight tool of the Bible sub-panel ----
    std::function<bool()> isHighlightPopupOpen;
    /// 1 background, 2 text colour, 3 bold, 4 italic, 5 underline, 6 icon.
    std::function<int()> highlightKind;
    std::function<quint32()> highlightBackgroundColor;
    std::function<quint32()> highlightForegroundColor;
    /// "ALL", "WORD" or "RANGE".
    std::function<QString()> highlightClickType;
    std::function<void(const std::shared_ptr<MyTextInfo>& tap, int kind, const QString& value, bool wholeVerse)>
        setHighlight;
    /// The completion that a range highlight leaves on the "Select_range" button, taken away.
    std::function<std::function<void()>()> takeHighlightRangeAction;

    // ---- Quick pop-up ----
    std::function<bool()> isQuickPopupActive;
    std::function<void()> closeQuickPopup;

    // ---- Bubble pop-up ----
    /// Composes the bubble text of a tap (sets tooltipStr and the looked-up
    /// modules); unset: the tap handler's tooltip text.
    std::function<void(MyTextInfo& tap, bool withLinks)> composeToolTipText;
    /// Creates the bubble dialog when needed, pushes a page and shows it.
    /// A page without a text composes its own content (icons).
    std::function<void(const std::shared_ptr<MyTextInfo>& tap, const std::optional<QString>& title,
                       const std::optional<QString>& html)>
        showBubble;

    // ---- Dialogs and panels ----
    std::function<void(const QString& word, const QString& next1, const QString& next2, const QString& language,
                       const std::optional<VerseParam>& verse, bool canBack)>
        openTranslateDialog;
    /// Shows a result table on the dictionary search panel (after it was
    /// selected); unset: that panel's search start sub-panel shows it.
    std::function<void(const std::shared_ptr<MyDb>& dict, const std::shared_ptr<MySearchDataStore>& rows,
                       const QString& title, int selectedRow)>
        initSearchResult;
    /// A search of the search start sub-panel: "SEARCH_IN_BIBLES", "SEARCH_IN_DICTS"
    /// or "SEARCH_ALL", on the Bible ("BIBLE") or dictionary ("DICT") search
    /// panel; unset: the registry's panel of that kind searches.
    std::function<void(const QString& panel, const QString& operation, const QString& text)> searchOperation;
    /// The suitable dictionary of a kind ("STRONG") for a key ("H1"); unset:
    /// the dictionary window's choice.
    std::function<std::shared_ptr<MyDb>(const QString& kind, const QString& key)> getSuitableDict;
    /// Hands the reading panel's current verse to the map when its map is
    /// built; unset: through the shell, when the registry's map panel has built its map.
    std::function<void()> passVerseToMap;
    /// A short message; unset: the program's toast.
    std::function<void(const QString& text, const QIcon& icon)> toast;
    /// The download offer of a module kind ("DICT", "CROSSREF"); unset: the shell's question.
    std::function<void(const QString& kind)> askToDownload;
    /// Tells the dictionary entry panel that its text was edited.
    std::function<void(const std::shared_ptr<MyStackSubPanelInterface>& panel)> notifyEditTextChanged;
};

/// The one set of hooks of the text views.
MyBibleDictTextHooks& myBibleDictTextHooks();

/// A short message through the hooks.
void myBibleDictToast(const QString& text, const QIcon& icon = QIcon());
/// The download offer of a module kind ("DICT", "CROSSREF") through the hooks.
void myBibleDictAskToDownload(const QString& kind);
/// Composes the bubble text of a tap through the hooks.
void myBibleDictComposeToolTip(MyTextInfo& tap, bool withLinks = true);
/// The suitable dictionary of a kind for a key through the hooks, or none.
std::shared_ptr<MyDb> myBibleDictSuitableDict(const QString& kind, const QString& key);
/// The search of a search panel through the hooks.
void myBibleDictSearchOperation(const QString& panel, const QString& operation, const QString& text);
/// A result table on the dictionary search panel through the hooks.
void myBibleDictInitSearchResult(const std::shared_ptr<MyDb>& dict, const std::shared_ptr<MySearchDataStore>& rows,
                                 const QString& title, int selectedRow);
/// The reading panel's verse handed to a built map through the hooks.
void myBibleDictPassVerseToMap();
