#pragma once

#include "uiutilandroid/LinearLayout.h"
#include "util/MyVector.h"

#include <QString>

#include <memory>
#include <optional>

class MyBibleDictLayoutInterface2;
class MyBibleDictLayoutLazy;
class MyBibleDictText;
class MyBibleDictTextPopupMenuInterface;
class MyStackSubPanelInterface;
class MyTextInfo;

/// The column of verse or entry views of one screen: routes their gestures
/// to its owner, remembers the last touched view, finds verse views by index
/// or by verse and opens the bubble pop-up for a tap.
class MyBibleDictLayout : public LinearLayout {
public:
    using TextPtr = std::shared_ptr<MyBibleDictText>;
    using Rows = MyVector<MyVector<TextPtr>>;

    explicit MyBibleDictLayout(std::shared_ptr<MyBibleDictLayoutInterface2> tapInterface = nullptr,
                               bool isBibleLayout = false);
    ~MyBibleDictLayout() noexcept override;
    /// No callbacks, not a Bible layout; the owner sets tapInterface later.
    static std::shared_ptr<MyBibleDictLayout> fromEmpty();

    bool isBibleLayout = false;
    std::shared_ptr<MyBibleDictLayoutInterface2> tapInterface;
    /// The dictionary entry panel told about edits (held weakly: it holds the layout).
    std::weak_ptr<MyStackSubPanelInterface> dictItemSubPanel;
    std::weak_ptr<MyBibleDictTextPopupMenuInterface> popupMenuInterface;
    bool isForBubbleDialog = false;
    TextPtr lastTouchedText;
    /// The text views lay out their text only on screen or near it; the
    /// others are measured by estimate until they come near.
    bool lazyTextLayout = false;
    /// The view a scroll is about to bring up: laid out ahead of it.
    std::weak_ptr<MyBibleDictText> lazyFocus;

    /// Lays out the text views on screen and near it after the current
    /// event, keeping the text in view where it is.
    void requestLazyLayout();
    /// The same for a new fill: the screen first, the text around it when idle.
    void requestLazyLayoutScreenFirst();
    /// The same at once; how many views it laid out.
    int runLazyLayout();

    /// One plain, not selectable text view showing the HTML, with an optional view under it.
    void setText(const QString& html, std::shared_ptr<View> below = nullptr);
    void setTextEmpty() { setText(QString()); }

    /// The verse views (book above 0), one row per direct view or table row.
    Rows getBibleDictTextVector() const;
    /// None beyond the last index.
    TextPtr getBibleDictTextFromIndex(int index) const;
    /// -1 when the view is not listed.
    int getBibleDictTextIndex(const MyBibleDictText* view) const;
    int getBibleDictTextIndex(const TextPtr& view) const { return getBibleDictTextIndex(view.get()); }
    /// With a null module code the first view of the verse.
    /// The verse's text of that module; `occurrence` counts the columns that show the same module.
    TextPtr getBibleDictTextFromVerse(int book, int chapter, int verse, const QString& moduleCode = QString(),
                                      int occurrence = 0) const;
    /// In a Bible layout the Bible panel's current view, else the first.
    TextPtr getBibleDictText() const;

    /// Marks the verse views from one position to another in reading order, either way round;
    /// between rows of one column of a table, only the views of that column.
    void markVerses(const MyBibleDictText* from, int fromPos, const MyBibleDictText* to, int toPos);
    /// Marks every verse view whole.
    void markAllVerses();
    /// Drops every mark; false when there was none.
    bool clearMarks();
    bool hasMarks() const;
    /// Drops the marks and every selected range of the verse views; false when nothing was selected.
    bool clearSelections();
    /// The marked text as a reader copies it, one verse view a line; empty without marks.
    QString markedText() const;

    static void displayBibleBubble(const std::shared_ptr<MyTextInfo>& tap);
    static void displayDictBubble(const std::shared_ptr<MyTextInfo>& tap);
    void displayObjBubble(const std::shared_ptr<MyTextInfo>& tap);

    /// The short message of a Bible tap whose bubble text is empty ("" when none is shown).
    static QString emptyBubbleMessage(const MyTextInfo& tap);

    /// Says that every view's widget is in line with its view (a fill has
    /// just brought them in line): the next build brings only this layout's
    /// own widget in line, not all of the chapter's views once more.
    void childrenInLine() { m_childrenInLine = true; }

    ViewWidget* buildCustomWidget(ViewState* state) override;

private:
    std::unique_ptr<MyBibleDictLayoutLazy> m_lazyPass;
    bool m_childrenInLine = false;
};
