#pragma once

#include <QIcon>
#include <QString>

class SimpleAttributeSet;

/// Typed access to the style attributes of an attribute set. The getters
/// raise MyException when a stored value is not of the kind the name has
/// (an integer size and colours, a text family); the setters do not check.
class StyleConstants {
public:
    // Style and paragraph attribute names.
    static inline const QString Family = QStringLiteral("family");
    static inline const QString Size = QStringLiteral("size");
    static inline const QString Bold = QStringLiteral("bold");
    static inline const QString Italic = QStringLiteral("italic");
    static inline const QString Underline = QStringLiteral("underline");
    static inline const QString Superscript = QStringLiteral("superscript");
    static inline const QString Subscript = QStringLiteral("subscript");
    static inline const QString Foreground = QStringLiteral("foreground");
    static inline const QString Background = QStringLiteral("background");
    static inline const QString Icon = QStringLiteral("icon");
    static inline const QString SpaceAbove = QStringLiteral("SpaceAbove");
    static inline const QString SpaceBelow = QStringLiteral("SpaceBelow");
    static inline const QString LeftIndent = QStringLiteral("LeftIndent");
    static inline const QString Alignment = QStringLiteral("Alignment");

    /// 12 when "size" is absent.
    static int getFontSize(const SimpleAttributeSet& set);
    /// "Monospace" when "family" is absent.
    static QString getFontFamily(const SimpleAttributeSet& set);
    /// The program text colour when "foreground" is absent.
    static quint32 getForeground(const SimpleAttributeSet& set);
    /// The program background colour when "background" is absent.
    static quint32 getBackground(const SimpleAttributeSet& set);

    static void setFontFamily(SimpleAttributeSet& set, const QString& family);
    static void setFontSize(SimpleAttributeSet& set, int size);
    static void setBold(SimpleAttributeSet& set, bool bold);
    static void setItalic(SimpleAttributeSet& set, bool italic);
    static void setUnderline(SimpleAttributeSet& set, bool underline);
    /// Stores true; there is no way to store false.
    static void setSuperscript(SimpleAttributeSet& set);
    static void setSubscript(SimpleAttributeSet& set);
    static void setForeground(SimpleAttributeSet& set, quint32 color);
    static void setBackground(SimpleAttributeSet& set, quint32 color);
    static void setIcon(SimpleAttributeSet& set, const QIcon& icon);
    static void setSpaceAbove(SimpleAttributeSet& set, double space);
    static void setSpaceBelow(SimpleAttributeSet& set, int space);
    /// Always stores 1 (centred).
    static void setAlignment(SimpleAttributeSet& set);

    /// "bold" true when the style number has bit 1, "italic" when it has bit
    /// 2; both are always written.
    static void setFontStyle(SimpleAttributeSet& set, int style);

    /// Whether a value is a boolean true (also for values read back from
    /// HTML as "true").
    static bool isTrue(const QVariant& value);
    /// A colour value as ARGB; raises MyException when it is no integer.
    static quint32 toColor(const QVariant& value, const char* name);
};
