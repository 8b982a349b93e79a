/*
 * Joins name and value unquoted; an empty value still leaves the equals sign.
 */
#include "util/MyHtmlElementAttribute.h"

QString MyHtmlElementAttribute::toString() const { return name + QLatin1Char('=') + value; }
