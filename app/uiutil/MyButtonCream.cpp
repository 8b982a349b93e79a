/*
 * Gives a button its complete style on construction; repeating the init method simply sets the
 * same values.
 */
#include "uiutil/MyButtonCream.h"

#include "prgutil/PlatformUtil.h"

MyButtonCream::MyButtonCream() { myButton2Init(); }

void MyButtonCream::myButton2Init()
{
    setSingleLine();
    buttonStyle = QStringLiteral("cream");
    color = QColor(Qt::white);
    setTextSize(SpecUtil::getIconFontSize());
}
