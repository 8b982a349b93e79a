/*
 * Turns one Bible verse into table rows that pair its words with entries of a Strong dictionary.
 * The verse is rendered by the Bible formatter with its tag pieces recorded, and the pieces are
 * then walked in order. Words without a number pile up until a numbered piece arrives, which takes
 * them along in brackets and yields one row per number. The holder carries a word index in, and
 * the row for that word and the chosen dictionary out.
 */
#include "bible/MyBibleDictTextUtil.h"

#include "bible/MyBibleDictTextUtilToolTip.h"
#include "db/MyBibleDb.h"
#include "db/MyDictDb.h"
#include "dict/MyDictPanelUtil.h"
#include "search/MySearchDataStore.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyShellInterface.h"
#include "textstyle/MyBibleTextFormat.h"
#include "textstyle/MyDictTextFormat.h"
#include "textstyle/MyTextFormatHtmlTag.h"
#include "util/MyReturn.h"

namespace strongrows_local {

// Pending words that are only punctuation show nothing.
bool isLonePunctuation(const QString& text)
{
    return text == QLatin1String(",") || text == QLatin1String("*") || text == QLatin1String("*(")
        || text == QLatin1String(")");
}

// True when the first closing bracket is also the last character, so "<br>" passes and "<b>x</b>"
// does not.
bool isSingleTag(const QString& word)
{
    return word.startsWith(QLatin1Char('<')) && word.indexOf(QLatin1Char('>')) == word.size() - 1;
}

// The Strong dictionary for the verse's prefix: the Bible's default one, else
// the dictionary panel's choice; one of the wrong language is passed over.
std::shared_ptr<MyDb> fittingDictionary(MyBibleDb& bible, const QString& prefix)
{
    // A null or non-dictionary pointer never fits. A prefix other than H or G accepts either
    // language.
    auto fits = [&](const std::shared_ptr<MyDb>& db) {
        auto dict = std::dynamic_pointer_cast<MyDictDb>(db);
        if (!dict)
            return false;
        if (prefix == QLatin1String("H"))
            return dict->isHebrew();
        if (prefix == QLatin1String("G"))
            return dict->isGreek();
        return true;
    };
    if (auto db = bible.getDefaultStrongDict(); fits(db))
        return db;
    if (!AppUIUtil::myPanels().dictPanel)
        return nullptr;
    // Any number of the right language will do as a probe, for example "H1" for the prefix "H".
    const QString key = prefix + QStringLiteral("1");
    auto db = MyDictPanelUtil::getSuitableDict(QStringLiteral("STRONG"), key);
    return fits(db) ? db : nullptr;
}

} // namespace strongrows_local

std::shared_ptr<MySearchDataStore> MyBibleDictTextUtil::getDictStrongRows(const std::shared_ptr<MyBibleDb>& bible,
                                                                         const VerseParam& verse, MyReturn& holder)
{
    namespace d = strongrows_local;
    // Set before the first return, so a caller reads -1 whenever no row was matched.
    holder.intValue = -1;
    if (!bible)
        return nullptr;
    auto table = std::make_shared<MySearchDataStore>();

    MyBibleTextFormat format(MyBibleDictTextUtilToolTip::mainBiblePanelUtil(), 0, bible);
    // Recording must be on before bibleText runs, because the loop below reads the recorded pieces
    // and not the HTML.
    format.setRecordHtmlTags(true);
    format.setHtmlWithAttributes(false);
    format.setHtmlWithNames(false);
    format.setDisplayVerseNumber(false);
    format.setVerseLineBreak(false);
    format.setDisplayHighlights(false);
    format.setDisplayUnattachedStrongNumbers(true);
    format.bibleText(false, bible, bible->searchStartRowID(verse.book, verse.chapter, verse.verse), false);

    const QString open = bible->isHebrewLanguage() ? QString() : QStringLiteral("<u>");
    const QString close = bible->isHebrewLanguage() ? QString() : QStringLiteral("</u>");
    const QString prefix = bible->getStrongPrefix(verse.book);
    const auto dictionary = d::fittingDictionary(*bible, prefix);
    auto dict = std::dynamic_pointer_cast<MyDictDb>(dictionary);
    if (!dict) {
        // Without a fitting dictionary there is no table at all: the user is asked about a
        // download and the caller gets null.
        MyShellInterface::instance().askToDownload(QStringLiteral("DICT"));
        return nullptr;
    }

    const MyDictPanelUtil dictState;
    const SimpleAttributeSet font = MyDictPanelUtil::getDefaultFontASet(dictState, dictionary, false);
    const QString fontOpen = MyDictPanelUtil::getStartHTMLofSimpleAttributeSet(font);
    const QString fontClose = MyDictPanelUtil::getEndHTMLofSimpleAttributeSet(font);
    MyDictTextFormat entryFormat(dictState, -4, dictionary);
    holder.value2 = QVariant::fromValue(dictionary);
    const QString code = dict->getDictModuleCode();
    // An unset index becomes -1, which switches the row search in the loop off.
    const int wordIndex = holder.value.isValid() ? holder.value.toInt() : -1;
    const QString withText = QStringLiteral("WITH_TEXT_INIT");

    QString pending;
    int nonWords = 0;
    const MyVector<MyTextFormatHtmlTag> pieces =
        format.getHtmlTagV() ? *format.getHtmlTagV() : MyVector<MyTextFormatHtmlTag>();
    for (int i = 0; i < pieces.size(); ++i) {
        const MyTextFormatHtmlTag& piece = pieces.get(i);
        QString word = piece.text.trimmed();
        word.remove(QLatin1Char(' '));
        if (word.isEmpty()) {
            ++nonWords;
            continue;
        }
        // Skipped pieces are subtracted: with "In", an empty piece and "the", index 1 matches at i
        // = 2. The row stored is the next one to be added, so an unnumbered word points at the row
        // whose brackets will hold it.
        if (wordIndex >= 0 && i - nonWords == wordIndex)
            holder.intValue = table->getRowCount();
        const MyVector<QString> strongs =
            piece.attributeSet ? getMyAttributeTexts(&*piece.attributeSet, QStringLiteral("STRONG")) : MyVector<QString>();
        if (!strongs.empty()) {
            if (d::isLonePunctuation(pending))
                pending.clear();
            if (!pending.isEmpty())
                pending = QStringLiteral("(") + pending + QStringLiteral(") ");
            QString shown = word;
            for (const QString& number : strongs) {
                const int id = dict->lookupDictID(number);
                if (!pending.isEmpty())
                    pending += QStringLiteral("<br>");
                QString entry;
                // A number the dictionary lacks still gets its row, with id -1 and no entry text.
                if (id >= 0) {
                    entryFormat.dictText(false, dictionary, id, -1, 300, nullptr);
                    entry = entryFormat.getHtml();
                }
                const QString text = QStringLiteral("<html><body>") + fontOpen + open + pending + close
                    + QStringLiteral("<b>") + open + shown + close + QStringLiteral("</b>") + QStringLiteral(" <br>")
                    + fontClose + entry + QStringLiteral("</body></html>");
                table->addRow2(code, id >= 0 ? id : -1, text, std::nullopt, std::nullopt, std::nullopt, withText);
                // Further numbers of the same word show a plus sign in place of the word, and the
                // bracketed words stay with the first row.
                shown = QStringLiteral("&nbsp;+");
                pending.clear();
            }
        } else if (d::isSingleTag(word) ||
                   (piece.attributeSet && piece.attributeSet->isDefined(QStringLiteral("FOOTNOTE")))) {
            // A footnote's mark ("a,b") is no word of the verse: no entry in the word list.
            ++nonWords;
        } else {
            if (!pending.isEmpty())
                pending += QLatin1Char(' ');
            pending += word;
        }
    }
    // Words after the last numbered piece have no row to join, so they get one of their own with
    // id -1.
    if (d::isLonePunctuation(pending))
        pending.clear();
    if (pending.isEmpty())
        return table;
    table->addRow2(code, -1,
                   QStringLiteral("<html><body>") + fontOpen + open + QStringLiteral("(") + pending
                       + QStringLiteral(") ") + close + fontClose + QStringLiteral("</body></html>"),
                   std::nullopt, std::nullopt, std::nullopt, withText);
    return table;
}
