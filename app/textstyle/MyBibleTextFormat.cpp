/*
 * Builds the style sets for one Bible module, turns stored layout tags into styles and paragraph
 * breaks, and decides whether a verse is a search hit. The constructor picks the module, takes the
 * search and the panel's switches, then builds the styles, which the output steps read. Output
 * passes through a few small writers that branch on isDocumentOutput: they either append to the
 * MyDocument or add HTML tags. Layout codes change the caller's tag stack, and the style of the
 * following words is worked out from that stack. Hit verses are kept in a set that is rebuilt when
 * the result table changes.
 */
#include "textstyle/MyBibleTextFormat.h"

#include "bible/MyBiblePanelUtil.h"
#include "db/MyBibleDb.h"
#include "prgutil/FontProperty.h"
#include "search/MySearchDataStore.h"
#include "search/MySearching.h"
#include "textstyle/MyDocument.h"
#include "textstyle/StyleConstants.h"
#include "util/MyColor.h"
#include "util/MyHTMLParser.h"
#include "util/MyHtmlElement.h"
#include "util/MyUtil.h"

namespace {

// Sets only family and style; the size is left to the caller because it depends on the offset.
void setFont(SimpleAttributeSet& set, const QString& element, const QString& prefix)
{
    StyleConstants::setFontFamily(set, FontProperty::getFontName(element, prefix));
    StyleConstants::setFontStyle(set, FontProperty::getFontStyle(element, prefix));
}

} // namespace

// Without a panel the display switches keep their defaults from the class, and a missing Bible
// stays null.
MyBibleTextFormat::MyBibleTextFormat(std::shared_ptr<const MyBiblePanelUtil> panel, int offset,
                                     std::shared_ptr<MyBibleDb> bible, std::shared_ptr<MySearching> search)
    : myBiblePanelUtil(std::move(panel)), sizeOffset(offset)
{
    // Resolved here, before initBible, so that the Hebrew and Greek flags also follow the panel's
    // Bible and not just the fonts.
    if (!bible && myBiblePanelUtil)
        bible = myBiblePanelUtil->getSelectedBible();
    initSearch(std::move(search));
    if (const MyBiblePanelUtil* p = myBiblePanelUtil.get()) {
        displayFootnotes = p->getDisplayFootnote();
        displayHebrewTransliteration = p->getDisplayHebrewTransliteration();
        displayGreekTransliteration = p->getDisplayGreekTransliteration();
        displayBibleCrossReference = p->getDisplayCrossReference();
        displayGreekTransliterationWords = p->getDisplayGreekTransliterationWords();
    }
    initBible(bible, offset);
}

// Forgets the collected hit verses along with the old search; the next isHitVerse call finds no
// remembered table and collects them again.
void MyBibleTextFormat::initSearch(std::shared_ptr<MySearching> search)
{
    initSearchBase(std::move(search));
    m_hitTable.reset();
    m_hitTableRows = -1;
    m_hitVerses.clear();
}

// A null module is allowed: both script flags become false, so normalStyle gives textAttr, while
// the style building may still take its font code from the panel's Bible. Call it again when the
// module or the size offset changes, since the style sets hold finished values.
void MyBibleTextFormat::initBible(const std::shared_ptr<MyBibleDb>& bible, int offset)
{
    bibleDb = bible;
    sizeOffset = offset;
    isHebrew = bible && bible->isHebrewLanguage();
    isGreek = bible && bible->isGreekLanguage();
    initBibleStyleConstants(bible, offset);
}

// Replaces all style sets at once. Colours and fonts are read from FontProperty here and copied
// into the sets, so a later change of settings shows only after another call.
void MyBibleTextFormat::initBibleStyleConstants(const std::shared_ptr<MyBibleDb>& given, int offset)
{
    const std::shared_ptr<MyBibleDb> bible =
        given ? given : myBiblePanelUtil ? myBiblePanelUtil->getSelectedBible() : nullptr;
    const QString code = bible ? bible->getBibleModuleCode() : QString(QLatin1String(""));
    const QString general;
    const int b = FontProperty::getFontSize();
    const int s = b + offset;
    // Only the base size is scaled; the offset is added whole and the result is cut to an integer.
    // With base 15 and offset 2, s is 17, s70 is int(10.5 + 2) = 12 and s80 is 14.
    const int s70 = static_cast<int>(b * 0.7 + offset);
    const int s80 = static_cast<int>(b * 0.8 + offset);
    const quint32 bookColour = FontProperty::getForeground(QStringLiteral("BIBLE_BOOK"), general);
    const quint32 programForeground = FontProperty::getProgramForeground();
    const auto searchBackground = [] { return FontProperty::getBackground(QStringLiteral("SEARCH")); };

    // A colour passed as nullopt stays undefined in the set rather than getting a default.
    // mergeAttr depends on this, as it tests whether a background is defined.
    const auto build = [&](const QString& element, const QString& prefix, std::optional<quint32> fg,
                           std::optional<quint32> bg, int size) {
        SimpleAttributeSet set;
        setFont(set, element, prefix);
        if (fg)
            StyleConstants::setForeground(set, *fg);
        if (bg)
            StyleConstants::setBackground(set, *bg);
        StyleConstants::setFontSize(set, size);
        return set;
    };
    const QString bibleElement = QStringLiteral("BIBLE");
    verseNumberAttr = build(bibleElement, general, bookColour, std::nullopt, s);
    verseNumberSelectedAttr =
        build(bibleElement, general, FontProperty::getForeground(QStringLiteral("BIBLE_BOOK_SELECTED"), general),
              std::nullopt, s);
    textAttr = build(bibleElement, code, programForeground, std::nullopt, s);
    textSearchAttr = build(bibleElement, code, programForeground, searchBackground(), s);
    hebrewTextAttr = build(QStringLiteral("HEBREW_BIBLE"), code, programForeground, std::nullopt, s);
    hebrewTextSearchAttr = build(QStringLiteral("HEBREW_BIBLE"), code, programForeground, searchBackground(), s);
    greekTextAttr = build(QStringLiteral("GREEK_BIBLE"), code, programForeground, std::nullopt, s);
    greekTextSearchAttr = build(QStringLiteral("GREEK_BIBLE"), code, programForeground, searchBackground(), s);
    const QString strong = QStringLiteral("BIBLE_STRONG");
    strongAttr = build(strong, code, FontProperty::getForeground(strong, code), std::nullopt, s70);
    // Raised after building, because build knows only font, colours and size. The same step
    // follows for the hit variant and the morphology style.
    StyleConstants::setSuperscript(strongAttr);
    strongSearchAttr = build(strong, code, FontProperty::getForeground(strong, code), searchBackground(), s70);
    StyleConstants::setSuperscript(strongSearchAttr);
    const QString morph = QStringLiteral("BIBLE_MORPH");
    morphAttr = build(morph, code, FontProperty::getForeground(morph, code), std::nullopt, s70);
    StyleConstants::setSuperscript(morphAttr);
    const QString hebrewTr = QStringLiteral("BIBLE_HEBREW_TRANSLITERATION");
    hebrewTransliterationAttr = build(hebrewTr, code, FontProperty::getForeground(hebrewTr, code), std::nullopt, s - 2);
    const QString greekTr = QStringLiteral("BIBLE_GREEK_TRANSLITERATION");
    greekTransliterationAttr = build(greekTr, code, FontProperty::getForeground(greekTr, code), std::nullopt, s - 2);
    crossReferenceAttr = build(bibleElement, general, bookColour, std::nullopt, s80);
    StyleConstants::setUnderline(crossReferenceAttr, true);
    paragraphAttr = SimpleAttributeSet();
}

// Hebrew is tested before Greek. searchStyle must choose in the same order, or a hit word would
// change its font as well as its background.
const SimpleAttributeSet& MyBibleTextFormat::normalStyle() const
{
    return isHebrew ? hebrewTextAttr : isGreek ? greekTextAttr : textAttr;
}

const SimpleAttributeSet& MyBibleTextFormat::searchStyle() const
{
    return isHebrew ? hebrewTextSearchAttr : isGreek ? greekTextSearchAttr : textSearchAttr;
}

// ---- Stored markup ----

void MyBibleTextFormat::fixBibleTaggingToHTML(MyHtmlElement& element)
{
    // One stored tag and what replaces it. The comparison is case-sensitive, as the case of the
    // last letter tells start from end: "<FI>" opens italics and "<Fi>" closes them.
    struct Rule {
        const char* raw;
        const char* html;
        const char* name;
        bool start;
    };
    static const Rule rules[] = {
        {"<FB>", "<b>", "b", true},       {"<Fb>", "</b>", "b", false},     {"<FI>", "<i>", "i", true},
        {"<Fi>", "</i>", "i", false},     {"<FS>", "<sup>", "sup", true},   {"<Fs>", "</sup>", "sup", false},
        {"<FU>", "<u>", "u", true},       {"<Fu>", "</u>", "u", false},     {"<FV>", "<sub>", "sub", true},
        {"<Fv>", "</sub>", "sub", false}, {"<FR>", "<font color=\"red\">", "font", true},
        {"<Fr>", "</font>", "font", false}, {"<TS>", "<b>", "b", true},     {"<Ts>", "</b>", "b", false},
    };
    // A copy, not a reference: tagText is overwritten in the loop, and the test for "<FR>" after
    // that still needs the stored form.
    const QString raw = element.tagText;
    for (const Rule& rule : rules) {
        if (raw == QLatin1String(rule.raw)) {
            element.tagText = QString::fromLatin1(rule.html);
            element.tagName = QString::fromLatin1(rule.name);
            element.isStartTag = rule.start;
            element.isEndTag = !rule.start;
            if (raw == QLatin1String("<FR>"))
                element.addAttribute(QStringLiteral("color"), QStringLiteral("red"));
            return;
        }
    }
    // The number becomes an attribute, and the element counts as start and end at once because it
    // encloses no text. "<WH430>" loses its first two characters and the closing bracket, which
    // leaves STRONG = "H430". Tags that match neither the table nor this test stay unchanged.
    if (raw.startsWith(QLatin1String("<WG")) || raw.startsWith(QLatin1String("<WH"))) {
        element.isStartTag = true;
        element.isEndTag = true;
        QString number = raw.mid(2);
        if (number.endsWith(QLatin1Char('>')))
            number.chop(1);
        if (!number.isEmpty())
            element.addAttribute(QStringLiteral("STRONG"), number);
    }
}

// Adds the formatting of one tag to a copy, leaving the given set as it was. Stored forms are
// tested first, for elements that did not pass through fixBibleTaggingToHTML; rewritten ones no
// longer carry them and are matched by tag name. An unknown tag returns a plain copy.
SimpleAttributeSet MyBibleTextFormat::getHTMLToAttributeSet(const MyHtmlElement& element,
                                                            const SimpleAttributeSet& set) const
{
    SimpleAttributeSet copy = set.clone();
    const QString& raw = element.tagText;
    if (raw == QLatin1String("<FB>")) {
        StyleConstants::setBold(copy, true);
    } else if (raw == QLatin1String("<FI>")) {
        StyleConstants::setItalic(copy, true);
    } else if (raw == QLatin1String("<FS>")) {
        StyleConstants::setSuperscript(copy);
    } else if (raw == QLatin1String("<FU>")) {
        StyleConstants::setUnderline(copy, true);
    } else if (raw == QLatin1String("<FV>")) {
        StyleConstants::setSubscript(copy);
    } else if (raw == QLatin1String("<FR>") && displayRedLetters) {
        StyleConstants::setForeground(copy, FontProperty::getWarningForeground());
    } else {
        const QString& name = element.tagName;
        if (name == QLatin1String("b")) {
            StyleConstants::setBold(copy, true);
        } else if (name == QLatin1String("i")) {
            StyleConstants::setItalic(copy, true);
        } else if (name == QLatin1String("sup")) {
            StyleConstants::setSuperscript(copy);
        } else if (name == QLatin1String("u")) {
            StyleConstants::setUnderline(copy, true);
        } else if (name == QLatin1String("sub")) {
            StyleConstants::setSubscript(copy);
        } else if (name == QLatin1String("redl") && displayRedLetters) {
            StyleConstants::setForeground(copy, FontProperty::getWarningForeground());
        } else if (name == QLatin1String("font")) {
            // A colour that cannot be resolved leaves the foreground of the enclosing style in
            // place.
            if (const auto color = MyColor::getColor(element.getAttributeValue(QStringLiteral("color"))))
                StyleConstants::setForeground(copy, *color);
        }
    }
    return copy;
}

SimpleAttributeSet
MyBibleTextFormat::getHTMLToAttributeSetFromVector(const MyVector<std::shared_ptr<MyHtmlElement>>& tags) const
{
    // Starts from an empty set and applies the tags from the oldest to the newest, so an inner tag
    // overrides an outer one: a blue font inside a red font gives blue. Null entries are skipped.
    SimpleAttributeSet set;
    for (const auto& tag : tags)
        if (tag)
            set = getHTMLToAttributeSet(*tag, set);
    return set;
}

// Source values replace those of the target, apart from the background, so a search background
// survives a format style that has its own. A null source changes nothing.
void MyBibleTextFormat::mergeAttr(SimpleAttributeSet& target, const SimpleAttributeSet* source)
{
    if (!source)
        return;
    // Decided before the loop, so the answer concerns the target as it was passed in and not what
    // the loop adds.
    const bool hasBackground = target.isDefined(StyleConstants::Background);
    for (const auto& [name, value] : *source) {
        if (hasBackground && name == StyleConstants::Background)
            continue;
        target.addAttribute(name, value);
    }
}

// Works on a clone, so the spacing of one paragraph does not leak into paragraphAttr and from
// there into later ones.
SimpleAttributeSet MyBibleTextFormat::paragraphWith(std::initializer_list<std::pair<const char*, double>> values) const
{
    SimpleAttributeSet set = paragraphAttr.clone();
    for (const auto& [name, value] : values)
        set.addAttribute(QString::fromLatin1(name), value);
    return set;
}

// The form matters only for HTML. Html passes ready markup through unescaped, the other two escape
// the text, and EscapedBase also hands over the style of the module's script as the base to
// compare with. Text from a module that may contain "<" or "&" therefore must not use Html.
void MyBibleTextFormat::write(const QString& text, const SimpleAttributeSet* set, Form form)
{
    if (isDocumentOutput) {
        getMyDocument()->addInsertString(text, set);
        return;
    }
    addHtml(text, set, form == Form::EscapedBase ? &normalStyle() : nullptr, form != Form::Html);
}

// Ends the current paragraph and starts the next. In HTML the font tags are closed before the
// paragraph and opened again after it, so they stay properly nested.
void MyBibleTextFormat::lineFeedWithStyle(const SimpleAttributeSet& style)
{
    if (isDocumentOutput) {
        getMyDocument()->addLineFeed(&style);
        return;
    }
    if (getIsParagraphOpen()) {
        addHtml(defaultFontHtmlEnd, nullptr, nullptr, false);
        addHtml(QStringLiteral("</p>"), nullptr, nullptr, false);
    }
    addHtml(QStringLiteral("<p>"), &style, nullptr, false);
    addHtml(defaultFontHtmlStart, nullptr, nullptr, false);
}

// Like lineFeedWithStyle but without the font tags. Since closeParagraph and lineFeedWithStyle
// write the font end tag, the start tag has to be written between this call and theirs.
void MyBibleTextFormat::shortBreak(const SimpleAttributeSet& style)
{
    if (isDocumentOutput) {
        getMyDocument()->addLineFeed(&style);
        return;
    }
    if (getIsParagraphOpen())
        addHtml(QStringLiteral("</p>"), nullptr, nullptr, false);
    addHtml(QStringLiteral("<p>"), &style, nullptr, false);
}

void MyBibleTextFormat::fullBreak(const SimpleAttributeSet& style) { lineFeedWithStyle(style); }

void MyBibleTextFormat::closeParagraph()
{
    if (isDocumentOutput || !getIsParagraphOpen())
        return;
    addHtml(defaultFontHtmlEnd, nullptr, nullptr, false);
    addHtml(QStringLiteral("</p>"), nullptr, nullptr, false);
}

void MyBibleTextFormat::writeInlineTitle(const QString& code)
{
    // Drops the seven characters of "<title>"; the caller has checked that the code starts with
    // them.
    QString title = code.mid(7);
    title.remove(QLatin1String("</title>"));
    SimpleAttributeSet style = textAttr.clone();
    style.addAttribute(StyleConstants::SpaceAbove, 10.0);
    style.addAttribute(StyleConstants::SpaceBelow, 0.0);
    StyleConstants::setBold(style, true);
    // Taken from the base font size alone, so sizeOffset does not affect inline titles.
    StyleConstants::setFontSize(style, static_cast<int>(FontProperty::getFontSize() * 1.2));
    lineFeedWithStyle(style);
    write(title, &style, Form::Escaped);
    // Opens the paragraph for the words after the title; its indent of 60 equals that of a
    // first-level line.
    lineFeedWithStyle(paragraphWith({{"SpaceAbove", 0}, {"SpaceBelow", 0}, {"LeftIndent", 60}}));
}

// Walks the codes of one entry in order and writes the breaks they ask for. With lineBreak false
// the first plain break is swallowed, so "<br>|<br>" gives one line feed, and with true it gives
// two. Inline tags change the stack in parser, which carries over to the next entry; without any
// such tag, formatStyle comes back unchanged.
std::shared_ptr<SimpleAttributeSet> MyBibleTextFormat::handleFormatText(MyHTMLParser* parser,
                                                                        std::shared_ptr<SimpleAttributeSet> formatStyle,
                                                                        const QString& entry, bool lineBreak)
{
    MyVector<QString> codes = MyUtil::tokenize(entry, QStringLiteral("|"));
    if (codes.empty())
        codes.add(entry);
    // Cleared on each call, so that isHandleFormatTextLineFeed speaks of this entry alone.
    handleFormatTextLineFeed = false;
    const auto lineLevel = [](const QString& code) {
        if (code == QLatin1String("<l>"))
            return 1;
        if (code == QLatin1String("<l level=\"2\">"))
            return 2;
        if (code == QLatin1String("<l level=\"3\">"))
            return 3;
        return 0;
    };
    for (int k = 0; k < codes.size(); ++k) {
        const QString code = codes.elementAt(k);
        const int level = lineLevel(code);
        if (code == QLatin1String("<p>")) {
            // A paragraph start is not swallowed, and it sets lineBreak, so a break code right
            // after it writes a further line feed.
            if (displayFormatText) {
                handleFormatTextLineFeed = true;
                lineFeedWithStyle(paragraphWith({{"SpaceAbove", 15}}));
                lineBreak = true;
            }
        } else if (code == QLatin1String("</p>") || code == QLatin1String("</lg>")) {
            continue;
        } else if (code == QLatin1String("<br>") || code == QLatin1String("<br/>") || level > 0 ||
                   code == QLatin1String("<lbr/>") || code == QLatin1String("</l>")) {
            if (!displayFormatText)
                continue;
            if (!lineBreak) {
                // The first break after a swallowed one at the verse start.
                lineBreak = true;
                continue;
            }
            handleFormatTextLineFeed = true;
            // Verse lines are indented by 40 * level + 20, which is 60, 100 and 140 for levels 1
            // to 3. A plain line break gets no indent.
            if (level > 0)
                lineFeedWithStyle(
                    paragraphWith({{"SpaceAbove", 0}, {"SpaceBelow", 0}, {"LeftIndent", 40.0 * level + 20}}));
            else if (code == QLatin1String("<lbr/>") || code == QLatin1String("</l>"))
                lineFeedWithStyle(paragraphWith({{"SpaceAbove", 0}, {"SpaceBelow", 0}, {"LeftIndent", 60}}));
            else
                lineFeedWithStyle(paragraphWith({{"SpaceAbove", 0}, {"SpaceBelow", 0}}));
        } else if (code == QLatin1String("<lg>")) {
            if (!displayFormatText)
                continue;
            // Joins the start of a line group with the line that follows, giving one line feed
            // that has both the space above and the line's indent. "<lg>|<l>" yields space 15 and
            // indent 60.
            if (lineBreak && k + 1 < codes.size()) {
                const int nextLevel = lineLevel(codes.elementAt(k + 1));
                if (nextLevel > 0) {
                    handleFormatTextLineFeed = true;
                    lineFeedWithStyle(paragraphWith({{"SpaceAbove", 15}, {"LeftIndent", 40.0 * nextLevel + 20}}));
                    // The line code is blanked because its feed has just been written; an empty
                    // code matches none of the branches, so the next round does nothing.
                    codes.set(k + 1, QString(QLatin1String("")));
                }
            }
            lineBreak = true;
        } else if (code.startsWith(QLatin1String("<title>"))) {
            // Depends on displayTitles alone, so titles can appear while the other layout codes
            // are switched off.
            if (displayTitles)
                writeInlineTitle(code);
        } else if (code.startsWith(QLatin1Char('<')) && parser) {
            // Parsed separately so that the caller's parser only has its tag stack changed. This
            // happens even when displayFormatText is off, as inline tags style words and do not
            // break lines.
            MyHTMLParser one;
            one.parse(code);
            if (!one.elemV.empty())
                parser->pushPop(one.elemV.elementAt(0));
            // Worked out anew from the whole stack, so closing a tag brings back the style around
            // it. An empty stack gives null, meaning no format style.
            formatStyle = parser->pushPopV.empty() ? nullptr
                                                   : std::make_shared<SimpleAttributeSet>(
                                                         getHTMLToAttributeSetFromVector(parser->pushPopV));
        }
    }
    return formatStyle;
}

// Answers from a set instead of scanning the result table for each verse. Without a word list, a
// search or a result table no verse is a hit.
bool MyBibleTextFormat::isHitVerse(int book, int chapter, int verse)
{
    const auto& search = getMySearching();
    if (!getSearchWordList() || !search || !search->searchDS)
        return false;
    MySearchDataStore* table = search->searchDS.get();
    // The result table may be replaced or grow between verses: rebuild then.
    if (m_hitTable.lock() != search->searchDS || table->getRowCount() != m_hitTableRows) {
        m_hitVerses.clear();
        const int rows = table->getRowCount();
        for (int r = 0; r < rows; ++r) {
            // Rows without a book are left out, while a missing chapter or verse counts as 0.
            const auto b = table->getLongValueAt2(r, MySearchDataStore::COL_BOOK);
            if (!b)
                continue;
            const qint64 c = table->getLongValueAt2(r, MySearchDataStore::COL_CHAPTER).value_or(0);
            const qint64 v = table->getLongValueAt2(r, MySearchDataStore::COL_VERSE).value_or(0);
            // Packs the verse into one number: book from bit 40 up, chapter in bits 20 to 39,
            // verse in bits 0 to 19. Book 1, chapter 2, verse 3 gives 2^40 + 2 * 2^20 + 3. The
            // masks keep a large or negative value from spilling into the neighbouring field.
            m_hitVerses.insert((quint64(*b) << 40) | (quint64(c & 0xFFFFF) << 20) | quint64(v & 0xFFFFF));
        }
        m_hitTable = search->searchDS;
        m_hitTableRows = rows;
    }
    // Must pack the key exactly as the loop above does, or no verse would be found.
    return m_hitVerses.contains((quint64(book) << 40) | (quint64(chapter & 0xFFFFF) << 20) | quint64(verse & 0xFFFFF));
}
