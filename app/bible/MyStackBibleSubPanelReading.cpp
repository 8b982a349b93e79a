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
    const double share = double(std::max<qint64>(position, 1)) / double(std::max<qint64>(maximum, 1));
    int verse = static_cast<int>(share * last + 1);
    if (verse < 0)
        verse = 1;
    if (verse > last)
        verse = last;
    return verse;
}

} // namespace biblereading_detail

namespace brd = biblereading_detail;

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
    MyUtil::checkPermissionAsyncAndRun_READ_MEDIA_AUDIO(
        [weak] {
            if (auto self = weak.lock())
                self->operation_BIBLE_READING_POPUP2();
        },
        {});
}

void MyStackBibleSubPanel::operation_BIBLE_READING_POPUP2()
{
    auto& r = *myReadingUtil;
    r.openReadingPopupWindow(mainPanel->state, textScrollView);
    // A paused chapter file resumes: its verse stays the one being read, so
    // that its end leads on to the next chapter, not to this one again.
    const bool resumes = r.myPlayMp3 && r.myPlayMp3->pauseFlag && !r.myPlayMp3->isPlaying()
        && r.selectedAudioBible.isMp3WithChapters();
    if (!resumes) {
        readingVerse.reset();
        readingBible.reset();
    }
    r.lastWarnedChapter = 0;
    if (r.myPlayMp3 && r.myPlayMp3->isStopped())
        r.selectedAudioBible = MySelectedAudioBibleObj(MySelectedAudioBibleObj::NONE);
    std::weak_ptr<MyStackBibleSubPanel> weak = weak_from_this();
    MyUtil::post([weak] {
        MyUtil::runGuarded([&] {
            if (auto self = weak.lock())
                self->myReadingUtil->startStopButtonClicked();
        });
    });
}

bool MyStackBibleSubPanel::isReadingPopupOpen() const { return myReadingUtil && myReadingUtil->isPopupOpen(); }

void MyStackBibleSubPanel::closeReadingPopupWindow()
{
    if (myReadingUtil)
        myReadingUtil->closeReadingPopupWindow();
}

QCoro::Task<> MyStackBibleSubPanel::onMyMp3ChooserListener(int id)
{
    std::weak_ptr<MyStackBibleSubPanel> weak = weak_from_this();
    MySelectedAudioBibleObj source(id);
    if (auto rows = AppUtil::getSysDataDb()->getAudioBibles(id); rows && rows->getRowCount() > 0)
        source.descriptorCode = rows->getStringValueAt(0, QStringLiteral("audio_type"));
    auto& r = *myReadingUtil;
    auto bible = brd::bibleOf(myBiblePanelUtil->getCurrentVerse().moduleCode);
    if (!bible)
        bible = brd::bibleOf(myBiblePanelUtil->getSelectedBibleType());
    if (!bible) {
        if (r.myPlayMp3)
            co_await r.myPlayMp3->stopPlay();
        co_return;
    }
    r.selectedAudioBible = source;
    r.initMp3();
    MyPlayMp3* player = r.myPlayMp3.get();
    if (source.id == MySelectedAudioBibleObj::SPEECH) {
        const bool ready = co_await player->initTTS(bible->getLanguage());
        auto self = weak.lock();
        if (!self || self->myReadingUtil->myPlayMp3.get() != player)
            co_return;
        if (!ready) {
            co_await player->stopPlay();
            co_return;
        }
    }
    auto self = weak.lock();
    if (!self)
        co_return;
    if (!r.isPopupOpen()) {
        if (MyPlayMp3::saidNoAudioOutput())
            co_return;
        r.openReadingPopupWindow(mainPanel->state, textScrollView);
        // Opening forgets the source; this one was just chosen.
        r.selectedAudioBible = source;
    }
    co_await player->startAndPlayNext();
}

// ---- The player's owner ----

QCoro::Task<> MyStackBibleSubPanel::startPlayPlus()
{
    MyUtil::post([this] {
        MyUtil::runGuarded([this] {
            SpecUtil::addFlagKeepScreenOn();
            auto& r = *myReadingUtil;
            if (r.startStopButton)
                r.startStopButton->setImageDrawable(SpecUtil::getReadingPauseIcon(r.startStopButton.get()));
            r.redrawPopupWindow();
        });
    });
    co_return;
}

void MyStackBibleSubPanel::playNextPlus()
{
    auto& r = *myReadingUtil;
    if (r.selectedAudioBible.id == MySelectedAudioBibleObj::NONE) {
        r.closeReadingPopupWindow();
        auto chooser = std::make_shared<MyMp3ChooserDialog>(this, false);
        chooser->show();
        return;
    }
    const std::optional<VerseParam> previous = readingVerse;
    VerseParam start;
    if (!readingVerse) {
        start = myBiblePanelUtil->getCurrentVerse();
        readingBible = brd::bibleOf(start.moduleCode);
        if (!readingBible)
            readingBible = brd::bibleOf(myBiblePanelUtil->getSelectedBibleType());
    } else {
        start = *readingVerse;
    }
    if (!readingBible) {
        if (r.myPlayMp3)
            MyUtil::launch(r.myPlayMp3->stopPlay());
        return;
    }
    int row = readingBible->searchStartRowID(start.book, start.chapter, start.verse);
    if (previous) {
        // A chapter without a recording is spoken verse by verse.
        if (r.selectedAudioBible.isMp3WithChapters() && !r.lastVerseSpokenInstead) {
            // One file per chapter: on to the first row of the next chapter,
            // also where the chapter's numbering has gaps.
            if (row >= 0) {
                VerseParam v;
                do
                    v = readingBible->getVerseParam(++row);
                while (v.book == start.book && v.chapter == start.chapter);
            }
        } else {
            row = row + 1;
        }
    }
    VerseParam next = row >= 0 ? readingBible->getVerseParam(row) : VerseParam();
    if (next.book == 0) {
        readingVerse.reset();
        if (r.myPlayMp3)
            MyUtil::launch(r.myPlayMp3->stopPlay());
        return;
    }
    next.moduleCode = readingBible->getDbModuleCode();
    readingVerse = next;
    std::weak_ptr<MyStackBibleSubPanel> weak = weak_from_this();
    MyUtil::post([weak, previous] {
        if (auto self = weak.lock())
            self->showAndPlayReadingVerse(previous);
    });
}

void MyStackBibleSubPanel::showAndPlayReadingVerse(const std::optional<VerseParam>& previous)
{
    if (!readingVerse || !readingBible)
        return;
    const VerseParam verse = *readingVerse;
    MyUtil::runGuarded([&] {
        if (previous && (previous->book != verse.book || previous->chapter != verse.chapter))
            fillBibleWithOneChapter(verse.book, verse.chapter, verse.verse,
                                    myBiblePanelUtil->getCurrentVerse().payload);
        const auto view =
            readingLayout->getBibleDictTextFromVerse(verse.book, verse.chapter, verse.verse, readingBible->getDbModuleCode());
        if (view) {
            textPaneScrollToMyView(view, false);
            paintStartOfVerse(readingLayout->getBibleDictTextIndex(view), true);
            printCurrentVerseName();
        }
    });
    // The verse plays even when the text could not follow.
    std::weak_ptr<MyStackBibleSubPanel> weak = weak_from_this();
    auto bible = readingBible;
    MyUtil::post([weak, bible, verse] {
        MyUtil::launch([weak, bible, verse]() -> QCoro::Task<> {
            auto self = weak.lock();
            if (!self)
                co_return;
            MyBibleReadingUtil* r = self->myReadingUtil.get();
            const bool speech = r->selectedAudioBible.id == MySelectedAudioBibleObj::SPEECH;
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

void MyStackBibleSubPanel::pausePlayPlus()
{
    auto& r = *myReadingUtil;
    if (r.startStopButton)
        r.startStopButton->setImageDrawable(SpecUtil::getReadingIcon(r.startStopButton.get()));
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
    readingVerse.reset();
    pausePlayPlus();
}

// ---- Seek bar and time texts ----

QCoro::Task<> MyStackBibleSubPanel::readingSeekBarProgressInitMax()
{
    auto& r = *myReadingUtil;
    if (!r.seekBar)
        co_return;
    if (!r.selectedAudioBible.isMp3WithChapters()) {
        if (!readingVerse || !readingBible)
            co_return;
        const int last = readingBible->getLastVerse(readingVerse->book, readingVerse->chapter);
        const int verse = static_cast<int>(readingVerse->verse);
        r.seekBar->max = last - 1;
        r.seekBar->progress = verse - 1;
        if (r.lengthText)
            r.lengthText->setText(QString::number(last));
        if (r.positionText)
            r.positionText->setText(QString::number(verse));
        if (r.selectedAudioBible.isMp3WithVerses())
            r.redrawPopupWindow();
        co_return;
    }
    std::weak_ptr<MyStackBibleSubPanel> weak = weak_from_this();
    MyPlayMp3* player = r.myPlayMp3.get();
    if (!player)
        co_return;
    const qint64 duration = co_await player->mediaPlayer_getDuration();
    if (!weak.lock() || myReadingUtil->myPlayMp3.get() != player)
        co_return;
    const qint64 position = co_await player->mediaPlayer_getCurrentPosition();
    if (!weak.lock() || myReadingUtil->myPlayMp3.get() != player || !r.seekBar)
        co_return;
    r.seekBar->max = static_cast<int>(duration);
    r.seekBar->progress = static_cast<int>(position);
    if (r.lengthText)
        r.lengthText->setText(MyPlayMp3::getTimeStr(duration));
    if (r.positionText)
        r.positionText->setText(MyPlayMp3::getTimeStr(position));
    r.redrawPopupWindow();
}

QCoro::Task<> MyStackBibleSubPanel::readingSeekBarElapsedTimeUpdate()
{
    auto& r = *myReadingUtil;
    if (!r.selectedAudioBible.isMp3WithChapters() || !r.seekBar || r.isSeekBarHeld() || !r.myPlayMp3)
        co_return;
    std::weak_ptr<MyStackBibleSubPanel> weak = weak_from_this();
    MyPlayMp3* player = r.myPlayMp3.get();
    const qint64 position = co_await player->mediaPlayer_getCurrentPosition();
    if (!weak.lock() || myReadingUtil->myPlayMp3.get() != player || !r.seekBar)
        co_return;
    r.seekBar->progress = static_cast<int>(position);
    int last = 0;
    int estimate = 0;
    if (readingVerse && readingBible) {
        last = readingBible->getLastVerse(readingVerse->book, readingVerse->chapter);
        estimate = brd::estimatedVerse(position, r.seekBar->max, last);
    }
    if (r.positionText)
        r.positionText->setText(MyPlayMp3::getTimeStr(position) + QStringLiteral(" (~") + QString::number(estimate)
                                + QStringLiteral(")"));
    const qint64 duration = co_await player->mediaPlayer_getDuration();
    if (!weak.lock() || myReadingUtil->myPlayMp3.get() != player)
        co_return;
    if (r.lengthText)
        r.lengthText->setText(MyPlayMp3::getTimeStr(duration) + QStringLiteral(" (") + QString::number(last)
                              + QStringLiteral(")"));
    r.redrawPopupWindow();
}

QCoro::Task<> MyStackBibleSubPanel::readingSeekBarProgressChanged(int value)
{
    auto& r = *myReadingUtil;
    MyPlayMp3* player = r.myPlayMp3.get();
    if (!player)
        co_return;
    std::weak_ptr<MyStackBibleSubPanel> weak = weak_from_this();
    if (r.selectedAudioBible.isMp3WithChapters()) {
        co_await player->mediaPlayer_seekTo(value);
        if (!weak.lock() || myReadingUtil->myPlayMp3.get() != player)
            co_return;
        co_await player->startPausedPlay();
        if (!weak.lock())
            co_return;
        r.redrawPopupWindow();
        co_return;
    }
    if (!readingVerse || !readingBible)
        co_return;
    const int chosen = value + 1;
    if (chosen == myBiblePanelUtil->getCurrentVerse().verse)
        co_return;
    const VerseParam chapter = *readingVerse;
    const QString code = readingBible->getDbModuleCode();
    const bool speech = r.selectedAudioBible.id == MySelectedAudioBibleObj::SPEECH;
    co_await player->stopPlay();
    if (!weak.lock() || myReadingUtil->myPlayMp3.get() != player)
        co_return;
    if (const auto view = readingLayout->getBibleDictTextFromVerse(chapter.book, chapter.chapter, chosen, code)) {
        textPaneScrollToMyView(view, false);
        paintStartOfVerse(readingLayout->getBibleDictTextIndex(view), true);
        printCurrentVerseName();
    }
    if (speech) {
        co_await player->startAndPlayNext();
        co_return;
    }
    MyUtil::launch(player->startAndPlayNext());
    r.redrawPopupWindow();
}
