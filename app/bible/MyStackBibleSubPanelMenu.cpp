/*
 * Builds the sub-panel's pop-up menu and opens the verse history dialog. Menu labels are computed
 * when the menu is built, while the actions look up the verse, the display state and the panel
 * only when clicked. The button and dialog callbacks hold the sub-panel weakly, so a click after
 * it has gone does nothing, and errors end in the error dialog. A verse chosen in the history
 * comes back to the same sub-panel, which switches Bible, fills the chapter and then records the
 * visit.
 */
#include "bible/MyStackBibleSubPanel.h"

#include "bible/MyBiblePanelUtil.h"
#include "bible/MyScrollUtil.h"
#include "history/MyHistory.h"
#include "history/MyHistoryDialog.h"
#include "history/MyHistoryItem.h"
#include "prgutil/MyLanguageUtil.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyStackMainPanel.h"
#include "uiutil/MyAlert.h"
#include "util/MyUtil.h"

namespace {

} // namespace

void MyStackBibleSubPanel::operation_PANEL_OTHER_MENU()
{
    auto alert = std::make_shared<MyAlert>();
    const bool night = SpecUtil::isNightMode();
    // "(None)" while no previous selection was ever stored: a bare colon reads as a fault.
    const QString stored = myBiblePanelUtil->getPrevSelectedParallelType();
    const QString previous = stored.isEmpty() ? QStringLiteral("(") + MyUtil::fordit2("None") + QStringLiteral(")")
                                              : MyBiblePanelUtil::getParallelTabTitleFromParallelStr(stored);
    // The buttons keep their callbacks as long as the alert exists, so a shared pointer here would
    // keep a closed sub-panel alive with it.
    std::weak_ptr<MyStackBibleSubPanel> weak = weak_from_this();
    // The reference capture holds only because add() is called before this method returns. The
    // button's own callback runs later and therefore copies weak and action.
    const auto add = [&](const QString& text, const QIcon& icon, std::function<void(MyStackBibleSubPanel&)> action) {
        alert->addButtonWithImage(text, icon, [weak, action] {
            try {
                if (auto self = weak.lock())
                    action(*self);
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        });
    };
    // The label and icon show what a click leads to: with night mode on they are "Turn_off" and
    // the day icon. The action reads the mode again, so it flips whatever is set at the click and
    // not the value in night.
    add(MyUtil::fordit2("Night_mode") + QStringLiteral(": ") +
            (night ? MyUtil::fordit2("Turn_off") : MyUtil::fordit2("Turn_on")),
        night ? SpecUtil::getAssetImage(QStringLiteral("icon_day"))
              : SpecUtil::getAssetImage(QStringLiteral("icon_night")),
        [](MyStackBibleSubPanel&) { AppUIUtil::setNightMode(!SpecUtil::isNightMode()); });
    add(MyUtil::fordit2("Previous") + QStringLiteral(": ") + previous,
        SpecUtil::getAssetImage(QStringLiteral("icon_refresh")),
        [](MyStackBibleSubPanel& s) { s.operation_BIBLE_PREV_TRANSLATION(); });
    add(MyUtil::fordit2("Copy_verse"), SpecUtil::getAssetImage(QStringLiteral("icon_copy")),
        [](MyStackBibleSubPanel& s) { s.operation_COPY_VERSE(s.myBiblePanelUtil->getCurrentVerse()); });
    add(MyUtil::fordit2("Verse_history_window"), SpecUtil::getAssetImage(QStringLiteral("icon_history")),
        [](MyStackBibleSubPanel& s) { s.operation_BIBLE_HISTORY_PREV_REFERENCE(); });
    add(MyUtil::fordit2("Note") + QStringLiteral(", ") + MyLanguageUtil::nounInPhrase(MyUtil::fordit2("Commentary")) +
            QStringLiteral(" (") + MyUtil::fordit2("Panel") + QStringLiteral(")"),
        SpecUtil::getAssetImage(QStringLiteral("icon_note")),
        [](MyStackBibleSubPanel&) { MyUtil::launch(AppUIUtil::selectNotePanel()); });
    add(MyUtil::fordit2("Quick bookmark"), SpecUtil::getAssetImage(QStringLiteral("icon_quick_bookmark")),
        [](MyStackBibleSubPanel& s) { s.operation_VIEW_QUICK_BOOKMARK_BIBLE_CHOOSER(); });
    add(MyUtil::fordit2("Set quick bookmark"), SpecUtil::getAssetImage(QStringLiteral("icon_quick_bookmark_modify")),
        [](MyStackBibleSubPanel& s) {
            s.operation_SET_QUICK_BOOKMARK_BIBLE_CHOOSER(s.myBiblePanelUtil->getCurrentVerse());
        });
    add(MyUtil::fordit2("Highlight"), SpecUtil::getAssetImage(QStringLiteral("icon_highlight")),
        [](MyStackBibleSubPanel&) {
            // The delayed call runs after the try block in add() has been left, so it needs a try
            // of its own. It also asks for the Bible panel afresh, since that may have changed or
            // gone during the delay.
            MyUtil::postDelayed(
                [] {
                    try {
                        if (auto bible = ofBiblePanel())
                            bible->operation_BIBLE_HIGHLIGHT_POPUP();
                    } catch (...) {
                        MyUtil::msgError(std::current_exception());
                    }
                },
                300);
        });
    add(MyUtil::fordit2("Window_layout"), SpecUtil::getAssetImage(QStringLiteral("icon_window")),
        [](MyStackBibleSubPanel&) {
            // The layout belongs to the panel that ofBiblePanel() returns, not to the sub-panel
            // handed in, which is why that argument stays unnamed.
            if (auto bible = ofBiblePanel())
                bible->splitWindowMenuChooser();
        });
    add(MyUtil::fordit2("Start_scrolling"), SpecUtil::getAssetImage(QStringLiteral("icon_scroll_off")),
        [](MyStackBibleSubPanel& s) {
            // Scrolling is started for the main panel's state; while there is none, the entry does
            // nothing.
            if (s.mainPanel->state)
                s.myScrollUtil->operation_START_STOP_SCROLL(s.mainPanel->state);
        });
    add(MyUtil::fordit2("Start_reading"), SpecUtil::getAssetImage(QStringLiteral("icon_reading")),
        [](MyStackBibleSubPanel& s) { s.operation_BIBLE_READING_POPUP(); });
    add(MyUtil::fordit2("Settings") + QStringLiteral(" (") + MyUtil::fordit2("On") + QStringLiteral("/") +
            MyUtil::fordit2("Off") + QStringLiteral(")"),
        SpecUtil::getAssetImage(QStringLiteral("icon_on_off")),
        [](MyStackBibleSubPanel& s) { s.operation_SETTINGS_ON_OFF_QUICK_POPUP_CHOOSER(); });
    add(MyUtil::fordit2("Increase_fonts_size"), SpecUtil::getAssetImage(QStringLiteral("icon_zoom_in")),
        [](MyStackBibleSubPanel& s) { s.operation_BIBLE_ZOOM_IN(1); });
    add(MyUtil::fordit2("Decrease_fonts_size"), SpecUtil::getAssetImage(QStringLiteral("icon_zoom_out")),
        [](MyStackBibleSubPanel& s) { s.operation_BIBLE_ZOOM_OUT(); });
    alert->addCancelButton();
    alert->show(Qt::AlignTop | Qt::AlignRight);
}

void MyStackBibleSubPanel::operation_BIBLE_HISTORY_PREV_REFERENCE()
{
    auto dialog = std::make_shared<MyHistoryDialog>();
    dialog->history = MyBiblePanelUtil::getBibleHistory();
    std::weak_ptr<MyStackBibleSubPanel> weak = weak_from_this();
    dialog->listener = std::make_shared<MyHistoryDialogListener2>();
    dialog->listener->run = [weak](const MyHistoryItem& entry, bool) {
        try {
            auto self = weak.lock();
            // An entry that carries no verse has nowhere to lead, so it is ignored like a closed
            // sub-panel.
            if (!self || !entry.verseParam)
                return;
            // A copy, so that the steps below do not depend on the entry reference while the
            // history itself is being added to.
            const VerseParam verse = *entry.verseParam;
            // The Bible has to be switched first: the fill below is given only book, chapter and
            // verse, with no module code to tell it which Bible is meant.
            self->setSelectedBibleIfNotSelected(verse.moduleCode);
            self->fillBibleWithOneChapter(verse.book, verse.chapter, verse.verse);
            // Recorded last, so a failure while switching or filling adds nothing to the history.
            MyBiblePanelUtil::getBibleHistory()->addHistoryVerseParam(verse, false);
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    };
    dialog->setDesignedDialog();
    dialog->show();
}
