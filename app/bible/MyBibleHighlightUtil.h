#pragma once

#include "highlight/MyHighlightPosObj.h"
#include "highlight/MyHighlightSplit.h"

#include <QString>

#include <memory>
#include <optional>

class LinearLayout;
class MyBibleDb;
class MyQuickPopupWindow;
class MyStackBibleSubPanel;
class MyToolBarButton;
class MyToolBarColorButton;
class MyToolBarManager;
class PopupWindow;
class TextView;
class ViewState;

/// The highlight tool of a Bible sub-panel: the quick pop-up of kinds, the
/// pop-up toolbar that stays over the text while the user taps words, and
/// the rules that turn a tap into a stored or cleared highlight range.
class MyBibleHighlightUtil {
public:
    explicit MyBibleHighlightUtil(MyStackBibleSubPanel* subPanel);
    ~MyBibleHighlightUtil() noexcept;
    MyBibleHighlightUtil(const MyBibleHighlightUtil&) = delete;
    MyBibleHighlightUtil& operator=(const MyBibleHighlightUtil&) = delete;

    /// Borrowed: the sub-panel owns this tool.
    MyStackBibleSubPanel* myBibleSubPanel;
    /// Null while closed: taps then behave normally.
    std::unique_ptr<PopupWindow> popupWindow;
    std::shared_ptr<MyToolBarColorButton> backgroundColorButton;
    std::shared_ptr<MyToolBarColorButton> foregroundColorButton;
    /// tag1 holds the pending completion of a range (std::function<void()>) or nothing.
    std::shared_ptr<MyToolBarButton> selectRangeButton;
    std::shared_ptr<MyToolBarButton> selectAllButton;
    std::shared_ptr<MyToolBarButton> wordButton;
    std::shared_ptr<MyToolBarManager> bibleHighlightPopupToolbarManager;
    /// 1 background, 2 text colour, 3 bold, 4 italic, 5 underline; 0 before the first opening.
    int highlightType = 0;
    /// "ALL", "WORD" or "RANGE".
    QString clickType;
    // The last stored selection, for the next range tap.
    std::shared_ptr<MyBibleDb> lastBibleDb;
    int lastRow = -1;
    int lastHighlightType = -1;
    int lastStart = 0;
    int lastEnd = 0;

    /// The quick pop-up of the five kinds at the current verse view.
    void operation_BIBLE_HIGHLIGHT_POPUP();
    /// Opens the toolbar for a kind (in "ALL" mode), closing an open one first.
    void openHighlightPopupWindow(const std::shared_ptr<ViewState>& state, int kind);
    void setHighlightClickType(const QString& type);
    /// Dismisses the given pop-up, or the open one; nothing when neither exists.
    void closeHighlightPopupWindow(PopupWindow* popup = nullptr);
    bool isPopupOpen() const { return popupWindow != nullptr; }
    /// Applies the kind at the tapped place of the current verse view, or to
    /// the whole verse; a null value or a tap on highlighted text clears.
    void setHighlight(int kind, const QString& value, bool wholeVerse = false);
    /// Converts, stores and remembers one selection of shown positions first to last.
    void setHighlight2(const std::shared_ptr<MyBibleDb>& bible, int row, int kind, const QString& value, int first,
                       int last, bool wholeVerse);
    /// The position in the verse's own text of a shown position; -1 and -1
    /// inside an inserted mark unless forced.
    MyHighlightPosObj convertHighlightSelectionToWordPos(int position, bool force) const;
    /// The swatch colours (ARGB); 0 when the swatch has none.
    quint32 getHighlightForegroundColor() const;
    quint32 getHighlightBackgroundColor() const;

    /// Sets the shell's and the text views' hooks that reach the Bible
    /// panel's highlight tool.
    static void installHooks();
    /// The tool of the Bible panel's Bible sub-panel, or null.
    static MyBibleHighlightUtil* ofBiblePanel();

private:
    std::shared_ptr<ViewState> m_popupState;
    /// The pop-up's content: the line saying what to click, over the toolbar.
    std::shared_ptr<LinearLayout> m_popupContent;
    std::shared_ptr<TextView> m_hint;
    /// The quick pop-up of kinds while it is shown (the pop-up class only remembers it).
    std::shared_ptr<MyQuickPopupWindow> m_kindPopup;
    std::shared_ptr<int> m_life = std::make_shared<int>(0);

    void showPopupWindow();
    void redrawPopupWindow();
    /// The next range tap starts a range instead of ending one.
    void forgetRangeStart();
    void chooseSwatchColor(const std::shared_ptr<MyToolBarColorButton>& swatch, bool foreground);
    /// Whether a stored range of the list touches the word positions of the shown positions from to to.
    bool touchesStored(const MyHighlightList& stored, int row, int from, int to) const;
};
