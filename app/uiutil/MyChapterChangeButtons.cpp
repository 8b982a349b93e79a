/*
 * Lays two buttons over the bottom corners of a widget and runs the given previous and next
 * actions on a click. initButtons sets up both buttons, placeChapterButtons moves them onto the
 * area, and followArea repeats a placing callback as the area changes. Opening and closing set
 * only the visibility, which each placing reads again.
 */
#include "uiutil/MyChapterChangeButtons.h"

#include "uiutil/MyToolBarButton.h"

#include "prgutil/PlatformUtil.h"
#include "util/MyUtil.h"

#include <QEvent>
#include <QWidget>

namespace chapter_buttons_detail {

/// Calls back on every resize and show of the widget it watches.
class AreaFollower : public QObject {
public:
    // The area becomes the QObject parent, so the follower is deleted with it. Whatever the
    // callback captures must stay valid that long.
    AreaFollower(QWidget* area, std::function<void()> place) : QObject(area), m_place(std::move(place))
    {
        area->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize || e->type() == QEvent::Show)
            m_place();
        // Returning false passes the event on, so the area still handles its own resize or show.
        return false;
    }

private:
    std::function<void()> m_place;
};

} // namespace chapter_buttons_detail

MyChapterChangeButtons::MyChapterChangeButtons()
    : nextChapterButton(std::make_shared<MyToolBarButton>()), prevChapterButton(std::make_shared<MyToolBarButton>())
{
}

MyChapterChangeButtons::~MyChapterChangeButtons() noexcept = default;

void MyChapterChangeButtons::initButtons(std::function<void()> previous, std::function<void()> next)
{
    const auto setUp = [](MyToolBarButton& button, const char* tooltip, const QIcon& icon,
                          std::function<void()> action) {
        button.setMyTooltipText(MyUtil::fordit2(tooltip));
        button.setImageDrawable(icon);
        button.setMyAlpha(kAlpha);
        button.setOnClickListener([action = std::move(action)] {
            try {
                action();
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        });
        SpecUtil::setButtonBackgroundDrawable(&button);
    };
    setUp(*prevChapterButton, "Previous_chapter", SpecUtil::getBibleChapterPreviousIcon(prevChapterButton.get()),
          std::move(previous));
    prevChapterButton->id = QStringLiteral("chapterPrevButton");
    setUp(*nextChapterButton, "Next_chapter", SpecUtil::getBibleChapterNextIcon(nextChapterButton.get()),
          std::move(next));
    nextChapterButton->id = QStringLiteral("chapterNextButton");
}

void MyChapterChangeButtons::openChapterPopupWindow()
{
    nextChapterButton->setVisibility(View::VISIBLE);
    prevChapterButton->setVisibility(View::VISIBLE);
}

void MyChapterChangeButtons::closeChapterPopupWindow()
{
    nextChapterButton->setVisibility(View::GONE);
    prevChapterButton->setVisibility(View::GONE);
}

void MyChapterChangeButtons::changeNightMode()
{
    for (auto* button : {nextChapterButton.get(), prevChapterButton.get()}) {
        if (!button->baseImage.isNull()) {
            SpecUtil::setColorizedIcon(button);
            // The faintness is set again after recolouring, the same order as in initButtons.
            button->setMyAlpha(kAlpha);
        }
        SpecUtil::setButtonBackgroundDrawable(button);
    }
}

void MyChapterChangeButtons::placeChapterButtons(QWidget* area)
{
    if (!area)
        return;
    const int size = 50;
    const int margin = 10;
    const QRect rect = area->rect();
    const auto place = [&](MyToolBarButton& button, bool left) {
        QWidget* w = button.widget();
        if (!w)
            return;
        // Reparenting hides a widget in Qt, so setVisible must come after it.
        if (w->parentWidget() != area)
            w->setParent(area);
        // In an area of 400 by 600 the left button gets x = 10, the right one 400 - 10 - 50 = 340,
        // and both get y = 540.
        const int x = left ? margin : rect.width() - margin - size;
        w->setGeometry(x, rect.height() - margin - size, size, size);
        w->setVisible(button.visibility.value_or(View::VISIBLE) == View::VISIBLE);
        // Raised last, so that the button lies above the other children of the area.
        w->raise();
    };
    place(*prevChapterButton, true);
    place(*nextChapterButton, false);
}

void MyChapterChangeButtons::followArea(QWidget* area, std::function<void()> place)
{
    // Each call adds one more follower, so calling this twice for an area runs the placing twice
    // per event. The area must not be null.
    new chapter_buttons_detail::AreaFollower(area, std::move(place));
}
