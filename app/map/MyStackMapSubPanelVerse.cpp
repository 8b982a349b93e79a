/*
 * Moves the map to a Bible verse and keeps what it shows in step with that verse. A verse change
 * first rebuilds the chapter layer from the place index and the ticked search hits, then settles
 * which other layers show, then fits zoom and position, and last refills the chapter list from the
 * finished layer. The fit needs the size of the view, so a fit asked for before layout is
 * remembered and run again later. Stepping to the next or previous chapter finds its target in the
 * rows of the selected Bible and then takes the same path as any other verse change.
 */
#include "map/MyStackMapSubPanel.h"

#include "bible/MyBiblePanel.h"
#include "bible/MyBiblePanelUtil.h"
#include "db/MyBibleDb.h"
#include "db/MyMapDb.h"
#include "map/MyMapExpandableListAdapter.h"
#include "map/MyMapInternalPanel.h"
#include "map/MyMapTileServer.h"
#include "prgutil/MyBookUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyStackMainPanel.h"
#include "svg/SVGCircleElement.h"
#include "svg/SVGDoc.h"
#include "uiutil/MyExpandableListView.h"
#include "uiutil/MyTitleStackLayout.h"
#include "uiutilandroid/TextView.h"
#include "util/MyDataStore.h"
#include "util/MyUtil.h"

#include <QHash>

#include <cmath>
#include <utility>

namespace {

constexpr quint32 kVersePlaceGreen = 0xFF4CAF50;
constexpr quint32 kSearchHitRed = 0xFFF44336;

// The layer gets its own element, so showing it at low zoom levels and pinning it are set on the
// clone and not on the place it came from. checkData comes before the callers write through
// copy->data.
std::shared_ptr<SVGCircleElement> chapterCopy(const SVGCircleElement& place)
{
    auto copy = place.clone();
    copy->checkData();
    copy->isVisible = true;
    copy->minZoom = 0;
    copy->pinned = true;
    return copy;
}

/// PLACEVERSEINDEX rows are used only below the row count of PLACEVERSE.
int placeRowLimit(MyMapDb& db)
{
    // Takes the smaller of the two row counts: with 100 index rows and 80 place rows the limit is
    // 80. Without an index store it is 0, and without a place store the index count stands alone.
    const int rows = db.getPlaceVerseIndexDS() ? db.getPlaceVerseIndexDS()->getRowCount() : 0;
    return db.getPlaceVerseDS() ? std::min(rows, db.getPlaceVerseDS()->getRowCount()) : rows;
}

} // namespace

// Shows verse v. With flag set, the other auto-selected layers are switched on or off by whether
// they name the chapter; without it their visibility stays as it is. The coroutine can suspend, so
// v is taken by value and self keeps the panel alive until the end.
QCoro::Task<> MyStackMapSubPanel::setMapOnlyOneChapterVerseParam(VerseParam v, bool flag)
{
    auto self = shared_from_this();
    try {
        auto& view = *self->mapInternalPanel;
        // Must be worked out before verseParam is replaced below, or the old and new chapter would
        // always compare equal. A view without occupied boxes counts as changed too, so it gets a
        // full fit.
        bool changed = !self->verseParam || v.book != self->verseParam->book ||
                       v.chapter != self->verseParam->chapter || !view.getOccupiedBoxes() ||
                       view.getOccupiedBoxes()->empty();
        self->verseParam = v.clone();
        self->setTitleText();
        if (!self->isTreeInited)
            co_await self->initTree();

        // Layers whose places decide the zoom and position. They are held by pointer, so places
        // added to a layer after it was put in here still count in the fit.
        std::vector<std::shared_ptr<SVGDoc>> fitting;
        std::shared_ptr<SVGDoc> verseLayer;
        bool needsFitting = false;
        const auto chapter = self->oneChapterSVGDoc;
        if (chapter && chapter->mapDb) {
            // An empty "Chapter" layer for a chapter that has places (the layers were just built
            // anew, after an installation) has shown nothing of it yet, whatever else was drawn.
            if (chapter->svgCircleElementV.empty() &&
                chapter->mapDb->getPlaceVerseIndex(chapter->svgId, v.book, v.chapter, -1) >= 0)
                changed = true;
            if (changed) {
                fitting.push_back(chapter);
            } else {
                // Within the same chapter only the places of the verse and the search hits need to
                // be in view. This layer serves the fit alone and is not added to the map.
                verseLayer = std::make_shared<SVGDoc>(MyUtil::fordit2(QStringLiteral("Verse")), chapter->mapDb, -1);
                fitting.push_back(verseLayer);
            }
            auto& places = chapter->svgCircleElementV;
            // Emptied only after the check above has looked at whether the layer was empty.
            places.clear();
            MyMapDb& db = *chapter->mapDb;
            int row = db.getPlaceVerseIndex(chapter->svgId, v.book, v.chapter, -1);
            if (row >= 0 && self->placesSVGDoc) {
                MyDataStore& index = *db.getPlaceVerseIndexDS();
                const int limit = placeRowLimit(db);
                // Keyed by element id, so a place named in several verses of the chapter becomes
                // one element on the map. The set beside it stops a place named twice in the
                // current verse from being moved and counted twice.
                QHash<int, std::shared_ptr<SVGCircleElement>> copies;
                QSet<int> marked;
                for (; row < limit; ++row) {
                    // The scan starts at the row found for the chapter and ends at the first row
                    // of another layer, book or chapter, so it relies on the rows of a chapter
                    // standing together.
                    if (index.getIntegerValueAt(row, db.getPLACEVERSEINDEX_SVG_ID()).value_or(-1) != chapter->svgId ||
                        index.getIntegerValueAt(row, db.getPLACEVERSEINDEX_BOOK()).value_or(0) != v.book ||
                        index.getIntegerValueAt(row, db.getPLACEVERSEINDEX_CHAPTER()).value_or(0) != v.chapter)
                        break;
                    const int elemId = index.getIntegerValueAt(row, db.getPLACEVERSEINDEX_SVG_ELEM_ID()).value_or(-1);
                    auto copy = copies.value(elemId);
                    if (!copy) {
                        // An element id without a place in the places layer is skipped, and
                        // nothing is stored for it in copies.
                        for (const auto& place : self->placesSVGDoc->svgCircleElementV)
                            if (place->svg_elem_id == elemId) {
                                copy = chapterCopy(*place);
                                break;
                            }
                        if (!copy)
                            continue;
                        copies.insert(elemId, copy);
                        places.push_back(copy);
                    }
                    // A place of the current verse turns green and moves to the front. From A, B,
                    // C a verse naming C gives C, A, B. The search below finds the copy because it
                    // entered the list when it was made.
                    if (index.getIntegerValueAt(row, db.getPLACEVERSEINDEX_VERSE()).value_or(0) == v.verse &&
                        !marked.contains(elemId)) {
                        marked.insert(elemId);
                        copy->data->fillColor = kVersePlaceGreen;
                        places.erase(std::find(places.begin(), places.end(), copy));
                        places.insert(places.begin(), copy);
                        if (verseLayer)
                            verseLayer->svgCircleElementV.push_back(copy);
                    }
                }
            }
            // Ticked search hits are added whatever the chapter, as red copies in front of the
            // verse's places. They also join the verse layer, so a move within the chapter keeps
            // them in the fit.
            MyDataStore& hits = *self->searchDS;
            const int visible = hits.getColumnNumber(QStringLiteral("VISIBLE"));
            const int placeColumn = hits.getColumnNumber(QStringLiteral("SVGCIRCLEELEMENT"));
            for (int r = 0; r < hits.getRowCount(); ++r) {
                if (!hits.getValueAt(r, visible).toBool())
                    continue;
                const auto place = hits.getValueAt(r, placeColumn).value<std::shared_ptr<SVGCircleElement>>();
                if (!place)
                    continue;
                auto copy = chapterCopy(*place);
                copy->data->fillColor = kSearchHitRed;
                places.insert(places.begin(), copy);
                if (verseLayer)
                    verseLayer->svgCircleElementV.push_back(copy);
            }
            needsFitting = true;
        }

        for (const auto& layer : view.getSvgDocV()) {
            if (layer == chapter || layer == self->placesSVGDoc || !layer->autoSelect)
                continue;
            // A layer counts as naming the chapter only if the row found lies below the usable row
            // limit. While the fit follows a single verse, such a layer is shown but does not
            // widen the fitted box.
            if (flag) {
                bool named = false;
                if (layer->mapDb && layer->mapDb->getPlaceVerseIndexDS()) {
                    const int found = layer->mapDb->getPlaceVerseIndex(layer->svgId, v.book, v.chapter, -1);
                    named = found >= 0 && found < placeRowLimit(*layer->mapDb);
                }
                layer->isVisible = named;
                if (named && !verseLayer)
                    fitting.push_back(layer);
                needsFitting = true;
            } else if (layer->isVisible) {
                fitting.push_back(layer);
            }
        }
        // A map opened (at the start, or with new layers) on a chapter without places shows the
        // Bible lands, not wherever it was left.
        const bool opened = std::exchange(self->m_fitAsOpened, false);
        if (needsFitting || opened) {
            // The current view may be kept only when the chapter is the same. The Bible lands are
            // tried only if the first fit failed and the map was just opened.
            if (!self->setZoomAndPosition(fitting, !changed) && opened &&
                !self->setZoomAndPosition({bibleLands()}, false))
                self->m_fitAsOpened = true;
            view.invalidate();
        }
        // Comes last because the list is read from the chapter layer filled above.
        self->fillchapterTable();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

void MyStackMapSubPanel::fitAgainOnTheRealSize()
{
    if (!m_fittingBeforeLayout)
        return;
    // Copied and cleared before the call, since setZoomAndPosition writes the same member: if the
    // view is still not laid out, the request is stored anew and must not be wiped afterwards.
    const Fitting fitting = *m_fittingBeforeLayout;
    m_fittingBeforeLayout.reset();
    setZoomAndPosition(fitting.layers, fitting.keepView);
    mapInternalPanel->invalidate();
}

// Builds a throwaway layer of two nameless corners, longitude 29.5 to 38.5 and latitude 29 to
// 34.5. The fit sees two places and so uses its zoom bounds for two.
std::shared_ptr<SVGDoc> MyStackMapSubPanel::bibleLands()
{
    auto lands = std::make_shared<SVGDoc>(QStringLiteral("Bible lands"), nullptr, -1);
    for (const auto& [lon, lat] : {std::pair{29.5, 29.0}, std::pair{38.5, 34.5}}) {
        auto corner = std::make_shared<SVGCircleElement>(lands, -1, QString());
        corner->lonX = lon;
        corner->latY = lat;
        lands->svgCircleElementV.push_back(corner);
    }
    return lands;
}

// Fits the box around the places of all given layers into the view. With keepView the view moves
// only if the places are not in it already. Returns false, leaving zoom and position alone, when
// the view has no width, no layer has a usable position or there is no tile server.
bool MyStackMapSubPanel::setZoomAndPosition(const std::vector<std::shared_ptr<SVGDoc>>& layers, bool keepView)
{
    auto& view = *mapInternalPanel;
    // A map shown for the first time follows its verse before it is laid out.
    if (view.isLaidOut())
        m_fittingBeforeLayout.reset();
    else
        m_fittingBeforeLayout = Fitting{layers, keepView};
    const int w = view.getWidth();
    const int h = view.getHeight();
    if (w == 0)
        return false;
    int n = 0;
    std::optional<Point2DDouble> mn;
    std::optional<Point2DDouble> mx;
    for (const auto& layer : layers) {
        n += int(layer->svgCircleElementV.size());
        const Point2DDouble a = layer->getSvgCircleMinGPS();
        const Point2DDouble b = layer->getSvgCircleMaxGPS();
        // A corner with a zero coordinate counts as no position and is left out. Otherwise the box
        // grows to take in each layer: minimums (35, 31) and (29, 33) give (29, 31).
        if (a.x != 0 && a.y != 0)
            mn = mn ? Point2DDouble{std::min(mn->x, a.x), std::min(mn->y, a.y)} : a;
        if (b.x != 0 && b.y != 0)
            mx = mx ? Point2DDouble{std::max(mx->x, b.x), std::max(mx->y, b.y)} : b;
    }
    if (!mn || !mx || !view.getTileServer())
        return false;
    // Recomputes pixels at the current zoom on each call, so it can be asked again after the zoom
    // has changed. Minimum and maximum are taken per axis because pixels need not grow in the same
    // direction as degrees. A place exactly on the edge counts as outside.
    const auto inView = [&] {
        const qint64 ax = MyMapTileServer::lonX2position(mn->x, view.getZoom());
        const qint64 bx = MyMapTileServer::lonX2position(mx->x, view.getZoom());
        const qint64 ay = MyMapTileServer::latY2position(mn->y, view.getZoom());
        const qint64 by = MyMapTileServer::latY2position(mx->y, view.getZoom());
        const qint64 px = view.mapPositionX();
        const qint64 py = view.mapPositionY();
        return std::min(ax, bx) > px && std::max(ax, bx) < px + w && std::min(ay, by) > py && std::max(ay, by) < py + h;
    };
    // Places already in view keep the view as the user left it, before any zoom bound applies.
    if (keepView && inView())
        return true;
    // Few places would otherwise allow a very distant view: one place keeps the zoom at 6 or more,
    // two at 4 or more. With fewer than three places and a fresh fit the upper bound becomes 8, so
    // a single place ends between 6 and 8.
    const int zmin = n == 1 ? 6 : n == 2 ? 4 : (AppUIUtil::splitType.isEmpty() ? 4 : 3);
    int zmax = std::min(view.getTileServer()->maxZoom - 1, 11);
    if (n < 3 && !keepView)
        zmax = 8;
    if (view.getZoom() < zmin)
        view.setZoom(zmin);
    if (view.getZoom() > zmax)
        view.setZoom(zmax);

    // Taken only after the zoom was brought within its bounds, since pixel positions belong to one
    // zoom level.
    qint64 x1 = MyMapTileServer::lonX2position(mn->x, view.getZoom());
    qint64 y1 = MyMapTileServer::latY2position(mn->y, view.getZoom());
    qint64 x2 = MyMapTileServer::lonX2position(mx->x, view.getZoom());
    qint64 y2 = MyMapTileServer::latY2position(mx->y, view.getZoom());
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    if (keepView && inView())
        return true;
    qint64 bw = x2 - x1;
    qint64 bh = y2 - y1;
    qint64 cx = qint64(x1 + bw / 2.0);
    qint64 cy = qint64(y1 + bh / 2.0);
    // Kept view or not, the places get their 80 pixels of margin: a box that
    // only just fits would leave a place at the edge, its label cut off.
    for (int pass = 0; pass < 10 && (!keepView || bw + 80 > w || bh + 80 > h); ++pass) {
        // Each level halves or doubles the pixel box. In a view of 400 by 600, a box of 500 by 300
        // needs 580 across, so it shrinks to 250 by 150 and then stays, as twice 330 is over 400.
        // Zooming in asks for twice the box with its margins, so the result still fits and the
        // loop does not swing back. The box is rescaled only if setZoom really changed the level.
        if (w < bw + 80 || h < bh + 80) {
            if (view.getZoom() > zmin) {
                const int before = view.getZoom();
                view.setZoom(view.getZoom() - 1);
                if (view.getZoom() != before) {
                    cx /= 2;
                    cy /= 2;
                    bw /= 2;
                    bh /= 2;
                }
            }
        } else if (2 * (bw + 80) < w && 2 * (bh + 80) < h) {
            if (view.getZoom() < zmax) {
                const int before = view.getZoom();
                view.setZoom(view.getZoom() + 1);
                if (view.getZoom() != before) {
                    cx *= 2;
                    cy *= 2;
                    bw *= 2;
                    bh *= 2;
                }
            }
        }
    }
    // The position is the top left corner of the view, half a view away from the centre of the
    // box. The extra 10 pixels place the box slightly right of the middle: centre 1000 and width
    // 400 give 790.
    view.setMapPosition(qint64(cx - w / 2.0 - 10), qint64(cy - h / 2.0));
    return true;
}

// Gives an empty table of places. The order of the columns matters, because fillchapterTable sorts
// by column number, while cells are otherwise reached by name.
std::shared_ptr<MyDataStore> MyStackMapSubPanel::getMapDataStore()
{
    auto ds = std::make_shared<MyDataStore>();
    using T = MyDataStoreBase::ColumnType;
    ds->addColumn2(MyUtil::fordit2(QStringLiteral("Visible")), QStringLiteral("VISIBLE"), T::Boolean);
    ds->addColumn2(MyUtil::fordit2(QStringLiteral("Name")), QStringLiteral("TEXT"), T::Text);
    ds->addColumn2(QStringLiteral("SVGDOC"), QStringLiteral("SVGDOC"), T::Any);
    ds->addColumn2(QStringLiteral("SVGCIRCLEELEMENT"), QStringLiteral("SVGCIRCLEELEMENT"), T::Any);
    ds->addColumn2(QStringLiteral("SVG_ELEM_ID"), QStringLiteral("SVG_ELEM_ID"), T::Integer);
    return ds;
}

// Rebuilds the chapter group of the list from the chapter layer. The table is only a means to sort
// the places by their text; places without a name or with latitude 0 are left out. Without a
// chapter layer the group is still added, but empty.
void MyStackMapSubPanel::fillchapterTable()
{
    auto table = getMapDataStore();
    if (const auto chapter = oneChapterSVGDoc) {
        for (const auto& place : chapter->svgCircleElementV) {
            if (place->name.isEmpty() || place->latY == 0)
                continue;
            const int r = table->addRowWithNulls();
            table->setValueAt(place->isVisible, r, QStringLiteral("VISIBLE"));
            table->setValueAt(SVGCircleElement::withoutMarks(place->name) + QStringLiteral(" / ") + chapter->name, r,
                              QStringLiteral("TEXT"));
            table->setValueAt(QVariant::fromValue(chapter), r, QStringLiteral("SVGDOC"));
            table->setValueAt(QVariant::fromValue(place), r, QStringLiteral("SVGCIRCLEELEMENT"));
            table->setValueAt(place->svg_elem_id, r, QStringLiteral("SVG_ELEM_ID"));
        }
        table->sort2(1);
    }
    chapterAdapter->removeAll();
    const int group = chapterAdapter->addGroup(MyUtil::fordit2(QStringLiteral("Chapter")));
    for (int r = 0; r < table->getRowCount(); ++r) {
        const auto place = table->getValueAt(r, QStringLiteral("SVGCIRCLEELEMENT")).value<std::shared_ptr<SVGCircleElement>>();
        const QString text = table->getStringValueAt(r, QStringLiteral("TEXT"));
        chapterAdapter->addChild(group, text,
                                 MyMapExpandableListAdapter::makeRow(QVariant::fromValue(place), text, place->isVisible));
    }
}

// Chapter 3, verse 16 gives the book name followed by "3: (16)" and three spaces; no verse gives a
// dash.
QString MyStackMapSubPanel::titleTextOf(const std::optional<VerseParam>& verse)
{
    if (!verse)
        return QStringLiteral("  -  ");
    return MyBookUtil::getBookName(verse->book) + QLatin1Char(' ') + QString::number(verse->chapter)
         + QStringLiteral(": (") + QString::number(verse->verse) + QStringLiteral(")   ");
}

void MyStackMapSubPanel::setTitleText()
{
    if (mainPanel && mainPanel->titleBar && mainPanel->titleBar->titleStackTextView)
        mainPanel->titleBar->titleStackTextView->setText(titleTextOf(verseParam));
}

// Finds verse 1 of the neighbouring chapter by walking the Bible's rows. If the walk reaches the
// end of the text without meeting another chapter, the result is verse 1 of the current one.
// Nothing is returned when the chapter is not in this Bible or the walk would start outside the
// rows.
std::optional<VerseParam> MyStackMapSubPanel::chapterStep(MyBibleDb& bible, const VerseParam& verse, bool next)
{
    const int r0 = bible.searchStartRowID(verse.book, verse.chapter, 1);
    if (r0 < 0)
        return std::nullopt;
    const int count = bible.getItemRowCount();
    // Next: from the row after the verse forward; previous: from the row before it backward.
    const int step = next ? 1 : -1;
    // Counts on one row per verse from r0 on. With r0 at 100 and verse 5, the verse is row 104, so
    // next starts at 105 and previous at 103.
    int i = r0 + int(verse.verse) + (next ? 0 : -2);
    if (i < 0 || (next && i >= count))
        return std::nullopt;
    VerseParam target = verse.clone();
    target.verse = 1;
    for (; i >= 0 && i < count; i += step) {
        const VerseParam row = bible.getVerseParam(i);
        if (row.book != verse.book || row.chapter != verse.chapter) {
            target.book = row.book;
            target.chapter = row.chapter;
            break;
        }
    }
    return target;
}

// The Bible selected in the Bible panel supplies the rows to step through; without one the user is
// asked for a Bible. At the end of the text, where chapterStep gives nothing, the map stays as it
// is.
void MyStackMapSubPanel::operation_BIBLE_NEXT_CHAPTER()
{
    auto* panel = MyBiblePanel::getInstance();
    const auto bible = panel ? panel->myBiblePanelUtil->getSelectedBible() : nullptr;
    if (!bible) {
        askForABibleWhenNone();
        return;
    }
    if (!verseParam)
        return;
    if (const auto target = chapterStep(*bible, *verseParam, true))
        MyUtil::launch(setMapOnlyOneChapterVerseParam(*target, true));
}

void MyStackMapSubPanel::operation_BIBLE_PREV_CHAPTER()
{
    auto* panel = MyBiblePanel::getInstance();
    const auto bible = panel ? panel->myBiblePanelUtil->getSelectedBible() : nullptr;
    if (!bible) {
        askForABibleWhenNone();
        return;
    }
    if (!verseParam)
        return;
    if (const auto target = chapterStep(*bible, *verseParam, false))
        MyUtil::launch(setMapOnlyOneChapterVerseParam(*target, true));
}
