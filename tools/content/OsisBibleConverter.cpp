/*
 * Converts OSIS entries to verses made of words, with styles, Strong numbers, footnotes, titles
 * and line codes attached. convert feeds the entries to one converter; addEntry splits an entry
 * into tokens and sends them to the note, title, text or tag handler, depending on what is open. A
 * word grows in m_current between startToken and finishToken, and finishEntry closes what is still
 * open. Styles, waiting line codes and carried titles live on from entry to entry within a book,
 * so entries must come in text order.
 */
#include "OsisBibleConverter.h"

#include <QRegularExpression>

#include <algorithm>
#include <tuple>
#include <utility>

namespace content {

namespace {

constexpr QChar kPilcrow(0x00B6);

// Just the four blanks of XML: a no-break space is not among them and stays inside its word.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Closing marks end a word; dashes and opening marks do not.
bool endsWord(QChar c)
{
    switch (c.category()) {
    case QChar::Punctuation_Other:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_FinalQuote:
        return true;
    default:
        return c.isLetterOrNumber();
    }
}

// Opening marks start a word; a closing mark after a note still belongs to the word before.
bool startsWord(QChar c)
{
    switch (c.category()) {
    case QChar::Punctuation_Open:
    case QChar::Punctuation_InitialQuote:
        return true;
    default:
        return c.isLetterOrNumber();
    }
}

// Spanish object pronouns written onto their verb: "dame", "sácalo", "díceles", "dáselo".
bool isEnclitic(const QString& run)
{
    // The group repeats, so "selo" passes as "se" plus "lo", and marks may follow, as in "lo,". A
    // word such as "era" does not match.
    static const QRegularExpression pronouns(QStringLiteral("^(?:me|te|se|nos|os|l[aeo]s?)+[[:punct:]]*$"),
                                             QRegularExpression::CaseInsensitiveOption);
    return pronouns.match(run).hasMatch();
}

QString collapse(const QString& text)
{
    return text.simplified();
}

// "a", "b", ... "z", "aa", "ab", ...
QString footnoteCode(qsizetype index)
{
    // Letters come out last first: 25 gives "z"; 26 gives "a" and leaves 26 / 26 - 1 = 0 for a
    // second "a", so "aa"; 701 gives "zz". The -1 is needed because no letter stands for zero.
    QString code;
    qsizetype n = index;
    do {
        code.prepend(QChar(u'a' + int(n % 26)));
        n = n / 26 - 1;
    } while (n >= 0);
    return code;
}

// Tells startToken whether the waiting codes already break the line. The prefix "<l" covers "<lg>"
// as well as both forms of "<l>".
bool startsLine(const QStringList& codes)
{
    for (const QString& code : codes) {
        if (code.startsWith(QLatin1String("<p>")) || code.startsWith(QLatin1String("<br"))
            || code.startsWith(QLatin1String("<l")) || code.startsWith(QLatin1String("<title>")))
            return true;
    }
    return false;
}

QString lineCode(const MarkupToken& tag)
{
    // A missing or unreadable level reads as 0 and is raised to 1; a level of 5 is lowered to 3.
    const int level = std::clamp(tag.attribute(QStringLiteral("level")).toInt(), 1, 3);
    if (level == 1)
        return QStringLiteral("<l>");
    return QStringLiteral("<l level=\"%1\">").arg(level);
}

// An unknown type gives 0. The callers push that as well, so the closing tag has a frame of its
// own to remove.
unsigned hiStyle(const QString& type)
{
    if (type == u"bold")
        return StyleBold;
    if (type == u"italic")
        return StyleItalic;
    if (type == u"underline")
        return StyleUnderline;
    if (type == u"super" || type == u"superscript")
        return StyleSuperscript;
    if (type == u"sub" || type == u"subscript")
        return StyleSubscript;
    return 0;
}

// With isMilestoneEnd this lets containers and milestone pairs share one path: an empty tag with
// an eID is an end, an empty tag without one is a start.
bool isMilestoneStart(const MarkupToken& tag)
{
    return tag.opens() || (tag.isEmpty() && !tag.hasAttribute(QStringLiteral("eID")));
}

bool isMilestoneEnd(const MarkupToken& tag)
{
    return tag.closes() || (tag.isEmpty() && tag.hasAttribute(QStringLiteral("eID")));
}

} // namespace

// Falls back to the converter's own report, so the handlers can use m_report without a null test.
OsisBibleConverter::OsisBibleConverter(ConversionReport* report)
    : m_report(report ? report : &m_ownReport)
{
}

std::optional<BibleVerse> OsisBibleConverter::addEntry(const QString& key, const QString& osis)
{
    const auto parsed = BookNames::parseSwordKey(key);
    if (!parsed)
        return std::nullopt;  // module and testament headings carry nothing of the text
    return addEntry(*parsed, osis);
}

// Converts one entry and returns its verse, or nothing for an introduction or a book outside the
// 66. What the book before left over is dropped at a book introduction, or at the first entry of a
// new book that has none.
std::optional<BibleVerse> OsisBibleConverter::addEntry(const SwordVerseKey& key, const QString& osis)
{
    if (key.book == 0) {
        // Gives one report line for a run of entries of the same skipped book, not one per verse.
        if (key.bookName != m_skippedBook)
            m_report->add(QStringLiteral("book outside the 66 books left out"), key.bookName);
        m_skippedBook = key.bookName;
        return std::nullopt;
    }
    const Mode mode = key.chapter == 0 ? Mode::BookIntro : key.verse == 0 ? Mode::ChapterIntro : Mode::Verse;
    if (mode == Mode::BookIntro || key.book != m_book)
        resetBook();
    m_book = key.book;
    m_where = QStringLiteral("%1 %2:%3").arg(key.bookName).arg(key.chapter).arg(key.verse);
    beginEntry(key, mode);
    const QList<MarkupToken> tokens = MarkupTokenizer::tokenize(osis);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const MarkupToken& token = tokens[i];
        // An open note goes before an open title, and both before the normal handlers, so their
        // content is not taken for words of the verse.
        if (m_noteDepth > 0)
            handleNoteToken(token);
        else if (m_titleDepth > 0)
            handleTitleToken(token);
        else if (token.isText())
            handleText(token.text);
        else
            handleTag(token);
        // The remaining tokens are not converted; they are only searched for text, which adds one
        // report line.
        if (m_afterBookEnd) {
            for (qsizetype rest = i + 1; rest < tokens.size(); ++rest) {
                if (tokens[rest].isText() && !tokens[rest].text.trimmed().isEmpty()) {
                    m_report->add(QStringLiteral("matter after the end of the book left out"), m_where);
                    break;
                }
            }
            break;
        }
    }
    return finishEntry();
}

// Clears what outlives an entry. A quote or paragraph left open at the end of a book would
// otherwise carry over into the next one.
void OsisBibleConverter::resetBook()
{
    m_styles.clear();
    m_divIsParagraph.clear();
    m_pendingBefore.clear();
    m_pendingFootnotes.clear();
    m_carrySectionTitles.clear();
    m_carryBookTitles.clear();
    m_inForeignBook = false;
}

void OsisBibleConverter::beginEntry(const SwordVerseKey& key, Mode mode)
{
    m_mode = mode;
    m_verse = BibleVerse();
    m_verse.book = key.book;
    m_verse.chapter = key.chapter;
    m_verse.verse = key.verse;
    m_verse.words.reserve(64);
    // Introductions leave the carried titles in place, so a book title passes the chapter
    // introduction and reaches the first verse.
    if (mode == Mode::Verse) {
        m_verse.sectionTitles = std::exchange(m_carrySectionTitles, {});
        m_verse.bookTitles = std::exchange(m_carryBookTitles, {});
    }
    // From here on the fields belong to one entry. m_styles, m_divIsParagraph and m_pendingBefore
    // are left alone, since a quote or paragraph may run over several verses.
    m_wordFrames.clear();
    m_inToken = false;
    m_chars = 0;
    m_splitBeforeLetter = false;
    m_splitUnlessEnclitic = false;
    m_splitAfterAdded = false;
    m_lastTitleWord = -1;
    m_noteDepth = 0;
    m_titleDepth = 0;
    m_afterBookEnd = false;
}

// Closes what the markup left open, with a report, then settles what waits: trailing titles go to
// the next verse, pending notes stay with this one. The note is finished before the token because
// it attaches itself to the open word.
std::optional<BibleVerse> OsisBibleConverter::finishEntry()
{
    if (m_noteDepth > 0) {
        m_report->add(QStringLiteral("note not closed within its entry"), m_where);
        finishNote();
    }
    if (m_titleDepth > 0) {
        m_report->add(QStringLiteral("title not closed within its entry"), m_where);
        finishTitle();
    }
    finishToken();
    if (!m_wordFrames.isEmpty()) {
        m_report->add(QStringLiteral("word element not closed within its entry"), m_where);
        m_wordFrames.clear();
    }
    m_lastTitleWord = -1;

    if (m_mode != Mode::Verse) {
        if (!m_verse.words.isEmpty())
            m_report->add(QStringLiteral("introduction text left out"), m_where);
        if (!m_verse.footnotes.isEmpty())
            m_report->add(QStringLiteral("introduction note left out"), m_where);
        // Pending notes are indexes into the footnotes of this entry, which is dropped, so they
        // must not reach the next one. Waiting line codes are kept for the first verse.
        m_pendingFootnotes.clear();
        return std::nullopt;
    }

    // A title after the last word heads the next verse.
    QStringList trailingTitles;
    for (qsizetype i = 0; i < m_pendingBefore.size();) {
        QString code = m_pendingBefore[i];
        if (code.startsWith(QLatin1String("<title>"))) {
            // 7 and 8 are the lengths of "<title>" and "</title>", so the bare text remains.
            code.remove(0, 7);
            code.chop(8);
            trailingTitles.append(code);
            m_pendingBefore.removeAt(i);
        } else {
            ++i;
        }
    }
    m_carrySectionTitles = trailingTitles;
    if (m_verse.words.isEmpty()) {
        // A verse the translation leaves out is still a verse of it, often
        // with a note saying why; the paragraph codes wait for the next words.
        m_verse.startFootnotes = std::exchange(m_pendingFootnotes, {});
        return std::move(m_verse);
    }
    // This check only reports: the numbers stay on their words. Books below 40 expect H, the
    // others G.
    for (const BibleWord& word : m_verse.words) {
        for (const QString& strong : word.strongs) {
            if (strong[0] != (m_verse.book < 40 ? u'H' : u'G'))
                m_report->add(QStringLiteral("Strong number with the other testament's letter, not storable"), m_where);
        }
    }
    m_verse.words.squeeze();
    // Index 255 is the 256th word. Numbers from there on are reported once per verse.
    if (m_verse.words.size() > 255) {
        bool strongsBeyond = false;
        for (qsizetype i = 255; i < m_verse.words.size(); ++i)
            strongsBeyond = strongsBeyond || !m_verse.words[i].strongs.isEmpty();
        if (strongsBeyond)
            m_report->add(QStringLiteral("Strong number of a word beyond the 255th"), m_where);
    }
    return std::move(m_verse);
}

unsigned OsisBibleConverter::activeStyles() const
{
    unsigned styles = 0;
    for (const StyleFrame& frame : m_styles)
        styles |= frame.style;
    return styles;
}

void OsisBibleConverter::pushStyle(const QString& name, unsigned style)
{
    m_styles.append({name, style});
}

// Searches from the innermost frame outward and removes the first of that name, which need not be
// the top one, since milestone quotes may overlap other elements. An end without a start changes
// nothing.
bool OsisBibleConverter::popStyle(const QString& name)
{
    for (qsizetype i = m_styles.size() - 1; i >= 0; --i) {
        if (m_styles[i].name == name) {
            m_styles.removeAt(i);
            return true;
        }
    }
    return false;
}

// Opens a new word and hands it what was waiting. The title check comes first because it reads
// m_pendingBefore, which is emptied below.
void OsisBibleConverter::startToken()
{
    m_inToken = true;
    m_current = BibleWord();
    if (m_lastTitleWord >= 0) {
        // A title that is part of the text ends its line unless the source starts a new one anyway.
        if (!startsLine(m_pendingBefore))
            m_verse.words[m_lastTitleWord].after.append(QStringLiteral("<br>"));
        m_lastTitleWord = -1;
    }
    // Codes ahead of the first word belong to the start of the verse, later ones to the word they
    // precede.
    if (m_verse.words.isEmpty())
        m_verse.startCodes += m_pendingBefore;
    else
        m_current.before = m_pendingBefore;
    m_pendingBefore.clear();
    m_current.footnotes = std::exchange(m_pendingFootnotes, {});
}

// Does nothing without an open word, so handlers may call it at any point. Clearing the split
// flags here keeps a hint about one word from acting on the next.
void OsisBibleConverter::finishToken()
{
    if (!m_inToken)
        return;
    m_verse.words.append(std::move(m_current));
    m_current = BibleWord();
    m_inToken = false;
    m_splitBeforeLetter = false;
    m_splitUnlessEnclitic = false;
    m_splitAfterAdded = false;
}

// A word ends at a blank, not at the end of the text, so a word cut by tags is put together again:
// "L" and, after a tag, "ORD" make "LORD". Three flags set by the note and transChange handling
// mark spots where the source may lack a blank.
void OsisBibleConverter::handleText(const QString& text)
{
    const unsigned styles = activeStyles();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (isBlank(text[i])) {
            finishToken();
            ++i;
            continue;
        }
        if (m_splitBeforeLetter) {
            // A note between the end of a word ("God", "conceived,", "sacrifice,’")
            // and the start of the next stood where the source lost a blank.
            m_splitBeforeLetter = false;
            if (m_inToken && startsWord(text[i])) {
                m_report->add(QStringLiteral("blank restored after a note"), m_where);
                finishToken();
            }
        }
        qsizetype end = i + 1;
        while (end < n && !isBlank(text[end]))
            ++end;
        QString run = text.mid(i, end - i);
        i = end;
        // std::exchange stands first in the condition, so this run uses up the flag even when no
        // word is open.
        if (std::exchange(m_splitUnlessEnclitic, false) && m_inToken && !isEnclitic(run)) {
            m_report->add(QStringLiteral("blank restored before added words"), m_where);
            finishToken();
        }
        if (std::exchange(m_splitAfterAdded, false) && m_inToken && startsWord(run[0])) {
            m_report->add(QStringLiteral("blank restored after added words"), m_where);
            finishToken();
        }
        // The reader strips pilcrows from every verse, so a word that is one would
        // be counted here and not there.
        if (run.contains(kPilcrow)) {
            m_report->add(QStringLiteral("pilcrow left out"), m_where);
            run.remove(kPilcrow);
            // Leaves before startToken, so a lone pilcrow opens no word.
            if (run.isEmpty())
                continue;
        }
        if (!m_inToken)
            startToken();
        m_current.text += run;
        // A word made of differently styled parts gets the styles of all its parts.
        m_current.styles |= styles;
        m_chars += run.size();
    }
}

// A start code waits for the word that follows, which may stand in a later verse.
void OsisBibleConverter::addStartCode(const QString& code)
{
    finishToken();
    m_pendingBefore.append(code);
}

// Finishing the token first makes the word just read the last one, which takes the code. Before
// the first word of a verse the code is dropped.
void OsisBibleConverter::addEndCode(const QString& code)
{
    finishToken();
    if (!m_verse.words.isEmpty())
        m_verse.words.last().after.append(code);
}

// Reads a lemma list: "strong:H07225 strong:H0853" gives "H7225" and "H853". A trailing lower-case
// letter stays. A part without a scheme takes the scheme and letter of the part before, so
// "strong:G3588 2316" gives "G3588" and "G2316".
QStringList OsisBibleConverter::parseStrongs(const QString& lemma)
{
    static const QRegularExpression pattern(QStringLiteral("^([HG]?)0*(\\d+)([a-z]?)$"));
    QStringList strongs;
    // The testament supplies the letter until a part names one.
    QChar letter = m_verse.book < 40 ? u'H' : u'G';
    bool inStrong = false;
    for (const QString& raw : lemma.split(u' ', Qt::SkipEmptyParts)) {
        QString value = raw;
        const auto colon = value.indexOf(u':');
        if (colon >= 0) {
            inStrong = value.left(colon) == u"strong";
            value = value.mid(colon + 1);
        }
        if (!inStrong)
            continue;  // other lemma schemes carry no Strong number
        const auto match = pattern.match(value);
        if (!match.hasMatch()) {
            m_report->add(QStringLiteral("unreadable Strong number left out"), m_where + u' ' + raw);
            continue;
        }
        if (!match.captured(1).isEmpty())
            letter = match.captured(1)[0];
        strongs.append(letter + match.captured(2) + match.captured(3));
    }
    return strongs;
}

// Drops the scheme up to the first colon, so "robinson:N-NSM" gives "N-NSM"; a "|" inside a code
// becomes "/".
QStringList OsisBibleConverter::parseMorphs(const QString& morph) const
{
    QStringList morphs;
    for (const QString& raw : morph.split(u' ', Qt::SkipEmptyParts)) {
        const auto colon = raw.indexOf(u':');
        QString code = colon >= 0 ? raw.mid(colon + 1) : raw;
        code.replace(u'|', u'/');
        if (!code.isEmpty())
            morphs.append(code);
    }
    return morphs;
}

// Gives the numbers of a w element to one word, the last one if it holds several: "the beginning"
// raises m_chars from 0 to 12, and "beginning" gets them. If m_chars has not moved, the element
// held no text, and its Strong numbers go to the verse as unattached.
void OsisBibleConverter::attachWordFrame(const WordFrame& frame)
{
    if (frame.strongs.isEmpty() && frame.morphs.isEmpty())
        return;
    BibleWord* word = nullptr;
    if (m_chars > frame.charsAtStart)
        word = m_inToken ? &m_current : (m_verse.words.isEmpty() ? nullptr : &m_verse.words.last());
    if (!word) {
        m_verse.unattachedStrongs += frame.strongs;
        if (!frame.morphs.isEmpty())
            m_report->add(QStringLiteral("morphology of no word left out"), m_where);
        return;
    }
    word->strongs += frame.strongs;
    word->morphs += frame.morphs;
}

void OsisBibleConverter::handleTag(const MarkupToken& tag)
{
    const QString& name = tag.name;
    if (name == u"w") {
        WordFrame frame{parseStrongs(tag.attribute(QStringLiteral("lemma"))),
                        parseMorphs(tag.attribute(QStringLiteral("morph"))), m_chars};
        // Open w elements form a stack, so an end tag takes the innermost. An empty tag is
        // attached at once and, having no text, ends up unattached.
        if (tag.opens())
            m_wordFrames.append(frame);
        else if (tag.isEmpty())
            attachWordFrame(frame);
        else if (!m_wordFrames.isEmpty())
            attachWordFrame(m_wordFrames.takeLast());
    } else if (name == u"note") {
        if (tag.opens())
            beginNote(tag);
    } else if (name == u"title") {
        if (tag.opens()) {
            finishToken();
            // A canonical title is verse text: its words stay in the verse, marked with
            // StyleTitle. Other titles are taken out of it by beginTitle.
            if (m_mode == Mode::Verse && tag.attribute(QStringLiteral("canonical")) == u"true")
                pushStyle(QStringLiteral("title"), StyleTitle);
            else
                beginTitle(QStringLiteral("title"), tag.attribute(QStringLiteral("type")));
        } else if (tag.closes()) {
            finishToken();
            // Remembers the last word of the title for the line break that startToken may add. The
            // style test keeps a title without words from marking an ordinary word before it.
            if (popStyle(QStringLiteral("title")) && !m_verse.words.isEmpty()
                && (m_verse.words.last().styles & StyleTitle))
                m_lastTitleWord = int(m_verse.words.size()) - 1;
        }
    } else if (name == u"speaker") {
        if (tag.opens())
            beginTitle(name, name);
    } else if (name == u"q") {
        const bool red = tag.attribute(QStringLiteral("who")) == u"Jesus";
        const QString sID = tag.attribute(QStringLiteral("sID"));
        const QString eID = tag.attribute(QStringLiteral("eID"));
        // Milestone quotes are named by their id, so an end finds its own start even when quotes
        // overlap or began in an earlier verse. A container quote of another speaker pushes style
        // 0, or its end tag would remove an outer red frame.
        if (!sID.isEmpty())
            pushStyle(QStringLiteral("q#") + sID, red ? unsigned(StyleRed) : 0u);
        else if (!eID.isEmpty())
            popStyle(QStringLiteral("q#") + eID);
        else if (tag.opens())
            pushStyle(name, red ? unsigned(StyleRed) : 0u);
        else if (tag.closes())
            popStyle(name);
    } else if (name == u"transChange") {
        const QString type = tag.attribute(QStringLiteral("type"));
        // The Reina-Valera export often drops the blank around added words ("Aquél</transChange><w>era");
        // an added pronoun that hangs on its verb ("sáca</w><transChange>lo") stays in the word.
        if (tag.opens()) {
            pushStyle(name, type.isEmpty() || type == u"added" ? unsigned(StyleItalic) : 0u);
            // Set only after a letter; a word that ends in a mark is simply continued by the next
            // run.
            m_splitUnlessEnclitic = m_inToken && !m_current.text.isEmpty() && m_current.text.back().isLetter();
        } else if (tag.closes()) {
            popStyle(name);
            m_splitAfterAdded = m_inToken && !m_current.text.isEmpty() && m_current.text.back().isLetter();
        }
    } else if (name == u"hi") {
        if (tag.opens()) {
            const QString type = tag.attribute(QStringLiteral("type"));
            pushStyle(name, hiStyle(type.isEmpty() ? tag.attribute(QStringLiteral("rend")) : type));
        } else if (tag.closes()) {
            popStyle(name);
        }
    } else if (name == u"div") {
        const QString type = tag.attribute(QStringLiteral("type"));
        const bool paragraph = type == u"x-p" || type == u"paragraph";
        // In a book introduction such an end can belong to another book placed there, so it does
        // not stop the reading.
        if (type == u"book" && tag.isEmpty() && tag.hasAttribute(QStringLiteral("eID")) && m_mode != Mode::BookIntro) {
            // What an export appends after a book's end (a glossary) is no part of its last verse.
            m_afterBookEnd = true;
        }
        if (type == u"book" && isMilestoneStart(tag) && m_mode == Mode::BookIntro) {
            // Front matter before the book's own start, and books the export
            // stuffs into this book's opening, are no part of the book.
            const QString osisId = tag.attribute(QStringLiteral("osisID"));
            m_inForeignBook = !osisId.isEmpty() && BookNames::bookFromOsisId(osisId) != m_verse.book;
            if (m_inForeignBook)
                m_report->add(QStringLiteral("opening of another book left out"), m_where + u' ' + osisId);
            // Titles gathered before this start were front matter; they are reported and dropped
            // together with the waiting codes.
            for (const QString& title : std::exchange(m_carryBookTitles, {}))
                m_report->add(QStringLiteral("introduction title left out"), m_where + u' ' + title);
            m_pendingBefore.clear();
        }
        // An end tag carries no type, so the stack remembers whether the div was a paragraph.
        // Other divs are pushed too, to keep starts and ends in step.
        if (tag.opens()) {
            m_divIsParagraph.append(paragraph);
            if (paragraph)
                addStartCode(QStringLiteral("<p>"));
        } else if (tag.closes()) {
            if (!m_divIsParagraph.isEmpty() && m_divIsParagraph.takeLast())
                addEndCode(QStringLiteral("</p>"));
        } else if (paragraph) {
            if (isMilestoneEnd(tag))
                addEndCode(QStringLiteral("</p>"));
            else
                addStartCode(QStringLiteral("<p>"));
        }
    } else if (name == u"p") {
        if (tag.closes())
            addEndCode(QStringLiteral("</p>"));
        else
            addStartCode(QStringLiteral("<p>"));
    } else if (name == u"lg") {
        if (isMilestoneEnd(tag))
            addEndCode(QStringLiteral("</lg>"));
        else
            addStartCode(QStringLiteral("<lg>"));
    } else if (name == u"l") {
        // The next line's start breaks the line; the end of a line adds nothing.
        if (isMilestoneEnd(tag))
            finishToken();
        else
            addStartCode(lineCode(tag));
    } else if (name == u"lb" || name == u"br") {
        addStartCode(QStringLiteral("<br>"));
    }
    // Every other element (divineName, seg, foreign, milestone, chapter, ...) keeps its text only.
}

// Leaves the open word open, since the note may stand inside it, and resets what the previous note
// left behind.
void OsisBibleConverter::beginNote(const MarkupToken& tag)
{
    m_noteDepth = 1;
    m_note = RichText();
    m_noteCrossRef = tag.attribute(QStringLiteral("type")) == u"crossReference";
    m_noteSkipDepth = 0;
    m_noteStyles.clear();
    m_noteInRef = false;
    m_noteRefTarget.clear();
    m_noteRefText.clear();
}

// Builds the note up to its own end tag. Nested notes are counted by depth, and their text joins
// the outer note.
void OsisBibleConverter::handleNoteToken(const MarkupToken& token)
{
    if (token.name == u"note") {
        if (token.opens())
            ++m_noteDepth;
        else if (token.closes() && --m_noteDepth == 0)
            finishNote();
        return;
    }
    // While a verse label is skipped, only reference tags change the depth; at 0 reading resumes.
    if (m_noteSkipDepth > 0) {
        if (token.name == u"reference")
            m_noteSkipDepth += token.opens() ? 1 : token.closes() ? -1 : 0;
        return;
    }
    if (token.isText()) {
        if (m_noteInRef) {
            m_noteRefText += token.text;
            return;
        }
        unsigned styles = 0;
        for (const StyleFrame& frame : m_noteStyles)
            styles |= frame.style;
        m_note.addText(token.text, styles & StyleBold, styles & StyleItalic, styles & StyleSuperscript);
        return;
    }
    if (token.name == u"reference") {
        if (token.opens()) {
            // The verse label at the start of a note repeats the verse it stands in.
            if (token.attribute(QStringLiteral("type")) == u"annotateRef") {
                m_noteSkipDepth = 1;
                return;
            }
            const QString target = BookNames::internalFromOsisRef(token.attribute(QStringLiteral("osisRef")));
            // A reference without a usable target keeps its text as plain note text. Otherwise the
            // text is collected until the end tag, when it is added together with the target.
            if (!target.isEmpty()) {
                m_noteInRef = true;
                m_noteRefTarget = target;
                m_noteRefText.clear();
            }
        } else if (token.closes() && m_noteInRef) {
            m_note.addBibleRef(m_noteRefText, m_noteRefTarget);
            m_noteInRef = false;
        }
    } else if (token.name == u"hi") {
        if (token.opens()) {
            const QString type = token.attribute(QStringLiteral("type"));
            m_noteStyles.append({token.name, hiStyle(type.isEmpty() ? token.attribute(QStringLiteral("rend")) : type)});
        } else if (token.closes() && !m_noteStyles.isEmpty()) {
            // Only hi elements are pushed on this stack, so the last frame can go without
            // comparing names.
            m_noteStyles.removeLast();
        }
    } else if (token.name == u"lb" || token.name == u"br") {
        m_note.addLineBreak();
    }
}

// finishEntry also calls this for an unclosed note, so a reference still open is added here before
// it is lost.
void OsisBibleConverter::finishNote()
{
    m_noteDepth = 0;
    if (m_noteInRef) {
        m_note.addBibleRef(m_noteRefText, m_noteRefTarget);
        m_noteInRef = false;
    }
    m_note.finish();
    if (m_note.isEmpty()) {
        m_report->add(QStringLiteral("empty note left out"), m_where);
        return;
    }
    Footnote footnote;
    // Code and index both come from the size before the append: the first note of a verse is "a"
    // with index 0.
    footnote.code = footnoteCode(m_verse.footnotes.size());
    footnote.text = m_note;
    footnote.crossReference = m_noteCrossRef;
    const int index = int(m_verse.footnotes.size());
    m_verse.footnotes.append(footnote);
    // The note goes to the open word, else to the last finished one, else it waits for the first
    // word of the verse.
    if (m_inToken)
        m_current.footnotes.append(index);
    else if (!m_verse.words.isEmpty())
        m_verse.words.last().footnotes.append(index);
    else
        m_pendingFootnotes.append(index);
    // A dash or opening mark before the note sets no flag, so the text after it continues the
    // word.
    m_splitBeforeLetter = m_inToken && !m_current.text.isEmpty() && endsWord(m_current.text.back());
}

// Collects the title apart from the verse until the end tag of the same element; nested elements
// of that name are counted.
void OsisBibleConverter::beginTitle(const QString& element, const QString& type)
{
    finishToken();
    m_titleDepth = 1;
    m_titleElement = element;
    m_titleType = type;
    m_titleText.clear();
    m_titleSkipDepth = 0;
}

void OsisBibleConverter::handleTitleToken(const MarkupToken& token)
{
    if (token.name == m_titleElement) {
        if (token.opens())
            ++m_titleDepth;
        else if (token.closes() && --m_titleDepth == 0)
            finishTitle();
        return;
    }
    // Notes inside a title are dropped with their text.
    if (token.name == u"note") {
        m_titleSkipDepth += token.opens() ? 1 : token.closes() ? -1 : 0;
        return;
    }
    if (m_titleSkipDepth > 0)
        return;
    // A line break inside a title becomes a blank, so the words on both sides do not join.
    if (token.isText())
        m_titleText += token.text;
    else if (token.name == u"lb" || token.name == u"br")
        m_titleText += u' ';
}

void OsisBibleConverter::finishTitle()
{
    m_titleDepth = 0;
    QString text = collapse(m_titleText);
    if (text.isEmpty())
        return;
    // The mode decides where the text goes: a main title of the book itself and a chapter title
    // wait for the next verse, while a title ahead of a verse's first word goes straight to that
    // verse.
    switch (m_mode) {
    case Mode::BookIntro:
        if (m_titleType == u"main" && !m_inForeignBook)
            m_carryBookTitles.append(text);
        else
            m_report->add(QStringLiteral("introduction title left out"), m_where + QStringLiteral(" ") + text);
        break;
    case Mode::ChapterIntro:
        m_carrySectionTitles.append(text);
        break;
    case Mode::Verse:
        if (m_verse.words.isEmpty() && !m_inToken) {
            m_verse.sectionTitles.append(text);
        } else {
            // A title inside a verse stands between its words.
            text.replace(u'|', u'/');
            // The code waits for the next word; if none follows in this verse, finishEntry takes
            // the title back out and carries it over.
            addStartCode(QStringLiteral("<title>") + text + QStringLiteral("</title>"));
        }
        break;
    }
}

// One converter handles the whole list, which lets titles and open paragraphs pass from verse to
// verse. The verses come out in strictly ascending order; of two with the same reference the first
// is kept.
BibleText OsisBibleConverter::convert(const ModuleInfo& info, const QList<ImpEntry>& entries)
{
    BibleText bible;
    bible.info = info;
    OsisBibleConverter converter(&bible.report);
    for (const ImpEntry& entry : entries) {
        auto verse = converter.addEntry(entry.key, entry.text);
        if (!verse)
            continue;
        if (!bible.verses.isEmpty()) {
            const BibleVerse& last = bible.verses.last();
            if (std::tie(verse->book, verse->chapter, verse->verse) <= std::tie(last.book, last.chapter, last.verse)) {
                bible.report.add(QStringLiteral("verse out of order left out"), entry.key);
                continue;
            }
        }
        bible.verses.append(std::move(*verse));
    }
    return bible;
}

// Converts a single verse with a converter of its own, so nothing is carried in from other verses.
// Chapter or verse 0 counts as an introduction and gives a default StoredVerse.
StoredVerse OsisBibleConverter::storedVerse(const QString& osis, int book, int chapter, int verse)
{
    OsisBibleConverter converter;
    SwordVerseKey key;
    key.bookName = BookNames::swordName(book);
    key.book = book;
    key.chapter = chapter;
    key.verse = verse;
    const auto converted = converter.addEntry(key, osis);
    return converted ? converted->stored() : StoredVerse();
}

} // namespace content
