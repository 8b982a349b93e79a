/*
 * Fills a grouped list of Bible verses and formats the text of a verse only when its row is asked
 * for. In the plain mode each child holds the index of a row in the shared result table; in the
 * paged mode the children are slots that a reader fills a page at a time, appending rows to the
 * table as it goes. A child's title goes through rowOf to a table row, then through getSourceDSDb
 * and formatVerse, and the result is kept in the row. Groups may also be counted late, and every
 * access that needs their size passes through count().
 */
#include "bookmark/MyVerseListAdapter.h"

#include "bible/MyBibleDictTextUtilToolTip.h"
#include "bible/MyBiblePanelUtil.h"
#include "bible/VerseParam.h"
#include "db/MyBibleDb.h"
#include "prgutil/MyDbUtil.h"
#include "search/MySearchDataStore.h"
#include "textstyle/MyBibleTextFormat.h"
#include "textstyle/MyDocument.h"
#include "uiutil/MyExpandableDatastore.h"
#include "uiutil/MyExpandableListView.h"
#include "uiutil/MyExpandableListViewWidget.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/ListViewWidget.h"
#include "uiutilandroid/TextView.h"
#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "util/LegacyExtensions.h"
#include "util/StringBuilder.h"

#include <QAbstractScrollArea>
#include <QHash>

namespace {

/// The row of the verse in the Bible, or -1 when the Bible lacks it.
int verseRow(MyBibleDb& bible, int book, int chapter, int verse)
{
    // The row found is compared with the verse asked for, so that a row holding another verse is
    // not taken for it: asked for 3:16, a row that holds 3:17 gives -1.
    const int row = bible.searchStartRowID(book, chapter, verse);
    if (row < 0)
        return -1;
    const VerseParam found = bible.getVerseParam(row);
    return found.book == book && found.chapter == chapter && found.verse == verse ? row : -1;
}

/// Rows read at a time: about two screenfuls.
constexpr int kPage = 40;

// Compares with the exact type that formatVerse puts into its result; a pointer to a non-const
// span would not be recognised as formatted.
bool isStyled(const QVariant& v) { return v.metaType() == QMetaType::fromType<std::shared_ptr<const StyledSpan>>(); }

} // namespace

MyVerseListAdapter::MyVerseListAdapter(MyExpandableListView* view) : MyExpandableListAdapter(view) {}

MyVerseListAdapter::~MyVerseListAdapter() noexcept = default;

void MyVerseListAdapter::setAndGroupDataStore(std::shared_ptr<MyBibleDb> bible, std::shared_ptr<MySearchDataStore> rows,
                                              const QString& groupColumn,
                                              const std::function<QString(const QVariant&, int)>& titleOf)
{
    clear();
    bibleDb = std::move(bible);
    table = std::move(rows);
    if (!table)
        return;
    // Without the column the table stays set but the list has no groups.
    const int column = table->getColumnNumber(groupColumn);
    if (column < 0)
        return;
    // The hash has no order of its own, so the values are also listed as they first occur. Rows
    // with the values 5, 3, 5 give a group 5 with rows 0 and 2, then a group 3 with row 1. Values
    // with the same text share a group.
    QList<QVariant> values;
    QHash<QString, QList<int>> members;
    const int rowCount = table->getRowCount();
    for (int row = 0; row < rowCount; ++row) {
        const QVariant value = table->getValueAt2(row, column);
        const QString key = value.toString();
        auto it = members.find(key);
        if (it == members.end()) {
            values << value;
            it = members.insert(key, {});
        }
        it->append(row);
    }
    for (const QVariant& value : values) {
        const QList<int>& children = members[value.toString()];
        const int group = addGroup(titleOf(value, int(children.size())));
        // A list of many verses: the child rows are made whole, not cell by cell.
        const std::shared_ptr<MyDataStore> childDS = groupDS->getChildrenDS(group);
        // The row needs a slot for each column before the two cells below are written by index.
        const int width = childDS->getColumnCount();
        for (int row : children) {
            auto child = std::make_shared<MyDataRow>();
            child->list.resize(width);
            child->list[MyExpandableDatastore::CHILD_OBJ] = QVariant(row);
            child->list[MyExpandableDatastore::CHILD_IMAGE] = QVariant(-1);
            childDS->addRow(std::move(child));
        }
    }
}

void MyVerseListAdapter::setDataStoreAsIs(std::shared_ptr<MyBibleDb> bible, std::shared_ptr<MySearchDataStore> rows)
{
    // Unlike the setters that build groups, this one does not call clear(): present groups and the
    // paged mode stay as they are. A caller that comes from a paged list has to clear first, or
    // rowOf would go on using the old slots.
    bibleDb = std::move(bible);
    table = std::move(rows);
}

void MyVerseListAdapter::setPagedGroups(std::shared_ptr<MyBibleDb> bible, const QList<std::pair<QString, int>>& groups,
                                        PageReader reader)
{
    clear();
    bibleDb = std::move(bible);
    // The table starts empty and grows in the order in which pages are read, so a row number says
    // nothing about the place in the list.
    table = std::make_shared<MySearchDataStore>();
    m_reader = std::move(reader);
    m_paged = true;
    m_pagedRows.reserve(size_t(groups.size()));
    for (const auto& [title, count] : groups) {
        addGroup(title);
        // A slot of -1 is a verse not read yet: a count of 3 gives three of them, and a negative
        // count gives an empty group.
        m_pagedRows.emplace_back(size_t(std::max(count, 0)), -1);
    }
}

void MyVerseListAdapter::setPagedGroupsCountedLater(std::shared_ptr<MyBibleDb> bible, int groupCount,
                                                    GroupCounter counter, GroupTitler titleOf, PageReader reader)
{
    // The groups start with empty titles and no slots. The counter and the titler must be stored
    // after this call, because it runs clear(), which drops both.
    setPagedGroups(std::move(bible), QList<std::pair<QString, int>>(std::max(groupCount, 0)), std::move(reader));
    m_counter = std::move(counter);
    m_titleOf = std::move(titleOf);
    m_countedTitles.assign(m_pagedRows.size(), std::nullopt);
}

void MyVerseListAdapter::setPagedGroupsCountedLater(std::shared_ptr<MyBibleDb> bible, const QStringList& titles,
                                                    GroupCounter counter, PageReader reader)
{
    QList<std::pair<QString, int>> groups;
    for (const QString& title : titles)
        groups.append({title, 0});
    // No titler is set here, so getGroupTitle takes the titles from the base class and drawing a
    // heading does not start a count.
    setPagedGroups(std::move(bible), groups, std::move(reader));
    m_counter = std::move(counter);
    m_countedTitles.assign(m_pagedRows.size(), std::nullopt);
}

int MyVerseListAdapter::count(int group, int atMost)
{
    // The 0 also covers lists whose counts were given at the start; getChildrenCount therefore
    // reads the size of the slots and not this result.
    if (!m_counter || group < 0 || group >= int(m_countedTitles.size()))
        return 0;
    // Once counted, the size of the slots is the answer, which takes removed children into account
    // without asking the counter again.
    if (m_countedTitles[size_t(group)])
        return int(m_pagedRows[size_t(group)].size());
    // With atMost 10, a result of 7 is complete and is kept, while a result of 10 may stand for 50
    // verses and is only returned. A negative atMost asks for the full count, which is always
    // kept.
    const int n = std::max(m_counter(group, atMost), 0);
    // A count that stopped at the limit may be short: the group is counted again when shown.
    if (atMost >= 0 && n >= atMost)
        return n;
    // The slots and the title are set together. Without a titler the title is an empty string,
    // which still marks the group as counted.
    m_pagedRows[size_t(group)].assign(size_t(n), -1);
    // The title keeps the count it was made with, as the titles given whole do.
    m_countedTitles[size_t(group)] = m_titleOf ? m_titleOf(group, n) : QString();
    return n;
}

void MyVerseListAdapter::readPage(int group, int child)
{
    auto& rows = m_pagedRows[size_t(group)];
    // Pages begin at multiples of kPage. In a group of 100, child 95 gives first 80 and a count of
    // 20, the rest of the group.
    const int first = child - child % kPage;
    const int count = std::min<int>(kPage, int(rows.size()) - first);
    const QList<VerseRow> read = m_reader ? m_reader(group, first, count) : QList<VerseRow>();
    // A reader that returns fewer verses leaves the remaining slots at -1, and verses beyond the
    // count are ignored.
    for (int i = 0; i < read.size() && i < count; ++i) {
        // A page can be partly filled, since removing a child moves the later slots forward: after
        // 40 rows are read and child 5 is removed, slots 0 to 38 are filled and 39 is not. Filled
        // slots keep their rows, and with them the texts already formatted. The reader is asked by
        // the positions after the removal.
        if (rows[size_t(first + i)] >= 0)
            continue;
        const VerseRow& v = read[i];
        rows[size_t(first + i)] = table->addRow2(v.code, v.rowId, QString(), v.book, v.chapter, v.verse, v.tag);
    }
}

std::shared_ptr<MySearchDataStore> MyVerseListAdapter::wholeTable()
{
    if (m_paged)
        for (int g = 0; g < int(m_pagedRows.size()); ++g)
            for (int c = 0; c < getChildrenCount(g); c += kPage)
                rowOf(g, c);
    return table;
}

int MyVerseListAdapter::rowCount()
{
    if (!m_paged)
        return table ? table->getRowCount() : 0;
    // The table cannot tell the number here, as it holds just the rows read so far. Groups counted
    // later are counted in full by this loop.
    int n = 0;
    for (int g = 0; g < int(m_pagedRows.size()); ++g)
        n += getChildrenCount(g);
    return n;
}

bool MyVerseListAdapter::hasFewerRowsThan(int limit)
{
    if (!m_paged)
        return rowCount() < limit;
    // With limit 100 and groups of 60 and 70 verses, the first adds 60 and the second is asked for
    // at most 40; the sum reaches 100, so the answer is false and no further group is counted.
    int n = 0;
    // A group not counted yet is counted only as far as the answer needs.
    for (int g = 0; g < int(m_pagedRows.size()) && n < limit; ++g)
        n += m_counter ? count(g, limit - n) : getChildrenCount(g);
    return n < limit;
}

void MyVerseListAdapter::removeChild(int group, int child)
{
    if (!m_paged) {
        removeChildren2(group, child);
        return;
    }
    // The check on the child count also counts a group counted later, so its slots exist before
    // one is erased.
    if (group < 0 || group >= int(m_pagedRows.size()) || child < 0 || child >= getChildrenCount(group))
        return;
    // Only the slot goes. The table row stays, because removing it would shift the row numbers
    // held by the other slots.
    auto& rows = m_pagedRows[size_t(group)];
    rows.erase(rows.begin() + child);
}

int MyVerseListAdapter::getChildrenCount(int group)
{
    if (!m_paged)
        return MyExpandableListAdapter::getChildrenCount(group);
    if (group < 0 || group >= int(m_pagedRows.size()))
        return 0;
    // Asks for the full count. The result is not used: it is 0 for a list without a counter, whose
    // slots were sized by setPagedGroups.
    count(group, -1);
    return int(m_pagedRows[size_t(group)].size());
}

QVariant MyVerseListAdapter::getGroupTitle(int group)
{
    if (m_paged && m_titleOf && group >= 0 && group < int(m_countedTitles.size())) {
        // A full count always stores a title, so the optional read below has a value.
        count(group, -1);
        return *m_countedTitles[size_t(group)];
    }
    return MyExpandableListAdapter::getGroupTitle(group);
}

ViewWidget* MyVerseListAdapter::getGroupView(int group, ViewState* state)
{
    // Book and kind names are plain text: a plain label lays out several
    // times faster than a styled document, and the tiles are laid out anew
    // at every width the opening panel passes through.
    const QVariant title = getGroupTitle(group);
    const QString text = MyExpandableDatastore::textOf(title);
    // The short way is only for a plain string without a badge. A '<' or '&' may begin a tag or an
    // entity, so such titles go to the base class.
    if (groupBadgeVisible || title.metaType().id() != QMetaType::QString || text.contains(QLatin1Char('<')) ||
        text.contains(QLatin1Char('&')))
        return MyExpandableListAdapter::getGroupView(group, state);
    auto rowLayout = std::make_shared<LinearLayout>();
    auto textView = std::make_shared<TextView>();
    textView->textSize = groupFontSize == -1 ? SpecUtil::getIconFontSize() : groupFontSize;
    textView->textColor = LegacyExtensions::toColor(
        groupTextColor == -1 ? FontProperty::getProgramForeground() : quint32(groupTextColor));
    textView->setText(text);
    return layout_expandable_group(state, rowLayout.get(), textView.get());
}

QVariant MyVerseListAdapter::getChildImageId(int group, int child)
{
    // Paged groups add no child rows to the base class's store, so there is nothing to ask it for.
    return m_paged ? QVariant(-1) : MyExpandableListAdapter::getChildImageId(group, child);
}

void MyVerseListAdapter::clear()
{
    // Groups, slots, callbacks and counted titles go together, as they share the same group
    // indexes. The list's Bible is left; the setters that call this assign it afterwards.
    removeAll();
    table.reset();
    m_format.reset();
    m_reader = nullptr;
    m_paged = false;
    m_pagedRows.clear();
    m_counter = nullptr;
    m_titleOf = nullptr;
    m_countedTitles.clear();
    clearLastClickedPositions();
}

void MyVerseListAdapter::clearTextCache()
{
    // Both steps are needed: a text left in the table would be returned by getChildTitle as it is,
    // and the formatter keeps its styles between rows. The row numbers stay, so no page has to be
    // read again.
    if (table)
        table->clearTextCache();
    m_format.reset();
}

MyBibleTextFormat& MyVerseListAdapter::format()
{
    if (!m_format) {
        // The list's own size, a little below the Bible text's, and only the
        // words: numbers, codes and notes belong to the reading panel.
        m_format = std::make_unique<MyBibleTextFormat>(MyBibleDictTextUtilToolTip::mainBiblePanelUtil(), -3);
        m_format->setDisplayBibleStrongNumbers(false);
        m_format->setDisplayBibleMorph(false);
        m_format->setDisplayBibleCrossReference(false);
        m_format->setDisplayFootnotes(false);
        m_format->setVerseOnNewLine(false);
        m_format->setIncludeTranslationName(true);
    }
    return *m_format;
}

int MyVerseListAdapter::rowOf(int group, int child)
{
    // The check comes before the slots are indexed, since getChildrenCount is what creates them
    // for a group counted later.
    if (group < 0 || child < 0 || group >= getGroupCount() || child >= getChildrenCount(group))
        return -1;
    if (m_paged) {
        // The slot is read again after the page is loaded; it is still -1 when the reader had no
        // verse for it.
        if (m_pagedRows[size_t(group)][size_t(child)] < 0)
            readPage(group, child);
        return m_pagedRows[size_t(group)][size_t(child)];
    }
    // The child object may have been set by a caller, so one that is no number, or lies outside
    // the table, gives -1.
    bool ok = false;
    const int row = getChildObj(group, child).toInt(&ok);
    return ok && table && row >= 0 && row < table->getRowCount() ? row : -1;
}

std::shared_ptr<MyBibleDb> MyVerseListAdapter::getSourceDSDb(int row, bool fallback) const
{
    if (table && row >= 0 && row < table->getRowCount()) {
        // An empty code, or one that does not lead to a Bible, falls through to the list's Bible,
        // or to null without fallback.
        const QString code = table->getStringValueAt(row, QStringLiteral("DBTYPE"));
        if (!code.isEmpty())
            if (auto bible = std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(code)))
                return bible;
    }
    return fallback ? bibleDb : nullptr;
}

bool MyVerseListAdapter::nextLastClicked()
{
    int group = lastClickedGroup;
    int child = lastClickedChild;
    if (group < 0 || child < 0) {
        group = 0;
        child = 0;
    } else {
        ++child;
    }
    // Empty groups are stepped over: with groups of 2, 0 and 3 children, the place after (0, 1) is
    // (2, 0). At the end the last position stays as it was.
    while (group < getGroupCount()) {
        if (child < getChildrenCount(group)) {
            lastClickedGroup = group;
            lastClickedChild = child;
            return true;
        }
        ++group;
        child = 0;
    }
    return false;
}

MyVerseListAdapter::Place MyVerseListAdapter::keptPlace() const
{
    Place place;
    auto* self = const_cast<MyVerseListAdapter*>(this);
    // The open states are taken before the widget is looked at, so a list not on screen still
    // gives them and only firstInView stays empty.
    for (int g = 0; g < self->getGroupCount(); ++g)
        place.expanded.append(self->isGroupExpanded(g));
    auto* widget = listView ? dynamic_cast<MyExpandableListViewWidget*>(listView->widget()) : nullptr;
    ListViewWidget* rows = widget ? widget->listWidget() : nullptr;
    if (!rows || !widget->scrollArea() || !widget->isVisible())
        return place;
    QWidget* viewport = widget->scrollArea()->viewport();
    int best = -1;
    int bestTop = 0;
    for (int i : rows->builtRows()) {
        ViewWidget* row = rows->rowWidget(i);
        if (!row || !row->isVisible())
            continue;
        const int top = row->mapTo(viewport, QPoint(0, 0)).y();
        // Finds the topmost row whose upper edge is in view; one cut off at the top is passed
        // over. Tops of -12, 30 and 75 give the row at 30.
        if (top >= 0 && top < viewport->height() && (best < 0 || top < bestTop)) {
            best = i;
            bestTop = top;
        }
    }
    if (best >= 0) {
        auto [group, child] = widget->rowAt(best);
        // A negative child, from a row that is not a child, becomes the group's first child.
        place.firstInView = std::make_pair(group, std::max(child, 0));
    }
    return place;
}

void MyVerseListAdapter::restorePlace(const Place& place)
{
    if (!listView)
        return;
    const int groups = getGroupCount();
    // Groups are matched by index, which means something only when their number is the same.
    if (place.expanded.size() == groups)
        for (int g = 0; g < groups; ++g)
            setGroupExpanded(g, place.expanded[g]);
    if (!place.firstInView || groups == 0)
        return;
    // The place is held within the present list: child 7 of a group that now has children 0 to 6
    // becomes child 6. A closed or empty group has no child row to scroll to.
    const int group = std::min(place.firstInView->first, groups - 1);
    if (!isGroupExpanded(group) || getChildrenCount(group) == 0)
        return;
    listView->scrollToChild(group, std::min(place.firstInView->second, getChildrenCount(group) - 1));
}

void MyVerseListAdapter::showChild(int group, int child)
{
    if (!listView || group < 0 || child < 0)
        return;
    auto* widget = dynamic_cast<MyExpandableListViewWidget*>(listView->widget());
    ListViewWidget* rows = widget ? widget->listWidget() : nullptr;
    if (rows && widget->scrollArea() && widget->rowOfGroup(group) >= 0) {
        // The children follow their heading: with the heading at row 10, child 2 is row 13. A row
        // that is not built, or is only partly in view, leads to the scroll below.
        ViewWidget* row = rows->rowWidget(widget->rowOfGroup(group) + 1 + child);
        QWidget* viewport = widget->scrollArea()->viewport();
        if (row && row->isVisible() && viewport->rect().contains(QRect(row->mapTo(viewport, QPoint(0, 0)), row->size())))
            return;
    }
    listView->scrollToChild(group, child);
}

QVariant MyVerseListAdapter::getChildTitle(int group, int child)
{
    const int row = rowOf(group, child);
    if (row < 0)
        return m_paged ? QVariant(QString()) : MyExpandableListAdapter::getChildTitle(group, child);
    const QVariant cached = table->getValueAt(row, QStringLiteral("TEXT"));
    // An empty string means not formatted yet; any other text, such as the plain reference from
    // formatVerse, is returned as it is.
    if (isStyled(cached) || (cached.metaType().id() == QMetaType::QString && !cached.toString().isEmpty()))
        return cached;
    const int book = int(table->getIntegerValueAt(row, QStringLiteral("BOOK")).value_or(0));
    const int chapter = int(table->getIntegerValueAt(row, QStringLiteral("CHAPTER")).value_or(0));
    const int verse = int(table->getIntegerValueAt(row, QStringLiteral("VERSE")).value_or(0));
    const QVariant text = formatVerse(getSourceDSDb(row, true), book, chapter, verse);
    table->setValueAt(text, row, QStringLiteral("TEXT"));
    return text;
}

QVariant MyVerseListAdapter::formatVerse(const std::shared_ptr<MyBibleDb>& preferred, int book, int chapter, int verse)
{
    std::shared_ptr<MyBibleDb> bible = preferred;
    int row = bible ? verseRow(*bible, book, chapter, verse) : -1;
    if (row < 0) {
        // The first Bible in the list that has the verse is taken; entries that are not a
        // MyBibleDb are skipped.
        for (const auto& db : MyDbUtil::getInstance()->bibleDbV) {
            auto other = std::dynamic_pointer_cast<MyBibleDb>(db);
            if (!other)
                continue;
            row = verseRow(*other, book, chapter, verse);
            if (row >= 0) {
                bible = other;
                break;
            }
        }
    }
    if (row < 0 || !bible)
        return VerseParam(book, chapter, verse).getVerseParamText();
    // Styled text straight from the formatter: no HTML round trip to lose sizes on the way.
    MyBibleTextFormat& f = format();
    auto document = std::make_shared<MyDocument>();
    // The formatter is shared by all rows, so the document is lent to it for this one verse and
    // taken back afterwards; otherwise it would keep hold of the last row's document.
    f.setMyDocument(document);
    f.bibleText(true, bible, row, false);
    f.setMyDocument(nullptr);
    return QVariant::fromValue(std::shared_ptr<const StyledSpan>(document->getSpannableText()));
}
