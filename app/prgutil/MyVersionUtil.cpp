/*
 * Orders dotted version texts by splitting each into parts of a leading number and a remaining
 * text, then comparing them pairwise until one pair differs.
 */
#include "prgutil/MyVersionUtil.h"

#include <QStringList>

namespace {

struct Part {
    qulonglong number = 0;
    QString rest;
};

Part parsePart(const QString& text)
{
    Part part;
    const QString t = text.trimmed();
    qsizetype i = 0;
    // isDigit also accepts digits of other scripts, for which subtracting '0' would give wrong
    // values.
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
        // Stops growth below 10^13, so the number cannot overflow; further digits are still
        // consumed.
        if (part.number < 1000000000000ULL)
            part.number = part.number * 10 + static_cast<qulonglong>(t[i].unicode() - '0');
        ++i;
    }
    part.rest = t.mid(i);
    return part;
}

} // namespace

int MyVersionUtil::compare(const QString& a, const QString& b)
{
    const QStringList pa = a.split(QLatin1Char('.'));
    const QStringList pb = b.split(QLatin1Char('.'));
    const qsizetype n = std::max(pa.size(), pb.size());
    for (qsizetype i = 0; i < n; ++i) {
        const Part x = i < pa.size() ? parsePart(pa[i]) : Part();
        const Part y = i < pb.size() ? parsePart(pb[i]) : Part();
        if (x.number != y.number)
            return x.number < y.number ? -1 : 1;
        const int rest = x.rest.compare(y.rest);
        if (rest != 0)
            return rest < 0 ? -1 : 1;
    }
    return 0;
}
