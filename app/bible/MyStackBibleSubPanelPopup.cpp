// The verse-number pop-up and the word menu of the Bible text, with the
// commands only they run.
#include "bible/MyStackBibleSubPanel.h"

#include "bible/MyBibleDictLayout.h"
#include "bible/MyBibleDictText.h"
#include "bible/MyBiblePanelUtil.h"
#include "bible/MyQuickActionItemView.h"
#include "bible/MyQuickPopupWindow.h"
#include "bible/MyTextInfo.h"
#include "db/MyBibleDb.h"
#include "db/MyRefDb.h"
#include "prgutil/MyBookUtil.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/PlatformUtil.h"
#include "search/MySearchDataStore.h"
#include "search/MySearching.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyBiblePanelInterface.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyStackMainPanel.h"
#include "stackpanel/MyTranslateDialogInterface.h"
#include "uiutil/MyBuildContext.h"
#include "uiutil/MyMenuItem.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/ViewWidget.h"
#include "util/MyUtil.h"

namespace biblepopup_detail {

using Action = std::function<void(MyStackBibleSubPanel&)>;

/// A menu or pop-up action on the sub-panel while it lives; with the guard
/// an error goes to the error dialog, without it the caller's handler has it.
std::function<void()> onPanel(std::weak_ptr<MyStackBibleSubPanel> weak, Action action, bool guarded = true)
{
    // The lock is taken at each call and held until the action returns, so the panel cannot be
    // destroyed halfway through it. The weak pointer and the action are moved into the callback,
    // which can outlive the menu-building code.
    return [weak = std::move(weak), action = std::move(action), guarded] {
        auto self = weak.lock();
        if (!self)
            return;
        // Errors pass through to whoever runs the callback, so an entry made with guarded set to
        // false relies on its caller to catch them.
        if (!guarded) {
            action(*self);
            return;
        }
        try {
            action(*self);
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    };
}

QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

} // namespace biblepopup_detail

namespace bpd = biblepopup_detail;

// Collects the actions as icon items, measures the finished pop-up, finds a place for it near the
// tapped verse and shows it. A null tap is allowed: the actions then use the current verse and the
// place falls back to the origin values below.
void MyStackBibleSubPanel::operation_VERSE_NUMBER_QUICK_POPUP_CHOOSER(const std::shared_ptr<MyTextInfo>& tap)
{
    // A second tap on a verse number closes the pop-up.
    if (MyQuickPopupWindow::isLastMyQuickPopupWindowActive()) {
        MyQuickPopupWindow::closeLastMyQuickPopupWindow();
        // Closing is all this tap does, even when it fell on a different verse number; that verse
        // needs another tap to get its own pop-up.
        return;
    }
    auto popup = std::make_shared<MyQuickPopupWindow>();
    std::weak_ptr<MyStackBibleSubPanel> weak = weak_from_this();
    // The pop-up owns its items and each item owns its click callback. A shared pointer in that
    // callback would close the circle, and the pop-up would never be freed.
    std::weak_ptr<MyQuickPopupWindow> weakPopup = popup;
    const auto add = [&](const QString& text, const char* icon, bpd::Action action) {
        auto item = std::make_shared<MyQuickActionItemView>();
        item->tooltipText = text;
        item->image = SpecUtil::getColorizedIcon(SpecUtil::getAssetImage(QString::fromLatin1(icon)), item.get());
        // The pop-up is dismissed before the action runs, so that a dialog or second pop-up opened
        // by the action does not meet this one still on the screen.
        item->onClickListener = [weakPopup, run = bpd::onPanel(weak, std::move(action))] {
            if (auto p = weakPopup.lock())
                p->dismiss();
            run();
        };
        popup->actionItemList.add(item);
    };
    const QString verseText = tap && tap->getVerseParam() ? tap->getVerseParam()->getVerseParamText() : QString();
    // The verse tapped, not whichever is current when an action is clicked.
    const VerseParam tapped = tap && tap->getVerseParam() ? *tap->getVerseParam() : myBiblePanelUtil->getCurrentVerse();
    // The panel argument is ignored and the copied verse returned. Copying, sharing, the verse
    // list and setting a quick bookmark go through this, while the highlight, commentary and
    // bookmark viewing actions are given no verse at all.
    const auto current = [tapped](MyStackBibleSubPanel&) { return tapped; };
    add(verseText + QStringLiteral(" ") + MyUtil::fordit2("Commentary"), "icon_comment",
        [tap](MyStackBibleSubPanel& s) { s.readingLayout->displayBibleBubble(tap); });
    add(MyUtil::fordit2("Copy_verse"), "icon_copy",
        [current](MyStackBibleSubPanel& s) { s.operation_COPY_VERSE(current(s)); });
    add(MyUtil::fordit2("Share"), "icon_share", [current](MyStackBibleSubPanel& s) { s.operation_SHARE(current(s)); });
    add(MyUtil::fordit2("Highlight"), "icon_highlight",
        [](MyStackBibleSubPanel& s) { s.operation_BIBLE_HIGHLIGHT_POPUP(); });
    add(MyUtil::fordit2("Verse_list") + QStringLiteral(" - ") + MyUtil::fordit2("Add_verse") + QStringLiteral("/") +
            MyUtil::fordit2("Delete"),
        "icon_bookmark_new",
        [current](MyStackBibleSubPanel& s) { s.operation_BIBLE_ADD_TO_BOOKMARK(current(s), nullptr); });
    add(MyUtil::fordit2("Commentary"), "icon_comment_add",
        [](MyStackBibleSubPanel& s) { s.operation_BIBLE_ADD_TO_MYCMT(); });
    add(MyUtil::fordit2("Quick_bookmark"), "icon_quick_bookmark",
        [](MyStackBibleSubPanel& s) { s.operation_VIEW_QUICK_BOOKMARK_BIBLE_CHOOSER(); });
    add(MyUtil::fordit2("Set_quick_bookmark"), "icon_quick_bookmark_modify",
        [current](MyStackBibleSubPanel& s) { s.operation_SET_QUICK_BOOKMARK_BIBLE_CHOOSER(current(s)); });

    const auto view = tap ? tap->getMyBibleDictText() : nullptr;
    // Measured only now, because the items added above decide the size that the placement needs.
    const QSize size(popup->getMeasuredWidth(), popup->getMeasuredHeight());
    // Starting value: the pop-up's lower edge touches the upper edge of the verse. With the view
    // at top 500 and a pop-up 120 high, y becomes 380.
    QPoint at(view ? view->getLeft() : 0, (view ? view->getTop() : 0) - size.height());
    // A visible widget gives a better place than the raw layout numbers, so placeBeside() replaces
    // the starting value; the scroll view is passed along when there is one. Without a visible
    // widget there is nothing to mark as the target either.
    if (QWidget* w = view ? view->widget() : nullptr; w && w->isVisible()) {
        at = MyQuickPopupWindow::placeBeside(w, textScrollView ? textScrollView->widget() : nullptr, size);
        popup->markTarget(w);
    }
    verseNumberPopup = popup;
    popup->showAtLocation(MyBuildContext::current(), at.x(), at.y(), size.width(), size.height());
}

// Fills the view's last menu for the word or verse that was pressed. Entries appear in the order
// of the entry() calls, so moving a call moves the menu line. What an action needs from the press
// is captured by value, as it runs long after this method has returned.
void MyStackBibleSubPanel::beforeCreateDefaultPopupMenu(MyBibleDictText& view, const std::shared_ptr<MyTextInfo>& tap)
{
    if (!tap)
        return;
    // Must be read before beforeClick(), so that it tells the state at the moment of the press and
    // not what the click handling leaves behind. The reading entry near the end depends on it.
    const bool readingWasOpen = isReadingPopupOpen();
    beforeClick();

    std::weak_ptr<MyStackBibleSubPanel> weak = weak_from_this();
    // Returns the new item so that subEntry() can hang further lines under it. A null action makes
    // a pure parent line: the item's action is then left unset.
    const auto entry = [&](const QString& text, const char* icon, bpd::Action action, bool guarded = true) {
        auto item = view.addNewMenuItemToLastMenu();
        item->title = text;
        item->icon = SpecUtil::getAssetImage(QString::fromLatin1(icon));
        if (action)
            item->action = bpd::onPanel(weak, std::move(action), guarded);
        return item;
    };
    // Sub-entries have no parent use of their own, so an action is set without a test and callers
    // must pass a real one.
    const auto subEntry = [&](const std::shared_ptr<MyMenuItem>& parent, const QString& text, const char* icon,
                              bpd::Action action, bool guarded = true) {
        auto item = parent->addMenuItem();
        item->title = text;
        item->icon = SpecUtil::getAssetImage(QString::fromLatin1(icon));
        item->action = bpd::onPanel(weak, std::move(action), guarded);
    };

    const std::optional<VerseParam> tapVerse = tap->getVerseParam();
    // With no verse in the press this is a default VerseParam. Steps that must not run on such a
    // verse test tapVerse instead.
    const VerseParam verse = tapVerse.value_or(VerseParam());
    const QString word = tap->getCaretStr();
    const auto choices = tap->getSearchCodeStringV();
    const auto bible = tap->getBible();

    // 1. Search.
    if (choices.size() == 1) {
        const QString code = choices.get(0)->code.toString();
        // Only the label is cut to 60 characters; the action searches for the full text.
        entry(MyUtil::fordit2("Search") + QStringLiteral(":  ") + code.left(60), "icon_search",
              [code](MyStackBibleSubPanel&) { operation_SEARCH_ALL(code); });
    } else if (choices.size() >= 2) {
        auto search = entry(MyUtil::fordit2("Search"), "icon_search", nullptr);
        for (const auto& choice : choices) {
            const QString code = choice->code.toString();
            subEntry(search, choice->text, "icon_search", [code](MyStackBibleSubPanel&) { operation_SEARCH_ALL(code); });
        }
    }
    // 2 to 6.
    entry(MyUtil::fordit2("Show_bubble_help"), "icon_bubble_on",
          [tap](MyStackBibleSubPanel& s) { s.operation_SHOW_BUBBLE(tap); });
    entry(MyUtil::fordit2("Comparison_of_Bible_texts"), "icon_compare",
          [tap](MyStackBibleSubPanel& s) { s.operation_SHOW_BUBBLE_COMPARE(tap); });
    entry(MyUtil::fordit2("Copy verse") + QStringLiteral(" / ") + MyUtil::fordit2("Share"), "icon_copy",
          [verse](MyStackBibleSubPanel& s) { s.operation_COPY_VERSE(verse); });
    // Offered only for a press on a Bible reference, where the verse is a target elsewhere; the
    // label names that target so the user sees where the jump leads.
    if (tap->isFromBibleRef())
        entry(MyUtil::fordit2("Go to verse") + QStringLiteral("  (") +
                  MyBookUtil::getBookVerseName(verse.book, verse.chapter, verse.verse) + QStringLiteral(")"),
              "icon_bible_go", [verse](MyStackBibleSubPanel& s) { s.operation_BIBLE_GO_TO_VERSE(verse); });
    entry(
        MyUtil::fordit2("Highlight"), "icon_highlight",
        [](MyStackBibleSubPanel& s) { s.operation_BIBLE_HIGHLIGHT_POPUP(); }, false);
    // 7. The Strong-number words of the verse.
    if (!tap->isFromVerseName() && bible && tapVerse && bible->isStrongExist())
        entry(MyUtil::fordit2("Look_up") + QStringLiteral(": ") + MyUtil::fordit2("Word_list"),
              "icon_dict_lookup_mouse_on",
              [tap](MyStackBibleSubPanel& s) { s.operation_LOOK_UP_ALL_WORDS_IN_VERSE(tap); });
    // 8. Verse list.
    if (tap->isFromBibleRefExtended() || tap->isFromCrossRefOpen()) {
        auto list = entry(MyUtil::fordit2("Verse_list") + QStringLiteral(" - ") + MyUtil::fordit2("Add verse"),
                          "icon_bookmark", nullptr);
        // The references are resolved and their rows built while the menu is being made, so the
        // entry adds exactly the set counted in its label.
        if (tap->isFromBibleRefExtended()) {
            const auto refs = MyRefDb::getVerseParamFromStringVector(tap->getBibleRefExtendedV());
            auto rows = MySearching::getSearchDatastore(refs);
            subEntry(list, QString::number(refs.size()) + QStringLiteral(" ") + MyUtil::fordit2("row(s)"),
                     "icon_bookmark", [rows](MyStackBibleSubPanel& s) { s.operation_BIBLE_ADD_TO_BOOKMARK(rows); });
        }
        if (tapVerse) {
            // Adds one line for each reference database that has hits for the pressed verse.
            // Databases of another type are skipped by the cast.
            for (const auto& db : MyDbUtil::getInstance()->refDbV) {
                auto ref = std::dynamic_pointer_cast<MyRefDb>(db);
                if (!ref)
                    continue;
                const QString type = ref->getRefModuleCode();
                // The visibility test comes first, so hidden databases are not searched. The
                // search for the others runs each time this menu is built and costs time before it
                // can appear.
                if (!MyDbUtil::isRefDbVisible(type) || ref->getAllVerses(verse, -1).empty())
                    continue;
                // The captured shared pointer keeps the database object alive for as long as the
                // menu line exists.
                subEntry(list,
                         type + QStringLiteral(" / ") + verse.getVerseParamText() + QStringLiteral(" / ") +
                             MyUtil::fordit2("All_hits"),
                         "icon_bookmark",
                         [verse, ref](MyStackBibleSubPanel& s) { s.operation_BIBLE_ADD_TO_BOOKMARK(verse, ref); });
            }
        }
    } else {
        // A plain press has just one verse to add, so the list entry acts directly and needs no
        // sub-menu.
        entry(MyUtil::fordit2("Verse_list") + QStringLiteral(" - ") + MyUtil::fordit2("Add verse"), "icon_bookmark_new",
              [verse](MyStackBibleSubPanel& s) { s.operation_BIBLE_ADD_TO_BOOKMARK(verse, nullptr); });
    }
    // 9 to 11.
    entry(MyUtil::fordit2("Commentary"), "icon_note",
          [](MyStackBibleSubPanel& s) { s.operation_BIBLE_ADD_TO_MYCMT(); });
    // A quick bookmark is set on a single verse, while an extended reference stands for a whole
    // set, so both bookmark entries are left out there.
    if (!tap->isFromBibleRefExtended()) {
        entry(MyUtil::fordit2("Quick bookmark") + QStringLiteral(" >"), "icon_quick_bookmark",
              [](MyStackBibleSubPanel& s) { s.operation_VIEW_QUICK_BOOKMARK_BIBLE_CHOOSER(); });
        entry(MyUtil::fordit2("Set quick bookmark") + QStringLiteral(" >"), "icon_quick_bookmark_modify",
              [verse](MyStackBibleSubPanel& s) { s.operation_SET_QUICK_BOOKMARK_BIBLE_CHOOSER(verse); });
    }
    // 12 to 14: the tapped word.
    // A press between words has no word to translate or share: those entries would act on nothing.
    const bool aWord = !word.trimmed().isEmpty();
    if (aWord)
        entry(MyUtil::fordit2("Translate") + QStringLiteral(": ") + bpd::quoted(word), "icon_translate_on",
              [word](MyStackBibleSubPanel& s) { s.operation_WORD_TRANSLATE(word); });
    auto copy = entry(MyUtil::fordit2("Copy"), "icon_copy", nullptr);
    // Offers the same texts as the search entry above, each in quotes so that the limits of what
    // will be copied can be seen.
    for (const auto& choice : choices) {
        const QString code = choice->code.toString();
        subEntry(copy, bpd::quoted(code), "icon_copy", [code](MyStackBibleSubPanel&) { operation_COPY(code); }, false);
    }
    if (aWord)
        entry(
            MyUtil::fordit2("Share") + QStringLiteral(": ") + bpd::quoted(word), "icon_share",
            [word](MyStackBibleSubPanel&) { SpecUtil::share(QString(), QString(), word); }, false);
    // 15. Reading aloud, unless its pop-up was open when the menu opened.
    entry(MyUtil::fordit2("Start_reading"), "icon_reading", [readingWasOpen](MyStackBibleSubPanel& s) {
        // Uses the state captured when the menu was built: if the reading box was open at the
        // press, choosing this entry does not open it again.
        if (!readingWasOpen)
            s.operation_BIBLE_READING_POPUP();
    });
    // 16, 17. Display switches, named by what choosing them does (as the night mode entry).
    const auto& u = *myBiblePanelUtil;
    // Text and icon tell different things: the text names the change, the icon the present state.
    // With the numbers shown, the line reads "Turn_off" beside icon_strong_on. A Bible without
    // Strong numbers gets no such line.
    if (bible && bible->isStrongExist())
        entry(MyUtil::fordit2("Display_Strong_s_numbers") + QStringLiteral(":  ") +
                  (u.getDisplayStrongNumbers() ? MyUtil::fordit2("Turn_off") : MyUtil::fordit2("Turn_on")),
              u.getDisplayStrongNumbers() ? "icon_strong_on" : "icon_strong_off",
              [](MyStackBibleSubPanel& s) { s.operation_DISPLAY_BIBLE_STRONG(); });
    // Follows the same scheme as the Strong entry but is not tied to a property of the Bible, so
    // it is present in each menu built here.
    entry(MyUtil::fordit2("Display cross references") + QStringLiteral(":  ") +
              (u.getDisplayCrossReference() ? MyUtil::fordit2("Turn_off") : MyUtil::fordit2("Turn_on")),
          u.getDisplayCrossReference() ? "icon_reference_on" : "icon_reference_off",
          [](MyStackBibleSubPanel& s) { s.operation_DISPLAY_BIBLE_CROSS_REFERENCE(); });
    entry(MyUtil::fordit2("Cancel"), "icon_cancel", [](MyStackBibleSubPanel&) {});
}

// The source language comes from the Bible of the current verse, so the word alone is enough as
// input. When no Bible is found for that verse, the dialog is not opened.
void MyStackBibleSubPanel::operation_WORD_TRANSLATE(const QString& word)
{
    auto bible = getBibleOfVerse(myBiblePanelUtil->getCurrentVerse());
    if (!bible)
        return;
    MyTranslateDialogInterface::instance().openTranslateDialog(word, QString(), QString(), bible->getLanguage(),
                                                               std::nullopt, false);
}

void MyStackBibleSubPanel::operation_LOOK_UP_ALL_WORDS_IN_VERSE(const std::shared_ptr<MyTextInfo>& tap)
{
    // Repeats the conditions of the menu entry, because the lookup below dereferences both the
    // Bible and the verse and the method can be called with another tap.
    if (!tap || tap->isFromVerseName() || !tap->getBible() || !tap->getVerseParam() ||
        !tap->getBible()->isStrongExist())
        return;
    MyStrongRowsHolder holder;
    // The holder works in both directions: the pressed word's id goes in as a hint, and dictDb and
    // row are read from it afterwards to open the list at the right place.
    holder.rowHint = tap->getWordId();
    auto rows = MyBiblePanelInterface::instance().getDictStrongRows(tap->getBible(), *tap->getVerseParam(), holder);
    // Without rows the method ends before the panel is switched, so the user stays in the Bible
    // text.
    if (!rows)
        return;
    const QString title = MyUtil::fordit2("Hits_") + QStringLiteral(" ") + tap->getVerseParam()->getVerseParamText() +
                          QStringLiteral(" / ") + tap->getBible()->getDbModuleCode();
    // The rows are handed over in the callback given to the panel selection, since the dictionary
    // search panel may not be there before. Everything it needs is captured by value, and it has
    // its own try block because this method has already returned by then.
    MyUtil::launch(AppUIUtil::selectDictSearchPanel([rows, holder, title] {
        try {
            if (auto panel = AppUIUtil::myPanels().dictSearchPanel)
                panel->operation_INIT_SEARCH_RESULT(holder.dictDb, rows, title, holder.row);
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    }));
}

void MyStackBibleSubPanel::operation_SHOW_BUBBLE(const std::shared_ptr<MyTextInfo>& tap)
{
    readingLayout->displayBibleBubble(tap);
}

// Shows the pressed verse in several Bibles through the same bubble that operation_SHOW_BUBBLE()
// uses; only the text info handed to it differs.
void MyStackBibleSubPanel::operation_SHOW_BUBBLE_COMPARE(const std::shared_ptr<MyTextInfo>& tap)
{
    if (!tap || !tap->getVerseParam())
        return;
    // A new text info is made for the same text view, so the comparison setup leaves the original
    // tap unchanged for other menu actions that captured it.
    auto compare = std::make_shared<MyTextInfo>(tap->getMyBibleDictText());
    compare->myInitWithCompareBibles(*tap->getVerseParam(), tap->getMySearching());
    readingLayout->displayBibleBubble(compare);
}
