// Reading the chapter aloud from the Bible sub-panel: which verse comes
// next, how the text follows the reading, and the pop-up's seek bar.
#include "bible/MyStackBibleSubPanel.h"

#include "bible/MyBibleReadingUtil.h"
#include "mp3/MyMp3ChooserDialog.h"
#include "mp3/MyPlayMp3.h"
#include "bible/MyBibleDictLayout.h"
#include "bible/MyBibleDictText.h"
#include "bible/MyBiblePanelUtil.h"
#include "bible/MyScrollUtil.h"
#include "db/MyBibleDb.h"
#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/MyStackMainPanel.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/SeekBar.h"
#include "uiutilandroid/TextView.h"
#include "util/MyDataStore.h"
#include "util/MyUtil.h"

#include <algorithm>

namespace biblereading_detail {

// Gives null both for an empty code and for a database that is not a MyBibleDb, so callers have a
// single case to test before trying their next choice.
std::shared_ptr<MyBibleDb> bibleOf(const QString& code)
{
    if (code.isEmpty())
        return nullptr;
    return std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(code));
}

/// The verse estimated from the position in a chapter file: 1 at its start,
/// the chapter's last verse at its end.
int estimatedVerse(qint64 position, qint64 maximum, int last)
{
    // Both values are raised to at least 1, which avoids a division by zero while the length is
    // unknown and a negative share. Position 30000 of 120000 with 20 verses gives 0.25 * 20 + 1,
    // so verse 6.
    const double share = double(std::max<qint64>(position, 1)) / double(std::max<qint64>(maximum, 1));
    int verse = static_cast<int>(share * last + 1);
    if (verse < 0)
        verse = 1;
    // At the very end the share is 1 and the sum one too high: 20 verses give 21, cut back to 20.
    // As this limit comes last, a chapter with last 0 yields 0 and not 1.
    if (verse > last)
        verse = last;
    return verse;
}

} // namespace biblereading_detail

namespace brd = biblereading_detail;

// Gives callers outside this file the same estimate that the elapsed-time text uses, so the two
// cannot drift apart.
int MyStackBibleSubPanel::estimatedReadingVerse(qint64 position, qint64 maximum, int last)
{
    return brd::estimatedVerse(position, maximum, last);
}

void MyStackBibleSubPanel::operation_BIBLE_READING_POPUP()
{
    // Nothing can be heard: no reading box over the text.
    if (MyPlayMp3::saidNoAudioOutput())
        return;
    std::weak_ptr<MyStackBibleSubPanel> weak = weak_from_this();
    // The box opens only from the permission callback. The answer can come much later, hence the
    // weak pointer in it.
    MyUtil::checkPermissionAsyncAndRun_READ_MEDIA_AUDIO(
        [weak] {
            if (auto self = weak.lock())
                self->operation_BIBLE_READING_POPUP2();
        },
        {});
}

// Opens the box, decides between resuming and a fresh start, and then presses the start button on
// the user's behalf. The reading state has to be settled before that press, because playNextPlus()
// chooses its verse from it.
void MyStackBibleSubPanel::operation_BIBLE_READING_POPUP2()
{
    auto& r = *myReadingUtil;
    r.openReadingPopupWindow(mainPanel->state, textScrollView);
    // A paused chapter file resumes: its verse stays the one being read, so
    // that its end leads on to the next chapter, not to this one again.
    const bool resumes = r.getMyPlayMp3() && r.getMyPlayMp3()->pauseFlag && !r.getMyPlayMp3()->isPlaying() &&
                         r.getSelectedAudioBible().isMp3WithChapters();
    // With both members empty, playNextPlus() begins at the current verse and looks up its Bible
    // anew. For verse-wise sources and speech this happens even after a pause.
    if (!resumes) {
        readingVerse.reset();
        readingBible.reset();
    }
    r.prepareForStart();
    std::weak_ptr<MyStackBibleSubPanel> weak = weak_from_this();
    // The press is posted, so it runs from the event queue after the box has been opened and
    // prepared here.
    MyUtil::post([weak] {
        MyUtil::runGuarded([&] {
            if (auto self = weak.lock())
                self->myReadingUtil->startStopButtonClicked();
        });
    });
}

// Can be asked before the reading helper exists; the answer is then false.
bool MyStackBibleSubPanel::isReadingPopupOpen() const { return myReadingUtil && myReadingUtil->isPopupOpen(); }

void MyStackBibleSubPanel::closeReadingPopupWindow()
{
    if (myReadingUtil)
        myReadingUtil->closeReadingPopupWindow();
}

// Takes the audio source chosen by its id and starts reading with it: find a Bible, set up the
// player, prepare the voice if needed, make sure the box is open, then play. The panel may be
// closed during each wait, so it is checked again before it is used further.
QCoro::Task<> MyStackBibleSubPanel::onMyMp3ChooserListener(int id)
{
    std::weak_ptr<MyStackBibleSubPanel> weak = weak_from_this();
    MySelectedAudioBibleObj source(id);
    // The audio type is taken from the first row only. For an id without a row, descriptorCode
    // stays as the constructor left it.
    if (auto rows = AppUtil::getSysDataDb()->getAudioBibles(id); rows && rows->getRowCount() > 0)
        source.descriptorCode = rows->getStringValueAt(0, QStringLiteral("audio_type"));
    auto& r = *myReadingUtil;
    // The Bible of the current verse goes first, then the selected one. If neither can be opened
    // there is nothing to read, and a running player is stopped.
    auto bible = brd::bibleOf(myBiblePanelUtil->getCurrentVerse().moduleCode);
    if (!bible)
        bible = brd::bibleOf(myBiblePanelUtil->getSelectedBibleType());
    if (!bible) {
        if (r.getMyPlayMp3())
            co_await r.getMyPlayMp3()->stopPlay();
        co_return;
    }
    // The source is stored before initMp3(), and the player pointer is fetched after it, so that
    // later comparisons are made with the player set up for this choice.
    r.setSelectedAudioBible(source);
    r.initMp3();
    MyPlayMp3* player = r.getMyPlayMp3();
    if (source.id == MySelectedAudioBibleObj::SPEECH) {
        const bool ready = co_await player->initTTS(bible->getLanguage());
        auto self = weak.lock();
        // During the wait the panel may have closed or another choice may have replaced the
        // player. The old pointer is only compared here, and used further just when it is still
        // the current one.
        if (!self || self->myReadingUtil->getMyPlayMp3() != player)
            co_return;
        if (!ready) {
            co_await player->stopPlay();
            co_return;
        }
    }
    // This pointer lives in the coroutine until its end, so the panel stays alive while the last
    // wait below is running.
    auto self = weak.lock();
    if (!self)
        co_return;
    if (!r.isPopupOpen()) {
        if (MyPlayMp3::saidNoAudioOutput())
            co_return;
        r.openReadingPopupWindow(mainPanel->state, textScrollView);
        // Opening forgets the source; this one was just chosen.
        r.setSelectedAudioBible(source);
    }
    co_await player->startAndPlayNext();
}

// ---- The player's owner ----

QCoro::Task<> MyStackBibleSubPanel::startPlayPlus()
{
    // Only queues the work, so the coroutine ends before the button changes. The pause icon shows
    // what the next press will do, and the screen is kept on until pausePlayPlus() lifts that
    // again.
    MyUtil::post([this] {
        MyUtil::runGuarded([this] {
            SpecUtil::addFlagKeepScreenOn();
            auto& r = *myReadingUtil;
            if (r.getStartStopButton())
                r.getStartStopButton()->setImageDrawable(SpecUtil::getReadingPauseIcon(r.getStartStopButton().get()));
            r.redrawPopupWindow();
        });
    });
    co_return;
}

// Decides what is read next and stores it in readingVerse. With no verse stored it takes the
// current one; otherwise it moves on by a verse or a chapter, depending on the source. Showing and
// playing follow in a posted call to showAndPlayReadingVerse().
void MyStackBibleSubPanel::playNextPlus()
{
    auto& r = *myReadingUtil;
    // Without an audio source nothing can be played, so the reading box makes way for the chooser
    // and the reading state stays untouched.
    if (r.getSelectedAudioBible().id == MySelectedAudioBibleObj::NONE) {
        r.closeReadingPopupWindow();
        auto chooser = std::make_shared<MyMp3ChooserDialog>(this, false);
        chooser->show();
        return;
    }
    // Copied before readingVerse is overwritten. It tells whether this is the first verse, and
    // later whether the chapter has changed.
    const std::optional<VerseParam> previous = readingVerse;
    VerseParam start;
    if (!readingVerse) {
        start = myBiblePanelUtil->getCurrentVerse();
        // The Bible is fixed together with the first verse. Following calls keep it, so selecting
        // another Bible in the meantime does not change the one being read.
        readingBible = brd::bibleOf(start.moduleCode);
        if (!readingBible)
            readingBible = brd::bibleOf(myBiblePanelUtil->getSelectedBibleType());
    } else {
        start = *readingVerse;
    }
    if (!readingBible) {
        if (r.getMyPlayMp3())
            MyUtil::launch(r.getMyPlayMp3()->stopPlay());
        return;
    }
    int row = readingBible->searchStartRowID(start.book, start.chapter, start.verse);
    // The first verse must itself be read, so the row moves on only if something was read before.
    if (previous) {
        // A chapter without a recording is spoken verse by verse.
        if (r.getSelectedAudioBible().isMp3WithChapters() && !r.getLastVerseSpokenInstead()) {
            // One file per chapter: on to the first row of the next chapter,
            // also where the chapter's numbering has gaps.
            if (row >= 0) {
                // If the chapter fills rows 40 to 49 and the start is row 40, rows 41 to 49 are
                // passed over and the loop stops at 50, the next chapter's first row. A row with
                // book 0, the end mark tested below, stops it as well.
                VerseParam v;
                do
                    v = readingBible->getVerseParam(++row);
                while (v.book == start.book && v.chapter == start.chapter);
            }
        } else {
            // Row order runs across chapters, so the step after a chapter's last verse leads to
            // the first verse of the next one.
            row = row + 1;
        }
    }
    VerseParam next = row >= 0 ? readingBible->getVerseParam(row) : VerseParam();
    // Book 0 means there is nothing further to read. The verse is cleared before stopping, so that
    // a later start begins at the current verse again.
    if (next.book == 0) {
        readingVerse.reset();
        if (r.getMyPlayMp3())
            MyUtil::launch(r.getMyPlayMp3()->stopPlay());
        return;
    }
    // Names the Bible being read in the stored verse, so it does not depend on what the row lookup
    // filled in.
    next.moduleCode = readingBible->getDbModuleCode();
    readingVerse = next;
    std::weak_ptr<MyStackBibleSubPanel> weak = weak_from_this();
    MyUtil::post([weak, previous] {
        if (auto self = weak.lock())
            self->showAndPlayReadingVerse(previous);
    });
}

// Works in two stages: first the text is moved to the verse, then playing is posted separately.
// The argument is the verse read before, empty for the first one.
void MyStackBibleSubPanel::showAndPlayReadingVerse(const std::optional<VerseParam>& previous)
{
    // The call was posted, and stopPlayPlus() may have cleared the verse in between; in that case
    // nothing is shown or played.
    if (!readingVerse || !readingBible)
        return;
    const VerseParam verse = *readingVerse;
    MyUtil::runGuarded([&] {
        // The chapter is filled only when the reading has crossed into another one. Within a
        // chapter, and for the first verse, the text already on the screen is used.
        if (previous && (previous->book != verse.book || previous->chapter != verse.chapter))
            fillBibleWithOneChapter(verse.book, verse.chapter, verse.verse,
                                    myBiblePanelUtil->getCurrentVerse().payload);
        const auto view =
            readingLayout->getBibleDictTextFromVerse(verse.book, verse.chapter, verse.verse, readingBible->getDbModuleCode());
        // The verse may have no view in the layout, for example when its Bible is not displayed;
        // the text then stays where it is.
        if (view) {
            textPaneScrollToMyView(view, false);
            paintStartOfVerse(readingLayout->getBibleDictTextIndex(view), true);
            printCurrentVerseName();
        }
    });
    // The verse plays even when the text could not follow.
    std::weak_ptr<MyStackBibleSubPanel> weak = weak_from_this();
    // Local copies of Bible and verse fix what this round plays, whatever happens to the members
    // before the posted call runs.
    auto bible = readingBible;
    MyUtil::post([weak, bible, verse] {
        MyUtil::launch([weak, bible, verse]() -> QCoro::Task<> {
            auto self = weak.lock();
            if (!self)
                co_return;
            MyBibleReadingUtil* r = self->myReadingUtil.get();
            const bool speech = r->getSelectedAudioBible().id == MySelectedAudioBibleObj::SPEECH;
            // The strong pointer is given up before the long wait, so that reading a verse or a
            // whole chapter does not keep a closed panel alive. It is locked anew before the
            // redraw.
            self.reset();
            if (speech)
                co_await r->playVerseTTS(bible, verse);
            else
                co_await r->playVerseMp3(bible, verse, true);
            if (auto alive = weak.lock()) {
                if (alive->mainPanel->state)
                    alive->mainPanel->state->redraw();
                alive->myReadingUtil->redrawPopupWindow();
            }
        });
    });
}

// Takes back what startPlayPlus() set: the button gets the reading icon and the screen may go dark
// again. readingVerse is kept, and that is what separates a pause from a stop.
void MyStackBibleSubPanel::pausePlayPlus()
{
    auto& r = *myReadingUtil;
    if (r.getStartStopButton())
        r.getStartStopButton()->setImageDrawable(SpecUtil::getReadingIcon(r.getStartStopButton().get()));
    // While the text is scrolling by itself, that scrolling is stopped instead, and the screen
    // flag is not cleared directly here.
    if (!myScrollUtil->isScrolling())
        SpecUtil::clearFlagKeepScreenOn();
    else
        myScrollUtil->stopScroll();
    if (mainPanel->state)
        mainPanel->state->redraw();
    r.redrawPopupWindow();
}

void MyStackBibleSubPanel::stopPlayPlus()
{
    // With the verse gone, the next playNextPlus() starts from the current verse. readingBible may
    // stay, since it is looked up again on that path.
    readingVerse.reset();
    pausePlayPlus();
}

// ---- Seek bar and time texts ----

QCoro::Task<> MyStackBibleSubPanel::readingSeekBarProgressInitMax()
{
    // Sets the bar's scale for the present source: player time for one file per chapter, verse
    // numbers for everything else. The two other seek bar methods read its values on that same
    // scale.
    auto& r = *myReadingUtil;
    if (!r.getSeekBar())
        co_return;
    if (!r.getSelectedAudioBible().isMp3WithChapters()) {
        if (!readingVerse || !readingBible)
            co_return;
        const int last = readingBible->getLastVerse(readingVerse->book, readingVerse->chapter);
        const int verse = static_cast<int>(readingVerse->verse);
        // The bar counts from 0 and verses from 1. Verse 5 of 31 gives max 30 and progress 4,
        // while the texts beside it show 31 and 5.
        r.getSeekBar()->max = last - 1;
        r.getSeekBar()->progress = verse - 1;
        if (r.getLengthText())
            r.getLengthText()->setText(QString::number(last));
        if (r.getPositionText())
            r.getPositionText()->setText(QString::number(verse));
        if (r.getSelectedAudioBible().isMp3WithVerses())
            r.redrawPopupWindow();
        co_return;
    }
    std::weak_ptr<MyStackBibleSubPanel> weak = weak_from_this();
    MyPlayMp3* player = r.getMyPlayMp3();
    if (!player)
        co_return;
    const qint64 duration = co_await player->mediaPlayer_getDuration();
    // The weak pointer is tested first, because the members may be read only if the panel still
    // exists. A different player means the duration belongs to a source no longer in use.
    if (!weak.lock() || myReadingUtil->getMyPlayMp3() != player)
        co_return;
    const qint64 position = co_await player->mediaPlayer_getCurrentPosition();
    // The bar is tested once more, as the box can be closed during either wait.
    if (!weak.lock() || myReadingUtil->getMyPlayMp3() != player || !r.getSeekBar())
        co_return;
    r.getSeekBar()->max = static_cast<int>(duration);
    r.getSeekBar()->progress = static_cast<int>(position);
    if (r.getLengthText())
        r.getLengthText()->setText(MyPlayMp3::getTimeStr(duration));
    if (r.getPositionText())
        r.getPositionText()->setText(MyPlayMp3::getTimeStr(position));
    r.redrawPopupWindow();
}

QCoro::Task<> MyStackBibleSubPanel::readingSeekBarElapsedTimeUpdate()
{
    auto& r = *myReadingUtil;
    // While the user holds the handle no update is made, so the bar does not jump away under the
    // finger. Verse-wise sources have no running time to show.
    if (!r.getSelectedAudioBible().isMp3WithChapters() || !r.getSeekBar() || r.isSeekBarHeld() || !r.getMyPlayMp3())
        co_return;
    std::weak_ptr<MyStackBibleSubPanel> weak = weak_from_this();
    MyPlayMp3* player = r.getMyPlayMp3();
    const qint64 position = co_await player->mediaPlayer_getCurrentPosition();
    if (!weak.lock() || myReadingUtil->getMyPlayMp3() != player || !r.getSeekBar())
        co_return;
    r.getSeekBar()->progress = static_cast<int>(position);
    int last = 0;
    int estimate = 0;
    // Without a verse or Bible both numbers stay 0, and the texts still show the time.
    if (readingVerse && readingBible) {
        last = readingBible->getLastVerse(readingVerse->book, readingVerse->chapter);
        // Takes the bar's max as the chapter's length, so the estimate relies on
        // readingSeekBarProgressInitMax() having set it. With max 240000, position 120000 and 30
        // verses it gives 0.5 * 30 + 1, so "~16".
        estimate = brd::estimatedVerse(position, r.getSeekBar()->max, last);
    }
    if (r.getPositionText())
        r.getPositionText()->setText(MyPlayMp3::getTimeStr(position) + QStringLiteral(" (~") +
                                     QString::number(estimate) + QStringLiteral(")"));
    const qint64 duration = co_await player->mediaPlayer_getDuration();
    if (!weak.lock() || myReadingUtil->getMyPlayMp3() != player)
        co_return;
    if (r.getLengthText())
        r.getLengthText()->setText(MyPlayMp3::getTimeStr(duration) + QStringLiteral(" (") + QString::number(last) +
                                   QStringLiteral(")"));
    r.redrawPopupWindow();
}

// Carries out the user's move of the handle. For a chapter file the value is a time in that file;
// otherwise it is a verse index, and reading is stopped and begun anew at that verse.
QCoro::Task<> MyStackBibleSubPanel::readingSeekBarProgressChanged(int value)
{
    auto& r = *myReadingUtil;
    MyPlayMp3* player = r.getMyPlayMp3();
    if (!player)
        co_return;
    std::weak_ptr<MyStackBibleSubPanel> weak = weak_from_this();
    if (r.getSelectedAudioBible().isMp3WithChapters()) {
        // The seek is awaited before play is resumed, so that it goes on from the chosen place.
        co_await player->mediaPlayer_seekTo(value);
        if (!weak.lock() || myReadingUtil->getMyPlayMp3() != player)
            co_return;
        co_await player->startPausedPlay();
        if (!weak.lock())
            co_return;
        r.redrawPopupWindow();
        co_return;
    }
    if (!readingVerse || !readingBible)
        co_return;
    // Undoes the bar's count from 0: value 4 means verse 5. If that is already the current verse,
    // the reading goes on undisturbed.
    const int chosen = value + 1;
    if (chosen == myBiblePanelUtil->getCurrentVerse().verse)
        co_return;
    // Copied before the stop, because stopPlayPlus() clears readingVerse and the chapter is still
    // needed to find the chosen verse.
    const VerseParam chapter = *readingVerse;
    const QString code = readingBible->getDbModuleCode();
    const bool speech = r.getSelectedAudioBible().id == MySelectedAudioBibleObj::SPEECH;
    co_await player->stopPlay();
    if (!weak.lock() || myReadingUtil->getMyPlayMp3() != player)
        co_return;
    // The chosen verse has to be marked before the restart: once readingVerse is empty,
    // playNextPlus() takes its start from the current verse.
    if (const auto view = readingLayout->getBibleDictTextFromVerse(chapter.book, chapter.chapter, chosen, code)) {
        textPaneScrollToMyView(view, false);
        paintStartOfVerse(readingLayout->getBibleDictTextIndex(view), true);
        printCurrentVerseName();
    }
    if (speech) {
        // Speech is awaited and ends the method here. Recorded verses are launched without
        // waiting, so that the box is redrawn at once.
        co_await player->startAndPlayNext();
        co_return;
    }
    MyUtil::launch(player->startAndPlayNext());
    r.redrawPopupWindow();
}
