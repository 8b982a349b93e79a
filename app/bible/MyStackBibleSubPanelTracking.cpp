// The verse that follows the view: during automatic scrolling the first
// visible verse, at a touch the verse under the pointer becomes current.
#include "bible/MyStackBibleSubPanel.h"

#include "bible/MyBibleDictLayout.h"
#include "bible/MyBibleDictText.h"
#include "bible/MyBiblePanelUtil.h"
#include "bible/MyScrollUtil.h"
#include "stackpanel/MyStackMainPanel.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/ViewState.h"
#include "util/MyUtil.h"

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
    if (index == -1 || index == myBiblePanelUtil->currentViewIndex)
        return;
    try {
        paintStartOfVerse(myBiblePanelUtil->currentViewIndex, false);
        paintStartOfVerse(index, true);
        printCurrentVerseName();
        if (mainPanel->state)
            mainPanel->state->redraw();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}
