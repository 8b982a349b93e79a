/*
 * Holds one strip of buttons and moves it between a horizontal and a vertical scroll view when the
 * toolbar changes form. Buttons are sized when they are added and again on each changeOrientation,
 * which also renews the colours. isToolbarPortrait is a separate query: it works out the form from
 * the screen, the split window type and the settings, but changes no toolbar.
 */
#include "uiutil/MyToolBarManager.h"

#include "uiutil/MyToolBarButton.h"

#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "uiutilandroid/HorizontalScrollView.h"
#include "uiutilandroid/ScrollViewA.h"
#include "util/LegacyExtensions.h"

namespace {
std::function<QString()>& splitTypeSource()
{
    // Created on first use, so the source can be set or read at any point of the start-up.
    static std::function<QString()> source;
    return source;
}

QString setting(const QString& name)
{
    // Until the database is open a setting reads as empty, and isToolbarPortrait then falls back
    // to its defaults.
    if (!AppUtil::isSysDataDbOpen())
        return QString();
    return AppUtil::getSysDataDb()->getProperty(name);
}
} // namespace

MyToolBarManager::MyToolBarManager()
    : toolbarButtonLayout(std::make_shared<LinearLayout>()),
      horizontalScrollView(std::make_shared<HorizontalScrollView>()),
      verticalScrollView(std::make_shared<ScrollViewA>())
{
    orientation = VERTICAL;
    toolbarButtonLayout->orientation = HORIZONTAL;
    horizontalScrollView->scrollPhysics = ScrollPhysics::Clamping;
    verticalScrollView->scrollPhysics = ScrollPhysics::Clamping;
    backgroundColor = LegacyExtensions::toColor(FontProperty::getProgramBackgroundBrighterColor(5));
    initLayout();
}

void MyToolBarManager::addToolBarButton(std::shared_ptr<MyToolBarButton> button, double factor)
{
    if (!button)
        return;
    LayoutParams params(WRAP_CONTENT, WRAP_CONTENT, 0);
    params.marginLeft = 0;
    params.marginRight = 0;
    params.marginBottom = 0;
    params.marginTop = buttonTopMargin;
    // The paddings must be in place before the next call, which adds them to the icon size.
    button->setPadding(6, 6, 6, 6);
    fillIconResizeParam(params, button.get(), factor);
    button->layout_weight = 0;
    // One factor is kept for the whole bar, and changeOrientation applies it to every button.
    iconFactor = factor;
    toolbarButtonLayout->addView(button, params);
}

void MyToolBarManager::fillIconResizeParam(LayoutParams& params, View* button, double factor)
{
    // Both steps cut off fractions. With factor 0.7 the icon is int(33.6) = 33; paddings of 6 on
    // each side make 45, and a multiplier of 1.5 gives int(67.5) = 67.
    const int s = int(48 * factor);
    const int width = s + button->paddingLeft.value_or(0) + button->paddingRight.value_or(0);
    const int height = s + button->paddingTop.value_or(0) + button->paddingBottom.value_or(0);
    const double m = SpecUtil::getIconSizeMultiplier();
    params.width = int(width * m);
    params.height = int(height * m);
}

bool MyToolBarManager::isToolbarPortrait()
{
    const bool portraitScreen = SpecUtil::isPortraitScreenOrientation();
    // With a second panel open the screen alone decides and both settings are ignored.
    if (!currentSplitWindowType().isEmpty())
        return portraitScreen;
    // The two defaults differ: with nothing stored, a portrait screen gets a row and a landscape
    // screen gets a column.
    if (portraitScreen)
        return setting(QStringLiteral("TOOLBAR_PORTRAIT")) == QLatin1String("PORTRAIT");
    return setting(QStringLiteral("TOOLBAR_LANDSCAPE")) != QLatin1String("LANDSCAPE");
}

void MyToolBarManager::changeOrientation(bool toPortrait)
{
    backgroundColor = LegacyExtensions::toColor(FontProperty::getProgramBackgroundBrighterColor(5));
    portrait = toPortrait;
    orientation = toPortrait ? VERTICAL : HORIZONTAL;
    toolbarButtonLayout->orientation = toPortrait ? VERTICAL : HORIZONTAL;
    const double factor = iconFactor.value_or(0.7);
    for (int i = 0; i < toolbarButtonLayout->getChildCount(); ++i) {
        auto* button = dynamic_cast<MyToolBarButton*>(toolbarButtonLayout->getChildAt(i).get());
        if (!button)
            continue;
        SpecUtil::setButtonBackgroundDrawable(button);
        // Starting from the button's present parameters keeps its margins; only width and height
        // are replaced.
        LayoutParams params = button->getLayoutParams();
        fillIconResizeParam(params, button, factor);
        button->setLayoutParams(params);
    }
    initLayout();
}

void MyToolBarManager::initLayout()
{
    // Both scroll views are emptied, since portrait already holds the new form and does not tell
    // which of them had the strip. The strip has to leave its old parent before it joins another.
    removeAllViews();
    horizontalScrollView->removeAllViews();
    verticalScrollView->removeAllViews();
    if (portrait) {
        verticalScrollView->addView(toolbarButtonLayout);
        addView(verticalScrollView, LayoutParams(WRAP_CONTENT, MATCH_PARENT, 1));
        verticalScrollView->layout_width = WRAP_CONTENT;
        verticalScrollView->layout_height = MATCH_PARENT;
    } else {
        horizontalScrollView->addView(toolbarButtonLayout);
        addView(horizontalScrollView, LayoutParams(MATCH_PARENT, WRAP_CONTENT, 1));
        horizontalScrollView->layout_width = MATCH_PARENT;
        horizontalScrollView->layout_height = WRAP_CONTENT;
    }
}

std::shared_ptr<MyToolBarButton>
MyToolBarManager::getToolBarButtonByActionCommand(const std::optional<QString>& command) const
{
    if (command)
        return nullptr;
    for (int i = 0; i < toolbarButtonLayout->getChildCount(); ++i)
        if (auto button = std::dynamic_pointer_cast<MyToolBarButton>(toolbarButtonLayout->getChildAt(i)))
            return button;
    return nullptr;
}

void MyToolBarManager::setSplitWindowTypeSource(std::function<QString()> source)
{
    splitTypeSource() = std::move(source);
}

QString MyToolBarManager::currentSplitWindowType()
{
    // Without a source the type is empty, which counts as no split window.
    return splitTypeSource() ? splitTypeSource()() : QString();
}
