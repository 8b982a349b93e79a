/*
 * Turns the OSIS markup of commentary entries into formatted text, kept in strictly rising order
 * of book, chapter and verse. convert goes through the entries once, resolves each key, finds the
 * end of the verse range and has richText build the body. richText makes one pass over the tokens
 * and keeps its state in locals, so no open style or pending paragraph reaches the next entry.
 * headingEndVerse supplies the range when the key names a single verse.
 */
#include "OsisCommentaryConverter.h"

#include "BookNames.h"
#include "MarkupTokenizer.h"

#include <QRegularExpression>

#include <tuple>
#include <utility>

namespace content {

namespace {

// One open hi element. The style lambda also uses it, with the name left empty, for the sum of the
// open frames.
struct Frame {
    QString name;
    bool bold = false;
    bool italic = false;
};

} // namespace

RichText OsisCommentaryConverter::richText(const QString& osis)
{
    RichText text;
    QList<Frame> frames;
    QString collected;          // text of the title or reference being read
    QString collecting;         // "title", "reference" or empty
    QString refTarget;
    // Counts nested elements of the collected name, so an inner end tag doesn't end the
    // collection: 1, 2, 1, then 0 at the outer one.
    int collectDepth = 0;
    bool firstCellOfRow = true;

    // Flags add up over the open frames: italic inside bold gives both, and closing the inner one
    // leaves bold.
    auto style = [&frames]() {
        Frame merged;
        for (const Frame& frame : frames) {
            merged.bold = merged.bold || frame.bold;
            merged.italic = merged.italic || frame.italic;
        }
        return merged;
    };
    // A paragraph's blank line is written when its first text comes: the
    // source is full of empty paragraphs (around tables and headings), and
    // each would otherwise add a blank line of its own.
    bool paragraphPending = false;
    // Clearing the flag here makes several paragraph starts in a row cost one pair of breaks.
    auto startContent = [&text, &paragraphPending]() {
        if (!std::exchange(paragraphPending, false))
            return;
        text.addLineBreak();
        text.addLineBreak();
    };

    for (const MarkupToken& token : MarkupTokenizer::tokenize(osis)) {
        // Inside a title or reference the text is kept but other tags are passed over, so a hi
        // there adds no style and a p no paragraph.
        if (!collecting.isEmpty()) {
            if (token.isText()) {
                collected += token.text;
            } else if (token.name == collecting) {
                collectDepth += token.opens() ? 1 : token.closes() ? -1 : 0;
                if (collectDepth == 0) {
                    if (collecting == u"title") {
                        // A title stands on a line of its own without a blank line.
                        if (!collected.trimmed().isEmpty())
                            paragraphPending = false;
                        text.addTitle(collected);
                    } else {
                        if (!collected.trimmed().isEmpty())
                            startContent();
                        // Without a usable target the words stay as plain text in the surrounding
                        // style.
                        if (refTarget.isEmpty())
                            text.addText(collected, style().bold, style().italic);
                        else
                            text.addBibleRef(collected, refTarget);
                    }
                    collecting.clear();
                }
            }
            continue;
        }
        if (token.isText()) {
            if (!token.text.trimmed().isEmpty())
                startContent();
            const Frame current = style();
            text.addText(token.text, current.bold, current.italic);
            continue;
        }
        const QString& name = token.name;
        const QString type = token.attribute(QStringLiteral("type"));
        if (name == u"title" && token.opens()) {
            collecting = name;
            collected.clear();
            collectDepth = 1;
        } else if (name == u"reference" && token.opens()) {
            collecting = name;
            collected.clear();
            collectDepth = 1;
            refTarget = BookNames::internalFromOsisRef(token.attribute(QStringLiteral("osisRef")));
        } else if (name == u"hi") {
            if (token.opens()) {
                const QString rend = type.isEmpty() ? token.attribute(QStringLiteral("rend")) : type;
                // A frame is pushed for other rend values too; otherwise their end tag would
                // remove an outer bold or italic frame.
                frames.append({name, rend == u"bold", rend == u"italic"});
            } else if (token.closes()) {
                for (qsizetype i = frames.size() - 1; i >= 0; --i) {
                    if (frames[i].name == name) {
                        frames.removeAt(i);
                        break;
                    }
                }
            }
        } else if ((name == u"div" && (type == u"x-p" || type == u"paragraph")) || name == u"p") {
            // An empty tag can also start a paragraph, unless its eID marks it as the end of one.
            if (token.opens() || (token.isEmpty() && !token.hasAttribute(QStringLiteral("eID"))))
                paragraphPending = true;
        } else if (name == u"lb" || name == u"br") {
            text.addLineBreak();
        } else if ((name == u"l" || name == u"lg") && !token.closes()
                   && !token.hasAttribute(QStringLiteral("eID"))) {
            text.addLineBreak();
        } else if (name == u"row" && !token.closes()) {
            // Each row on a line of its own: one break where it starts, not a
            // second one where the last row ended.
            paragraphPending = false;
            text.addLineBreak();
            firstCellOfRow = true;
        } else if (name == u"cell" && token.opens()) {
            // The space keeps neighbouring cells apart; the first cell gets none, so a row doesn't
            // start with a blank.
            if (!firstCellOfRow)
                text.addText(QStringLiteral(" "));
            firstCellOfRow = false;
        }
    }
    text.finish();
    return text;
}

// Reads the range from the first bold verse heading, or returns 0. For verse 3, "Verses 3-7" gives
// 7 and "Verse 3" gives 0; for verse 4 both give 0, as the heading must start at the entry's own
// verse.
int OsisCommentaryConverter::headingEndVerse(const QString& osis, int verse)
{
    static const QRegularExpression heading(
        QStringLiteral("<hi type=\"bold\">\\s*Verses?\\s+(\\d+)(?:\\s*[-\u2013]\\s*(\\d+))?\\s*</hi>"));
    const auto match = heading.match(osis);
    if (!match.hasMatch() || match.captured(1).toInt() != verse)
        return 0;
    // A missing second number reads as 0, so one comparison rejects both single verses and
    // backward ranges.
    const int end = match.captured(2).toInt();
    return end > verse ? end : 0;
}

CommentaryText OsisCommentaryConverter::convert(const ModuleInfo& info, const QList<ImpEntry>& entries)
{
    CommentaryText commentary;
    commentary.info = info;
    QString skippedBook;
    for (const ImpEntry& entry : entries) {
        const auto key = BookNames::parseSwordKey(entry.key);
        if (!key)
            continue;
        // Book 0 stands for a book outside the 66. Remembering its name gives one report for a run
        // of its entries.
        if (key->book == 0) {
            if (key->bookName != skippedBook)
                commentary.report.add(QStringLiteral("book outside the 66 books left out"), key->bookName);
            skippedBook = key->bookName;
            continue;
        }
        CommentaryEntry converted;
        converted.book = key->book;
        converted.chapter = key->chapter;
        converted.verse = key->verse;
        // A range in the key wins over the heading; 0 means no range.
        converted.endVerse = key->endVerse > key->verse ? key->endVerse : headingEndVerse(entry.text, key->verse);
        converted.text = richText(entry.text);
        // Done before the order check, so an empty entry is neither reported nor compared with
        // later ones.
        if (converted.text.isEmpty())
            continue;  // chapter and book openings that hold only markers
        if (converted.chapter == 0 || converted.verse == 0)
            commentary.report.add(QStringLiteral("entry on a whole book or chapter"), entry.key);
        // Compares with the last entry kept, not the last one read: after verse 5, verses 3 and 4
        // are both left out, and so is a second 5. End verses don't count, so 5 may follow 3-7.
        if (!commentary.entries.isEmpty()) {
            const CommentaryEntry& last = commentary.entries.last();
            if (std::tie(converted.book, converted.chapter, converted.verse)
                <= std::tie(last.book, last.chapter, last.verse)) {
                commentary.report.add(QStringLiteral("entry out of order left out"), entry.key);
                continue;
            }
        }
        commentary.entries.append(std::move(converted));
    }
    return commentary;
}

} // namespace content
