#pragma once

#include "bible/VerseParam.h"
#include "stackpanel/MyStackMainPanelBase.h"

#include <QPointer>
#include <QVariantList>

#include <array>

class AnimatedOpen;
class MyBibleDb;
class MyBookmarkListener2;
class MyDb;
class MyDictDbSQL;
class MySearchDataStore;
class MySearching;
class MyToolBarButton;
class QWidget;

// (open operation, get operation, sub-panel class) of every sub-panel kind.
#define MYSTACK_SUBPANEL_KINDS(X)                                                                                     \
    X(openMyStackBibleSubPanel, getMyStackBibleSubPanel, "MyStackBibleSubPanel")                                      \
    X(openMyBibleVerseChooserSubPanel, getMyBibleVerseChooserSubPanel, "MyBibleVerseChooserSubPanel")                 \
    X(openMyStackSearchStartSubPanel, getMyStackSearchStartSubPanel, "MyStackSearchStartSubPanel")                    \
    X(openMyStackSearchResultSubPanel, getMyStackSearchResultSubPanel, "MyStackSearchResultSubPanel")                 \
    X(openMyStackSearchGroupSubPanel, getMyStackSearchGroupSubPanel, "MyStackSearchGroupSubPanel")                    \
    X(openMyStackSearchAnalyzerSubPanel, getMyStackSearchAnalyzerSubPanel, "MyStackSearchAnalyzerSubPanel")           \
    X(openMyStackDictItemSubPanel, getMyStackDictItemSubPanel, "MyStackDictItemSubPanel")                             \
    X(openMyStackNoteItemEditSubPanel, getMyStackNoteItemEditSubPanel, "MyStackNoteItemEditSubPanel")                 \
    X(openMyStackBookmarkCategoryListSubPanel, getMyStackBookmarkCategoryListSubPanel,                                \
      "MyStackBookmarkCategoryListSubPanel")                                                                          \
    X(openMyStackBookmarkResultSubPanel, getMyStackBookmarkResultSubPanel, "MyStackBookmarkResultSubPanel")           \
    X(openMyStackHighlightCategoryListSubPanel, getMyStackHighlightCategoryListSubPanel,                              \
      "MyStackHighlightCategoryListSubPanel")                                                                         \
    X(openMyStackMapSubPanel, getMyStackMapSubPanel, "MyStackMapSubPanel")                                            \
    X(openMyDownloadActivity, getMyDownloadActivity, "MyDownloadActivity")                                            \
    X(openMySettingsActivity, getMySettingsActivity, "MySettingsActivity")                                            \
    X(openMyImportMp3BibleActivity, getMyImportMp3BibleActivity, "MyImportMp3BibleActivity")

/// The base of the concrete main panels: the title bar with its menu/back
/// and close buttons, the screen layout (title row, top sub-panel, panel
/// toolbar in split mode), one open and get operation per sub-panel kind, and
/// the panel's side drawer.
class MyStackMainPanel : public MyStackMainPanelBase {
public:
    MyStackMainPanel();
    ~MyStackMainPanel() noexcept override;

    QString scaffoldKey;
    std::array<std::shared_ptr<MyToolBarButton>, 7> panelToolbarButtons;

    void initState() override;
    QWidget* build(MyStackMainState* state) override;
    /// The panel's screen: title row, content row and drawer.
    QWidget* buildCustomWidget(MyStackMainState* state);
    void setTitleLayoutIcons();
    /// The strip of the seven panel buttons (split mode).
    QWidget* getToolbarPanelButtons(MyStackMainState* state);

    /// Brings the first stacked sub-panel of exactly that class to the top,
    /// or pushes a new one made with the arguments.
    MySubPanelPtr openSubPanel(const QString& subPanelClass, const QVariantList& args = {});
    MySubPanelPtr getSubPanel(const QString& subPanelClass) const { return getStackSubPanelByClass(subPanelClass); }
    MySubPanelPtr openMyStackDictDbListSubPanel(bool noteMode);
    MySubPanelPtr getMyStackDictDbListSubPanel() const { return getSubPanel(QStringLiteral("MyStackDictDbListSubPanel")); }
    MySubPanelPtr openMyStackHighlightResultSubPanel(int moduleId, const QString& moduleCode);
    MySubPanelPtr getMyStackHighlightResultSubPanel() const
    {
        return getSubPanel(QStringLiteral("MyStackHighlightResultSubPanel"));
    }
#define MYSTACK_DECLARE_KIND(open, get, cls)                                                                          \
    MySubPanelPtr open() { return openSubPanel(QStringLiteral(cls)); }                                                \
    MySubPanelPtr get() const { return getSubPanel(QStringLiteral(cls)); }
    MYSTACK_SUBPANEL_KINDS(MYSTACK_DECLARE_KIND)
#undef MYSTACK_DECLARE_KIND
    void closeMyStackDictItemSubPanel();
    void closeMyStackNoteItemEditSubPanel();
    /// Show or hide the previous and next chapter buttons of the stacked
    /// dictionary entry sub-panel (never of the note editor).
    void openDictChapterPopupWindow();
    void closeDictChapterPopupWindow();

    // ---- Requests addressed to this panel ----

    /// Without a split type: back to the Bible panel; with one: the Bible
    /// panel's window layout menu.
    QCoro::Task<> operation_BIBLE_PANEL();
    /// The Bible panel shows that chapter at that verse; then the Bible panel is selected.
    void operation_BIBLE_GO_TO_BIBLEPANEL_VERSE(int book, int chapter, int verse,
                                                std::shared_ptr<MySearching> searching = {});
    /// Shows the entry in this panel's dictionary entry sub-panel; nothing for -1.
    void operation_DICT_DISPLAY(const std::shared_ptr<MyDb>& dictDb, int entryId,
                                std::shared_ptr<MySearching> searching = {}, qint64 position = 0);
    /// Shows the entry in this panel's note editor; nothing for -1.
    void operation_DICT_EDIT(const std::shared_ptr<MyDb>& dictDb, int entryId, qint64 position = 0);
    /// The new-note dialog; a saved note opens in the note editor of the note panel.
    void operation_DICT_EDIT_NEW_DIALOG(const std::shared_ptr<MyDictDbSQL>& noteDb);
    void operation_BIBLE_ADD_TO_BOOKMARK(const VerseParam& verse, std::shared_ptr<MyBookmarkListener2> listener);
    void operation_BIBLE_ADD_TO_BOOKMARK2(std::shared_ptr<MySearchDataStore> rows,
                                          std::shared_ptr<MyBookmarkListener2> listener);
    void operation_SHOW_BUBBLE_VERSE(const VerseParam& verse, std::shared_ptr<MySearching> searching = {});
    void operation_SHOW_BUBBLE_COMPARE_VERSES(const VerseParam& verse, std::shared_ptr<MySearching> searching = {});
    void operation_SHOW_BUBBLE_DICT(const std::shared_ptr<MyDb>& dictDb, int entryId,
                                    std::shared_ptr<MySearching> searching = {});
    /// The Strong numbers of the verse as a result list; nothing without them.
    void operation_LOOK_UP_ALL_WORDS_IN_VERSE(const std::shared_ptr<MyBibleDb>& bibleDb, const VerseParam& verse,
                                              int rowHint = -1);
    void operation_INIT_SEARCH_RESULT(const std::shared_ptr<MyDb>& db, std::shared_ptr<MySearchDataStore> rows,
                                      const QString& title, int row);
    void operation_SEARCH_ALL(const QString& text);
    void operation_SEARCH_IN_DICTS(const QString& text);
    void operation_SEARCH_IN_BIBLES(const QString& text);
    void operation_SEARCH_PANEL_NEW();

    // The side drawer of this panel's screen.
    bool isDrawerOpen() const { return m_drawerOpen; }
    void openDrawer();
    void closeDrawer();
    bool isScreenBuilt() const { return m_scaffold != nullptr; }
    QWidget* scaffold() const { return m_scaffold.data(); }

protected:
    /// The plain area shown while the panel has no sub-panel.
    QWidget* emptyArea();

private:
    void placeDrawer();
    /// Opens the search start sub-panel, fills its field and searches with the filters.
    void searchInStartSubPanel(const QString& text, const QString& bibleFilter, const QString& dictFilter);

    QPointer<QWidget> m_scaffold;
    QPointer<QWidget> m_titleHost;
    QPointer<AnimatedOpen> m_animated;
    QPointer<QWidget> m_toolbarHost;
    QPointer<QWidget> m_drawerHost;
    QPointer<QWidget> m_drawerScrim;
    QPointer<QWidget> m_empty;
    bool m_drawerOpen = false;
    /// The menu button's own tooltip, put back when it stops being a back arrow.
    std::optional<QString> m_menuTooltip;
};
