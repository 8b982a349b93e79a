/*
 * Carries out the link operations that a tapped text holds and collects dictionary entries for a
 * verse. performOperation picks the action by the name in part 0 and the number of parts, then
 * fills a bubble, opens the translate dialog or download window, or selects a panel and works
 * there once it is ready. Bubble operations write their parts into the tap first, since the bubble
 * text is composed from that same tap. The verse lookup goes through the registered dictionaries
 * and joins their rows into one table.
 */
#include "bible/MyBibleDictTextUtil.h"

#include "bible/MyTextInfo.h"
#include "db/MyDictDbFile.h"
#include "prgutil/MyDbUtil.h"
#include "search/MySearchDataStore.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyBiblePanelInterface.h"
#include "stackpanel/MyBubbleInterface.h"
#include "stackpanel/MySearchPanelInterface.h"
#include "stackpanel/MyTranslateDialogInterface.h"
#include "util/MyUtil.h"

namespace linkoperation_local {

// The search is passed as a callback to the panel selection, so it is not started before the panel
// is chosen. It guards itself, because it may run after performOperation has returned. Any panel
// name other than "BIBLE" leads to the dictionary search panel.
void search(const QString& panel, const QString& operation, const QString& text)
{
    auto run = [panel, operation, text] {
        MyUtil::runGuarded(
            [panel, operation, text] { MySearchPanelInterface::instance().searchOperation(panel, operation, text); });
    };
    if (panel == QLatin1String("BIBLE"))
        MyUtil::launch(AppUIUtil::selectBibleSearchPanel(run));
    else
        MyUtil::launch(AppUIUtil::selectDictSearchPanel(run));
}

// Needs at least two parts, which the conditions in performOperation ensure. The tap is changed
// for good: it keeps the new operation, and perhaps the new verse, after the bubble is shown.
void bubbleOperation(const std::shared_ptr<MyTextInfo>& tap, const MyVector<QString>& parts, const QString& title)
{
    tap->setOperationV(parts);
    const QString& name = parts.get(0);
    if (name == QLatin1String("BBLOOKUPALL") || name == QLatin1String("BBVERSESEARCHALL")) {
        // These two operations bring their own search text, so the Strong numbers and dictionary
        // references left from the original tap are removed before the bubble text is composed.
        tap->setStrongV(MyVector<QString>());
        tap->setDictRefV(MyVector<QString>());
    }
    VerseParam verse;
    verse.setVerseParamText(parts.get(1));
    // Book 0 means that part 1 was not read as a verse, for example because it is a search word;
    // the tap then keeps the verse it had.
    if (verse.book != 0)
        tap->setVerseParam(verse);
    // The order matters: composing stores the text in the tap, and showBubble reads it from there.
    MyBubbleInterface::instance().composeToolTipText(*tap, true);
    MyBubbleInterface::instance().showBubble(tap, title, tap->getTooltipStr());
}

// Brings a verse into the program's own display form, and falls back to the given text when it
// names no book, so the bubble still has a title.
QString verseTitle(const QString& text)
{
    VerseParam verse;
    verse.setVerseParamText(text);
    return verse.book > 0 ? verse.getVerseParamText() : text;
}

} // namespace linkoperation_local

void MyBibleDictTextUtil::performOperation(const std::shared_ptr<MyTextInfo>& tap, const MyVector<QString>& parts)
{
    namespace d = linkoperation_local;
    const int n = parts.size();
    const QString name = n > 0 ? parts.get(0) : QString();
    // The count includes the name, so "DICTSEARCH" with one parameter needs 2. A known name with a
    // different count falls through to the message at the end, and this check is what makes the
    // later get(1) and get(2) valid.
    auto is = [&](const char* op, int count) { return name == QLatin1String(op) && n == count; };

    if (tap && is("BBLOOKUPALL", 2)) {
        d::bubbleOperation(tap, parts, MyUtil::fordit(QStringLiteral("Look up in all dictionaries")));
    } else if (tap && is("BBVERSESEARCHALL", 2)) {
        d::bubbleOperation(tap, parts, MyUtil::fordit(QStringLiteral("Search in all dictionaries")));
    } else if (tap && name == QLatin1String("BBBIBLES") && n >= 2) {
        d::bubbleOperation(tap, parts, d::verseTitle(parts.get(1)));
    } else if (tap && is("BBBIBLESFOOTNOTE", 2)) {
        d::bubbleOperation(tap, parts, d::verseTitle(parts.get(1)));
    } else if (is("BBTRANSLATE", 3)) {
        MyTranslateDialogInterface::instance().openTranslateDialog(parts.get(1), QString(), QString(), parts.get(2),
                                                                   std::nullopt, true);
    } else if (is("CMTLOOKUPALL", 2)) {
        MyUtil::launch(AppUIUtil::selectDictSearchPanel());
    } else if (is("BIBLESEARCH", 2)) {
        d::search(QStringLiteral("BIBLE"), QStringLiteral("SEARCH_IN_BIBLES"), parts.get(1));
    } else if (is("BIBLESEARCHALL", 3)) {
        // The search text of the two "ALL" searches is in part 2, not in part 1 as for the plain
        // searches.
        d::search(QStringLiteral("BIBLE"), QStringLiteral("SEARCH_ALL"), parts.get(2));
    } else if (is("DICTSEARCH", 2)) {
        d::search(QStringLiteral("DICT"), QStringLiteral("SEARCH_IN_DICTS"), parts.get(1));
    } else if (is("DICTSEARCHALL", 3)) {
        d::search(QStringLiteral("DICT"), QStringLiteral("SEARCH_ALL"), parts.get(2));
    } else if (is("GOTOBIBLEVERSE", 2)) {
        VerseParam verse;
        // This link holds the internal verse form, unlike the bubble operations, which read
        // display text. The verse is captured by value for the callback.
        verse.setVerseParamInternalString(parts.get(1));
        MyUtil::launch(AppUIUtil::selectBiblePanel([verse] {
            MyUtil::runGuarded([verse] { MyBiblePanelInterface::instance().fillBibleWithOneChapter(verse); });
        }));
    } else if (name == QLatin1String("DOWNLOADPANEL") && (n == 1 || n == 2)) {
        // Without a second part the category is "BIBLE". The parameters are stored in AppUIUtil
        // before the window is opened, as they are not passed to the call.
        DownloadStartParameters start;
        start.category = n == 2 ? parts.get(1) : QStringLiteral("BIBLE");
        start.ask = true;
        start.bibles = false;
        start.dictionaries = false;
        start.crossReferences = false;
        start.wordTranslations = false;
        start.maps = false;
        AppUIUtil::downloadStartParameters = start;
        AppUIUtil::openDownloadWindow2();
    } else {
        MyUtil::msgError2(MyUtil::fordit(QStringLiteral("Unsupported_operation")) + QStringLiteral(" ")
                          + MyUtil::fordit(
                              QStringLiteral("Please_ensure_that_you_are_using_the_most_recent_version_of_Lumenverse_")));
    }
}

std::shared_ptr<MySearchDataStore> MyBibleDictTextUtil::operation_SEARCH_VERSE_WITH_RESULTLIST(const QString& verseText)
{
    if (verseText.isEmpty())
        return nullptr;
    VerseParam verse;
    verse.setVerseParamText(verseText);
    // A text that names no chapter is refused here, so a book name alone does not start a search.
    if (verse.chapter <= 0)
        return nullptr;
    return operation_SEARCH_VERSE_WITH_RESULTLIST_VerseParam(verse.book, verse.chapter, verse.verse);
}

std::shared_ptr<MySearchDataStore>
MyBibleDictTextUtil::operation_SEARCH_VERSE_WITH_RESULTLIST_VerseParam(qint64 book, qint64 chapter, qint64 verse)
{
    // An empty table and null mean different things: no registry or no hits gives an empty table,
    // while an exception is reported and gives null.
    try {
        auto result = std::make_shared<MySearchDataStore>();
        // The limit is shared by all dictionaries, not granted to each. If the first one returns
        // 12 rows, the next is asked for 8, so the order of dictCodeV decides whose entries come
        // first.
        int limit = 20;
        MyDbUtil* registry = MyDbUtil::getInstance();
        if (!registry)
            return result;
        const MyVector<QString> codes = registry->dictCodeV;
        for (const QString& code : codes) {
            // Codes whose module is not a MyDictDbFile are passed over without using up any of the
            // limit.
            auto dict = std::dynamic_pointer_cast<MyDictDbFile>(MyDbUtil::getDictDb(code));
            if (!dict)
                continue;
            const auto rows = dict->searchItemVerseParam(book, chapter, verse, limit);
            if (!rows)
                continue;
            const int count = rows->getRowCount();
            for (int r = 0; r < count; ++r)
                result->addRow(rows->getFullRow(r));
            limit -= count;
        }
        return result;
    } catch (...) {
        MyUtil::msgError(std::current_exception());
        return nullptr;
    }
}
