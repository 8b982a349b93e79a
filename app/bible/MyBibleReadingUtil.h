#pragma once

#include "mp3/MySelectedAudioBibleObj.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class LinearLayout;
class MyBibleDb;
class MyMp3ChooserListener;
class MyPlayMp3;
class MyPlayMp3Interface;
class MyRefresh;
class MyTimer;
class MyToolBarButton;
class PopupWindow;
class SeekBar;
class TextView;
class VerseParam;
class QWidget;
class View;
class ViewState;

/// Reads Bible verses aloud for a sub-panel that shows or lists them: owns
/// the player, the small reading pop-up over the owner's view, the chosen
/// source and the sleep timer. The owner chooses each next verse and plays
/// it with playVerseMp3 or playVerseTTS.
class MyBibleReadingUtil {
public:
    /// Both are the owner, borrowed for the driver's life.
    MyBibleReadingUtil(MyPlayMp3Interface* playerOwner, MyMp3ChooserListener* chooserListener);
    ~MyBibleReadingUtil() noexcept;
    MyBibleReadingUtil(const MyBibleReadingUtil&) = delete;
    MyBibleReadingUtil& operator=(const MyBibleReadingUtil&) = delete;

    /// The player; null until initMp3.
    MyPlayMp3* getMyPlayMp3() const { return m_myPlayMp3.get(); }
    /// The pop-up's controls, made with the driver.
    const std::shared_ptr<MyToolBarButton>& getStartStopButton() const { return m_startStopButton; }
    /// Range and value are the owner's.
    const std::shared_ptr<SeekBar>& getSeekBar() const { return m_seekBar; }
    /// The elapsed time (left) and the total time (right) under the seek bar.
    const std::shared_ptr<TextView>& getPositionText() const { return m_positionText; }
    const std::shared_ptr<TextView>& getLengthText() const { return m_lengthText; }
    /// The sleep timer's remaining time, or its button's label while off.
    const std::shared_ptr<TextView>& getTimerText() const { return m_timerText; }
    /// Null while the sleep timer is off.
    MyTimer* getSleepTimer() const { return m_sleepTimer.get(); }
    const MySelectedAudioBibleObj& getSelectedAudioBible() const { return m_selectedAudioBible; }
    /// The owner's answer to the source chooser.
    void setSelectedAudioBible(const MySelectedAudioBibleObj& source) { m_selectedAudioBible = source; }
    /// Whether playVerseMp3 last spoke its verse for want of audio, so that an
    /// owner reading whole chapter files goes on with the next verse, not the next chapter.
    bool getLastVerseSpokenInstead() const { return m_lastVerseSpokenInstead; }
    /// The chapter of the last "cannot be played" message; 0 after a start.
    int getLastWarnedChapter() const { return m_lastWarnedChapter; }
    /// An owner starts reading: the "cannot be played" notice may show again,
    /// and the source of a stopped player is forgotten.
    void prepareForStart();

    /// Makes the player when there is none.
    void initMp3();
    /// Opens the pop-up over the anchor; an open one is closed first and the source forgotten.
    void openReadingPopupWindow(const std::shared_ptr<ViewState>& windowState, const std::shared_ptr<View>& anchor);
    void showPopupWindow();
    /// Where a reading box over that view shows: the window and the view's rectangle in it.
    struct PopupPlace {
        QWidget* context = nullptr;
        QRect rect;
    };
    static PopupPlace popupPlace(const std::shared_ptr<View>& anchor);
    /// Room under the scrolled content of a reading box's anchor, so that the
    /// box over its bottom hides no line: given while the box shows, taken back after.
    class BottomRoom {
    public:
        void give(const std::shared_ptr<View>& anchor, int height);
        void takeBack();

    private:
        std::weak_ptr<View> m_content;
        std::optional<int> m_padding;
    };
    /// The pop-up's content: the button row and the seek-bar group.
    std::shared_ptr<View> layout_readingseekbar();
    /// The look every reading box shares: the brighter background (its alpha
    /// at most 0xEE), the buttons' tooltips and icons, the seek bar's and the
    /// time texts' colours.
    static void styleReadingBox(LinearLayout& content, MyToolBarButton& startStop, MyToolBarButton& close, SeekBar& bar,
                                TextView& position, TextView& length);
    /// The start/stop button, a space and the close button, 48 by 48 each.
    static std::shared_ptr<LinearLayout> readingButtonRow(const std::shared_ptr<MyToolBarButton>& startStop,
                                                          const std::shared_ptr<MyToolBarButton>& close);
    /// The elapsed time on the left and the total time on the right, "0:00" until set.
    static std::shared_ptr<LinearLayout> readingTimeRow(const std::shared_ptr<TextView>& position,
                                                        const std::shared_ptr<TextView>& length);
    /// Makes the pop-up show the box's content; the returned state rebuilds
    /// only the content and must be kept while the pop-up shows.
    static std::shared_ptr<ViewState> setReadingBoxContent(PopupWindow& popup,
                                                           const std::shared_ptr<LinearLayout>& content);
    /// Cancels the sleep timer, stops a playing player and closes the pop-up.
    void closeReadingPopupWindow();
    bool isPopupOpen() const { return m_readingPopupWindow != nullptr; }
    /// Brings the pop-up in line with its views.
    void redrawPopupWindow();
    /// Pauses, resumes, stops or starts by the player's state and the source.
    void startStopButtonClicked();
    /// Closes the pop-up and opens the source chooser.
    void operation_SELECT_SOURCE();
    /// Offers the sleep-timer lengths.
    void operation_SELECT_TIMER();
    /// Sets the sleep timer to minutes; 0 clears it.
    void makeTimer(int minutes);
    /// One tick of the sleep timer: counts only time spent playing.
    void doTimerTask();
    /// Plays the verse from the chosen audio Bible; speaks it when the audio
    /// Bible has no audio for it. continueFlag: the file may go on without reloading.
    QCoro::Task<> playVerseMp3(std::shared_ptr<MyBibleDb> module, VerseParam verse, bool continueFlag);
    /// Speaks the verse's plain text in the module's language; stops the player when that is not possible.
    QCoro::Task<> playVerseTTS(std::shared_ptr<MyBibleDb> module, std::optional<VerseParam> verse);
    /// Leaves only the start/stop and close buttons in the pop-up.
    void hideSeekBar();

    /// The pop-up's size for the seek-bar group's visibility of this moment:
    /// 170 wide with the group, 110 without, as high as its content.
    QSize popupSize() const;
    /// Whether the user holds the seek bar: drags its thumb, or has moved it
    /// and the move is not passed on yet. The playing position must not
    /// overwrite it then.
    bool isSeekBarHeld() const;

private:
    /// The screen that hosts the pop-up; set when it opens.
    std::weak_ptr<ViewState> m_windowState;
    /// The view the pop-up is placed over; set when it opens.
    std::weak_ptr<View> m_anchorView;
    MyPlayMp3Interface* m_myPlayMp3Interface;
    MyMp3ChooserListener* m_mp3chooserListener;
    /// Made by initMp3 on first use.
    std::unique_ptr<MyPlayMp3> m_myPlayMp3;
    /// Null while closed.
    std::unique_ptr<PopupWindow> m_readingPopupWindow;
    std::shared_ptr<MyToolBarButton> m_startStopButton;
    std::shared_ptr<MyToolBarButton> m_closeButton;
    std::shared_ptr<LinearLayout> m_contentLayout;
    std::shared_ptr<LinearLayout> m_seekBarLayout;
    std::shared_ptr<SeekBar> m_seekBar;
    std::shared_ptr<TextView> m_positionText;
    std::shared_ptr<TextView> m_lengthText;
    std::shared_ptr<TextView> m_sourceText;
    std::shared_ptr<TextView> m_timerText;
    /// Null while the sleep timer is off.
    std::unique_ptr<MyTimer> m_sleepTimer;
    qint64 m_sleepRemainingMs = 0;
    qint64 m_sleepLastTickMs = 0;
    MySelectedAudioBibleObj m_selectedAudioBible;
    /// The chapter of the last "cannot be played" message; 0 again on a start.
    int m_lastWarnedChapter = 0;
    bool m_lastVerseSpokenInstead = false;

    void setTimerText(const QString& text);

    /// Lets callbacks and coroutines see, after a wait, that the driver is gone.
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
    std::shared_ptr<ViewState> m_popupState;
    BottomRoom m_bottomRoom;
    std::unique_ptr<MyRefresh> m_seekRefresh;
    /// Seek-bar moves waiting for their delayed call; shared with those calls.
    std::shared_ptr<int> m_seekMovesPending = std::make_shared<int>(0);
};
