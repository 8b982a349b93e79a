/*
 * Applies the whole style during construction; calling the init method again overwrites later
 * changes to it.
 */
#include "uiutil/MyButtonBlue.h"

#include "prgutil/PlatformUtil.h"

MyButtonBlue::MyButtonBlue() { myButtonInit(); }

void MyButtonBlue::myButtonInit()
{
    setSingleLine();
    buttonStyle = QStringLiteral("lightblue");
    color = QColor(Qt::white);
    setTextSize(SpecUtil::getIconFontSize());
}
