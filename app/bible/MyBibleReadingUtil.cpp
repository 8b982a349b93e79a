/*
 * Plays Bible verses from recordings or by speech, controlled from a small pop-up with a
 * start/stop button, a seek bar, a source choice and a sleep timer. A verse enters playVerseMp3,
 * which looks up the file and time range for the selected source and plays it, or hands the verse
 * to playVerseTTS. The views are made once and laid out again at each opening, while the window
 * and the timer exist only when in use. Delayed callbacks, and coroutines after a wait, check a
 * weak reference to m_life before touching members, and initMp3 must run before the player is
 * used.
 */
#include "bible/MyBibleReadingUtil.h"

#include "mp3/MyMp3ChooserDialog.h"
#include "mp3/MyPlayMp3.h"
#include "mp3/MyPlayMp3Interface.h"

#include "bible/VerseParam.h"
#include "db/MyAudioDb.h"
#include "db/MyBibleDb.h"
#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/MyStackMainStatefulWidget.h"
#include "uiutil/MyAlert.h"
#include "uiutil/MyBuildContext.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/FocusNode.h"
#include "uiutilandroid/PopupWindow.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/SeekBar.h"
#include "uiutilandroid/TextView.h"
#include "uiutilandroid/ViewLayout.h"
#include "uiutilandroid/ViewState.h"
#include "util/LegacyExtensions.h"
#include "util/MyClock.h"
#include "util/MyDataStore.h"
#include "util/MyRefresh.h"
#include "util/MyTimer.h"
#include "util/MyUtil.h"
#include "util/MyUtilString.h"

#include <QAbstractSlider>
#include <QFileInfo>

#include <algorithm>

namespace {

/// The pop-up's own screen state: it rebuilds only the pop-up's content.
class ReadingPopupState : public ViewState {};

// Changes the bottom alone. The setter takes four sides at once, so a side without a value of its
// own is filled from the view's general padding.
void setBottomPadding(View& view, int bottom)
{
    const int all = view.padding.value_or(0);
    view.setPadding(view.paddingLeft.value_or(all), view.paddingTop.value_or(all), view.paddingRight.value_or(all), bottom);
}

QColor navBarIconColor() { return LegacyExtensions::toColor(FontProperty::getNavBarIconForeground()); }

} // namespace

MyBibleReadingUtil::MyBibleReadingUtil(MyPlayMp3Interface* playerOwner, MyMp3ChooserListener* chooserListener)
    : m_myPlayMp3Interface(playerOwner), m_mp3chooserListener(chooserListener),
      m_startStopButton(std::make_shared<MyToolBarButton>()), m_closeButton(std::make_shared<MyToolBarButton>()),
      m_contentLayout(std::make_shared<LinearLayout>()), m_seekBarLayout(std::make_shared<LinearLayout>()),
      m_seekBar(std::make_shared<SeekBar>()), m_positionText(std::make_shared<TextView>()),
      m_lengthText(std::make_shared<TextView>()), m_sourceText(std::make_shared<TextView>()),
      m_timerText(std::make_shared<TextView>()), m_seekRefresh(std::make_unique<MyRefresh>())
{
    m_startStopButton->id = QStringLiteral("readingStartStopButton");
    m_closeButton->id = QStringLiteral("readingCloseButton");
    m_contentLayout->id = QStringLiteral("readingContentLayout");
    m_seekBarLayout->id = QStringLiteral("readingSeekBarLayout");
    m_seekBar->id = QStringLiteral("readingSeekBar");
    m_positionText->id = QStringLiteral("readingPositionText");
    m_lengthText->id = QStringLiteral("readingLengthText");
    m_sourceText->id = QStringLiteral("readingSourceText");
    m_timerText->id = QStringLiteral("readingTimerText");
}

MyBibleReadingUtil::~MyBibleReadingUtil() noexcept
{
    // closeReadingPopupWindow is not used here, since it may launch stopPlay, a coroutine on the
    // player that is destroyed right after this body.
    if (m_sleepTimer)
        m_sleepTimer->cancel();
    if (m_readingPopupWindow)
        m_readingPopupWindow->dismiss();
}

void MyBibleReadingUtil::initMp3()
{
    // An existing player is kept, with its last file and position, so this can be called before
    // each use.
    if (!m_myPlayMp3)
        m_myPlayMp3 = std::make_unique<MyPlayMp3>(m_myPlayMp3Interface);
}

void MyBibleReadingUtil::prepareForStart()
{
    m_lastWarnedChapter = 0;
    // A playing or paused player keeps its source, so that resuming goes on with the same
    // recording.
    if (m_myPlayMp3 && m_myPlayMp3->isStopped())
        m_selectedAudioBible = MySelectedAudioBibleObj(MySelectedAudioBibleObj::NONE);
}

// ---------------------------------------------------------------- the pop-up

void MyBibleReadingUtil::openReadingPopupWindow(const std::shared_ptr<ViewState>& state,
                                                const std::shared_ptr<View>& anchor)
{
    m_windowState = state;
    m_anchorView = anchor;
    // Closing also stops playback and cancels the sleep timer. It comes first because the new
    // window shows the same content views as the old one.
    if (m_readingPopupWindow) {
        closeReadingPopupWindow();
        // The next start asks for the source again.
        m_selectedAudioBible = MySelectedAudioBibleObj();
    }
    initMp3();
    m_readingPopupWindow = std::make_unique<PopupWindow>();

    styleReadingBox(*m_contentLayout, *m_startStopButton, *m_closeButton, *m_seekBar, *m_positionText, *m_lengthText);
    m_contentLayout->cornerRadiusTopLeft = m_contentLayout->cornerRadiusTopRight = 8;
    m_contentLayout->cornerRadiusBottomLeft = m_contentLayout->cornerRadiusBottomRight = 8;

    // The weak pointer does not keep this object alive. It expires when m_life is destroyed with
    // the object, and a listener that fires later then does nothing.
    std::weak_ptr<int> life = m_life;
    m_startStopButton->onClickListener = [this, life] {
        if (!life.expired())
            startStopButtonClicked();
    };
    m_closeButton->onClickListener = [this, life] {
        if (!life.expired())
            MyUtil::runGuarded([this] { closeReadingPopupWindow(); });
    };
    MyPlayMp3Interface* owner = m_myPlayMp3Interface;
    m_seekBar->onSeekBarChange = [this, life, owner](double value) {
        if (life.expired())
            return;
        // The fraction is cut off, so 12.9 becomes 12. The bar takes the new place at once,
        // although the owner hears of it later.
        m_seekBar->progress = static_cast<int>(value);
        const int progress = static_cast<int>(value);
        // The delayed call gets the counter by shared pointer and does not capture this, so it can
        // still count down after this object is gone.
        std::shared_ptr<int> pending = m_seekMovesPending;
        ++*pending;
        // Every move is passed on, 400 ms later; none is merged.
        m_seekRefresh->refreshAfter([life, owner, progress, pending] {
            // Counted down before the life check, so a move is released whether or not the owner
            // is told. Three quick moves raise the counter to 3, and isSeekBarHeld can turn false
            // only after the third call.
            --*pending;
            if (!life.expired() && owner)
                MyUtil::launch(owner->readingSeekBarProgressChanged(progress));
        });
    };

    m_sourceText->setText(MyUtil::fordit2(QStringLiteral("Select")));
    m_sourceText->onClickListener = [this, life] {
        if (!life.expired())
            MyUtil::runGuarded([this] { operation_SELECT_SOURCE(); });
    };
    m_timerText->setText(MyUtil::fordit2(QStringLiteral("Timer")));
    m_timerText->onClickListener = [this, life] {
        if (!life.expired())
            MyUtil::runGuarded([this] { operation_SELECT_TIMER(); });
    };

    layout_readingseekbar();
    showPopupWindow();
}

std::shared_ptr<View> MyBibleReadingUtil::layout_readingseekbar()
{
    // The same layout objects are filled at each opening; without emptying them first, the rows
    // would be added a second time.
    m_contentLayout->removeAllViews();
    m_contentLayout->setOrientation(LinearLayout::VERTICAL);
    m_contentLayout->setPadding(6, 6, 6, 6);
    m_contentLayout->addView(readingButtonRow(m_startStopButton, m_closeButton));

    m_seekBarLayout->removeAllViews();
    m_seekBarLayout->setOrientation(LinearLayout::VERTICAL);
    m_seekBarLayout->layout_width = View::MATCH_PARENT;
    m_seekBar->layout_width = View::MATCH_PARENT;
    m_seekBarLayout->addView(m_seekBar);
    m_seekBarLayout->addView(readingTimeRow(m_positionText, m_lengthText));

    auto choices = std::make_shared<LinearLayout>();
    choices->setOrientation(LinearLayout::HORIZONTAL);
    choices->layout_width = View::MATCH_PARENT;
    // Equal weights give each text half of the row, the source on the left and the timer, aligned
    // right, on the other side.
    for (const auto& text : {m_sourceText, m_timerText}) {
        text->setTextSize(10);
        text->setTextColor(Qt::white);
        text->layout_width = View::MATCH_PARENT;
        text->layout_weight = 1;
    }
    m_timerText->textAlign = Qt::AlignRight;
    choices->addView(m_sourceText);
    choices->addView(m_timerText);
    m_seekBarLayout->addView(choices);
    m_contentLayout->addView(m_seekBarLayout);
    return m_contentLayout;
}

void MyBibleReadingUtil::styleReadingBox(LinearLayout& content, MyToolBarButton& startStop, MyToolBarButton& close,
                                         SeekBar& bar, TextView& position, TextView& length)
{
    QColor background = LegacyExtensions::toColor(FontProperty::getProgramBackgroundBrighterColor());
    // An alpha of 255 drops to 238, which lets the covered text show through a little; a colour at
    // 200 stays at 200.
    background.setAlpha(std::min(background.alpha(), 0xEE));
    content.setBackgroundColor(background);
    // One button serves both actions, so its tooltip names both and need not follow the player's
    // state.
    startStop.setMyTooltipText(MyUtil::fordit2(QStringLiteral("Start_reading")) + QStringLiteral("/") +
                               MyUtil::fordit2(QStringLiteral("Stop_reading")));
    startStop.setImageDrawable(SpecUtil::getReadingIcon(&startStop));
    close.setMyTooltipText(MyUtil::fordit2(QStringLiteral("Close")));
    close.setImageDrawable(SpecUtil::getCancelIcon(&close));
    bar.activeColor = navBarIconColor();
    bar.thumbColor = navBarIconColor();
    bar.inactiveColor = LegacyExtensions::toColor(FontProperty::getNavBarBackground());
    position.setTextColor(navBarIconColor());
    length.setTextColor(navBarIconColor());
}

std::shared_ptr<LinearLayout> MyBibleReadingUtil::readingButtonRow(const std::shared_ptr<MyToolBarButton>& startStop,
                                                                   const std::shared_ptr<MyToolBarButton>& close)
{
    auto buttons = std::make_shared<LinearLayout>();
    buttons->setOrientation(LinearLayout::HORIZONTAL);
    buttons->layout_width = View::MATCH_PARENT;
    for (const auto& button : {startStop, close}) {
        button->layout_width = 48;
        button->layout_height = 48;
    }
    // This empty view takes the spare width and so pushes the close button to the right edge. With
    // 6 of padding on each side and two buttons of 48, a pop-up 170 wide leaves it 62, and one 110
    // wide leaves it 2.
    auto space = std::make_shared<View>();
    space->layout_width = View::MATCH_PARENT;
    space->layout_weight = 1;
    space->layout_height = 1;
    buttons->addView(startStop);
    buttons->addView(space);
    buttons->addView(close);
    return buttons;
}

std::shared_ptr<LinearLayout> MyBibleReadingUtil::readingTimeRow(const std::shared_ptr<TextView>& position,
                                                                 const std::shared_ptr<TextView>& length)
{
    auto positions = std::make_shared<LinearLayout>();
    positions->setOrientation(LinearLayout::HORIZONTAL);
    positions->layout_width = View::MATCH_PARENT;
    for (const auto& text : {position, length}) {
        text->setTextSize(12);
        // A time that is already set is kept, so laying the box out again does not put it back to
        // zero.
        if (!text->text)
            text->setText(QStringLiteral("0:00"));
        text->layout_width = View::MATCH_PARENT;
        text->layout_weight = 1;
    }
    length->textAlign = Qt::AlignRight;
    positions->addView(position);
    positions->addView(length);
    return positions;
}

std::shared_ptr<ViewState> MyBibleReadingUtil::setReadingBoxContent(PopupWindow& popup,
                                                                    const std::shared_ptr<LinearLayout>& content)
{
    auto state = std::make_shared<ReadingPopupState>();
    state->setRootView(content);
    // The runnable owns both objects, because buildCustomWidget receives the state as a plain
    // pointer that must be valid whenever the pop-up runs this.
    popup._overlayEntryWidgetRunnable = [content, state]() -> QWidget* {
        return content->buildCustomWidget(state.get());
    };
    return state;
}

QSize MyBibleReadingUtil::popupSize() const
{
    // Only GONE selects the narrow form; a visibility that was never set counts as visible.
    const bool grouped = m_seekBarLayout->visibility.value_or(View::VISIBLE) != View::GONE;
    const int width = grouped ? 170 : 110;
    // As high as the content at that width: our seek bar and texts are lower
    // than a fixed box would allow for, and the box covers the text it reads.
    QWidget* content = m_contentLayout->widget();
    // Without a built widget there is nothing to measure, so fixed heights stand in.
    // showPopupWindow builds the content before it asks for the size.
    if (!content)
        return QSize(width, grouped ? 172 : 50);
    return QSize(width, ViewLayout::heightAt(content, width));
}

bool MyBibleReadingUtil::isSeekBarHeld() const
{
    // The thumb may already be released while moves still wait for their delayed call, so the
    // counter is tested before the slider.
    if (*m_seekMovesPending > 0)
        return true;
    // Not the slider's focus: it keeps that after a click, and the bar would stop following.
    const auto* slider = qobject_cast<const QAbstractSlider*>(m_seekBar->focusNode->widget());
    // A slider that is not built yet, or a widget of another type, gives null and counts as not
    // held.
    return slider && slider->isSliderDown();
}

MyBibleReadingUtil::PopupPlace MyBibleReadingUtil::popupPlace(const std::shared_ptr<View>& anchor)
{
    // The reading box sits over the text it reads: the anchor's rectangle in
    // its window, or the whole window while the anchor is not shown.
    QWidget* anchorWidget = anchor ? anchor->widget() : nullptr;
    // The rectangle starts empty and stays so when there is no drawn anchor, no visible anchor
    // widget and no context.
    PopupPlace place{anchorWidget ? anchorWidget->window() : MyBuildContext::current(), {}};
    if (auto drawn = anchor ? anchor->getDrawingRect() : std::nullopt)
        place.rect = *drawn;
    else if (anchorWidget && anchorWidget->isVisible())
        place.rect = QRect(anchorWidget->mapTo(anchorWidget->window(), QPoint(0, 0)), anchorWidget->size());
    else if (place.context)
        place.rect = place.context->window()->rect();
    return place;
}

void MyBibleReadingUtil::BottomRoom::give(const std::shared_ptr<View>& anchor, int height)
{
    auto* scroll = dynamic_cast<ScrollViewA*>(anchor.get());
    // Only a scroll view with exactly one child gets room. For any other anchor the content is
    // null, and room given earlier to another view is taken back below.
    std::shared_ptr<View> content = scroll && scroll->children.size() == 1 ? scroll->children.get(0) : nullptr;
    if (content != m_content.lock())
        takeBack();
    if (!content)
        return;
    // The view's own padding is saved only on the first call, and later calls for the same content
    // add to that saved value, so rooms do not pile up. With an own padding of 10, heights of 120
    // and then 90 give 130 and then 100.
    if (m_content.expired()) {
        m_content = content;
        m_padding = content->paddingBottom;
    }
    setBottomPadding(*content, m_padding.value_or(content->padding.value_or(0)) + height);
}

void MyBibleReadingUtil::BottomRoom::takeBack()
{
    // If the view is already gone there is nothing to restore. Clearing both members afterwards
    // makes a second call change nothing and lets the next give save a fresh padding.
    if (auto content = m_content.lock())
        setBottomPadding(*content, m_padding.value_or(content->padding.value_or(0)));
    m_content.reset();
    m_padding.reset();
}

void MyBibleReadingUtil::showPopupWindow()
{
    if (!m_readingPopupWindow)
        return;
    m_popupState = setReadingBoxContent(*m_readingPopupWindow, m_contentLayout);
    // Built now, so that its height is known before it is placed.
    m_contentLayout->buildCustomWidget(m_popupState.get());

    const auto [context, r] = popupPlace(m_anchorView.lock());
    const QSize size = popupSize();
    // QRect::right() is left + width - 1, hence the + 1. An anchor at left 100 with width 600 and
    // a box 170 wide give 100 + 300 - 85 = 315.
    const int x = r.left() + (r.right() + 1 - r.left()) / 2 - size.width() / 2;
    // The box ends 10 above the anchor's lower edge: with top 50, height 400 and a box 120 high, y
    // is 450 - 120 - 10 = 320.
    const int y = r.bottom() + 1 - size.height() - 10;
    // The extra 20 covers the gap of 10 below the box and leaves another 10 clear above it.
    m_bottomRoom.give(m_anchorView.lock(), size.height() + 20);
    m_readingPopupWindow->showAtLocation(context, x, y, size.width(), size.height());
}

void MyBibleReadingUtil::redrawPopupWindow()
{
    // The views have been changed by the caller already, so the empty function only triggers the
    // rebuild. A pop-up that is not showing is left alone.
    if (m_readingPopupWindow && m_readingPopupWindow->isShowing())
        m_readingPopupWindow->setState([] {});
}

void MyBibleReadingUtil::closeReadingPopupWindow()
{
    // The timer's label is not reset here; openReadingPopupWindow sets it again at the next
    // opening.
    if (m_sleepTimer)
        m_sleepTimer->cancel();
    m_sleepTimer.reset();
    // The stop is launched and not awaited, so the window closes without waiting for the player.
    if (m_myPlayMp3 && m_myPlayMp3->isPlaying())
        MyUtil::launch(m_myPlayMp3->stopPlay());
    if (m_readingPopupWindow) {
        m_readingPopupWindow->dismiss();
        m_readingPopupWindow.reset();
    }
    m_bottomRoom.takeBack();
    // With this flag cleared, playVerseMp3 passes fileContinues as false.
    if (m_myPlayMp3)
        m_myPlayMp3->stoppedInsideTheFile = false;
}

void MyBibleReadingUtil::hideSeekBar()
{
    m_seekBar->setVisibility(View::GONE);
    m_positionText->setVisibility(View::GONE);
    m_lengthText->setVisibility(View::GONE);
    // popupSize looks at this group alone to choose the narrow width. The source and timer choices
    // sit in it and vanish too. layout_readingseekbar leaves the visibility as it is, so a later
    // opening keeps the narrow form.
    m_seekBarLayout->setVisibility(View::GONE);
}

// ---------------------------------------------------------------- buttons

void MyBibleReadingUtil::startStopButtonClicked()
{
    MyUtil::runGuarded([this] {
        initMp3();
        MyPlayMp3* player = m_myPlayMp3.get();
        // Only a source with chapter files is paused and resumed. With any other source the button
        // stops playback, and the next press starts through startAndPlayNext.
        const bool chapters = m_selectedAudioBible.isMp3WithChapters();
        if (player->isPlaying()) {
            MyUtil::launch(chapters ? player->pausePlay() : player->stopPlay());
        } else if (chapters && player->isStopped()) {
            // A stopped chapter file starts over with the choice of a source.
            m_selectedAudioBible = MySelectedAudioBibleObj();
            MyUtil::launch(player->startAndPlayNext());
        } else if (chapters) {
            // Neither playing nor stopped means paused here, so the chapter resumes.
            MyUtil::launch(player->startPausedPlay());
        } else {
            MyUtil::launch(player->startAndPlayNext());
        }
    });
}

void MyBibleReadingUtil::operation_SELECT_SOURCE()
{
    // Closing first also stops playback and clears the sleep timer. The dialog gets the listener
    // that was passed to the constructor.
    closeReadingPopupWindow();
    auto dialog = std::make_shared<MyMp3ChooserDialog>(m_mp3chooserListener, false);
    dialog->show();
}

void MyBibleReadingUtil::operation_SELECT_TIMER()
{
    MyAlert alert(MyUtil::fordit2(QStringLiteral("Timer")));
    std::weak_ptr<int> life = m_life;
    // The alert is captured by reference because this helper runs only before the function
    // returns. The button's action may run later, so it captures by value and checks life.
    auto add = [this, &alert, life](const QString& text, int minutes) {
        alert.addButton(text, [this, life, minutes] {
            if (!life.expired())
                MyUtil::runGuarded([this, minutes] { makeTimer(minutes); });
        });
    };
    add(MyUtil::fordit2(QStringLiteral("Off")), 0);
    // The translated text for two minutes serves as a pattern: its digit 2 is replaced, so that a
    // text like "2 min" becomes "15 min". Each round works on a copy, since replace changes the
    // string in place and the 2 would be gone after the first.
    const QString minutesText = MyUtil::fordit2(QStringLiteral("_2_min_"));
    for (int minutes : {5, 10, 15, 30, 45})
        add(QString(minutesText).replace(QLatin1Char('2'), QString::number(minutes)), minutes);
    add(MyUtil::fordit2(QStringLiteral("_1_hour")), 60);
    add(MyUtil::fordit2(QStringLiteral("_2_hour")), 120);
    alert.addCancelButton();
    alert.show(Qt::AlignTop | Qt::AlignRight);
}

// ---------------------------------------------------------------- the sleep timer

void MyBibleReadingUtil::setTimerText(const QString& text)
{
    m_timerText->setText(text);
    redrawPopupWindow();
}

void MyBibleReadingUtil::makeTimer(int minutes)
{
    if (minutes == 0) {
        if (m_sleepTimer)
            m_sleepTimer->cancel();
        m_sleepTimer.reset();
        setTimerText(MyUtil::fordit2(QStringLiteral("Timer")));
        return;
    }
    // A new choice replaces a running timer and starts with its full length; time already counted
    // is dropped.
    if (m_sleepTimer)
        m_sleepTimer->cancel();
    m_sleepRemainingMs = qint64(minutes) * 60000;
    // The first tick subtracts the time since this moment; without it, the tick would count from
    // an old or zero time.
    m_sleepLastTickMs = MyClock::currentTimeMillis();
    setTimerText(MyPlayMp3::getTimeStr(m_sleepRemainingMs));
    m_sleepTimer = std::make_unique<MyTimer>();
    std::weak_ptr<int> life = m_life;
    m_sleepTimer->schedule([this, life] {
        if (!life.expired())
            doTimerTask();
    });
}

void MyBibleReadingUtil::doTimerTask()
{
    MyUtil::runGuarded([this] {
        // Elapsed time is measured by the clock, so the count does not depend on how regular the
        // ticks are. With 300000 ms left, a tick 1000 ms after the last one leaves 299000 while
        // playing and 300000 while paused.
        const qint64 now = MyClock::currentTimeMillis();
        // Time spent paused or stopped does not count.
        if (m_myPlayMp3 && m_myPlayMp3->isPlaying())
            m_sleepRemainingMs -= now - m_sleepLastTickMs;
        if (m_sleepRemainingMs < 1) {
            if (m_sleepTimer)
                m_sleepTimer->cancel();
            m_sleepTimer.reset();
            setTimerText(MyUtil::fordit2(QStringLiteral("Timer")));
            // Only playback ends; the pop-up stays open. The return below keeps the label just set
            // from being overwritten by a remaining time.
            if (m_myPlayMp3)
                MyUtil::launch(m_myPlayMp3->stopPlay());
            return;
        }
        setTimerText(MyPlayMp3::getTimeStr(m_sleepRemainingMs));
        // Moved on during a pause as well; otherwise the whole pause would be subtracted at the
        // first tick after resuming.
        m_sleepLastTickMs = now;
    });
}

// ---------------------------------------------------------------- playing a verse

QCoro::Task<> MyBibleReadingUtil::playVerseMp3(std::shared_ptr<MyBibleDb> module, VerseParam verse, bool continueFlag)
{
    // A recording needs a file, a start and an end. The steps below fill in what they find, and a
    // value still missing at the end sends the verse to speech.
    initMp3();
    std::weak_ptr<int> life = m_life;
    std::optional<QString> file;
    std::optional<qint64> start;
    std::optional<qint64> end;
    {
        // A file name found here gives the whole file as the range, which stands unless the source
        // has verse times. The block frees the result rows before the player is awaited.
        auto rows = AppUtil::getSysDataDb()->query(
            QStringLiteral("SELECT filename FROM audiobible_detail WHERE audiobible_id=? and book=? and chapter=?"),
            {3}, {m_selectedAudioBible.id, verse.book, verse.chapter});
        if (rows->getRowCount() > 0) {
            const QString name = rows->getStringValueAt(0, 0);
            if (!name.isEmpty()) {
                file = name;
                start = 0;
                end = MyPlayMp3::toEndOfMp3;
            }
        }
    }
    // Cleared ahead of the early returns, so the flag speaks of this verse and not of the one
    // before.
    m_lastVerseSpokenInstead = false;
    // A file that is listed but not on disk stops the reading with an error, whereas a chapter
    // without a listed file falls through to speech.
    if (file && !QFileInfo::exists(*file)) {
        MyUtil::msgError2(QString(), MyUtil::fordit2(QStringLiteral("This_path_doesn_t_exist_")) +
                                         QStringLiteral("\n\n") + *file);
        MyUtil::launch(m_myPlayMp3->stopPlay());
        co_return;
    }
    if (m_selectedAudioBible.isMp3WithVerses()) {
        // The whole-file range is dropped first. If the verse has no entry, both values stay empty
        // and it is spoken, instead of the entire file being played for one verse.
        start.reset();
        end.reset();
        auto audioDb = std::dynamic_pointer_cast<MyAudioDb>(MyDbUtil::getAudioDb(m_selectedAudioBible.descriptorCode));
        MyDataStore* rows = audioDb ? audioDb->getAudioVerseStartDS() : nullptr;
        const int index = audioDb ? audioDb->searchAudioVerseIndex(verse) : -1;
        if (rows && index != -1) {
            const int startColumn = audioDb->getMillisecStartColumn();
            const int endColumn = audioDb->getMillisecEndColumn();
            // A cell that is not a whole number gives no value, which is kept apart from 0, a
            // usable start.
            auto millis = [rows](int row, int column) -> std::optional<qint64> {
                const QString text = rows->getStringValueAt(row, column);
                bool ok = false;
                const qint64 value = text.toLongLong(&ok);
                return ok ? std::optional<qint64>(value) : std::nullopt;
            };
            start = millis(index, startColumn);
            // An endVerse below 1 means a single verse, whose end is worked out from its own row
            // and the next; for a range, the audio database supplies the end.
            if (verse.endVerse < 1) {
                // The next row counts only within the same file, because times from another file
                // cannot be compared. With a next start of 18000, a missing end becomes 17800, a
                // stored 18500 is cut to 17800 and a stored 16000 stays. Without a stored end or a
                // next start, playback runs to the end of the file.
                const bool nextInFile = rows->isValidRowDS(index + 1) && audioDb->isSameFileName(index, index + 1);
                const std::optional<qint64> nextStart = nextInFile ? millis(index + 1, startColumn) : std::nullopt;
                end = millis(index, endColumn);
                if (!end && nextStart)
                    end = *nextStart - 200;
                if (!end)
                    end = MyPlayMp3::toEndOfMp3;
                // A stored end that runs into the next verse is cut before it.
                if (nextStart)
                    end = std::min(*end, *nextStart - 200);
            } else {
                end = audioDb->getChapterLastMillisec(index, verse);
            }
        }
    }
    if (!file || !start || !end) {
        // The notice shows once while the chapter number stays the same: five verses of chapter 3
        // without audio give one message, and chapter 4 gives a new one.
        if (m_lastWarnedChapter != verse.chapter) {
            MyUtil::myToast(MyUtil::fordit2(QStringLiteral("The_following_verses_cannot_be_played_")) +
                            QStringLiteral(": ") + verse.getVerseParamText());
            m_lastWarnedChapter = static_cast<int>(verse.chapter);
        }
        m_lastVerseSpokenInstead = true;
        // Speech is launched and not awaited, so this coroutine ends without waiting for it.
        MyUtil::launch(playVerseTTS(module, verse));
        co_return;
    }
    MyPlayMp3* player = m_myPlayMp3.get();
    // All three must hold: the caller allows it, the player stopped inside a file, and that file
    // is the one wanted now.
    const bool fileContinues = continueFlag && player->stoppedInsideTheFile && *file == player->lastFile;
    qint64 from = *start;
    // A stopped chapter goes on where it was left.
    if (m_selectedAudioBible.isMp3WithChapters() && player->lastFile == *file && player->lastPosition >= 1)
        from = player->lastPosition;
    co_await player->playMp3File(*file, from, *end, fileContinues);
    // This object may have been destroyed during the wait, so members are used only after this
    // check.
    if (life.expired())
        co_return;
    if (m_myPlayMp3Interface)
        co_await m_myPlayMp3Interface->readingSeekBarProgressInitMax();
}

QCoro::Task<> MyBibleReadingUtil::playVerseTTS(std::shared_ptr<MyBibleDb> module, std::optional<VerseParam> verse)
{
    initMp3();
    std::weak_ptr<int> life = m_life;
    // No verse or no module means there is nothing to read, and the player is stopped.
    if (!verse || !module) {
        co_await m_myPlayMp3->stopPlay();
        co_return;
    }
    // A verse this translation lacks gives a negative row. The text then stays empty and is still
    // passed on, and the result of speakTTS decides what follows.
    const int row = module->searchStartRowID(verse->book, verse->chapter, verse->verse);
    QString text;
    if (row >= 0)
        text = MyUtilString::htmlToPlain(module->getDbItemDescription(row));
    // Only the bracket characters are removed; the words between them are still spoken.
    text.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    const QString language = module->getLanguage();
    const bool spoken = co_await m_myPlayMp3->speakTTS(language, text);
    if (life.expired())
        co_return;
    if (spoken) {
        if (m_myPlayMp3Interface)
            co_await m_myPlayMp3Interface->readingSeekBarProgressInitMax();
        co_return;
    }
    // Reached when speech did not work.
    co_await m_myPlayMp3->stopPlay();
}
