/*
 * Serves a module kept as a chain of tables in one file. openChain loads the tables and files them
 * by role; the column numbers are looked up afterwards, and -1 stands for a column the module
 * lacks. An item holds word ids instead of text, so getDbItemDescription rebuilds the text from
 * the word table, while a search goes the other way, from matching words through the word count
 * index to items. The search steps share one SearchScope and run in a fixed order, each marking
 * the keys it has dealt with so that later steps pass them by. Ids or lists that do not fit the
 * tables are reported by an exception that names the file.
 */
#include "db/MyDbFile.h"

#include "bible/VerseParam.h"
#include "db/MyBibleDb.h"
#include "db/MyDictDbFile.h"
#include "db/MyDbItemFile.h"
#include "db/MyDbItemSQL.h"
#include "db/MyDbSearchComparator.h"
#include "db/MyDbVerseWordInfo.h"
#include "db/MyStrongComparator.h"
#include "prgutil/AppUtilText.h"
#include "search/MySearchDataStore.h"
#include "search/MySearchKey.h"
#include "search/MySearchParam.h"
#include "util/MyDataStore.h"
#include "util/MyDataStoreFile.h"
#include "util/MyException.h"
#include "util/MyUtil.h"
#include "util/MyUtilSort.h"
#include "util/MyValue.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

/// The properties of a table: the table type offers no reader of the whole
/// map, so a pointer to the member is taken through a derived class.
/// Reads a store through a read window for as long as it lives.
class ReadWindow {
public:
    // Accepts a null store, and a store without a file, and then does nothing. Two windows on one
    // store must not be nested: the end of the inner one sets the size to 0, not back to what it
    // was, and the outer one loses its window.
    explicit ReadWindow(MyDataStore* store) : m_store(store)
    {
        if (m_store && m_store->getFileStore())
            m_store->getFileStore()->setFileCacheSize(4000);
    }
    ~ReadWindow()
    {
        if (m_store && m_store->getFileStore())
            m_store->getFileStore()->setFileCacheSize(0);
    }
    // A copy would switch the window off at its own end while the first object is still reading.
    ReadWindow(const ReadWindow&) = delete;
    ReadWindow& operator=(const ReadWindow&) = delete;

private:
    // Borrowed; the store must outlive the window.
    MyDataStore* m_store;
};

// No object of this type is made. Naming the member through a derived class satisfies the access
// check, and the resulting pointer belongs to the class that declares the member, so it can be
// applied to any table.
struct PropertyAccess : MyDataStore {
    static const MyHashMap<QString, QVariant>& of(const MyDataStoreBase& table)
    {
        constexpr auto member = &PropertyAccess::m_properties;
        return table.*member;
    }
};

} // namespace

MyDbFile::MyDbFile() = default;

MyDbFile::~MyDbFile() noexcept = default;

// ------------------------------------------------------------------ opening

QString MyDbFile::storeType(const MyDataStore& store)
{
    const QVariant type = store.getProperty(QStringLiteral("DATASTORE_TYPE"));
    return type.isNull() ? QString(QLatin1String("")) : MyDataStoreBase::convertToString(type);
}

// A table without a type gets its role from its place among the untyped ones: with the list WORD,
// ITEM the first is WORD, the second ITEM and a third gets null. Each such call advances
// m_untypedCount, so ask once per table and in file order; typed tables do not count.
QString MyDbFile::storeRole(const MyDataStore& store, std::initializer_list<const char*> positional)
{
    const QString role = storeType(store);
    if (!role.isEmpty())
        return role;
    const int position = m_untypedCount++;
    return position < static_cast<int>(positional.size()) ? QString::fromLatin1(positional.begin()[position]) : QString();
}

// The names are alternatives in order of preference: with WORDIDS and WORDIDS2 the second is used
// only when the first is absent. A missing table gives -1 just like a missing column, so readers
// need a single test.
int MyDbFile::columnOf(const MyDataStoreBase* store, std::initializer_list<const char*> names)
{
    if (!store)
        return -1;
    for (const char* name : names) {
        const int column = store->getColumnNumber(QString::fromLatin1(name));
        if (column >= 0)
            return column;
    }
    return -1;
}

// Closes the file only; the table object stays with its owner.
void MyDbFile::closeStore(const std::unique_ptr<MyDataStore>& store)
{
    if (store && store->getFileStore())
        store->getFileStore()->close();
}

void MyDbFile::openChain(const QString& path)
{
    setFileName(path);
    // Words read from a file opened before are not this file's.
    m_wordTexts.clear();
    // All tables are read before any is filed: every later table reads
    // through the first table's open file, whose handles must stay alive
    // until the chain is read, even when the first table is not kept.
    std::vector<std::unique_ptr<MyDataStore>> chain;
    chain.push_back(std::make_unique<MyDataStore>());
    chain.front()->loadMergedDb(nullptr, path, 0);
    // Borrowed from the first table, so that table must stay in the chain until the loop below has
    // ended.
    MyDataStoreFileWriterVariables* handles = chain.front()->getFileStore()->getHandles();
    // Each table tells where the next one begins; -1 ends the chain.
    qint64 next = chain.front()->getFileStore()->getNextTableOffset();
    while (next != -1) {
        auto store = std::make_unique<MyDataStore>();
        store->loadMergedDb(handles, path, next);
        next = store->getFileStore()->getNextTableOffset();
        chain.push_back(std::move(store));
    }
    // Filed front to back, because the role of an untyped table depends on how many came before
    // it.
    for (auto& store : chain)
        openNext(std::move(store));
    // The parameters of the module are properties of this table as well, so without it not even a
    // name or version could be read.
    if (!m_itemDS)
        throw MyException(QStringLiteral("The module file %1 has no ITEM table.").arg(path));
    ITEM_WORDIDS = columnOf(m_itemDS.get(), {"WORDIDS", "WORDIDS2"});
}

// The table is moved out only when the role is known here. On false the caller still owns it and
// can try roles of its own. A second table with the same role replaces the first.
bool MyDbFile::fileBaseStore(const QString& role, std::unique_ptr<MyDataStore>& store)
{
    if (role == QLatin1String("WORD"))
        m_wordDS = std::move(store);
    else if (role == QLatin1String("ITEM"))
        m_itemDS = std::move(store);
    else if (role == QLatin1String("WORD_COUNT_INDEX"))
        m_wordCountIndexDS = std::move(store);
    else if (role == QLatin1String("WORD_POSITION_INDEX"))
        m_wordPositionIndexDS = std::move(store);
    else
        return false;
    return true;
}

// Must run after the tables are filed, since a table that is not there yet gives -1 and its data
// would then be treated as absent. The word list column of the items is not set here but in
// openChain.
void MyDbFile::initColumnNumbers()
{
    WORD_WORDSCRIPT = columnOf(m_wordDS.get(), {"WORDSCRIPT"});
    WORDUNACCENTED_WORDSCRIPT = columnOf(m_wordUnaccentedDS.get(), {"WORDSCRIPT"});
    WORDUNACCENTED_WORDIDS = columnOf(m_wordUnaccentedDS.get(), {"WORDIDS", "WORDIDS2"});
    WORD_COUNT_INDEX_ROWIDS = columnOf(m_wordCountIndexDS.get(), {"ROWIDS"});
    WORD_POSITION_INDEX_POSITIONS = columnOf(m_wordPositionIndexDS.get(), {"POSITIONS"});
    ITEM_WORDSCRIPT = columnOf(m_itemDS.get(), {"WORDSCRIPT"});
    ITEM_CAPITALS = columnOf(m_itemDS.get(), {"CAPITALS"});
    ITEM_CODE = columnOf(m_itemDS.get(), {"CODE"});
    ITEM_BOOK = columnOf(m_itemDS.get(), {"BOOK"});
    ITEM_CHAPTER = columnOf(m_itemDS.get(), {"CHAPTER"});
    ITEM_VERSE = columnOf(m_itemDS.get(), {"VERSE"});
    ITEM_VERSEREFS = columnOf(m_itemDS.get(), {"VERSEREFS"});
}

// Ends file access only; the table objects and the words already read stay in memory.
void MyDbFile::close()
{
    closeStore(m_wordDS);
    closeStore(m_wordUnaccentedDS);
    closeStore(m_itemDS);
    closeStore(m_wordCountIndexDS);
    closeStore(m_wordPositionIndexDS);
}

// ------------------------------------------------------------------ parameters and items

QVariant MyDbFile::getDbParameterValue(const QString& name) const
{
    if (!m_itemDS)
        return {};
    return m_itemDS->getProperty(name);
}

QString MyDbFile::getDbParameter(const QString& name)
{
    const QVariant value = getDbParameterValue(name);
    // Null has to stay null: the defaults in MyDb apply only to a null text.
    if (value.isNull())
        return {};
    return MyDataStoreBase::convertToString(value);
}

std::shared_ptr<MyDbItem> MyDbFile::getDbItem(int id)
{
    // A new object for each call, so callers do not share one item.
    auto item = std::make_shared<MyDbItemFile>();
    item->setItem_id(this, id);
    return item;
}

int MyDbFile::getItemRowCount() { return m_itemDS ? m_itemDS->getRowCount() : 0; }

// Ids are row numbers from 0: 100 items give 99. An empty module gives -1, so a loop from 0 up to
// this id does not run.
int MyDbFile::getItemMaxId() { return getItemRowCount() - 1; }

QString MyDbFile::toString()
{
    // A failure is printed and answered with "*", so a caller that only wants a text for display
    // need not handle it.
    try {
        if (!m_itemDS)
            throw MyException(QStringLiteral("no ITEM table"));
        QString properties(QLatin1Char('{'));
        bool first = true;
        for (const auto& [key, value] : PropertyAccess::of(*m_itemDS).map) {
            if (!first)
                properties += QLatin1String(", ");
            first = false;
            properties += key + QLatin1Char('=') + myToString(value);
        }
        properties += QLatin1Char('}');
        return myToString(getModuleCode()) + QStringLiteral(": ") + properties;
    } catch (const std::exception& e) {
        std::fprintf(stdout, "MyDbFile.toString: %s\n", e.what());
        return QStringLiteral("*");
    }
}

// ------------------------------------------------------------------ checks

void MyDbFile::damaged(const QString& what) const
{
    throw MyException(QStringLiteral("The module file %1 is damaged: %2").arg(getFileName(), what));
}

void MyDbFile::checkItemId(qint64 id, const char* what) const
{
    // Without an ITEM table the count is 0 and every id is refused; with 10 items the ids 0 to 9
    // pass.
    const int count = m_itemDS ? m_itemDS->getRowCount() : 0;
    if (id < 0 || id >= count)
        damaged(QStringLiteral("%1 %2 is not one of its %3 items").arg(QLatin1String(what)).arg(id).arg(count));
}

// Hands the numbers of a list to visit one by one, whichever of the stored list types it has. A
// null value counts as an empty list; a value that is no list is reported as damage. Entries of 16
// bits arrive with their sign, so a stored 65535 comes as -1 and the visitor has to mask it with
// 0xFFFF.
template <class Visit>
void MyDbFile::forEachInteger(const QVariant& value, const char* what, Visit&& visit) const
{
    if (value.isNull())
        return;
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<QList<qint16>>()) {
        // Reads the list in place instead of copying it. The cast is valid only because the exact
        // type was compared just before.
        for (qint16 v : *static_cast<const QList<qint16>*>(value.constData()))
            visit(qint64(v));
    } else if (type == QMetaType::fromType<QList<qint32>>()) {
        for (qint32 v : *static_cast<const QList<qint32>*>(value.constData()))
            visit(qint64(v));
    } else if (type.id() == QMetaType::QStringList) {
        for (const QString& s : value.toStringList())
            visit(qint64(MyUtil::stringToInt(s, 0)));
    } else if (type.id() == QMetaType::QVariantList) {
        // An entry that cannot be converted is visited as 0 rather than left out, so the later
        // entries keep their positions in the list.
        for (const QVariant& v : value.toList())
            visit(MyDataStoreBase::convertToLong(v).value_or(0));
    } else if (type == QMetaType::fromType<std::shared_ptr<MyVector<QVariant>>>()) {
        // The shared pointer itself can be null, which counts as an empty list.
        if (const auto list = value.value<std::shared_ptr<MyVector<QVariant>>>())
            for (const QVariant& v : list->list)
                visit(MyDataStoreBase::convertToLong(v).value_or(0));
    } else {
        damaged(QStringLiteral("%1 holds %2, not a list of numbers").arg(QLatin1String(what), myToString(value)));
    }
}

// Good only for reserving memory: the other list types give 0 even when they hold entries.
qsizetype MyDbFile::integerListSize(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QList<qint16>>())
        return static_cast<const QList<qint16>*>(value.constData())->size();
    if (value.metaType() == QMetaType::fromType<QList<qint32>>())
        return static_cast<const QList<qint32>*>(value.constData())->size();
    return 0;
}

QList<qint64> MyDbFile::getIntegerList(const QVariant& value, const char* what) const
{
    QList<qint64> out;
    out.reserve(integerListSize(value));
    forEachInteger(value, what, [&](qint64 v) { out.append(v); });
    return out;
}

// ------------------------------------------------------------------ word index

int MyDbFile::getWordRowCount() const { return m_wordDS ? m_wordDS->getRowCount() : 0; }

// The test is made in 64 bits, before an id is narrowed to int. Without a word table the count is
// 0 and no id is valid.
bool MyDbFile::isValidWordIndex(qint64 id) const { return id >= 0 && id < getWordRowCount(); }

MyDbWord MyDbFile::getWord(qint64 id)
{
    // An unknown id gives a word with a null text, which searchWordText and searchWordStore use to
    // tell it from a word that is merely empty.
    if (!isValidWordIndex(id) || WORD_WORDSCRIPT < 0)
        return {};
    return MyDbWord(id, *cachedWordText(id), 3);
}

// The returned pointer leads into m_wordTexts. It stays good until the vector is cleared or sized
// anew, which happens when openChain runs or the row count differs.
QString* MyDbFile::readWordText(qint64 id)
{
    const int count = getWordRowCount();
    if (id < 0 || id >= count || WORD_WORDSCRIPT < 0)
        return nullptr;
    // The module never changes, so each word is read from the file once:
    // rebuilding a verse would otherwise cost one file read per word.
    if (m_wordTexts.size() != static_cast<size_t>(count))
        m_wordTexts.assign(static_cast<size_t>(count), QString());
    QString& text = m_wordTexts[static_cast<size_t>(id)];
    // Null marks a word not read yet, so an empty word that was read is not fetched again.
    if (text.isNull())
        text = m_wordDS->getStringValueAt2(static_cast<int>(id), WORD_WORDSCRIPT);
    return &text;
}

int MyDbFile::getWordUnaccentedRowCount() const
{
    // Throws, where getWordRowCount would give 0. The methods built on it throw as well, so test
    // m_wordUnaccentedDS before using them, as search does.
    if (!m_wordUnaccentedDS)
        throw MyException(QStringLiteral("The module %1 has no unaccented word index.").arg(getFileName()));
    return m_wordUnaccentedDS->getRowCount();
}

bool MyDbFile::isValidWordUnaccentedIndex(qint64 id) const { return id >= 0 && id < getWordUnaccentedRowCount(); }

MyDbWord MyDbFile::getWordUnaccented(qint64 id)
{
    if (!isValidWordUnaccentedIndex(id) || WORDUNACCENTED_WORDSCRIPT < 0)
        return {};
    return MyDbWord(id, m_wordUnaccentedDS->getStringValueAt2(static_cast<int>(id), WORDUNACCENTED_WORDSCRIPT), 3);
}

MyVector<int> MyDbFile::getWordIdListOfWordUnaccentedId(qint64 id)
{
    MyVector<int> out;
    if (!isValidWordUnaccentedIndex(id) || WORDUNACCENTED_WORDIDS < 0)
        return out;
    for (qint64 v : getIntegerList(m_wordUnaccentedDS->getValueAt2(static_cast<int>(id), WORDUNACCENTED_WORDIDS),
                                   "the word list of an unaccented word"))
        out.add(static_cast<int>(v));
    return out;
}

// Gives the word ids in text order, repeats included. A negative entry is an id above 32767 kept
// in 16 bits: -1 becomes 65535. Larger ids from a 32-bit list pass unchanged, which is why the
// mask is applied to negative entries only.
MyVector<int> MyDbFile::getWordIdListOfItemId(int item)
{
    checkItemId(item, "item");
    MyVector<int> out;
    if (ITEM_WORDIDS < 0)
        return out;
    const QVariant value = m_itemDS->getValueAt2(item, ITEM_WORDIDS);
    out.list.reserve(integerListSize(value));
    forEachInteger(value, "the word list of an item",
                   [&](qint64 v) { out.list.append(static_cast<int>(v < 0 ? (v & 0xFFFF) : v)); });
    return out;
}

// Row n of the word count index belongs to word n, so the word id serves directly as the row. The
// low 16 bits of an entry are the item id: a stored -1 means item 65535. A module without this
// index gives an empty list, but a word outside an existing index is damage.
MyVector<int> MyDbFile::getItemIdListOfWordId(int word)
{
    MyVector<int> out;
    if (!m_wordCountIndexDS || WORD_COUNT_INDEX_ROWIDS < 0)
        return out;
    if (word < 0 || word >= m_wordCountIndexDS->getRowCount())
        damaged(QStringLiteral("word %1 has no row in the word count index").arg(word));
    const QVariant value = m_wordCountIndexDS->getValueAt2(word, WORD_COUNT_INDEX_ROWIDS);
    out.list.reserve(integerListSize(value));
    forEachInteger(value, "the item list of a word", [&](qint64 v) { out.list.append(static_cast<int>(v & 0xFFFF)); });
    return out;
}

// Row n of the position index must belong to word n, hence the demand for equal row counts. An
// index that does not name the delimiters it was counted with is not used either.
bool MyDbFile::hasWordPositions(const QString& gapDelims) const
{
    // Positions counted over other gaps would name other words.
    if (!m_wordPositionIndexDS || WORD_POSITION_INDEX_POSITIONS < 0 || !m_wordDS ||
        m_wordPositionIndexDS->getRowCount() != m_wordDS->getRowCount())
        return false;
    const QVariant counted = m_wordPositionIndexDS->getProperty(QStringLiteral("GAP_DELIMS"));
    return !counted.isNull() && MyDataStoreBase::convertToString(counted) == gapDelims;
}

// Positions are unsigned 32-bit numbers, so a stored -1 stands for 4294967295 and sorts last, not
// first. The list is promised in ascending order, and a list that breaks this is reported here,
// not passed on; equal neighbours are accepted.
std::vector<quint32> MyDbFile::getWordPositionsOfWordId(int word)
{
    std::vector<quint32> out;
    if (!m_wordPositionIndexDS || WORD_POSITION_INDEX_POSITIONS < 0)
        return out;
    if (word < 0 || word >= m_wordPositionIndexDS->getRowCount())
        damaged(QStringLiteral("word %1 has no row in the word position index").arg(word));
    const QVariant value = m_wordPositionIndexDS->getValueAt2(word, WORD_POSITION_INDEX_POSITIONS);
    out.reserve(static_cast<size_t>(integerListSize(value)));
    forEachInteger(value, "the positions of a word",
                   [&](qint64 v) { out.push_back(static_cast<quint32>(v & 0xFFFFFFFF)); });
    if (!std::is_sorted(out.begin(), out.end()))
        damaged(QStringLiteral("the positions of word %1 are out of order").arg(word));
    return out;
}

// The result runs parallel to the input: list i belongs to words[i], and a word given twice is
// read twice.
std::vector<MyVector<int>> MyDbFile::getItemIdListsOfWordIds(const std::vector<int>& words)
{
    const ReadWindow window(m_wordCountIndexDS.get());
    std::vector<MyVector<int>> out;
    out.reserve(words.size());
    for (const int word : words)
        out.push_back(getItemIdListOfWordId(word));
    return out;
}

std::vector<std::vector<quint32>> MyDbFile::getWordPositionsOfWordIds(const std::vector<int>& words)
{
    // Neighbouring words lie side by side: a window saves a read per word.
    const ReadWindow window(m_wordPositionIndexDS.get());
    std::vector<std::vector<quint32>> out;
    out.reserve(words.size());
    for (const int word : words)
        out.push_back(getWordPositionsOfWordId(word));
    return out;
}

// Made on first use with the delimiters known at that moment. The module keeps ownership, so
// callers must not delete it. When the delimiters cannot be read the exception passes through and
// the next call tries again.
MyDbSearchComparator* MyDbFile::getComparator()
{
    if (!m_comparator)
        m_comparator = std::make_unique<MyDbSearchComparator>(getNonSearchableDelimsStr(), getSearchableDelimsStr(),
                                                              getDelimsStr());
    return m_comparator.get();
}

MyStrongComparator* MyDbFile::getStrongComparator()
{
    if (!m_strongComparator)
        m_strongComparator = std::make_unique<MyStrongComparator>();
    return m_strongComparator.get();
}

// Builds a sort key in which an accented letter is its plain letter followed by one to three
// U+FFFF marks. The mark is above every other code unit, so o, ó, ö, ő sort in this order, each
// after the plain letter with whatever follows it. "őr" becomes o, three marks, r. Curly
// apostrophes are dropped, so king’s gives the key "kings".
QString MyDbFile::ekezetRendezeshez(const QString& text)
{
    QString out;
    out.reserve(text.size() + 4);
    const QChar mark(0xFFFF);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'á': out += QLatin1Char('a'); out += mark; break;
        case u'é': out += QLatin1Char('e'); out += mark; break;
        case u'í': out += QLatin1Char('i'); out += mark; break;
        case u'ó': out += QLatin1Char('o'); out += mark; break;
        case u'ú': out += QLatin1Char('u'); out += mark; break;
        case u'Á': out += QLatin1Char('A'); out += mark; break;
        case u'É': out += QLatin1Char('E'); out += mark; break;
        case u'Í': out += QLatin1Char('I'); out += mark; break;
        case u'Ó': out += QLatin1Char('O'); out += mark; break;
        case u'Ú': out += QLatin1Char('U'); out += mark; break;
        case u'ö': out += QLatin1Char('o'); out += mark; out += mark; break;
        case u'ü': out += QLatin1Char('u'); out += mark; out += mark; break;
        case u'Ö': out += QLatin1Char('O'); out += mark; out += mark; break;
        case u'Ü': out += QLatin1Char('U'); out += mark; out += mark; break;
        case u'ő': out += QLatin1Char('o'); out += mark; out += mark; out += mark; break;
        case u'ű': out += QLatin1Char('u'); out += mark; out += mark; out += mark; break;
        case u'Ő': out += QLatin1Char('O'); out += mark; out += mark; out += mark; break;
        case u'Ű': out += QLatin1Char('U'); out += mark; out += mark; out += mark; break;
        case 0x2018:
        case 0x2019:
            break;
        default:
            // Everything else stays as it is, case and the straight apostrophe included.
            out += c;
        }
    }
    return out;
}

// Finds the place of the text by binary search, then collects words while they begin with it,
// ignoring case. The matches must therefore stand side by side in the comparator's order. A max of
// 0 sets no limit.
MyVector<MyDbWord> MyDbFile::searchWordStore(MyDataStore* store, int column, const QString& text, int max)
{
    MyVector<MyDbWord> out;
    if (!store || column < 0 || store->getRowCount() == 0)
        return out;
    // The reader must fit the table, because both tables number their rows from 0 and the same id
    // names different words.
    const bool unaccented = store == m_wordUnaccentedDS.get();
    int row = MyUtilSort::binaryFindDS(*store, column, text, false, true, getComparator());
    const QString prefix = text.toLower();
    // A negative row means no place was found; the loop then does not run and the result is empty.
    for (; row >= 0 && row < store->getRowCount(); ++row) {
        const MyDbWord word = unaccented ? getWordUnaccented(row) : getWord(row);
        if (word.text.isNull() || word.text.size() < prefix.size() ||
            word.text.left(prefix.size()).toLower() != prefix)
            break;
        out.add(word);
        if (max != 0 && out.size() >= max)
            break;
    }
    return out;
}

MyVector<MyDbWord> MyDbFile::searchWords(const QString& text, int max)
{
    return searchWordStore(m_wordDS.get(), WORD_WORDSCRIPT, text, max);
}

MyVector<MyDbWord> MyDbFile::searchWordsUnaccented(const QString& text)
{
    // One word is enough, since searchUnaccentedIndex needs only the row from which to start
    // walking.
    return searchWordStore(m_wordUnaccentedDS.get(), WORDUNACCENTED_WORDSCRIPT, text, 1);
}

// ------------------------------------------------------------------ item texts

QString MyDbFile::cutOpenedHtml(const QString& text) { return MyDbItemSQL::cutOpenedHtml(text); }

QString MyDbFile::cutLineEnds(const QString& text) { return MyDbItemSQL::cutLineEnds(text); }

void MyDbFile::missingWord(int id, int item) const
{
    damaged(QStringLiteral("item %1 refers to word %2, but the word index holds %3 words")
                .arg(item)
                .arg(id)
                .arg(getWordRowCount()));
}

// Joins the words of an item into its text and decides for each word about the blank before it and
// its capital. With a positive cutLength a longer text is cut and ends in "...". The extender,
// when given, is told about each blank and each word as it is added. Item -1 stands for no item
// and gives an empty text.
QString MyDbFile::getDbItemDescription(int item, int cutLength, MyDbVerseWordInfo* extender)
{
    if (item == -1)
        return QString(QLatin1String(""));
    const QString delims = getDelimsStr();
    // Only modules of this version get the rule that no blank follows an opening bracket or a
    // dash.
    const bool version10 = getStruVersion() == QLatin1String("1.0");
    checkItemId(item, "item");
    // Both lists live in the same row: read it once.
    const MyDataRowPtr row = m_itemDS->getFullRow(item);
    const int columns = row ? row->size() : 0;
    // A column the module lacks gives an empty list, but a row shorter than the known column
    // number is damage.
    const auto column = [&](int c, const char* what) -> QList<qint64> {
        if (c < 0)
            return {};
        if (c >= columns)
            damaged(QStringLiteral("item %1 has no %2").arg(item).arg(QLatin1String(what)));
        return getIntegerList(row->list.at(c), what);
    };
    const QList<qint64> ids = column(ITEM_WORDIDS, "the word list of an item");
    // A module without the column has no capitalised words.
    const QList<qint64> capitals = column(ITEM_CAPITALS, "the capitals list of an item");

    const auto finish = [](QString text) {
        // A search for one character is far cheaper than for two: most texts have no '&'.
        if (text.contains(QLatin1Char('&')) && text.contains(QLatin1String("&&")))
            text.replace(QLatin1String("&&"), QLatin1String("; "));
        return text;
    };
    // The mark goes first together with its blank, then alone: "¶ In" becomes "In". The other
    // order would leave the blank behind.
    const auto tidy = [](QString text) {
        if (text.contains(QChar(0x00B6))) {
            text.remove(QStringLiteral("\u00B6 "));
            text.remove(QChar(0x00B6));
        }
        return text;
    };
    const QString space = QStringLiteral(" ");
    const QString empty(QLatin1String(""));

    // One word of the item: its text, whether a blank goes before it and
    // whether its first letter is a capital.
    struct Part {
        int id;
        // Points at a text owned elsewhere, the word or the local empty text, so a Part must not
        // outlive this call.
        const QString* word;
        bool spaceBefore;
        bool capital;
    };
    // These three carry the state from word to word. partAt must therefore be called once for each
    // position, from 0 upwards, and they have to be set back before a second walk.
    int previousId = 0;
    bool previousOpens = false;
    qsizetype capital = 0;
    const auto partAt = [&](qsizetype i) {
        const qint64 raw = ids.at(i);
        // Word 0 adds no text, and no blank is put on either side of it: the words a, 0, b give
        // "ab".
        const int id = static_cast<int>(raw < 0 ? (raw & 0xFFFF) : raw);
        const QString* word = id == 0 ? &empty : &wordTextOfItem(id, item);
        // A single delimiter joins the word before it: "Then", ",", "he" becomes "Then, he".
        const bool lonePunctuation = word->size() == 1 && delims.contains(word->at(0));
        const bool spaceBefore = i != 0 && id != 0 && previousId != 0 && !lonePunctuation && !previousOpens;
        // The capitals list holds word positions in ascending order, so one forward walk serves
        // the whole item. With the list 0, 4 the first and the fifth word get a capital; a
        // position lower than one already passed would be missed.
        while (capital < capitals.size() && (capitals.at(capital) & 0xFFFF) < i)
            ++capital;
        const bool capitalised = capital < capitals.size() && (capitals.at(capital) & 0xFFFF) == i && !word->isEmpty();
        previousId = id;
        // A capital changes no opening bracket or dash.
        previousOpens = version10 && word->size() == 1 &&
                        (word->at(0) == u'(' || word->at(0) == u'[' || word->at(0) == u'{' || word->at(0) == u'-');
        return Part{id, word, spaceBefore, capitalised};
    };

    // Without an extender or a cut the words are gathered first and the text
    // is made in one allocation, not grown word by word.
    if (!extender && cutLength <= 0) {
        QVarLengthArray<Part, 64> parts;
        qsizetype length = 0;
        for (qsizetype i = 0; i < ids.size(); ++i) {
            parts.append(partAt(i));
            // Must count exactly what the copying loop writes, because the buffer made from this
            // length is neither filled beforehand nor checked while it is written.
            length += parts.back().word->size() + (parts.back().spaceBefore ? 1 : 0);
        }
        if (length > 0) {
            QString out(length, Qt::Uninitialized);
            QChar* at = out.data();
            for (const Part& part : parts) {
                if (part.spaceBefore)
                    *at++ = QLatin1Char(' ');
                const qsizetype size = part.word->size();
                std::copy_n(part.word->constData(), size, at);
                // The upper case of a single QChar is again one QChar, so the measured length
                // still holds. An empty word is never marked as capital, so there is a letter to
                // change.
                if (part.capital)
                    *at = at->toUpper();
                at += size;
            }
            return tidy(finish(std::move(out)));
        }
        // No text: as the word-by-word way gives it.
        previousId = 0;
        previousOpens = false;
        capital = 0;
    }

    QString out;
    // Eight characters a word is only a starting size; the text still grows when it needs more.
    out.reserve(ids.size() * 8);
    QString capitalised;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const Part part = partAt(i);
        const QString* word = part.word;
        if (part.spaceBefore) {
            // The blank is reported with the position of the word it precedes and the word id -1,
            // which sets it apart from a real word.
            out += QLatin1Char(' ');
            if (extender)
                extender->descriptionExtender(static_cast<int>(i), -1, space, out);
        }
        if (part.capital) {
            // Works on a copy: changing the word in place would put the capital into the word
            // cache and so into other items.
            capitalised = *word;
            capitalised[0] = capitalised.at(0).toUpper();
            word = &capitalised;
        }
        out += *word;
        if (extender)
            extender->descriptionExtender(static_cast<int>(i), part.id, *word, out);
        // Tested after each whole word, then cut back to the exact length. With cutLength 20 a
        // text of 20 characters stays whole, while one of 21 is cut to 20 before it is tidied and
        // the dots are added. A cut text returns here, without the closing call to the extender.
        if (cutLength > 0 && out.size() > cutLength)
            return finish(cutLineEnds(cutOpenedHtml(out.left(cutLength))) + QStringLiteral("..."));
    }
    // Position -1 tells the extender that the text is complete.
    if (extender)
        extender->descriptionExtender(-1, -1, space, out);
    return tidy(finish(std::move(out)));
}

// ------------------------------------------------------------------ search

void MyDbFile::searchingFillHashMap(MyCalcHashMap& map, int first, int last)
{
    for (int id = first; id <= last; ++id)
        map.put(id, nullptr);
}

namespace {

QString orEmpty(const QString& text)
{
    return text.isNull() ? QString(QLatin1String("")) : text;
}

} // namespace

/// What one search of this module works with: the keys aimed at it, the
/// range of items that count and the traits of the module.
struct MyDbFile::SearchScope {
    explicit SearchScope(MySearchParam& searchParam) : param(searchParam) {}

    MySearchParam& param;
    MyBibleDb* bible = nullptr;
    MyDictDbFile* dict = nullptr;
    // Borrowed from the caller's list of shared keys, so the scope must not outlive the search.
    MyVector<MySearchKey*> keys;
    int first = 0;
    int last = 0;
    bool isHebrew = false;
    bool isGreek = false;
    // The first row of the New Testament, or -1 when the module gives no such row.
    int newTestament = -1;
    bool whereText = false;
    bool verseReference = false;
    bool wordPortion = false;

    // The gate for item hits: with the range 100 to 199, item 99 is dropped. Words of a phrase
    // collect no items of their own, only word ids (see searchAddWordHits).
    void hit(MySearchKey* key, qint64 item) const
    {
        if (item >= first && item <= last && !key->isPhraseWord)
            key->hitHashMap->put(static_cast<int>(item), nullptr);
    }
    void markAll() const
    {
        for (MySearchKey* key : keys)
            key->isSearched = true;
    }
    // A snapshot: keys marked after the call stay in the returned list, so a pass can work through
    // it and mark them at its end.
    MyVector<MySearchKey*> pendingKeys() const
    {
        MyVector<MySearchKey*> pending;
        for (MySearchKey* key : keys)
            if (!key->isSearched)
                pending.add(key);
        return pending;
    }
};

// Runs the steps from the most specific to the most general: Strong numbers, verse references, the
// two word indexes, entry names, and at last every word for the keys still unmarked. A step marks
// a key even when it finds nothing, so the order decides which step answers for a key.
void MyDbFile::search(MySearchParam& param, const MyVector<std::shared_ptr<MySearchKey>>& allKeys)
{
    SearchScope scope(param);
    scope.bible = dynamic_cast<MyBibleDb*>(this);
    scope.dict = dynamic_cast<MyDictDbFile*>(this);
    // A Bible is searched in its text only.
    if (scope.bible)
        param.searchWhere = QStringLiteral("WHERETEXT");

    searchSetRange(scope);
    for (const auto& key : allKeys) {
        // The list may hold keys for several modules; each module takes only its own.
        if (!key || key->targetDb.get() != this)
            continue;
        // Existing maps are kept, so new hits are added to those from before.
        if (!key->hitHashMap)
            key->hitHashMap = std::make_shared<MyCalcHashMap>();
        if (!key->wordIdHashMap)
            key->wordIdHashMap = std::make_shared<MyCalcHashMap>();
        scope.keys.add(key.get());
    }
    if (scope.keys.empty())
        return;

    // The walks read the item lists of neighbouring words.
    const ReadWindow counts(m_wordCountIndexDS.get());
    // Read only after the Bible's searchWhere has been set above, otherwise the old setting would
    // choose the steps.
    scope.whereText = param.isWhereText();
    scope.verseReference = AppUtilText::isVerseNumber(param.searchText);
    scope.wordPortion = param.isWordPortion();

    if (scope.bible)
        searchStrongNumbers(scope);
    if (scope.bible && scope.verseReference)
        searchVerseOfBible(scope);
    if (scope.dict && scope.whereText && scope.verseReference && scope.dict->getItemVerseDS())
        searchVerseOfCommentary(scope);
    if (m_wordUnaccentedDS && scope.whereText && !scope.verseReference)
        searchUnaccentedIndex(scope);
    if (scope.whereText && !scope.verseReference && !param.isWithoutAccents())
        searchSortedIndex(scope);
    if (!scope.whereText && !scope.verseReference)
        searchEntryNames(scope);
    // A verse reference is looked up by its place only; its text is not searched for among the
    // words.
    if (!scope.verseReference)
        searchEveryWord(scope);
}

// With a New Testament starting at row 100, OLD gives 0 to 99 and NEW gives 100 to the last item.
// Without a known start, and in a module that is no Bible, the interval is ignored and all items
// count.
std::pair<int, int> MyDbFile::searchItemRange(const MySearchParam& param)
{
    int first = 0;
    int last = getItemMaxId();
    if (auto* bible = dynamic_cast<MyBibleDb*>(this)) {
        const int newTestament = bible->getNewTestamentStartRow();
        if (newTestament != -1) {
            if (param.searchInterval == QLatin1String("OLD"))
                last = newTestament - 1;
            else if (param.searchInterval == QLatin1String("NEW"))
                first = newTestament;
        }
    }
    return {first, last};
}

void MyDbFile::searchSetRange(SearchScope& scope)
{
    std::tie(scope.first, scope.last) = searchItemRange(scope.param);
    // Other modules keep the defaults of the scope: neither Hebrew nor Greek, and no New Testament
    // row.
    if (!scope.bible)
        return;
    scope.isHebrew = scope.bible->isHebrewLanguage();
    scope.isGreek = scope.bible->isGreekLanguage();
    scope.newTestament = scope.bible->getNewTestamentStartRow();
}

void MyDbFile::searchAddWordHits(const SearchScope& scope, MySearchKey* key, int word)
{
    // The word is noted for phrase words too, before the return below, because it is the only
    // result such a key gets.
    key->wordIdHashMap->put(word, nullptr);
    if (key->isPhraseWord)
        return;
    for (int item : getItemIdListOfWordId(word))
        scope.hit(key, item);
}

QString MyDbFile::searchWordText(qint64 id)
{
    const MyDbWord word = getWord(id);
    // The id came from another table of the module, so a word that does not exist means the tables
    // disagree.
    if (word.text.isNull())
        damaged(QStringLiteral("word %1 is listed but the word index holds %2 words").arg(id).arg(getWordRowCount()));
    return word.text;
}

// Strong numbers, through the Strong index of a Bible.
void MyDbFile::searchStrongNumbers(SearchScope& scope)
{
    MyBibleDb* bible = scope.bible;
    const int newTestament = scope.newTestament;
    for (MySearchKey* key : scope.keys) {
        if (!key->isStrongNumber || key->isSearched)
            continue;
        // Marked before the index is looked at: in a Bible without Strong data the key finds
        // nothing, and no later step goes looking for it among the words.
        key->isSearched = true;
        MyDataStore* strongCount = bible->getStrongCountDS();
        if (!bible->isStrongExist() || !strongCount || bible->getStrongCountCodeColumn() < 0 ||
            bible->getStrongCountRowIdsColumn() < 0)
            continue;
        const int row = MyUtilSort::binaryFindDS(*strongCount, bible->getStrongCountCodeColumn(),
                                                 QVariant(key->strongNumber));
        if (row < 0)
            continue;
        const QString letter = key->strongPrefix.toUpper();
        for (qint64 entry : getIntegerList(strongCount->getValueAt2(row, bible->getStrongCountRowIdsColumn()),
                                           "the verse list of a Strong number")) {
            // The low 16 bits of an entry are the verse row.
            const qint64 verseRow = entry & 0xFFFF;
            // H numbers count only before the New Testament. G numbers are held to the New
            // Testament only when the Old Testament carries Hebrew numbers. With a start at row
            // 100, row 120 fails for H, and row 50 fails for G only in such a Bible. Any other
            // prefix passes everywhere.
            bool passes = true;
            if (letter == QLatin1String("H"))
                passes = newTestament == -1 || verseRow < newTestament;
            else if (letter == QLatin1String("G") && bible->isOldTestamentHebrewStrong())
                passes = newTestament == -1 || verseRow >= newTestament;
            if (passes)
                scope.hit(key, verseRow);
        }
    }
}

// A verse reference: the verse itself in a Bible.
void MyDbFile::searchVerseOfBible(SearchScope& scope)
{
    // Marked first, so a verse that the Bible does not have gives no hits rather than a word
    // search.
    scope.markAll();
    VerseParam verse;
    verse.setVerseParamText(scope.param.searchText);
    const int row = scope.bible->searchStartRowID(verse.book, verse.chapter, verse.verse);
    if (row != -1)
        for (MySearchKey* key : scope.keys)
            scope.hit(key, row);
}

// A verse reference: the entries of that verse in a commentary.
void MyDbFile::searchVerseOfCommentary(SearchScope& scope)
{
    scope.markAll();
    VerseParam verse;
    verse.setVerseParamText(scope.param.searchText);
    const std::shared_ptr<MySearchDataStore> entries =
        scope.dict->searchItemVerseParam(verse.book, verse.chapter, verse.verse, -1);
    const int rowIdColumn = entries->getColumnNumber(QStringLiteral("ROWID"));
    // A row without a readable ROWID is left out; the rest still count.
    for (int r = 0; r < entries->getRowCount(); ++r)
        if (const auto id = entries->getLongValueAt2(r, rowIdColumn))
            for (MySearchKey* key : scope.keys)
                scope.hit(key, *id);
}

// The unaccented word index.
void MyDbFile::searchUnaccentedIndex(SearchScope& scope)
{
    const MySearchParam& param = scope.param;
    for (MySearchKey* key : scope.keys) {
        if (key->isSearched)
            continue;
        key->isSearched = true;
        qint64 start = 0;
        // A part of a word or a wildcard can match anywhere in the order, so those keys walk the
        // whole index from row 0. For the others the walk begins at the first candidate; when
        // there is none it begins at row 0 and ends at the first form that fails the tests below.
        if (!scope.wordPortion && !key->hasWildcard) {
            const MyVector<MyDbWord> found = searchWordsUnaccented(key->wordUnaccented);
            if (!found.empty())
                start = found.get(0).id;
        }
        const int count = getWordUnaccentedRowCount();
        for (qint64 u = start; u < count; ++u) {
            const QString form = orEmpty(getWordUnaccented(u).text);
            if (key->matchesUnaccented(form)) {
                // One unaccented form can stand for several real words, such as kor and kór for
                // "kor". Without accents they all count; otherwise each word's own text must match
                // the key as well.
                for (int id : getWordIdListOfWordUnaccentedId(u)) {
                    const bool counts =
                        param.isWithoutAccents() ||
                        key->matches(MySearchKey::getConvertedString(param, searchWordText(id), scope.isHebrew,
                                                                      scope.isGreek));
                    if (counts)
                        searchAddWordHits(scope, key, id);
                }
                continue;
            }
            if (scope.wordPortion || key->hasWildcard)
                continue;
            if (param.searchType == QLatin1String("WORDEXACT") || key->isStrongNumber) {
                // A form equal to the key can still fail the match above, so only a different form
                // ends the walk.
                if (form != key->wordUnaccented)
                    break;
            } else if (param.searchType == QLatin1String("WORDSTART")) {
                if (!form.startsWith(key->wordUnaccented))
                    break;
            } else {
                break;
            }
        }
    }
}

// The sorted word index, walked from the first candidate.
void MyDbFile::searchSortedIndex(SearchScope& scope)
{
    const MySearchParam& param = scope.param;
    const bool isHebrew = scope.isHebrew;
    const bool isGreek = scope.isGreek;
    for (MySearchKey* key : scope.keys) {
        // With an unaccented index the ordinary words were handled there. Without one they are
        // taken here, except for a search by part of a word, which a sorted order cannot narrow.
        const bool taken = key->isStrongNumber || (!m_wordUnaccentedDS && !scope.wordPortion);
        if (!taken || key->hasWildcard || key->isSearched)
            continue;
        // Left unmarked on purpose of the order of steps: such words go on to searchEveryWord,
        // which does not depend on the sort order.
        if ((isGreek && MySearchKey::isGreekWord(key->word)) || (isHebrew && MySearchKey::isHebrewWord(key->word)))
            continue;
        key->isSearched = true;
        const MyVector<MyDbWord> found = searchWords(key->word, 1);
        qint64 start = found.empty() ? 0 : found.get(0).id;
        // king’s sorts among kings and kings’: walk from where it would stand.
        if (found.empty() && m_wordDS && m_wordDS->getRowCount() > 0)
            start = std::max(0, MyUtilSort::binaryFindDS(*m_wordDS, WORD_WORDSCRIPT, key->word, false, true,
                                                         getComparator()));
        // Keys and words are compared in their sort-key form, so a prefix test agrees with accents
        // and apostrophes: king’s has the key "kings", which begins with "king".
        const QString keyKey = ekezetRendezeshez(key->word);
        const ReadWindow window(m_wordDS.get());
        const int count = getWordRowCount();
        for (qint64 w = start; w < count; ++w) {
            const QString text = orEmpty(getWord(w).text);
            const QString compared = key->isStrongNumber
                                         ? text.toUpper()
                                         : MySearchKey::getConvertedString(param, text, isHebrew, isGreek);
            if (key->matches(compared)) {
                searchAddWordHits(scope, key, static_cast<int>(w));
                continue;
            }
            const QString formKey = ekezetRendezeshez(compared);
            if (key->isStrongNumber) {
                // A failed match does not end the walk by itself; it goes on while the sort key is
                // the same.
                if (formKey != keyKey)
                    break;
            } else if (param.searchType == QLatin1String("WORDEXACT")) {
                // The order ignores apostrophes: king’s stands among the
                // forms that begin with king.
                if (!formKey.startsWith(keyKey))
                    break;
            } else if (param.searchType == QLatin1String("WORDSTART")) {
                if (!formKey.startsWith(keyKey))
                    break;
            } else if (param.searchType == QLatin1String("WORDPORTION")) {
                if (!formKey.contains(keyKey))
                    break;
            } else {
                break;
            }
        }
    }
}

// Entry names and codes, one pass for all keys.
void MyDbFile::searchEntryNames(SearchScope& scope)
{
    const MySearchParam& param = scope.param;
    MyDictDbFile* dict = scope.dict;
    const MyVector<MySearchKey*> pending = scope.pendingKeys();
    const bool transliteration = param.isWhereTransliteration();
    // Transliteration exists here only for Hebrew or Greek dictionaries. In any other dictionary
    // the pass is skipped, yet the keys are marked below, so they find nothing instead of falling
    // through to the word search.
    if (!pending.empty() && !(transliteration && dict && !dict->isHebrewOrGreek())) {
        MyDbItemFile item;
        for (int id = std::max(scope.first, 0); id <= scope.last; ++id) {
            item.setItem_id(this, id);
            const QString text = orEmpty(param.isWhereCode() ? item.getCode() : item.getName());
            bool hebrew = scope.isHebrew;
            bool greek = scope.isGreek;
            if (transliteration && dict) {
                // In a mixed dictionary the language changes from entry to entry, so it is asked
                // for each id; what is not Hebrew is treated as Greek.
                hebrew = dict->isHebrewNumber(id);
                greek = !hebrew;
            }
            // Converted once for each entry and then tested against all keys, since the conversion
            // does not depend on the key.
            const QString converted = MySearchKey::getConvertedString(param, text, hebrew, greek);
            for (MySearchKey* key : pending)
                if (key->matches(converted))
                    scope.hit(key, id);
        }
    }
    if (!pending.empty())
        scope.markAll();
}

// Every word of the module, for what no cheaper way found.
void MyDbFile::searchEveryWord(SearchScope& scope)
{
    // Takes what the earlier steps left, for instance a key with a wildcard in a module without an
    // unaccented index. The word table is walked once, however many keys are waiting.
    const MyVector<MySearchKey*> pending = scope.pendingKeys();
    if (pending.empty())
        return;
    const ReadWindow window(m_wordDS.get());
    const int count = getWordRowCount();
    for (int w = 0; w < count; ++w) {
        const QString converted =
            MySearchKey::getConvertedString(scope.param, orEmpty(getWord(w).text), scope.isHebrew, scope.isGreek);
        for (MySearchKey* key : pending)
            if (key->matches(converted))
                searchAddWordHits(scope, key, w);
    }
    scope.markAll();
}
