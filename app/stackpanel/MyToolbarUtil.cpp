/*
 * Passes the toolbar choice to the system database; the early return keeps an empty value from
 * overwriting it.
 */
#include "stackpanel/MyToolbarUtil.h"

#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "util/MyUtilEquality.h"

void MyToolbarUtil::setToolbarButtonsVisibility(const QString& value)
{
    if (MyUtilEquality::isEmpty(value))
        return;
    AppUtil::getSysDataDb()->setDbParameter(QStringLiteral("TOOLBARBUTTONSVISIBILITY"), value);
}
