/*
 * Reads and writes single style attributes of a SimpleAttributeSet under the fixed names of
 * StyleConstants. A getter looks the name up once, falls back to a default if it is absent, and
 * passes a stored value through a kind check that raises MyException on a mismatch. Setters store
 * a value in a type the getters can read back: colours as quint32, sizes as int.
 */
#include "textstyle/StyleConstants.h"

#include "prgutil/FontProperty.h"
#include "textstyle/SimpleAttributeSet.h"
#include "util/MyException.h"

namespace {

[[noreturn]] void wrongKind(const char* name, const char* kind)
{
    throw MyException(QStringLiteral("The attribute \"%1\" is not %2").arg(QLatin1String(name), QLatin1String(kind)));
}

} // namespace

// Colours may arrive as signed or unsigned integers; the cast keeps the low 32 bits, so int
// -16777216 and the 64-bit 4278190080 both give 0xFF000000. The name only serves the error
// message.
quint32 StyleConstants::toColor(const QVariant& value, const char* name)
{
    // Read every run's colour directly: the general conversion is slow.
    if (value.typeId() == QMetaType::Int)
        return static_cast<quint32>(*static_cast<const int*>(value.constData()));
    if (value.typeId() == QMetaType::UInt)
        return *static_cast<const uint*>(value.constData());
    if (value.typeId() == QMetaType::LongLong)
        return static_cast<quint32>(*static_cast<const qlonglong*>(value.constData()));
    // Remaining integer types come here; a text is refused even if it spells a number.
    if (myKind(value) != MyValueKind::Integer)
        wrongKind(name, "a colour");
    return static_cast<quint32>(value.toLongLong());
}

bool StyleConstants::isTrue(const QVariant& value)
{
    switch (myKind(value)) {
    case MyValueKind::Bool:
        return value.toBool();
    // Only the exact lower-case text counts: "True" gives false, and so does an integer 1 through
    // the default branch.
    case MyValueKind::Text:
        return value.toString() == QLatin1String("true");
    default:
        return false;
    }
}

int StyleConstants::getFontSize(const SimpleAttributeSet& set)
{
    const QVariant* value = set.find(Size);
    if (!value)
        return 12;
    // Checked before toInt, which would turn an unreadable text into 0 without a word.
    if (myKind(*value) != MyValueKind::Integer)
        wrongKind("size", "an integer");
    return value->toInt();
}

QString StyleConstants::getFontFamily(const SimpleAttributeSet& set)
{
    const QVariant* value = set.find(Family);
    if (!value)
        return QStringLiteral("Monospace");
    if (myKind(*value) != MyValueKind::Text)
        wrongKind("family", "a text");
    return value->toString();
}

quint32 StyleConstants::getForeground(const SimpleAttributeSet& set)
{
    const QVariant* value = set.find(Foreground);
    return !value ? FontProperty::getProgramForeground() : toColor(*value, "foreground");
}

quint32 StyleConstants::getBackground(const SimpleAttributeSet& set)
{
    const QVariant* value = set.find(Background);
    return !value ? FontProperty::getProgramBackground() : toColor(*value, "background");
}

void StyleConstants::setFontFamily(SimpleAttributeSet& set, const QString& family) { set.addAttribute(Family, family); }
void StyleConstants::setFontSize(SimpleAttributeSet& set, int size) { set.addAttribute(Size, size); }
void StyleConstants::setBold(SimpleAttributeSet& set, bool bold) { set.addAttribute(Bold, bold); }
void StyleConstants::setItalic(SimpleAttributeSet& set, bool italic) { set.addAttribute(Italic, italic); }
void StyleConstants::setUnderline(SimpleAttributeSet& set, bool underline) { set.addAttribute(Underline, underline); }
void StyleConstants::setSuperscript(SimpleAttributeSet& set) { set.addAttribute(Superscript, true); }
void StyleConstants::setSubscript(SimpleAttributeSet& set) { set.addAttribute(Subscript, true); }
void StyleConstants::setForeground(SimpleAttributeSet& set, quint32 color)
{
    // fromValue keeps the unsigned type, so toColor reads it back in its UInt branch.
    set.addAttribute(Foreground, QVariant::fromValue(color));
}
void StyleConstants::setBackground(SimpleAttributeSet& set, quint32 color)
{
    set.addAttribute(Background, QVariant::fromValue(color));
}
void StyleConstants::setIcon(SimpleAttributeSet& set, const QIcon& icon) { set.addAttribute(Icon, QVariant::fromValue(icon)); }
void StyleConstants::setSpaceAbove(SimpleAttributeSet& set, double space) { set.addAttribute(SpaceAbove, space); }
void StyleConstants::setSpaceBelow(SimpleAttributeSet& set, int space)
{
    // Stored as a real like SpaceAbove, so both spacings have one type.
    set.addAttribute(SpaceBelow, static_cast<double>(space));
}
void StyleConstants::setAlignment(SimpleAttributeSet& set) { set.addAttribute(Alignment, 1); }

void StyleConstants::setFontStyle(SimpleAttributeSet& set, int style)
{
    // Style 3 sets both and 0 clears both; writing false also overrides a true left by an earlier
    // call.
    set.addAttribute(Bold, (style & 1) != 0);
    set.addAttribute(Italic, (style & 2) != 0);
}
