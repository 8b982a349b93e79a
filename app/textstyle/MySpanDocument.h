#pragma once

#include <QString>
#include <QVariant>

#include <utility>

/// One semantic range of a styled document: what the text from start up to
/// (not including) end means, under a key such as "BIBLE" or "STRONG".
struct MySpanDocument {
    MySpanDocument() = default;
    // Spelled out so that a list can build a range in place with every compiler.
    MySpanDocument(QString k, QVariant v, int s, int e) : key(std::move(k)), value(std::move(v)), start(s), end(e) {}

    QString key;
    /// A text or an integer, as stored in the attribute set.
    QVariant value;
    int start = 0;
    int end = 0;
};
// A document holds many: let its list grow by moving memory, not element by element.
Q_DECLARE_TYPEINFO(MySpanDocument, Q_RELOCATABLE_TYPE);
