/*
 * Builds the map's screen, a map view beside a toolbar, and ties its buttons, dialogs and stored
 * settings to that view. The constructor makes the views once, and the chapter, layers and search
 * dialogs show the same list objects each time they open. Opening the chapter or layers dialog
 * copies the map's state into the ticks of the rows. The OK handler tells the dialogs apart by the
 * view it is given and writes the ticks back to places, layers or search rows. Verse changes go
 * through setMapOnlyOneChapterVerseParam, a task that the click handlers launch and the OK handler
 * awaits.
 */
#include "map/MyStackMapSubPanel.h"

#include "bible/MyBiblePanel.h"
#include "bible/MyBiblePanelUtil.h"
#include "bible/MyBibleVerseChooserSubPanel.h"
#include "bible/MyStackBibleSubPanel.h"
#include "db/MyMapDb.h"
#include "db/MySysDataDbSQL.h"
#include "map/MyMapDialog.h"
#include "map/MyMapExpandableListAdapter.h"
#include "map/MyMapInternalPanel.h"
#include "map/MyMapTileServer.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyStackMainPanel.h"
#include "svg/SVGCircleElement.h"
#include "svg/SVGDoc.h"
#include "uiutil/MyButtonBrown.h"
#include "uiutil/MyExpandableListView.h"
#include "uiutil/MyTitleStackLayout.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutil/MyToolBarManager.h"
#include "uiutilandroid/EditText.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/TextView.h"
#include "util/MyCodeString.h"
#include "util/MyDataStore.h"
#include "util/MyReturn.h"
#include "util/MyUtil.h"

namespace {

QString mapText(const char* key) { return MyUtil::fordit2(QString::fromLatin1(key)); }

} // namespace

// Runs the action and shows whatever it throws as an error message, so that no exception leaves a
// click handler. It covers only what is thrown while the action itself runs: a launched task that
// goes on after a suspension is already outside this try block.
void MyStackMapSubPanel::caught(const std::function<void()>& action)
{
    try {
        action();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

// The order matters. The toolbar has to exist before mapLayout takes it in, and changeOrientation
// comes after both because it changes the two of them. The map view gets a plain pointer to this
// object, which the destructor takes back.
MyStackMapSubPanel::MyStackMapSubPanel(MyStackMainPanel* panel) : mainPanel(panel)
{
    makeToolbar();
    makeSearchForm();

    chapterListView = std::make_shared<MyExpandableListView>();
    chapterListView->id = QStringLiteral("mapChapterList");
    chapterAdapter = std::make_shared<MyMapExpandableListAdapter>(chapterListView.get());
    chapterListView->setAdapter(chapterAdapter);
    chapterListView->layout_width = View::MATCH_PARENT;
    chapterListView->layout_height = View::MATCH_PARENT;
    chapterListView->layout_weight = 1;
    chapterLayout = std::make_shared<LinearLayout>();
    chapterLayout->id = QStringLiteral("mapChapterLayout");
    chapterLayout->orientation = LinearLayout::VERTICAL;
    chapterLayout->addView(chapterListView);

    mapInternalPanel = std::make_shared<MyMapInternalPanel>(this);
    mapInternalPanel->layout_width = View::MATCH_PARENT;
    mapInternalPanel->layout_height = View::MATCH_PARENT;
    mapInternalPanel->layout_weight = 1;
    mapLayout = std::make_shared<LinearLayout>();
    mapLayout->id = QStringLiteral("mapLayout");
    mapLayout->orientation = LinearLayout::VERTICAL;
    mapLayout->layout_width = View::MATCH_PARENT;
    mapLayout->layout_height = View::MATCH_PARENT;
    mapLayout->layout_weight = 1;
    // The map is added before the toolbar, so the toolbar ends up below it in a vertical layout
    // and to its right in a horizontal one.
    mapLayout->addView(mapInternalPanel);
    mapLayout->addView(toolBarManager);
    mainLayout = std::make_shared<LinearLayout>();
    mainLayout->id = QStringLiteral("mapMainLayout");
    mainLayout->orientation = LinearLayout::VERTICAL;
    mainLayout->layout_width = View::MATCH_PARENT;
    mainLayout->layout_height = View::MATCH_PARENT;
    mainLayout->addView(mapLayout);

    changeOrientation();
    setTitleText();
}

MyStackMapSubPanel::~MyStackMapSubPanel() noexcept
{
    // A zoom step still running may hold the view past its sub-panel.
    if (mapInternalPanel)
        mapInternalPanel->detachMapSubPanel();
}

void MyStackMapSubPanel::makeToolbar()
{
    toolBarManager = std::make_shared<MyToolBarManager>();
    toolBarManager->id = QStringLiteral("mapToolbar");
    // Makes one button, stores it in the given field and adds it to the toolbar, so the order of
    // the calls below is the order on screen. The field is filled first because the icon function
    // needs the button's view. A guarded operation runs inside caught; an unguarded one lets its
    // exceptions out of the listener.
    const auto button = [this](std::shared_ptr<MyToolBarButton>& field, const char* id, const char* tooltip,
                               QIcon (*icon)(View*), void (MyStackMapSubPanel::*operation)(), bool guarded) {
        field = std::make_shared<MyToolBarButton>(mapText(tooltip));
        field->id = QString::fromLatin1(id);
        field->setImageDrawable(icon(field.get()));
        // A plain pointer, since a shared one could not be had while the constructor runs, and it
        // would also make a cycle: this object owns the button, and the button owns the listener.
        MyStackMapSubPanel* self = this;
        if (guarded)
            field->setOnClickListener([self, operation] { caught([self, operation] { (self->*operation)(); }); });
        else
            field->setOnClickListener([self, operation] { (self->*operation)(); });
        toolBarManager->addToolBarButton(field);
    };
    button(refreshButton, "mapRefreshButton", "Refresh", &SpecUtil::getRefreshIcon,
           &MyStackMapSubPanel::operation_MAP_REFRESH, true);
    button(chapterButton, "mapChapterButton", "Chapter", &SpecUtil::getMapChapterIcon,
           &MyStackMapSubPanel::operation_MAP_CHAPTER, true);
    button(layersButton, "mapLayersButton", "Layers", &SpecUtil::getMapLayersIcon,
           &MyStackMapSubPanel::operation_MAP_LAYERS, true);
    button(searchButton, "mapSearchButton", "Search", &SpecUtil::getMapSearchIcon,
           &MyStackMapSubPanel::operation_MAP_SEARCH, true);
    button(verseChooserButton, "mapVerseChooserButton", "Verse_chooser", &SpecUtil::getVerseChooserIcon,
           &MyStackMapSubPanel::operation_BIBLE_VERSE_CHOOSER, true);
    button(prevChapterButton, "mapPrevChapterButton", "Move_to_previous_chapter", &SpecUtil::getPrevChapterIcon,
           &MyStackMapSubPanel::operation_BIBLE_PREV_CHAPTER, true);
    button(nextChapterButton, "mapNextChapterButton", "Move_to_next_chapter", &SpecUtil::getNextChapterIcon,
           &MyStackMapSubPanel::operation_BIBLE_NEXT_CHAPTER, true);
    button(goToVerseButton, "mapGoToVerseButton", "Go_to_verse_in_the_main_panel", &SpecUtil::getBibleGoIcon,
           &MyStackMapSubPanel::operation_BIBLE_GO_TO_BIBLEPANEL_VERSE, true);
    button(zoomInButton, "mapZoomInButton", "Zoom_in", &SpecUtil::getMapZoomInIcon,
           &MyStackMapSubPanel::operation_MAP_ZOOM_IN, false);
    button(zoomOutButton, "mapZoomOutButton", "Zoom_out", &SpecUtil::getMapZoomOutIcon,
           &MyStackMapSubPanel::operation_MAP_ZOOM_OUT, false);
}

void MyStackMapSubPanel::makeSearchForm()
{
    auto label = std::make_shared<TextView>();
    label->setText(mapText("Expression_") + QLatin1Char(' '));
    label->layout_gravity = QStringLiteral("center_vertical|");
    searchEditText = std::make_shared<EditText>();
    searchEditText->id = QStringLiteral("mapSearchEdit");
    searchEditText->setSingleLine();
    searchEditText->layout_width = View::MATCH_PARENT;
    searchEditText->layout_weight = 1;
    startSearchButton = std::make_shared<MyButtonBrown>();
    startSearchButton->id = QStringLiteral("mapStartSearchButton");
    startSearchButton->text = mapText("Start_search");
    MyStackMapSubPanel* self = this;
    startSearchButton->setOnClickListener([self] { caught([self] { self->doSearch(); }); });
    // Submitting the text field takes the same path as the button, so both ways of starting a
    // search report errors alike.
    searchEditText->onSubmit = [self] { caught([self] { self->doSearch(); }); };
    auto row = std::make_shared<LinearLayout>();
    row->orientation = LinearLayout::HORIZONTAL;
    row->layout_width = View::MATCH_PARENT;
    row->addView(label);
    row->addView(searchEditText);
    row->addView(startSearchButton);

    searchListView = std::make_shared<MyExpandableListView>();
    searchListView->id = QStringLiteral("mapSearchList");
    searchAdapter = std::make_shared<MyMapExpandableListAdapter>(searchListView.get());
    searchListView->setAdapter(searchAdapter);
    // The list has its one group from the start, so the dialog can show the heading before a
    // search has been made.
    searchAdapter->addGroup(mapText("Search_results"));
    searchListView->layout_width = View::MATCH_PARENT;
    searchListView->layout_height = View::MATCH_PARENT;
    searchListView->layout_weight = 1;

    searchLayout = std::make_shared<LinearLayout>();
    searchLayout->id = QStringLiteral("mapSearchLayout");
    searchLayout->orientation = LinearLayout::VERTICAL;
    searchLayout->addView(row);
    searchLayout->addView(searchListView);
    // The OK handler keeps each result's tick in this store under VISIBLE, so the choice of places
    // lives here and not only in the rows of the list.
    searchDS = getMapDataStore();
}

QWidget* MyStackMapSubPanel::getStackSubPanelContentLayout(ViewState* state)
{
    m_state = state;
    return mainLayout->buildCustomWidget(state);
}

QString MyStackMapSubPanel::getStackSubPanelTitle() { return titleTextOf(verseParam); }

void MyStackMapSubPanel::fillStackSubPanelTitleLayout()
{
    // The title bar belongs to the main panel and is shared by its whole stack, so only the
    // sub-panel on top may write to it. shared_from_this also requires that this object is already
    // held by a shared pointer, which rules out a call from the constructor.
    if (!mainPanel || !mainPanel->isLastStackSubPanel(shared_from_this()))
        return;
    setTitleText();
    auto& title = mainPanel->titleBar->titleStackTextView;
    title->layout_width = View::WRAP_CONTENT;
    // The title takes the keyboard focus: its ring is drawn on the text's edge, clear of the letters.
    title->setPadding(6, 0, 6, 0);
    MyStackMapSubPanel* self = this;
    title->setOnClickListener([self] { caught([self] { self->operation_BIBLE_VERSE_CHOOSER(); }); });
}

void MyStackMapSubPanel::changeNightMode()
{
    toolBarManager->changeNightMode();
    // Each icon is coloured again from the button's base image, not from the picture now shown, so
    // repeated switches do not pile one colouring on another. A button added to the toolbar has to
    // be added to this list too, or it keeps the colours of the previous mode.
    for (const auto& b : {refreshButton, chapterButton, layersButton, searchButton, verseChooserButton,
                          prevChapterButton, nextChapterButton, goToVerseButton, zoomInButton, zoomOutButton})
        b->setImageDrawable(SpecUtil::getColorizedIcon(b->baseImage, b.get()));
    mapInternalPanel->invalidate();
}

// Puts the toolbar at the right edge in portrait mode and at the bottom otherwise. The layout is
// touched only when its direction really changes, so repeated calls with the same result leave the
// sizes as they are.
void MyStackMapSubPanel::changeOrientation()
{
    const bool portrait = MyToolBarManager::isToolbarPortrait();
    toolBarManager->changeOrientation2(portrait);
    if (portrait) {
        if (mapLayout->orientation != LinearLayout::HORIZONTAL) {
            mapLayout->setOrientation(LinearLayout::HORIZONTAL);
            toolBarManager->layout_width = View::WRAP_CONTENT;
            toolBarManager->layout_height = View::MATCH_PARENT;
            toolBarManager->setGravity(QStringLiteral("right"));
        }
    } else if (mapLayout->orientation != LinearLayout::VERTICAL || !toolBarManager->layout_width) {
        mapLayout->setOrientation(LinearLayout::VERTICAL);
        toolBarManager->layout_width = View::MATCH_PARENT;
        toolBarManager->layout_height = View::WRAP_CONTENT;
        toolBarManager->setGravity(QStringLiteral("bottom"));
    }
}

void MyStackMapSubPanel::initMapToolbar()
{
    // The minimum-size visibility scheme ties no map button to a property.
    toolbarVisibility();
}

void MyStackMapSubPanel::toolbarVisibility()
{
    // The per-button step hides nothing on the map: every button stays shown.
    for (const auto& b : {refreshButton, chapterButton, layersButton, searchButton, verseChooserButton,
                          prevChapterButton, nextChapterButton, goToVerseButton, zoomInButton, zoomOutButton})
        b->setVisibility(View::VISIBLE);
}

// These calls pass straight to the map view, which holds the position and the zoom; nothing is
// kept here that could fall out of step with it.
bool MyStackMapSubPanel::isMapPositioned() const { return mapInternalPanel->isPositioned(); }
QPoint MyStackMapSubPanel::getMapPosition() const { return mapInternalPanel->getMapPosition(); }
void MyStackMapSubPanel::setZoom(int level) { mapInternalPanel->setZoom(level); }
void MyStackMapSubPanel::setMapPosition2(QPoint position) { mapInternalPanel->setMapPosition2(position); }
void MyStackMapSubPanel::invalidate() { mapInternalPanel->invalidate(); }
// Looks at the list of sources, not at the one in use, so it answers whether a relief could be
// shown rather than whether one is on.
bool MyStackMapSubPanel::hasReliefTileSource() const { return !mapInternalPanel->getTileServerV().empty(); }

// Returns true when it has asked the user to download a Bible, and false when the registry lists
// at least one. A registry that does not exist yet counts as having none.
bool MyStackMapSubPanel::askForABibleWhenNone()
{
    const auto* registry = MyDbUtil::getInstance();
    if (registry && !registry->bibleCodeV.empty())
        return false;
    AppUIUtil::doYouLikeToDownloadBibles();
    return true;
}

void MyStackMapSubPanel::operation_MAP_ZOOM_IN()
{
    // Zooming by button holds to the middle of the view. Dividing by 2.0 keeps the half pixel of
    // an odd size: a width of 601 gives 300.5.
    const QPointF centre(mapInternalPanel->getWidth() / 2.0, mapInternalPanel->getHeight() / 2.0);
    MyUtil::launch(mapInternalPanel->zoomIn(centre));
}

void MyStackMapSubPanel::operation_MAP_ZOOM_OUT()
{
    const QPointF centre(mapInternalPanel->getWidth() / 2.0, mapInternalPanel->getHeight() / 2.0);
    MyUtil::launch(mapInternalPanel->zoomOut(centre));
}

void MyStackMapSubPanel::operation_MAP_REFRESH()
{
    // Without a verse the map has nothing to show again. With one, the Bible panel's current verse
    // wins, so a refresh also brings the map to where the reader is now; the map's own verse
    // serves only when there is no Bible panel.
    if (!verseParam)
        return;
    auto* bible = MyBiblePanel::getInstance();
    const VerseParam verse = bible ? bible->myBiblePanelUtil->getCurrentVerse() : *verseParam;
    MyUtil::launch(setMapOnlyOneChapterVerseParam(verse, true));
}

void MyStackMapSubPanel::showDialog(const QString& titleKey, std::shared_ptr<View> view)
{
    // The dialog gets a weak link back to this object. As lastDialog is held here, a shared link
    // would keep both alive for good. The view passed in is the one the OK handler later compares
    // with its own members.
    lastDialog = std::make_shared<MyMapDialog>(MyUtil::fordit2(titleKey), std::move(view), weak_from_this());
    lastDialog->show();
}

void MyStackMapSubPanel::operation_MAP_CHAPTER()
{
    // The ticks are set from the places each time the dialog opens, so ticks changed earlier but
    // not taken over by OK do not linger. Rows that carry something other than a place are left
    // alone.
    for (int g = 0; g < chapterAdapter->getGroupCount(); ++g)
        for (int c = 0; c < chapterAdapter->getChildrenCount(g); ++c)
            if (const auto row = chapterAdapter->rowAt(g, c))
                if (row->code.metaType() == QMetaType::fromType<std::shared_ptr<SVGCircleElement>>())
                    MyMapExpandableListAdapter::setChecked(
                        *row, row->code.value<std::shared_ptr<SVGCircleElement>>()->isVisible);
    // The groups are opened after the ticks are set, so the list comes up with its rows visible
    // and up to date.
    chapterListView->expandAllGroups();
    showDialog(QStringLiteral("Chapter"), chapterLayout);
}

void MyStackMapSubPanel::operation_MAP_LAYERS()
{
    if (!layersAdapter)
        return;
    for (int g = 0; g < layersAdapter->getGroupCount(); ++g)
        for (int c = 0; c < layersAdapter->getChildrenCount(g); ++c) {
            const auto row = layersAdapter->rowAt(g, c);
            if (!row)
                continue;
            // A row's code is a variant, so its exact stored type decides what the row stands for.
            // A relief row is ticked only if it holds the very object the map uses now; two
            // sources with equal fields would still differ. With the relief off, no relief row is
            // ticked.
            if (row->code.metaType() == QMetaType::fromType<std::shared_ptr<MyMapTileServer>>())
                MyMapExpandableListAdapter::setChecked(*row, row->code.value<std::shared_ptr<MyMapTileServer>>() ==
                                                                 mapInternalPanel->getTileServer());
            else if (row->code.metaType() == QMetaType::fromType<std::shared_ptr<SVGDoc>>())
                MyMapExpandableListAdapter::setChecked(*row, row->code.value<std::shared_ptr<SVGDoc>>()->isVisible);
        }
    showDialog(QStringLiteral("Layers"), layersListView);
}

void MyStackMapSubPanel::operation_MAP_SEARCH()
{
    // Unlike the other two dialogs, this one does not set the ticks anew: the rows appear as the
    // last search or the last use left them.
    searchListView->expandAllGroups();
    showDialog(QStringLiteral("Search"), searchLayout);
}

void MyStackMapSubPanel::operation_BIBLE_VERSE_CHOOSER()
{
    auto* bible = MyBiblePanel::getInstance();
    if (!bible || !bible->myBiblePanelUtil->getSelectedBible()) {
        askForABibleWhenNone();
        return;
    }
    const MyBiblePanelUtil& util = *bible->myBiblePanelUtil;
    MyBibleVerseChooserState start;
    // The pointer shares ownership with this object but points at its listener side, so the
    // sub-panel stays alive for as long as the chooser holds on to it.
    start.verseChooserListener = std::shared_ptr<MyBibleVerseChooserListener>(shared_from_this(), this);
    start.translationChangeEnabled = false;
    start.parallelMode = util.getStoredParallelType();
    start.bibleType1 = util.getSelectedBibleType();
    start.bibleType2 = util.getSelectedBibleType2();
    start.bibleType3 = util.getSelectedBibleType3();
    start.bibleType4 = util.getSelectedBibleType4();
    start.prevSelectedParallelType = util.getPrevSelectedParallelType();
    // The chooser starts at the verse the map shows, not at the one in the Bible panel, since the
    // two may have moved apart. With no verse yet, the chooser's own defaults stand.
    if (verseParam) {
        start.selectedBook = int(verseParam->book);
        start.selectedChapter = int(verseParam->chapter);
        start.selectedVerse = int(verseParam->verse);
    }
    MyBibleVerseChooserSubPanel::openInDialog(start);
}

// Only book, chapter and verse are taken from the choice. The other fields come from the map's
// current verse, or from a default one when there is none, and the parallel type and Bible codes
// passed in are ignored.
void MyStackMapSubPanel::onMyBibleVerseChooserListener(int, const QString&, const QString&, const QString&,
                                                       const QString&, int book, int chapter, int verse)
{
    caught([&] {
        VerseParam v = verseParam.value_or(VerseParam());
        v.book = book;
        v.chapter = chapter;
        v.verse = verse;
        MyUtil::launch(setMapOnlyOneChapterVerseParam(v, true));
    });
}

void MyStackMapSubPanel::operation_BIBLE_GO_TO_BIBLEPANEL_VERSE()
{
    // Book 0 counts as no verse, so there is nowhere to go.
    if (!verseParam || verseParam->book == 0)
        return;
    const VerseParam v = *verseParam;
    // The verse is captured by value because the callback may run after this function has
    // returned, and verseParam may have changed by then.
    MyUtil::launch(AppUIUtil::selectBiblePanel([v] {
        if (auto sub = MyStackBibleSubPanel::ofBiblePanel()) {
            // Set before the fill, so that the fill already sees it.
            sub->refillNeeded = true;
            sub->fillBibleWithOneChapter(v.book, v.chapter, v.verse);
        }
    }));
}

// Applies the ticks of whichever dialog was confirmed: the view is compared with the three dialog
// contents, and an unknown one changes nothing. It reports its own errors, since it can suspend
// and its caller may be long gone when one occurs.
QCoro::Task<> MyStackMapSubPanel::onMyMapDialogOkListener(std::shared_ptr<View> view)
{
    // Keeps this object alive across the awaits below, even if the panel is closed while the map
    // is loading.
    auto self = shared_from_this();
    try {
        if (view == self->layersListView && self->layersAdapter) {
            auto sys = AppUtil::getSysDataDb();
            bool hasReliefRow = false;
            bool reliefChecked = false;
            for (int g = 0; g < self->layersAdapter->getGroupCount(); ++g)
                for (int c = 0; c < self->layersAdapter->getChildrenCount(g); ++c) {
                    const auto row = self->layersAdapter->rowAt(g, c);
                    if (!row)
                        continue;
                    const bool checked = MyMapExpandableListAdapter::isChecked(*row);
                    if (row->code.metaType() == QMetaType::fromType<std::shared_ptr<MyMapTileServer>>()) {
                        hasReliefRow = true;
                        if (!checked)
                            continue;
                        reliefChecked = true;
                        const auto source = row->code.value<std::shared_ptr<MyMapTileServer>>();
                        // The rows are taken in order and the loop does not stop at a ticked
                        // relief, so if several were ticked, each would be set in turn. The choice
                        // is stored after the await, so a switch that throws leaves the stored
                        // relief unchanged.
                        co_await self->mapInternalPanel->setTileServer(source);
                        if (source->module)
                            sys->setDbParameter(QStringLiteral("LAST_MAP_RELIEF"), source->module->getMapModuleCode());
                        sys->setDbParameter(kReliefShownKey, QStringLiteral("true"));
                    } else if (row->code.metaType() == QMetaType::fromType<std::shared_ptr<SVGDoc>>()) {
                        const auto layer = row->code.value<std::shared_ptr<SVGDoc>>();
                        layer->isVisible = checked;
                        if (layer->mapDb)
                            sys->setDbParameter(QStringLiteral("LAST_MAP_SVGDOC_") + layer->mapDb->getMapModuleCode()
                                                    + QLatin1Char('_') + QString::number(layer->svgId),
                                                checked ? QStringLiteral("true") : QStringLiteral("false"));
                    }
                }
            // No relief ticked: the relief is off, like any other layer, and stays off.
            if (hasReliefRow && !reliefChecked) {
                co_await self->mapInternalPanel->setTileServer(nullptr);
                sys->setDbParameter(kReliefShownKey, QStringLiteral("false"));
            }
            // Runs after all layers have their new state, so the verse is set on the map with the
            // final choice and not with a half-applied one.
            if (self->verseParam)
                co_await self->setMapOnlyOneChapterVerseParam(*self->verseParam, false);
            self->mapInternalPanel->invalidate();
        } else if (view == self->chapterLayout) {
            for (int g = 0; g < self->chapterAdapter->getGroupCount(); ++g)
                for (int c = 0; c < self->chapterAdapter->getChildrenCount(g); ++c) {
                    const auto row = self->chapterAdapter->rowAt(g, c);
                    if (!row || row->code.metaType() != QMetaType::fromType<std::shared_ptr<SVGCircleElement>>())
                        continue;
                    const auto place = row->code.value<std::shared_ptr<SVGCircleElement>>();
                    // Both flags get the tick. The chapter dialog reads isVisible the next time it
                    // opens, so the two have to stay equal here.
                    place->isVisible = place->isShown = MyMapExpandableListAdapter::isChecked(*row);
                }
            self->mapInternalPanel->invalidate();
        } else if (view == self->searchLayout) {
            // Ok that shows nothing and hides nothing would pass without a word.
            bool changesMap = false;
            for (int g = 0; g < self->searchAdapter->getGroupCount(); ++g)
                for (int c = 0; c < self->searchAdapter->getChildrenCount(g); ++c) {
                    const auto row = self->searchAdapter->rowAt(g, c);
                    if (!row || row->code.metaType() != QMetaType::fromType<std::shared_ptr<SVGCircleElement>>())
                        continue;
                    const auto flag = MyMapExpandableListAdapter::flagOf(*row);
                    // intValue2 is the result's row in searchDS. It is checked against the row
                    // count because the store may hold fewer rows than the list once knew.
                    if (flag && flag->intValue2 && *flag->intValue2 < self->searchDS->getRowCount()) {
                        const bool ticked = flag->value.toBool();
                        const QString visible = QStringLiteral("VISIBLE");
                        // The old value must be read before setValueAt overwrites it. A place that
                        // was shown and is now unticked counts as a change, and so does any ticked
                        // one; only when every row was and stays unticked does changesMap remain
                        // false and the hint appear.
                        changesMap =
                            changesMap || ticked || self->searchDS->getValueAt(*flag->intValue2, visible).toBool();
                        self->searchDS->setValueAt(ticked, *flag->intValue2, visible);
                    }
                }
            if (!changesMap)
                MyUtil::myToast(MyUtil::fordit2(QStringLiteral("Tick a place in the list to show it on the map.")),
                                true);
            // The map is set to its verse again even after the hint, and by now the store holds
            // the new ticks.
            if (self->verseParam)
                co_await self->setMapOnlyOneChapterVerseParam(*self->verseParam, false);
        }
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}
