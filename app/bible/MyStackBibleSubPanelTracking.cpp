// The verse that follows the view: during automatic scrolling the first
// visible verse, at a touch the verse under the pointer becomes current.
#include "bible/MyStackBibleSubPanel.h"

#include "bible/MyBibleDictLayout.h"
#include "bible/MyBibleDictText.h"
#include "bible/MyBibleDictTextWidget.h"
#include "bible/MyBiblePanelUtil.h"
#include "bible/MyScrollUtil.h"
#include "stackpanel/MyStackMainPanel.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/TableLayout.h"
#include "uiutilandroid/TableRowA.h"
#include "uiutilandroid/ViewState.h"
#include "util/MyClockTimer.h"
#include "util/MyUtil.h"

#include <QAbstractScrollArea>
#include <QResizeEvent>
#include <QScrollBar>

#include <functional>
#include <utility>

namespace {
// Sees the text's viewport take a new width before the text inside flows anew.
class ViewportWidthWatcher : public QObject {
public:
    ViewportWidthWatcher(QWidget* viewport, std::function<void()> before)
        : QObject(viewport), m_width(viewport->width()), m_before(std::move(before))
    {
        viewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && watched == parent()) {
            const int width = static_cast<QResizeEvent*>(event)->size().width();
            if (std::exchange(m_width, width) != width)
                MyUtil::runGuarded(m_before);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int m_width;
    std::function<void()> m_before;
};
} // namespace

void MyStackBibleSubPanel::checkScrollVisibleObject()
{
    const double y = textScrollView->getScrollY();
    setTouchedVisibleObject2(0, y, textScrollView->getWidth(), y + textScrollView->getHeight());
}

void MyStackBibleSubPanel::setTouchedVisibleObject(double y)
{
    setTouchedVisibleObject2(0, y, textScrollView->getWidth(), y + 1);
}

void MyStackBibleSubPanel::setTouchedVisibleObject2(double left, double top, double right, double bottom)
{
    const auto origin = textScrollView->getDrawingRect();
    if (!origin)
        return;
    const double scrollY = textScrollView->getScrollY();
    const auto rows = readingLayout->getBibleDictTextVector();
    std::vector<std::vector<MyScrollUtil::Probe>> rects;
    rects.reserve(rows.size());
    for (const auto& row : rows) {
        std::vector<MyScrollUtil::Probe>& out = rects.emplace_back();
        for (const auto& view : row) {
            // A view that is not on screen keeps its place in the count but overlaps nothing.
            const auto r = view ? view->getDrawingRect() : std::nullopt;
            if (!r) {
                out.push_back({0, 0, 0, 0});
                continue;
            }
            const QPoint at = r->topLeft() - origin->topLeft();
            out.push_back({double(at.x()), at.y() + scrollY, double(at.x() + r->width()), at.y() + r->height() + scrollY});
        }
    }
    const int index = MyScrollUtil::findFirstOverlapping(rects, MyScrollUtil::Probe{left, top, right, bottom});
    if (index == -1 || index == myBiblePanelUtil->getCurrentViewIndex())
        return;
    try {
        paintStartOfVerse(myBiblePanelUtil->getCurrentViewIndex(), false);
        paintStartOfVerse(index, true);
        printCurrentVerseName();
        if (mainPanel->state)
            mainPanel->state->redraw();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

void MyStackBibleSubPanel::followTextScrolledByHand(QWidget* text)
{
    auto* area = text ? (qobject_cast<QAbstractScrollArea*>(text) ? qobject_cast<QAbstractScrollArea*>(text)
                                                                  : text->findChild<QAbstractScrollArea*>())
                      : nullptr;
    if (!area || area == m_followedArea)
        return;
    m_followedArea = area;
    // The scroll offset stays in pixels while the lines grow or shrink: the place
    // is taken before, and put back when the new width is laid out.
    new ViewportWidthWatcher(area->viewport(), [this] {
        // Of several steps of one change, the first saw the place.
        if (!m_keepVersePending)
            m_widthPlace = filledOnce ? placeBelowTop() : std::nullopt;
    });
    // Once the text rests, the verse at its top is the current one (the header
    // shows it, and a refill or a new width keeps it).
    MyClockTimer* settle = MyClockTimer::ownedBy(area, [this] {
        // While the reading box is open, the verse being read is the current one.
        if (myScrollUtil->isScrolling() || m_keepVersePending || isReadingPopupOpen())
            return;
        const int y = textScrollView->getScrollY();
        // Resting where a scroll to a verse sent it, or as near as the text's end let it
        // come, the text still shows that verse.
        const std::optional<int> sent = std::exchange(m_scrolledToVerseAt, std::nullopt);
        if (sent && (*sent == y || (*sent > y && y >= textScrollView->getScrollBottomPos())))
            return;
        // A sliver of the verse above is left over by the scroll to a verse.
        setTouchedVisibleObject2(0, y + 12, textScrollView->getWidth(), y + textScrollView->getHeight());
    });
    QObject::connect(area->verticalScrollBar(), &QScrollBar::valueChanged, area, [settle] { settle->start(250); });
}

void MyStackBibleSubPanel::keepVerseOnWidthChange()
{
    if (!m_textArea)
        return;
    const int width = m_textArea->width();
    if (width == m_keptWidth)
        return;
    const bool first = m_keptWidth < 0;
    m_keptWidth = width;
    if (first || !filledOnce)
        return;
    // The text flows anew at another width: the verse at the top stays there,
    // as far into it as before; without one, the current verse goes to the top.
    m_keepVersePending = true;
    std::weak_ptr<MyStackBibleSubPanel> weak = weak_from_this();
    MyUtil::postDelayed(
        [weak] {
            if (auto self = weak.lock()) {
                self->m_keepVersePending = false;
                self->keepPlaceAtNewWidth();
            }
        },
        50);
}

void MyStackBibleSubPanel::keepPlaceAtNewWidth()
{
    const std::optional<TopPlace> place = std::exchange(m_widthPlace, std::nullopt);
    std::shared_ptr<MyBibleDictText> view;
    if (place)
        view = readingLayout->getBibleDictTextFromVerse(place->book, place->chapter, place->verse, place->moduleCode);
    if (!view) {
        scrollToMyView(readingLayout->getBibleDictTextFromIndex(myBiblePanelUtil->getCurrentViewIndex()), true);
        return;
    }
    // A row of side-by-side verses far from where the pixels now point has no widgets.
    for (const auto& child : readingLayout->children)
        if (auto table = std::dynamic_pointer_cast<TableLayout>(child))
            table->keepBuilt = view;
    readingLayout->lazyFocus = view;
    scrollToMyView(view, true, place->top);
}

std::optional<MyStackBibleSubPanel::TopPlace>
MyStackBibleSubPanel::firstPlace(const std::function<bool(int top, int height, int shown)>& wanted) const
{
    const auto origin = textScrollView->getDrawingRect();
    if (!origin)
        return std::nullopt;
    for (const auto& row : readingLayout->getBibleDictTextVector())
        for (const auto& view : row) {
            const auto r = view ? view->getDrawingRect() : std::nullopt;
            if (!r || r->height() <= 0)
                continue;
            const int top = r->top() - origin->top();
            if (wanted(top, r->height(), origin->height()))
                return TopPlace{view->moduleCode, view->book, view->chapter, view->verse, top};
        }
    return std::nullopt;
}

std::optional<MyStackBibleSubPanel::TopPlace> MyStackBibleSubPanel::placeBelowTop() const
{
    // The first verse to start on screen keeps its offset, and so the verse
    // above it keeps the lines of it that showed.
    if (auto place = firstPlace([](int top, int, int shown) { return top >= 0 && top < shown; }))
        return place;
    return placeAtTop();
}

std::optional<MyStackBibleSubPanel::TopPlace> MyStackBibleSubPanel::placeAtTop() const
{
    return firstPlace([](int top, int height, int) { return top <= 0 && top + height > 0; });
}

void MyStackBibleSubPanel::scrollTextToEnd(bool bottom)
{
    auto* area = m_textArea ? m_textArea->findChild<QAbstractScrollArea*>() : nullptr;
    if (!area)
        return;
    QScrollBar* bar = area->verticalScrollBar();
    // Verses laid out as they come into view lengthen the text: go again until the foot holds.
    for (int i = 0; i < 8; ++i) {
        const int target = bottom ? bar->maximum() : bar->minimum();
        if (i > 0 && bar->value() == target)
            break;
        bar->setValue(target);
        readingLayout->runLazyLayout();
    }
}

void MyStackBibleSubPanel::pageText(bool down)
{
    auto* area = m_textArea ? m_textArea->findChild<QAbstractScrollArea*>() : nullptr;
    if (!area)
        return;
    QScrollBar* bar = area->verticalScrollBar();
    QWidget* viewport = area->viewport();
    bar->setValue(bar->value() + (down ? 1 : -1) * viewport->height());
    readingLayout->runLazyLayout();
    // A page ends inside a line. Paging down, the line cut by the top edge is shown whole; paging
    // up, it goes above the edge: so a page down and a page up come back to the same line.
    int shift = 0;
    for (int x = 4; x < viewport->width(); x += qMax(1, viewport->width() / 8)) {
        QWidget* at = viewport->childAt(x, 0);
        while (at && !qobject_cast<MyBibleDictTextWidget*>(at))
            at = at->parentWidget() == viewport ? nullptr : at->parentWidget();
        auto* text = qobject_cast<MyBibleDictTextWidget*>(at);
        if (!text)
            continue;
        const QPoint local = text->mapFrom(viewport, QPoint(x, 0));
        const QRect line = text->characterRect(text->positionAt(local));
        if (line.top() >= local.y() || line.bottom() < local.y())
            continue;
        shift = down ? qMin(shift, line.top() - local.y()) : qMax(shift, line.bottom() + 1 - local.y());
    }
    if (qAbs(shift) < viewport->height() / 2)
        bar->setValue(bar->value() + shift);
}
