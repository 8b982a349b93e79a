/*
 * Builds a title bar: a row with a logo button, a group of four texts and three further buttons,
 * above a thin separator line. The constructor sets up the views and nests them through their
 * children lists, then myInit() attaches the tree and applies font and colours. Later changes
 * write to the same shared view objects: initTitleFontName() renews typeface and size,
 * changeNightMode() the colours, backgrounds and icons. The image setters replace one button's
 * icon and size it again, and buildCustomWidget() sets the bar's minimum height once its widget
 * exists.
 */
#include "uiutil/MyTitleLayout.h"

#include "uiutil/MyTitleStackLayout.h"
#include "uiutil/MyToolBarButton.h"

#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "uiutilandroid/ImageView.h"
#include "uiutilandroid/TextView.h"
#include "uiutilandroid/ViewWidget.h"
#include "util/LegacyExtensions.h"

namespace {

// The size and text given here are starting values: initTitleFontName() replaces the 14 with
// titleFontSize when the constructor reaches myInit().
std::shared_ptr<TextView> titleText(const char* id, const char* placeholder, bool ellipsis)
{
    auto t = std::make_shared<TextView>();
    t->id = QString::fromLatin1(id);
    t->layout_width = -2;
    t->layout_height = -2;
    t->gravity = QStringLiteral("center|");
    t->layout_gravity = QStringLiteral("center_vertical|left|");
    t->textSize = 14;
    t->maxLines = 1;
    // The verse text is the one built without this; the other three may be shortened with dots.
    if (ellipsis)
        t->overflow = TextOverflow::Ellipsis;
    t->text = QString::fromLatin1(placeholder);
    return t;
}
} // namespace

MyTitleLayout::MyTitleLayout()
    : titleMainLayout(std::make_shared<LinearLayout>()),
      titleDatabaseTextView(titleText("titleDatabaseTextView", "Transl", true)),
      titleCurrentTextView(titleText("titleCurrentTextView", "Verse", true)),
      titleLogoButton(std::make_shared<MyToolBarButton>()), titlePreviousButton(std::make_shared<MyToolBarButton>()),
      titleStackButton(std::make_shared<MyToolBarButton>()), title3Button(std::make_shared<MyToolBarButton>()),
      titleSeparatorImageView(std::make_shared<ImageView>()),
      titleChapterTextView(titleText("titleChapterTextView", "Verse", true)),
      titleVerseTextView(titleText("titleVerseTextView", "Verse", false)),
      m_innerLayout(std::make_shared<LinearLayout>()), m_textBox(std::make_shared<LinearLayout>()),
      m_textRow(std::make_shared<LinearLayout>())
{
    titleMainLayout->id = QStringLiteral("titleMainLayout");
    titleMainLayout->orientation = VERTICAL;
    titleMainLayout->layout_width = -1;
    titleMainLayout->gravity = QStringLiteral("center_vertical|");
    titleMainLayout->paddingTop = 0;
    titleMainLayout->paddingBottom = 0;

    m_innerLayout->id = QStringLiteral("innerLayout");
    m_innerLayout->orientation = HORIZONTAL;
    m_innerLayout->layout_width = -1;
    m_innerLayout->gravity = QStringLiteral("center_vertical|");

    titleLogoButton->id = QStringLiteral("titleLogoButton");
    titleLogoButton->setLayoutMargin(5, 0, 0, 0);
    titleLogoButton->layout_gravity = QStringLiteral("center_vertical|left|");
    titleLogoButton->image = SpecUtil::getAssetImage(QStringLiteral("icon_bible"));

    m_textBox->id = QStringLiteral("titleTextBox");
    m_textBox->orientation = HORIZONTAL;
    m_textBox->layout_width = -1;
    m_textBox->gravity = QStringLiteral("center|");
    // The four texts sit in a row of their own inside the box, so they are centred as one group.
    m_textRow->id = QStringLiteral("titleTextRow");
    m_textRow->orientation = HORIZONTAL;
    m_textRow->layout_width = -2;
    m_textRow->layout_marginLeft = 0;
    m_textRow->layout_gravity = QStringLiteral("center|");
    // Chapter and verse start hidden; until they are shown, the current text stands alone beside
    // the translations' names.
    titleChapterTextView->visibility = GONE;
    titleVerseTextView->visibility = GONE;
    // Where the row is narrow (a column of several) the translations' names give way, not the verse.
    titleDatabaseTextView->layout_width = -3;
    titleDatabaseTextView->layout_weight = 1;
    m_textRow->children = {titleDatabaseTextView, titleCurrentTextView, titleChapterTextView, titleVerseTextView};
    m_textBox->children = {m_textRow};

    title3Button->id = QStringLiteral("title3Button");
    titleStackButton->id = QStringLiteral("titleStackButton");
    titleStackButton->image = SpecUtil::getAssetImage(QStringLiteral("icon_refresh"));
    for (MyToolBarButton* b : {title3Button.get(), titleStackButton.get()}) {
        b->setLayoutMargin(0, 0, 0, 0);
        b->layout_gravity = QStringLiteral("center_vertical|left|");
    }
    titlePreviousButton->id = QStringLiteral("titlePreviousButton");
    titlePreviousButton->setLayoutMargin(0, 0, 0, 0);
    titlePreviousButton->layout_gravity = QStringLiteral("center_vertical|right|");
    // The same picture as on titleStackButton, until setTitlePreviousImageDrawable() puts another
    // in its place.
    titlePreviousButton->image = SpecUtil::getAssetImage(QStringLiteral("icon_refresh"));

    titleSeparatorImageView->id = QStringLiteral("titleSeparatorImageView");
    titleSeparatorImageView->layout_width = -1;
    titleSeparatorImageView->layout_height = 1;

    m_innerLayout->children = {titleLogoButton, m_textBox, title3Button, titleStackButton, titlePreviousButton};
    titleMainLayout->children = {m_innerLayout, titleSeparatorImageView};
    // Comes last, as it attaches and styles the views set up above.
    myInit();
}

void MyTitleLayout::myInit()
{
    addView(titleMainLayout, LayoutParams(WRAP_CONTENT, std::nullopt));
    // A second name for the same view, not another view. It must be set before the font and colour
    // calls below, whose loops dereference it; the view is visited twice there and gets the same
    // values both times.
    titleBookTextView = titleCurrentTextView;
    titleStackButton->visibility = GONE;
    initTitleFontName();
    changeNightMode();
}

void MyTitleLayout::initTitleFontName()
{
    try {
        const auto font = MyTitleStackLayout::titleTypeface();
        // Zero means not chosen yet: the first call takes the icon font size and later calls keep
        // it. With 18 already set, for example, 18 stays and only the typeface is read again.
        if (titleFontSize == 0)
            titleFontSize = SpecUtil::getIconFontSize();
        for (TextView* t : {titleDatabaseTextView.get(), titleCurrentTextView.get(), titleBookTextView.get(),
                            titleChapterTextView.get(), titleVerseTextView.get()}) {
            // Without a title typeface the text keeps its own, but the size below is still set.
            if (font)
                t->typeface = *font;
            t->setTextSize(titleFontSize);
        }
    } catch (...) {
        // The texts keep their previous font.
    }
}

void MyTitleLayout::changeNightMode()
{
    titleMainLayout->backgroundColor = LegacyExtensions::toColor(FontProperty::getNavBarBackground());
    titleSeparatorImageView->backgroundColor = LegacyExtensions::toColor(FontProperty::getSeparatorBackgroundColor());
    const QColor text = LegacyExtensions::toColor(FontProperty::getNavBarForeground());
    for (TextView* t : {titleDatabaseTextView.get(), titleCurrentTextView.get(), titleBookTextView.get(),
                        titleChapterTextView.get(), titleVerseTextView.get()}) {
        t->textColor = text;
        SpecUtil::setNavBarButtonBackgroundDrawable(t);
        t->setPadding(8, 8, 8, 8);
    }
    for (MyToolBarButton* b : {titleLogoButton.get(), titlePreviousButton.get(), titleStackButton.get(),
                               title3Button.get()})
        SpecUtil::setButtonBackgroundDrawable(b);
    // Hidden on every call, whatever it was before: code that shows title3Button has to do so
    // after this.
    title3Button->visibility = GONE;
    for (MyToolBarButton* b : {titleLogoButton.get(), titlePreviousButton.get(), titleStackButton.get(),
                               title3Button.get()}) {
        // The icon is coloured from the button's base image; a button that has none is left as it
        // is. Sizing follows the colouring, as the icon has just been replaced.
        if (!b->baseImage.isNull()) {
            b->setImageDrawable(SpecUtil::getColorizedIcon(b->baseImage, b));
            MyTitleStackLayout::sizeTitleButton(b);
        }
    }
    MyTitleStackLayout::colorizeStatusBar();
    // Stands after all the changes above, so that one update covers colours, paddings and icons.
    updateWidget();
}

// The sizing step needs the new icon in place, so it comes second; the three setters below keep
// the same order.
void MyTitleLayout::setTitleLogoImageDrawable(const QIcon& image)
{
    titleLogoButton->setImageDrawable(image);
    setTitleLogoImage();
}

void MyTitleLayout::setTitlePreviousImageDrawable(const QIcon& image)
{
    titlePreviousButton->setImageDrawable(image);
    setTitlePreviousImage();
}

void MyTitleLayout::setTitleStackImageDrawable(const QIcon& image)
{
    titleStackButton->setImageDrawable(image);
    setTitleStackImage();
}

void MyTitleLayout::setTitle3ImageDrawable(const QIcon& image)
{
    title3Button->setImageDrawable(image);
    setTitle3Image();
}

// These four only size a button and leave its image alone.
void MyTitleLayout::setTitleLogoImage() { MyTitleStackLayout::sizeTitleButton(titleLogoButton.get()); }
void MyTitleLayout::setTitlePreviousImage() { MyTitleStackLayout::sizeTitleButton(titlePreviousButton.get()); }
void MyTitleLayout::setTitleStackImage() { MyTitleStackLayout::sizeTitleButton(titleStackButton.get()); }
void MyTitleLayout::setTitle3Image() { MyTitleStackLayout::sizeTitleButton(title3Button.get()); }

void MyTitleLayout::addTitleCurrentTextViewArrowIcon()
{
    titleCurrentTextView->setCompoundDrawablesWithIntrinsicBounds(
        SpecUtil::getAssetImage(QStringLiteral("icon_arrow_down_small")));
    // The tint is read once, here, from the bar's foreground colour of the moment, so the arrow
    // matches the text.
    titleCurrentTextView->imageTint = LegacyExtensions::toColor(FontProperty::getNavBarForeground());
}

// The base class builds first, because the bar's widget may only come into being during that
// build. The height is then set on the widget's own parameters, and the widget returned is the one
// of this layout, not the bar.
ViewWidget* MyTitleLayout::buildCustomWidget(ViewState* state)
{
    ViewWidget* own = LinearLayout::buildCustomWidget(state);
    // The comparison saves needless rebuilds: a bar with another minimum height is set to 55 and
    // rebuilt once, and the next pass finds 55 and does nothing. With no widget yet the step is
    // skipped until a later build.
    if (ViewWidget* bar = titleMainLayout->widget(); bar && bar->params().minHeight != 55) {
        bar->params().minHeight = 55;
        bar->rebuild(false);
    }
    return own;
}
