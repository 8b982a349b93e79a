#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace content {

/// One piece of an XML fragment: a run of text or one tag.
struct MarkupToken {
    enum class Kind { Text, Start, End, Empty };

    Kind kind = Kind::Text;
    QString name;                     ///< element name as written; empty for text
    QString text;                     ///< decoded text of a text token
    QList<QPair<QString, QString>> attributes;  ///< decoded attributes of a start or empty tag, in order

    bool isText() const { return kind == Kind::Text; }
    bool opens() const { return kind == Kind::Start; }
    bool closes() const { return kind == Kind::End; }
    bool isEmpty() const { return kind == Kind::Empty; }
    /// The value of the attribute, empty when the tag lacks it.
    QString attribute(QStringView key) const;
    bool hasAttribute(QStringView key) const;
};

/// Splits the XML fragments of a SWORD export (one verse or entry, which need
/// not be balanced) into text and tags. Never fails: a "<" that starts no tag
/// is text, comments and processing instructions are dropped.
class MarkupTokenizer {
public:
    static QList<MarkupToken> tokenize(const QString& markup);
    /// Decodes the five XML entities, numeric references and "&nbsp;";
    /// an unknown entity is kept as written.
    static QString decodeEntities(QStringView text);
};

} // namespace content
