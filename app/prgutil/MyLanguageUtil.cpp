#include "prgutil/MyLanguageUtil.h"

QString MyLanguageUtil::getCurLanguageCode() { return QStringLiteral("en"); }
