/*
 * Declares the clipboard service, which keeps no copy of the text.
 */
#pragma once

#include "entry/NativeServices.h"

class QtClipboard : public native::Clipboard {
public:
    QString text() const override;
    void setText(const QString& text) override;
};
