/*
 * Writes a word, its word number and its Strong numbers as text.
 */
#include "db/MyDbVerseWordStrongInfo.h"

QString MyDbVerseWordStrongInfo::toString() const
{
    return QLatin1Char('(') + text + QLatin1Char(':') + QString::number(wordNumber) + QLatin1Char('-') +
           strongNumbers.toString() + QLatin1Char(')');
}
