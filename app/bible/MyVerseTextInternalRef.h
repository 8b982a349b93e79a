#pragma once

#include <QString>

/// The value of a cross-reference link: seven parts joined by "/" (the
/// references in internal form joined by "|", the Bible to show them in, the
/// cross-reference module, the referring item's row, the module's source
/// dictionary type, the item's title and the verse the link belongs to).
class MyVerseTextInternalRef {
public:
    MyVerseTextInternalRef() = default;
    /// Parses a link value (see myInit).
    explicit MyVerseTextInternalRef(const QString& text) { myInit(text); }

    /// A link value with an empty Bible part.
    static MyVerseTextInternalRef fromFull(const QString& references, const QString& refModuleCode, qint64 itemRow,
                                           const QString& sourceDictType, const QString& title,
                                           const QString& sourceVerse);

    /// Parses a link value: a leading "#b" and everything from the first "-"
    /// are dropped, then the "/"-separated parts fill the fields in order.
    void myInit(const QString& text);
    /// The seven parts joined by "/"; an absent part is written empty.
    QString toString() const;

    /// Internal forms joined by "|"; empty: the list comes from the module.
    QString references;
    /// Null or empty: the current Bible.
    QString bibleCode;
    QString refModuleCode;
    /// -1: every item.
    qint64 itemRow = -1;
    QString sourceDictType;
    QString title;
    /// Internal form of the verse the link belongs to, or null.
    QString sourceVerse;
};
