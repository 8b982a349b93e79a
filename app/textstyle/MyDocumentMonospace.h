#pragma once

#include "textstyle/MyDocumentMarkBase.h"

/// Opened by "tt": the monospace family.
class MyDocumentMonospace : public MyDocumentMarkBase {
public:
    Kind kind() const override { return Kind::Monospace; }
    QString getFontFamily() const override { return QStringLiteral("Roboto Mono"); }
};
