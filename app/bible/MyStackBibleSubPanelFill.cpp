#include "bible/MyStackBibleSubPanel.h"

#include "bible/MyBibleDictLayout.h"
#include "bible/MyBibleDictText.h"
#include "bible/MyBibleDictTextWidget.h"
#include "bible/MyBibleHighlightUtil.h"
#include "bible/MyBiblePanelUtil.h"
#include "bible/MyLastUsedBible.h"
#include "bible/MyQuickPopupWindow.h"
#include "bible/MyScrollUtil.h"
#include "db/MyBibleDb.h"
#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyBookUtil.h"
#include "prgutil/MyDbUtil.h"
#include "search/MySearchDataStore.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyStackMainPanel.h"
#include "textstyle/MyBibleHtmlTable.h"
#include "textstyle/MyDocument.h"
#include "textstyle/MyTextSpan.h"
#include "uiutil/MyButtonBlue.h"
#include "uiutil/MyModalRoute.h"
#include "uiutil/MyTitleLayout.h"
#include "uiutilandroid/GlobalKey.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/TableLayout.h"
#include "uiutilandroid/TableRowA.h"
#include "uiutilandroid/TextView.h"
#include "util/MyUtil.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextEdit>

#include <array>
#include <optional>
#include <vector>

/// What a chapter fill keeps for the next one: its verse views (with their
/// widgets), the table and the blank line, so that a switch builds no widgets.
struct MyStackBibleSubPanel::FillReuse {
    std::vector<std::shared_ptr<MyBibleDictText>> views;
    std::shared_ptr<TableLayout> table;
    std::shared_ptr<TextView> blankLine;
};

namespace {

/// The panel state for the chapter layout: the panel keeps it, so the
/// pointer does not own it.
std::shared_ptr<MyBiblePanelUtil> fillPanelStateOf(MyBiblePanelUtil& util)
{
    return std::shared_ptr<MyBiblePanelUtil>(std::shared_ptr<MyBiblePanelUtil>(), &util);
}

/// Hands out the verse views of a fill: the previous fill's views in their
/// order while nobody else holds them, then new ones.
class FillViews {
public:
    FillViews(std::shared_ptr<MyBibleDictLayout> layout, std::vector<std::shared_ptr<MyBibleDictText>> previous)
        : m_layout(std::move(layout)), m_previous(std::move(previous))
    {
    }

    std::shared_ptr<MyBibleDictText> take(std::shared_ptr<MyDocument> doc, const QString& code, int book,
                                          int chapter, int verse)
    {
        std::shared_ptr<MyBibleDictText> view;
        while (m_next < m_previous.size() && !view) {
            auto& candidate = m_previous[m_next++];
            // Still held (the last touched view, a pending scroll): it keeps showing its verse.
            if (candidate.use_count() == 1 && candidate->getLayout() == m_layout)
                view = std::move(candidate);
        }
        if (view)
            view->reuseForBible(std::move(doc), code, book, chapter, verse);
        else
            view = MyBibleDictText::fromBible(m_layout, std::move(doc), code, book, chapter, verse);
        view->gravity.reset();
        // The stretched table gives every column an equal share of the width.
        view->layout_width = View::MATCH_PARENT;
        m_taken.push_back(view);
        return view;
    }

    /// The views of this fill in order, then the unused free ones (kept for a longer chapter).
    std::vector<std::shared_ptr<MyBibleDictText>> taken()
    {
        for (; m_next < m_previous.size(); ++m_next)
            if (m_previous[m_next].use_count() == 1 && m_previous[m_next]->getLayout() == m_layout)
                m_taken.push_back(std::move(m_previous[m_next]));
        return std::move(m_taken);
    }

private:
    std::shared_ptr<MyBibleDictLayout> m_layout;
    std::vector<std::shared_ptr<MyBibleDictText>> m_previous;
    std::size_t m_next = 0;
    std::vector<std::shared_ptr<MyBibleDictText>> m_taken;
};

/// The rows of one chapter fill, formatted when first needed: on the switch
/// only the rows at the verse shown first, the others as they come near the
/// screen or are read.
class FillRows : public MyBibleDictTextSource {
public:
    struct Row {
        int rowId = -1;
        int book = 0;
        int chapter = 0;
        int verse = 0;
        bool current = false;
        std::array<std::weak_ptr<MyBibleDictText>, 4> views;
    };

    /// The sub-panel: the table points into its panel state.
    std::weak_ptr<const void> owner;
    std::shared_ptr<MyBibleHtmlTable> table;
    std::vector<Row> rows;

    /// The row's documents, one per translation slot.
    std::array<std::shared_ptr<MyDocument>, 4> format(const Row& row)
    {
        MyBibleTextFormat* formats[4] = {table->bibleTextFormat.get(), table->bibleTextFormat2.get(),
                                         table->bibleTextFormat3.get(), table->bibleTextFormat4.get()};
        std::array<std::shared_ptr<MyDocument>, 4> docs;
        for (int i = 0; i < 4; ++i) {
            if (!formats[i])
                continue;
            docs[i] = std::make_shared<MyDocument>();
            docs[i]->initDefaults(formats[i]->normalStyle());
        }
        table->initBibleTextFormatDocFromFull(docs[0], docs[1], docs[2], docs[3]);
        for (auto* format : formats)
            if (format)
                format->setVerseLineBreak(false);
        table->makeDetail(row.rowId, row.book, row.chapter, row.verse, row.current, false);
        return docs;
    }

    void makeText(int item) override
    {
        if (owner.expired() || item < 0 || item >= int(rows.size()))
            return;
        const auto docs = format(rows[item]);
        for (int i = 0; i < 4; ++i)
            if (auto view = rows[item].views[i].lock(); view && view->isTextPendingFor(this, item))
                view->showLateText(docs[i]);
    }
};

/// Rows formatted with the fill, from the one before the verse shown first:
/// what the others are estimated by. The rest of the screen is formatted by
/// the layout pass as it reaches it (four translations fill a screen with
/// about four rows; more here were formatted before they were known to show).
constexpr int kEagerRows = 4;
/// The length a row is estimated at when no row of its column is formatted.
constexpr int kDefaultVerseLength = 150;

bool chapterBefore(const VerseParam& a, qint64 book, qint64 chapter)
{
    return a.book < book || (a.book == book && a.chapter < chapter);
}

/// The first row whose chapter is not before (book, chapter); the row count when none.
int chapterLowerBound(MyBibleDb& bible, qint64 book, qint64 chapter)
{
    int lo = 0;
    int hi = bible.getItemRowCount();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (chapterBefore(bible.getVerseParam(mid), book, chapter))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

/// The first row after the chapter (book, chapter); the row count when none.
int chapterUpperBound(MyBibleDb& bible, qint64 book, qint64 chapter)
{
    int lo = 0;
    int hi = bible.getItemRowCount();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        const VerseParam v = bible.getVerseParam(mid);
        if (chapterBefore(v, book, chapter) || (v.book == book && v.chapter == chapter))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

/// What the reading panel says when no Bible is installed.
QString noBibleText()
{
    // The download site's own catalogue says how many modules there are; the
    // notice promises none.
    return MyUtil::fordit2(QStringLiteral("No Bible is installed.")) + QStringLiteral("<br><br>")
        + MyUtil::fordit2(QStringLiteral("You can download and install Bible translations and dictionaries on the "
                                         "Download screen."))
        + QStringLiteral("<br><br>") + MyUtil::fordit2(QStringLiteral("Directory")) + QStringLiteral(": ")
        + MyDbUtil::getDatabasePath();
}

/// Why a translation has no such chapter.
QString missingChapterText(MyBibleDb& first)
{
    QString key = QStringLiteral("This_version_does_not_contain_this_verse_");
    if (first.getFirstBook() >= 40)
        key = QStringLiteral("This_translation_is_a_New_Testament_only_");
    else if (first.getFirstBook() < 40 && first.getLastBook() < 40)
        key = QStringLiteral("This_translation_is_an_Old_Testament_only_");
    return MyUtil::fordit2(key);
}

/// With several translations the verses break no lines; one under another only
/// the first translation shows titles, side by side none (the rows stay level).
void prepareFormatsForMode(MyBibleTextFormat* const (&formats)[4], int mode)
{
    for (int i = 0; i < 4; ++i) {
        MyBibleTextFormat* format = formats[i];
        if (!format)
            continue;
        format->setVerseLineBreak(false);
        if (mode != 0) {
            format->setKeepLineBreaks(false);
            if (mode == 2 || i > 0)
                format->setDisplayTitles(false);
        }
    }
}

/// The chapter's rows as the table lists them; returns the row of the verse shown first.
int readChapterRows(MyBibleHtmlTable& table, FillRows& out, const QString& code, qint64 book, qint64 chapter,
                    qint64 verse)
{
    auto rows = table.getChapterVerseParams(static_cast<int>(book), static_cast<int>(chapter),
                                            static_cast<int>(verse));
    int targetRow = 0;
    for (int r = 0; r < rows->getRowCount(); ++r) {
        FillRows::Row row;
        row.book = rows->getIntegerValueAt(r, MySearchDataStore::COL_BOOK).value_or(0);
        row.chapter = rows->getIntegerValueAt(r, MySearchDataStore::COL_CHAPTER).value_or(0);
        row.verse = rows->getIntegerValueAt(r, MySearchDataStore::COL_VERSE).value_or(0);
        row.rowId = rows->getIntegerValueAt(r, MySearchDataStore::COL_ROWID).value_or(-1);
        if (rows->getStringValueAt(r, MySearchDataStore::COL_DBTYPE) != code)
            row.rowId = -1;
        row.current = row.book == book && row.chapter == chapter && row.verse == verse;
        if (row.verse == verse && targetRow == 0)
            targetRow = r;
        out.rows.push_back(row);
    }
    return targetRow;
}

/// The rows formatted with the fill, and the text length the others are estimated at.
struct EagerRows {
    int from = 0;
    int to = 0;
    std::vector<std::array<std::shared_ptr<MyDocument>, 4>> docs;
    int estimatedLength[4] = {kDefaultVerseLength, kDefaultVerseLength, kDefaultVerseLength, kDefaultVerseLength};

    bool contains(int row) const { return row >= from && row < to; }
};

EagerRows formatEagerRows(FillRows& rows, int targetRow)
{
    EagerRows eager;
    eager.from = std::max(0, targetRow - 1);
    eager.to = std::min(int(rows.rows.size()), eager.from + kEagerRows);
    qsizetype lengthSum[4] = {0, 0, 0, 0};
    int lengthCount[4] = {0, 0, 0, 0};
    for (int r = eager.from; r < eager.to; ++r) {
        eager.docs.push_back(rows.format(rows.rows[r]));
        for (int i = 0; i < 4; ++i)
            if (const auto& doc = eager.docs.back()[i]) {
                lengthSum[i] += doc->getSpannableText()->toPlainText().size();
                ++lengthCount[i];
            }
    }
    for (int i = 0; i < 4; ++i)
        if (lengthCount[i] > 0)
            eager.estimatedLength[i] = int(lengthSum[i] / lengthCount[i]);
    return eager;
}

} // namespace

void MyStackBibleSubPanel::fillBibleWithOneChapter(qint64 book, qint64 chapter, qint64 verse, const QVariant& payload)
{
    // The keys that page and step through the text work at once after the chapter moved.
    const auto focusAfter = qScopeGuard([this] { focusText(); });
    auto& util = *myBiblePanelUtil;
    filledOnce = true;
    util.setChapterMode(true);
    if (book < 1)
        return;
    if (verse < 1)
        verse = 1;

    // Kept by the rows formatted later.
    auto keptTable = std::make_shared<MyBibleHtmlTable>();
    MyBibleHtmlTable& table = *keptTable;
    table.myInit(fillPanelStateOf(util), MyBiblePanelUtil::searchOf(payload));
    table.initBibleTextFormat(util.getSelectedBibleType(), util.getSelectedBibleType2(), util.getSelectedBibleType3(),
                              util.getSelectedBibleType4());
    if (!table.bibleDb) {
        // The way to the download site that the notice speaks of.
        auto download = std::make_shared<MyButtonBlue>();
        download->id = QStringLiteral("noBibleDownloadButton");
        download->text = MyUtil::fordit2(QStringLiteral("Download"));
        download->layout_width = View::WRAP_CONTENT;
        download->setLayoutMargin(10, 0, 10, 10);
        download->setOnClickListener([] { AppUIUtil::openDownloadWindow(); });
        readingLayout->setText(noBibleText(), download);
        VerseParam shown = util.getCurrentVerse();
        shown.book = book;
        shown.chapter = chapter;
        shown.verse = verse;
        util.setCurrentVerse(shown);
        return;
    }
    MyBibleDb& first = *table.bibleDb;
    table.removeByChapter(static_cast<int>(book), static_cast<int>(chapter), 1);
    const int lastVerse = first.getLastVerse(book, chapter);
    if (lastVerse != -1 && verse > lastVerse)
        verse = lastVerse;

    const QString code = first.getBibleModuleCode();
    const VerseParam target(book, chapter, verse, code, payload);
    if (util.getCurrentVerse().equals(target) && !refillNeeded)
        return;
    refillNeeded = false;
    if (!fillReuse)
        fillReuse = std::make_shared<FillReuse>();
    auto previousViews = std::move(fillReuse->views);
    fillReuse->views.clear();
    if (fillReuse->table)
        fillReuse->table->rows = MyVector<std::shared_ptr<TableRowA>>();
    // Emptied without touching the widgets: the new children replace the
    // old ones at once at the end, and widgets kept by both stay in place.
    readingLayout->children = ViewList();
    readingLayout->lazyTextLayout = true;
    if (util.getCurrentVerse().book > 0 &&
        (util.getCurrentVerse().book != book || util.getCurrentVerse().chapter != chapter)) {
        // The bars over the text act on a verse of the chapter they opened over.
        MyQuickPopupWindow::closeLastMyQuickPopupWindow();
        if (myHighlightUtil)
            myHighlightUtil->closeHighlightPopupWindow();
    }
    util.setCurrentVerse(target);

    // A chapter whose numbering does not start at verse 1 is still the chapter.
    if (lastVerse == -1) {
        readingLayout->setText(missingChapterText(first));
        return;
    }

    const int mode = table.parallelType;
    MyBibleTextFormat* formats[4] = {table.bibleTextFormat.get(), table.bibleTextFormat2.get(),
                                     table.bibleTextFormat3.get(), table.bibleTextFormat4.get()};
    std::shared_ptr<MyBibleDb> modules[4] = {table.bibleDb, table.bibleDb2, table.bibleDb3, table.bibleDb4};
    prepareFormatsForMode(formats, mode);

    util.setCurrentViewIndex(0);
    if (!fillReuse->table) {
        fillReuse->table = std::make_shared<TableLayout>();
        fillReuse->table->columnWidth = TableLayout::ColumnWidth::Flexible;
        fillReuse->table->layout_width = View::MATCH_PARENT;
        // A long chapter holds widgets only for the verses near the screen.
        fillReuse->table->virtualRows = true;
    }
    auto tableLayout = fillReuse->table;
    FillViews views(readingLayout, std::move(previousViews));
    ViewList shown;
    std::shared_ptr<MyBibleDictText> scrollTarget;
    std::shared_ptr<MyBibleDictText> keptView;
    int viewCount = 0;
    auto fillRows = std::make_shared<FillRows>();
    fillRows->owner = weak_from_this();
    fillRows->table = keptTable;
    const EagerRows eager = formatEagerRows(*fillRows, readChapterRows(table, *fillRows, code, book, chapter, verse));

    // A reused view goes through several setters: its widget is brought in line once, at the end.
    std::optional<View::UpdateBatch> batch(std::in_place);
    for (int r = 0; r < int(fillRows->rows.size()); ++r) {
        FillRows::Row& row = fillRows->rows[r];
        const int rowBook = row.book;
        const int rowChapter = row.chapter;
        const int rowVerse = row.verse;
        // The running index counts verse views, several per row in modes 1 and 2.
        if (row.current)
            util.setCurrentViewIndex(viewCount);
        const bool formatted = eager.contains(r);

        std::shared_ptr<MyBibleDictText> firstView;
        auto tableRow = std::make_shared<TableRowA>();
        for (int i = 0; i < 4; ++i) {
            if (!formats[i] || !modules[i])
                continue;
            if (mode == 0 && i > 0)
                break;
            auto view = views.take(formatted ? eager.docs[r - eager.from][i] : nullptr,
                                   modules[i]->getBibleModuleCode(), rowBook, rowChapter, rowVerse);
            if (!formatted) {
                row.views[i] = view;
                view->setPendingText(fillRows, r, eager.estimatedLength[i]);
            }
            ++viewCount;
            if (!firstView)
                firstView = view;
            if (m_keepPlace && !keptView && rowVerse == m_keepPlace->verse && rowChapter == m_keepPlace->chapter &&
                rowBook == m_keepPlace->book && view->moduleCode == m_keepPlace->moduleCode)
                keptView = view;
            if (mode == 0) {
                shown.add(view);
            } else if (mode == 1) {
                tableLayout->rows.add(std::make_shared<TableRowA>(ViewList{view}));
            } else {
                tableRow->children.add(view);
            }
        }
        if (mode == 2 && !tableRow->children.empty())
            tableLayout->rows.add(tableRow);
        if (rowVerse == verse && firstView && !scrollTarget)
            scrollTarget = firstView;
    }

    int topGap = 5;
    if (keptView) {
        scrollTarget = keptView;
        topGap = m_keepPlace->top;
    }
    tableLayout->keepBuilt = scrollTarget;
    auto footerDoc = std::make_shared<MyDocument>();
    footerDoc->initDefaults(formats[0]->normalStyle());
    table.makeFooter(*footerDoc);
    auto footer = views.take(footerDoc, QString(), 0, 0, 0);
    footer->gravity = QStringLiteral("center|");
    batch.reset();
    fillReuse->views = views.taken();
    if (mode == 0)
        shown.add(footer);
    else
        tableLayout->rows.add(std::make_shared<TableRowA>(ViewList{footer}));
    if (tableLayout->getChildCount() > 0)
        shown.add(tableLayout);
    if (!fillReuse->blankLine) {
        fillReuse->blankLine = std::make_shared<TextView>();
        fillReuse->blankLine->setText(QStringLiteral("\n"));
    }
    // The table's rows were replaced, its cells are in line already.
    if (ViewWidget* tableWidget = tableLayout->widget(); tableWidget && tableLayout->getChildCount() > 0)
        tableWidget->rebuild(false);
    readingLayout->children = std::move(shown);
    // The one widget update of the fill.
    readingLayout->addView(fillReuse->blankLine);
    readingLayout->childrenInLine();
    readingLayout->lazyFocus = scrollTarget;

    const QString selection = util.getSelectedParallelType();
    VerseParam windowEntry = util.getCurrentVerse();
    windowEntry.moduleCode = selection;
    AppUIUtil::addWindowHistory(windowEntry);
    AppUIUtil::bibleChapterChanged();
    MyLastUsedBible::getInstance()->addLastUsedBibleType(selection);
    if (scrollTarget)
        textPaneScrollToMyView(scrollTarget, true, topGap);
    fillParallelTabTitle();
    if (mainPanel->state)
        mainPanel->state->redraw();
    readingLayout->requestLazyLayoutScreenFirst();
}

void MyStackBibleSubPanel::fillBibleWithOneChapter2()
{
    const VerseParam& v = myBiblePanelUtil->getCurrentVerse();
    fillBibleWithOneChapter(std::max<qint64>(1, v.book), std::max<qint64>(1, v.chapter), std::max<qint64>(1, v.verse),
                            v.payload);
}

void MyStackBibleSubPanel::fillBibleWithOneChapterWithLast()
{
    auto db = AppUtil::getSysDataDb();
    const auto read = [&](const char* key, int def) {
        const int n = MyUtil::stringToInt(db->getProperty(QString::fromLatin1(key)), 0);
        return n == 0 ? def : n;
    };
    fillBibleWithOneChapter(read("LAST_BOOK", 43), read("LAST_CHAPTER", 1), read("LAST_VERSE", 1));
}

std::optional<VerseParam> MyStackBibleSubPanel::nextChapterOf(MyBibleDb& bible, const VerseParam& current)
{
    const int count = bible.getItemRowCount();
    if (count == 0)
        return std::nullopt;
    // Found by position among the rows, so a missing verse or chapter cannot
    // send the step back to an earlier chapter.
    const int after = chapterUpperBound(bible, current.book, current.chapter);
    if (after < count) {
        const VerseParam next = bible.getVerseParam(after);
        return VerseParam(next.book, next.chapter, next.verse);
    }
    const VerseParam last = bible.getVerseParam(count - 1);
    if (last.book == current.book && last.chapter == current.chapter && last.verse > current.verse)
        return VerseParam(last.book, last.chapter, last.verse);
    return std::nullopt;
}

std::optional<VerseParam> MyStackBibleSubPanel::prevChapterOf(MyBibleDb& bible, const VerseParam& current)
{
    const int count = bible.getItemRowCount();
    if (count == 0)
        return std::nullopt;
    const int start = chapterLowerBound(bible, current.book, current.chapter);
    if (start > 0) {
        const VerseParam before = bible.getVerseParam(start - 1);
        return VerseParam(before.book, before.chapter, 1);
    }
    const VerseParam first = bible.getVerseParam(0);
    if (first.book == current.book && first.chapter == current.chapter && current.verse > first.verse)
        return VerseParam(current.book, current.chapter, 1);
    return std::nullopt;
}

void MyStackBibleSubPanel::copyMarkedText()
{
    if (readingLayout->hasMarks()) {
        QApplication::clipboard()->setText(readingLayout->markedText());
        return;
    }
    if (auto* text = qobject_cast<MyBibleDictTextWidget*>(QApplication::focusWidget()))
        text->copySelection();
}

void MyStackBibleSubPanel::focusText()
{
    focusTextWhenShown(m_textArea.data(), 20);
}

void MyStackBibleSubPanel::focusTextWhenShown(QWidget* textArea, int tries)
{
    QPointer<QWidget> area = textArea;
    MyUtil::postDelayed(
        area,
        [area, tries] {
            if (!area || MyModalRoute::topRoute(area->window()))
                return;
            // At start the window shows after the first chapter is filled.
            if (!area->isVisible()) {
                if (tries > 0)
                    focusTextWhenShown(area, tries - 1);
                return;
            }
            QWidget* focus = QApplication::focusWidget();
            // Typing elsewhere (a search field of the side panel) keeps its focus.
            if (focus && !area->window()->isAncestorOf(focus))
                return;
            if (focus && (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus)))
                return;
            if (auto* scroll = area->findChild<QAbstractScrollArea*>())
                scroll->setFocus(Qt::OtherFocusReason);
        },
        tries == 20 ? 0 : 100);
}

void MyStackBibleSubPanel::operation_BIBLE_NEXT_CHAPTER() { stepChapter(true); }

void MyStackBibleSubPanel::operation_BIBLE_PREV_CHAPTER() { stepChapter(false); }

void MyStackBibleSubPanel::stepChapter(bool next)
{
    auto& util = *myBiblePanelUtil;
    if (!util.getChapterMode())
        return;
    auto bible = util.getSelectedBible();
    if (!bible)
        return;
    myScrollUtil->stopScroll();
    const auto target =
        next ? nextChapterOf(*bible, util.getCurrentVerse()) : prevChapterOf(*bible, util.getCurrentVerse());
    if (!target)
        return;
    // Paging through chapters is not a visit of its own in the history.
    util.setHistoryRecording(false);
    try {
        fillBibleWithOneChapter(target->book, target->chapter, next ? target->verse : 1,
                                util.getCurrentVerse().payload);
    } catch (...) {
        util.setHistoryRecording(true);
        throw;
    }
    util.setHistoryRecording(true);
}

void MyStackBibleSubPanel::refreshVerse(std::optional<int> book, std::optional<int> chapter, std::optional<int> verse)
{
    const VerseParam& v = myBiblePanelUtil->getCurrentVerse();
    refreshVerse2(book.value_or(static_cast<int>(v.book)), chapter.value_or(static_cast<int>(v.chapter)),
                  verse.value_or(static_cast<int>(v.verse)), {});
}

void MyStackBibleSubPanel::refreshVerse2(int book, int chapter, int verse, QList<int> rowIds)
{
    // New marks change the verses' heights: the reader's line is put back where it was.
    const auto place = placeAtTop();
    auto& util = *myBiblePanelUtil;
    const auto view = readingLayout->getBibleDictText();
    if (!view)
        return;
    // The callers count rows in the first translation, whichever column was acted in.
    auto bible = getSelectedBible();
    if (!bible)
        bible = std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(view->moduleCode));
    if (!bible)
        return;
    const int requested = bible->searchStartRowID(book, chapter, verse);
    if (requested >= 0 && !rowIds.contains(requested))
        rowIds.append(requested);
    for (const int rowId : rowIds) {
        const VerseParam row = bible->getVerseParam(rowId);
        MyBibleHtmlTable table;
        table.myInit(fillPanelStateOf(util), MyBiblePanelUtil::searchOf(util.getCurrentVerse().payload));
        table.initBibleTextFormat(util.getSelectedBibleType(), util.getSelectedBibleType2(),
                                  util.getSelectedBibleType3(), util.getSelectedBibleType4());
        if (!table.bibleTextFormat)
            continue;
        MyBibleTextFormat* formats[4] = {table.bibleTextFormat.get(), table.bibleTextFormat2.get(),
                                         table.bibleTextFormat3.get(), table.bibleTextFormat4.get()};
        std::shared_ptr<MyBibleDb> modules[4] = {table.bibleDb, table.bibleDb2, table.bibleDb3, table.bibleDb4};
        for (auto* format : formats)
            if (format)
                format->setDisplayTitles(true);
        formats[0]->setOnlyShortVerseNumber(true);
        formats[0]->setVerseNumberDelimiterBefore(QStringLiteral(" "));
        formats[0]->setVerseNumberDelimiterAfter(QStringLiteral(""));
        if (table.parallelType != 0) {
            for (int i = 0; i < 4; ++i) {
                if (!formats[i])
                    continue;
                formats[i]->setKeepLineBreaks(false);
                if (table.parallelType == 2 || i > 0)
                    formats[i]->setDisplayTitles(false);
                formats[i]->setIncludeTranslationName(true);
            }
        }
        // A mark belongs to the verse, not to one translation: every column shown is redrawn.
        std::shared_ptr<MyDocument> docs[4];
        for (int i = 0; i < 4; ++i) {
            if (!formats[i] || (i > 0 && table.parallelType == 0))
                continue;
            docs[i] = std::make_shared<MyDocument>();
            docs[i]->initDefaults(formats[i]->normalStyle());
        }
        table.initBibleTextFormatDocFromFull(docs[0], docs[1], docs[2], docs[3]);
        const bool current = row.book == book && row.chapter == chapter && row.verse == verse;
        for (int i = 0; i < 4; ++i) {
            if (!docs[i])
                continue;
            formats[i]->setVerseLineBreak(false);
            const std::shared_ptr<MyBibleDb> module = modules[i] ? modules[i] : bible;
            const QString code = table.parallelType == 0 ? view->moduleCode : module->getBibleModuleCode();
            // A translation may stand in two columns: each column redraws its own text.
            int occurrence = 0;
            for (int j = 0; j < i; ++j)
                occurrence += docs[j] && (modules[j] ? modules[j] : bible)->getBibleModuleCode() == code;
            auto target =
                readingLayout->getBibleDictTextFromVerse(static_cast<int>(row.book), static_cast<int>(row.chapter),
                                                         static_cast<int>(row.verse), code, occurrence);
            const int moduleRow = module->searchStartRowID(row.book, row.chapter, row.verse);
            if (!target || moduleRow < 0)
                continue;
            formats[i]->bibleText(true, module, moduleRow, current);
            target->myInit(docs[i]);
        }
    }
    if (mainPanel->state)
        mainPanel->state->redraw();
    if (place)
        putPlaceBack(*place);
}

void MyStackBibleSubPanel::putPlaceBack(const TopPlace& place)
{
    const auto kept =
        readingLayout->getBibleDictTextFromVerse(place.book, place.chapter, place.verse, place.moduleCode);
    auto* area = m_textArea ? m_textArea->findChild<QAbstractScrollArea*>() : nullptr;
    if (!kept || !area)
        return;
    QScrollBar* bar = area->verticalScrollBar();
    const int from = bar->value();
    // The redrawn verses come back with estimated heights, and laying them out keeps whatever verse
    // starts on screen in place, not the reader's line: the bar is set at once, not after a frame,
    // and again until the laid-out text holds the place.
    for (int i = 0; i < 8; ++i) {
        readingLayout->runLazyLayout();
        const auto origin = textScrollView->getDrawingRect();
        const auto r = kept->getDrawingRect();
        if (!origin || !r)
            return;
        const int off = r->top() - origin->top() - place.top;
        const int want = bar->value() + off;
        bar->setValue(want);
        if (off == 0 || bar->value() != want)
            break;
    }
    // The reader's line has not moved: the current verse stays when the text comes to rest.
    if (bar->value() != from)
        m_scrolledToVerseAt = bar->value();
    if (mainPanel->state)
        mainPanel->state->redraw();
}

void MyStackBibleSubPanel::textPaneScrollToMyView(const std::shared_ptr<MyBibleDictText>& view, bool immediate,
                                                  int topGap)
{
    MyUtil::post([this, view, immediate, topGap] {
        try {
            if (!view)
                return;
            view->key = view->key ? view->key : std::make_shared<GlobalKey>();
            std::weak_ptr<MyStackBibleSubPanel> weak = weak_from_this();
            MyUtil::postDelayed(
                [weak, view, immediate, topGap] {
                    if (auto self = weak.lock())
                        self->scrollToMyView(view, immediate, topGap);
                },
                50);
            printCurrentVerseName();
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    });
}

void MyStackBibleSubPanel::scrollToMyView(const std::shared_ptr<MyBibleDictText>& view, bool immediate, int topGap)
{
    try {
        if (!view)
            return;
        // The text at the verse takes its real height first: measured by
        // estimate, the verse would move away from where it is sent.
        readingLayout->runLazyLayout();
        const auto scrollRect = textScrollView->getDrawingRect();
        const auto viewRect = view->getDrawingRect();
        if (viewRect && (viewRect->top() != 0 || viewRect->bottom() != 0) && scrollRect) {
            int target = textScrollView->getScrollY() + viewRect->top() - scrollRect->top() - topGap;
            target = std::min(std::max(target, 0), textScrollView->getScrollBottomPos());
            scrollRetryCount = 0;
            m_scrolledToVerseAt = target;
            if (immediate)
                textScrollView->scrollTo(target);
            else
                textScrollView->smoothScrollTo(target);
            if (mainPanel->state)
                mainPanel->state->redraw();
            return;
        }
        ++scrollRetryCount;
        if (scrollRetryCount < 5) {
            std::weak_ptr<MyStackBibleSubPanel> weak = weak_from_this();
            MyUtil::postDelayed(
                [weak, view, immediate, topGap] {
                    if (auto self = weak.lock())
                        self->scrollToMyView(view, immediate, topGap);
                },
                100);
        } else {
            scrollRetryCount = 0;
        }
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

void MyStackBibleSubPanel::printCurrentVerseName()
{
    const VerseParam& v = myBiblePanelUtil->getCurrentVerse();
    setTitleVerseText(MyBookUtil::getBookVerseName(v.book, v.chapter, v.verse));
}

void MyStackBibleSubPanel::paintStartOfVerse(int index, bool select)
{
    if (!select)
        return;
    auto& util = *myBiblePanelUtil;
    util.setCurrentViewIndex(index);
    if (auto view = readingLayout->getBibleDictTextFromIndex(index)) {
        VerseParam shown = util.getCurrentVerse();
        shown.book = view->book;
        shown.chapter = view->chapter;
        shown.verse = view->verse;
        shown.moduleCode = view->moduleCode;
        util.setCurrentVerse(shown);
    }
}
