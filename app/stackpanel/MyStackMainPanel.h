#pragma once

#include "stackpanel/MyStackMainPanelBase.h"

#include <QPointer>
#include <QVariantList>

#include <array>

class AnimatedOpen;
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

    /// Without a split type: back to the Bible panel; with one: the Bible
    /// panel's window layout menu.
    QCoro::Task<> operation_BIBLE_PANEL();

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

    QPointer<QWidget> m_scaffold;
    QPointer<QWidget> m_titleHost;
    QPointer<AnimatedOpen> m_animated;
    QPointer<QWidget> m_toolbarHost;
    QPointer<QWidget> m_drawerHost;
    QPointer<QWidget> m_empty;
    bool m_drawerOpen = false;
};
