/*
 * Turns converted Bible, dictionary and commentary texts into module tables held in memory. The
 * three builders follow one path: take the shared parameters from the conf data, fill a
 * description for ModuleKindWriter row by row, and append the matching text to itemTexts in the
 * same loop. The writer lays out the tables, and storeTexts then puts in the words and their
 * indexes. Row n of the ITEM table and entry n of itemTexts must stay the same item, so any
 * sorting comes before the loop that fills both.
 */
#include "ModuleBuilder.h"

#include "StoredWords.h"

#include "db/MyDb.h"
#include "util/MyException.h"

#include <QRegularExpression>

#include <algorithm>

namespace content {

namespace {

// Maps an empty string to a null one. bible() tests the stored fields with isNull() to decide
// which columns and tables the module gets, so a field that skipped this step could count as
// present although it is empty.
QString nullIfEmpty(const QString& text)
{
    return text.isEmpty() ? QString() : text;
}

// Gives the index of the first column of that name, which storeTexts uses to address the cells of
// a row. A missing column throws, so no cell is written through a bad index.
int columnIndex(const ModuleTable& table, const QString& name)
{
    for (qsizetype c = 0; c < table.columns.size(); ++c)
        if (table.columns.at(c).name == name)
            return static_cast<int>(c);
    throw MyException(QStringLiteral("The module table has no column %1").arg(name));
}

// A table is known by the value of its DATASTORE_TYPE property. storeTexts asks here before it
// touches the optional tables; the required ones it takes straight from module.table().
bool hasTable(const ModuleKindWriter::Module& module, const QString& type)
{
    for (const ModuleTable& table : module.tables)
        for (const auto& [key, value] : table.properties)
            if (key == u"DATASTORE_TYPE" && value.value().toString() == type)
                return true;
    return false;
}

} // namespace

// The layouts come with empty texts; the words go in here, where the word
// index checks that they fit a module's 16-bit word lists.
int ModuleBuilder::storeTexts(ModuleKindWriter::Module& module, const QStringList& texts)
{
    // Split as the reader joins: with the module's own delimiters when it names them.
    QString nonSearchable = MyDb::defaultNonSearchableDelims();
    QString searchable = MyDb::defaultSearchableDelims();
    // A delimiter property on the ITEM table replaces the default set as a whole, so it must list
    // the defaults too; commonParams puts them in front of its extra characters.
    for (const auto& [key, value] : module.table(QStringLiteral("ITEM")).properties) {
        if (key == u"NON_SEARCHABLE_DELIMS")
            nonSearchable = value.value().toString();
        else if (key == u"SEARCHABLE_DELIMS")
            searchable = value.value().toString();
    }
    QList<StoredWords> words;
    words.reserve(texts.size());
    WordIndex index(nonSearchable, searchable);
    // The index takes in the words of all texts before finish(), and ids are asked for only after
    // it. The split words are kept so that the second loop works on the same split.
    for (const QString& text : texts) {
        words.append(StoredWords::split(text, nonSearchable, searchable));
        index.add(words.last());
    }
    index.finish();

    ModuleTable& item = module.table(QStringLiteral("ITEM"));
    // The rows below are addressed by the position of the text, so a differing count would leave
    // items without words or run past the last row.
    if (item.rows.size() != texts.size())
        throw MyException(QStringLiteral("%1 texts for %2 items").arg(texts.size()).arg(item.rows.size()));
    const int wordIds = columnIndex(item, QStringLiteral("WORDIDS"));
    const int capitals = columnIndex(item, QStringLiteral("CAPITALS"));
    QList<QList<qint16>> itemIds;
    itemIds.reserve(texts.size());
    // The ids are also collected in row order, because the count index and the position index are
    // built from them afterwards.
    for (qsizetype row = 0; row < texts.size(); ++row) {
        itemIds.append(index.ids(words.at(row)));
        item.rows[row][wordIds] = ModuleValue::shortArray(itemIds.last());
        item.rows[row][capitals] = ModuleValue::shortArray(WordIndex::shorts(words.at(row).capitals));
    }
    index.fillWordTable(module.table(QStringLiteral("WORD")));
    index.fillCountIndex(module.table(QStringLiteral("WORD_COUNT_INDEX")), itemIds);
    if (hasTable(module, QStringLiteral("WORDUNACCENTED")))
        index.fillUnaccentedTable(module.table(QStringLiteral("WORDUNACCENTED")));
    if (hasTable(module, QStringLiteral("WORD_POSITION_INDEX"))) {
        QList<QList<int>> itemWords;
        itemWords.reserve(itemIds.size());
        for (const QList<qint16>& ids : itemIds) {
            QList<int> list;
            list.reserve(ids.size());
            // An id is an unsigned 16-bit number kept in a qint16. Going through quint16 restores
            // it: 40000 is held as -25536 and comes out as 40000, where a plain widening would
            // stay negative.
            for (const qint16 id : ids)
                list.append(static_cast<quint16>(id));
            itemWords.append(list);
        }
        const auto positions = ModuleKindWriter::wordPositionIndex(
            index.forms(), itemWords, ModuleKindWriter::gapDelims(nonSearchable, searchable));
        // A text too long for 16-bit positions leaves the phrases to its words.
        if (positions)
            module.table(QStringLiteral("WORD_POSITION_INDEX")) = *positions;
        else
            module.removeTable(QStringLiteral("WORD_POSITION_INDEX"));
    }
    return index.size();
}

namespace {

// Converts one Strong code to a number from 1 to 32767 and names the verse when it cannot. "7225"
// gives 7225; "0", "40000" and "7225a" throw, the last because toInt() takes the whole string or
// nothing.
int strongNumber(const QString& code, const BibleVerse& verse)
{
    bool ok = false;
    const int number = code.toInt(&ok);
    if (!ok || number <= 0 || number > 32767)
        throw MyException(QStringLiteral("The Strong number \"%1\" of %2.%3.%4 is not a number a module can hold.")
                              .arg(code)
                              .arg(verse.book)
                              .arg(verse.chapter)
                              .arg(verse.verse));
    return number;
}

} // namespace

// Replaces character by character, so "KJV 2006/a" gives "KJV_2006_a". The test below 128 turns
// accented letters into "_" as well. An empty code gives "module"; the extension is appended as
// given, with its dot.
QString ModuleBuilder::fileName(const QString& code, const QString& extension)
{
    QString name = code;
    for (QChar& c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_' && c != u'-')
            c = u'_';
    if (name.isEmpty())
        name = QStringLiteral("module");
    return name + extension;
}

// The code goes in first under the caller's key. The other values pass through add(), which trims
// them and drops blank ones. The builders append their own parameters to the list afterwards.
ModuleKindWriter::Params ModuleBuilder::commonParams(const ModuleInfo& info, const QString& codeKey)
{
    ModuleKindWriter::Params params{{codeKey, info.code()}};
    const auto add = [&](const char* key, const QString& value) {
        if (!value.trimmed().isEmpty())
            params.append({QString::fromLatin1(key), value.trimmed()});
    };
    add("MODULE_NAME", info.description);
    add("LANGUAGE", info.language);
    add("VERSION", info.version);
    add("LICENSE_TEXT", info.informationText());
    const QString extra = extraSearchableDelims(info.language);
    if (!extra.isEmpty())
        params.append({QStringLiteral("SEARCHABLE_DELIMS"), MyDb::defaultSearchableDelims() + extra});
    return params;
}

// Blanks around the value and its case are ignored, so " ES " counts as Spanish, but the whole
// value must match.
QString ModuleBuilder::extraSearchableDelims(const QString& language)
{
    // Spanish opens questions and exclamations with ¿ and ¡; only ¿ is a default delimiter.
    if (language.trimmed().compare(QLatin1String("es"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("\u00A1");
    return {};
}

// Copies the stored form of the verses into the writer's description and notes along the way which
// optional data occur. The layout is made from those flags, then columns without data are removed,
// and the words go in last.
BuiltModule ModuleBuilder::bible(const BibleText& bible)
{
    ModuleKindWriter::Bible description;
    description.params = commonParams(bible.info, QStringLiteral("BIBLE_TYPE"));
    // Only the 66 books are kept: a name that promises the others would mislead.
    const bool deuterocanon = std::any_of(bible.verses.cbegin(), bible.verses.cend(),
                                          [](const BibleVerse& v) { return v.book > 66; });
    // Takes the phrase out of the name when no verse belongs to a book above 66: "World English
    // Bible with Deuterocanon" becomes "World English Bible". The pattern also accepts "and" or
    // "+" before the word, and an optional "the".
    for (auto& param : description.params)
        if (param.first == QLatin1String("MODULE_NAME") && !deuterocanon)
            param.second = param.second.toString()
                               .remove(QRegularExpression(QStringLiteral("\\s*(with|and|\\+)\\s+(the\\s+)?Deuterocanon(ical books)?"),
                                                          QRegularExpression::CaseInsensitiveOption))
                               .trimmed();
    description.unaccented = true;
    BuiltModule built;
    built.code = bible.info.code();
    built.fileName = fileName(built.code, QStringLiteral(".bbl"));
    bool strongs = false;
    bool morphs = false;
    bool footnotes = false;
    // Notes of verses without words need the verse start's own footnote entry.
    const bool footnotesAtStart = std::any_of(bible.verses.cbegin(), bible.verses.cend(),
                                              [](const BibleVerse& v) { return !v.startFootnotes.isEmpty(); });
    if (footnotesAtStart)
        description.params.append({QStringLiteral("ISFOOTNOTEBEFORETEXT"), true});
    for (const BibleVerse& verse : bible.verses) {
        // The same flag goes to each verse, with or without such notes, so the footnote fields of
        // the whole module follow the one layout that ISFOOTNOTEBEFORETEXT announces.
        const StoredVerse stored = verse.stored(footnotesAtStart);
        ModuleKindWriter::Verse v;
        v.book = verse.book;
        v.chapter = verse.chapter;
        v.verse = verse.verse;
        for (const QString& code : stored.strongCodes)
            v.strongCodes.append(strongNumber(code, verse));
        v.wordNumbers = stored.wordNumbers;
        v.morphCodes = nullIfEmpty(stored.morphCodes);
        v.footnoteCodes = nullIfEmpty(stored.footnoteCodes);
        v.footnoteTexts = nullIfEmpty(stored.footnoteTexts);
        v.bookTitle = nullIfEmpty(stored.bookTitle);
        v.chapterTitle = nullIfEmpty(stored.chapterTitle);
        v.sectionTitle = nullIfEmpty(stored.sectionTitle);
        v.beforeWord = nullIfEmpty(stored.beforeWord);
        v.afterWord = nullIfEmpty(stored.afterWord);
        // These flags only go from false to true: one verse with the data is enough to give the
        // whole module the column or table.
        strongs = strongs || !v.strongCodes.isEmpty();
        morphs = morphs || !v.morphCodes.isNull();
        footnotes = footnotes || !v.footnoteCodes.isNull();
        description.titles = description.titles || !v.bookTitle.isNull() || !v.chapterTitle.isNull() ||
                             !v.sectionTitle.isNull();
        description.formatText = description.formatText || !v.beforeWord.isNull() || !v.afterWord.isNull();
        description.verses.append(v);
        built.itemTexts.append(stored.text);
    }
    // Footnote codes live in the Strong table, so a Bible with notes has one.
    description.strong = strongs || morphs || footnotes;
    description.footnoteTexts = footnotes;

    built.module = ModuleKindWriter::bible(description);
    if (description.strong) {
        const QString strong = QStringLiteral("STRONG");
        // The STRONG table serves three kinds of data. Columns of a kind that occurs in no verse
        // come out again, so a Bible with notes alone loses its number, word and morphology
        // columns but keeps FOOTNOTECODES.
        if (!strongs) {
            built.module.removeColumn(strong, QStringLiteral("STRONGCODES"));
            built.module.removeColumn(strong, QStringLiteral("WORDNUMBERS"));
            built.module.removeTable(QStringLiteral("STRONG_COUNT"));
        }
        if (!morphs)
            built.module.removeColumn(strong, QStringLiteral("MORPHCODES"));
        if (!footnotes)
            built.module.removeColumn(strong, QStringLiteral("FOOTNOTECODES"));
    }
    built.wordForms = storeTexts(built.module, built.itemTexts);
    return built;
}

BuiltModule ModuleBuilder::strongDictionary(const DictionaryText& dictionary)
{
    ModuleKindWriter::Dictionary description;
    description.params = commonParams(dictionary.info, QStringLiteral("DICT_TYPE"));
    // Both start rows are stated, so a look-up by number works in a one-part dictionary.
    const bool hebrew = dictionary.prefix == u'H';
    // The part that is present starts at row 0 and -1 stands for the absent one: prefix H gives 0
    // and -1, another prefix -1 and 0.
    description.params.append({QStringLiteral("HEBREW_DICT_START_ID"), hebrew ? 0 : -1});
    description.params.append({QStringLiteral("GREEK_DICT_START_ID"), hebrew ? -1 : 0});
    description.params.append({QStringLiteral("IS_HTML_TEXT"), QStringLiteral("Y")});
    BuiltModule built;
    built.code = dictionary.info.code();
    built.fileName = fileName(built.code, QStringLiteral(".dic"));
    QList<DictionaryEntry> entries = dictionary.entries;
    // Sorts a copy, since the caller's text is const. Entries that share a number keep their
    // source order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const DictionaryEntry& a, const DictionaryEntry& b) { return a.number < b.number; });
    for (const DictionaryEntry& entry : entries) {
        description.entries.append({nullIfEmpty(entry.headword), entry.number, QString(), QVariant()});
        built.itemTexts.append(entry.text.toHtml());
    }
    built.module = ModuleKindWriter::dictionary(description);
    built.wordForms = storeTexts(built.module, built.itemTexts);
    return built;
}

// Builds a dictionary whose entries are found by verse: headword and number stay empty, and the
// entry, its verse key, its verse range and its text are appended together in one loop.
BuiltModule ModuleBuilder::commentary(const CommentaryText& commentary)
{
    ModuleKindWriter::Dictionary description;
    description.params = commonParams(commentary.info, QStringLiteral("DICT_TYPE"));
    description.params.append({QStringLiteral("IS_HTML_TEXT"), QStringLiteral("Y")});
    // The verse-number and commentary look-ups pick their dictionary by this category.
    description.params.append({QStringLiteral("DICT_CATEGORY_TYPE"), QStringLiteral("CMT")});
    BuiltModule built;
    built.code = commentary.info.code();
    built.fileName = fileName(built.code, QStringLiteral(".cmt"));
    // The verse look-ups search the entries by verse.
    QList<CommentaryEntry> entries = commentary.entries;
    // Entries of the same verse keep their source order.
    std::stable_sort(entries.begin(), entries.end(), [](const CommentaryEntry& a, const CommentaryEntry& b) {
        return std::tie(a.book, a.chapter, a.verse) < std::tie(b.book, b.chapter, b.verse);
    });
    for (int row = 0; row < entries.size(); ++row) {
        const CommentaryEntry& entry = entries.at(row);
        const QString text = entry.text.toHtml();
        description.entries.append({QString(), QVariant(), QString(), QVariant()});
        description.verseParents.append(QStringLiteral("%1.%2.%3").arg(entry.book).arg(entry.chapter).arg(entry.verse));
        // The row is the position after sorting and must equal the entry's index in the other
        // lists. The last two values run from 0 to the length of the HTML in UTF-16 units, so the
        // length is taken from the same string that goes into itemTexts.
        description.itemVerses.append({entry.book, entry.chapter, entry.verse, entry.endVerse, row, 0,
                                       static_cast<int>(text.size())});
        built.itemTexts.append(text);
    }
    built.module = ModuleKindWriter::dictionary(description);
    built.wordForms = storeTexts(built.module, built.itemTexts);
    return built;
}

} // namespace content
