// The single commands of the Bible sub-panel that menus, pop-ups and other
// screens run on a verse or a text.
#include "bible/MyStackBibleSubPanel.h"

#include "mp3/MyMp3ChooserDialog.h"

#include "bible/MyBibleDictLayout.h"
#include "bible/MyBiblePanelUtil.h"
#include "bible/MyBibleQuickBookmark.h"
#include "bible/MyBibleSplitWindowMenu.h"
#include "bookmark/MyBookmarkListener2.h"
#include "db/MyBibleDb.h"
#include "db/MyDbSQL.h"
#include "db/MyDictDbSQL.h"
#include "db/MyRefDb.h"
#include "highlight/MyHighlight.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/PlatformUtil.h"
#include "search/MySearchDataStore.h"
#include "search/MySearching.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyBiblePanelInterface.h"
#include "stackpanel/MyBookmarkPanelInterface.h"
#include "stackpanel/MyHighlightToolInterface.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyStackMainPanel.h"
#include "util/MyUtil.h"

namespace biblecommands_detail {

// Gives null for an empty code, and also when the database found is not a MyBibleDb, since the
// dynamic cast then fails. Callers can therefore use the result itself as the test for whether a
// code leads to a Bible.
std::shared_ptr<MyBibleDb> bibleOf(const QString& code)
{
    if (code.isEmpty())
        return nullptr;
    return std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(code));
}

// Copying and sharing go through the same dialog; the share flag alone tells them apart.
void openCopyDialog(std::shared_ptr<MyBibleDb> bible, const VerseParam& verse, bool share)
{
    MyBiblePanelInterface::instance().openVerseCopyDialog(std::move(bible), verse, share);
}

} // namespace biblecommands_detail

namespace bcd = biblecommands_detail;

// A module code that is set but leads to no Bible falls through just as an empty one does, so the
// Bible returned may be another translation than the one the verse names. Callers that need the
// verse to exist in it must check that themselves.
std::shared_ptr<MyBibleDb> MyStackBibleSubPanel::getBibleOfVerse(const VerseParam& verse) const
{
    if (auto bible = bcd::bibleOf(verse.moduleCode))
        return bible;
    if (auto bible = bcd::bibleOf(myBiblePanelUtil->getCurrentVerse().moduleCode))
        return bible;
    return bcd::bibleOf(myBiblePanelUtil->getSelectedBibleType());
}

void MyStackBibleSubPanel::operation_COPY_VERSE(const VerseParam& verse)
{
    // A verse with book 0 stands for no verse, here and in the commands below, and is dropped
    // without a message.
    if (verse.book == 0)
        return;
    bcd::openCopyDialog(getBibleOfVerse(verse), verse, false);
}

void MyStackBibleSubPanel::operation_SHARE(const VerseParam& verse)
{
    if (verse.book == 0)
        return;
    const auto bible = getBibleOfVerse(verse);
    // The Bible may be a fallback translation that lacks the verse. A start row of -1 tells so,
    // and then there is nothing to share.
    if (!bible || bible->searchStartRowID(verse.book, verse.chapter, verse.verse) == -1)
        return;
    bcd::openCopyDialog(bible, verse, true);
}

void MyStackBibleSubPanel::operation_BIBLE_SHARE(const std::shared_ptr<MyBibleDb>& bible, const VerseParam& verse)
{
    if (verse.book != 0)
        bcd::openCopyDialog(bible, verse, true);
}

// Unlike operation_COPY_VERSE, this takes the Bible from the caller and does no lookup by module
// code; an unset verse is treated like book 0.
void MyStackBibleSubPanel::operation_BIBLE_COPYVERSES2(const std::shared_ptr<MyBibleDb>& bible,
                                                      const std::optional<VerseParam>& verse)
{
    if (verse && verse->book != 0)
        bcd::openCopyDialog(bible, *verse, false);
}

void MyStackBibleSubPanel::operation_BIBLE_ADD_TO_MYCMT()
{
    operation_BIBLE_ADD_TO_MYCMT2(myBiblePanelUtil->getCurrentVerse());
}

void MyStackBibleSubPanel::operation_BIBLE_ADD_TO_MYCMT2(const VerseParam& verse)
{
    if (verse.book == 0)
        return;
    // The callback may run after this function has returned, when the caller's verse could be
    // gone, so it captures its own copy.
    const VerseParam target = verse.clone();
    MyUtil::launch(AppUIUtil::selectNotePanel([target] {
        try {
            auto db = std::dynamic_pointer_cast<MyDictDbSQL>(MyDbUtil::getDictDb(QStringLiteral("MyCommentary")));
            if (!db)
                return;
            const int id = db->getCommentaryItemId(static_cast<int>(target.book), static_cast<int>(target.chapter),
                                                   static_cast<int>(target.verse), -1);
            // The note panel is looked up only inside the callback, once the panel selection has
            // run, and may still be null.
            auto notePanel = AppUIUtil::myPanels().notePanel;
            if (!notePanel)
                return;
            // An id of -1 means the commentary has no entry for this verse, so the dialog for a
            // new entry opens; any other id opens that entry for editing.
            if (id == -1)
                notePanel->operation_DICT_EDIT_NEW_DIALOG(db);
            else
                notePanel->operation_DICT_EDIT(db, id, 0);
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    }));
}

void MyStackBibleSubPanel::operation_BIBLE_ADD_TO_BOOKMARK(const VerseParam& verse,
                                                          const std::shared_ptr<MyRefDb>& crossReferenceModule)
{
    if (crossReferenceModule) {
        // The module's verses are turned into a row store and handed to the overload below, so the
        // dialog gets either one verse or a set of rows, not both.
        operation_BIBLE_ADD_TO_BOOKMARK(MySearching::getSearchDatastore(crossReferenceModule->getAllVerses(verse, -1)));
        return;
    }
    // The listener is given only a weak pointer, so an open dialog does not by itself keep the
    // sub-panel alive. This relies on the sub-panel being owned by a shared_ptr; otherwise the
    // weak pointer is empty.
    MyBookmarkPanelInterface::instance().showBookmarkAddDialog(MyBookmarkListener2::forwardingTo(weak_from_this()),
                                                               verse.clone(), nullptr, -1);
}

void MyStackBibleSubPanel::operation_BIBLE_ADD_TO_BOOKMARK(std::shared_ptr<MySearchDataStore> rows)
{
    MyBookmarkPanelInterface::instance().showBookmarkAddDialog(MyBookmarkListener2::forwardingTo(weak_from_this()),
                                                               std::nullopt, std::move(rows), -1);
}

void MyStackBibleSubPanel::onMyBookmarkListener(const std::optional<VerseParam>& verse)
{
    // Without a verse, -1 is passed for all three numbers, which refreshVerseWithHighlights takes
    // as the current chapter.
    if (verse)
        refreshVerseWithHighlights(static_cast<int>(verse->book), static_cast<int>(verse->chapter),
                                   static_cast<int>(verse->verse));
    else
        refreshVerseWithHighlights(-1, -1, -1);
}

// Finds the chapter's row range, asks for the highlights inside it and maps each back to the start
// row of its verse. Two highlights in verse 16 thus give one row. A book below 1 selects the
// current verse's chapter for this search, but the arguments go on to refreshVerse2 unchanged.
void MyStackBibleSubPanel::refreshVerseWithHighlights(int book, int chapter, int verse)
{
    const auto bible = getSelectedBible();
    if (!bible)
        return;
    // Every verse of the chapter whose category look may have changed is redrawn with it.
    const VerseParam& current = myBiblePanelUtil->getCurrentVerse();
    const int inBook = book >= 1 ? book : static_cast<int>(current.book);
    const int inChapter = book >= 1 ? chapter : static_cast<int>(current.chapter);
    const int first = bible->searchStartRowID(inBook, inChapter, 1);
    const int last = bible->searchStartRowID(inBook, inChapter, bible->getLastVerse(inBook, inChapter));
    QList<int> rows;
    // A negative first row means this Bible lacks the chapter. The list then stays empty, yet
    // refreshVerse2 still runs for the verse itself.
    if (first >= 0) {
        for (const auto& marking : MyHighlight::getModuleHighlights(bible.get(), first, last, -1, true, false)) {
            const int row = bible->searchStartRowID(marking->book, marking->chapter, marking->verse);
            if (row >= 0 && !rows.contains(row))
                rows.append(row);
        }
    }
    refreshVerse2(book, chapter, verse, rows);
}

void MyStackBibleSubPanel::refreshUserMarks()
{
    const auto bible = getSelectedBible();
    const VerseParam& current = myBiblePanelUtil->getCurrentVerse();
    if (!bible || current.book < 1 || !readingLayout->getBibleDictText())
        return;
    // A mark that went away leaves no row to find it by: the whole chapter is redrawn.
    const int first = bible->searchStartRowID(current.book, current.chapter, 1);
    const int last = bible->searchStartRowID(current.book, current.chapter, bible->getLastVerse(current.book, current.chapter));
    if (first < 0)
        return;
    QList<int> rows;
    // Assumes that a chapter's rows follow one another. Rows 100 to 135 give 36 entries; if the
    // last verse is not found and last is -1, the maximum keeps row 100 in the list.
    for (int row = first; row <= std::max(first, last); ++row)
        rows.append(row);
    refreshVerse2(static_cast<int>(current.book), static_cast<int>(current.chapter), static_cast<int>(current.verse),
                  rows);
}

// Works out which verses of the shown chapter the change touches, merges them into m_pendingMarks
// and queues a single redraw. Nothing is drawn here, so a run of changes arriving before the
// queued call costs one redraw.
void MyStackBibleSubPanel::userDataChanged(const MyUserDataChange& change)
{
    if (!MyHighlight::marksVerses(change.database))
        return;
    const VerseParam& current = myBiblePanelUtil->getCurrentVerse();
    const int book = static_cast<int>(current.book);
    const int chapter = static_cast<int>(current.chapter);
    if (book < 1)
        return;
    // When a table reports changes without saying which rows, the verses cannot be worked out, so
    // the whole chapter is redrawn.
    bool whole = false;
    for (const char* table : {"item_verse", "commentary", "item_property", "property", "item_highlight", "module"})
        whole = whole || change.touchesUnknownRows(QLatin1String(table));
    QList<int> verses;
    if (!whole) {
        // A change may cover a range within a chapter: verse 3 with verseEnd 5 adds 3, 4 and 5.
        // Both ends are included.
        for (const MyUserDataChange::Verses& v : change.verses)
            if (v.book == book && v.chapter == chapter)
                for (int n = v.verse; n <= v.verseEnd; ++n)
                    verses.append(n);
        // A highlight belongs to a verse row of one translation.
        const auto bibles = myBiblePanelUtil->getSelectedBibles();
        // The row number only has meaning within its own translation, so it is turned into a verse
        // by the selected Bible with the same module code. A highlight in a translation that is
        // not selected matches none and is ignored.
        for (const MyUserDataChange::ModuleRow& h : change.highlightRows)
            for (const auto& bible : bibles.list)
                if (bible && bible->getBibleModuleCode() == h.moduleCode) {
                    const VerseParam v = bible->getVerseParam(h.row);
                    if (v.book == book && v.chapter == chapter)
                        verses.append(static_cast<int>(v.verse));
                    // One match is enough; the same translation selected twice would only add the
                    // verse again.
                    break;
                }
        if (verses.isEmpty())
            return;
    }
    // A set m_pendingMarks means a redraw is already queued, so no second one is posted. This must
    // be read before the next lines fill it.
    const bool posted = m_pendingMarks.has_value();
    // If the chapter shown has changed since the redraw was queued, the old chapter's verses are
    // discarded and the queued call serves the new one.
    if (!posted || m_pendingMarks->book != book || m_pendingMarks->chapter != chapter)
        m_pendingMarks = PendingMarks{book, chapter, QList<int>()};
    // An unset list means every verse and absorbs later additions. Changes to verse 3, then 3 and
    // 7, leave 3 and 7; a following change with unknown rows resets the list, and further verse
    // numbers are no longer collected.
    if (whole)
        m_pendingMarks->verses.reset();
    else if (m_pendingMarks->verses)
        for (const int n : verses)
            if (!m_pendingMarks->verses->contains(n))
                m_pendingMarks->verses->append(n);
    // One redraw after the whole store, however many commits it took.
    if (!posted)
        QMetaObject::invokeMethod(
            m_userData.get(), [this] { MyUtil::runGuarded([this] { redrawPendingMarks(); }); }, Qt::QueuedConnection);
}

void MyStackBibleSubPanel::redrawPendingMarks()
{
    // The pending state is emptied before anything else. Otherwise an early return would leave it
    // set, and userDataChanged would take a redraw as still queued and never post another.
    const std::optional<PendingMarks> pending = std::exchange(m_pendingMarks, std::nullopt);
    const VerseParam& current = myBiblePanelUtil->getCurrentVerse();
    // Another chapter shown meanwhile was drawn with the marks as stored.
    if (!pending || pending->book != current.book || pending->chapter != current.chapter)
        return;
    if (!pending->verses) {
        refreshUserMarks();
        return;
    }
    const auto bible = getSelectedBible();
    if (!bible || !readingLayout->getBibleDictText())
        return;
    QList<int> rows;
    for (const int verse : *pending->verses) {
        // The numbers may come from another selected translation, so a verse missing from the
        // first Bible gives a negative row and is skipped.
        const int row = bible->searchStartRowID(pending->book, pending->chapter, verse);
        if (row >= 0 && !rows.contains(row))
            rows.append(row);
    }
    // Rows can only exist if the verse list had an entry, so first() always has an element to
    // return here.
    if (!rows.isEmpty())
        refreshVerse2(pending->book, pending->chapter, pending->verses->first(), rows);
}

void MyStackBibleSubPanel::operation_BIBLE_HIGHLIGHT_POPUP()
{
    MyUtil::post([] {
        try {
            MyHighlightToolInterface::instance().openBibleHighlightPopup();
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    });
}

void MyStackBibleSubPanel::operation_AUDIO_PANEL()
{
    // Both statics are cleared before the screen opens, so no value from an earlier use carries
    // over into it.
    MyMp3ChooserDialog::editAudioBibleId = 0;
    MyMp3ChooserDialog::myMp3ChooserDialog.reset();
    AppUIUtil::openMyImportMp3BibleActivity();
}

void MyStackBibleSubPanel::operation_SEARCH_ALL(const QString& text)
{
    MyUtil::launch(AppUIUtil::selectBibleSearchPanel([text] {
        try {
            if (auto panel = AppUIUtil::myPanels().bibleSearchPanel)
                panel->operation_SEARCH_ALL(text);
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    }));
}

void MyStackBibleSubPanel::showVerseInText(qint64 book, qint64 chapter, qint64 verse)
{
    const VerseParam& current = myBiblePanelUtil->getCurrentVerse();
    // This must be worked out before the fill, because current is a reference to the panel's own
    // state, which the fill can change. A pending refill or a payload on the current verse counts
    // as not shown, and the position is then left to the fill.
    const bool shown = !refillNeeded && current.book == book && current.chapter == chapter && current.verse == verse &&
                       !current.payload.isValid();
    fillBibleWithOneChapter(book, chapter, verse);
    // The fill leaves a verse that is shown where it is, perhaps out of sight.
    if (shown)
        if (auto view = readingLayout->getBibleDictTextFromVerse(int(book), int(chapter), int(verse)))
            textPaneScrollToMyView(view, true);
}

void MyStackBibleSubPanel::operation_LOOK_UP_IN_BIBLE_FROM_MENU(const VerseParam& verse)
{
    const VerseParam target = verse.clone();
    MyUtil::launch(AppUIUtil::selectBiblePanel(
        [target] {
            try {
                // The function is static, so the target is the Bible panel's own sub-panel, looked
                // up after the panel selection; it may be null.
                if (auto self = ofBiblePanel())
                    self->showVerseInText(target.book, target.chapter, target.verse);
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        },
        true));
}

void MyStackBibleSubPanel::operation_BIBLE_GO_TO_VERSE(const VerseParam& verse)
{
    if (verse.book == 0)
        return;
    // The histories are written only after the fill, so a fill that throws leaves no entry in
    // either.
    fillBibleWithOneChapter(verse.book, verse.chapter, verse.verse);
    myBiblePanelUtil->addHistory(verse);
    AppUIUtil::addWindowHistory(verse);
}

void MyStackBibleSubPanel::operation_COPY(const QString& text)
{
    SpecUtil::clipboardCopy(text);
    MyUtil::myToast(MyUtil::fordit2(QStringLiteral("Copy to clipboard")));
}

// ---- Split-window menu and quick bookmarks ----

void MyStackBibleSubPanel::splitWindowMenuChooser() { MyBibleSplitWindowMenu::splitWindowMenuChooser(); }

void MyStackBibleSubPanel::operation_VIEW_QUICK_BOOKMARK_BIBLE_CHOOSER()
{
    // The chooser may call back after the sub-panel is gone; the weak pointer then fails to lock
    // and the choice is dropped.
    std::weak_ptr<MyStackBibleSubPanel> weak = weak_from_this();
    MyBibleQuickBookmark::operation_VIEW_QUICK_BOOKMARK_BIBLE_CHOOSER([weak](const VerseParam& verse) {
        auto self = weak.lock();
        if (!self)
            return;
        // The bookmark's translation is selected before the fill so that the chapter is filled
        // with it included. A bookmark without a module code keeps the present selection.
        if (!verse.moduleCode.isEmpty())
            self->setSelectedBibleIfNotSelected(verse.moduleCode);
        self->fillBibleWithOneChapter(verse.book, verse.chapter, verse.verse);
    });
}

void MyStackBibleSubPanel::operation_SET_QUICK_BOOKMARK_BIBLE_CHOOSER(const VerseParam& verse)
{
    MyBibleQuickBookmark::operation_SET_QUICK_BOOKMARK_BIBLE_CHOOSER(verse);
}
