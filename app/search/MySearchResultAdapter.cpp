/*
 * Feeds an expandable list with search hits, with a whole module's entries or with an analysis of
 * the hits. The set-up methods fix a mode that the getters branch on: "DS" children hold row
 * numbers of the source table, "FULLDB" pages are worked out by arithmetic and have no child rows,
 * and "TYPEGROUP" children carry finished titles. Texts of "DS" rows are made on first demand by
 * getSourceDSText and kept in the source table's text column. The two formatters are also made on
 * demand and live until changeNightMode drops them together with the kept texts.
 */
#include "search/MySearchResultAdapter.h"

#include "search/MySearchDataStore.h"
#include "search/MySearchResultListView.h"
#include "search/MySearching.h"
#include "searchanalyzer/MySearchAnalyzerIconData.h"
#include "searchanalyzer/MySearchAnalyzerTreeUtil.h"
#include "prgutil/FontProperty.h"
#include "util/StringBuilder.h"

#include "bible/MyBibleDictTextUtilToolTip.h"
#include "bible/MyBiblePanel.h"
#include "bible/MyBiblePanelUtil.h"
#include "db/MyBibleDb.h"
#include "db/MyDictDb.h"
#include "db/MyDictDbFile.h"
#include "db/MyDictDbSQL.h"
#include "dict/MyDictPanelUtil.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyBookUtil.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/PlatformUtil.h"
#include "textstyle/MyBibleTextFormat.h"
#include "textstyle/MyDictTextFormat.h"
#include "textstyle/MyDocument.h"
#include "textstyle/MyTextSpan.h"
#include "util/MyUtil.h"

#include <QHash>

namespace searchresult_detail {

// The pointer is wrapped as exactly this type, pointer to const included, because isStyled
// compares the type exactly and would not recognise any other pointer type.
QVariant styled(const std::shared_ptr<const StyledSpan>& span) { return QVariant::fromValue(span); }

bool isStyled(const QVariant& v) { return v.metaType() == QMetaType::fromType<std::shared_ptr<const StyledSpan>>(); }

std::shared_ptr<MyDb> openDb(const QString& code)
{
    if (code.isEmpty())
        return nullptr;
    return MyDbUtil::getDb(code);
}

// Gives a null text when there is no Bible panel.
QString selectedBibleCode()
{
    MyBiblePanel* panel = MyBiblePanel::getInstance();
    return panel ? panel->myBiblePanelUtil->getSelectedBibleType() : QString();
}

} // namespace searchresult_detail

namespace srd = searchresult_detail;

MySearchResultAdapter::MySearchResultAdapter(MySearchResultListView* view) : MyExpandableListAdapter(view) {}

MySearchResultAdapter::~MySearchResultAdapter() noexcept = default;

// Splits the table's row numbers into groups, ordered by the first appearance of their key, with
// the rows in table order inside each. The key is the cell of columnA, followed by a tab and the
// cell of columnB unless that is -1. Cells A, A, B, A give the groups 0, 1, 3 and 2: row 1 joins
// by the quick comparison, row 3 by the key lookup.
void MySearchResultAdapter::splittedDS(MySearchDataStore& table, int columnA, int columnB,
                                       MyVector<MyVector<int>>& out)
{
    const int rows = table.getRowCount();
    // Without a column all rows form one group, and an empty table still gives one group with no
    // rows, which callers have to expect.
    if (columnA == -1) {
        MyVector<int> all;
        for (int r = 0; r < rows; ++r)
            all.add(r);
        out.add(all);
        return;
    }
    QHash<QString, int> groupOf;
    // Hits come in runs of one book or module: a row whose cells equal the
    // row before it joins that row's group without building its key.
    QVariant lastA;
    QVariant lastB;
    int lastGroup = -1;
    for (int r = 0; r < rows; ++r) {
        const QVariant a = table.getValueAt2(r, columnA);
        const QVariant b = columnB != -1 ? table.getValueAt2(r, columnB) : QVariant();
        // The types are compared as well because QVariant's equality also matches numbers of
        // different types. An invalid first cell goes the longer way through the key.
        if (lastGroup >= 0 && a.isValid() && a.typeId() == lastA.typeId() && a == lastA
            && b.typeId() == lastB.typeId() && b == lastB) {
            out.get(lastGroup).add(r);
            continue;
        }
        // Updating these only here is enough, since rows taken by the quick way equal them
        // already.
        lastA = a;
        lastB = b;
        QString key = table.getStringValueAt2(r, columnA);
        // An absent cell and an empty text end up in the same group.
        if (key.isNull())
            key = QString(QLatin1String(""));
        if (columnB != -1)
            key += QLatin1Char('\t') + table.getStringValueAt2(r, columnB);
        auto it = groupOf.constFind(key);
        int group;
        if (it == groupOf.constEnd()) {
            group = out.size();
            groupOf.insert(key, group);
            out.add(MyVector<int>());
        } else {
            group = *it;
        }
        out.get(group).add(r);
        lastGroup = group;
    }
}

// With a table, groups its rows by groupColumn, or puts them all in one group when that is -1.
// With a module but no table, lists the whole module in pages of groupSize; zero or less means
// 9999. With neither, the list is left empty.
void MySearchResultAdapter::setAndGroupDataStore(std::shared_ptr<MyDb> module, std::shared_ptr<MySearchDataStore> table,
                                                 std::shared_ptr<MySearching> search, int groupColumn, int groupSize)
{
    db = std::move(module);
    sourceDS = std::move(table);
    searching = std::move(search);
    mode = QStringLiteral("DS");
    pageSize = groupSize <= 0 ? 9999 : groupSize;
    if (!sourceDS && db) {
        mode = QStringLiteral("FULLDB");
        removeAll();
        const int count = db->getItemRowCount();
        // Only empty, untitled groups are added; getChildrenCount and getGroupTitle work out the
        // rest. 25 items in pages of 10 start groups at 0, 10 and 20, so the last page is a short
        // one.
        for (int n = 0; n < count; n += pageSize)
            addGroup(QVariant());
        return;
    }
    removeAll();
    if (!sourceDS)
        return;
    MyVector<MyVector<int>> split;
    splittedDS(*sourceDS, groupColumn, -1, split);
    for (const auto& rows : split.list) {
        // An empty table split without a column gives one group without rows, where reading row 0
        // of the group would fail.
        if (rows.empty())
            continue;
        const QString title =
            groupColumn == -1 ? QString(QLatin1String("")) : sourceDS->getStringValueAt2(rows.get(0), groupColumn);
        const int group = addGroup(title);
        // Thousands of hits: the child rows are made whole, not cell by cell.
        const std::shared_ptr<MyDataStore> children = groupDS->getChildrenDS(group);
        const int width = children->getColumnCount();
        for (int r : rows.list) {
            auto child = std::make_shared<MyDataRow>();
            // Full width first, so that both cells written below exist. The source row number in
            // CHILD_OBJ is what rowOf and getChildTitle read back.
            child->list.resize(width);
            child->list[MyExpandableDatastore::CHILD_OBJ] = QVariant(r);
            child->list[MyExpandableDatastore::CHILD_IMAGE] = QVariant(-1);
            children->addRow(std::move(child));
        }
    }
    setChildTextBackgroundColorToProgramDefault();
}

// Replaces the module and the table but leaves the groups alone, so row numbers already held by
// the children are from now on read against the new table. Later texts are formatted without a
// search.
void MySearchResultAdapter::setDataStoreAsIs(std::shared_ptr<MyDb> module, std::shared_ptr<MySearchDataStore> table)
{
    db = std::move(module);
    sourceDS = std::move(table);
    searching.reset();
    mode = QStringLiteral("DS");
    setChildTextBackgroundColorToProgramDefault();
}

// Makes one child for each module and tag, holding a table of just that module's hits. The groups
// come in a fixed order: Bibles by language, then the search analyzer, then the other kinds with
// dictionary look-ups first.
void MySearchResultAdapter::setSearchResultDSIntoGroups(std::shared_ptr<MyDb> module,
                                                        std::shared_ptr<MySearchDataStore> table,
                                                        std::shared_ptr<MySearching> search)
{
    db = std::move(module);
    sourceDS = std::move(table);
    searching = std::move(search);
    mode = QStringLiteral("TYPEGROUP");
    removeAll();
    if (!sourceDS)
        return;
    MyVector<MyVector<int>> split;
    splittedDS(*sourceDS, MySearchDataStore::COL_TAG, MySearchDataStore::COL_DBTYPE, split);
    // A module deleted since the search leaves its hits out; the other modules' stay.
    split.list.removeIf([this](const MyVector<int>& rows) {
        return !MyDbUtil::getDb(sourceDS->getStringValueAt2(rows.get(0), MySearchDataStore::COL_DBTYPE));
    });

    // Rows of one split group share tag and module code, so the first row speaks for all of them.
    const auto tagOf = [&](const MyVector<int>& rows) { return sourceDS->getStringValueAt2(rows.get(0), MySearchDataStore::COL_TAG); };
    const auto kindLabel = [](const QString& tag) {
        if (tag == QLatin1String("STRONG"))
            return MyUtil::fordit2("Dictionaries") + QStringLiteral(" (") + MyUtil::fordit2("Strong_number") +
                   QLatin1Char(')');
        if (tag == QLatin1String("WORD"))
            return MyUtil::fordit2("Dictionaries") + QStringLiteral(" (") + MyUtil::fordit2("Word") + QLatin1Char(')');
        if (tag == QLatin1String("CMT"))
            return MyUtil::fordit2("Commentaries") + QStringLiteral(" (") + MyUtil::fordit2("Verse") + QLatin1Char(')');
        if (tag == QLatin1String("EBOOK"))
            return MyUtil::fordit2("E_books");
        if (tag == QLatin1String("LOOKUP"))
            return MyUtil::fordit2("Dictionaries") + QStringLiteral(", ") + MyUtil::fordit2("Look_up");
        return MyUtil::fordit2("Other");
    };
    // Both lists keep the order of first appearance. labelOf runs parallel to split, one label for
    // each index, so split must not change after this point. The prefixes B and K keep a language
    // apart from a kind that happens to have the same text.
    QStringList languages;
    QStringList kinds;
    QList<QString> labelOf;
    for (const auto& rows : split.list) {
        const QString tag = tagOf(rows);
        if (tag.startsWith(QLatin1String("BIBLE:"))) {
            // Skips the six characters of the prefix: "BIBLE:en" gives "en".
            const QString language = tag.mid(6);
            labelOf << QStringLiteral("B\t") + language;
            if (!languages.contains(language))
                languages << language;
        } else {
            const QString label = kindLabel(tag);
            labelOf << QStringLiteral("K\t") + label;
            if (!kinds.contains(label))
                kinds << label;
        }
    }
    const QIcon arrow = SpecUtil::getArrowNextIcon(nullptr);
    // Adds one module's hits as a child, with the hit count as its badge. Names are escaped
    // because titles are HTML.
    const auto addModuleChild = [&](int group, const MyVector<int>& rows) {
        auto hits = std::make_shared<MySearchDataStore>();
        for (int r : rows.list)
            hits->addRow(sourceDS->getFullRow(r));
        const QString code = sourceDS->getStringValueAt2(rows.get(0), MySearchDataStore::COL_DBTYPE);
        const auto childDb = MyDbUtil::getDb(code);
        // The removal above has dropped modules that could not be found, so this only guards
        // against one vanishing in between.
        if (!childDb)
            throw std::runtime_error(("The module " + code + " is not open.").toStdString());
        const int child = addChild(group, QStringLiteral("<b>") + childDb->getModuleShortName().toHtmlEscaped()
                                              + QStringLiteral("</b>"),
                                   QVariant::fromValue(hits), QVariant(code), QVariant(code));
        groupDS->setChildSubTitle(group, child, childDb->getModuleName().toHtmlEscaped());
        groupDS->setChildImage2Id(group, child, QVariant(arrow));
        groupDS->setChildBadge(group, child, QString::number(hits->getRowCount()));
    };
    const QString bibles =
        MyUtil::fordit2("Bibles") + QStringLiteral(", ") + MyUtil::fordit2("Language") + QStringLiteral(": ");
    for (const QString& language : languages) {
        const int group = addGroup((bibles + language).toHtmlEscaped());
        for (int i = 0; i < split.size(); ++i)
            if (labelOf.at(i) == QStringLiteral("B\t") + language)
                addModuleChild(group, split.get(i));
    }
    // The analyzer needs a word or number search, not a verse reference, and Bibles with Strong
    // numbers. Such a Bible appears a second time here, besides its language group.
    if (searching && !AppUtilText::isVerseNumber(searching->searchText)) {
        int group = -1;
        for (int i = 0; i < split.size(); ++i) {
            const auto rowDb = srd::openDb(sourceDS->getStringValueAt2(split.get(i).get(0), MySearchDataStore::COL_DBTYPE));
            auto* bible = dynamic_cast<MyBibleDbFile*>(rowDb.get());
            if (!bible || !bible->isStrongExist())
                continue;
            // The group is made at the first suitable Bible, so no empty heading appears when
            // there is none.
            if (group == -1)
                group = addGroup(MyUtil::fordit2("Search_analyzer").toHtmlEscaped(), QStringLiteral("ANALYZER"));
            addModuleChild(group, split.get(i));
        }
    }
    // Must be built from the same pieces as the LOOKUP label in kindLabel, or removeOne finds
    // nothing and look-ups stay in their place.
    const QString lookup = MyUtil::fordit2("Dictionaries") + QStringLiteral(", ") + MyUtil::fordit2("Look_up");
    if (kinds.removeOne(lookup))
        kinds.prepend(lookup);
    for (const QString& label : kinds) {
        const int group = addGroup(label.toHtmlEscaped());
        for (int i = 0; i < split.size(); ++i)
            if (labelOf.at(i) == QStringLiteral("K\t") + label)
                addModuleChild(group, split.get(i));
    }
    setChildIconVisible();
    setChildSubTitleVisible();
    setChildIcon2Visible();
    setChildBadgeVisible();
}

// In "FULLDB" mode the count is arithmetic. With 25 items and pages of 10, group 1 has 10
// children, group 2 has 25 - 20 = 5, and a group past the end has 0. If the module throws, the
// error is printed and the stored count is used.
int MySearchResultAdapter::getChildrenCount(int group)
{
    if (mode == QLatin1String("FULLDB")) {
        try {
            const int n = db ? db->getItemRowCount() : 0;
            if (pageSize + group * pageSize > n)
                return std::max(0, n - group * pageSize);
            return pageSize;
        } catch (const std::exception& e) {
            MyUtil::println(QString::fromUtf8(e.what()));
            return groupDS->getChildrenCount(group);
        }
    }
    return groupDS->getChildrenCount(group);
}

// In "FULLDB" mode a stored title wins; otherwise the title is worked out on each call and not
// stored. "DS" titles get their row count appended here, while "TYPEGROUP" titles are complete
// already.
QVariant MySearchResultAdapter::getGroupTitle(int group)
{
    const QVariant stored = groupDS->getGroupTitle(group);
    if (mode == QLatin1String("FULLDB")) {
        if (!stored.isNull() && stored.isValid())
            return stored;
        auto* dict = dynamic_cast<MyDictDb*>(db.get());
        if (!dict)
            return stored;
        if (dict->isEbook())
            return db->getModuleShortName().toHtmlEscaped();
        // A page says where it begins and where it ends.
        const int first = group * pageSize;
        // Group 2 of 25 items in pages of 10 runs from index 20 to 20 + 5 - 1 = 24. A page with a
        // single entry has last equal to first and shows one code without a dash.
        const int last = first + getChildrenCount(group) - 1;
        QString title = dict->getDictLookupCodeStr(db->convertItemIndexToId(first));
        if (last > first)
            title += QStringLiteral(" - ") + dict->getDictLookupCodeStr(db->convertItemIndexToId(last));
        return title.toHtmlEscaped();
    }
    if (mode == QLatin1String("TYPEGROUP"))
        return stored;
    if (mode == QLatin1String("DS")) {
        QString text = MyExpandableDatastore::textOf(stored);
        bool number = false;
        // A table grouped by book has numbers as titles, which are turned into book names. Texts
        // that are not positive numbers, such as module codes, stay as they are.
        const int book = text.toInt(&number);
        if (number && book > 0)
            text = MyBookUtil::getBookName(book, false, true);
        return text.toHtmlEscaped() + QStringLiteral(" (") + QString::number(getChildrenCount(group)) +
               QLatin1Char(' ') + MyUtil::fordit2("row(s)") + QLatin1Char(')');
    }
    return stored;
}

QVariant MySearchResultAdapter::getChildImageId(int group, int child)
{
    // Pages have no child rows in groupDS that could be asked.
    if (mode == QLatin1String("FULLDB"))
        return QVariant(-1);
    return groupDS->getChildImageId(group, child);
}

// Gives the row behind a child, or -1 when it stands for none. With pages of 10, child 3 of group
// 2 is 3 + 2 * 10 = 23. A "TYPEGROUP" child holds an object that does not convert to a number,
// hence -1.
int MySearchResultAdapter::rowOf(int group, int child)
{
    if (mode == QLatin1String("FULLDB"))
        return child + group * pageSize;
    const QVariant obj = groupDS->getChildObj(group, child);
    bool ok = false;
    const int row = obj.toInt(&ok);
    return ok ? row : -1;
}

// "FULLDB" titles are formatted anew on each call, whereas "DS" titles go through getSourceDSText
// and its kept texts.
QVariant MySearchResultAdapter::getChildTitle(int group, int child)
{
    if (mode == QLatin1String("FULLDB")) {
        myDictTextFormatInit();
        const int id = db->convertItemIndexToId(child + group * pageSize);
        auto* dict = dynamic_cast<MyDictDb*>(db.get());
        if (dict && dict->isEbook()) {
            // Entries of an e-book are indented by their depth, one space for each level; a module
            // without a LEVEL column shows them all flush left.
            int level = 0;
            if (auto* file = dynamic_cast<MyDbFile*>(db.get()); file && file->getItemDS()) {
                const int column = file->getItemDS()->getColumnNumber(QStringLiteral("LEVEL"));
                if (column >= 0)
                    level = file->getItemDS()->getIntegerValueAt2(id, column).value_or(0);
            }
            return QStringLiteral("&nbsp;").repeated(std::max(0, level))
                + dict->getDictCodeWordscriptStr(id).toHtmlEscaped();
        }
        auto document = std::make_shared<MyDocument>();
        myDictTextFormat->initSearch(searching);
        myDictTextFormat->setMyDocument(document);
        myDictTextFormat->dictText(true, db, id, -1, 300);
        return srd::styled(document->getSpannableText());
    }
    if (mode == QLatin1String("TYPEGROUP"))
        return groupDS->getChildTitle(group, child);
    if (mode == QLatin1String("DS")) {
        const QVariant obj = groupDS->getChildObj(group, child);
        // Only a whole number is taken as a source row; a child with any other object shows its
        // stored title.
        if (obj.metaType().id() == QMetaType::Int || obj.metaType().id() == QMetaType::LongLong)
            return getSourceDSText(obj.toInt());
    }
    return groupDS->getChildTitle(group, child);
}

// Made once and reused for all rows. Numbers, morphology, references and footnotes are switched
// off so that a hit shows as plain verse text.
void MySearchResultAdapter::myBibleTextFormatInit()
{
    if (myBibleTextFormat)
        return;
    myBibleTextFormat = std::make_unique<MyBibleTextFormat>(MyBibleDictTextUtilToolTip::mainBiblePanelUtil(), -3);
    myBibleTextFormat->setDisplayBibleStrongNumbers(false);
    myBibleTextFormat->setDisplayBibleMorph(false);
    myBibleTextFormat->setDisplayBibleCrossReference(false);
    myBibleTextFormat->setDisplayFootnotes(false);
    myBibleTextFormat->setVerseOnNewLine(false);
}

void MySearchResultAdapter::myDictTextFormatInit()
{
    if (myDictTextFormat)
        return;
    const MyDictPanelUtil state;
    myDictTextFormat = std::make_unique<MyDictTextFormat>(state, -3);
    myDictTextFormat->setDisplayModuleName(true);
    myDictTextFormat->setExtraLineFeeds(false);
}

// Looks for the text in three steps: a styled text kept in the table, then an HTML string found
// there, then formatting from the module. Only the last result is written back; an HTML string is
// parsed again on each call. Row -1, a missing table and a row past the end give an invalid value.
QVariant MySearchResultAdapter::getSourceDSText(int row)
{
    if (row == -1)
        return QVariant();
    myBibleTextFormatInit();
    myDictTextFormatInit();
    if (!sourceDS || row >= sourceDS->getRowCount())
        return QVariant();
    const QVariant cached = sourceDS->getValueAt2(row, MySearchDataStore::COL_TEXT);
    if (srd::isStyled(cached))
        return cached;
    // An empty but non-null string counts as a text and is shown empty; only a null one leads on
    // to formatting.
    if (cached.metaType().id() == QMetaType::QString && !cached.toString().isNull())
        return srd::styled(MyDocument::fromHtml(cached.toString()));
    QString code = sourceDS->getStringValueAt2(row, MySearchDataStore::COL_DBTYPE);
    // A row without a module code is taken to belong to the Bible selected in the main panel.
    if (code.isEmpty())
        code = srd::selectedBibleCode();
    const auto module = srd::openDb(code);
    auto document = std::make_shared<MyDocument>();
    if (auto bible = std::dynamic_pointer_cast<MyBibleDbFile>(module)) {
        const auto book = sourceDS->getIntegerValueAt2(row, MySearchDataStore::COL_BOOK);
        const auto chapter = sourceDS->getIntegerValueAt2(row, MySearchDataStore::COL_CHAPTER);
        const auto verse = sourceDS->getIntegerValueAt2(row, MySearchDataStore::COL_VERSE);
        std::optional<int> rowId = sourceDS->getIntegerValueAt2(row, MySearchDataStore::COL_ROWID);
        std::shared_ptr<MyBibleDb> target = bible;
        // A hit may carry only book, chapter and verse. The row id is then looked up in its own
        // Bible and, if that lacks the verse, in a suitable other one, which also becomes the
        // source of the text.
        if ((!rowId || *rowId == -1) && book && chapter && verse) {
            rowId = bible->searchStartRowID(*book, *chapter, *verse);
            if (*rowId == -1) {
                target = MyBiblePanelUtil::getSuitableBible(bible, *book, *chapter, *verse);
                rowId = target ? target->searchStartRowID(*book, *chapter, *verse) : -1;
            }
        }
        // Reached when neither a row id nor a findable verse is there, so no text could be
        // formatted.
        if (!rowId || *rowId == -1 || !target)
            throw std::runtime_error("A Bible row without a row id or a verse.");
        // A new search only: the formatter keeps its set of hit verses between rows.
        if (myBibleTextFormat->getMySearching() != searching)
            myBibleTextFormat->initSearch(searching);
        myBibleTextFormat->setIncludeTranslationName(true);
        myBibleTextFormat->setMyDocument(document);
        myBibleTextFormat->bibleText(true, target, *rowId, false);
    } else {
        const int id = getSourceDSRowID(row);
        if (module) {
            myDictTextFormat->initSearch(searching);
            myDictTextFormat->setMyDocument(document);
            myDictTextFormat->dictText(true, module, id, -1, 300);
        }
    }
    const QVariant text = srd::styled(document->getSpannableText());
    // Written back as a styled value, so the next call for this row returns at the first check.
    sourceDS->setValueAt2(text, row, MySearchDataStore::COL_TEXT);
    return text;
}

// A row's own module code goes before the adapter's module. The fallback serves rows without a
// code, rows outside the table and codes whose lookup throws; when the lookup simply returns null,
// that null is passed on.
std::shared_ptr<MyDb> MySearchResultAdapter::getSourceDSDb(int row, bool fallback)
{
    if (mode == QLatin1String("FULLDB"))
        return db;
    if (row != -1 && sourceDS && sourceDS->getRowCount() > 0 && row < sourceDS->getRowCount()) {
        const QString code = sourceDS->getStringValueAt2(row, MySearchDataStore::COL_DBTYPE);
        if (!code.isNull()) {
            try {
                return MyDbUtil::getDb(code);
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        }
    }
    return fallback ? db : nullptr;
}

// Takes the row id stored in the table if it is there and not negative. Otherwise the row number
// itself is treated as an item index of the module and converted. A conversion that fails is
// reported to the user and gives -1, but a row with no module at all throws.
int MySearchResultAdapter::getSourceDSRowID(int row)
{
    if (row == -1)
        return -1;
    if (sourceDS && sourceDS->getRowCount() > 0 && row < sourceDS->getRowCount()) {
        const auto id = sourceDS->getIntegerValueAt2(row, MySearchDataStore::COL_ROWID);
        if (id && *id >= 0)
            return *id;
    }
    // The fallback lets a table without module codes use the adapter's own module.
    const auto module = getSourceDSDb(row, true);
    if (!module)
        throw std::runtime_error("A result row without its module.");
    try {
        const int id = module->convertItemIndexToId(row);
        if (id >= 0)
            return id;
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
    return -1;
}

// A row whose module cannot be determined counts as not being a Bible, since casting a null
// pointer gives null.
bool MySearchResultAdapter::isSourceDSDbBible(int row)
{
    return dynamic_cast<MyBibleDbFile*>(getSourceDSDb(row).get()) != nullptr;
}

// Judged by row 0 alone, so in a table of several modules the first row decides.
bool MySearchResultAdapter::isSourceDSDbCMT()
{
    auto* dict = dynamic_cast<MyDictDb*>(getSourceDSDb(0).get());
    return dict && dict->isCommentary();
}

bool MySearchResultAdapter::isSourceDSDbEBook(int row)
{
    auto* dict = dynamic_cast<MyDictDb*>(getSourceDSDb(row).get());
    return dict && dict->isEbook();
}

// The module, the search, the mode and the formatters stay as they were.
void MySearchResultAdapter::clear()
{
    sourceDS.reset();
    removeAll();
}

void MySearchResultAdapter::clearTextCache()
{
    if (sourceDS)
        sourceDS->clearTextCache();
}

// The kept texts have to go along with the formatters, because getSourceDSText returns a kept text
// before it looks at any formatter.
void MySearchResultAdapter::changeNightMode()
{
    myBibleTextFormat.reset();
    myDictTextFormat.reset();
    clearTextCache();
}

// -1 stands for no position.
void MySearchResultAdapter::clearLastClickedPositions()
{
    lastClickedGroup = -1;
    lastClickedChild = -1;
}

// Gives the HTML title of one analyzer node. A Strong number shows its dictionary entry, or an
// offer to download dictionaries when no suitable one is found; any other title is shown escaped,
// in the Hebrew font if it is a word of a Hebrew Bible.
QVariant MySearchResultAdapter::analyzerTitle(const MySearchAnalyzerIconData& node, const QString& key, int limit,
                                              bool hebrew, const QString& hebrewFamily, bool child)
{
    if (AppUtilText::isStrongNumber(node.title)) {
        const auto dictionary = MyDictPanelUtil::getSuitableDict2(QStringLiteral("STRONG"), node.title, nullptr);
        auto* dict = dynamic_cast<MyDictDb*>(dictionary.get());
        if (!dict)
            return (node.title + QStringLiteral(" ... (") +
                    MyUtil::fordit2("Would_you_like_to_download_dictionaries_") + QLatin1Char(')'))
                .toHtmlEscaped();
        const int id = dict->lookupDictID(node.title);
        myDictTextFormatInit();
        myDictTextFormat->initSearch(searching);
        // A fresh builder collects this title as HTML, unlike the list rows, which are formatted
        // into a MyDocument. Reusing a builder would risk carrying over an earlier title's text.
        myDictTextFormat->setHtmlSB(std::make_shared<StringBuilder>());
        myDictTextFormat->dictText(false, dictionary, id, 5, limit);
        const QString html = myDictTextFormat->getHtml();
        return node.isGray() ? QStringLiteral("<font color=\"#888888\">") + html + QStringLiteral("</font>") : html;
    }
    if (hebrew && key == QLatin1String("WORD"))
        return QString(child ? QStringLiteral("&nbsp;&nbsp;&nbsp;") : QString()) + QStringLiteral("<font face=\"")
            + hebrewFamily.toHtmlEscaped() + QStringLiteral("\">") + node.title.toHtmlEscaped() + QStringLiteral("</font>");
    return node.title.toHtmlEscaped();
}

// Builds a tree of two levels: a group for each value of the first key, and below it a child for
// each value of the second key. A stop request ends the loop between groups, so those already
// added are complete. The result is the number of first-level values found, including gray ones
// left out and those not reached after a stop.
int MySearchResultAdapter::setSearchAnalyzerResultDSIntoGroups(const MyProgressDialog::SearchPanel* groupPanel,
                                                               std::shared_ptr<MyDb> module,
                                                               std::shared_ptr<MySearchDataStore> table,
                                                               std::shared_ptr<MySearching> search)
{
    db = std::move(module);
    sourceDS = std::move(table);
    searching = std::move(search);
    mode = QStringLiteral("TYPEGROUP");
    removeAll();
    auto* bible = dynamic_cast<MyBibleDbFile*>(db.get());
    const bool hebrew = bible && bible->isHebrewLanguage();
    const QString hebrewFamily = FontProperty::getFontName(QStringLiteral("HEBREW_BIBLE"), QString());
    const MySearchAnalyzerIconData top = MySearchAnalyzerTreeUtil::root();
    // The defaults are chosen only once; later calls keep the tree's settings, even for a
    // different search. A Strong number search starts with words sorted by name, any other search
    // starts with Strong numbers sorted by hits.
    if (!analyzerTreeUtil) {
        analyzerTreeUtil = std::make_shared<MySearchAnalyzerTreeUtil>();
        const bool strong = searching && AppUtilText::isStrongNumber(searching->searchText);
        analyzerTreeUtil->levelV = strong ? QStringList{QStringLiteral("WORD"), QStringLiteral("STRONG")}
                                          : QStringList{QStringLiteral("STRONG"), QStringLiteral("WORD")};
        analyzerTreeUtil->sortOrder = strong ? QStringLiteral("NAME") : QStringLiteral("HIT");
        analyzerTreeUtil->expandingLevel = 0;
        analyzerTreeUtil->isWithGray = false;
    }
    MySearchAnalyzerTreeUtil& tree = *analyzerTreeUtil;
    const QString firstKey = tree.levelV.value(0);
    const QString secondKey = tree.levelV.value(1);
    myDictTextFormatInit();
    // The tree needs the search and its hits before the first makeSub.
    tree.setSearchResult2(searching, sourceDS);
    const MySearchAnalyzerTreeUtilMakeSubResult first = tree.makeSub(top);
    const QIcon arrow = SpecUtil::getArrowNextIcon(nullptr);
    for (const QString& value : first.valueV) {
        if (groupPanel && groupPanel->isStop())
            break;
        const MySearchAnalyzerIconData node = tree.makeSub2(first, top, value);
        // Skipped before makeSub, so no second level is worked out for a group that is not shown.
        if (!tree.isWithGray && node.isGray())
            continue;
        // Shared, because every child of this group holds the same result.
        auto second = std::make_shared<MySearchAnalyzerTreeUtilMakeSubResult>(tree.makeSub(node));
        // A node with 12 hits, not complete and with 3 values below it, reads "12+ (3) ". The
        // number in brackets also counts gray values that are then left out as children.
        const QString badge = QString::number(node.hitCount) + (node.complete ? QString() : QStringLiteral("+"))
            + QStringLiteral(" (") + QString::number(second->valueV.size()) + QStringLiteral(") ");
        const int group = addGroup(analyzerTitle(node, firstKey, 100, hebrew, hebrewFamily, false),
                                   QVariant::fromValue(std::make_shared<MySearchAnalyzerIconData>(node)), badge);
        for (const QString& childValue : second->valueV) {
            const MySearchAnalyzerIconData leaf = tree.makeSub2(*second, node, childValue);
            if (!tree.isWithGray && leaf.isGray())
                continue;
            const int child = addChild(group, analyzerTitle(leaf, secondKey, 300, hebrew, hebrewFamily, true),
                                       QVariant::fromValue(second),
                                       QVariant::fromValue(std::make_shared<MySearchAnalyzerIconData>(leaf)));
            groupDS->setChildImage2Id(group, child, QVariant(arrow));
            groupDS->setChildBadge(group, child, leaf.getBadgeStr(false));
        }
    }
    childFontSize = FontProperty::getProgramFontSize();
    groupFontSize = FontProperty::getProgramFontSize();
    childLeftMargin = 20;
    setGroupBadgeVisible();
    setChildBadgeVisible();
    setChildIcon2Visible();
    return int(first.valueV.size());
}
