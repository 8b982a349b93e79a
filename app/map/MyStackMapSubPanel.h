#pragma once

#include "bible/MyBibleVerseChooserListener.h"
#include "bible/VerseParam.h"
#include "stackpanel/MyMapSubPanelInterface.h"
#include "stackpanel/MyStackSubPanelInterface.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class EditText;
class LinearLayout;
class MyButtonBrown;
class MyDataStore;
class MyExpandableListView;
class MyMapDb;
class MyMapExpandableListAdapter;
class MyMapInternalPanel;
class MyStackMainPanel;
class MyToolBarButton;
class MyToolBarManager;
class SVGDoc;
class View;
class ViewState;

/// The map window's one sub-panel: the map view with its toolbar, and the
/// three lists shown in OK/Cancel dialogs: layers, the chapter's places and
/// the place search.
class MyStackMapSubPanel : public MyStackSubPanelInterface,
                           public MyMapSubPanelInterface,
                           public MyBibleVerseChooserListener,
                           public std::enable_shared_from_this<MyStackMapSubPanel> {
public:
    explicit MyStackMapSubPanel(MyStackMainPanel* mainPanel);
    ~MyStackMapSubPanel() noexcept override;

    /// Setting: "false" once the user turned the relief off in the layer tree.
    static inline const QString kReliefShownKey = QStringLiteral("LAST_MAP_RELIEF_SHOWN");

    // The state others read: the map view, the lists and layers, the verse.
    const std::shared_ptr<MyMapInternalPanel>& getMapInternalPanel() const { return mapInternalPanel; }
    /// The table of the last search's hits; VISIBLE marks those ticked.
    const std::shared_ptr<MyDataStore>& getSearchDS() const { return searchDS; }
    const std::shared_ptr<MyMapExpandableListAdapter>& getChapterAdapter() const { return chapterAdapter; }
    /// The layer tree's list; null until the layers are first built.
    const std::shared_ptr<MyMapExpandableListAdapter>& getLayersAdapter() const { return layersAdapter; }
    /// The "Chapter" layer; null without a "BibleMaps" module.
    const std::shared_ptr<SVGDoc>& getOneChapterSVGDoc() const { return oneChapterSVGDoc; }
    /// The layer whose places the "Chapter" layer copies; null without a "BibleMaps" module.
    const std::shared_ptr<SVGDoc>& getPlacesSVGDoc() const { return placesSVGDoc; }
    /// The verse the map follows; none before the first.
    const std::optional<VerseParam>& getVerseParam() const { return verseParam; }

    // The sub-panel interface.
    QString getSubPanelClassName() const override { return QStringLiteral("MyStackMapSubPanel"); }
    QWidget* getStackSubPanelContentLayout(ViewState* state) override;
    QString getStackSubPanelTitle() override;
    void fillStackSubPanelTitleLayout() override;
    void changeNightMode() override;
    void changeOrientation();
    void initMapToolbar();
    void toolbarVisibility() override;

    // What the shell asks of the map.
    bool isMapBuilt() const override { return isTreeInited; }
    bool isMapPositioned() const override;
    QPoint getMapPosition() const override;
    void setZoom(int level) override;
    void setMapPosition2(QPoint position) override;
    void invalidate() override;
    bool hasReliefTileSource() const override;

    /// True when no Bible is installed, after asking whether to download one: a verse
    /// of the map then has nowhere to be shown.
    static bool askForABibleWhenNone();

    void operation_MAP_ZOOM_IN();
    void operation_MAP_ZOOM_OUT();
    void operation_MAP_REFRESH();
    void operation_MAP_SEARCH();
    void operation_MAP_CHAPTER();
    void operation_MAP_LAYERS();
    void operation_BIBLE_VERSE_CHOOSER();
    void operation_BIBLE_PREV_CHAPTER();
    void operation_BIBLE_NEXT_CHAPTER();
    void operation_BIBLE_GO_TO_BIBLEPANEL_VERSE();
    /// Applies the check marks of the list that the dialog showed.
    QCoro::Task<> onMyMapDialogOkListener(std::shared_ptr<View> view);
    void onMyBibleVerseChooserListener(int parallelMode, const QString& bibleType1, const QString& bibleType2,
                                       const QString& bibleType3, const QString& bibleType4, int book, int chapter,
                                       int verse) override;

    // The layers.
    QCoro::Task<> initTree() override;
    static void initTreeSVGDocFromMapDb(const std::shared_ptr<MyMapDb>& mapDb, const std::shared_ptr<SVGDoc>& layer,
                                        int layerId, const QString& languageCode);

    // The places of the chapter.
    QCoro::Task<> setMapOnlyOneChapterVerseParam(VerseParam verse, bool flag) override;
    /// Fits zoom and position to the places of the layers (keepView: leave them when the places are in view);
    /// false when the layers have no placed place or the view no tile source, which leaves the view as it was.
    bool setZoomAndPosition(const std::vector<std::shared_ptr<SVGDoc>>& layers, bool keepView);
    /// The box of the Bible lands, from the Nile's delta to Damascus, that a map opened on a
    /// chapter without places is fitted to: two unnamed places at its corners.
    static std::shared_ptr<SVGDoc> bibleLands();
    /// The view got its size for the first time: a fitting made before, on
    /// the assumed size, is made again on the real one.
    void fitAgainOnTheRealSize();
    void fillchapterTable();
    /// A new empty place table: VISIBLE, TEXT, SVGDOC, SVGCIRCLEELEMENT, SVG_ELEM_ID.
    static std::shared_ptr<MyDataStore> getMapDataStore();
    void setTitleText();
    /// The title for a verse ("  -  " without one).
    static QString titleTextOf(const std::optional<VerseParam>& verse);
    /// The chapter after (or before) the verse in the translation; none when there is no such step.
    static std::optional<VerseParam> chapterStep(class MyBibleDb& bible, const VerseParam& verse, bool next);

    // The place search.
    void doSearch();
    /// The hits of an expression in the layers (all but the "Chapter" layer).
    static std::shared_ptr<MyDataStore> searchPlaces(const QString& expression,
                                                     const std::vector<std::shared_ptr<SVGDoc>>& layers,
                                                     const std::shared_ptr<SVGDoc>& chapterLayer,
                                                     const QString& languageCode);
    /// The places whose names (or other spellings) are nearest to the expression's letters,
    /// accents, case, hyphens and blanks aside: a few slips away at most, nearest first.
    static std::shared_ptr<MyDataStore> similarPlaces(const QString& expression,
                                                      const std::vector<std::shared_ptr<SVGDoc>>& layers,
                                                      const std::shared_ptr<SVGDoc>& chapterLayer,
                                                      const QString& languageCode);

private:
    std::shared_ptr<MyMapInternalPanel> mapInternalPanel;
    std::shared_ptr<LinearLayout> mapLayout;
    std::shared_ptr<MyToolBarButton> layersButton;
    std::shared_ptr<MyToolBarButton> chapterButton;
    std::shared_ptr<MyToolBarButton> searchButton;
    std::shared_ptr<MyToolBarButton> refreshButton;
    std::shared_ptr<MyToolBarButton> zoomInButton;
    std::shared_ptr<MyToolBarButton> zoomOutButton;
    std::shared_ptr<MyToolBarButton> goToVerseButton;
    std::shared_ptr<MyToolBarButton> verseChooserButton;
    std::shared_ptr<MyToolBarButton> nextChapterButton;
    std::shared_ptr<MyToolBarButton> prevChapterButton;
    std::shared_ptr<EditText> searchEditText;
    std::shared_ptr<MyButtonBrown> startSearchButton;
    std::shared_ptr<LinearLayout> searchLayout;
    std::shared_ptr<MyMapExpandableListAdapter> searchAdapter;
    std::shared_ptr<MyExpandableListView> searchListView;
    std::shared_ptr<MyDataStore> searchDS;
    std::shared_ptr<LinearLayout> chapterLayout;
    std::shared_ptr<MyMapExpandableListAdapter> chapterAdapter;
    std::shared_ptr<MyExpandableListView> chapterListView;
    std::shared_ptr<MyMapExpandableListAdapter> layersAdapter;
    std::shared_ptr<MyExpandableListView> layersListView;
    std::shared_ptr<SVGDoc> oneChapterSVGDoc;
    std::shared_ptr<SVGDoc> placesSVGDoc;
    std::optional<VerseParam> verseParam;
    bool isTreeInited = false;
    std::shared_ptr<LinearLayout> mainLayout;
    MyStackMainPanel* mainPanel = nullptr;
    std::shared_ptr<MyToolBarManager> toolBarManager;
    QString iconPropertyPrefix = QStringLiteral("ICON_MAPPANEL_");
    /// The last dialog shown; a new search refreshes it.
    std::shared_ptr<class MyMapDialog> lastDialog;

    void makeToolbar();
    void makeSearchForm();
    void showDialog(const QString& titleKey, std::shared_ptr<View> view);
    /// Runs an action; a failure goes to the error dialog.
    static void caught(const std::function<void()>& action);

    ViewState* m_state = nullptr;
    /// Counts verse followings; a later one wins over one still waiting.
    int m_followGeneration = 0;
    /// The last fitting, while the view had no size of its own yet.
    struct Fitting {
        std::vector<std::shared_ptr<SVGDoc>> layers;
        bool keepView = false;
    };
    std::optional<Fitting> m_fittingBeforeLayout;
    /// Set by every build of the layers: the next verse following fits the map, to the
    /// Bible lands when nothing of the verse is placed.
    bool m_fitAsOpened = true;
};
