/*
 * Writes a word followed by its id, leaving out mark.
 */
#include "db/MyDbWord.h"

#include "util/MyValue.h"

QString MyDbWord::toString() const
{
    return myToString(text) + QLatin1Char('(') + QString::number(id) + QLatin1Char(')');
}
