#pragma once

#include <functional>
#include <memory>

class MyToolBarButton;
class QWidget;

/// The faint previous and next buttons over the bottom corners of a reading
/// area, shared by the Bible text and the dictionary entry: their look, their
/// place (50 px, 10 px in from the corners), their showing and hiding and
/// their night colours.
class MyChapterChangeButtons {
public:
    MyChapterChangeButtons();
    virtual ~MyChapterChangeButtons() noexcept;
    MyChapterChangeButtons(const MyChapterChangeButtons&) = delete;
    MyChapterChangeButtons& operator=(const MyChapterChangeButtons&) = delete;

    std::shared_ptr<MyToolBarButton> nextChapterButton;
    std::shared_ptr<MyToolBarButton> prevChapterButton;

    static constexpr int kAlpha = 100;

    void openChapterPopupWindow();
    void closeChapterPopupWindow();
    /// Recolours both buttons for the current day or night mode.
    void changeNightMode();
    /// Puts both buttons over the bottom corners of the area, shown as their visibility says.
    void placeChapterButtons(QWidget* area);
    /// Runs place on every resize and show of the area, for the area's life.
    static void followArea(QWidget* area, std::function<void()> place);

protected:
    /// Tooltip, icon, faintness, background and click of both buttons; what a click raises is shown.
    void initButtons(std::function<void()> previous, std::function<void()> next);
};
