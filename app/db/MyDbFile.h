#pragma once

#include "db/MyDb.h"
#include "db/MyDbWord.h"
#include "util/MyCalcToken.h"
#include "util/MyDataStore.h"
#include "util/MyVector.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class MyDbSearchComparator;
class MyDbVerseWordInfo;
class MySearchKey;
class MySearchParam;
class MyStrongComparator;

/// The database of one read-only module file: a chain of tables (stores),
/// each filed under the role it plays, read row by row through one open
/// file. The base of every module kind (Bible, dictionary, map, cross
/// reference, audio timing). Values read from the file are checked before
/// they are used as row numbers; a damaged file gives a MyException naming it.
class MyDbFile : public MyDb {
public:
    MyDbFile();
    ~MyDbFile() noexcept override;
    MyDbFile(const MyDbFile&) = delete;
    MyDbFile& operator=(const MyDbFile&) = delete;

    /// A module parameter in text form (numbers and yes/no values as text);
    /// null when the ITEM store has no such property.
    QString getDbParameter(const QString& name) override;
    /// A module parameter as stored (a text, an integer or a yes/no value);
    /// invalid when the ITEM store has no such property.
    QVariant getDbParameterValue(const QString& name) const;
    /// A new handle of the item with that row number, owned by the caller.
    std::shared_ptr<MyDbItem> getDbItem(int id) override;
    int getItemMaxId() override;
    int getItemRowCount() override;
    /// Item ids of module files are row numbers.
    int convertItemIdToIndex(int id) override { return id; }
    int convertItemIndexToId(int index) override { return index; }
    /// Closes the file of every store; the object is not used afterwards.
    void close() override;
    /// The module code, ": " and the ITEM store's properties; "*" on failure.
    QString toString();

    /// Looks up the column positions of the stores present.
    void initColumnNumbers();

    // ---- Word index ----

    int getWordRowCount() const;
    bool isValidWordIndex(qint64 id) const;
    /// The word of an id; MyDbWord(-1, none, -1) for an id out of range.
    MyDbWord getWord(qint64 id);
    /// The words that begin with text, ignoring case, in index order, at
    /// most max of them (0: no limit).
    MyVector<MyDbWord> searchWords(const QString& text, int max);
    int getWordUnaccentedRowCount() const;
    bool isValidWordUnaccentedIndex(qint64 id) const;
    MyDbWord getWordUnaccented(qint64 id);
    /// At most one word: the first unaccented word that begins with text.
    MyVector<MyDbWord> searchWordsUnaccented(const QString& text);
    /// The WORD ids listed under an unaccented word.
    MyVector<int> getWordIdListOfWordUnaccentedId(qint64 id);
    /// The word ids of an item in reading order (negative entries as their
    /// unsigned 16-bit value).
    MyVector<int> getWordIdListOfItemId(int item);
    /// The ids of the items that contain the word (each entry AND 0xFFFF).
    MyVector<int> getItemIdListOfWordId(int word);
    /// Whether the module lists where each word stands, counted with the
    /// words that are none of the gap delimiters given (the search's and the
    /// module's own, MySearching::phraseGapDelims). Older modules do not.
    bool hasWordPositions(const QString& gapDelims) const;
    /// Where the word stands: one entry per occurrence, the item id in the
    /// upper 16 bits and the number of words before it in the item, gaps not
    /// counted, in the lower 16; ascending. Empty without word positions.
    std::vector<quint32> getWordPositionsOfWordId(int word);
    /// getItemIdListOfWordId of each word, read in one sweep.
    std::vector<MyVector<int>> getItemIdListsOfWordIds(const std::vector<int>& words);
    /// getWordPositionsOfWordId of each word, read in one sweep.
    std::vector<std::vector<quint32>> getWordPositionsOfWordIds(const std::vector<int>& words);
    /// The module's word order, made at first use and kept (owned here).
    MyDbSearchComparator* getComparator();
    /// The order of Strong codes, made at first use and kept (owned here).
    MyStrongComparator* getStrongComparator();
    /// The accent sort key: Hungarian accented vowels become the base letter
    /// and one to three U+FFFF; typographic single quotes are removed.
    static QString ekezetRendezeshez(const QString& text);

    // ---- Item texts ----

    /// The text of the item rebuilt from its words; "" for item -1. A cut
    /// length above 0 cuts the text and ends it with "...". The extender, when
    /// given, is told about every word and space as they are written.
    QString getDbItemDescription(int item, int cutLength = -100, MyDbVerseWordInfo* extender = nullptr);
    /// The text before a tag that the last 51 characters open but do not close.
    static QString cutOpenedHtml(const QString& text);
    /// The text without trailing "<br>", "<br />", "<br/>", CR LF and LF.
    static QString cutLineEnds(const QString& text);

    // ---- Search ----

    /// Fills the hit sets and word-id sets of the keys aimed at this module
    /// and marks them searched.
    void search(MySearchParam& param, const MyVector<std::shared_ptr<MySearchKey>>& keys) override;
    /// Puts every id from first to last into the map (keys only).
    void searchingFillHashMap(MyCalcHashMap& map, int first, int last) override;
    /// The first and last item id a search with these parameters counts:
    /// the whole module, in a Bible narrowed to one testament by the interval.
    std::pair<int, int> searchItemRange(const MySearchParam& param);

    // ---- Stores (null when the module has none) ----

    MyDataStore* getWordDS() const { return m_wordDS.get(); }
    MyDataStore* getWordUnaccentedDS() const { return m_wordUnaccentedDS.get(); }
    MyDataStore* getItemDS() const { return m_itemDS.get(); }
    MyDataStore* getWordCountIndexDS() const { return m_wordCountIndexDS.get(); }
    MyDataStore* getWordPositionIndexDS() const { return m_wordPositionIndexDS.get(); }

    /// Column positions; -1 when absent.
    int getItemWordIdsColumn() const { return ITEM_WORDIDS; }
    int getItemWordScriptColumn() const { return ITEM_WORDSCRIPT; }
    int getItemCodeColumn() const { return ITEM_CODE; }
    int getItemBookColumn() const { return ITEM_BOOK; }
    int getItemChapterColumn() const { return ITEM_CHAPTER; }
    int getItemVerseColumn() const { return ITEM_VERSE; }
    int getItemVerseRefsColumn() const { return ITEM_VERSEREFS; }

    // ---- Reading helpers for the kinds ----

    /// The integers of a list value as stored (16-bit, 32-bit or text
    /// lists); an empty list for null. Throws for a value that is no list.
    QList<qint64> getIntegerList(const QVariant& value, const char* what) const;
    /// Calls visit with each integer of a list value, as getIntegerList reads them.
    template <class Visit>
    void forEachInteger(const QVariant& value, const char* what, Visit&& visit) const;
    /// The length of a 16-bit or 32-bit list value; 0 for any other value.
    static qsizetype integerListSize(const QVariant& value);
    /// A MyException naming the module file as damaged.
    [[noreturn]] void damaged(const QString& what) const;
    /// Throws unless id is a row of the ITEM store.
    void checkItemId(qint64 id, const char* what) const;

protected:
    /// The steps every kind opens its file with: the chain of tables, each
    /// handed to openNext; then the position of the ITEM word-id list. Fails
    /// when the file has no ITEM store.
    void openChain(const QString& path);
    /// Files one store of the chain; a store that is not kept is dropped.
    virtual void openNext(std::unique_ptr<MyDataStore> store) = 0;
    /// The store's DATASTORE_TYPE, "" when absent.
    static QString storeType(const MyDataStore& store);
    /// The store's role: its DATASTORE_TYPE, or in an untyped file the next
    /// name of positional (in file order); "" once positional is used up.
    QString storeRole(const MyDataStore& store, std::initializer_list<const char*> positional);
    /// Looks up a column by the first of the names that the store has; -1.
    static int columnOf(const MyDataStoreBase* store, std::initializer_list<const char*> names);
    /// Closes a store's file quietly (closing twice is harmless).
    static void closeStore(const std::unique_ptr<MyDataStore>& store);
    /// Files the four base roles; false when the role is none of them.
    bool fileBaseStore(const QString& role, std::unique_ptr<MyDataStore>& store);

    std::unique_ptr<MyDataStore> m_wordDS;
    std::unique_ptr<MyDataStore> m_wordUnaccentedDS;
    std::unique_ptr<MyDataStore> m_itemDS;
    std::unique_ptr<MyDataStore> m_wordCountIndexDS;
    std::unique_ptr<MyDataStore> m_wordPositionIndexDS;

    int ITEM_WORDIDS = -1;
    int WORD_WORDSCRIPT = -1;
    int WORDUNACCENTED_WORDSCRIPT = -1;
    int WORDUNACCENTED_WORDIDS = -1;
    int WORD_COUNT_INDEX_ROWIDS = -1;
    int WORD_POSITION_INDEX_POSITIONS = -1;
    int ITEM_WORDSCRIPT = -1;
    int ITEM_CAPITALS = -1;
    int ITEM_CODE = -1;
    int ITEM_BOOK = -1;
    int ITEM_CHAPTER = -1;
    int ITEM_VERSE = -1;
    int ITEM_VERSEREFS = -1;

    /// Untyped stores met while opening.
    int m_untypedCount = 0;

private:
    struct SearchScope;
    // The steps of search, in the order it takes them.
    void searchSetRange(SearchScope& scope);
    void searchStrongNumbers(SearchScope& scope);
    void searchVerseOfBible(SearchScope& scope);
    void searchVerseOfCommentary(SearchScope& scope);
    void searchUnaccentedIndex(SearchScope& scope);
    void searchSortedIndex(SearchScope& scope);
    void searchEntryNames(SearchScope& scope);
    void searchEveryWord(SearchScope& scope);
    void searchAddWordHits(const SearchScope& scope, MySearchKey* key, int word);
    /// The text of a listed word; a missing one is a damaged module.
    QString searchWordText(qint64 id);

    MyVector<MyDbWord> searchWordStore(MyDataStore* store, int column, const QString& text, int max);
    /// The text of a word an item refers to; a missing word is a damaged module.
    const QString& wordTextOfItem(int id, int item)
    {
        if (const QString* text = cachedWordText(id); text && !text->isNull())
            return *text;
        missingWord(id, item);
    }
    [[noreturn]] void missingWord(int id, int item) const;
    /// The kept text of a WORD row, read on first use; null for no such row.
    QString* cachedWordText(qint64 id)
    {
        // Read before: the cache holds one text per row of this file.
        if (id >= 0 && static_cast<size_t>(id) < m_wordTexts.size() && !m_wordTexts[static_cast<size_t>(id)].isNull())
            return &m_wordTexts[static_cast<size_t>(id)];
        return readWordText(id);
    }
    QString* readWordText(qint64 id);

    /// Texts of the WORD rows read so far (null: not read yet).
    std::vector<QString> m_wordTexts;
    std::unique_ptr<MyDbSearchComparator> m_comparator;
    std::unique_ptr<MyStrongComparator> m_strongComparator;
};
