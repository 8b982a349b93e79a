/*
 * Builds the tables of Bible, dictionary, cross reference, audio and map modules in memory from
 * plain descriptions and hands them to ModuleWriter as bytes or a file. The text modules share one
 * path: splitText() turns each text into stored words and capital positions, Texts collects the
 * words of all texts, WordIndex sorts and numbers them, and the item rows then hold ids. Tables
 * refer to one another by row number, so rows must keep the order they were added in. A Module
 * whose tables carry a type can still be edited by that type before it is written.
 */
#include "modulefixtures/ModuleKindWriter.h"

#include "db/MyDb.h"
#include "db/MyDbSearchComparator.h"
#include "db/MyRefDb.h"
#include "search/MySearching.h"
#include "util/MyException.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace {

const QString kType = QStringLiteral("DATASTORE_TYPE");

// Keeps the low 16 bits of each value: up to 32767 a number is stored as it is, while 40000
// becomes -25536. An empty list stays a list and does not turn into a null cell.
QVariant shorts(const QList<int>& values)
{
    QList<qint16> list;
    list.reserve(values.size());
    for (int v : values)
        list.append(static_cast<qint16>(v));
    return QVariant::fromValue(list);
}

// Only a null string becomes a null cell; an empty string that is not null is stored as text.
QVariant textOrNull(const QString& text)
{
    return text.isNull() ? QVariant() : QVariant(text);
}

// The type is a property of the table like any other, and Module::table() finds tables by it.
ModuleTable typed(const QString& type)
{
    ModuleTable table;
    table.setProperty(kType, ModuleValue::string(type));
    return table;
}

/// The word index of a module: row 0 is the empty word, then every stored
/// form in the module's word order.
struct WordIndex {
    // The position in this list is the word id and also the row in the WORD table; ids leads back
    // from the form to that number.
    QStringList forms;
    QHash<QString, int> ids;
    // Non-searchable first, then searchable. Set before the constructor's body runs, which already
    // sorts by them.
    std::pair<QString, QString> delims;

    WordIndex(const QSet<QString>& all, std::pair<QString, QString> moduleDelims)
        : delims(std::move(moduleDelims))
    {
        const MyDbSearchComparator order = comparator();
        QStringList sorted(all.begin(), all.end());
        // The empty word gets row 0 below, so it must not be sorted in as well: a second insert
        // into ids would move it away from 0.
        sorted.removeAll(QString());
        sorted.removeAll(QString(QLatin1String("")));
        // A set has no fixed order. Where the comparator ranks two forms equal, comparing the
        // plain strings makes the ids the same on every run.
        std::stable_sort(sorted.begin(), sorted.end(), [&](const QString& a, const QString& b) {
            const int r = order.compareTexts(a, b);
            return r != 0 ? r < 0 : a < b;
        });
        forms.append(QString(QLatin1String("")));
        forms.append(sorted);
        for (int i = 0; i < forms.size(); ++i)
            ids.insert(forms.at(i), i);
    }

    // The reader looks words up in its own module's order.
    MyDbSearchComparator comparator() const
    {
        return MyDbSearchComparator(delims.first, delims.second, delims.first + delims.second);
    }

    // Adds the forms in id order, so a word's row number is its id.
    ModuleTable wordTable() const
    {
        ModuleTable table = typed(QStringLiteral("WORD"));
        table.addColumn(QStringLiteral("WORDSCRIPT"), ')');
        for (const QString& form : forms)
            table.addRow({form});
        return table;
    }

    /// For every word id, the items that contain it.
    ModuleTable countIndex(const QList<QList<int>>& itemWords) const
    {
        // A set per word drops repeats and keeps the item numbers ascending. With the items {1, 2,
        // 1} and {2}, row 1 holds 0 and row 2 holds 0, 1. Ids index the vector unchecked, so they
        // must come from this WordIndex.
        std::vector<std::set<int>> items(static_cast<size_t>(forms.size()));
        for (int item = 0; item < itemWords.size(); ++item)
            for (int id : itemWords.at(item))
                items[static_cast<size_t>(id)].insert(item);
        ModuleTable table = typed(QStringLiteral("WORD_COUNT_INDEX"));
        table.addColumn(QStringLiteral("ROWIDS"), 'r');
        // Words without items get an empty row too, which keeps row number and word id equal.
        for (const auto& set : items)
            table.addRow({shorts(QList<int>(set.begin(), set.end()))});
        return table;
    }

    // Groups the word ids under their lower-case form without accents, so that one key leads to
    // all spellings of a word. The map sorts its keys as plain strings, so they are sorted again
    // into the module's order before they become rows.
    ModuleTable unaccentedTable() const
    {
        QMap<QString, QList<int>> groups;
        // Starts at 1 to leave out the empty word. The ids in each group come out ascending.
        for (int id = 1; id < forms.size(); ++id)
            groups[MySearching::withoutAllAccents(forms.at(id).toLower())].append(id);
        QStringList keys = groups.keys();
        const MyDbSearchComparator order = comparator();
        std::stable_sort(keys.begin(), keys.end(), [&](const QString& a, const QString& b) {
            const int r = order.compareTexts(a, b);
            return r != 0 ? r < 0 : a < b;
        });
        ModuleTable table = typed(QStringLiteral("WORDUNACCENTED"));
        table.addColumn(QStringLiteral("WORDSCRIPT"), ')').addColumn(QStringLiteral("WORDIDS"), 'r');
        for (const QString& key : keys)
            table.addRow({key, shorts(groups.value(key))});
        return table;
    }
};

/// The words and capitals of every text, and the index over all of them.
struct Texts {
    // This list, capitals and ids run parallel to the texts: entry n belongs to text n.
    QList<QStringList> words;
    QList<QList<int>> capitals;
    QList<QList<int>> ids;

    // Needs two passes, as ids exist only once the forms of all texts are known and sorted. The
    // first splits the texts and collects the forms, the second replaces each word by its id.
    Texts(const QStringList& texts, const std::pair<QString, QString>& delims)
    {
        QSet<QString> all;
        for (const QString& text : texts) {
            QStringList w;
            QList<int> c;
            ModuleKindWriter::splitText(text, delims.first, delims.second, w, c);
            for (const QString& form : w)
                all.insert(form);
            words.append(w);
            capitals.append(c);
        }
        index = std::make_unique<WordIndex>(all, delims);
        for (const QStringList& w : words) {
            // The null string that splitText() writes as the empty word equals the empty form, so
            // it gets id 0.
            QList<int> list;
            for (const QString& form : w)
                list.append(index->ids.value(form));
            ids.append(list);
        }
    }
    std::unique_ptr<WordIndex> index;

    QString gapDelims() const { return ModuleKindWriter::gapDelims(index->delims.first, index->delims.second); }
};

/// The delimiters the reader joins a module's words by (non-searchable,
/// searchable): its own when its parameters name them.
std::pair<QString, QString> delimsOf(const ModuleKindWriter::Params& params)
{
    QString nonSearchable = MyDb::defaultNonSearchableDelims();
    QString searchable = MyDb::defaultSearchableDelims();
    for (const auto& [key, value] : params) {
        // Names must match exactly, and when one is given twice the last value counts. A missing
        // name leaves the default in place.
        if (key == u"NON_SEARCHABLE_DELIMS")
            nonSearchable = value.toString();
        else if (key == u"SEARCHABLE_DELIMS")
            searchable = value.toString();
    }
    return {nonSearchable, searchable};
}

void addParams(ModuleTable& table, const ModuleKindWriter::Params& params)
{
    for (const auto& [key, value] : params)
        table.setProperty(key, value);
}

} // namespace

// ------------------------------------------------------------------ Module

QString ModuleKindWriter::gapDelims(const QString& nonSearchable, const QString& searchable)
{
    // The result decides which words wordPositionIndex() leaves uncounted, and that table stores
    // it as GAP_DELIMS.
    return MySearching::initSearchDelimsStr() + nonSearchable + searchable;
}

// Lists for each word where it stands, with the item number in the upper and the word number in
// the lower 16 bits. The third counted word of item 2 has number 2 and is stored as (2 << 16) | 2
// = 131074. Returns nullopt when a number does not fit or an id is outside the forms.
std::optional<ModuleTable> ModuleKindWriter::wordPositionIndex(const QStringList& forms,
                                                               const QList<QList<int>>& itemWords,
                                                               const QString& gapDelims)
{
    // Item numbers up to 0xFFFF fit, which makes 0x10000 items the most.
    if (itemWords.size() > 0x10000)
        return std::nullopt;
    std::vector<bool> gap(static_cast<size_t>(forms.size()));
    // Worked out once for each form, not for each occurrence. Id 0, the empty word, is a gap
    // without asking.
    for (qsizetype id = 0; id < forms.size(); ++id)
        gap[size_t(id)] = id == 0 || MySearching::isPhraseGap(forms.at(id), gapDelims);
    std::vector<QList<qint32>> entries(static_cast<size_t>(forms.size()));
    for (qsizetype item = 0; item < itemWords.size(); ++item) {
        int number = 0;
        for (const int id : itemWords.at(item)) {
            if (id < 0 || id >= forms.size())
                return std::nullopt;
            // Gaps do not advance the number, so words divided only by gaps have consecutive
            // numbers.
            if (gap[size_t(id)])
                continue;
            if (number > 0xFFFF)
                return std::nullopt;
            // Packed unsigned and stored signed: from item 0x8000 on the values are negative.
            // Items and numbers only grow, so each list is ascending when read as unsigned.
            entries[size_t(id)].append(qint32((quint32(item) << 16) | quint32(number++)));
        }
    }
    ModuleTable table = typed(QStringLiteral("WORD_POSITION_INDEX"));
    table.setProperty(QStringLiteral("GAP_DELIMS"), QVariant(gapDelims));
    // Gap words keep an empty row, so that the row number is still the word id.
    table.addColumn(QStringLiteral("POSITIONS"), 'j');
    for (auto& list : entries)
        table.addRow({QVariant::fromValue(std::move(list))});
    return table;
}

// Returns the first table of that type as a reference into the list, which adding or removing
// tables can leave dangling. Throws when there is none, and so do removeTable() and
// removeColumn(), which look tables up through it.
ModuleTable& ModuleKindWriter::Module::table(const QString& type)
{
    for (ModuleTable& t : tables)
        for (const auto& [key, value] : t.properties)
            if (key == kType && value.value().toString() == type)
                return t;
    throw MyException(QStringLiteral("The module has no table ") + type);
}

void ModuleKindWriter::Module::removeTable(const QString& type)
{
    // Compared by address, so when two tables share a type only the one that table() found is
    // removed.
    ModuleTable* found = &table(type);
    for (qsizetype i = 0; i < tables.size(); ++i)
        if (&tables[i] == found) {
            tables.removeAt(i);
            return;
        }
}

// Takes the type from the tables but leaves their other properties. From then on table(),
// removeTable() and removeColumn() find nothing and throw, so edits by type must come before it.
void ModuleKindWriter::Module::untype()
{
    for (ModuleTable& t : tables)
        t.properties.removeIf([](const QPair<QString, ModuleValue>& p) { return p.first == kType; });
}

void ModuleKindWriter::Module::removeColumn(const QString& type, const QString& column)
{
    ModuleTable& t = table(type);
    for (qsizetype c = 0; c < t.columns.size(); ++c) {
        if (t.columns.at(c).name != column)
            continue;
        // Header and cells go together, or the later cells would no longer line up with their
        // columns. A row too short to have the cell stays as it is.
        t.columns.removeAt(c);
        for (auto& row : t.rows)
            if (c < row.size())
                row.removeAt(c);
        return;
    }
    throw MyException(QStringLiteral("The table %1 has no column %2").arg(type, column));
}

// Tables are added in list order; write() does the same for a file.
QByteArray ModuleKindWriter::Module::toBytes() const
{
    ModuleWriter writer;
    for (const ModuleTable& t : tables)
        writer.addTable(t);
    return writer.toBytes();
}

void ModuleKindWriter::Module::write(const QString& path) const
{
    ModuleWriter writer;
    for (const ModuleTable& t : tables)
        writer.addTable(t);
    writer.writeFile(path);
}

// ------------------------------------------------------------------ texts

namespace {

const QString kBlank = QStringLiteral(" ");

/// Length of a tag or entity starting at i, 0 when none starts there.
qsizetype unitLength(const QString& text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c == u'<') {
        // A tag runs to the next '>', whatever stands between: "<i>" has length 3. A '<' that is
        // never closed is ordinary text.
        const qsizetype end = text.indexOf(u'>', i + 1);
        return end < 0 ? 0 : end - i + 1;
    }
    if (c == u'&') {
        // A name of 1 to 32 letters, digits or '#' and then ';' makes an entity: for "&amp;" j
        // stops at 4 and the length is 5. "&;" and the "&" in "R&D" give 0 and stay in the run.
        qsizetype j = i + 1;
        while (j < text.size() && j - i <= 32 && (text.at(j).isLetterOrNumber() || text.at(j) == u'#'))
            ++j;
        return j < text.size() && j > i + 1 && text.at(j) == u';' ? j - i + 1 : 0;
    }
    return 0;
}

// Blanks are not pieces. They are counted on the piece that follows them, which lets splitText()
// compare them with what the reader writes by itself.
struct Piece {
    QString text;
    int blanksBefore = 0;
};

/// Tags, entities and the stored words of each run of text
/// (MySearching::splitRun), each with the blanks in front of it.
QList<Piece> pieces(const QString& text, const QString& delims, const QString& cuts, int& trailingBlanks)
{
    QList<Piece> out;
    int blanks = 0;
    QString run;
    const auto flushRun = [&] {
        if (run.isEmpty())
            return;
        // Only the first word of a run can have blanks in front, as a blank ends the run;
        // flushBefore() fills that count in.
        for (const QString& word : MySearching::splitRun(run, delims, cuts))
            out.append({word, 0});
        run.clear();
    };
    // Flushes the run and gives the first new piece the blanks counted so far.
    const auto flushBefore = [&] {
        // When the run is empty nothing is added and the count is kept for the next piece. For "a
        // <b>" the first blank flushes the run "a", the second finds no run, and the tag gets 2.
        const qsizetype first = out.size();
        flushRun();
        if (out.size() > first) {
            out[first].blanksBefore = blanks;
            blanks = 0;
        }
    };
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (c == u' ') {
            // Flushed before the blank is counted, so the blank belongs to what follows and not to
            // the word in front.
            flushBefore();
            ++blanks;
            ++i;
            continue;
        }
        if (const qsizetype length = unitLength(text, i); length > 0) {
            // A word right before the tag takes the blanks and resets the count, which leaves the
            // tag 0; otherwise the tag takes them.
            flushBefore();
            out.append({text.mid(i, length), blanks});
            blanks = 0;
            i += length;
            continue;
        }
        run += c;
        ++i;
    }
    // The last run has no blank or tag behind it to flush it. Blanks still counted after this end
    // the text.
    flushBefore();
    trailingBlanks = blanks;
    return out;
}

// Forms after which the reader writes no blank, so splitText() must store a blank word when the
// text has one there.
bool opensWithoutBlank(const QString& word)
{
    return word == u"(" || word == u"[" || word == u"{" || word == u"-";
}

} // namespace

void ModuleKindWriter::splitText(const QString& text, QStringList& words, QList<int>& capitals)
{
    splitText(text, MyDb::defaultNonSearchableDelims(), MyDb::defaultSearchableDelims(), words, capitals);
}

// The reader puts blanks between words by itself, so only departures from its rule are stored: an
// empty word where it would write a blank the text lacks, and blank words where it would not write
// the blanks the text has. "<i><b>" becomes "<i>", "", "<b>"; "<i> <b>" becomes just the two tags;
// "<i>  <b>" gets two blank words and an empty word between them.
void ModuleKindWriter::splitText(const QString& text, const QString& nonSearchable, const QString& searchable,
                                 QStringList& words, QList<int>& capitals)
{
    const QString delims = nonSearchable + searchable;
    int trailing = 0;
    const QList<Piece> list = pieces(text, delims, searchable, trailing);
    // The form written last; null after the empty word or before the first.
    QString previous;
    // The empty word must be passed as a null string: blankBefore() tells by isNull() that no
    // blank follows it.
    const auto put = [&](const QString& form) {
        words.append(form);
        previous = form;
    };
    // Whether the reader writes a blank before this form.
    const auto blankBefore = [&](const QString& form) {
        // A one-character delimiter gets no blank in front, nor does the first form of a text, as
        // previous is still null then.
        const bool delimiter = form.size() == 1 && delims.contains(form.at(0));
        return !previous.isNull() && !delimiter && !opensWithoutBlank(previous);
    };
    for (const Piece& piece : list) {
        // A piece must not be empty, as its first letter is read next.
        QString form = piece.text;
        // "God" is stored as "god"; "LORD" stays as it is, since only the
        // first letter can be given back.
        const bool capital = form.at(0).isUpper() && form.at(0).toLower().toUpper() == form.at(0) &&
                             std::none_of(form.cbegin() + 1, form.cend(), [](QChar c) { return c.isUpper(); });
        // A one-letter word such as "I" counts as a capital too, having no further letters to
        // check, and is stored as "i".
        if (capital)
            form[0] = form.at(0).toLower();
        if (piece.blanksBefore == 0) {
            // The empty word keeps the reader from writing a blank.
            if (blankBefore(form))
                put(QString());
        } else if (piece.blanksBefore > 1 || !blankBefore(form)) {
            // Blank words stand for the blanks the reader would not write.
            for (int b = 0; b < piece.blanksBefore; ++b)
                put(kBlank);
            // After the blank words the reader would add one more blank before an ordinary form;
            // the empty word stops that.
            if (blankBefore(form))
                put(QString());
        }
        // Taken after the spacer words and before put(), so it is the position the form is about
        // to get. Spacers count in it like any other word.
        if (capital)
            capitals.append(static_cast<int>(words.size()));
        put(form);
    }
    // No piece follows that could carry these blanks, so each becomes a word of its own.
    for (int b = 0; b < trailing; ++b)
        put(kBlank);
}

// ------------------------------------------------------------------ Bible

ModuleKindWriter::Bible ModuleKindWriter::Bible::fromText(const QString& description)
{
    Bible bible;
    for (const QString& raw : description.split(QLatin1Char('\n'))) {
        // Trimming also removes a carriage return and any blanks at the end of a verse.
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1String("param "))) {
            const QString rest = line.mid(6);
            // Split at the first '=', so a value may contain more of them: "param A = b=c" gives A
            // the value "b=c".
            const qsizetype eq = rest.indexOf(QLatin1Char('='));
            if (eq < 0)
                throw MyException(QStringLiteral("A parameter needs NAME = value: ") + line);
            bible.params.append({rest.left(eq).trimmed(), rest.mid(eq + 1).trimmed()});
            continue;
        }
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        // Without a blank, left(-1) returns the whole line, so "1.2.3" alone is a verse with a
        // null text.
        const QStringList numbers = line.left(blank).split(QLatin1Char('.'));
        if (numbers.size() != 3)
            throw MyException(QStringLiteral("A verse line starts with B.C.V: ") + line);
        Verse verse;
        // A part that is not a number becomes 0; only the count of parts is checked.
        verse.book = numbers.at(0).toInt();
        verse.chapter = numbers.at(1).toInt();
        verse.verse = numbers.at(2).toInt();
        // Just one blank is taken off; further ones belong to the verse text.
        verse.text = blank < 0 ? QString() : line.mid(blank + 1);
        bible.verses.append(verse);
    }
    return bible;
}

// Row n of ITEM is verse n of the description. STRONG, FOOTNOTE_TEXT, TITLE and FORMATTEXT add one
// row per verse, even if its cells are null, so they line up with ITEM by row number.
ModuleKindWriter::Module ModuleKindWriter::bible(const Bible& description)
{
    QStringList texts;
    for (const Verse& v : description.verses)
        texts.append(v.text);
    const Texts words(texts, delimsOf(description.params));

    Module module;
    module.tables.append(words.index->wordTable());

    ModuleTable item = typed(QStringLiteral("ITEM"));
    addParams(item, description.params);
    item.addColumn(QStringLiteral("BOOK"), 'I')
        .addColumn(QStringLiteral("CHAPTER"), 'I')
        .addColumn(QStringLiteral("VERSE"), 'I')
        .addColumn(QStringLiteral("WORDIDS"), 'r')
        .addColumn(QStringLiteral("CAPITALS"), 'r')
        .addColumn(QStringLiteral("VERSEREFS"), ')')
        .addColumn(QStringLiteral("ROWID"), 'I');
    for (int row = 0; row < description.verses.size(); ++row) {
        const Verse& v = description.verses.at(row);
        item.addRow({v.book, v.chapter, v.verse, shorts(words.ids.at(row)), shorts(words.capitals.at(row)),
                     textOrNull(v.verseRefs), row});
    }
    module.tables.append(item);
    module.tables.append(words.index->countIndex(words.ids));

    ModuleTable chapters = typed(QStringLiteral("BIBLE_CHAPTER_INDEX"));
    chapters.addColumn(QStringLiteral("BOOK"), 'I')
        .addColumn(QStringLiteral("CHAPTER"), 'I')
        .addColumn(QStringLiteral("VERSE"), 'I')
        .addColumn(QStringLiteral("STARTROWID"), 'I');
    for (int row = 0; row < description.verses.size(); ++row) {
        const Verse& v = description.verses.at(row);
        // A chapter starts where book or chapter differs from the verse before. Verses 1.1.1,
        // 1.1.2 and 1.2.1 give the rows (1, 1, 1, 0) and (1, 2, 1, 2). The verses of a chapter
        // must stand together, or it gets a row for each stretch.
        if (row == 0 || description.verses.at(row - 1).book != v.book ||
            description.verses.at(row - 1).chapter != v.chapter)
            chapters.addRow({v.book, v.chapter, 1, row});
    }
    module.tables.append(chapters);

    if (description.strong) {
        ModuleTable strong = typed(QStringLiteral("STRONG"));
        // The column type and the cells below must follow the same flag: 'g' goes with a list of
        // strings, 'r' with a list of 16-bit numbers.
        strong.addColumn(QStringLiteral("STRONGCODES"), description.strongCodesAsText ? 'g' : 'r')
            .addColumn(QStringLiteral("WORDNUMBERS"), 'r')
            .addColumn(QStringLiteral("MORPHCODES"), ')')
            .addColumn(QStringLiteral("FOOTNOTECODES"), ')');
        // The ordered containers give one row per code in ascending order, and a code used twice
        // in a verse names that verse's row once.
        std::map<int, std::set<int>> rowsOfCode;
        for (int row = 0; row < description.verses.size(); ++row) {
            const Verse& v = description.verses.at(row);
            QVariant codes;
            if (description.strongCodesAsText) {
                QStringList list;
                for (int c : v.strongCodes)
                    list.append(QString::number(c));
                codes = list;
            } else {
                codes = shorts(v.strongCodes);
            }
            strong.addRow({codes, shorts(v.wordNumbers), textOrNull(v.morphCodes), textOrNull(v.footnoteCodes)});
            for (int c : v.strongCodes)
                rowsOfCode[c].insert(row);
        }
        module.tables.append(strong);

        ModuleTable count = typed(QStringLiteral("STRONG_COUNT"));
        count.addColumn(QStringLiteral("STRONGCODE"), 'I').addColumn(QStringLiteral("ROWIDS"), 'r');
        for (const auto& [code, rows] : rowsOfCode)
            count.addRow({code, shorts(QList<int>(rows.begin(), rows.end()))});
        module.tables.append(count);
    }
    if (description.footnoteTexts) {
        ModuleTable notes = typed(QStringLiteral("FOOTNOTE_TEXT"));
        notes.addColumn(QStringLiteral("FOOTNOTETEXTS"), ')');
        for (const Verse& v : description.verses)
            notes.addRow({textOrNull(v.footnoteTexts)});
        module.tables.append(notes);
    }
    if (description.titles) {
        ModuleTable titles = typed(QStringLiteral("TITLE"));
        titles.addColumn(QStringLiteral("BOOKTITLE"), ')')
            .addColumn(QStringLiteral("CHAPTERTITLE"), ')')
            .addColumn(QStringLiteral("SECTIONTITLE"), ')');
        for (const Verse& v : description.verses)
            titles.addRow({textOrNull(v.bookTitle), textOrNull(v.chapterTitle), textOrNull(v.sectionTitle)});
        module.tables.append(titles);
    }
    if (description.formatText) {
        ModuleTable format = typed(QStringLiteral("FORMATTEXT"));
        format.addColumn(QStringLiteral("BEFOREWORD"), ')').addColumn(QStringLiteral("AFTERWORD"), ')');
        for (const Verse& v : description.verses)
            format.addRow({textOrNull(v.beforeWord), textOrNull(v.afterWord)});
        module.tables.append(format);
    }
    if (description.unaccented)
        module.tables.append(words.index->unaccentedTable());
    // An index whose numbers do not fit is left out without an error.
    if (description.wordPositions)
        if (auto positions = wordPositionIndex(words.index->forms, words.ids, words.gapDelims()))
            module.tables.append(*positions);
    return module;
}

// ------------------------------------------------------------------ dictionary

ModuleKindWriter::Module ModuleKindWriter::dictionary(const Dictionary& description)
{
    QStringList texts;
    for (const Entry& e : description.entries)
        texts.append(e.text);
    const Texts words(texts, delimsOf(description.params));

    Module module;
    module.tables.append(words.index->wordTable());
    ModuleTable item = typed(QStringLiteral("ITEM"));
    addParams(item, description.params);
    item.addColumn(QStringLiteral("WORDSCRIPT"), ')')
        .addColumn(QStringLiteral("CODE"), 0)
        .addColumn(QStringLiteral("WORDIDS"), 'r')
        .addColumn(QStringLiteral("CAPITALS"), 'r');
    // Header and row cells test the same flag, so each row has as many cells as there are columns.
    if (description.etymology)
        item.addColumn(QStringLiteral("ETYMOLOGY_FROM"), 0);
    for (int row = 0; row < description.entries.size(); ++row) {
        const Entry& e = description.entries.at(row);
        QVariantList cells{textOrNull(e.headword), e.code, shorts(words.ids.at(row)), shorts(words.capitals.at(row))};
        if (description.etymology)
            cells.append(e.etymology);
        item.addRow(cells);
    }
    module.tables.append(item);
    module.tables.append(words.index->countIndex(words.ids));

    if (!description.verseParents.isEmpty()) {
        ModuleTable parents = typed(QStringLiteral("ITEM_VERSE_PARENT"));
        parents.addColumn(QStringLiteral("BOOK"), 'I')
            .addColumn(QStringLiteral("CHAPTER"), 'I')
            .addColumn(QStringLiteral("VERSE"), 'I');
        for (const QString& verse : description.verseParents) {
            const QStringList n = verse.split(QLatin1Char('.'));
            // Missing parts count as 0: "1.2" becomes the row (1, 2, 0).
            parents.addRow({n.value(0).toInt(), n.value(1).toInt(), n.value(2).toInt()});
        }
        module.tables.append(parents);
    }
    if (!description.itemVerses.isEmpty()) {
        // The cells must follow the order of the names in this list; HTML_POS is written as 0 in
        // each row.
        ModuleTable index = typed(QStringLiteral("ITEMVERSE"));
        for (const char* name : {"BOOK", "CHAPTER", "VERSE", "VERSE_END", "ITEM_ID", "HTML_POS",
                                 "PARAGRAPH_HTML_POS_FROM", "PARAGRAPH_HTML_POS_TO"})
            index.addColumn(QString::fromLatin1(name), 'I');
        for (const ItemVerse& v : description.itemVerses)
            index.addRow({v.book, v.chapter, v.verse, v.verseEnd, v.itemId, 0, v.paragraphFrom, v.paragraphTo});
        module.tables.append(index);
    }
    if (!description.files.isEmpty()) {
        // Names and contents are two tables tied by row number, so each file adds one row to both.
        ModuleTable names = typed(QStringLiteral("FILE"));
        names.addColumn(QStringLiteral("NAME"), ')');
        ModuleTable contents = typed(QStringLiteral("FILECONTENT"));
        contents.addColumn(QStringLiteral("CONTENT"), 'y');
        for (const auto& [name, bytes] : description.files) {
            names.addRow({name});
            contents.addRow({bytes});
        }
        module.tables.append(names);
        module.tables.append(contents);
    }
    if (description.wordPositions)
        if (auto positions = wordPositionIndex(words.index->forms, words.ids, words.gapDelims()))
            module.tables.append(*positions);
    return module;
}

// ------------------------------------------------------------------ cross references

ModuleKindWriter::Module ModuleKindWriter::crossReference(const CrossReference& description)
{
    QStringList texts;
    for (const RefItem& item : description.items)
        texts.append(item.title);
    const Texts words(texts, delimsOf(description.params));

    Module module;
    module.tables.append(words.index->wordTable());
    // This table holds the module's parameters but is given no type, and the types of the word and
    // count tables are cleared below.
    ModuleTable item;
    addParams(item, description.params);
    item.addColumn(QStringLiteral("WORDSCRIPT"), ')')
        .addColumn(QStringLiteral("VERSEREFS"), ')')
        .addColumn(QStringLiteral("WORDIDS"), 'r')
        .addColumn(QStringLiteral("CAPITALS"), 'r');
    // Every verse that an item refers to leads back to the item.
    std::map<std::tuple<qint64, qint64, qint64>, std::set<int>> index;
    for (int row = 0; row < description.items.size(); ++row) {
        const RefItem& r = description.items.at(row);
        item.addRow({r.title, r.verseRefs, shorts(words.ids.at(row)), shorts(words.capitals.at(row))});
        // The map sorts by book, chapter and verse, and the set names an item once even when it
        // refers to a verse twice.
        for (const VerseParam& v : MyRefDb::getVerseParamFromString(r.verseRefs))
            index[{v.book, v.chapter, v.verse}].insert(row);
    }
    module.tables.append(item);
    ModuleTable count = words.index->countIndex(words.ids);
    // Clearing everything loses nothing but the type, as countIndex() sets no other property.
    count.properties.clear();
    module.tables.append(count);
    ModuleTable verses;
    verses.addColumn(QStringLiteral("BOOK"), 'I')
        .addColumn(QStringLiteral("CHAPTER"), 'I')
        .addColumn(QStringLiteral("VERSE"), 'I')
        .addColumn(QStringLiteral("ROWIDS"), 'r');
    for (const auto& [verse, rows] : index)
        verses.addRow({std::get<0>(verse), std::get<1>(verse), std::get<2>(verse),
                       shorts(QList<int>(rows.begin(), rows.end()))});
    module.tables.append(verses);
    module.tables.first().properties.clear();
    return module;
}

// ------------------------------------------------------------------ others

ModuleTable ModuleKindWriter::parameterTable(const Params& params)
{
    // Has a WORDIDS column but no rows; audio() and map() put it first to carry the module's
    // parameters.
    ModuleTable table = typed(QStringLiteral("ITEM"));
    addParams(table, params);
    table.addColumn(QStringLiteral("WORDIDS"), 'r');
    return table;
}

namespace {

QVariant cellValue(char type, const QString& cell)
{
    // Only a lone "~" is null; an empty cell goes on to the conversion for its type.
    if (cell == QLatin1String("~"))
        return {};
    // An empty cell gives an empty list, where splitting it would give one part that reads as 0.
    // "3, 5" gives 3 and 5.
    const auto numbers = [&cell] {
        QList<int> list;
        if (!cell.isEmpty())
            for (const QString& n : cell.split(QLatin1Char(',')))
                list.append(n.trimmed().toInt());
        return list;
    };
    switch (type) {
    case 'I':
    case 'R':
    case 'Y':
        // Text that is not a number becomes 0 and raises no error.
        return cell.toInt();
    case 'L':
    case 'E':
        return cell.toLongLong();
    case 'D':
    case 'F':
        return cell.toDouble();
    case 'B':
        // Anything but these two spellings is false, "TRUE" included.
        return cell == QLatin1String("true") || cell == QLatin1String("1");
    case 'r':
        return shorts(numbers());
    case 'j': {
        QList<qint32> list;
        for (int v : numbers())
            list.append(v);
        return QVariant::fromValue(list);
    }
    case 'g':
        // The parts keep their blanks, unlike those of the number lists: "a, b" gives "a" and "
        // b".
        return cell.isEmpty() ? QStringList() : cell.split(QLatin1Char(','));
    case 'y':
        return cell.toUtf8();
    default:
        return cell;
    }
}

} // namespace

// Builds a table from text: columns are divided by blanks, cells by '|', which therefore cannot
// occur inside a cell. The header "ID:I WORDIDS:r" with the row "7|3,5" gives the number 7 and the
// list 3, 5.
ModuleTable ModuleKindWriter::typedTable(const QString& type, const QString& header, const QStringList& rows)
{
    ModuleTable table = typed(type);
    QList<char> types;
    for (const QString& column : header.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype colon = column.lastIndexOf(QLatin1Char(':'));
        // Wants a name and exactly one type letter: in "ID:I" the colon is at 2 and the size is 4.
        // The last colon counts, so a name may contain others.
        if (colon <= 0 || colon + 2 != column.size())
            throw MyException(QStringLiteral("A column is written NAME:T: ") + column);
        const char t = column.at(colon + 1).toLatin1();
        table.addColumn(column.left(colon), t);
        types.append(t);
    }
    for (const QString& row : rows) {
        const QStringList cells = row.split(QLatin1Char('|'));
        // An empty row still splits into one cell, so it fits a table with one column.
        if (cells.size() != types.size())
            throw MyException(QStringLiteral("The row has %1 cells for %2 columns: %3")
                                  .arg(cells.size())
                                  .arg(types.size())
                                  .arg(row));
        QVariantList values;
        for (qsizetype c = 0; c < cells.size(); ++c)
            values.append(cellValue(types.at(c), cells.at(c).trimmed()));
        table.addRow(values);
    }
    return table;
}

ModuleKindWriter::Module ModuleKindWriter::audio(const AudioTiming& description)
{
    Module module;
    module.tables.append(parameterTable(description.params));

    ModuleTable verses = typed(QStringLiteral("AUDIO_VERSE_START"));
    verses.addColumn(QStringLiteral("BOOK"), 'I')
        .addColumn(QStringLiteral("CHAPTER"), 'I')
        .addColumn(QStringLiteral("VERSE"), 'I')
        .addColumn(QStringLiteral("MILLISEC_START"), 'L')
        .addColumn(QStringLiteral("MILLISEC_END"), 'L');
    ModuleTable chapterStarts = typed(QStringLiteral("AUDIO_CHAPTER_START"));
    chapterStarts.addColumn(QStringLiteral("BOOK"), 'I')
        .addColumn(QStringLiteral("CHAPTER"), 'I')
        .addColumn(QStringLiteral("MILLISEC_START"), 'L');
    for (int i = 0; i < description.verses.size(); ++i) {
        const AudioVerse& v = description.verses.at(i);
        verses.addRow({v.book, v.chapter, v.verse, v.start, v.end});
        // Same rule as the chapter index in bible(): the first verse of each stretch opens the
        // chapter and lends it its start time.
        if (i == 0 || description.verses.at(i - 1).book != v.book || description.verses.at(i - 1).chapter != v.chapter)
            chapterStarts.addRow({v.book, v.chapter, v.start});
    }
    // File names come from their own list of chapters, not from the verses above.
    ModuleTable files = typed(QStringLiteral("AUDIO_FILENAME"));
    files.addColumn(QStringLiteral("BOOK"), 'I')
        .addColumn(QStringLiteral("CHAPTER"), 'I')
        .addColumn(QStringLiteral("FILENAME"), ')');
    for (const AudioChapter& c : description.chapters)
        files.addRow({c.book, c.chapter, c.fileName});
    module.tables.append(verses);
    module.tables.append(chapterStarts);
    module.tables.append(files);
    return module;
}

// The stores follow the parameter table unchanged, in the order given.
ModuleKindWriter::Module ModuleKindWriter::map(const Map& description)
{
    Module module;
    module.tables.append(parameterTable(description.params));
    module.tables.append(description.stores);
    return module;
}

// Makes a large Bible of invented words, the same on every run because the seed is fixed: 66
// books, 1189 chapters and 31102 verses. The row numbers stay below 32768, so shorts() stores them
// unchanged.
ModuleKindWriter::Bible ModuleKindWriter::fullSizeBible()
{
    static const int chaptersOfBook[66] = {50, 40, 27, 36, 34, 24, 21, 4,  31, 24, 22, 25, 29, 36, 10, 13, 10,
                                           42, 150, 31, 12, 8, 66, 52, 5, 48, 12, 14, 3,  9,  1,  4,  7,  3,
                                           3,  3,  2,  14, 4,  28, 16, 24, 21, 28, 16, 16, 13, 6,  6,  4,  4,
                                           5,  3,  6,  4,  3,  1,  13, 5,  5,  3,  5,  1,  1,  1,  22};
    static const char* const syllables[] = {"ba", "ce", "di", "fo", "gu", "ha", "je", "ki", "lo", "mu",
                                            "na", "pe", "ri", "so", "tu", "va", "we", "xi", "yo", "zu",
                                            "bra", "cle", "dri", "fro", "glu", "pla", "sne", "tri", "qua", "vo"};
    QStringList vocabulary;
    for (int i = 0; vocabulary.size() < 13000; ++i) {
        // Counts in syllables: a changes fastest, then b, and from 900 on a third syllable
        // follows. For 931, a = 1, b = 1 and c = 1 give "ceceba".
        const int a = i % 30, b = (i / 30) % 30, c = i / 900;
        QString word = QString::fromLatin1(syllables[a]) + QString::fromLatin1(syllables[b]);
        if (c > 0)
            word += QString::fromLatin1(syllables[(c - 1) % 30]);
        if (c > 30)
            word += QString::number(c / 30);
        vocabulary.append(word);
    }
    vocabulary.removeDuplicates();

    Bible bible;
    bible.strong = true;
    bible.params = {{QStringLiteral("BIBLE_TYPE"), QStringLiteral("FULL")}, {QStringLiteral("LANGUAGE"), QStringLiteral("en")}};
    quint32 seed = 12345;
    // A linear congruential generator whose unsigned product wraps at 32 bits. Its low bits repeat
    // in short cycles, so the lowest 8 are dropped. An added or moved call changes the text that
    // comes after it.
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const int chapters = 1189;
    const int verses = 31102;
    int chapterNumber = 0;
    for (int book = 1; book <= 66; ++book) {
        for (int chapter = 1; chapter <= chaptersOfBook[book - 1]; ++chapter, ++chapterNumber) {
            // 26 verses for each chapter leave 188 over, so the first 188 chapters get 27. The
            // total is 31102 only while the table above sums to 1189.
            const int count = verses / chapters + (chapterNumber < verses % chapters ? 1 : 0);
            for (int verse = 1; verse <= count; ++verse) {
                Verse v;
                v.book = book;
                v.chapter = chapter;
                v.verse = verse;
                // Gives 18 to 29 words.
                const int length = 18 + static_cast<int>(next() % 12);
                QStringList words;
                for (int w = 0; w < length; ++w) {
                    // Skewed towards the common words, as texts are.
                    const double r = (next() % 10000) / 10000.0;
                    // With 13000 words r = 0.5 gives 0.125 * 12999, index 1624, so half of the
                    // draws fall on the first 1625 words. The largest r, 0.9999, gives 12995; the
                    // few words behind that come in only through the loop at the end.
                    const int index = static_cast<int>(r * r * r * (vocabulary.size() - 1));
                    words.append(vocabulary.at(index));
                    // Codes run from 1 to 5600, and words 5600 apart share one: index 1624 and
                    // index 7224 both get 1625.
                    v.strongCodes.append(1 + index % 5600);
                    v.wordNumbers.append(w + 1);
                }
                // Gives splitText() a capital to record in each verse.
                words[0][0] = words[0].at(0).toUpper();
                v.text = words.join(QLatin1Char(' ')) + QLatin1Char('.');
                bible.verses.append(v);
            }
        }
    }
    // Every word of the vocabulary occurs at least once.
    for (int i = 0; i < vocabulary.size(); ++i)
        bible.verses[i % bible.verses.size()].text += QLatin1Char(' ') + vocabulary.at(i);
    // The words added last stand behind the full stop and have no code, so the word numbers
    // counted above still fit.
    return bible;
}
