/*
 * Every change of text or selection goes through setValue, which stores the three values together
 * and then emits a single valueChanged.
 */
#include "uiutilandroid/TextEditingController.h"

void TextEditingController::setText(const QString& text)
{
    const int end = int(text.size());
    setValue(text, end, end);
}

void TextEditingController::setValue(const QString& text, int selectionBase, int selectionExtent)
{
    // An unchanged value emits nothing, which stops a two-way mirror from echoing the same value
    // back and forth.
    if (text == m_text && selectionBase == m_base && selectionExtent == m_extent)
        return;
    m_text = text;
    m_base = selectionBase;
    m_extent = selectionExtent;
    Q_EMIT valueChanged();
}

void TextEditingController::setSelection(int base, int extent) { setValue(m_text, base, extent); }
