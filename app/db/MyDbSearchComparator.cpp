/*
 * Orders word index entries, which are words or single delimiter characters. compare hands two
 * texts to compareTexts, which classes both with kindOf and picks the rule for that pair. The
 * delimiter strings take part in the order, so an index sorted with one set of strings has to be
 * searched with the same set.
 */
#include "db/MyDbSearchComparator.h"

#include "db/MyDb.h"
#include "db/MyDbFile.h"
#include "search/MySearching.h"
#include "util/MyUtil.h"
#include "util/MyValue.h"

MyDbSearchComparator::MyDbSearchComparator(const QString& nonSearchable, const QString& searchable,
                                           const QString& searchDelims)
    : nonSearchableDelimsStr(nonSearchable.isNull() ? MyDb::defaultNonSearchableDelims() : nonSearchable),
      searchableDelimsStr(searchable.isNull() ? MyDb::defaultSearchableDelims() : searchable),
      searchDelimsStr(searchDelims.isNull() ? MySearching::initSearchDelimsStr() : searchDelims)
{
}

MyDbSearchComparator::Kind MyDbSearchComparator::kindOf(const QString& text) const
{
    if (text.size() != 1)
        return Kind::Word;
    const QChar c = text.at(0);
    const bool nonSearchable = nonSearchableDelimsStr.contains(c);
    // A character found in both sets counts as non-searchable.
    if (searchableDelimsStr.contains(c) && !nonSearchable)
        return Kind::Searchable;
    return nonSearchable ? Kind::NonSearchable : Kind::Word;
}

int MyDbSearchComparator::compare(const QVariant& a, const QVariant& b) const
{
    if (myKind(a) != MyValueKind::Text || myKind(b) != MyValueKind::Text)
        return MyUtil::compare(a, b);
    return compareTexts(*static_cast<const QString*>(a.constData()), *static_cast<const QString*>(b.constData()));
}

int MyDbSearchComparator::compareTexts(const QString& a, const QString& b) const
{
    const Kind ka = kindOf(a);
    const Kind kb = kindOf(b);
    if (ka == Kind::Word && kb == Kind::Word) {
        const int r = MyDbFile::ekezetRendezeshez(a.toLower()).compare(MyDbFile::ekezetRendezeshez(b.toLower()));
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    if (ka != Kind::Word && kb != Kind::Word) {
        // Two delimiters are ranked by position alone, whatever their kinds. One missing from
        // searchDelimsStr has position -1 and sorts before the listed ones.
        const qsizetype pa = searchDelimsStr.indexOf(a.at(0));
        const qsizetype pb = searchDelimsStr.indexOf(b.at(0));
        return pa < pb ? -1 : (pa > pb ? 1 : 0);
    }
    // Only a word against a delimiter gets this far: the word is greater than a non-searchable one
    // and smaller than a searchable one.
    if (ka == Kind::Word)
        return kb == Kind::NonSearchable ? 1 : -1;
    return ka == Kind::NonSearchable ? -1 : 1;
}
