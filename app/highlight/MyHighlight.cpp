#include "highlight/MyHighlight.h"

#include "prgutil/AppUtil.h"
#include "prgutil/PlatformUtil.h"
#include "db/MySysDataDbSQL.h"
#include "textstyle/StyleConstants.h"
#include "util/MyColor.h"
#include "util/MyUtilConvert.h"

#include <cstdlib>

bool MyHighlight::isHighlightWord(const MyHighlightType& marking, int row, int book, int chapter, int verse,
                                  int start, int end)
{
    const int markingRow = marking.moduleItemId.value_or(-1);
    if (markingRow != -1) {
        if (markingRow != row)
            return false;
    } else if (marking.book != book || marking.chapter != chapter || marking.verse != verse) {
        return false;
    }
    const int pos = marking.pos.value_or(-1);
    if (pos == -1)
        return true;
    return std::max(pos, start) <= std::min(marking.posEnd.value_or(-1), end);
}

bool MyHighlight::isColorCorrection()
{
    if (!colorCorrection) {
        QString value = QStringLiteral("Y");
        if (AppUtil::isSysDataDbOpen()) {
            const QString stored = AppUtil::getSysDataDb()->getProperty(QStringLiteral("COLOR_CORRECTION"));
            if (!stored.isEmpty())
                value = stored;
        }
        colorCorrection = MyUtilConvert::stringToBoolean(value);
    }
    return *colorCorrection;
}

void MyHighlight::clearColorCorrection() { colorCorrection.reset(); }
void MyHighlight::setColorCorrection(std::optional<bool> value) { colorCorrection = value; }

SimpleAttributeSet MyHighlight::getHighlightAttributesFromVector(const SimpleAttributeSet* base,
                                                                 const MyHighlightList& markings)
{
    SimpleAttributeSet set = base ? base->clone() : SimpleAttributeSet();
    std::optional<quint32> lastBackground;
    std::optional<quint32> lastForeground;
    const bool correct = isColorCorrection();
    const bool night = correct && SpecUtil::isNightMode();
    const auto close = [](quint32 a, quint32 b) {
        return std::abs(MyColor::getColorAverage(a) - MyColor::getColorAverage(b)) < 100;
    };
    for (const auto& marking : markings) {
        if (!marking)
            continue;
        switch (marking->highlightType.value_or(0)) {
        case 1: {
            quint32 color = MyColor::getColor(marking->highlightValue).value_or(0xFFFFFFFFu);
            if (correct) {
                if (night) {
                    if (!MyColor::isDarkThird(color))
                        color = MyColor::darker(MyColor::darker(MyColor::darker(color)));
                } else if (!MyColor::isBrightThird(color)) {
                    color = MyColor::toBrightThird(color);
                }
                if (lastForeground && close(color, *lastForeground))
                    color = MyColor::getColorPlus(color, night ? -30 : 30);
            }
            StyleConstants::setBackground(set, color);
            lastBackground = color;
            break;
        }
        case 2: {
            quint32 color = MyColor::getColor(marking->highlightValue).value_or(0xFF000000u);
            if (correct) {
                if (night) {
                    if (MyColor::isDarkThird(color))
                        color = MyColor::toBright(color);
                } else if (MyColor::isBrightThird(color)) {
                    color = MyColor::toDark(color);
                }
                if (lastBackground && close(color, *lastBackground))
                    color = MyColor::getColorPlus(color, night ? 30 : -30);
            }
            StyleConstants::setForeground(set, color);
            lastForeground = color;
            break;
        }
        case 3:
            StyleConstants::setBold(set, MyUtilConvert::stringToBoolean(marking->highlightValue));
            break;
        case 4:
            StyleConstants::setItalic(set, MyUtilConvert::stringToBoolean(marking->highlightValue));
            break;
        case 5:
            StyleConstants::setUnderline(set, MyUtilConvert::stringToBoolean(marking->highlightValue));
            break;
        default:
            break;
        }
    }
    return set;
}

SimpleAttributeSet MyHighlight::getHighlightAttributes(int kind, const QString& value)
{
    MyHighlightList list;
    list.add(std::make_shared<MyHighlightType>(QString(), -1, -1, -1, -1, kind, value));
    return getHighlightAttributesFromVector(nullptr, list);
}
