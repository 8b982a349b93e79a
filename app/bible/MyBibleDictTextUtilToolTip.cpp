/*
 * Builds the HTML bubble text for a tapped or hovered spot in a Bible or dictionary view. A
 * Composer, made for one text, checks what the tap info carries (Strong numbers, morphology codes,
 * references, footnotes, an operation) and runs the matching steps in a fixed order, all writing
 * into one string. Along the way the steps collect lookup terms, a verse to compare and download
 * offers; closingLinks turns these into links and therefore runs last. The free functions at the
 * top pick the data sources, several of them letting a test hook replace the live one. Hovering
 * enters through getToolTipText2, which first decides whether a bubble is wanted.
 */
#include "bible/MyBibleDictTextUtilToolTip.h"

#include "bible/MyBibleDictLayout.h"
#include "bible/MyBibleDictText.h"
#include "bible/MyBibleDictTextUtil.h"
#include "bible/MyBiblePanel.h"
#include "bible/MyBiblePanelUtil.h"
#include "bible/MyTextInfo.h"
#include "bible/MyVerseTextInternalRef.h"
#include "bible/VerseParam.h"
#include "db/MyBibleDb.h"
#include "db/MyDbItemSQL.h"
#include "db/MyDbSQL.h"
#include "db/MyDictDb.h"
#include "db/MyDictDbFile.h"
#include "db/MyDictDbSQL.h"
#include "db/MyRefDb.h"
#include "db/MySysDataDbSQL.h"
#include "dict/MyDictPanelUtil.h"
#include "prgutil/AppUtil.h"
#include "prgutil/AppUtilText.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyInflection.h"
#include "prgutil/MyLanguageUtil.h"
#include "search/MySearchDataStore.h"
#include "search/MySearchParam.h"
#include "search/MySearching.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyDictPanelInterface.h"
#include "stackpanel/MyPanels.h"
#include "textstyle/MyBibleTextFormat.h"
#include "textstyle/MyDocumentHref.h"
#include "textstyle/StyleConstants.h"
#include "uiutilandroid/TextView.h"
#include "util/MyHTMLParser.h"
#include "util/MyHtmlElement.h"
#include "util/MyTestSupport.h"
#include "util/MyUtil.h"
#include "util/MyUtilString.h"
#include "util/StringBuilder.h"

#include <QFile>
#include <QGuiApplication>

namespace tooltiptext {

using Tip = MyBibleDictTextUtilToolTip;

// Hooks are tested before use, so one left unset falls through to the live source.
const MyTestSupport::ToolTipSources& sources() { return MyTestSupport::get().toolTipSources; }

// Tries the hook, then the main panel, then a fresh object filled from the saved settings, so the
// result is not null. The pointer to the main panel's state is an alias of an empty owner: it has
// no reference count and does not delete the state when it goes away.
std::shared_ptr<MyBiblePanelUtil> biblePanelUtil()
{
    // A hook that returns null also falls through here, unlike the other hooks, whose result is
    // taken as it is.
    if (sources().biblePanelUtil)
        if (auto util = sources().biblePanelUtil())
            return util;
    // The main panel owns its state for the life of the process.
    if (MyBiblePanel* main = MyBiblePanel::getInstance(); main && main->myBiblePanelUtil)
        return std::shared_ptr<MyBiblePanelUtil>(std::shared_ptr<MyBiblePanelUtil>(), main->myBiblePanelUtil.get());
    auto util = std::make_shared<MyBiblePanelUtil>();
    util->loadSavedProperties();
    return util;
}

bool dictPanelExists()
{
    if (sources().dictPanelExists)
        return sources().dictPanelExists();
    return AppUIUtil::myPanels().dictPanel != nullptr;
}

// Falls back to a default-built state when the panel supplies none, so callers dereference the
// result without a check.
std::shared_ptr<MyDictPanelUtil> dictPanelUtil()
{
    if (auto util = MyDictPanelInterface::instance().dictPanelUtil())
        return util;
    return std::make_shared<MyDictPanelUtil>();
}

std::shared_ptr<MyDb> suitableDict(const QString& kind, const QString& key, const std::shared_ptr<MyDb>& passOver = nullptr)
{
    if (sources().getSuitableDict)
        return sources().getSuitableDict(kind, key, passOver);
    return MyDictPanelUtil::getSuitableDict(kind, key, passOver);
}

std::shared_ptr<MyDb> defaultDict2nd(const QString& strong)
{
    if (sources().getDefaultDict2nd)
        return sources().getDefaultDict2nd(strong);
    return MyDictPanelUtil::getDefaultDict2nd(strong);
}

QString morphText(const QString& code)
{
    if (sources().morphText)
        return sources().morphText(code);
    // Built at the first call that needs it and then shared by later calls.
    static MyInflection inflection;
    return inflection.getMorphText(code);
}

std::shared_ptr<MyDb> bookmarkDb()
{
    if (sources().bookmarkDb)
        return sources().bookmarkDb();
    // Kept once opened. While the file does not exist the pointer stays null and the next call
    // looks again, so a bookmark file created later in the session is still found.
    static std::shared_ptr<MyDb> db;
    if (!db) {
        const QString path = MyDbUtil::getConfigPath() + QStringLiteral("MyBookmark.db");
        if (QFile::exists(path))
            db = std::make_shared<MyDictDbSQL>(path, false);
    }
    return db;
}

// Gathers the hits for one verse from the file-based dictionaries into a single table. Null means
// either that the text names no book or that nothing was found, so callers have to treat null as
// an empty result.
std::shared_ptr<MySearchDataStore> searchVerseWithResultList(const QString& text)
{
    if (sources().searchVerseWithResultList)
        return sources().searchVerseWithResultList(text);
    VerseParam verse;
    verse.setVerseParamText(text);
    if (verse.book < 1)
        return nullptr;
    std::shared_ptr<MySearchDataStore> all;
    for (const auto& db : MyDbUtil::getInstance()->dictDbV) {
        // Dictionaries of another kind have no searchItemVerseParam to call and are passed over.
        auto* file = dynamic_cast<MyDictDbFile*>(db.get());
        if (!file)
            continue;
        auto hits = file->searchItemVerseParam(verse.book, verse.chapter, verse.verse, 0);
        if (!hits || hits->getRowCount() == 0)
            continue;
        // Created at the first hit, which is what keeps the result null when there are none.
        if (!all)
            all = std::make_shared<MySearchDataStore>();
        for (int r = 0; r < hits->getRowCount(); ++r)
            all->addRow2(hits->getStringValueAt2(r, MySearchDataStore::COL_DBTYPE),
                         hits->getIntegerValueAt2(r, MySearchDataStore::COL_ROWID),
                         hits->getStringValueAt2(r, MySearchDataStore::COL_TEXT));
    }
    return all;
}

MyDictDb* asDict(const std::shared_ptr<MyDb>& db) { return dynamic_cast<MyDictDb*>(db.get()); }

// The dictionary module code where there is one, else the general module code, and an empty string
// for null.
QString dictCode(const std::shared_ptr<MyDb>& db)
{
    if (auto* d = asDict(db))
        return d->getDictModuleCode();
    return db ? db->getDbModuleCode() : QString();
}

int dictionaryCount() { return MyDbUtil::getInstance()->dictDbV.size(); }

// Parses free text as a verse and writes it back in the standard form, or returns an empty string
// when no book is recognised. A chapter counts only together with a book, so hasChapter implies
// hasBook.
QString verseFromText(const QString& text, bool* hasBook = nullptr, bool* hasChapter = nullptr)
{
    VerseParam v;
    v.setVerseParamText(text);
    if (hasBook)
        *hasBook = v.book >= 1;
    if (hasChapter)
        *hasChapter = v.book >= 1 && v.chapter >= 1;
    return v.book >= 1 ? v.getVerseParamText() : QString();
}

SimpleAttributeSet underlined(const SimpleAttributeSet& style)
{
    // The underline goes on a clone, so the style passed in keeps its own look for its other
    // users.
    SimpleAttributeSet s = style.clone();
    StyleConstants::setUnderline(s, true);
    return s;
}

/// One bubble text in the making.
class Composer {
public:
    // The tap is held by reference and has to outlive the composer.
    Composer(MyTextInfo& info, bool links) : tap(info), withLinks(links) {}

    std::optional<QString> run();

private:
    // Written to as well as read: steps record the dictionaries they consulted, may switch its
    // Bible, and run() stores the finished text in it.
    MyTextInfo& tap;
    const bool withLinks;
    QString tipText;
    // Terms for the link lines at the end, in the order they were found and without duplicates.
    QStringList lookupTerms;
    // The verse for the comparison links. Several steps set it, and the last one to run wins;
    // empty means no such links.
    QString compareVerse;
    // Download offers are gathered as flags, so that two steps asking for the same one still give
    // a single link.
    bool offerDictDownload = false;
    bool offerCrossRefDownload = false;
    bool offerBibleDownload = false;
    std::shared_ptr<MyBiblePanelUtil> panel;
    std::shared_ptr<MyDictPanelUtil> dictPanel;
    // Made at first use and shared by the steps, so options set for one verse are still in place
    // when the next one is written.
    std::unique_ptr<MyBibleTextFormat> bibleFormat;
    // Both link styles are kept because getting them takes a temporary dictionary formatter.
    std::optional<SimpleAttributeSet> wordLink;
    std::optional<SimpleAttributeSet> dictVerseLink;

    // ---- Shared rules ----
    void separate()
    {
        // The gap goes between parts, so the first part starts at the very top.
        if (!tipText.isEmpty())
            tipText += QStringLiteral("<br><br>");
    }
    void markDictOffer()
    {
        // Nine dictionaries still bring the offer, ten do not. The flag is only raised here, so an
        // earlier offer survives.
        if (dictionaryCount() < 10)
            offerDictDownload = true;
    }
    void addTerm(const QString& term)
    {
        if (!term.isEmpty() && !lookupTerms.contains(term))
            lookupTerms << term;
    }
    // Makes the tapped verse both a lookup term and the verse to compare. It replaces a
    // compareVerse set by an earlier step, but leaves it alone when the tap has no verse with a
    // book.
    void offerTapVerse()
    {
        if (tap.getVerseParam() && tap.getVerseParam()->book >= 1) {
            const QString text = tap.getVerseParam()->getVerseParamText();
            addTerm(text);
            compareVerse = text;
        }
    }
    /// Text written in a copy of the style with the semantic key set, escaping off.
    static QString styled(const QString& text, const SimpleAttributeSet& style, const QString& key = QString(),
                          const QString& value = QString())
    {
        // Callers pass the cached link styles, so the key is added to a clone; otherwise one
        // word's link target would stay in the style for the next. Without a key only the look is
        // applied, which is how ready-made anchors are wrapped.
        SimpleAttributeSet set = style.clone();
        if (!key.isEmpty())
            set.addAttribute(key, value);
        StringBuilder buffer;
        MyBibleDictTextFormatParent::addHtml2(buffer, text, &set, nullptr, false, true, true, true);
        return buffer.toString();
    }
    static QString anchor(const QString& address, const QString& text)
    {
        return QStringLiteral("<a href=\"") + address + QStringLiteral("\">") + text + QStringLiteral("</a>");
    }

    MyBiblePanelUtil& panelUtil()
    {
        // Fetched once and kept, so the whole text works with one state object.
        if (!panel)
            panel = biblePanelUtil();
        return *panel;
    }
    /// The dictionary panel's state, read once per text.
    const MyDictPanelUtil& dictState()
    {
        if (!dictPanel)
            dictPanel = dictPanelUtil();
        return *dictPanel;
    }
    // The tap's Bible and search are taken at the first call. If a step later switches the tap's
    // Bible, this formatter is not rebuilt; verseText passes the Bible it wants on every call
    // instead.
    MyBibleTextFormat& bibleFormatter()
    {
        if (!bibleFormat) {
            panelUtil();
            bibleFormat = std::make_unique<MyBibleTextFormat>(panel, 0, tap.getBible(), tap.getMySearching());
        }
        return *bibleFormat;
    }
    /// The book-name style of the Bible formatter at its current size.
    SimpleAttributeSet verseLinkStyle() { return underlined(bibleFormatter().getVerseNumberAttr()); }
    const SimpleAttributeSet& wordLinkStyle()
    {
        if (!wordLink)
            wordLink = underlined(MyDictTextFormat(dictState(), 0).getDictWordASet());
        return *wordLink;
    }
    const SimpleAttributeSet& dictVerseLinkStyle()
    {
        if (!dictVerseLink)
            dictVerseLink = underlined(MyDictTextFormat(dictState(), -1).getDictBibleRefASet());
        return *dictVerseLink;
    }

    /// The HTML of one entry of a dictionary.
    QString entryHtml(const std::shared_ptr<MyDb>& dict, int row, int maxLength, const SimpleAttributeSet& font,
                      std::shared_ptr<MySearching> search)
    {
        // A formatter is made for each entry, so no option or output carries over from one
        // dictionary to the next.
        MyDictTextFormat format(dictState(), -1, dict, std::move(search));
        format.dictText(false, dict, row, -1, maxLength, &font);
        return format.getHtml();
    }
    // How an entry is framed: spacing before it, font wrapper, length limit and the place of the
    // module name.
    enum class EntryFrame { Strong, DictRef, Commentary, Word, FootnoteDict };
    void appendEntry(EntryFrame frame, const std::shared_ptr<MyDb>& dict, int row,
                     std::shared_ptr<MySearching> search)
    {
        // These three kinds are cut at 15000; Strong entries and footnotes pass -1 and go in
        // whole.
        const bool limited = frame == EntryFrame::DictRef || frame == EntryFrame::Commentary || frame == EntryFrame::Word;
        const SimpleAttributeSet font = MyDictPanelUtil::getDefaultFontASet(*tooltiptext::dictPanelUtil(), dict, false);
        const QString html = entryHtml(dict, row, limited ? 15000 : -1, font, std::move(search));
        const QString shortName = dict->getModuleShortName();
        switch (frame) {
        case EntryFrame::Strong:
            separate();
            tipText += MyDictPanelUtil::getStartHTMLofSimpleAttributeSet(font) + html;
            // The entry may or may not end with a line break. Adding the missing one here keeps
            // the gap before the module name the same in both cases.
            if (!MyUtil::endsWithBr(tipText))
                tipText += QStringLiteral("<br>");
            tipText += QStringLiteral("<br>(") + shortName + QStringLiteral(")<br>") +
                       MyDictPanelUtil::getEndHTMLofSimpleAttributeSet(font);
            break;
        case EntryFrame::DictRef:
            // Only the spacing differs from the footnote frame. A footnote entry must follow
            // directly on the heading its caller has written.
            separate();
            [[fallthrough]];
        case EntryFrame::FootnoteDict:
            tipText += MyDictPanelUtil::getStartHTMLofSimpleAttributeSet(font) + html + QStringLiteral("<br><br>(") + shortName +
                       QStringLiteral(")") + MyDictPanelUtil::getEndHTMLofSimpleAttributeSet(font);
            break;
        case EntryFrame::Commentary:
            // No gap is added before a commentary; its caller writes the note about an inexact
            // match, with its own line breaks, right in front.
            tipText += html + QStringLiteral("<br><br>(") + shortName + QStringLiteral(")<br>");
            break;
        case EntryFrame::Word:
            separate();
            tipText += html + QStringLiteral("<br><br>(") + shortName + QStringLiteral(")");
            break;
        }
    }
    /// lookupDictID, then the prefix lookup when that fails (unless forbidden).
    static int lookup(const std::shared_ptr<MyDb>& dict, const QString& key, bool allowApproximate, bool& approximate)
    {
        // The flag reports that the prefix lookup was tried, not that it succeeded. It can be true
        // while the row is -1, so callers write the "?" note and test the row separately.
        approximate = false;
        MyDictDb* d = asDict(dict);
        if (!d)
            return -1;
        int row = d->lookupDictID(key);
        if (row == -1 && allowApproximate) {
            approximate = true;
            row = d->lookupDictID(key, true);
        }
        return row;
    }

    // ---- Verses ----
    struct VerseOptions {
        // Passed on to the formatter's cross-reference setting; crossReferenceVerse is the one
        // step that turns it off.
        bool onlyRef = true;
        bool alwaysTranslationName = false;
        bool bibleRefVerseNumber = false;
        /// Rows past the start row that end the walk with the ellipsis; none: no limit.
        std::optional<int> limit;
        /// Only the start row, appended as the formatter wrote it.
        bool single = false;
        /// The row to start from, instead of the verse's.
        std::optional<int> startRow;
        // When empty, a Bible suited to the verse is chosen, starting from the tap's.
        std::shared_ptr<MyBibleDb> bible;
    };
    // Writes a verse, a range or a whole chapter as HTML, walking the Bible's rows from the start
    // row to the end row. When there is no Bible or no start row it gives " ? ", so the reader
    // sees that something was asked for and not found.
    QString verseText(const VerseParam& v, const VerseOptions& o)
    {
        std::shared_ptr<MyBibleDb> b =
            o.bible ? o.bible : MyBiblePanelUtil::getSuitableBibleFromVerseParam(tap.getBible(), v);
        if (!b)
            return QStringLiteral(" ? ");
        MyBibleTextFormat& f = bibleFormatter();
        f.setDisplayBibleStrongNumbers(false);
        f.setDisplayBibleMorph(false);
        f.setDisplayBibleCrossReference(true);
        f.setDisplayBibleCrossReferenceOnlyRef(o.onlyRef);
        // Text from a translation other than the tapped one carries its name, so the reader can
        // tell them apart.
        if (o.alwaysTranslationName || b != tap.getBible())
            f.setIncludeTranslationName(true);
        if (o.bibleRefVerseNumber)
            f.setBibleRefVerseNumber(true);
        f.initBibleStyleConstants(b, -1);
        // Verse 0 stands for the whole chapter, so the walk begins at verse 1.
        const int start = o.startRow ? *o.startRow : b->searchStartRowID(v.book, v.chapter, v.verse == 0 ? 1 : v.verse);
        if (start == -1)
            return QStringLiteral(" ? ");
        int end = start;
        // The end row comes from the end verse if there is one, from the chapter's last verse for
        // a whole chapter, and otherwise equals the start row, which gives one verse.
        if (v.endVerse != 0)
            end = b->searchStartRowID(v.book, v.chapter, v.endVerse);
        else if (v.verse == 0) {
            const int last = b->getLastVerse(v.book, v.chapter);
            end = last < 1 ? start : b->searchStartRowID(v.book, v.chapter, last);
        }
        // With an end verse that this Bible lacks, only the start verse is written.
        if (end == -1)
            end = start;
        QString out;
        if (o.single) {
            // The early return skips the closing paragraph and the replacement of paragraph joints
            // further down.
            f.bibleText(false, b, start, false);
            return f.getHtml();
        }
        const int rows = b->getItemRowCount();
        for (int row = start; row < rows; ++row) {
            // With a limit of 4, start row 10 and end row 30, rows 10 to 13 are written normally,
            // row 14 is written too and the ellipsis follows: five verses. If row 14 is itself the
            // end, the first test fails and no ellipsis appears.
            if (o.limit && row < end && row - start >= *o.limit) {
                f.bibleText(false, b, row, false);
                out += f.getHtml();
                out += QStringLiteral(" ...<br>") + QStringLiteral(" ...") + QStringLiteral("<br>");
                break;
            }
            f.bibleText(false, b, row, false);
            out += f.getHtml();
            if (row >= end)
                break;
        }
        // The last verse is already in the result, so the paragraph is closed into a new buffer;
        // reading the old one again would repeat that verse.
        f.setHtmlSB(std::make_shared<StringBuilder>());
        f.closeParagraph();
        out += f.getHtml();
        // Verses that each end and open a paragraph are drawn together with plain line breaks.
        return out.replace(QStringLiteral("</p><p>"), QStringLiteral("<br>"));
    }
    /// The footnote text rendered as a description in the default font set of no module.
    QString footnoteHtml(const QString& text)
    {
        QString t = text;
        // The stored text may spell a tab as a backslash and a "t"; that pair becomes a real tab
        // before rendering.
        t.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
        MyDictTextFormat format(dictState(), -1, nullptr, tap.getMySearching());
        // The description is rendered directly and not through dictText, so the output buffer and
        // the tag list are supplied by hand.
        format.setHtmlSB(std::make_shared<StringBuilder>());
        format.setHtmlTagV(std::make_shared<MyVector<MyTextFormatHtmlTag>>());
        const SimpleAttributeSet font = MyDictPanelUtil::getDefaultFontASet(*tooltiptext::dictPanelUtil(), nullptr, false);
        format.dictTextDescription(false, true, t, -1, -1, &font);
        return MyDictPanelUtil::getStartHTMLofSimpleAttributeSet(font) + format.getHtml() + MyDictPanelUtil::getEndHTMLofSimpleAttributeSet(font);
    }

    // ---- Steps ----
    void strongNumbers();
    void morphology();
    void dictionaryReference();
    void commentary();
    void footnotes();
    void crossReferenceVerse();
    void bibleReferences();
    void extendedReferences();
    void sourceObject();
    void compareBibles(const MyVector<QString>& op);
    void compareFootnotes(const MyVector<QString>& op);
    /// The first verse of a reference in one translation, named, as the comparisons list it.
    QString comparedVerseText(const std::shared_ptr<MyBibleDb>& bible, const VerseParam& verse, int row)
    {
        // The row has already been looked up by the caller, so it is handed over and not searched
        // again.
        VerseOptions o;
        o.alwaysTranslationName = true;
        o.bibleRefVerseNumber = true;
        o.bible = bible;
        o.startRow = row;
        VerseParam single = verse;
        // Dropping the end and turning verse 0 into 1 leaves exactly one verse. With verse 0 kept,
        // verseText would write the whole chapter for every translation compared.
        single.endVerse = 0;
        single.endChapter = 0;
        if (single.verse == 0)
            single.verse = 1;
        return verseText(single, o);
    }
    void lookUpAll(const MyVector<QString>& op);
    void verseSearchAll(const MyVector<QString>& op);
    void plainWord();
    void closingLinks();
};

// Runs the steps that fit the tap, then wraps the result in a page, stores it in the tap and
// returns it. Several steps can apply to one tap, and their order here is the order on the page.
std::optional<QString> Composer::run()
{
    if (!tap.getStrongV().empty())
        strongNumbers();
    if (!tap.getMorphV().empty())
        morphology();
    if (!tap.getDictRefV().empty())
        dictionaryReference();
    // A tapped verse name brings up a commentary unless a dictionary reference was tapped with it;
    // an explicit commentary reference does so in either case.
    if (tap.getBible() && dictPanelExists() &&
        ((!tap.getVerseNameV().empty() && tap.getDictRefV().empty()) || !tap.getCmtRefV().empty()))
        commentary();
    if (!tap.getFootnoteV().empty() && tap.getBible() && dictPanelExists())
        footnotes();
    if (!tap.getCrossRefOpenV().empty() && tap.getBible())
        crossReferenceVerse();
    // A dictionary reference takes precedence, so the Bible references beside it are not written
    // out.
    if (!tap.getBibleRefV().empty() && tap.getDictRefV().empty() && tap.getBible())
        bibleReferences();
    if (!tap.getBibleRefExtendedV().empty())
        extendedReferences();
    // The source is a pair, a name and an item id, so fewer than two values cannot be used.
    if (tap.getSourceObjV().size() >= 2)
        sourceObject();
    const MyVector<QString>& op = tap.getOperationV();
    // The first value names the operation and the second is its argument, so the steps below may
    // read index 1 without a check.
    if (op.size() >= 2) {
        const QString type = op.get(0);
        if (type == QLatin1String("BBBIBLES"))
            compareBibles(op);
        if (type == QLatin1String("BBBIBLESFOOTNOTE"))
            compareFootnotes(op);
        if (type == QLatin1String("BBLOOKUPALL"))
            lookUpAll(op);
        if (type == QLatin1String("BBVERSESEARCHALL") && AppUtilText::isVerseNumber(op.get(1)))
            verseSearchAll(op);
    }
    if (!tap.isAttr())
        plainWord();
    // Comes before the test for an empty text: links alone are enough to make a bubble.
    if (withLinks)
        closingLinks();
    if (tipText.isEmpty()) {
        // An empty result is stored as well, so the tap does not keep a text from an earlier call.
        tap.setTooltipStr(std::nullopt);
        return std::nullopt;
    }
    if (withLinks)
        tipText += QStringLiteral("<br><br><br>");
    const QString result = QStringLiteral("<html><body>") + tipText + QStringLiteral("</body></html>");
    tap.setTooltipStr(result);
    return result;
}

// Writes a heading with the tapped word and its numbers, then the entry for each number from up to
// four dictionaries. It is the first step, so it meets an empty text.
void Composer::strongNumbers()
{
    const MyVector<QString>& numbers = tap.getStrongV();
    // The embedded character that draws a shown number is no word to head the page with.
    const QString caret = QString(tap.getCaretStr()).remove(QChar(0xFFFC)).trimmed();
    QString extra;
    // The tapped text heads the page only if it is a word, not the first number itself and not
    // bare digits.
    if (!caret.isEmpty() && caret != numbers.get(0) && !MyUtil::isNumberString(caret))
        extra = caret;
    // A lone number without a word needs no heading, since its entry follows at once. For a word
    // with two numbers the line reads like "(word, H1, H2)", each item linked.
    if (numbers.size() >= 2 || !extra.isEmpty()) {
        tipText += QStringLiteral("(");
        QStringList items;
        if (!extra.isEmpty())
            items << extra;
        for (const QString& n : numbers)
            items << n;
        // Empty items are skipped, so the comma depends on what was really written and not on the
        // position in the list.
        bool first = true;
        for (const QString& item : items) {
            if (item.isEmpty())
                continue;
            if (!first)
                tipText += QStringLiteral(", ");
            first = false;
            tipText += styled(item, wordLinkStyle(), QStringLiteral("DICTREF"), item);
        }
        tipText += QStringLiteral(")");
    }

    std::shared_ptr<MyDb> defaultDict = tap.getBible() ? tap.getBible()->getDefaultStrongDict() : nullptr;
    QSet<QString> handled;
    // The dictionary changes in the outer loop, so all numbers are shown from one source before
    // the next is consulted: the tap's own dictionary, the Bible's default, one suited to the
    // number, then the second default.
    for (int pass = 1; pass <= 4; ++pass) {
        for (const QString& n : numbers) {
            if (n.isEmpty())
                continue;
            std::shared_ptr<MyDb> d;
            switch (pass) {
            case 1:
                d = tap.getFirstTooltipDb();
                break;
            case 2:
                d = defaultDict;
                break;
            case 3:
                d = suitableDict(QStringLiteral("STRONG"), n, defaultDict);
                break;
            default:
                d = defaultDict2nd(n);
                break;
            }
            if (!d || !asDict(d) || (pass >= 3 && d == defaultDict))
                continue;
            // The same dictionary can turn up in several passes, and a number can be listed twice.
            // The pair of module code and number lets each entry appear once.
            const QString pairKey = dictCode(d) + QStringLiteral("/") + n;
            if (handled.contains(pairKey))
                continue;
            handled.insert(pairKey);
            const int row = asDict(d)->lookupDictID(n);
            // Recorded even with row -1, so the tap also knows the dictionaries that had no entry.
            tap.addTooltipDb(d, n, row);
            // A dictionary without the number shows a question mark over its name and is not left
            // out silently.
            if (row == -1)
                tipText += QStringLiteral("?") + QStringLiteral("<br><br>(") + d->getModuleShortName() +
                           QStringLiteral(")<br>");
            else
                appendEntry(EntryFrame::Strong, d, row, tap.getMySearching());
        }
    }
    offerDictDownload = dictionaryCount() < 10;
    // The word comes before its numbers, which also fixes the order of the closing links.
    addTerm(extra);
    for (const QString& n : numbers)
        addTerm(n);
    offerTapVerse();
}

void Composer::morphology()
{
    for (const QString& value : tap.getMorphV()) {
        // One value can hold several codes: "A|B" gives two explanations with a rule between them.
        for (const QString& code : MyUtilString::tokenize(value, QStringLiteral("|"))) {
            if (!tipText.isEmpty())
                tipText += QStringLiteral("<br><br><hr><br>");
            tipText += morphText(code);
        }
    }
}

// Shows the entry a dictionary link points to. The first value is the key, optionally followed by
// a slash and a module code; a second value, if present, is a search query.
void Composer::dictionaryReference()
{
    const QString value = tap.getDictRefV().get(0);
    QString key = value;
    std::shared_ptr<MyDb> dict;
    // Split at the first slash: "word/ABC" gives the key "word" and the module "ABC".
    if (const qsizetype slash = value.indexOf(QLatin1Char('/')); slash >= 0) {
        key = value.left(slash);
        dict = MyDbUtil::getDictDb(value.mid(slash + 1));
    }
    // Reached when no module was named or it could not be found. A key that reads as a verse with
    // a chapter goes to a commentary, anything else to a word dictionary.
    if (!dict) {
        bool hasChapter = false;
        verseFromText(key, nullptr, &hasChapter);
        dict = suitableDict(hasChapter ? QStringLiteral("CMT") : QStringLiteral("WORD"), key);
    }
    std::shared_ptr<MySearching> search = tap.getMySearching();
    // The tap's own search has priority. Otherwise the query is cut at its slash in the same way
    // as the key and a search is made for this dictionary.
    if (!search && dict && tap.getDictRefV().size() >= 2) {
        QString query = tap.getDictRefV().get(1);
        if (const qsizetype slash = query.indexOf(QLatin1Char('/')); slash >= 0)
            query = query.left(slash);
        search = std::make_shared<MySearching>(dict, query, MySearchParam::fromEmpty());
    }
    if (dict && asDict(dict)) {
        bool approximate = false;
        const int row = lookup(dict, key, true, approximate);
        tap.addTooltipDb(dict, key, row);
        // The key is repeated with a question mark, because the entry below, if there is one,
        // belongs to a similar key and not to this one.
        if (approximate)
            tipText += QStringLiteral("(") + styled(key, dictVerseLinkStyle(), QStringLiteral("DICTREF"), key) +
                       QStringLiteral(": ?)<br><br>");
        if (row != -1)
            appendEntry(EntryFrame::DictRef, dict, row, search);
    }
    markDictOffer();
    addTerm(key);
    bool hasBook = false;
    const QString verse = verseFromText(key, &hasBook);
    // Set only for a key that names a book, so an ordinary word does not wipe out an earlier
    // verse.
    if (hasBook)
        compareVerse = verse;
}

// Shows the commentary on the tapped verse, or on the verse of an explicit commentary reference.
void Composer::commentary()
{
    VerseParam verse = tap.getVerseParam() ? *tap.getVerseParam() : VerseParam();
    if (!tap.getCmtRefV().empty()) {
        // Starts from an empty verse, so nothing of the tapped verse mixes with the reference.
        verse = VerseParam();
        verse.setVerseParamInternalString(tap.getCmtRefV().get(0));
    }
    const QString key = verse.getVerseParamText();
    std::shared_ptr<MyDb> cmt = suitableDict(QStringLiteral("CMT"), key);
    // A tooltip raised from a dictionary stays with that dictionary. If it has none, nothing is
    // looked up, although a suitable commentary may exist.
    if (tap.isDictTooltip())
        cmt = tap.getFirstTooltipDb();
    if (cmt && asDict(cmt)) {
        bool approximate = false;
        const int row = lookup(cmt, key, true, approximate);
        tap.addTooltipDb(cmt, key, row);
        if (approximate)
            tipText += QStringLiteral("(") +
                       styled(key, bibleFormatter().getVerseNumberAttr(), QStringLiteral("BIBLEREF"),
                              verse.getVerseParamInternalString()) +
                       QStringLiteral(": ? ") + cmt->getModuleShortName() + QStringLiteral(")<br><br>");
        if (row != -1)
            appendEntry(EntryFrame::Commentary, cmt, row, tap.getMySearching());
    }
    // The links are prepared even when no commentary was found, so the bubble still leads
    // somewhere.
    markDictOffer();
    addTerm(key);
    compareVerse = key;
}

// Shows the notes behind the tapped footnote marks. An empty category type means the notes are
// stored in the Bible itself; otherwise the mark is a key into a dictionary of that type.
void Composer::footnotes()
{
    const std::shared_ptr<MyBibleDb>& bible = tap.getBible();
    const QString dictType = bible->getFootNoteDictCategoryType();
    for (const QString& code : tap.getFootnoteV()) {
        // The heading separates the note from what is already on the page and is left out when the
        // note comes first.
        if (!tipText.isEmpty())
            tipText += QStringLiteral("<br><br>") + MyUtil::fordit2("Footnote:") + QStringLiteral("<br>");
        if (dictType.isEmpty()) {
            if (!bible->isFootNoteExist() || !tap.getVerseParam())
                continue;
            const VerseParam& v = *tap.getVerseParam();
            const int row = bible->searchStartRowID(v.book, v.chapter, v.verse);
            if (row == -1)
                continue;
            const auto codes = bible->getFootNoteCodeV(row);
            const auto texts = bible->getFootNoteTextV(row);
            if (!codes || !texts)
                continue;
            const QString verseLabel = v.getVerseParamText();
            for (int i = 0; i < codes->size(); ++i) {
                // The mark is matched against the codes of the verse's row, and the break below
                // stops at the first match, so a repeated code shows one note.
                if (codes->get(i) != code)
                    continue;
                tipText += QStringLiteral("<b>") + verseLabel + QStringLiteral(" / ") + code + QStringLiteral(":</b><br><br>");
                // The two lists run in parallel. Where the text list is shorter, the note is
                // rendered empty and the index is not used.
                const QString rendered = footnoteHtml(i < texts->size() ? texts->get(i) : QString());
                tipText += rendered;
                // The rendered note is parsed again to collect its Bible links, whose verses are
                // then printed under it. Reading them from the output catches the links made by
                // the formatter.
                MyHTMLParser parser;
                parser.isFixElement = true;
                parser.isConvertXMLToHtml = true;
                parser.parse(rendered);
                MyVector<VerseParam> refs;
                for (const auto& e : parser.elemV) {
                    if (!e || e->tagName.compare(QLatin1String("a"), Qt::CaseInsensitive) != 0)
                        continue;
                    const QString name = e->getAttributeValue(QStringLiteral("name"));
                    if (!name.startsWith(QLatin1String("BIBLEREF;")))
                        continue;
                    const QStringList parts = MyDocumentHref::splitName(name);
                    VerseParam ref;
                    ref.setVerseParamInternalString(parts.size() > 1 ? parts[1] : QString());
                    // A reference without a chapter is dropped, as it names no passage to print.
                    if (ref.book >= 1 && ref.chapter >= 1)
                        refs.add(ref);
                }
                if (!refs.empty()) {
                    tipText += QStringLiteral("<br><br>") + MyUtil::fordit2("Verse") + QStringLiteral(":<br>") +
                               QStringLiteral("<br>");
                    for (const VerseParam& ref : refs) {
                        VerseOptions o;
                        // At most five verses per reference, with an ellipsis if more would
                        // follow.
                        o.limit = 4;
                        tipText += verseText(ref, o);
                    }
                }
                break;
            }
            addTerm(verseLabel);
            compareVerse = verseLabel;
        } else {
            std::shared_ptr<MyDb> dict = suitableDict(dictType, code);
            if (dict && asDict(dict)) {
                // Exact lookup only: a footnote mark that is merely similar would bring up the
                // wrong note.
                const int row = asDict(dict)->lookupDictID(code);
                if (row != -1)
                    appendEntry(EntryFrame::FootnoteDict, dict, row, tap.getMySearching());
            }
        }
    }
}

void Composer::crossReferenceVerse()
{
    VerseParam verse = tap.getVerseParam() ? *tap.getVerseParam() : VerseParam();
    // Two values mean a Bible code and a row in that Bible. The verse is then read from the row,
    // and the tap is switched to that Bible so that later steps use it too.
    if (tap.getCrossRefOpenV().size() == 2) {
        if (auto b = std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(tap.getCrossRefOpenV().get(0)))) {
            tap.setBible(b);
            verse = b->getVerseParam(MyUtil::stringToInt(tap.getCrossRefOpenV().get(1), -1));
        }
    }
    // One row, kept as the formatter wrote it, with the onlyRef setting off for the cross
    // references.
    VerseOptions o;
    o.onlyRef = false;
    o.single = true;
    tipText += verseText(verse, o);
    // Offered when not a single cross-reference module is loaded.
    offerCrossRefDownload = MyDbUtil::getInstance()->refDbV.empty();
    const QString text = verse.getVerseParamText();
    addTerm(text);
    compareVerse = text;
}

// Prints the verses behind one or more Bible links, each with an optional heading from the
// reference module it came from.
void Composer::bibleReferences()
{
    for (const QString& value : tap.getBibleRefV()) {
        separate();
        const MyVerseTextInternalRef link(value);
        if (!link.refModuleCode.isEmpty() && link.itemRow != -1) {
            if (auto ref = std::dynamic_pointer_cast<MyRefDb>(MyDbUtil::getRefDb(link.refModuleCode)))
                tipText += QStringLiteral("<b>") + link.title + QStringLiteral("</b> - ") +
                           ref->getDbItemDescription(static_cast<int>(link.itemRow)) + QStringLiteral("<br>");
        }
        // The switch lasts: later links without a Bible code of their own are also read starting
        // from this Bible.
        if (!link.bibleCode.isEmpty())
            if (auto b = std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(link.bibleCode)))
                tap.setBible(b);
        VerseParam ref;
        ref.setVerseParamInternalString(link.references);
        VerseOptions o;
        // Up to 102 verses are written before the ellipsis, by the counting in verseText.
        o.limit = 101;
        tipText += verseText(ref, o);
    }
    // Only a single reference gives a clear verse for the closing links. With several, the terms
    // and the comparison stay as they were.
    if (tap.getBibleRefV().size() == 1) {
        VerseParam ref;
        ref.setVerseParamInternalString(MyVerseTextInternalRef(tap.getBibleRefV().get(0)).references);
        const QString text = ref.getVerseParamText();
        addTerm(text);
        compareVerse = text;
    }
}

// Lists references as links and does not print the verses themselves.
void Composer::extendedReferences()
{
    for (const QString& value : tap.getBibleRefExtendedV()) {
        separate();
        const MyVerseTextInternalRef link(value);
        QString title = link.title;
        // The pair is replaced before the single newline; the other way round, a stray carriage
        // return would be left in the title.
        title.replace(QStringLiteral("\r\n"), QStringLiteral("<br>")).replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        std::shared_ptr<MyRefDb> ref =
            link.refModuleCode.isEmpty() ? nullptr : std::dynamic_pointer_cast<MyRefDb>(MyDbUtil::getRefDb(link.refModuleCode));
        // Without a module item the title stands alone. If the module is named but not loaded,
        // neither branch applies and the list starts without a title.
        if (link.refModuleCode.isEmpty() || link.itemRow == -1)
            tipText += QStringLiteral("<b>") + title + QStringLiteral("</b> <br>");
        else if (ref)
            tipText += QStringLiteral("<b>") + title + QStringLiteral("</b> - ") +
                       ref->getDbItemDescription(static_cast<int>(link.itemRow)) + QStringLiteral("<br>");
        MyVector<VerseParam> refs = MyRefDb::getVerseParamFromString(link.references);
        // Sorted, merged and freed of duplicates before writing, so the cut-off below counts
        // distinct links.
        MyRefDb::sortDeleteDuplicatedMergeVerseParams(refs);
        // A link without its own list takes the module's verses for the item. The source verse
        // comes from the link, or from the tap when the link gives none with a book.
        if (refs.empty() && ref) {
            VerseParam source;
            if (!link.sourceVerse.isEmpty())
                source.setVerseParamInternalString(link.sourceVerse);
            if (source.book < 1 && tap.getVerseParam())
                source = *tap.getVerseParam();
            refs = ref->getAllVerses(source, static_cast<int>(link.itemRow));
        }
        int written = 0;
        for (const VerseParam& v : refs) {
            tipText += styled(v.getVerseParamText(), verseLinkStyle(), QStringLiteral("BIBLEREF"),
                              v.getVerseParamInternalString()) +
                       QStringLiteral("; ");
            // The count rises after writing, so the 202nd link is still shown and the ellipsis
            // comes after it.
            if (++written == 202) {
                tipText += QStringLiteral(" ...<br> ...");
                break;
            }
        }
    }
}

// Describes the stored item behind the tap by its database and name. Where a description is
// written it is assigned and not appended, so it replaces what earlier steps wrote; the early
// returns leave that text untouched.
void Composer::sourceObject()
{
    const QString name = tap.getSourceObjV().get(0);
    const int id = MyUtil::stringToInt(tap.getSourceObjV().get(1), -1);
    if (name == QLatin1String("MyHighlight"))
        return;
    if (name == QLatin1String("MyBookmark")) {
        auto db = bookmarkDb();
        auto* sql = dynamic_cast<MyDbSQL*>(db.get());
        // Covers both a null database and one that is not SQL based, since the cast gives null in
        // either case.
        if (!sql)
            return;
        tap.addTooltipDb(db, QString(), id);
        MyDbItemSQL item;
        item.setItem_id(sql, id);
        tipText = QStringLiteral("<b>") + MyUtil::fordit2("Database") + QStringLiteral("</b>:<br> ") +
                  MyUtil::fordit2("Verse_list") + QStringLiteral("<br><br>") + QStringLiteral("<b>") +
                  MyUtil::fordit2("Category") + QStringLiteral("</b>:<br>") + item.getName() + QStringLiteral("<br>");
        return;
    }
    auto db = MyDbUtil::getDb(name);
    auto* sql = dynamic_cast<MyDbSQL*>(db.get());
    if (!sql)
        return;
    tap.addTooltipDb(db, QString(), id);
    MyDbItemSQL item;
    item.setItem_id(sql, id);
    tipText = QStringLiteral("<b>") + MyUtil::fordit2("Database") + QStringLiteral("</b>:<br> ") + name +
              QStringLiteral("<br><br>") + QStringLiteral("<b>") + MyUtil::fordit2("Name") +
              QStringLiteral(":</b><br>") + item.getName() + QStringLiteral("<br><br>") + QStringLiteral("<b>") +
              MyUtil::fordit2("Description") + QStringLiteral(":</b><br>") + item.getDbItemDescription() +
              QStringLiteral("<br>");
}

// Prints one verse from the loaded Bibles, ordered by language. The arguments are the verse and,
// optionally, text to search for, such as the Strong numbers that closingLinks puts into the link.
void Composer::compareBibles(const MyVector<QString>& op)
{
    tipText += QStringLiteral("<h4>") + MyUtil::fordit2("Comparison of Bible texts") + QStringLiteral("</h4>");
    VerseParam verse;
    verse.setVerseParamText(op.get(1));
    const QString searchText = op.size() > 2 ? op.get(2) : QString();
    MyBibleTextFormat& f = bibleFormatter();
    for (const auto& db : MyDbUtil::sortDbsByLanguage(MyDbUtil::getInstance()->bibleDbV)) {
        auto bible = std::dynamic_pointer_cast<MyBibleDb>(db);
        if (!bible)
            continue;
        std::shared_ptr<MySearching> search = tap.getMySearching();
        // The search text applies only to Bibles that have Strong numbers. Without a search on the
        // tap, a new one is made for each such Bible.
        if (bible->isStrongExist() && !searchText.trimmed().isEmpty()) {
            if (!search)
                search = std::make_shared<MySearching>(bible, searchText.trimmed(), MySearchParam::fromEmpty());
            // Narrows the search to the verse compared. If the tap brought its own search, this
            // changes that shared object.
            search->searchDS = MySearching::getSearchDatastore({verse});
        }
        // Called for every Bible, with a null search too, because the formatter is shared and
        // would otherwise go on using the search of the one before.
        f.initSearch(search);
        const int row = bible->searchStartRowID(verse.book, verse.chapter, verse.verse == 0 ? 1 : verse.verse);
        // Translations that lack the verse are left out of the comparison without a note.
        if (row == -1)
            continue;
        tipText += comparedVerseText(bible, verse, row);
    }
    tipText += QStringLiteral("<br>");
    offerBibleDownload = MyDbUtil::getInstance()->bibleDbV.size() < 5;
    if (verse.book >= 1)
        addTerm(verse.getVerseParamText());
}

// Prints the notes on one verse from the Bibles that have any, each group under the verse text of
// its translation.
void Composer::compareFootnotes(const MyVector<QString>& op)
{
    tipText += QStringLiteral("<h4>") + MyUtil::fordit2("Footnote:").remove(QLatin1Char(':')) + QStringLiteral("</h4>");
    VerseParam verse;
    verse.setVerseParamText(op.get(1));
    MyBibleTextFormat& f = bibleFormatter();
    for (const auto& db : MyDbUtil::getInstance()->bibleDbV) {
        auto bible = std::dynamic_pointer_cast<MyBibleDb>(db);
        if (!bible || !bible->isFootNoteExist())
            continue;
        // Notes are sought under the verse number as given, while the text above them uses verse 1
        // if the number is 0.
        const int row = bible->searchStartRowID(verse.book, verse.chapter, verse.verse);
        if (row == -1)
            continue;
        const auto codes = bible->getFootNoteCodeV(row);
        if (!codes || codes->empty())
            continue;
        const auto texts = bible->getFootNoteTextV(row);
        tipText += QStringLiteral("<hr>");
        const int textRow = bible->searchStartRowID(verse.book, verse.chapter, verse.verse == 0 ? 1 : verse.verse);
        if (textRow != -1) {
            f.initSearch(tap.getMySearching());
            tipText += comparedVerseText(bible, verse, textRow);
        }
        tipText += QStringLiteral("<br>");
        for (int i = 0; i < codes->size(); ++i) {
            const QString code = codes->get(i);
            if (code.isEmpty())
                continue;
            tipText += QStringLiteral("<b>") + verse.getVerseParamText() + QStringLiteral(" / ") + code +
                       QStringLiteral(":</b><br>");
            // The text list may be missing or shorter than the codes; the note's label is then
            // followed by an empty text.
            tipText += footnoteHtml(texts && i < texts->size() ? texts->get(i) : QString());
            tipText += QStringLiteral("<br>");
        }
        tipText += QStringLiteral("<br><br>");
    }
    tipText += QStringLiteral("<br>");
    if (MyDbUtil::getInstance()->bibleDbV.size() < 5)
        offerBibleDownload = true;
    if (verse.book >= 1) {
        addTerm(verse.getVerseParamText());
        compareVerse = verse.getVerseParamText();
    }
}

// Writes the heading for a word and offers shortened forms of it, so that an inflected word can be
// traced to its stem.
void Composer::lookUpAll(const MyVector<QString>& op)
{
    const QString word = op.get(1);
    tipText += QStringLiteral("<h4>") + MyUtil::fordit2("Look up in all dictionaries") + QStringLiteral("</h4>") +
               MyUtil::fordit2("Look up") + QStringLiteral(": ") + word + QStringLiteral("<br>") +
               QStringLiteral("<br><br>");
    // One more letter is dropped at each turn, down to three: "running" offers "runnin", "runni",
    // "runn" and "run". Words of three letters or fewer offer nothing.
    for (int i = 0; i < word.size() - 3; ++i) {
        if (i == 0)
            tipText += MyUtil::fordit2("Look up in all dictionaries") + QStringLiteral(":") + QStringLiteral("<br>");
        // Ends the list after six links for long words.
        if (i > 5)
            break;
        const QString shorter = word.left(word.size() - i - 1);
        tipText += styled(anchor(QStringLiteral("#OP;BBLOOKUPALL;") + shorter, u'\'' + shorter + u'\''), wordLinkStyle()) +
                   QStringLiteral("<br>");
    }
    tipText += QStringLiteral("<br>");
    markDictOffer();
    offerTapVerse();
}

void Composer::verseSearchAll(const MyVector<QString>& op)
{
    const QString reference = op.get(1);
    tipText += QStringLiteral("<h2>") + MyUtil::fordit2("Search") + QStringLiteral("</h2>") +
               MyUtil::fordit2("Search") + QStringLiteral(": ") + reference + QStringLiteral("<br>");
    // Null when nothing was found, so the count line stays blank and the loop runs over zero rows.
    const std::shared_ptr<MySearchDataStore> hits = searchVerseWithResultList(reference);
    tipText += MyUtil::fordit2("All hits") + QStringLiteral(": ") +
               (hits ? QString::number(hits->getRowCount()) : QString()) + QStringLiteral("<br>");
    const int rows = hits ? hits->getRowCount() : 0;
    for (int r = 0; r < rows; ++r) {
        const QString code = hits->getStringValueAt2(r, MySearchDataStore::COL_DBTYPE);
        const int id = hits->getIntegerValueAt2(r, MySearchDataStore::COL_ROWID).value_or(-1);
        const QString text = hits->getStringValueAt2(r, MySearchDataStore::COL_TEXT);
        std::shared_ptr<MyDb> db = MyDbUtil::getDictDb(code);
        MyDictDb* dict = asDict(db);
        // A hit whose module cannot be resolved is left out. The numbering follows the hit's
        // position, so a gap stays in its place.
        if (!dict)
            continue;
        const QString entryCode = dict->getDictLookupCodeStr(id);
        // The link value has the "key/module" form that dictionaryReference takes apart, followed
        // by a tab and the verse searched for.
        tipText += QStringLiteral("<br>") + QString::number(r + 1) + QStringLiteral(". ") +
                   styled(QStringLiteral("<b>") + db->getModuleShortName() + QStringLiteral("</b> / ") + entryCode,
                          wordLinkStyle(), QStringLiteral("DICTREF"),
                          entryCode + QStringLiteral("/") + code + QLatin1Char('\t') + reference) +
                   QStringLiteral("<br>");
        if (!text.isEmpty()) {
            // Used to format the excerpt. Without a search on the tap, one is made from the
            // reference for this hit's dictionary.
            std::shared_ptr<MySearching> search =
                tap.getMySearching() ? tap.getMySearching()
                                     : std::make_shared<MySearching>(db, reference, MySearchParam::fromEmpty());
            MyDictTextFormat format(dictState(), 0, db, search);
            // Only an excerpt is rendered, without dictText, so the dictionary, buffer and tag
            // list are set up by hand first.
            format.initDict(db, 0);
            format.setHtmlSB(std::make_shared<StringBuilder>());
            format.setHtmlTagV(std::make_shared<MyVector<MyTextFormatHtmlTag>>());
            const SimpleAttributeSet font = MyDictPanelUtil::getDefaultFontASet(*tooltiptext::dictPanelUtil(), db, false);
            format.dictTextDescription(false, dict->isHtmlText(),
                                       QStringLiteral("... ") + MyUtil::htmlNormalize(text.trimmed()) + QStringLiteral(" ..."),
                                       -1, -1, &font);
            tipText += MyDictPanelUtil::getStartHTMLofSimpleAttributeSet(font) + format.getHtml() +
                       MyDictPanelUtil::getEndHTMLofSimpleAttributeSet(font) + QStringLiteral("<br>");
        }
    }
    tipText += QStringLiteral("<br>");
    offerTapVerse();
}

// Handles a tap that reports no attribute: finds the word under it, decides whether it is a word
// or a Strong number, and shows the matching entry.
void Composer::plainWord()
{
    QString term = tap.getCaretStr();
    // Without a marked text the word is taken from the view around the start position, bounded by
    // the search delimiters.
    if (term.isEmpty() && tap.getTextView())
        term = tap.getTextView()->getTextAtCursor2(tap.getStartPos(), MySearching::initSearchDelimsStr());
    term = MyUtil::textTrim(term);
    // Also stops when the term is itself part of the delimiter string, such as one punctuation
    // mark. No links are left in that case.
    if (term.isEmpty() || MySearching::initSearchDelimsStr().contains(term))
        return;
    bool strongForm = false;
    const QString upper = term.toUpper();
    // Brings typed numbers into one form: "g0025" becomes "G25". If the rest of the word yields 0,
    // it stays an ordinary word that happens to begin with G or H.
    if (upper.startsWith(u'G') || upper.startsWith(u'H')) {
        const int number = MyUtil::stringToInt(term.mid(1));
        if (number != 0) {
            term = upper.left(1) + QString::number(number);
            strongForm = true;
        }
    }
    // In a Bible even a term shaped like a Strong number is looked up as a word; the Strong lookup
    // below serves the other views.
    if (!strongForm || tap.isBible()) {
        bool bubblePage = false;
        if (auto view = tap.getMyBibleDictText())
            if (auto layout = view->getLayout())
                bubblePage = layout->isForBubbleDialog;
        // Outside a Bible, words are looked up only on a page shown in a bubble. Other views end
        // here, without links.
        if (!tap.isBible() && !(tap.isMyBibleDictText() && bubblePage))
            return;
        std::shared_ptr<MyDb> dict = suitableDict(QStringLiteral("WORD"), term);
        const QString note = QStringLiteral("(") + styled(term, dictVerseLinkStyle(), QStringLiteral("DICTREF"), term) +
                             QStringLiteral(": ?)<br><br>");
        if (!dict || !asDict(dict)) {
            tipText += note;
        } else {
            bool approximate = false;
            // Hovering accepts exact matches only, so passing over a word does not bring up a
            // merely similar entry; a tap may fall back to the prefix lookup.
            const int row = lookup(dict, term, !tap.isFromHover(), approximate);
            tap.addTooltipDb(dict, term, row);
            if (approximate)
                tipText += note;
            if (row != -1)
                appendEntry(EntryFrame::Word, dict, row, tap.getMySearching());
        }
    } else {
        std::shared_ptr<MyDb> dict = suitableDict(QStringLiteral("STRONG"), term);
        if (dict && asDict(dict)) {
            const int row = asDict(dict)->lookupDictID(term);
            tap.addTooltipDb(dict, term, row);
            if (row != -1) {
                separate();
                const SimpleAttributeSet font = MyDictPanelUtil::getDefaultFontASet(*tooltiptext::dictPanelUtil(), dict, false);
                tipText += entryHtml(dict, row, -1, font, tap.getMySearching()) + QStringLiteral("<br><br>(") +
                           dict->getModuleShortName() + QStringLiteral(")");
            }
        }
    }
    markDictOffer();
    addTerm(term);
    offerTapVerse();
}

// Writes the links collected by the steps: verse comparison, footnotes, lookups, then downloads.
// The operation links use the "#OP;name;argument" form, whose names match those tested in run().
void Composer::closingLinks()
{
    // The rule is drawn only if a link section may follow it.
    if (!lookupTerms.isEmpty() || !compareVerse.isEmpty() || offerDictDownload || offerCrossRefDownload ||
        offerBibleDownload) {
        // A page that already ends in a blank line ("that: ?" of a word without an entry) takes no
        // second one: the rule would stand in a gap of five empty lines.
        if (!tipText.endsWith(QLatin1String("<br><br>")))
            tipText += QStringLiteral("<br><br>");
        tipText += QStringLiteral("<hr>");
    }
    if (!compareVerse.isEmpty()) {
        // Appends the Strong numbers as search text for compareBibles: two numbers give ";  H1
        // H2", and the extra spaces are trimmed there.
        QString tail = QStringLiteral(";");
        if (!tap.getStrongV().empty()) {
            tail += QStringLiteral(" ");
            for (const QString& n : tap.getStrongV())
                tail += QStringLiteral(" ") + n;
        }
        const QString quoted = u'\'' + compareVerse + u'\'';
        tipText += QStringLiteral("<br>") +
                   styled(anchor(QStringLiteral("#OP;BBBIBLES;") + compareVerse + tail, quoted), verseLinkStyle()) +
                   QStringLiteral(" - ") + MyUtil::fordit2("Comparison of Bible texts") + QStringLiteral("<br>");
        VerseParam verse;
        verse.setVerseParamText(compareVerse);
        // One footnote link is enough, so the search stops at the first Bible with a note on the
        // verse. The link itself covers all of them.
        for (const auto& db : MyDbUtil::getInstance()->bibleDbV) {
            auto bible = std::dynamic_pointer_cast<MyBibleDb>(db);
            if (!bible || !bible->isFootNoteExist() || verse.book < 1)
                continue;
            const int row = bible->searchStartRowID(verse.book, verse.chapter, verse.verse);
            if (row == -1)
                continue;
            const auto codes = bible->getFootNoteCodeV(row);
            if (!codes || codes->empty())
                continue;
            tipText +=
                styled(anchor(QStringLiteral("#OP;BBBIBLESFOOTNOTE;") + compareVerse, quoted), verseLinkStyle()) +
                QStringLiteral(" - ") + MyUtil::fordit2("Footnote:").remove(QLatin1Char(':')) + QStringLiteral("<br>");
            break;
        }
        tipText += QStringLiteral("<br>");
    }
    const bool english = MyLanguageUtil::getCurLanguageCode() == QLatin1String("en");
    for (const QString& term : lookupTerms) {
        // Number zero has no entry to look up, so it gets no links.
        if (term == QLatin1String("G0") || term == QLatin1String("H0"))
            continue;
        const SimpleAttributeSet style = wordLinkStyle();
        const QString quoted = u'\'' + term + u'\'';
        tipText += styled(anchor(QStringLiteral("#OP;BBLOOKUPALL;") + term, quoted), style) + QStringLiteral(" - ") +
                   MyUtil::fordit2("Look up in all dictionaries") + QStringLiteral("<br>");
        const bool verseRef = AppUtilText::isVerseNumber(term);
        // A verse can be looked up as a key and also searched for inside the entries, so it gets
        // both links.
        if (verseRef)
            tipText += styled(anchor(QStringLiteral("#OP;BBVERSESEARCHALL;") + term, quoted), style) +
                       QStringLiteral(" - ") + MyUtil::fordit2("Search in all dictionaries") + QStringLiteral("<br>");
        // Translation is offered when the interface is not in English, and not for Strong numbers
        // or verses, which have nothing to translate.
        if (!english && !AppUtilText::isStrongNumber(term) && !verseRef) {
            QString language = QStringLiteral("en");
            // The source language is taken as English unless the tap came from a Bible reference
            // or verse name; then it is that Bible's language.
            if ((!tap.getBibleRefV().empty() || !tap.getVerseNameV().empty()) && tap.getBible())
                language = tap.getBible()->getLanguage();
            tipText += styled(anchor(QStringLiteral("#OP;BBTRANSLATE;") + term + u';' + language, quoted), style) +
                       QStringLiteral(" - ") + MyUtil::fordit2("Translate") + QStringLiteral(" (") +
                       MyUtil::fordit2("Window") + QStringLiteral(")") + QStringLiteral("<br>");
        }
    }
    // The download offers close the page, in the order dictionaries, cross references, Bibles.
    if (offerDictDownload)
        tipText += styled(anchor(QStringLiteral("#OP;DOWNLOADPANEL;DICT"),
                                 MyUtil::fordit2("Would you like to download dictionaries?")),
                          verseLinkStyle()) +
                   QStringLiteral("<br>");
    if (offerCrossRefDownload)
        tipText += styled(anchor(QStringLiteral("#OP;DOWNLOADPANEL;CROSSREF"),
                                 MyUtil::fordit2("Would you like to download cross-reference modules?")),
                          verseLinkStyle()) +
                   QStringLiteral("<br>");
    if (offerBibleDownload)
        tipText += styled(anchor(QStringLiteral("#OP;DOWNLOADPANEL;BIBLE"),
                                 MyUtil::fordit2("Would you like to download Bible translations?")),
                          verseLinkStyle()) +
                   QStringLiteral("<br>");
}

} // namespace tooltiptext

// The composer lives for this one call, so no terms, flags or cached styles pass from one bubble
// to the next. The text is also stored in the tap.
std::optional<QString> MyBibleDictTextUtilToolTip::getToolTipText(MyTextInfo& tap, bool withLinks)
{
    return tooltiptext::Composer(tap, withLinks).run();
}

// Decides whether hovering shows a bubble and, if so, builds it without closing links. A bubble
// page is on by default, a Bible view follows the user's setting, and another view needs the
// dictionary panel to exist.
std::optional<QString> MyBibleDictTextUtilToolTip::getToolTipText2(MyBibleDictText& view, int position)
{
    bool on = false;
    auto layout = view.getLayout();
    if (layout && layout->isForBubbleDialog)
        on = true;
    else if (view.isBible)
        on = tooltiptext::biblePanelUtil()->getDisplayBubbleFly();
    else if (!tooltiptext::dictPanelExists())
        return std::nullopt;
    else
        on = true;
    const Qt::KeyboardModifiers held = tooltiptext::sources().pressedKeys ? tooltiptext::sources().pressedKeys()
                                                                          : QGuiApplication::queryKeyboardModifiers();
    // Holding Ctrl, Shift or Alt turns the decision round: it shows a bubble where the setting is
    // off and suppresses it where it is on. A view without a dictionary panel has already
    // returned.
    if (held & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier))
        on = !on;
    if (!on || !view.myBibleDictTextUtil)
        return std::nullopt;
    // Start and end are the same position, since hovering selects nothing.
    std::shared_ptr<MyTextInfo> tap = view.myBibleDictTextUtil->getMyTextInfo2(position, position);
    if (!tap)
        return std::nullopt;
    // Has to be set before the text is built, because plainWord reads it to rule out inexact
    // matches.
    tap->setFromHover(true);
    return getToolTipText(*tap, false);
}

// Gives other code the same state the bubbles use. The pointer may not own the object, so holding
// it does not keep the main panel's state alive.
std::shared_ptr<MyBiblePanelUtil> MyBibleDictTextUtilToolTip::mainBiblePanelUtil()
{
    return tooltiptext::biblePanelUtil();
}

bool MyBibleDictTextUtilToolTip::isDictPanelExisting() { return tooltiptext::dictPanelExists(); }
