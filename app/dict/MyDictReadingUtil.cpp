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

namespace {

class DictReadingPopupState : public ViewState {};

QColor navBarIconColor() { return LegacyExtensions::toColor(FontProperty::getNavBarIconForeground()); }

} // namespace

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
    if (popupWindow)
        closeReadingPopupWindow();
    initMp3();
    popupWindow = std::make_unique<PopupWindow>();

    QColor background = LegacyExtensions::toColor(FontProperty::getProgramBackgroundBrighterColor());
    background.setAlpha(std::min(background.alpha(), 0xEE));
    contentLayout->setBackgroundColor(background);

    std::weak_ptr<int> life = m_life;
    startStopButton->setMyTooltipText(MyUtil::fordit2(QStringLiteral("Start_reading")) + QStringLiteral("/") +
                                      MyUtil::fordit2(QStringLiteral("Stop_reading")));
    startStopButton->setImageDrawable(SpecUtil::getReadingIcon(startStopButton.get()));
    startStopButton->onClickListener = [this, life] {
        if (!life.expired())
            startStopButtonClicked();
    };
    closeButton->setMyTooltipText(MyUtil::fordit2(QStringLiteral("Close")));
    closeButton->setImageDrawable(SpecUtil::getCancelIcon(closeButton.get()));
    closeButton->onClickListener = [this, life] {
        if (life.expired())
            return;
        try {
            closeReadingPopupWindow();
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    };

    seekBar->activeColor = navBarIconColor();
    seekBar->thumbColor = navBarIconColor();
    seekBar->inactiveColor = LegacyExtensions::toColor(FontProperty::getNavBarBackground());
    MyStackDictItemSubPanel* target = owner;
    seekBar->onSeekBarChange = [this, life, target](double value) {
        if (life.expired())
            return;
        seekBar->progress = static_cast<int>(value);
        const int progress = static_cast<int>(value);
        m_seekRefresh->refreshAfter([life, target, progress] {
            if (!life.expired() && target)
                MyUtil::launch(target->readingSeekBarProgressChanged(progress));
        });
    };
    positionText->setTextColor(navBarIconColor());
    lengthText->setTextColor(navBarIconColor());
    timerText->setVisibility(View::GONE);

    layout_readingseekbar();
    showPopupWindow();
}

std::shared_ptr<View> MyDictReadingUtil::layout_readingseekbar()
{
    contentLayout->removeAllViews();
    contentLayout->setOrientation(LinearLayout::VERTICAL);
    contentLayout->setPadding(6, 6, 6, 6);

    auto buttons = std::make_shared<LinearLayout>();
    buttons->setOrientation(LinearLayout::HORIZONTAL);
    buttons->layout_width = View::MATCH_PARENT;
    for (const auto& button : {startStopButton, closeButton}) {
        button->layout_width = 48;
        button->layout_height = 48;
    }
    auto space = std::make_shared<View>();
    space->layout_width = View::MATCH_PARENT;
    space->layout_weight = 1;
    space->layout_height = 1;
    buttons->addView(startStopButton);
    buttons->addView(space);
    buttons->addView(closeButton);
    contentLayout->addView(buttons);

    auto column = std::make_shared<LinearLayout>();
    column->setOrientation(LinearLayout::VERTICAL);
    column->layout_width = View::MATCH_PARENT;
    seekBar->layout_width = View::MATCH_PARENT;
    column->addView(seekBar);
    auto positions = std::make_shared<LinearLayout>();
    positions->setOrientation(LinearLayout::HORIZONTAL);
    positions->layout_width = View::MATCH_PARENT;
    for (const auto& text : {positionText, lengthText}) {
        text->setTextSize(12);
        if (!text->text)
            text->setText(QStringLiteral("0:00"));
        text->layout_width = View::MATCH_PARENT;
        text->layout_weight = 1;
    }
    lengthText->textAlign = Qt::AlignRight;
    positions->addView(positionText);
    positions->addView(lengthText);
    column->addView(positions);
    column->addView(timerText);
    contentLayout->addView(column);
    return contentLayout;
}

void MyDictReadingUtil::showPopupWindow()
{
    if (!popupWindow)
        return;
    auto state = std::make_shared<DictReadingPopupState>();
    state->setRootView(contentLayout);
    m_popupState = state;
    std::shared_ptr<LinearLayout> content = contentLayout;
    popupWindow->_overlayEntryWidgetRunnable = [content, state]() -> QWidget* {
        return content->buildCustomWidget(state.get());
    };
    const auto [context, r] = MyBibleReadingUtil::popupPlace(anchorLayout.lock());
    const int x = r.left() + (r.right() - r.left()) / 2 - 65;
    const int y = r.bottom() - 135;
    popupWindow->showAtLocation(context, x, y, 130, 125);
}

void MyDictReadingUtil::closeReadingPopupWindow()
{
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
    if (popupWindow && popupWindow->isShowing())
        popupWindow->setState([] {});
}
