/*
 * Turns a list of variants into plain strings by the kind myKind reports, so a number or a yes/no
 * value is refused rather than converted.
 */
#include "util/MyUtilArray.h"

QStringList MyUtilArray::vectorToStringArray(const MyVector<QVariant>& list)
{
    QStringList out;
    out.reserve(list.size());
    for (const QVariant& v : list) {
        const MyValueKind kind = myKind(v);
        if (kind == MyValueKind::Null)
            out.append(QString());
        else if (kind == MyValueKind::Text)
            out.append(v.toString());
        else
            throw MyException(QStringLiteral("Not a text: %1").arg(myToString(v)));
    }
    return out;
}
