/*
 * Orders pairs by text or by code, with missing values first; the QVariant form unwraps its
 * pointer and passes it on.
 */
#include "util/MyCodeString.h"

#include "util/MyUtilEquality.h"

int MyCodeString::compareTo(const MyCodeString* other) const
{
    if (!other)
        return 1;
    if (compareByText) {
        if (text.isNull())
            return other->text.isNull() ? 0 : -1;
        if (other->text.isNull())
            return 1;
        return QString::compare(text, other->text, Qt::CaseSensitive);
    }
    if (!code.isValid() || code.isNull())
        return (!other->code.isValid() || other->code.isNull()) ? 0 : -1;
    return MyUtilEquality::compare(code, other->code);
}

int MyCodeString::compareTo(const QVariant& other) const
{
    if (other.metaType() != QMetaType::fromType<std::shared_ptr<MyCodeString>>())
        return 1;
    // The temporary shared pointer lives until the call returns, so the raw pointer stays valid
    // throughout.
    return compareTo(other.value<std::shared_ptr<MyCodeString>>().get());
}
