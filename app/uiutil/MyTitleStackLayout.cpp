/*
 * Builds a title bar as a horizontal row of buttons and text above a thin separator, and keeps its
 * font, icon sizes and colours in step with the settings. The constructor wires the view tree and
 * then runs myInit, which applies the font and colour passes. Owners replace icons through the
 * setters, which store the image and then size the button; changeNightMode repeats that work from
 * each stored base image and refreshes a widget that already exists. The status bar colour is one
 * value shared by all instances.
 */
#include "uiutil/MyTitleStackLayout.h"

#include "uiutil/MyToolBarButton.h"

#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "uiutilandroid/ImageView.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/TextView.h"
#include "uiutilandroid/ViewWidget.h"
#include "util/LegacyExtensions.h"
#include "util/MyColor.h"

namespace {
// Holds no value until a colour pass has succeeded. After that the bar that was recoloured last
// decides it, whichever instance that was.
std::optional<quint32> g_statusBarColor;
} // namespace

MyTitleStackLayout::MyTitleStackLayout()
    : titleMainLayout(std::make_shared<LinearLayout>()), titleStackTextView(std::make_shared<TextView>()),
      titleStackButton(std::make_shared<MyToolBarButton>()), titleLogoButton(std::make_shared<MyToolBarButton>()),
      titlePreviousButton(std::make_shared<MyToolBarButton>()), titleSeparatorImageView(std::make_shared<ImageView>()),
      m_innerLayout(std::make_shared<LinearLayout>()), m_titleBox(std::make_shared<LinearLayout>())
{
    titleMainLayout->id = QStringLiteral("titleMainLayout");
    titleMainLayout->orientation = LinearLayout::VERTICAL;
    titleMainLayout->layout_width = -1;
    titleMainLayout->layout_height = -2;
    titleMainLayout->gravity = QStringLiteral("center_vertical|");
    titleMainLayout->paddingTop = 0;
    titleMainLayout->paddingBottom = 0;

    m_innerLayout->id = QStringLiteral("innerLayout");
    m_innerLayout->orientation = LinearLayout::HORIZONTAL;
    m_innerLayout->layout_width = -1;
    m_innerLayout->layout_height = -2;
    m_innerLayout->gravity = QStringLiteral("center_vertical|");

    titleLogoButton->id = QStringLiteral("titleLogoButton");
    titleLogoButton->setLayoutMargin(5, 0, 0, 0);
    titleLogoButton->layout_gravity = QStringLiteral("center_vertical|left|");
    // The placeholder goes straight into image, not through setImageDrawable, so baseImage stays
    // null. The colour pass skips the button until a setter gives it a real icon.
    titleLogoButton->image = SpecUtil::getAssetImage(QStringLiteral("icon_bible"));

    m_titleBox->id = QStringLiteral("titleStackTextBox");
    m_titleBox->orientation = LinearLayout::HORIZONTAL;
    m_titleBox->layout_width = -1;
    m_titleBox->layout_height = -2;
    m_titleBox->layout_marginLeft = 2;
    m_titleBox->gravity = QStringLiteral("center|");

    TextView& title = *titleStackTextView;
    title.id = QStringLiteral("titleStackTextView");
    title.layout_width = -1;
    title.layout_height = -2;
    title.gravity = QStringLiteral("center|");
    title.textSize = 14;
    title.maxLines = 1;
    title.overflow = TextOverflow::Ellipsis;
    title.text = QStringLiteral("Transl");
    m_titleBox->children = {titleStackTextView};

    titleStackButton->id = QStringLiteral("titleStackButton");
    titleStackButton->setLayoutMargin(0, 0, 0, 0);
    titleStackButton->layout_gravity = QStringLiteral("center_vertical|right|");
    titleStackButton->image = SpecUtil::getAssetImage(QStringLiteral("icon_refresh"));
    titlePreviousButton->id = QStringLiteral("titlePreviousButton");
    titlePreviousButton->setLayoutMargin(2, 0, 2, 0);
    titlePreviousButton->layout_gravity = QStringLiteral("center_vertical|right|");
    titlePreviousButton->image = SpecUtil::getAssetImage(QStringLiteral("icon_refresh"));

    titleSeparatorImageView->id = QStringLiteral("titleSeparatorImageView");
    titleSeparatorImageView->layout_width = -1;
    titleSeparatorImageView->layout_height = 1;
    titleSeparatorImageView->setPadding(0, 0, 0, 0);

    // The order of the children is the order in the row. The title box sits between the logo
    // button and the two right-hand buttons, so moving an entry moves it on screen.
    m_innerLayout->children = {titleLogoButton, m_titleBox, titleStackButton, titlePreviousButton};
    titleMainLayout->children = {m_innerLayout, titleSeparatorImageView};
    // Comes last because the colour and font passes work on the views set up above.
    myInit();
}

MyTitleStackLayout::~MyTitleStackLayout() noexcept = default;

void MyTitleStackLayout::myInit()
{
    // 8 is Android's GONE value. Each call to myInit hides this button again, so an owner that
    // needs it has to show it afterwards.
    titleStackButton->visibility = 8;
    initTitleFontName();
    changeNightMode();
}

// Turns the stored family name into a font. The three generic names only set a style hint and
// leave the real family to Qt, "Default" or an empty name keeps the family of a plain QFont, and
// another name is taken as the family itself. "Serif", for example, gives a bold font with the
// Serif hint and no family set here.
std::optional<QFont> MyTitleStackLayout::titleTypeface()
{
    const QString family = FontProperty::getFontName(QStringLiteral("BIBLE"), QString());
    QFont font;
    if (family == QLatin1String("Sans"))
        font.setStyleHint(QFont::SansSerif);
    else if (family == QLatin1String("Serif"))
        font.setStyleHint(QFont::Serif);
    else if (family == QLatin1String("Monospace"))
        font.setStyleHint(QFont::Monospace);
    else if (family != QLatin1String("Default") && !family.isEmpty())
        font.setFamily(family);
    font.setWeight(QFont::Bold);
    return font;
}

void MyTitleStackLayout::initTitleFontName()
{
    try {
        if (const auto font = titleTypeface())
            titleStackTextView->typeface = *font;
        // Zero means that no size was chosen. The first pass, run by the constructor, stores the
        // base size here, so later passes reuse it instead of asking again. An owner that changes
        // the field must call this method once more for the text view to get the new size.
        if (titleFontSize == 0)
            titleFontSize = SpecUtil::getIconFontSize();
        titleStackTextView->setTextSize(titleFontSize);
    } catch (...) {
        // The title keeps its previous font.
    }
}

void MyTitleStackLayout::sizeTitleButton(MyToolBarButton* button)
{
    // The paddings are part of the button's final size, so they are set before the size is worked
    // out. They replace the 6 that the button gave itself in its own myInit.
    button->setPadding(8, 8, 8, 8);
    button->padding = 8;
    SpecUtil::fillIconResizeParam2(button, 0.7);
    SpecUtil::setButtonBackgroundDrawable(button);
}

void MyTitleStackLayout::setTitleLogoImageDrawable(const QIcon& image)
{
    titleLogoButton->setImageDrawable(image);
    sizeTitleButton(titleLogoButton.get());
}

void MyTitleStackLayout::setTitleStackImageDrawable(const QIcon& image)
{
    titleStackButton->setImageDrawable(image);
    sizeTitleButton(titleStackButton.get());
}

void MyTitleStackLayout::setTitlePreviousImageDrawable(const QIcon& image)
{
    titlePreviousButton->setImageDrawable(image);
    sizeTitleButton(titlePreviousButton.get());
}

// Reads the colours anew and puts them on the views, then refreshes the widget if there is one. It
// also serves as the first colouring, when no widget exists yet.
void MyTitleStackLayout::changeNightMode()
{
    titleMainLayout->backgroundColor = LegacyExtensions::toColor(FontProperty::getNavBarBackground());
    titleSeparatorImageView->backgroundColor = LegacyExtensions::toColor(FontProperty::getSeparatorBackgroundColor());
    titleStackTextView->textColor = LegacyExtensions::toColor(FontProperty::getNavBarForeground());
    for (MyToolBarButton* b : {titleLogoButton.get(), titleStackButton.get(), titlePreviousButton.get()}) {
        SpecUtil::setButtonBackgroundDrawable(b);
        // A null base image means that only the constructor's placeholder is present, and there is
        // nothing to colour or size.
        if (!b->baseImage.isNull()) {
            b->setImageDrawable(SpecUtil::getColorizedIcon(b->baseImage, b));
            sizeTitleButton(b);
        }
    }
    colorizeStatusBar();
    // Without a widget the new colours wait in the views until the first build. With one, building
    // again with its own state carries them over.
    if (ViewWidget* w = titleMainLayout->widget())
        titleMainLayout->buildCustomWidget(w->state());
}

ViewWidget* MyTitleStackLayout::buildCustomWidget(ViewState* state)
{
    ViewWidget* w = titleMainLayout->buildCustomWidget(state);
    // The minimum height is set on the finished widget, so it takes a rebuild to show. The
    // comparison saves that rebuild when the value is already 55.
    if (w->params().minHeight != 55) {
        w->params().minHeight = 55;
        w->rebuild(false);
    }
    return w;
}

void MyTitleStackLayout::colorizeStatusBar()
{
    try {
        const quint32 f = FontProperty::getNavBarForeground();
        const quint32 p = FontProperty::getProgramBackground();
        quint32 n = FontProperty::getNavBarBackground();
        // A bar with the same background as the program gets its system colour from the foreground
        // instead. The stored value is assigned last, so an exception in one of these calls leaves
        // the previous colour in place.
        if (p == n)
            n = MyColor::toDarkThird(f);
        // Desktop windows have no system bars: the colour is only kept.
        g_statusBarColor = MyColor::darker(n);
    } catch (...) {
        // The system bars keep their colours.
    }
}

std::optional<quint32> MyTitleStackLayout::getStatusBarColor() { return g_statusBarColor; }
