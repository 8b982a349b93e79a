/*
 * Sets the fixed style from the constructor, so a fresh button needs no further set-up call.
 */
#include "uiutil/MyButtonBrown.h"

#include "prgutil/PlatformUtil.h"

MyButtonBrown::MyButtonBrown() { myButton2Init(); }

void MyButtonBrown::myButton2Init()
{
    setSingleLine();
    buttonStyle = QStringLiteral("brown");
    color = QColor(Qt::white);
    setTextSize(SpecUtil::getIconFontSize());
}
