// Reading a result list aloud: which row is read next and when reading stops.
#include "search/MyStackSearchResultSubPanel.h"

#include "search/MySearchDataStore.h"
#include "search/MySearchResultAdapter.h"
#include "search/MySearchResultListView.h"

#include "bible/MyBibleReadingUtil.h"
#include "db/MyBibleDb.h"
#include "db/MySysDataDbSQL.h"
#include "mp3/MyMp3ChooserDialog.h"
#include "mp3/MyPlayMp3.h"
#include "prgutil/AppUtil.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/MyStackMainPanel.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/ViewState.h"
#include "util/MyUtil.h"

void MyStackSearchResultSubPanel::operation_BIBLE_READING_POPUP(bool fromStart)
{
    // A true result ends the request here, before the user is asked for a permission and before a
    // popup opens.
    if (MyPlayMp3::saidNoAudioOutput())
        return;
    // The answer to the permission request may come after this panel is gone, so the callback
    // holds it weakly and then does nothing.
    std::weak_ptr<MyStackSearchResultSubPanel> weak = weak_from_this();
    MyUtil::checkPermissionAsyncAndRun_READ_MEDIA_AUDIO(
        [weak, fromStart] {
            if (auto self = weak.lock())
                self->operation_BIBLE_READING_POPUP2(fromStart);
        },
        {});
}

void MyStackSearchResultSubPanel::operation_BIBLE_READING_POPUP2(bool fromStart)
{
    auto& r = *myReadingUtil;
    r.openReadingPopupWindow(mainPanel->state, resultListView);
    // An empty readingVerse tells readNextRow that nothing has been read yet, so its first call
    // reads the clicked row itself instead of stepping past it.
    readingVerse.reset();
    readingBible.reset();
    r.prepareForStart();
    // Without a clicked row readNextRow has to ask the list view for one; otherwise reading begins
    // at the row clicked last.
    if (fromStart)
        adapter()->clearLastClickedPositions();
    std::weak_ptr<MyStackSearchResultSubPanel> weak = weak_from_this();
    MyUtil::post([weak] {
        MyUtil::runGuarded([&] {
            if (auto self = weak.lock()) {
                self->myReadingUtil->startStopButtonClicked();
                self->myReadingUtil->hideSeekBar();
            }
        });
    });
}

// Awaits nothing: the icon change is posted and the coroutine ends, so a caller that awaits it may
// go on before the button shows the pause icon.
QCoro::Task<> MyStackSearchResultSubPanel::startPlayPlus()
{
    std::weak_ptr<MyStackSearchResultSubPanel> weak = weak_from_this();
    MyUtil::post([weak] {
        MyUtil::runGuarded([&] {
            auto self = weak.lock();
            if (!self)
                return;
            SpecUtil::addFlagKeepScreenOn();
            auto& r = *self->myReadingUtil;
            if (r.getStartStopButton())
                r.getStartStopButton()->setImageDrawable(SpecUtil::getReadingPauseIcon(r.getStartStopButton().get()));
            r.redrawPopupWindow();
        });
    });
    co_return;
}

// With no audio source chosen, the popup gives way to the chooser and no row is read;
// onMyMp3ChooserListener then opens the popup again.
void MyStackSearchResultSubPanel::playNextPlus()
{
    auto& r = *myReadingUtil;
    if (r.getSelectedAudioBible().id == MySelectedAudioBibleObj::NONE) {
        r.closeReadingPopupWindow();
        auto chooser = std::make_shared<MyMp3ChooserDialog>(this, true);
        chooser->show();
        return;
    }
    std::weak_ptr<MyStackSearchResultSubPanel> weak = weak_from_this();
    MyUtil::post([weak] {
        if (auto self = weak.lock())
            MyUtil::launch(self->readNextRow());
    });
}

QCoro::Task<> MyStackSearchResultSubPanel::readNextRow()
{
    // Keeps the panel alive over the awaits below, since r and a point into it and the caller's
    // own pointer ends with the launch.
    auto self = shared_from_this();
    auto& r = *myReadingUtil;
    MySearchResultAdapter* a = adapter();
    try {
        const auto stop = [&]() -> QCoro::Task<> {
            if (r.getMyPlayMp3())
                co_await r.getMyPlayMp3()->stopPlay();
        };
        // A verse read before means this call must move on first. With row 4 just read, the list
        // view moves the clicked position to the next row, or reports that there is none and
        // reading stops.
        if (readingVerse && !resultListView->nextLastClicked()) {
            co_await stop();
            co_return;
        }
        // This is the first call with nothing clicked, so the list view has to supply the row.
        if (a->lastClickedGroup == -1 || a->lastClickedChild == -1) {
            if (!resultListView->nextLastClicked()) {
                co_await stop();
                co_return;
            }
        }
        if (a->lastClickedGroup == -1 || a->lastClickedChild == -1 || !a->sourceDS)
            co_return;
        const int row = a->rowOf(a->lastClickedGroup, a->lastClickedChild);
        auto& table = *a->sourceDS;
        const auto book = table.getIntegerValueAt2(row, MySearchDataStore::COL_BOOK);
        const auto chapter = table.getIntegerValueAt2(row, MySearchDataStore::COL_CHAPTER);
        const auto verse = table.getIntegerValueAt2(row, MySearchDataStore::COL_VERSE);
        // These are optionals, so only a missing value fails here; a book of 0 passes and is
        // handled further down.
        if (!book || !chapter || !verse)
            throw std::runtime_error("A row to read without its book, chapter or verse.");
        auto module = a->getSourceDSDb(row, true);
        // A row without a module goes on with a null Bible and an empty module code; only a module
        // of another kind is refused.
        auto bible = std::dynamic_pointer_cast<MyBibleDb>(module);
        if (module && !bible)
            throw std::runtime_error("Only verses of a Bible can be read aloud.");
        // Set before playing starts, so that after a failed playback the next call steps on to the
        // following row instead of trying this one again.
        readingVerse = VerseParam(*book, *chapter, *verse, bible ? bible->getBibleModuleCode() : QString());
        readingBible = bible;
        // Book 0 gives no verse to play, so reading ends at this row and does not skip over it.
        if (*book == 0) {
            co_await stop();
            co_return;
        }
        if (r.getSelectedAudioBible().id == MySelectedAudioBibleObj::SPEECH)
            co_await r.playVerseTTS(bible, readingVerse);
        else
            co_await r.playVerseMp3(bible, *readingVerse, false);
        refreshView();
        r.redrawPopupWindow();
    } catch (...) {
        // The coroutine is launched with nobody awaiting it, so errors are shown here.
        MyUtil::msgError(std::current_exception());
    }
}

// Leaves readingVerse set, so the next readNextRow continues with the row after the paused one.
void MyStackSearchResultSubPanel::pausePlayPlus()
{
    auto& r = *myReadingUtil;
    if (r.getStartStopButton())
        r.getStartStopButton()->setImageDrawable(SpecUtil::getReadingIcon(r.getStartStopButton().get()));
    refreshView();
    r.redrawPopupWindow();
}

void MyStackSearchResultSubPanel::stopPlayPlus()
{
    // Cleared before the refresh in pausePlayPlus, so the redrawn list already has no verse being
    // read.
    readingVerse.reset();
    pausePlayPlus();
}

QCoro::Task<> MyStackSearchResultSubPanel::onMyMp3ChooserListener(int sourceId)
{
    std::weak_ptr<MyStackSearchResultSubPanel> weak = weak_from_this();
    auto& r = *myReadingUtil;
    MySelectedAudioBibleObj source(sourceId);
    if (auto rows = AppUtil::getSysDataDb()->getAudioBibles(sourceId); rows && rows->getRowCount() > 0)
        source.descriptorCode = rows->getStringValueAt(0, QStringLiteral("audio_type"));
    r.setSelectedAudioBible(source);
    MySearchResultAdapter* a = adapter();
    // Row -1 stands for no clicked row and is handed to getSourceDSDb as it is.
    const int row = a->lastClickedGroup >= 0 && a->lastClickedChild >= 0 ? a->rowOf(a->lastClickedGroup, a->lastClickedChild) : -1;
    auto module = a->getSourceDSDb(row, true);
    auto bible = std::dynamic_pointer_cast<MyBibleDb>(module);
    if (module && !bible)
        throw std::runtime_error("Only verses of a Bible can be read aloud.");
    if (!bible) {
        if (r.getMyPlayMp3())
            co_await r.getMyPlayMp3()->stopPlay();
        co_return;
    }
    r.initMp3();
    MyPlayMp3* player = r.getMyPlayMp3();
    if (source.id == MySelectedAudioBibleObj::SPEECH) {
        const bool ready = co_await player->initTTS(bible->getLanguage());
        // While speech was being prepared, the panel may have gone or its player may have been
        // replaced. Both are checked before the old player pointer is used again.
        auto self = weak.lock();
        if (!self || self->myReadingUtil->getMyPlayMp3() != player)
            co_return;
        if (!ready) {
            co_await player->stopPlay();
            co_return;
        }
    }
    auto self = weak.lock();
    if (!self)
        co_return;
    // The popup is closed when the choice came by way of playNextPlus, so it has to be opened
    // before playing.
    if (!r.isPopupOpen()) {
        if (MyPlayMp3::saidNoAudioOutput())
            co_return;
        r.openReadingPopupWindow(mainPanel->state, resultListView);
        r.setSelectedAudioBible(source);
        r.hideSeekBar();
    }
    co_await player->startAndPlayNext();
}
