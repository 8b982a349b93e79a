/*
 * Moves a bubble page to a neighbouring item or to another module and redraws it in place. The tap
 * object is the shared state: a step reads the current position from it, works out a new row,
 * index or id, and passes that to the display method for that kind of link. Except for extended
 * references, which keep their place in an index on the panel, the display methods write the new
 * position back to the tap before composing the text, so the next step starts from what is shown.
 * Switching module swaps the module data in the tap and then takes a step of 0 to redraw.
 */
#include "bubble/MyBubblePanel.h"

#include "bubble/MyTitleBubbleLayout.h"

#include "bible/MyBibleDictText.h"
#include "bible/MyBibleDictTextUtil.h"
#include "bible/MyBibleDictTextUtilToolTip.h"
#include "bible/MyBiblePanelUtil.h"
#include "bible/MyTextInfo.h"
#include "bible/MyVerseTextInternalRef.h"
#include "db/MyBibleDb.h"
#include "db/MyDictDb.h"
#include "db/MyRefDb.h"
#include "prgutil/MyDbUtil.h"
#include "stackpanel/MyBiblePanelInterface.h"
#include "stackpanel/MyDictPanelInterface.h"
#include "textstyle/MyBibleTextFormat.h"
#include "textstyle/MyDocument.h"
#include "textstyle/MyTextSpan.h"
#include "uiutilandroid/ScrollViewA.h"
#include "util/MyUtil.h"
#include "util/StringBuilder.h"

namespace {

bool navIsComparison(const MyTextInfo& tap)
{
    const std::optional<QString> type = tap.getOperationType();
    return type && (*type == QLatin1String("BBBIBLES") || *type == QLatin1String("BBBIBLESFOOTNOTE"));
}

/// The row of verse v counted from verse 1 of its chapter; -1 when the chapter is missing.
int navRowOfVerse(MyBibleDb& bible, const VerseParam& v, int step)
{
    // The chapter's first row is looked up and the verse is added as an offset, so the result may
    // lie outside the chapter. With verse 1 at row 100, verse 16 and step 1 give 100 + 16 - 1 + 1
    // = 116, sixteen rows after verse 1. Callers must still check the row against the whole Bible.
    const int first = bible.searchStartRowID(v.book, v.chapter);
    if (first == -1)
        return -1;
    return first + int(v.verse) - 1 + step;
}

// Rows count from 0, so the last valid one is the item count minus 1. The -1 of a missing chapter
// is rejected here too.
bool navIsValidRow(MyBibleDb& bible, int row) { return row >= 0 && row <= bible.getItemRowCount() - 1; }

// Gives null both for a null module and for one that is not a dictionary, so callers need a single
// check.
MyDictDb* navDictOf(const std::shared_ptr<MyDb>& db) { return dynamic_cast<MyDictDb*>(db.get()); }

} // namespace

// Tests the tap's link kinds in a fixed order and lets the first match handle the step. A step of
// 0 redraws the current item, which is how a module switch refreshes the page. A step past either
// end leaves the displayed text as it is.
void MyBubblePanel::prevNextResult2(int step)
{
    MyTextInfo& t = *myTextInfo;
    if (t.isFromBibleRef()) {
        VerseParam verse;
        verse.setVerseParamInternalString(MyVerseTextInternalRef(t.getBibleRefV().get(0)).references);
        if (verse.endVerse != 0) {
            if (verse.endChapter != 0)
                verse.chapter = verse.endChapter;
            // Going forward from a range starts at its end, going back starts at its beginning:
            // from verses 3-5, step 1 leads to verse 6 and step -1 to verse 2.
            if (step >= 0)
                verse.verse = verse.endVerse;
        }
        t.setVerseParam(verse);
        if (!t.getBible() || t.getBible()->searchStartRowID(verse.book, verse.chapter) == -1)
            return;
        const int row = navRowOfVerse(*t.getBible(), verse, step);
        if (navIsValidRow(*t.getBible(), row))
            displayBibleId(t.getBible(), row);
        return;
    }
    if (t.isFromBibleRefExtended()) {
        const int index = extRefVerseIndex + step;
        // The index changes only when the new one is inside the list, so it stays valid for
        // displayBibleExtRef, which uses it unchecked.
        if (index >= 0 && index < extRefVerseV.size()) {
            extRefVerseIndex = index;
            displayBibleExtRef();
        }
        return;
    }
    if (navIsComparison(t)) {
        VerseParam verse;
        // For a comparison the second operation value holds the verse as text;
        // displayCompareBibles overwrites it after each step.
        verse.setVerseParamText(t.getOperationV().size() > 1 ? t.getOperationV().get(1) : QString());
        // This Bible serves to turn the verse into a row and the stepped row back into a verse;
        // the selected Bible stands in when the tap has none.
        std::shared_ptr<MyBibleDb> bible =
            t.getBible() ? t.getBible() : MyBibleDictTextUtilToolTip::mainBiblePanelUtil()->getSelectedBible();
        if (!bible || bible->searchStartRowID(verse.book, verse.chapter) == -1)
            return;
        const int row = navRowOfVerse(*bible, verse, step);
        if (navIsValidRow(*bible, row))
            displayCompareBibles(bible->getVerseParam(row));
        return;
    }
    // Without a dictionary in the tap, what remains is an opened cross reference, stored as a pair
    // of module code and row number. The row is stepped directly, with no detour through a verse.
    if (t.getTooltipDbV().empty()) {
        if (t.getCrossRefOpenV().size() < 2)
            return;
        auto bible = std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(t.getCrossRefOpenV().get(0)));
        if (!bible)
            return;
        const int row = MyUtil::stringToInt(t.getCrossRefOpenV().get(1), -1) + step;
        if (navIsValidRow(*bible, row))
            displayCrossRefOpen(bible, row);
        return;
    }
    std::shared_ptr<MyDb> dictionary = t.getFirstTooltipDb();
    if (!navDictOf(dictionary) || t.getTooltipIdV().empty())
        return;
    const int id0 = t.getTooltipIdV().get(0);
    // The dictionary itself names the neighbouring entry, so only the sign of the step counts
    // here, not its size. Step 0 keeps the id.
    int entryId = id0;
    if (step > 0)
        entryId = dictionary->getNextItemId(id0);
    else if (step < 0)
        entryId = dictionary->getPrevItemId(id0);
    if (entryId >= 0 && entryId <= dictionary->getItemMaxId())
        displayDictId(dictionary, entryId);
}

// Replaces the text of the existing view, so the selection and scroll offset left from the
// previous item are reset. An empty bibleFlag keeps the view's current setting.
void MyBubblePanel::showText(const QString& html, const std::shared_ptr<MyDb>& module, std::optional<bool> bibleFlag)
{
    if (bibleFlag)
        bibleDictText->isBible = *bibleFlag;
    auto document = std::make_shared<MyDocument>();
    bibleDictText->setTextSpanned(document->fromHtmlFull(module, html));
    bibleDictText->setSelection(0, 0);
    scrollView->scrollTo(0);
    scrollView->smoothScrollTo(0);
}

namespace {

// Reads book, chapter and verse back from the row, so a step over a chapter border gets the right
// chapter. The tap's other verse fields are kept, but the range ends are cleared because the page
// now stands on a single verse. An invalid row leaves the tap untouched.
void navVerseFromRow(MyTextInfo& tap, MyBibleDb& bible, int row)
{
    if (!navIsValidRow(bible, row))
        return;
    const VerseParam at = bible.getVerseParam(row);
    VerseParam verse = tap.getVerseParam() ? *tap.getVerseParam() : VerseParam();
    verse.book = at.book;
    verse.chapter = at.chapter;
    verse.verse = at.verse;
    verse.endChapter = 0;
    verse.endVerse = 0;
    tap.setVerseParam(verse);
}

} // namespace

// Needs a non-null Bible and a tap that has a verse or gets one from a valid row, as the verse is
// dereferenced without a check; prevNextResult2 ensures both.
void MyBubblePanel::displayBibleId(const std::shared_ptr<MyBibleDb>& bible, int row)
{
    MyTextInfo& t = *myTextInfo;
    navVerseFromRow(t, *bible, row);
    // The text is composed from the tap alone, so the reference has to be replaced before
    // getToolTipText is called.
    t.setBibleRefV({t.getVerseParam()->getVerseParamInternalString()});
    const QString html = MyBibleDictTextUtil::getToolTipText(t).value_or(QString());
    showText(html, bible, true);
    setTitleText(t.getVerseParam()->getVerseParamText());
}

void MyBubblePanel::displayCrossRefOpen(const std::shared_ptr<MyBibleDb>& bible, int row)
{
    MyTextInfo& t = *myTextInfo;
    navVerseFromRow(t, *bible, row);
    // The module code is stored along with the row because a row number has meaning only within
    // its own Bible.
    t.setCrossRefOpenV({bible->getBibleModuleCode(), QString::number(row)});
    const QString html = MyBibleDictTextUtil::getToolTipText(t).value_or(QString());
    showText(html, bible, true);
    setTitleText(t.getVerseParam()->getVerseParamText());
}

void MyBubblePanel::displayDictId(const std::shared_ptr<MyDb>& dictionary, int entryId)
{
    MyTextInfo& t = *myTextInfo;
    MyDictDb* dict = navDictOf(dictionary);
    if (!dict)
        return;
    t.setTooltipIdV({entryId});
    const QString code = dict->getDictLookupCodeStr(entryId);
    t.setCaretStr(code);
    // The dictionary and Strong references are rewritten only if the tap already had them; filling
    // an empty one would change what kind of link the tap appears to be.
    if (!t.getDictRefV().empty())
        t.setDictRefV({code + QStringLiteral("/") + dict->getDictModuleCode()});
    if (!t.getStrongV().empty())
        t.setStrongV({code});
    // A commentary's lookup code is a verse in text form, so the tap's verse can follow the entry.
    if (dict->isCommentary()) {
        VerseParam verse = t.getVerseParam() ? *t.getVerseParam() : VerseParam();
        verse.setVerseParamText(code);
        t.setVerseParam(verse);
    }
    const QString html = MyBibleDictTextUtil::getToolTipText(t).value_or(QString());
    showText(html, dictionary, false);
    setTitleText(code);
}

void MyBubblePanel::displayCompareBibles(const VerseParam& verse)
{
    MyTextInfo& t = *myTextInfo;
    // Storing the verse back in the operation values lets the next step continue from here. The
    // list is copied, changed and set again as a whole.
    if (t.getOperationV().size() > 1) {
        MyVector<QString> operations = t.getOperationV();
        operations.set(1, verse.getVerseParamText());
        t.setOperationV(std::move(operations));
    }
    t.setVerseParam(verse);
    const QString html = MyBibleDictTextUtil::getToolTipText(t).value_or(QString());
    showText(html, t.getBible(), true);
    setTitleText(verse.getVerseParamText());
}

// Shows the entry at extRefVerseIndex with a position such as "2 / 5" above it and the full
// reference list below. The index must be valid on entry. The title is left alone.
void MyBubblePanel::displayBibleExtRef()
{
    MyTextInfo& t = *myTextInfo;
    const VerseParam item = extRefVerseV.get(extRefVerseIndex);
    const QString header = QStringLiteral("<b>") + QString::number(extRefVerseIndex + 1) + QStringLiteral(" / ") +
                           QString::number(extRefVerseV.size()) + QStringLiteral("</b>");
    std::shared_ptr<MyBibleDb> bible = MyBiblePanelUtil::getSuitableBibleFromVerseParam(t.getBible(), item);
    QString body;
    int first = -1;
    // Verse 0 means the whole chapter, so the text starts at verse 1 and, with no end verse given,
    // runs to the chapter's last verse.
    if (bible)
        first = bible->searchStartRowID(item.book, item.chapter, item.verse == 0 ? 1 : item.verse);
    if (first == -1) {
        body = QStringLiteral(" ? ");
    } else {
        MyBibleTextFormat format(MyBibleDictTextUtilToolTip::mainBiblePanelUtil(), -1, bible, nullptr);
        format.setDisplayBibleStrongNumbers(false);
        format.setDisplayBibleMorph(false);
        format.setDisplayBibleCrossReference(false);
        // The translation is named only when the passage comes from a different Bible than the
        // tap's.
        if (bible != t.getBible())
            format.setIncludeTranslationName(true);
        int last = first;
        if (item.endVerse != 0) {
            last = bible->searchStartRowID(item.book, item.chapter, item.endVerse);
        } else if (item.verse == 0) {
            const int lastVerse = bible->getLastVerse(item.book, item.chapter);
            last = lastVerse < 1 ? first : bible->searchStartRowID(item.book, item.chapter, lastVerse);
        }
        // If the end cannot be found, the passage shrinks to its first verse rather than running
        // on.
        if (last == -1)
            last = first;
        const int rows = bible->getItemRowCount();
        for (int row = first; row < rows; ++row) {
            format.bibleText(false, bible, row, false);
            body += format.getHtml();
            if (row >= last)
                break;
            // Caps long passages: with first at 200 and last at 350, rows 200 to 300 are shown,
            // 101 in all, followed by the dots. The end test comes first, so a passage of exactly
            // 101 rows gets no dots.
            if (row >= first + 100) {
                body += QStringLiteral(" ...<br>") + QStringLiteral(" ...") + QStringLiteral("<br>");
                break;
            }
        }
        // An empty buffer is set first so that getHtml yields just the closing markup and the last
        // verse is not added twice.
        format.setHtmlSB(std::make_shared<StringBuilder>());
        format.closeParagraph();
        body += format.getHtml();
        body.replace(QStringLiteral("</p><p>"), QStringLiteral("<br>"));
    }
    QString list = t.getTooltipStr().value_or(QString());
    const QString shown = item.getVerseParamText();
    // Replacing an empty string would insert the bold tags throughout the list. The list is a
    // local copy, so marks from earlier items do not pile up in the tap.
    if (!shown.isEmpty())
        list.replace(shown, QStringLiteral("<b>") + shown + QStringLiteral("</b>"));
    showText(header + body + QStringLiteral("<br><br>") + list, bible, std::nullopt);
}

void MyBubblePanel::translationChooser()
{
    const MyTextInfo& t = *myTextInfo;
    // The page's kind, not the tap's attributes: a Strong-numbered word that
    // also carries a footnote makes a Strong page, whose dictionaries are offered.
    if (kind == Kind::Footnote) {
        MyUtil::myToast(QStringLiteral("(") + MyUtil::fordit2("Footnote_").remove(QLatin1Char(':')) +
                        QStringLiteral(")"));
        return;
    }
    if (t.getTooltipDbV().empty()) {
        // The callback captures the bare panel pointer, so the panel must still exist when a
        // module is chosen. Exceptions are reported inside it instead of escaping into the
        // chooser.
        MyBiblePanelInterface::instance().chooseTranslation(getBubbleBibleType(), [this](const QString& code) {
            try {
                if (auto bible = MyDbUtil::getBibleDb(code))
                    resultWithAnotherDb(bible);
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        });
        return;
    }
    MyDictPanelInterface::instance().chooseDictionary([this](const QString& code) {
        try {
            if (code.isEmpty())
                return;
            if (auto dict = MyDbUtil::getDictDb(code))
                resultWithAnotherDb(dict);
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    });
}

// Finds the current item in the new module and updates the tap, then the title row, then the text.
// In the cross reference and dictionary cases a failed lookup returns before anything is changed,
// so the old page stays whole.
void MyBubblePanel::resultWithAnotherDb(const std::shared_ptr<MyDb>& module)
{
    if (!module)
        return;
    MyTextInfo& t = *myTextInfo;
    const QString noHit = QStringLiteral("(") + MyUtil::fordit2("Hit") + QStringLiteral(": 0)");
    if (t.isFromBibleRef() || t.isFromBibleRefExtended() || navIsComparison(t)) {
        bibleDictText->moduleCode = module->getModuleCode();
        t.setBible(std::dynamic_pointer_cast<MyBibleDb>(module));
    } else if (t.getTooltipDbV().empty()) {
        if (!t.getCrossRefOpenV().empty()) {
            auto newBible = std::dynamic_pointer_cast<MyBibleDb>(module);
            auto oldBible =
                t.getCrossRefOpenV().size() >= 2
                    ? std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(t.getCrossRefOpenV().get(0)))
                    : nullptr;
            if (!newBible || !oldBible)
                return;
            // Row numbers differ between Bibles, so the old row is first turned into a verse and
            // that verse is looked up in the new Bible.
            const VerseParam verse = oldBible->getVerseParam(MyUtil::stringToInt(t.getCrossRefOpenV().get(1), -1));
            const int row = newBible->searchStartRowID(verse.book, verse.chapter, verse.verse);
            if (row == -1) {
                MyUtil::myToast(noHit, false);
                return;
            }
            t.setBible(newBible);
            bibleDictText->moduleCode = newBible->getBibleModuleCode();
            t.setCrossRefOpenV({newBible->getBibleModuleCode(), QString::number(row)});
        }
    } else {
        MyDictDb* current = navDictOf(t.getFirstTooltipDb());
        MyDictDb* next = navDictOf(module);
        if (!current || !next || t.getTooltipIdV().empty())
            return;
        // Entry ids belong to one dictionary; the lookup code is what both share, so it carries
        // the entry across.
        const int entryId = next->lookupDictID(current->getDictLookupCodeStr(t.getTooltipIdV().get(0)));
        if (entryId == -1) {
            MyUtil::myToast(noHit, false);
            return;
        }
        MyVector<std::shared_ptr<MyDb>> modules = t.getTooltipDbV();
        MyVector<int> entryIds = t.getTooltipIdV();
        // Module and id sit at the same index in two lists and must be replaced together.
        modules.set(0, module);
        entryIds.set(0, entryId);
        t.setTooltipDbV(std::move(modules));
        t.setTooltipIdV(std::move(entryIds));
    }
    db = module;
    titleLayout->titleDatabaseTextView->setText(module->getModuleShortName());
    MyUtil::myToast(module->getModuleShortName());
    prevNextResult2(0);
}

// Takes the first non-empty code, from the most specific source to the most general: the tap's
// Bible, the text view's module, the panel's module if it is a Bible, and finally the main panel's
// selection.
QString MyBubblePanel::getBubbleBibleType() const
{
    const MyTextInfo& t = *myTextInfo;
    if (t.getBible() && !t.getBible()->getBibleModuleCode().isEmpty())
        return t.getBible()->getBibleModuleCode();
    if (bibleDictText && !bibleDictText->moduleCode.isEmpty())
        return bibleDictText->moduleCode;
    if (auto* bible = dynamic_cast<MyBibleDb*>(db.get()); bible && !bible->getBibleModuleCode().isEmpty())
        return bible->getBibleModuleCode();
    return MyBibleDictTextUtilToolTip::mainBiblePanelUtil()->getSelectedBibleType();
}

// Verses written in the link itself win, sorted and with duplicates merged. Only if there are none
// is the link's reference module asked, using the source verse and item row. The result is empty
// when there is no link or no such module.
MyVector<VerseParam> MyBubblePanel::getVersesFromBibleRefExtendedAttrValueV() const
{
    const MyTextInfo& t = *myTextInfo;
    if (t.getBibleRefExtendedV().empty())
        return {};
    const MyVerseTextInternalRef link(t.getBibleRefExtendedV().get(0));
    MyVector<VerseParam> verses = MyRefDb::getVerseParamFromString(link.references);
    MyRefDb::sortDeleteDuplicatedMergeVerseParams(verses);
    if (!verses.empty())
        return verses;
    auto ref = link.refModuleCode.isEmpty() ? nullptr
                                            : std::dynamic_pointer_cast<MyRefDb>(MyDbUtil::getRefDb(link.refModuleCode));
    if (!ref)
        return {};
    VerseParam source;
    if (!link.sourceVerse.isEmpty())
        source.setVerseParamInternalString(link.sourceVerse);
    // A book below 1 means the link gave no usable source verse, so the tap's own verse is used.
    if (source.book < 1 && t.getVerseParam())
        source = *t.getVerseParam();
    return ref->getAllVerses(source, int(link.itemRow));
}
