#include "prgutil/TranslateHelper.h"

const QHash<QString, QString>& TranslateHelper::dictionary(const QString&)
{
    static const QHash<QString, QString> empty;
    return empty;
}
