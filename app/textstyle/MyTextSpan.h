#pragma once

#include "textstyle/MyDocumentSpan.h"
#include "uiutilandroid/StyledSpan.h"

#include <QList>

#include <memory>
#include <optional>

class MyDocument;

/// The styled text of a document as the views show it: the document's spans
/// (shared, not copied) and the document itself, so that a tapped position
/// can be looked up in its semantic ranges. Written into a QTextDocument,
/// every position of the text is one character of the QTextDocument: a line
/// feed is one block separator, and raised and lowered runs and pictures are
/// one object character each.
class MyTextSpan : public StyledSpan {
public:
    std::shared_ptr<MyDocument> myDocument;
    QList<std::shared_ptr<const MyDocumentSpan>> children;
    /// The text colour of the whole span (the HTML reader sets it); none inherits.
    std::optional<quint32> color;
    /// Shown in place of the children when set (a changed rendering of the same text).
    std::shared_ptr<const StyledSpan> replacement;

    QString toPlainText() const override;
    void writeTo(QTextCursor& cursor, const QTextCharFormat& inherited) const override;
    /// Raised and lowered runs (verse numbers) give their text, set apart from
    /// the words by blanks as they are drawn apart; footnote marks and pictures give nothing.
    QString copyText(int from, int to) const override;

    /// Writes one span at the cursor over an inherited format.
    static void writeSpan(QTextCursor& cursor, const MyDocumentSpan& span, const QTextCharFormat& inherited,
                          const std::shared_ptr<const MyDocumentSpan>& keep);
    /// Whether two text runs are drawn alike, so they can be written as one.
    static bool sameLook(const MyDocumentSpan& a, const MyDocumentSpan& b);
};
