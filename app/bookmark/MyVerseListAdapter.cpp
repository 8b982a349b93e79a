#include "bookmark/MyVerseListAdapter.h"

#include "bible/MyBibleDictTextUtilToolTip.h"
#include "bible/MyBiblePanelUtil.h"
#include "bible/VerseParam.h"
#include "db/MyBibleDb.h"
#include "prgutil/MyDbUtil.h"
#include "search/MySearchDataStore.h"
#include "textstyle/MyBibleTextFormat.h"
#include "uiutil/MyExpandableDatastore.h"
#include "util/StringBuilder.h"

#include <QHash>

namespace {

/// The row of the verse in the Bible, or -1 when the Bible lacks it.
int verseRow(MyBibleDb& bible, int book, int chapter, int verse)
{
    const int row = bible.searchStartRowID(book, chapter, verse);
    if (row < 0)
        return -1;
    const VerseParam found = bible.getVerseParam(row);
    return found.book == book && found.chapter == chapter && found.verse == verse ? row : -1;
}

} // namespace

void MyVerseListAdapter::setAndGroupDataStore(std::shared_ptr<MyBibleDb> bible, std::shared_ptr<MySearchDataStore> rows,
                                              const QString& groupColumn,
                                              const std::function<QString(const QVariant&, int)>& titleOf)
{
    clear();
    bibleDb = std::move(bible);
    table = std::move(rows);
    if (!table)
        return;
    const int column = table->getColumnNumber(groupColumn);
    if (column < 0)
        return;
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
    bibleDb = std::move(bible);
    table = std::move(rows);
}

void MyVerseListAdapter::clear()
{
    removeAll();
    table.reset();
    clearLastClickedPositions();
}

int MyVerseListAdapter::rowOf(int group, int child)
{
    if (group < 0 || child < 0 || group >= getGroupCount() || child >= getChildrenCount(group))
        return -1;
    bool ok = false;
    const int row = getChildObj(group, child).toInt(&ok);
    return ok && table && row >= 0 && row < table->getRowCount() ? row : -1;
}

std::shared_ptr<MyBibleDb> MyVerseListAdapter::getSourceDSDb(int row, bool fallback) const
{
    if (table && row >= 0 && row < table->getRowCount()) {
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

QVariant MyVerseListAdapter::getChildTitle(int group, int child)
{
    const int row = rowOf(group, child);
    if (row < 0)
        return MyExpandableListAdapter::getChildTitle(group, child);
    QString text = table->getStringValueAt(row, QStringLiteral("TEXT"));
    if (text.isEmpty()) {
        const int book = int(table->getIntegerValueAt(row, QStringLiteral("BOOK")).value_or(0));
        const int chapter = int(table->getIntegerValueAt(row, QStringLiteral("CHAPTER")).value_or(0));
        const int verse = int(table->getIntegerValueAt(row, QStringLiteral("VERSE")).value_or(0));
        text = formatVerse(getSourceDSDb(row, true), book, chapter, verse);
        table->setValueAt(text, row, QStringLiteral("TEXT"));
    }
    return text;
}

QString MyVerseListAdapter::formatVerse(const std::shared_ptr<MyBibleDb>& preferred, int book, int chapter, int verse)
{
    std::shared_ptr<MyBibleDb> bible = preferred;
    int row = bible ? verseRow(*bible, book, chapter, verse) : -1;
    if (row < 0) {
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
    MyBibleTextFormat format(MyBibleDictTextUtilToolTip::mainBiblePanelUtil(), 0, bible, nullptr);
    format.includeTranslationName = true;
    format.displayHighlights = false;
    format.bibleText(false, bible, row, false);
    return format.getHtml();
}
