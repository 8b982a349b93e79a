/*
 * Shows a grid of colour buttons and passes the clicked colour to a listener. initState picks the
 * text or background palette, fills rows of six and registers the scroll view as the dialog
 * content. Every sample and the "None" button lead to colorChanged, which stores the colour,
 * closes the dialog and only then calls the listener. The foreground flag decides the title, the
 * palette, the icon and the storage key alike.
 */
#include "uiutil/MyColorSamplesDialog.h"

#include "uiutil/MyToolBarButton.h"

#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/PlatformUtil.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/ScrollViewA.h"
#include "util/LegacyExtensions.h"
#include "util/MyColor.h"
#include "util/MyUtil.h"

namespace {

std::shared_ptr<MyToolBarColorButton> colourButton(const QString& id, const std::optional<QString>& tooltip,
                                                   std::optional<quint32> colour)
{
    auto b = std::make_shared<MyToolBarColorButton>(tooltip, colour);
    b->id = id;
    b->layout_width = 46;
    b->layout_height = 46;
    return b;
}

// The last highlight colours, as the highlight pop-up reads them.
void storeLastHighlightColour(bool foreground, std::optional<quint32> colour)
{
    // Choosing "None" leaves the last stored colour as it was, so only real colours are
    // remembered.
    if (!colour)
        return;
    const QString key = foreground ? QStringLiteral("HIGHLIGTH_LAST_FOREGROUD_COLOR")
                                   : QStringLiteral("HIGHLIGTH_LAST_BACKGROUD_COLOR");
    AppUtil::getSysDataDb()->setDbParameter(key, MyColor::getColorHexString(*colour).toLower());
}

} // namespace

MyColorSamplesDialog::MyColorSamplesDialog(quint32 currentColour, bool foreground,
                                           std::shared_ptr<MyColorPickerListener2> colourListener)
    : currentColor(currentColour), isForeground(foreground), listener(std::move(colourListener))
{
    // Must come before initState: setTitle does nothing until the dialog is marked as designed.
    setDesignedDialog();
}

const QStringList& MyColorSamplesDialog::getForegroundPalette()
{
    static const QStringList palette{
        QStringLiteral("#ff7765"), QStringLiteral("#ec4d38"), QStringLiteral("#a63627"), QStringLiteral("#ffa54d"),
        QStringLiteral("#eb7d12"), QStringLiteral("#a6580d"), QStringLiteral("#f7c300"), QStringLiteral("#cca100"),
        QStringLiteral("#997900"), QStringLiteral("#20f787"), QStringLiteral("#1aca6e"), QStringLiteral("#149c54"),
        QStringLiteral("#0cb2ff"), QStringLiteral("#098ecc"), QStringLiteral("#066b99"), QStringLiteral("#699fcc"),
        QStringLiteral("#5d8bb3"), QStringLiteral("#4c7191"), QStringLiteral("#b760e2"), QStringLiteral("#9c52c1"),
        QStringLiteral("#723b8c"), QStringLiteral("#96a7a9"), QStringLiteral("#7e8b8c"), QStringLiteral("#5d6869"),
    };
    return palette;
}

const QStringList& MyColorSamplesDialog::getBackgroundPalette()
{
    static const QStringList palette{
        QStringLiteral("#ffe6f2"), QStringLiteral("#ffcde1"), QStringLiteral("#ffa3d1"), QStringLiteral("#fff0e1"),
        QStringLiteral("#ffdcb8"), QStringLiteral("#ffc384"), QStringLiteral("#ffffda"), QStringLiteral("#ffffb9"),
        QStringLiteral("#fffc7e"), QStringLiteral("#e6ffe6"), QStringLiteral("#c9ffc9"), QStringLiteral("#99ff9d"),
        QStringLiteral("#e0ffff"), QStringLiteral("#c7ffff"), QStringLiteral("#87f0f0"), QStringLiteral("#e3f1ff"),
        QStringLiteral("#c9e4ff"), QStringLiteral("#99ccff"), QStringLiteral("#f1e8ff"), QStringLiteral("#e2cfff"),
        QStringLiteral("#cfb5ff"), QStringLiteral("#e4e4e4"), QStringLiteral("#d7d7d7"), QStringLiteral("#b4b4b4"),
    };
    return palette;
}

void MyColorSamplesDialog::initState()
{
    MyDialog::initState();
    setTitle(MyUtil::fordit2(isForeground ? QStringLiteral("Foreground_color") : QStringLiteral("Background_color")));

    const QStringList& palette = isForeground ? getForegroundPalette() : getBackgroundPalette();
    m_column = std::make_shared<LinearLayout>();
    m_column->id = QStringLiteral("colorSamplesColumn");
    m_column->orientation = LinearLayout::VERTICAL;
    auto row = std::make_shared<LinearLayout>();
    row->orientation = LinearLayout::HORIZONTAL;
    // One extra entry after the samples carries two buttons, the current colour and "None".
    const int entries = int(palette.size()) + 1;
    for (int i = 0; i < entries; ++i) {
        if (i < palette.size()) {
            const quint32 sample = LegacyExtensions::parseColor(palette.at(i));
            auto b = colourButton(QStringLiteral("colorSample%1").arg(i), QString(QLatin1String("")), sample);
            // The dialog owns this button through m_scroll, so a plain this is enough; a shared
            // pointer to the dialog would form a cycle and keep both alive.
            b->onClickListener = [this, sample] { colorChanged(sample); };
            row->addView(b);
        } else {
            // Shows the colour passed to the constructor; no click listener is set on it here.
            auto current = colourButton(QStringLiteral("colorCurrent"), std::nullopt, currentColor);
            current->setImageDrawable(SpecUtil::getAssetImage(isForeground ? QStringLiteral("icon_foreground_color")
                                                                           : QStringLiteral("icon_background_color")));
            row->addView(current);
            auto none = colourButton(QStringLiteral("colorNone"), MyUtil::fordit2(QStringLiteral("None")), std::nullopt);
            none->onClickListener = [this] { colorChanged(std::nullopt); };
            row->addView(none);
        }
        // With 24 samples the rows close at i = 5, 11, 17 and 23. Entry 24 then starts a fifth
        // row, which is added after the loop because 25 % 6 is 1.
        if ((i + 1) % 6 == 0) {
            m_column->addView(row);
            row = std::make_shared<LinearLayout>();
            row->orientation = LinearLayout::HORIZONTAL;
        }
    }
    m_column->addView(row);

    m_scroll = std::make_shared<ScrollViewA>();
    m_scroll->id = QStringLiteral("colorSamplesScroll");
    m_scroll->addView(m_column);
    m_scroll->layout_gravity = QStringLiteral("center|");
    // The builder runs on every build of the dialog, so it returns the kept scroll view instead of
    // making a new grid each time.
    addDialogContent([this] { return std::static_pointer_cast<View>(m_scroll); });
}

void MyColorSamplesDialog::colorChanged(std::optional<quint32> colour)
{
    // Stored before the dialog closes, so the listener already finds the new value when it runs.
    storeLastHighlightColour(isForeground, colour);
    // The follow-up holds its own share of the listener and does not touch the dialog, which may
    // be gone by then.
    std::shared_ptr<MyColorPickerListener2> target = listener;
    dismiss([target, colour] {
        if (target)
            target->onColorSelected(colour);
    });
}
