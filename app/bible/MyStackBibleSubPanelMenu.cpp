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

QString menuText(const char* key) { return MyUtil::fordit2(QString::fromLatin1(key)); }

} // namespace

void MyStackBibleSubPanel::operation_PANEL_OTHER_MENU()
{
    auto alert = std::make_shared<MyAlert>();
    const bool night = SpecUtil::isNightMode();
    // "(None)" while no previous selection was ever stored: a bare colon reads as a fault.
    const QString stored = myBiblePanelUtil->getPrevSelectedParallelType();
    const QString previous =
        stored.isEmpty() ? QStringLiteral("(") + menuText("None") + QStringLiteral(")")
                         : MyBiblePanelUtil::getParallelTabTitleFromParallelStr(stored);
    std::weak_ptr<MyStackBibleSubPanel> weak = weak_from_this();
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
    add(menuText("Night_mode") + QStringLiteral(": ") + (night ? menuText("Turn_off") : menuText("Turn_on")),
        night ? SpecUtil::getAssetImage(QStringLiteral("icon_day")) : SpecUtil::getAssetImage(QStringLiteral("icon_night")),
        [](MyStackBibleSubPanel&) { AppUIUtil::setNightMode(!SpecUtil::isNightMode()); });
    add(menuText("Previous") + QStringLiteral(": ") + previous, SpecUtil::getAssetImage(QStringLiteral("icon_refresh")),
        [](MyStackBibleSubPanel& s) { s.operation_BIBLE_PREV_TRANSLATION(); });
    add(menuText("Copy_verse"), SpecUtil::getAssetImage(QStringLiteral("icon_copy")),
        [](MyStackBibleSubPanel& s) { s.operation_COPY_VERSE(s.myBiblePanelUtil->currentVerse); });
    add(menuText("Verse_history_window"), SpecUtil::getAssetImage(QStringLiteral("icon_history")),
        [](MyStackBibleSubPanel& s) { s.operation_BIBLE_HISTORY_PREV_REFERENCE(); });
    add(menuText("Note") + QStringLiteral(", ") + MyLanguageUtil::nounInPhrase(menuText("Commentary")) + QStringLiteral(" (") + menuText("Panel")
            + QStringLiteral(")"),
        SpecUtil::getAssetImage(QStringLiteral("icon_note")),
        [](MyStackBibleSubPanel&) { MyUtil::launch(AppUIUtil::selectNotePanel()); });
    add(menuText("Quick bookmark"), SpecUtil::getAssetImage(QStringLiteral("icon_quick_bookmark")),
        [](MyStackBibleSubPanel& s) { s.operation_VIEW_QUICK_BOOKMARK_BIBLE_CHOOSER(); });
    add(menuText("Set quick bookmark"), SpecUtil::getAssetImage(QStringLiteral("icon_quick_bookmark_modify")),
        [](MyStackBibleSubPanel& s) { s.operation_SET_QUICK_BOOKMARK_BIBLE_CHOOSER(s.myBiblePanelUtil->currentVerse); });
    add(menuText("Highlight"), SpecUtil::getAssetImage(QStringLiteral("icon_highlight")), [](MyStackBibleSubPanel&) {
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
    add(menuText("Window_layout"), SpecUtil::getAssetImage(QStringLiteral("icon_window")), [](MyStackBibleSubPanel&) {
        if (auto bible = ofBiblePanel())
            bible->splitWindowMenuChooser();
    });
    add(menuText("Start_scrolling"), SpecUtil::getAssetImage(QStringLiteral("icon_scroll_off")), [](MyStackBibleSubPanel& s) {
        if (s.mainPanel->state)
            s.myScrollUtil->operation_START_STOP_SCROLL(s.mainPanel->state);
    });
    add(menuText("Start_reading"), SpecUtil::getAssetImage(QStringLiteral("icon_reading")),
        [](MyStackBibleSubPanel& s) { s.operation_BIBLE_READING_POPUP(); });
    add(menuText("Settings") + QStringLiteral(" (") + menuText("On") + QStringLiteral("/") + menuText("Off") + QStringLiteral(")"),
        SpecUtil::getAssetImage(QStringLiteral("icon_on_off")),
        [](MyStackBibleSubPanel& s) { s.operation_SETTINGS_ON_OFF_QUICK_POPUP_CHOOSER(); });
    add(menuText("Increase_fonts_size"), SpecUtil::getAssetImage(QStringLiteral("icon_zoom_in")),
        [](MyStackBibleSubPanel& s) { s.operation_BIBLE_ZOOM_IN(1); });
    add(menuText("Decrease_fonts_size"), SpecUtil::getAssetImage(QStringLiteral("icon_zoom_out")),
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
            if (!self || !entry.verseParam)
                return;
            const VerseParam verse = *entry.verseParam;
            self->setSelectedBibleIfNotSelected(verse.moduleCode);
            self->fillBibleWithOneChapter(verse.book, verse.chapter, verse.verse);
            MyBiblePanelUtil::getBibleHistory()->addHistoryVerseParam(verse, false);
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    };
    dialog->setDesignedDialog();
    dialog->show();
}
