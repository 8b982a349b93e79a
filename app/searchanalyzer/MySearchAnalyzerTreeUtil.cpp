/*
 * Turns the rows of one Bible search into hit records and groups these, level by level, into tree
 * nodes with hit and verse counts. setSearchResult2 fills searchHitV and then replaces the
 * placeholder stems; makeSub lists the sorted values one level below a node, makeSub2 makes a
 * child node from one of them, and getFoundDS turns a node back into verse rows. The verse counts
 * rely on hits of one verse lying next to each other in searchHitV. levelV has to be set before
 * setSearchResult2, because stems are worked out only when it holds STEM.
 */
#include "searchanalyzer/MySearchAnalyzerTreeUtil.h"

#include "searchanalyzer/MySearchAnalyzerHitComparator.h"

#include "search/MySearchDataStore.h"
#include "search/MySearchKey.h"
#include "search/MySearchParam.h"
#include "search/MySearching.h"

#include "db/MyBibleDb.h"
#include "db/MyDbSearchComparator.h"
#include "db/MyDbVerseWordInfo.h"
#include "prgutil/AppUtilText.h"
#include "util/MyUtil.h"
#include "util/MyUtilString.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace searchtree_detail {

/// The Hungarian tables from the compiled-in data file, by table name.
const QHash<QString, QStringList>& hungarianTables()
{
    // Parsed on the first call and kept for the life of the process. If the resource cannot be
    // opened, the empty result is kept as well, and each table then reads as an empty list.
    static const QHash<QString, QStringList> tables = [] {
        QHash<QString, QStringList> out;
        QFile file(QStringLiteral(":/searchanalyzer/suffixes_hu.tsv"));
        if (!file.open(QIODevice::ReadOnly))
            return out;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            const int tab = int(line.indexOf(u'\t'));
            // The part before the first tab names the table and the rest is one suffix, so a name
            // repeats once per suffix. A line without a tab, or with one at its very start, has no
            // name and is dropped.
            if (tab > 0)
                out[line.left(tab)].append(line.mid(tab + 1));
        }
        return out;
    }();
    return tables;
}

// Makes a fresh list at each call, so fields filled by separate calls do not share storage.
// valuesOf relies on this when it appends to strongV: the hit's strong2V stays as it was.
MySearchAnalyzerIconData::Codes codes(const QStringList& list = {}) { return std::make_shared<QStringList>(list); }

/// The value of a hit at a level; STRONG gives each code.
QStringList valuesOf(MySearchAnalyzerIconData& hit, const QString& key, bool& complete)
{
    if (key == QLatin1String("STEM") || key == QLatin1String("WORD")) {
        const QString v = key == QLatin1String("STEM") ? hit.stem : hit.word;
        if (v.isEmpty())
            complete = false;
        return {v.isNull() ? QString(QLatin1String("")) : v};
    }
    if (key == QLatin1String("STRONG")) {
        // A hit without codes gets one empty code, so it still lands in a group instead of
        // vanishing from the level. This writes to the hit itself, hence the mutable reference.
        if (!hit.strongV)
            hit.strongV = codes();
        if (hit.strongV->isEmpty())
            hit.strongV->append(QString(QLatin1String("")));
        // The empty code added on an earlier level still means "no code", so
        // every group marks its values alike.
        if (hit.strongV->size() == 1 && hit.strongV->first().isEmpty())
            complete = false;
        return *hit.strongV;
    }
    if (key == QLatin1String("STRONG2")) {
        // All codes of the hit form one value here: G3588 and G2316 give "G3588, G2316". A lone
        // empty code joins to an empty string, so the result is the same whether or not a STRONG
        // level came before.
        const QString v = hit.strongV ? hit.strongV->join(QStringLiteral(", ")) : QString(QLatin1String(""));
        if (v.isEmpty())
            complete = false;
        return {v};
    }
    // Past the last level the key is empty and each hit yields the same empty value, so makeSub
    // gathers them in a single group.
    return {QString(QLatin1String(""))};
}

} // namespace searchtree_detail

namespace stu = searchtree_detail;

const QStringList& MySearchAnalyzerTreeUtil::fonevRagok()
{
    static const QStringList list = stu::hungarianTables().value(QStringLiteral("fonevRagok"));
    return list;
}
const QStringList& MySearchAnalyzerTreeUtil::igeRagok()
{
    static const QStringList list = stu::hungarianTables().value(QStringLiteral("igeRagok"));
    return list;
}
const QStringList& MySearchAnalyzerTreeUtil::melleknevRagok()
{
    static const QStringList list = stu::hungarianTables().value(QStringLiteral("melleknevRagok"));
    return list;
}
const QStringList& MySearchAnalyzerTreeUtil::nevmasRagok()
{
    static const QStringList list = stu::hungarianTables().value(QStringLiteral("nevmasRagok"));
    return list;
}

void MySearchAnalyzerTreeUtil::vectorToUnique(QStringList& list)
{
    // The inner walk runs from the end, so removeAt shifts only entries already compared, and the
    // first of equal strings keeps its place: a, b, a becomes a, b.
    for (int i = 0; i < list.size(); ++i)
        for (int j = int(list.size()) - 1; j > i; --j)
            if (list.at(j) == list.at(i))
                list.removeAt(j);
}

QStringList MySearchAnalyzerTreeUtil::getMindenRag()
{
    QStringList all = fonevRagok() + igeRagok() + melleknevRagok() + nevmasRagok();
    // A set keeps the first of each without the quadratic walk.
    QStringList unique;
    QSet<QString> seen;
    for (const QString& s : all)
        if (!seen.contains(s)) {
            seen.insert(s);
            unique << s;
        }
    return unique;
}

QSet<QString> MySearchAnalyzerTreeUtil::suffixesFor(const QString& language)
{
    QSet<QString> set;
    if (language == QLatin1String("hu")) {
        for (const QString& s : getMindenRag())
            set.insert(s);
        set.insert(QStringLiteral("-e"));
        set.insert(QString::fromUtf8("-é"));
    } else {
        for (const char* s : {"ed", "d", "ing", "s", "er", "ly", "ful", "th", "ness", "est", "'s"})
            set.insert(QString::fromLatin1(s));
        // The texts write the possessive with the typographic apostrophe as often.
        set.insert(QString::fromUtf16(u"\u2019s"));
    }
    set.insert(QString(QLatin1String("")));
    return set;
}

const QSet<QString>& MySearchAnalyzerTreeUtil::grayCodes()
{
    static const QSet<QString> set = [] {
        QSet<QString> s;
        // Within one list the compiler joins the literals, so each piece but the last must end in
        // a space; without it two codes would fuse into one. Codes such as G3603 or G5228 stand in
        // two lists, which the set absorbs.
        const char* const lists[] = {
            // forms of to be and to become
            "G1096 G1510 G1488 G1498 G1511 G1526 G1527 G1751 G2258 G2070 G2071 G2075 G2076 G2077 G2277 G2468 G3603 "
            "G5600 G5607",
            // articles and relative words
            "G3588 G3569 G3592 G5602 G3634 G3739 G1352 G1355 G2505 G2509 G2526 G2530 G3603 G3606 G3698 G3699 G3704 "
            "G3740 G3745 G3746 G3748 G3754 G1360 G3755 G3753 G3752 G5119 G3757 G5118 G5613 G2531 G5615 G5616 G5618 "
            "G5619 G5620 G3778 G3779 G5023 G5025 G5026 G5082 G5108 G5124 G5123 G5125 G5126 G5127 G5128 G5129 G5130 "
            "G5024 G5120",
            // negations
            "G3756 G3361 G1490 G1509 G3362 G3363 G3364 G3365 G3366 G3367 G3371 G3378 G3379 G3380 G3381 G3383 G3385 "
            "G3387 G3761 G3762 G3764 G3765 G3766 G3768 G3777 G3780 G1161 G1211 G3369 G3592 G5602",
            // prepositions
            "G5228",
            // pronouns
            "G3427 G3450 G5100 G1170 G4675 G4771 G4571 G4671 G4674 G5210 G5209 G5212 G5213 G5216 G846 G844 G1438 "
            "G848 G1473 G1699 G2248 G2249 G2254 G2257 G2504",
            // adverbials
            "G3844 G5259 G1223 G1909 G4012 G4314 G5228 G2596 G3326 G575 G1537 G1519 G1722",
            // conditionals
            "G1487 G1437 G2579 G3362 G1489 G1490 G1499 G1508 G1509 G1512 G1513 G1535 G1536 G1893 G1894 G1897 G5177",
            // conjunctions
            "G2532 G1499 G2504 G2534 G2539 G2543 G2544 G2546 G2547 G2548 G2579",
            // Hebrew particles
            "H310 H5921 H5922 H3926 H5704 H182 H1157 H1558 H4616 H5668 H5705 H6118 H6440 H8432 H413 H3588 H4481 "
            "H5973 H5974 H7945 H834 H5980 H3201",
        };
        for (const char* list : lists)
            for (const QString& code : QString::fromLatin1(list).split(u' '))
                s.insert(code);
        return s;
    }();
    return set;
}

MySearchAnalyzerIconData MySearchAnalyzerTreeUtil::root()
{
    MySearchAnalyzerIconData r;
    r.title = QString();
    r.level = -1;
    return r;
}

void MySearchAnalyzerTreeUtil::setSearchResult2(std::shared_ptr<MySearching> search,
                                                std::shared_ptr<MySearchDataStore> table)
{
    mySearching = std::move(search);
    searchDataStore = std::move(table);
    // The hits have to exist before their stems, since the stem of one word is sought among the
    // words of all hits.
    initSearchResultData();
    stemCalculate();
}

void MySearchAnalyzerTreeUtil::initSearchResultData()
{
    // Cleared before the check, so a search over something other than a Bible throws and leaves no
    // old hits behind. Pointers into the vector, such as lastIconData in earlier makeSub results,
    // are invalid from here on.
    searchHitV.clear();
    auto bible = std::dynamic_pointer_cast<MyBibleDb>(mySearching ? mySearching->searchDb : nullptr);
    if (!bible)
        throw std::runtime_error("The analyzer works on the hits of a Bible.");
    const bool isHebrew = bible->isHebrewLanguage();
    const bool isGreek = bible->isGreekLanguage();
    mindenRagHashSet = suffixesFor(bible->getLanguage());
    if (!searchDataStore)
        return;
    const MySearchParam param = mySearching->searchParam ? *mySearching->searchParam : *MySearchParam::fromEmpty();
    const QString delims = bible->getDelimsStr();
    const bool oldHebrew = bible->isOldTestamentHebrewStrong();
    const auto& keys = mySearching->searchKeys.list;
    MySearchDataStore& table = *searchDataStore;
    searchHitV.reserve(size_t(table.getRowCount()) * 2);
    for (int r = 0; r < table.getRowCount(); ++r) {
        std::optional<int> rowId = table.getIntegerValueAt2(r, MySearchDataStore::COL_ROWID);
        std::optional<int> book = table.getIntegerValueAt2(r, MySearchDataStore::COL_BOOK);
        std::optional<int> chapter = table.getIntegerValueAt2(r, MySearchDataStore::COL_CHAPTER);
        std::optional<int> verse = table.getIntegerValueAt2(r, MySearchDataStore::COL_VERSE);
        // A missing or negative row id is looked up from book, chapter and verse, with verse 1
        // when none is given. The next step goes the other way and takes the place from the row id
        // when the row names no book.
        if (!rowId || *rowId < 0)
            rowId = bible->searchStartRowID(book.value_or(0), chapter.value_or(0), verse.value_or(1));
        if (!book && *rowId >= 0) {
            const VerseParam v = bible->getVerseParam(*rowId);
            book = int(v.book);
            chapter = int(v.chapter);
            verse = int(v.verse);
        }
        const int b = book.value_or(0), c = chapter.value_or(0), v = verse.value_or(0);
        // A row whose verse cannot be located still gives one hit, labelled with question marks,
        // so it takes part in the counts.
        if (*rowId < 0) {
            searchHitV.push_back(MySearchAnalyzerIconData::fromMin(QStringLiteral("?"), QStringLiteral("?"),
                                                                   stu::codes(), stu::codes(), b, c, v));
            continue;
        }
        MyDbVerseWordInfo info(*bible, *rowId);
        bool found = false;
        // Codes stored under word number 0 are matched here by number. Each searched one gives a
        // hit with an empty word and an empty stem; as the stem is not @@, stemCalculate leaves it
        // alone.
        if (info.strongCodes && info.wordNumbers) {
            for (int k = 0; k < info.strongCodes->size() && k < info.wordNumbers->size(); ++k) {
                if (info.wordNumbers->at(k) != 0)
                    continue;
                const QString& code = info.strongCodes->get(k);
                const int number = AppUtilText::getStrongNumber(code);
                const bool searched = std::any_of(keys.begin(), keys.end(), [&](const auto& key) {
                    return key->isStrongNumber && key->strongNumber == number;
                });
                if (searched) {
                    searchHitV.push_back(MySearchAnalyzerIconData::fromFull(QString(QLatin1String("")),
                                                                            QString(QLatin1String("")),
                                                                            QString(QLatin1String("")), stu::codes({code}),
                                                                            stu::codes({code}), b, c, v));
                    found = true;
                }
            }
        }
        QList<qint64> wordNumbers;
        // One matching key is enough for a piece, and a word split over several pieces is noted
        // once, so it yields one hit. Text keys compare the converted text, Strong keys the
        // numbers of the piece.
        for (const auto& piece : info.wordInfos.list) {
            bool matches = false;
            const QString converted = MySearchKey::getConvertedString(param, piece.text, isHebrew, isGreek);
            for (const auto& key : keys) {
                if ((!key->isStrongNumber && key->matches(converted))
                    || (key->isStrongNumber && piece.strongNumbers.contains(key->strongNumber))) {
                    matches = true;
                    break;
                }
            }
            if (matches && !wordNumbers.contains(piece.wordNumber))
                wordNumbers << piece.wordNumber;
        }
        // A verse in which nothing matches still gets one hit. When no piece carries the number
        // -1000, the loop below gives it an empty word without codes.
        if (!found && wordNumbers.isEmpty())
            wordNumbers << -1000;
        // One prefix serves the whole verse: in book 1 with Hebrew numbering 430 becomes H430,
        // while from book 40 on, or without that numbering, it becomes G430.
        const QString prefix = b < 40 && oldHebrew ? QStringLiteral("H") : QStringLiteral("G");
        for (qint64 number : wordNumbers) {
            QString text;
            QStringList codes;
            // Pieces with the same word number are joined again in their order, with the codes of
            // each. Markup is stripped after the joining, so a tag cut in two by a piece border
            // goes too.
            for (const auto& piece : info.wordInfos.list) {
                if (piece.wordNumber != number)
                    continue;
                text += piece.text;
                for (int n : piece.strongNumbers.list)
                    codes << prefix + QString::number(n);
            }
            // The stored pieces keep the verse's markup (italics, red letters): the word is its text.
            static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
            text.remove(tags);
            // @@ marks a stem still to be found; stemCalculate replaces it when levelV holds STEM,
            // and otherwise it stays.
            searchHitV.push_back(MySearchAnalyzerIconData::fromFull(QString(QLatin1String("")), QStringLiteral("@@"),
                                                                    MyUtilString::trim(text, delims), stu::codes(codes),
                                                                    stu::codes(codes), b, c, v));
        }
    }
}

QString MySearchAnalyzerTreeUtil::stemOf(const QString& word, const QStringList& candidates,
                                         const QSet<QString>& suffixes)
{
    // The first candidate in hit order for each lower-case form.
    QHash<QString, std::pair<int, QString>> first;
    for (int i = 0; i < candidates.size(); ++i) {
        const QString& c = candidates.at(i);
        if (!c.isEmpty() && !first.contains(c.toLower()))
            first.insert(c.toLower(), {i, c});
    }
    // Takes the lower-case remainder after a candidate: one suffix, or two back to back. With the
    // English set "fully" passes at k = 3 as "ful" and "ly".
    const auto accepted = [&](const QString& rest) {
        if (rest.isEmpty())
            return false;
        if (suffixes.contains(rest))
            return true;
        for (int k = 1; k < rest.size(); ++k)
            if (suffixes.contains(rest.left(k)) && suffixes.contains(rest.mid(k)))
                return true;
        return false;
    };
    QString stem = word;
    // Each round moves to the accepted prefix that stands earliest in the hits, not to the
    // longest. For "helpfully" with the candidates helpfully, helpful, help and the English set,
    // "help" (position 2) is found first, then "helpful" (position 1) displaces it. The next round
    // goes from "helpful" to "help", and the last finds nothing and returns "help". The steps only
    // ever shorten the word, so the loop ends.
    for (;;) {
        const QString lower = stem.toLower();
        int best = -1;
        QString chosen;
        for (int length = 1; length < stem.size(); ++length) {
            const auto it = first.constFind(lower.left(length));
            if (it == first.constEnd() || (best != -1 && it->first > best))
                continue;
            if (accepted(lower.mid(length))) {
                best = it->first;
                chosen = it->second;
            }
        }
        if (best == -1)
            return stem;
        stem = chosen;
    }
}

void MySearchAnalyzerTreeUtil::stemCalculate()
{
    if (!levelV.contains(QStringLiteral("STEM")))
        return;
    // Each distinct word once; the empty word of a Strong-only hit is never a stem.
    QStringList candidates;
    QSet<QString> seen;
    for (const auto& hit : searchHitV)
        if (!hit.word.isEmpty() && !seen.contains(hit.word)) {
            seen.insert(hit.word);
            candidates << hit.word;
        }
    QHash<QString, QString> stems;
    for (auto& hit : searchHitV) {
        if (hit.stem != QLatin1String("@@"))
            continue;
        // stemOf tries each proper prefix of the word, so its answer is kept per distinct word.
        // Words that differ only in case get separate entries here, though stemOf matches in lower
        // case.
        auto it = stems.constFind(hit.word);
        if (it == stems.constEnd())
            it = stems.insert(hit.word, stemOf(hit.word, candidates, mindenRagHashSet));
        hit.stem = *it;
    }
}

MySearchAnalyzerTreeUtilMakeSubResult MySearchAnalyzerTreeUtil::makeSub(const MySearchAnalyzerIconData& node)
{
    MySearchAnalyzerTreeUtilMakeSubResult result;
    result.levelKey = node.level + 1 >= 0 && node.level + 1 < levelV.size() ? levelV.at(node.level + 1) : QString();
    result.complete = node.complete;
    for (auto& hit : searchHitV) {
        if (!hit.isIconDataSimilar(node))
            continue;
        // The flag starts from the node's own and turns false at the first empty value, after
        // which nothing in this loop sets it back. It ends true only if the node was complete and
        // each covered hit had a value.
        bool complete = result.complete;
        const QStringList values = stu::valuesOf(hit, result.levelKey, complete);
        result.complete = complete;
        for (const QString& value : values) {
            // Lord and LORD share one count under LORD, and valueV keeps the spelling met first. A
            // hit with several Strong codes counts under each, so the counts of a STRONG level can
            // add up to more than the hits.
            const QString upper = value.toUpper();
            auto it = result.hitCountHashMap.find(upper);
            if (it == result.hitCountHashMap.end()) {
                result.valueV << value;
                MySearchAnalyzerHitCount count;
                count.hits = 1;
                count.verses = 1;
                count.lastIconData = &hit;
                result.hitCountHashMap.insert(upper, count);
            } else {
                ++it->hits;
                // Only the last hit with the same value is compared, so this counts runs: hits in
                // verses 1, 1, 2 give 3 hits and 2 verses. A verse whose hits were scattered would
                // be counted more than once.
                if (!it->lastIconData || hit.otherVerse(*it->lastIconData))
                    ++it->verses;
                it->lastIconData = &hit;
            }
        }
    }
    MyVector<QVariant> values;
    for (const QString& v : result.valueV)
        values.add(QVariant(v));
    if (sortOrder == QLatin1String("NAME")) {
        const MyDbSearchComparator comparator;
        MyUtil::sortVectorOneDimension(values, -1, false, static_cast<const MyComparator<QVariant>*>(&comparator));
    } else {
        const MySearchAnalyzerHitComparator comparator(result);
        MyUtil::sortVectorOneDimension(values, -1, false, static_cast<const MyComparator<QVariant>*>(&comparator));
    }
    result.valueV.clear();
    for (const QVariant& v : values.list)
        result.valueV << v.toString();
    return result;
}

MySearchAnalyzerIconData MySearchAnalyzerTreeUtil::makeSub2(const MySearchAnalyzerTreeUtilMakeSubResult& result,
                                                            const MySearchAnalyzerIconData& parent,
                                                            const QString& value) const
{
    MySearchAnalyzerIconData node = MySearchAnalyzerIconData::fromIconData(parent);
    node.complete = result.complete;
    const QString& key = result.levelKey;
    if (key == QLatin1String("STEM") || key == QLatin1String("WORD")) {
        (key == QLatin1String("STEM") ? node.stem : node.word) = value;
        node.title = value;
        // Under an incomplete level the node for the empty value is itself marked complete, while
        // its siblings with a value stay incomplete.
        if (!result.complete && value.isEmpty())
            node.complete = true;
    } else if (key == QLatin1String("STRONG") || key == QLatin1String("STRONG2")) {
        if (key == QLatin1String("STRONG")) {
            node.strongV = stu::codes(value.isEmpty() ? QStringList() : QStringList{value});
        } else {
            // Undoes the join made in valuesOf: "G3588, G2316" becomes two codes again.
            node.strong2V = stu::codes(value.isEmpty() ? QStringList() : value.split(QStringLiteral(", ")));
        }
        node.title = value;
        if (value.isEmpty()) {
            if (!result.complete)
                node.complete = true;
            node.title = QStringLiteral("(") + MyUtil::fordit2(QStringLiteral("Strong's number relation is absent"))
                + QLatin1Char(')');
        }
    }
    if (node.title.isEmpty())
        node.title = QStringLiteral("(?") + MyUtil::fordit2(QStringLiteral("None")) + QStringLiteral("?)");
    node.level = parent.level + 1;
    const auto* count = result.countOf(value);
    node.hitCount = count ? count->hits : 0;
    node.verseCount = count ? count->verses : 0;
    return node;
}

std::shared_ptr<MySearchDataStore> MySearchAnalyzerTreeUtil::getFoundDS(const MySearchAnalyzerIconData& node) const
{
    auto table = std::make_shared<MySearchDataStore>();
    const QString code = mySearching && mySearching->searchDb ? mySearching->searchDb->getDbModuleCode() : QString();
    // Follows each hit that the node covers, whether or not it added a row, so a run of hits in
    // one verse gives one row.
    const MySearchAnalyzerIconData* previous = nullptr;
    for (const auto& hit : searchHitV) {
        if (!hit.isIconDataSimilar(node))
            continue;
        if (!previous || hit.otherVerse(*previous))
            table->addRow2(code, -1, QString(), hit.book, hit.chapter, hit.verse);
        previous = &hit;
    }
    return table;
}
