#pragma once

#include "uiutilandroid/StyledSpan.h"

#include <QList>

#include <memory>

/// A plain tree of styled text: its own text in its own style, then its
/// children, each inheriting what it leaves unset.
class TextSpan : public StyledSpan {
public:
    TextSpan() = default;
    explicit TextSpan(QString spanText, QTextCharFormat spanFormat = {})
        : text(std::move(spanText)), format(std::move(spanFormat))
    {
    }

    QString text;
    /// Only the properties set here override the inherited style.
    QTextCharFormat format;
    QList<std::shared_ptr<const StyledSpan>> children;

    QString toPlainText() const override;
    void writeTo(QTextCursor& cursor, const QTextCharFormat& inherited) const override;
};
