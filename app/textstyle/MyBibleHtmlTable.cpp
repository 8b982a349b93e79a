/*
 * Lays out verses of up to four translations, one under another or side by side, and writes the
 * pager of a partial list. myInit comes first because initBibleTextFormat reads the panel; that
 * call opens the translations and pairs each with a formatter in the same slot. The document
 * setters then give the formatters their target, and makeDetail writes one verse through each
 * filled slot. Slot 0 leads: its rows start the chapter list, its formatter styles the pager, and
 * it must be filled before the chapter and verse methods run.
 */
#include "textstyle/MyBibleHtmlTable.h"

#include "bible/MyBiblePanel.h"
#include "bible/MyBiblePanelUtil.h"
#include "db/MyBibleDb.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyDbUtil.h"
#include "search/MySearchDataStore.h"
#include "textstyle/MyDocument.h"
#include "textstyle/StyleConstants.h"
#include "util/MyUtil.h"

#include <algorithm>

namespace {

// In the pager blue marks an entry that leads somewhere and grey one that does not.
constexpr quint32 kBlue = 0xFF2196F3u;
constexpr quint32 kGrey = 0xFF9E9E9Eu;

/// The first row not before (book, chapter) in Bible order; the row count when none.
int firstRowOfChapter(MyBibleDb& bible, int book, int chapter)
{
    // Binary search, which needs the rows sorted by book and chapter. Rows before lo lie before
    // the chapter and rows from hi on do not, so the loop ends with lo == hi on the first match,
    // or on the row count.
    int lo = 0;
    int hi = bible.getItemRowCount();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        const VerseParam v = bible.getVerseParam(mid);
        if (v.book < book || (v.book == book && v.chapter < chapter))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

} // namespace

std::shared_ptr<MyBibleDb>* MyBibleHtmlTable::moduleSlot(int index)
{
    // The slots are separate members; a pointer to the member lets loops both read and replace it.
    // The index must be 0 to 3.
    std::shared_ptr<MyBibleDb>* all[] = {&bibleDb, &bibleDb2, &bibleDb3, &bibleDb4};
    return all[index];
}

std::shared_ptr<MyBibleTextFormat>* MyBibleHtmlTable::formatterSlot(int index)
{
    std::shared_ptr<MyBibleTextFormat>* all[] = {&bibleTextFormat, &bibleTextFormat2, &bibleTextFormat3,
                                                   &bibleTextFormat4};
    return all[index];
}

void MyBibleHtmlTable::myInit(std::shared_ptr<MyBiblePanelUtil> panel, std::shared_ptr<MySearching> search)
{
    myBiblePanelUtil = std::move(panel);
    mySearching = std::move(search);
    parallelType = myBiblePanelUtil->getParallelType();
}

void MyBibleHtmlTable::initBibleTextFormat(const QString& code1, const QString& code2, const QString& code3,
                                           const QString& code4)
{
    const MyBiblePanelUtil& panel = *myBiblePanelUtil;
    bool mainPanel = false;
    // A value set in sources decides. Otherwise this is the main panel only if the main panel's
    // instance holds this very object, compared by address.
    if (sources.mainPanel) {
        mainPanel = *sources.mainPanel;
    } else {
        const MyBiblePanel* main = MyBiblePanel::getInstance();
        mainPanel = main && main->myBiblePanelUtil.get() == &panel;
    }
    const bool wholeChapter = panel.getChapterMode() && mainPanel;
    const QString codes[] = {code1, code2, code3, code4};
    int present = 0;
    for (int i = 0; i < 4; ++i) {
        *moduleSlot(i) = nullptr;
        *formatterSlot(i) = nullptr;
        if (codes[i].isEmpty())
            continue;
        std::shared_ptr<MyBibleDb> module =
            sources.openBible ? sources.openBible(codes[i])
                            : std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(codes[i]));
        *moduleSlot(i) = module;
        // Only opened modules count, but a formatter is made for every code given. A slot can thus
        // hold a formatter without a module, which is why makeDetail checks both.
        if (module)
            ++present;
        auto format = std::make_shared<MyBibleTextFormat>(myBiblePanelUtil, 0, module, mySearching);
        format->setHighlightSource(sources.highlightSource);
        format->setBookmarkIconSource(sources.bookmarkIconSource);
        format->setCrossReferenceSource(sources.crossReferenceSource);
        format->setDisplayBibleStrongNumbers(panel.getDisplayStrongNumbers());
        format->setDisplayBibleMorph(panel.getDisplayMorph());
        format->setDisplayTitles(panel.getDisplayTitle());
        // Cross references are left to the first translation, so that they do not repeat with each
        // parallel one.
        if (i > 0)
            format->setDisplayBibleCrossReference(false);
        if (wholeChapter) {
            format->setOnlyShortVerseNumber(true);
            format->setVerseNumberSuperscript(true);
        } else {
            format->setVerseNumberSuperscript(false);
        }
        format->setVerseNumberDelimiterBefore(QStringLiteral(" "));
        format->setVerseNumberDelimiterAfter(QStringLiteral(""));
        if (mainPanel) {
            format->setDisplayTitles(panel.getDisplayTitle());
            format->setDisplayRedLetters(panel.getDisplayRedLetters());
            format->setVerseOnNewLine(panel.getDisplayVerseOnNewLine());
            format->setDisplayFormatText(panel.getDisplayLineFormatting());
        }
        *formatterSlot(i) = format;
    }
    // This needs the final count, hence a second pass, which overrides the formatting and title
    // switches set above.
    if (present > 1) {
        for (int i = 0; i < 4; ++i) {
            if (auto& format = *formatterSlot(i)) {
                format->setDisplayFormatText(false);
                // One under another the first translation gives the headings, once a verse.
                // Side by side none: headings of other heights would put the verses out of line.
                if (parallelType == 2 || i > 0)
                    format->setDisplayTitles(false);
            }
        }
    } else {
        // With one translation at most there is nothing to set in parallel, whatever the panel
        // asked for; makeDetail then leaves out the translation names.
        parallelType = 0;
    }
}

void MyBibleHtmlTable::removeByChapter(int book, int chapter, int verse)
{
    // Starts at 1 because the first translation must stay: other methods use bibleDb without a
    // check. A slot emptied here stays empty until initBibleTextFormat runs again.
    for (int i = 1; i < 4; ++i) {
        auto& module = *moduleSlot(i);
        if (module && module->searchStartRowID(book, chapter, verse) == -1) {
            module = nullptr;
            *formatterSlot(i) = nullptr;
        }
    }
}

std::shared_ptr<MySearchDataStore> MyBibleHtmlTable::getChapterVerseParams(int book, int chapter, int)
{
    auto rows = std::make_shared<MySearchDataStore>();
    int counts[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        if (auto& module = *moduleSlot(i))
            counts[i] = std::max(0, module->getLastVerse(book, chapter));
    const QString code = bibleDb->getBibleModuleCode();
    int start = bibleDb->searchStartRowID(book, chapter, 1);
    // A chapter whose numbering does not start at 1 is still the chapter.
    if (start < 0 && counts[0] > 0)
        start = firstRowOfChapter(*bibleDb, book, chapter);
    int highest = 0;
    if (start >= 0) {
        const int end = bibleDb->getItemRowCount();
        // The rows are in Bible order, so the first one past the chapter ends the scan.
        for (int row = start; row < end; ++row) {
            const VerseParam v = bibleDb->getVerseParam(row);
            if (v.book > book || (v.book == book && v.chapter > chapter))
                break;
            if (v.book == book && v.chapter == chapter) {
                rows->addRow2(code, row, QString(QLatin1String("")), book, chapter, static_cast<int>(v.verse));
                highest = std::max(highest, static_cast<int>(v.verse));
            }
        }
    }
    // In a chapter with gaps the row count is below the last verse number;
    // counting from it would repeat verses the first translation already has.
    int maximum = std::max(counts[0], highest);
    // Adds verses that only the other translations have. If the first ends at 31, the second at 33
    // and the third at 32, the second adds 32 and 33 and the third nothing, as 32 is not above the
    // new maximum. These rows carry no row id, since the first translation has no row for them.
    for (int i = 1; i < 4; ++i) {
        if (!*moduleSlot(i) || counts[i] <= maximum)
            continue;
        for (int verse = maximum + 1; verse <= counts[i]; ++verse)
            rows->addRow2(QString(), std::nullopt, QString(), book, chapter, verse);
        maximum = counts[i];
    }
    return rows;
}

void MyBibleHtmlTable::initBibleTextFormatDocFromFull(std::shared_ptr<MyDocument> doc1,
                                                      std::shared_ptr<MyDocument> doc2,
                                                      std::shared_ptr<MyDocument> doc3,
                                                      std::shared_ptr<MyDocument> doc4)
{
    std::shared_ptr<MyDocument> docs[] = {std::move(doc1), std::move(doc2), std::move(doc3), std::move(doc4)};
    for (int i = 0; i < 4; ++i)
        if (auto& format = *formatterSlot(i))
            format->setMyDocument(docs[i]);
}

void MyBibleHtmlTable::initBibleTextFormatDoc(std::shared_ptr<MyDocument> doc)
{
    // All translations write into one document here, so their output follows the order of the
    // calls in makeDetail.
    for (int i = 0; i < 4; ++i)
        if (auto& format = *formatterSlot(i))
            format->setMyDocument(doc);
}

void MyBibleHtmlTable::makeDetail(int rowId, int book, int chapter, int verse, bool current, bool closeParagraph)
{
    if (parallelType != 0)
        bibleTextFormat->setIncludeTranslationName(true);
    // -1 asks for a lookup by verse. If that finds nothing, the first translation is skipped, but
    // the others still write theirs.
    if (rowId == -1)
        rowId = bibleDb->searchStartRowID(book, chapter, verse);
    // Parallel texts each need a paragraph of their own, so they are closed even if the caller did
    // not ask for it.
    const bool close = parallelType != 0 || closeParagraph;
    if (rowId >= 0) {
        bibleTextFormat->bibleText(true, bibleDb, rowId, current);
        if (close)
            bibleTextFormat->closeParagraph();
    }
    for (int i = 1; i < 4; ++i) {
        auto& module = *moduleSlot(i);
        auto& format = *formatterSlot(i);
        if (!module || !format)
            continue;
        if (parallelType == 1 || parallelType == 2)
            format->setIncludeTranslationName(true);
        // Row ids belong to one module, so the verse has to be looked up anew in each of the
        // others.
        const int row = rowOfVerse(i, module, book, chapter, verse);
        if (row < 0)
            continue;
        format->bibleText(true, module, row, false);
        if (close)
            format->closeParagraph();
    }
}

int MyBibleHtmlTable::rowOfVerse(int slot, const std::shared_ptr<MyBibleDb>& module, int book, int chapter,
                                 int verse)
{
    ChapterStart& start = m_chapterStarts[slot];
    // Successive verses of a chapter share one lookup of its first row. The module is part of the
    // key because a slot may be given another one; an expired module locks to null and so does not
    // match.
    if (start.module.lock() != module || start.book != book || start.chapter != chapter) {
        start.module = module;
        start.book = book;
        start.chapter = chapter;
        start.firstRow = module->searchStartRowID(book, chapter, 1);
    }
    if (start.firstRow >= 0) {
        // Guesses that verses follow without gaps: with verse 1 in row 100, verse 5 should be in
        // row 104. The row is read back to prove it, and a mismatch falls through to the search.
        const int candidate = start.firstRow + verse - 1;
        const VerseParam found = module->getVerseParam(candidate);
        if (found.book == book && found.chapter == chapter && found.verse == verse)
            return candidate;
    }
    // Gaps in the numbering.
    return module->searchStartRowID(book, chapter, verse);
}

void MyBibleHtmlTable::makeDetailUnfinished(MyDocument& doc, int total, int pageSize, int firstRow)
{
    const MyBibleTextFormat& first = *bibleTextFormat;
    const auto styled = [&](quint32 colour) {
        // A clone, so that colours and link attributes do not leak into the formatter's own set.
        SimpleAttributeSet set = first.getTextAttr().clone();
        StyleConstants::setForeground(set, colour);
        return set;
    };
    doc.addLineFeed(&first.getParagraphAttr());
    const SimpleAttributeSet heading = styled(FontProperty::getProgramForeground());
    // Rows count from 0 inside and from 1 on screen. With 120 rows and pages of 50, firstRow 100
    // shows "101-120 / 120", since min cuts the end at the total.
    doc.addInsertString(QString::number(firstRow + 1) + QLatin1Char('-') +
                            QString::number(std::min(firstRow + pageSize, total)) + QStringLiteral(" / ") +
                            QString::number(total) + QLatin1Char(' ') + MyUtil::fordit2(QStringLiteral("row(s)")) +
                            QLatin1Char(':'),
                        &heading);
    doc.addLineFeed(&first.getParagraphAttr());

    SimpleAttributeSet previous = styled(firstRow != 0 ? kBlue : kGrey);
    // Only an entry that leads somewhere carries an attribute; on the first page this one is plain
    // grey text.
    if (firstRow != 0)
        previous.addAttribute(QStringLiteral("PREVIOUS"), QStringLiteral("Y"));
    doc.addInsertString(QStringLiteral("<< ") + MyUtil::fordit2(QStringLiteral("Previous")), &previous);
    doc.addInsertString(QStringLiteral("      "), &previous);

    // Rounds up: 120 rows in pages of 50 give 2 full pages and a remainder, so 3. pageSize must
    // not be 0.
    const int pages = total / pageSize + (total % pageSize != 0 ? 1 : 0);
    SimpleAttributeSet last = previous;
    for (int page = 1; page <= pages; ++page) {
        const int start = (page - 1) * pageSize;
        SimpleAttributeSet set = styled(start == firstRow ? kGrey : kBlue);
        // A page number stores its first row under NEXT, such as "50" for page 2 of 50 rows, while
        // the "Next" entry below stores "Y" under the same name. Code reading the attribute must
        // tell the two apart.
        if (start != firstRow)
            set.addAttribute(QStringLiteral("NEXT"), QString::number(start));
        doc.addInsertString(QLatin1Char(' ') + QString::number(page) + QLatin1Char(' '), &set);
        last = set;
    }
    // The gap takes the set of the last page number, or of "Previous" when there are no pages.
    doc.addInsertString(QStringLiteral("      "), &last);

    // With 3 pages of 50 the last starts at row 100. The match relies on firstRow being a multiple
    // of pageSize, as does the grey page number above.
    const bool onLastPage = pages > 0 && firstRow == (pages - 1) * pageSize;
    SimpleAttributeSet next = styled(onLastPage ? kGrey : kBlue);
    if (!onLastPage)
        next.addAttribute(QStringLiteral("NEXT"), QStringLiteral("Y"));
    doc.addInsertString(MyUtil::fordit2(QStringLiteral("Next")) + QStringLiteral(" >>"), &next);
    doc.addLineFeed(&first.getParagraphAttr());
}

void MyBibleHtmlTable::makeFooter(MyDocument& doc)
{
    // Both line feeds take the first translation's paragraph style, so its formatter must exist by
    // now.
    doc.addLineFeed(&bibleTextFormat->getParagraphAttr());
    doc.addLineFeed(&bibleTextFormat->getParagraphAttr());
}
