/*
 * Runs the small pop-up that reads a dictionary entry aloud. The constructor creates the controls
 * once; each opening styles and wires them again, lays them out and shows them in a new
 * PopupWindow, which closing discards. The player is created on first need and kept between
 * openings. Listeners and the delayed seek check the weak token m_life before touching this
 * object, because they may run after it is gone.
 */
#include "dict/MyDictReadingUtil.h"

#include "bible/MyBibleReadingUtil.h"

#include "dict/MyStackDictItemSubPanel.h"

#include "mp3/MyPlayMp3.h"
#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "uiutil/MyBuildContext.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/PopupWindow.h"
#include "uiutilandroid/SeekBar.h"
#include "uiutilandroid/TextView.h"
#include "uiutilandroid/ViewState.h"
#include "util/LegacyExtensions.h"
#include "util/MyRefresh.h"
#include "util/MyUtil.h"

#include <algorithm>

// The owner is kept as a plain pointer that the delayed seek dereferences, so it must live at
// least as long as this object.
MyDictReadingUtil::MyDictReadingUtil(MyStackDictItemSubPanel* readingOwner)
    : owner(readingOwner),
      startStopButton(std::make_shared<MyToolBarButton>()),
      closeButton(std::make_shared<MyToolBarButton>()),
      contentLayout(std::make_shared<LinearLayout>()),
      seekBar(std::make_shared<SeekBar>()),
      positionText(std::make_shared<TextView>()),
      lengthText(std::make_shared<TextView>()),
      timerText(std::make_shared<TextView>()),
      m_seekRefresh(std::make_unique<MyRefresh>())
{
    startStopButton->id = QStringLiteral("dictReadingStartStopButton");
    closeButton->id = QStringLiteral("dictReadingCloseButton");
    seekBar->id = QStringLiteral("dictReadingSeekBar");
}

MyDictReadingUtil::~MyDictReadingUtil() noexcept
{
    // Dropped before the pop-up is dismissed, so a listener that fires during the dismissal finds
    // the token expired and does nothing.
    m_life.reset();
    if (popupWindow)
        popupWindow->dismiss();
}

void MyDictReadingUtil::initMp3()
{
    if (!myPlayMp3)
        myPlayMp3 = std::make_unique<MyPlayMp3>(owner);
}

void MyDictReadingUtil::openReadingPopupWindow(const std::shared_ptr<ViewState>& state,
                                               const std::shared_ptr<View>& anchor)
{
    windowState = state;
    anchorLayout = anchor;
    // Opening again while open first closes the earlier pop-up, which also stops a playing player.
    if (popupWindow)
        closeReadingPopupWindow();
    initMp3();
    popupWindow = std::make_unique<PopupWindow>();
    MyBibleReadingUtil::styleReadingBox(*contentLayout, *startStopButton, *closeButton, *seekBar, *positionText,
                                        *lengthText);

    // The listeners capture the plain this pointer and belong to shared controls that can outlive
    // the object; the weak copy tells them whether this may still be used.
    std::weak_ptr<int> life = m_life;
    startStopButton->onClickListener = [this, life] {
        if (!life.expired())
            startStopButtonClicked();
    };
    closeButton->onClickListener = [this, life] {
        if (life.expired())
            return;
        try {
            closeReadingPopupWindow();
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    };
    MyStackDictItemSubPanel* target = owner;
    // The slider's own position follows at once, cut to a whole number (41.8 becomes 41), while
    // the seek itself is handed to m_seekRefresh.
    seekBar->onSeekBarChange = [this, life, target](double value) {
        if (life.expired())
            return;
        seekBar->progress = static_cast<int>(value);
        const int progress = static_cast<int>(value);
        // Captures only copies, not this, and checks the token again because the object may be
        // destroyed between the slider's move and this call.
        m_seekRefresh->refreshAfter([life, target, progress] {
            if (!life.expired() && target)
                MyUtil::launch(target->readingSeekBarProgressChanged(progress));
        });
    };
    timerText->setVisibility(View::GONE);

    layout_readingseekbar();
    showPopupWindow();
}

std::shared_ptr<View> MyDictReadingUtil::layout_readingseekbar()
{
    // The same layout object is refilled at each opening; without this the rows would pile up.
    contentLayout->removeAllViews();
    contentLayout->setOrientation(LinearLayout::VERTICAL);
    contentLayout->setPadding(6, 6, 6, 6);
    contentLayout->addView(MyBibleReadingUtil::readingButtonRow(startStopButton, closeButton));

    auto column = std::make_shared<LinearLayout>();
    column->setOrientation(LinearLayout::VERTICAL);
    column->layout_width = View::MATCH_PARENT;
    seekBar->layout_width = View::MATCH_PARENT;
    column->addView(seekBar);
    column->addView(MyBibleReadingUtil::readingTimeRow(positionText, lengthText));
    column->addView(timerText);
    contentLayout->addView(column);
    return contentLayout;
}

void MyDictReadingUtil::showPopupWindow()
{
    if (!popupWindow)
        return;
    m_popupState = MyBibleReadingUtil::setReadingBoxContent(*popupWindow, contentLayout);
    const auto [context, r] = MyBibleReadingUtil::popupPlace(anchorLayout.lock());
    // Centres the box, 130 wide, on the anchor: with edges at 100 and 500, x is 100 + 200 - 65 =
    // 235. With the anchor's bottom at 800, y is 665, so the box of height 125 ends 10 above it.
    const int x = r.left() + (r.right() - r.left()) / 2 - 65;
    const int y = r.bottom() - 135;
    popupWindow->showAtLocation(context, x, y, 130, 125);
}

void MyDictReadingUtil::closeReadingPopupWindow()
{
    // Playing is stopped even when no pop-up is open; the player itself stays for the next
    // opening.
    if (myPlayMp3 && myPlayMp3->isPlaying())
        MyUtil::launch(myPlayMp3->stopPlay());
    if (popupWindow) {
        popupWindow->dismiss();
        popupWindow.reset();
    }
}

void MyDictReadingUtil::startStopButtonClicked()
{
    try {
        initMp3();
        if (myPlayMp3->isPlaying())
            MyUtil::launch(myPlayMp3->stopPlay());
        else
            MyUtil::launch(myPlayMp3->startAndPlayNext());
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

void MyDictReadingUtil::redrawPopupWindow()
{
    // The change function is empty because the controls carry their own values; the call only asks
    // an open, showing pop-up to draw them again.
    if (popupWindow && popupWindow->isShowing())
        popupWindow->setState([] {});
}
