/*
 * Turns a tap on a text view into one action and supplies the hover and attribute texts around it.
 * A tap first closes an open quick pop-up; otherwise a MyTextInfo is built from the view and sent
 * through an ordered list of steps, from links and references to the display modes of Bible or
 * dictionary views. The steps share a local flag, handled, so the order of the steps is their
 * priority. The work itself is passed on to the panels, the shell and the dialogs through their
 * interface singletons. Errors thrown during a tap are caught here and shown as messages.
 */
#include "bible/MyBibleDictTextUtil.h"

#include "bible/MyBibleDictText.h"
#include "bible/MyBibleDictTextUtilToolTip.h"
#include "bible/MyBibleDictLayout.h"
#include "bible/MyQuickPopupWindow.h"
#include "bible/MyTextInfo.h"
#include "db/MyBibleDb.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/PlatformUtil.h"
#include "search/MySearchDataStore.h"
#include "search/MySearching.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyBiblePanelInterface.h"
#include "stackpanel/MyDictPanelInterface.h"
#include "stackpanel/MyHighlightToolInterface.h"
#include "stackpanel/MyMapPanelInterface.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MySearchPanelInterface.h"
#include "stackpanel/MyShellInterface.h"
#include "stackpanel/MyTranslateDialogInterface.h"
#include "util/MyColor.h"
#include "util/MyReturn.h"
#include "util/MyReturnInteger.h"
#include "textstyle/SimpleAttributeSet.h"
#include "util/MyUtil.h"
#include "util/MyUtilString.h"

// The view pointer must be set and the view already owned by a shared_ptr, because
// shared_from_this throws otherwise. lookupMouseClicked calls this inside its try block, so such a
// failure ends as a message.
std::shared_ptr<MyTextInfo> MyBibleDictTextUtil::getMyTextInfo()
{
    auto view = std::static_pointer_cast<MyBibleDictText>(myBibleDictText->shared_from_this());
    auto info = std::make_shared<MyTextInfo>(view);
    info->myInit();
    return info;
}

// Same as getMyTextInfo, with the same demands on the view, but for the given start and end
// instead of the current selection.
std::shared_ptr<MyTextInfo> MyBibleDictTextUtil::getMyTextInfo2(int start, int end)
{
    auto view = std::static_pointer_cast<MyBibleDictText>(myBibleDictText->shared_from_this());
    auto info = std::make_shared<MyTextInfo>(view);
    info->myInit2(start, end);
    return info;
}

std::optional<QString> MyBibleDictTextUtil::getToolTipText(MyTextInfo& tap, bool withLinks)
{
    return MyBibleDictTextUtilToolTip::getToolTipText(tap, withLinks);
}

// Unlike getToolTipText, which is static and works from a tap, this one needs the handler's view
// and answers none without it.
std::optional<QString> MyBibleDictTextUtil::getToolTipText2(int position)
{
    if (!myBibleDictText)
        return std::nullopt;
    return MyBibleDictTextUtilToolTip::getToolTipText2(*myBibleDictText, position);
}

// Gives one list for both stored forms of an attribute, so callers need not know the type. The
// text "G25\t H1 " gives "G25" and "H1", while the number 7 gives one value that keeps its numeric
// type. A null set, a missing key or another type such as bool gives an empty list, which
// isMyAttributeDefinied reads as not defined.
MyVector<QVariant> MyBibleDictTextUtil::getMyAttributeValues(const SimpleAttributeSet* set, const QString& key)
{
    MyVector<QVariant> out;
    if (!set)
        return out;
    const QVariant value = set->getAttribute(key);
    if (!value.isValid())
        return out;
    switch (value.typeId()) {
    case QMetaType::QString:
        for (const QString& piece : MyUtilString::tokenize(value.toString().trimmed(), QStringLiteral("\t")))
            out.add(piece.trimmed());
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        out.add(value);
        break;
    default:
        break;
    }
    return out;
}

// Numbers become text here, so a stored 7 comes back as "7"; the splitting and trimming are those
// of getMyAttributeValues.
MyVector<QString> MyBibleDictTextUtil::getMyAttributeTexts(const SimpleAttributeSet* set, const QString& key)
{
    MyVector<QString> out;
    for (const QVariant& v : getMyAttributeValues(set, key))
        out.add(v.toString());
    return out;
}

// The two try blocks are separate on purpose of control flow: a tap that closes the pop-up returns
// and does nothing else, but an error while asking about the pop-up is reported and the tap is
// still dispatched.
void MyBibleDictTextUtil::lookupMouseClicked()
{
    try {
        MyBiblePanelInterface& bible = MyBiblePanelInterface::instance();
        if (bible.isQuickPopupActive()) {
            bible.closeQuickPopup();
            return;
        }
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
    try {
        lookupMouseClicked2(getMyTextInfo());
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}


namespace dispatcher_local {

bool displaySwitch(const char* name)
{
    // The dictionary panel keeps its own switches, the Bible panel the reader's.
    const QString key = QString::fromLatin1(name);
    if (key.startsWith(QLatin1String("DISPLAY_DICT_")))
        return MyDictPanelInterface::instance().displaySwitch(key);
    return MyBiblePanelInterface::instance().displaySwitch(key);
}

bool isWebAddress(const QString& address)
{
    const QString a = address.trimmed();
    return a.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || a.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

void bibleOperation(const char* name, const std::shared_ptr<MyTextInfo>& tap)
{
    MyBiblePanelInterface::instance().bibleOperation(QString::fromLatin1(name), tap);
}

// Selects the dictionary search panel; with a word, searches it in all dictionaries there.
void selectDictSearchPanel(const QString& word, std::function<void()> then = {})
{
    // A given callback replaces the word search completely, which is how the Strong table is shown
    // instead of a search. With neither a callback nor a word the panel is just selected. Word and
    // callback are captured by value, as they may be needed after the tap handler has returned.
    MyUtil::launch(AppUIUtil::selectDictSearchPanel([word, then] {
        if (then) {
            then();
            return;
        }
        if (word.isEmpty())
            return;
        // The search is handed to post and has its own try block, because the one in the
        // dispatcher no longer covers code that runs after it has returned.
        MyUtil::post([word] {
            try {
                MySearchPanelInterface::instance().searchOperation(QStringLiteral("DICT"),
                                                                   QStringLiteral("SEARCH_IN_DICTS"), word);
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        });
    }));
}

// The word around a position and its last index (-1 when none).
QString wordAround(const TextView& view, int position, int& last)
{
    MyReturnInteger first;
    MyReturnInteger end;
    const QString word = view.getTextAtCursor2(position, MySearching::initSearchDelimsStr(), &first, &end);
    last = end.value;
    return word;
}

// The two words after the word at the tap.
std::pair<QString, QString> followingWords(const TextView& view, int position)
{
    // The end of one word leads to the next: last + 1 is the separator and last + 2 the first
    // character behind it. In "In the beginning" with the tap on "In", last is 1, so the search at
    // 3 finds "the", which ends at 5, and the search at 7 finds "beginning". This counts on a
    // single separator between words. When an end index is below 1, the remaining words stay
    // empty.
    int last = -1;
    wordAround(view, position, last);
    QString next1;
    QString next2;
    if (last >= 1) {
        int last1 = -1;
        next1 = wordAround(view, last + 2, last1);
        if (last1 >= 1) {
            int last2 = -1;
            next2 = wordAround(view, last1 + 2, last2);
        }
    }
    return {next1, next2};
}

void openTranslateDialog(const MyBibleDictText& view, const QString& word, const std::shared_ptr<MyTextInfo>& tap,
                         bool withVerse)
{
    // The neighbours are taken from the tap's start position, while the word itself comes from the
    // caller, so both must belong to the same tap.
    const auto [next1, next2] = followingWords(view, tap->getStartPos());
    const auto module = MyDbUtil::getDb(view.moduleCode);
    // The verse is a copy, so putting the module code of the tap's Bible into it leaves the tap
    // unchanged. It stays empty when the caller wants no verse, as for dictionary views, or when
    // the tap has none.
    std::optional<VerseParam> verse;
    if (withVerse && tap->getVerseParam()) {
        verse = tap->getVerseParam();
        if (tap->getBible())
            verse->moduleCode = tap->getBible()->getBibleModuleCode();
    }
    MyTranslateDialogInterface::instance().openTranslateDialog(
        word, next1, next2, module ? module->getLanguage() : QString(), verse, false);
}

} // namespace dispatcher_local

// Each step tests its own condition even after an earlier one has matched; handled then keeps it
// from starting a second action. A new step must therefore check handled before acting and set it
// afterwards, and its place in the sequence decides what it wins against. A null tap or view ends
// the method at once.
void MyBibleDictTextUtil::lookupMouseClicked2(const std::shared_ptr<MyTextInfo>& tap)
{
    namespace d = dispatcher_local;
    if (!tap || !myBibleDictText)
        return;
    try {
        MyBibleDictText& view = *myBibleDictText;
        const auto layout = view.getLayout();
        // Inside the bubble dialog the display switches count for less: a verse number no longer
        // opens the chooser, and text taps lead to a bubble even with the bubble switch off.
        const bool inBubble = layout && layout->isForBubbleDialog;
        bool handled = false;

        // 1. Web link: only web addresses leave the program.
        if (!tap->getInternetV().empty() && d::isWebAddress(tap->getInternetV().get(0))) {
            MyUtil::callInternetBrowser(tap->getInternetV().get(0).trimmed());
            handled = true;
        }
        // 2. Verse-list or note icon.
        if (tap->isFromSourceobj()) {
            if (!handled && layout)
                layout->displayObjBubble(tap);
            handled = true;
        }
        // 3. References in the bubble.
        if (tap->isFromBibleRef() || tap->isFromBibleRefExtended() || tap->isFromDictRef() || tap->isFromFootnote()
            || tap->isFromCrossRefOpen()) {
            MyDbUtil* registry = MyDbUtil::getInstance();
            if (tap->isFromCrossRefOpen() && (!registry || registry->refCodeV.empty())) {
                MyShellInterface::instance().askToDownload(QStringLiteral("CROSSREF"));
            } else if (!handled && layout) {
                if (view.isBible)
                    layout->displayBibleBubble(tap);
                else
                    layout->displayDictBubble(tap);
            }
            handled = true;
        }
        // 4. Link operation.
        if (tap->isFromOperation()) {
            if (!handled) {
                // The operation text carries its name and parameters in one string, so
                // "DICTSEARCH;love" becomes the parts "DICTSEARCH" and "love". performOperation
                // checks the number of parts, so a semicolon inside a parameter would change which
                // operation matches.
                const MyVector<QString> parts =
                    MyUtilString::tokenize(tap->getOperationV().get(0), QStringLiteral(";"));
                if (!parts.empty())
                    performOperation(tap, parts);
            }
            handled = true;
        }

        // When this is true, the text steps 9, 10 and 12 are skipped, while links, highlighting
        // and verse numbers still work.
        const bool pastText = tap->isLastCharacter();
        // Lookup and translation, steps 10 and 12, both depend on the dictionary panel and do not
        // run without it.
        const bool dictPanelExists = AppUIUtil::myPanels().dictPanel != nullptr;
        if (view.isBible) {
            const bool readerBubble = d::displaySwitch("DISPLAY_READER_BUBBLE");
            const bool readerLookup = d::displaySwitch("DISPLAY_BIBLE_LOOKUP_MOUSE");
            const bool readerTranslate = d::displaySwitch("DISPLAY_READER_TRANSLATE");
            // 5, 6. Chapter links.
            if (!tap->getPreviousChapterV().empty()) {
                if (!handled)
                    d::bibleOperation("BIBLE_PREV_CHAPTER", tap);
                handled = true;
            }
            if (!tap->getNextChapterV().empty()) {
                if (!handled)
                    d::bibleOperation("BIBLE_NEXT_CHAPTER", tap);
                handled = true;
            }
            // 7. Highlighting.
            if (MyHighlightToolInterface::instance().isHighlightPopupOpen()) {
                // While the highlight pop-up is open, taps are marked as handled even if nothing
                // was highlighted, so no bubble or lookup opens during marking.
                if (!handled)
                    highlightTap(tap);
                handled = true;
            }
            // 8. Verse number.
            if (!tap->getVerseNameV().empty() && !inBubble) {
                if (!handled)
                    d::bibleOperation("VERSE_NUMBER_QUICK_POPUP_CHOOSER", tap);
                handled = true;
            }
            // 9. Bubble by mode.
            bool noStrongBible = false;
            // In lookup mode a Bible without Strong numbers gets a bubble instead of a dictionary
            // search. If the module is not found as a MyBibleDb, the flag stays false and the
            // lookup step keeps its chance.
            if (readerLookup)
                if (auto db = std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(view.moduleCode)))
                    noStrongBible = !db->isStrongExist();
            // As this comes before the lookup, the bubble wins when both switches are on: handled
            // is then already true and step 10 starts nothing.
            if (!pastText && (readerBubble || inBubble || (readerLookup && noStrongBible))) {
                if (!handled && layout)
                    layout->displayBibleBubble(tap);
                handled = true;
            }
            // 10. Dictionary lookup.
            if (dictPanelExists && !pastText && readerLookup) {
                // Becomes true just where this tap really starts a lookup, so taps handled by an
                // earlier step do not use up the hint below.
                bool lookupStarted = false;
                if (tap->getVerseNameV().empty() && tap->getBible() && tap->getVerseParam() &&
                    tap->getBible()->isStrongExist()) {
                    if (!handled) {
                        // The holder works in both directions: the tapped word's id goes in, and
                        // the dictionary and the row to select come out. The results are copied
                        // out before the panel is selected, since the callback can outlive this
                        // local object.
                        MyReturn holder;
                        holder.value = tap->getWordId();
                        const auto bible = tap->getBible();
                        const VerseParam verse = *tap->getVerseParam();
                        const auto rows = getDictStrongRows(bible, verse, holder);
                        // No table means there is nothing to show, and the return also skips the
                        // hint and the map step.
                        if (!rows)
                            return;
                        const auto dict = holder.value2.value<std::shared_ptr<MyDb>>();
                        // Without a row for the tapped word, -1 is passed on as the selected row.
                        const int rowPos = holder.intValue.value_or(-1);
                        const QString title = MyUtil::fordit(QStringLiteral("Hits_")) + QStringLiteral(" ")
                            + verse.getVerseParamText() + QStringLiteral(" / ") + bible->getBibleModuleCode();
                        d::selectDictSearchPanel(QString(), [dict, rows, title, rowPos] {
                            MySearchPanelInterface::instance().initSearchResult(dict, rows, title, rowPos);
                        });
                        lookupStarted = true;
                    }
                    handled = true;
                }
                if (!tap->getStrongV().empty() || !tap->getFootnoteV().empty() || !tap->getDictRefV().empty()) {
                    if (!handled) {
                        // A Strong number is the more exact key and goes first; a tap with just a
                        // footnote or dictionary reference searches the tapped text.
                        const QString word =
                            !tap->getStrongV().empty() ? tap->getStrongV().get(0) : tap->getCaretStr().trimmed();
                        d::selectDictSearchPanel(word);
                        lookupStarted = true;
                    }
                    handled = true;
                }
                if (tap->getCmtRefV().size() >= 2 && !handled) {
                    d::selectDictSearchPanel(tap->getCaretStr().trimmed());
                    lookupStarted = true;
                    handled = true;
                }
                if (!tap->isAttr() && !handled) {
                    // Plain text without attributes: the word is cut out with the search's own
                    // delimiters, so it matches what a search would treat as a word. An empty
                    // result leaves the tap unhandled for the translation step.
                    const QString word = view.getTextAtCursor2(tap->getStartPos(), MySearching::initSearchDelimsStr());
                    if (!word.isEmpty()) {
                        d::selectDictSearchPanel(word);
                        lookupStarted = true;
                        handled = true;
                    }
                }
                // 11. Lookup hint.
                if (lookupStarted && ++lookupToastCount <= 3)
                    MyShellInterface::instance().toast(
                        MyUtil::fordit(QStringLiteral("When_clicking_on_the_word__perform_the_lookup")));
            }
            // 12. Translation.
            if (dictPanelExists && !pastText && readerTranslate) {
                if (!handled) {
                    // Reading aloud and scrolling stop before the word is examined, so they stop
                    // even when the tap has no word and just the message "<>" appears.
                    handled = true;
                    AppUIUtil::stopReading();
                    AppUIUtil::stopScroll();
                    const QString word = tap->getCaretStr().trimmed();
                    if (word.isEmpty())
                        MyShellInterface::instance().toast(QStringLiteral("<") + word + QStringLiteral(">"));
                    else
                        d::openTranslateDialog(view, word, tap, true);
                }
                handled = true;
            }
            // 13. Map.
            MyMapPanelInterface::instance().passVerseToMap();
        } else {
            // 14. Dictionary bubble.
            if (d::displaySwitch("DISPLAY_DICT_BUBBLE") || inBubble) {
                if (!handled && layout)
                    layout->displayDictBubble(tap);
                handled = true;
            }
            // 15. Dictionary translation.
            if (d::displaySwitch("DISPLAY_DICT_TRANSLATE") && !view.isEditable && !handled) {
                // Editable dictionary views never get here, so a tap there is not answered with a
                // translation.
                const QString word = tap->getCaretStr().trimmed();
                if (word.isEmpty()) {
                    MyShellInterface::instance().toast(QStringLiteral("<") + word + QStringLiteral(">"));
                    return;
                }
                d::openTranslateDialog(view, word, tap, false);
                handled = true;
            }
        }
        // 16. Bubble hint.
        if (!handled && view.isBible && !inBubble && !d::displaySwitch("DISPLAY_READER_BUBBLE")
            && !d::displaySwitch("DISPLAY_BIBLE_LOOKUP_MOUSE") && !d::displaySwitch("DISPLAY_READER_TRANSLATE")) {
            // The hint appears when a Bible tap outside the bubble had no effect and all three
            // reader modes are off, since the reader then has no sign of why nothing happened.
            MyShellInterface::instance().toast(
                MyUtil::fordit(QStringLiteral("Turn_on")) + QStringLiteral(": \"") +
                    MyUtil::fordit(QStringLiteral("Turn_on_off_bubble_help_displaying")) + QStringLiteral("\""),
                SpecUtil::getBubbleOffIcon(nullptr));
        }
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

// Kinds 1 and 2 need a colour and send it as hex text; the other kinds are plain on/off marks and
// send "true". The click type is checked before anything is changed, so an unknown type leaves the
// verse as it was. "ALL" marks the whole verse, while "WORD" and "RANGE" pass false for it.
void MyBibleDictTextUtil::highlightTap(const std::shared_ptr<MyTextInfo>& tap)
{
    MyHighlightToolInterface& tool = MyHighlightToolInterface::instance();
    const int kind = tool.highlightKind();
    QString value = QStringLiteral("true");
    if (kind == 1)
        value = MyColor::getColorHexString(tool.highlightBackgroundColor());
    else if (kind == 2)
        value = MyColor::getColorHexString(tool.highlightForegroundColor());
    const QString clickType = tool.highlightClickType();
    const bool all = clickType == QLatin1String("ALL");
    if (!all && clickType != QLatin1String("WORD") && clickType != QLatin1String("RANGE"))
        return;
    tool.setHighlight(tap, kind, value, all);
    // A range can leave a completion behind. Taking it away from the tool keeps it from running
    // again at the next tap, and an empty one is not posted.
    if (clickType == QLatin1String("RANGE"))
        if (auto pending = tool.takeHighlightRangeAction())
            MyUtil::post(pending);
    // The refresh has to follow setHighlight, or the verse would be drawn without the new mark.
    tool.refreshVerse(tap);
}
