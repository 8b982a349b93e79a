/*
 * Orders two variants of the same or of different kinds, with null before everything else. compare
 * tries one rule after another: two reals with a tolerance, then numbers, dates and pairs, then
 * texts, yes/no values and lists. Values that no rule takes are compared by their text forms. The
 * sequence matters, because a later rule sees only what the earlier ones let through.
 */
#include "util/MyUtilEquality.h"

#include "util/Date.h"
#include "util/MyCodeString.h"
#include "util/MyValue.h"
#include "util/MyVector.h"

#include <QDate>
#include <QDateTime>

#include <cmath>

namespace {

using SharedVector = std::shared_ptr<MyVector<QVariant>>;
using SharedPair = std::shared_ptr<MyCodeString>;

// QString::compare promises only the sign of its result, so this brings it to -1, 0 or 1.
int sign(qint64 v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

bool isNumber(MyValueKind k)
{
    return k == MyValueKind::Integer || k == MyValueKind::Real;
}

int compareNumbers(const QVariant& a, MyValueKind ka, const QVariant& b, MyValueKind kb)
{
    // Integers are not compared as doubles, which are exact only up to 2^53: 9007199254740993 and
    // 9007199254740992 would come out equal.
    if (ka == MyValueKind::Integer && kb == MyValueKind::Integer) {
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const double x = a.toDouble(), y = b.toDouble();
    if (x < y)
        return -1;
    if (x > y)
        return 1;
    if (x == y)
        return 0;
    // NaN sorts after every number and equals itself, as a total order needs.
    return std::isnan(x) ? (std::isnan(y) ? 0 : 1) : -1;
}

/// The instant of a date value, or nothing when v is no date.
std::optional<qint64> instantOf(const QVariant& v)
{
    // The three date types all become milliseconds, so they compare with one another; a QDate
    // stands for the start of its day in local time.
    const QMetaType t = v.metaType();
    if (t == QMetaType::fromType<Date>())
        return v.value<Date>().toMSecsSinceEpoch();
    if (t.id() == QMetaType::QDateTime)
        return v.toDateTime().toMSecsSinceEpoch();
    if (t.id() == QMetaType::QDate)
        return v.toDate().startOfDay().toMSecsSinceEpoch();
    return std::nullopt;
}

/// The elements of a list value, or nothing when v is no list.
std::optional<QList<QVariant>> listOf(const QVariant& v)
{
    const QMetaType t = v.metaType();
    if (t == QMetaType::fromType<SharedVector>()) {
        const SharedVector p = v.value<SharedVector>();
        // A null pointer counts as an empty list here.
        return p ? p->list : QList<QVariant>();
    }
    if (t.id() == QMetaType::QVariantList)
        return v.toList();
    if (t.id() == QMetaType::QStringList) {
        QList<QVariant> out;
        for (const QString& s : v.toStringList())
            out.append(s);
        return out;
    }
    return std::nullopt;
}

int compareTexts(const QString& a, const QString& b, bool ignoreCase)
{
    // Lowering both sides also moves letters against other characters: "_" (95) sorts before "A"
    // when case is ignored, as "a" is 97, but after it otherwise, as "A" is 65.
    const int r = ignoreCase ? QString::compare(a.toLower(), b.toLower(), Qt::CaseSensitive)
                             : QString::compare(a, b, Qt::CaseSensitive);
    return sign(r);
}

} // namespace

bool MyUtilEquality::isEmpty(const QVariant& value)
{
    switch (myKind(value)) {
    case MyValueKind::Null:
        return true;
    case MyValueKind::Text:
        // Reads the string in place, which relies on the Text kind meaning that the variant holds
        // a QString. A text of blanks is not empty.
        return static_cast<const QString*>(value.constData())->isEmpty();
    case MyValueKind::Integer:
        return value.toLongLong() == 0 && value.toULongLong() == 0;
    case MyValueKind::Real:
        return value.toDouble() == 0.0;
    // The value false is not empty, unlike the number 0.
    default:
        return false;
    }
}

bool MyUtilEquality::isFloatEqual(double a, double b)
{
    // The tolerance is absolute, whatever the size of the numbers: 0.1 + 0.2 equals 0.3, but 1e-9
    // equals 2e-9 too.
    return std::fabs(a - b) < 1e-8;
}

int MyUtilEquality::compare(const QVariant& a, const QVariant& b, bool ignoreCase)
{
    const MyValueKind ka = myKind(a), kb = myKind(b);
    if (ka == MyValueKind::Null)
        return kb == MyValueKind::Null ? 0 : -1;
    if (kb == MyValueKind::Null)
        return 1;

    // Must come before the exact number rule. A real against an integer gets no tolerance:
    // 1.000000001 equals the real 1.0 but is greater than the integer 1.
    if (ka == MyValueKind::Real && kb == MyValueKind::Real) {
        const double x = a.toDouble(), y = b.toDouble();
        if (isFloatEqual(x, y))
            return 0;
        return x - y > 1e-8 ? 1 : -1;
    }

    // Values that order themselves; a mismatch of kinds falls through.
    if (isNumber(ka)) {
        if (isNumber(kb))
            return compareNumbers(a, ka, b, kb);
    } else if (const auto ia = instantOf(a)) {
        if (const auto ib = instantOf(b))
            return *ia < *ib ? -1 : (*ia > *ib ? 1 : 0);
    } else if (a.metaType() == QMetaType::fromType<SharedPair>()) {
        // The pair on the left decides, whatever kind b has; a null pointer falls through to the
        // rules below.
        if (const SharedPair pa = a.value<SharedPair>())
            return pa->compareTo(b);
    }

    if (ka == MyValueKind::Text && kb == MyValueKind::Text)
        return compareTexts(*static_cast<const QString*>(a.constData()), *static_cast<const QString*>(b.constData()),
                            ignoreCase);

    if (ka == MyValueKind::Bool && kb == MyValueKind::Bool) {
        const bool x = a.toBool(), y = b.toBool();
        return x == y ? 0 : (x ? 1 : -1);
    }

    // The first differing element decides, and lists inside lists are compared the same way. If
    // one list is the beginning of the other, the longer is greater: [1, 2] against [1, 2, 3]
    // gives -1.
    if (const auto la = listOf(a)) {
        if (const auto lb = listOf(b)) {
            for (qsizetype i = 0; i < la->size(); ++i) {
                if (i >= lb->size())
                    return 1;
                const int r = compare(la->at(i), lb->at(i), ignoreCase);
                if (r < 0)
                    return -1;
                if (r > 0)
                    return 1;
            }
            return la->size() < lb->size() ? -1 : 0;
        }
    }

    // Here case counts even when ignoreCase is set. The integer 10 against the text "9" gives -1,
    // because "1" sorts before "9".
    return compareTexts(myToString(a), myToString(b), false);
}
