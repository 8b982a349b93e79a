#pragma once

#include "textstyle/MyDocumentMarkBase.h"

#include <QStringList>

class MyHtmlElement;

/// Opened by "a": a link anchor (with an href) or a name anchor, whose name
/// holds key;value pairs. Inside a value ";" is written "\;" and "\" is
/// written "\\", so values keep their semicolons through writing and reading.
class MyDocumentHref : public MyDocumentMarkBase {
public:
    Kind kind() const override { return Kind::Href; }

    /// A link anchor; a null href for an "a" without one.
    static MyDocumentHref link(const QString& href);
    /// A name anchor: the name split at its first unescaped ";".
    static MyDocumentHref named(const QString& name);

    /// Null for a name anchor.
    QString mHref;
    QString nameKey;
    QString nameValue;
    /// The whole name of a name anchor; null for a link anchor.
    QString name;

    bool hasHref() const { return !mHref.isNull(); }

    /// The name split at every unescaped ";", each part unescaped; empty parts kept.
    static QStringList splitName(const QString& name);
    /// A key or value escaped for an anchor name.
    static QString escapeNamePart(const QString& part);
};
