#pragma once

#include "uiutil/MyDialog.h"

#include <QStringList>

#include <optional>

class LinearLayout;
class ScrollViewA;

/// Receives the colour chosen in a colour dialog (0xAARRGGBB), or none.
class MyColorPickerListener2 {
public:
    explicit MyColorPickerListener2(std::function<void(std::optional<quint32>)> runnable = {})
        : onColorSelectedRunnable(std::move(runnable))
    {
    }
    std::function<void(std::optional<quint32>)> onColorSelectedRunnable;
    void onColorSelected(std::optional<quint32> colour)
    {
        if (onColorSelectedRunnable)
            onColorSelectedRunnable(colour);
    }
};

/// Picks a text or background colour from 24 samples, or "None".
class MyColorSamplesDialog : public MyDialog {
public:
    MyColorSamplesDialog(quint32 currentColour, bool isForeground, std::shared_ptr<MyColorPickerListener2> listener);

    quint32 currentColor;
    bool isForeground;
    std::shared_ptr<MyColorPickerListener2> listener;

    void initState() override;
    /// Remembers the colour as the last highlight colour of its kind, closes the
    /// dialog and then hands the colour to the listener.
    void colorChanged(std::optional<quint32> colour);

    /// The 24 samples, as "#" texts.
    static const QStringList& getForegroundPalette();
    static const QStringList& getBackgroundPalette();

private:
    std::shared_ptr<ScrollViewA> m_scroll;
    std::shared_ptr<LinearLayout> m_column;
};
