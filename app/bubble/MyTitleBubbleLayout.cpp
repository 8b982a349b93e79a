/*
 * Builds the title row of a bubble page and keeps its font, colours and icons in step with the
 * current settings. The constructor nests the row's parts, then calls myInit, which sets the font
 * and then the day or night colours. Later calls to changeNightMode read the colours again and
 * send each button that has a base image through its image setter, which also restores padding,
 * icon size and background. The members are public, so the owner can fill in texts and react to
 * the buttons.
 */
#include "bubble/MyTitleBubbleLayout.h"

#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "textstyle/MyDocument.h"
#include "textstyle/Typeface.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/ImageView.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"

namespace {

// One line with an ellipsis, so a long name or title is cut short and does not make the row
// taller. The placeholder stands until the owner sets a text.
std::shared_ptr<TextView> bubbleTitleText(const char* id, const char* placeholder)
{
    auto t = std::make_shared<TextView>();
    t->id = QString::fromLatin1(id);
    t->layout_width = View::WRAP_CONTENT;
    t->layout_height = View::WRAP_CONTENT;
    t->gravity = QStringLiteral("center|");
    t->maxLines = 1;
    t->overflow = TextOverflow::Ellipsis;
    t->text = QString::fromLatin1(placeholder);
    // A starting size that initTitleFontName replaces; it remains if the font set-up fails before
    // it reaches the texts.
    t->textSize = 14;
    return t;
}

std::shared_ptr<MyToolBarButton> bubbleTitleButton(const char* id, const char* image)
{
    auto b = std::make_shared<MyToolBarButton>();
    b->id = QString::fromLatin1(id);
    b->layout_width = View::WRAP_CONTENT;
    b->layout_height = View::WRAP_CONTENT;
    b->layout_gravity = QStringLiteral("center_vertical|");
    b->image = SpecUtil::getAssetImage(QString::fromLatin1(image));
    return b;
}

} // namespace

// The nesting from outside in: this layout holds titleBackgroundLayout, which stacks m_innerLayout
// over the separator; m_innerLayout holds the back button and m_textRow, and m_textRow holds the
// texts, the gap and the arrows. All parts are created in the initializer list, so later methods
// use them without null tests.
MyTitleBubbleLayout::MyTitleBubbleLayout()
    : titleBackgroundLayout(std::make_shared<LinearLayout>()),
      titleDatabaseTextView(bubbleTitleText("titleDatabaseTextView", "Transl")),
      titleCurrentTextView(bubbleTitleText("titleCurrentTextView", "Verse")),
      titlePrevResultToolbarButton(bubbleTitleButton("titlePrevResultToolbarButton", "icon_arrow_previous")),
      titleNextResultToolbarButton(bubbleTitleButton("titleNextResultToolbarButton", "icon_arrow_next")),
      titleLogoButton(bubbleTitleButton("titleLogoButton", "iconspec_back")),
      titleSeparatorImageView(std::make_shared<ImageView>()), m_innerLayout(std::make_shared<LinearLayout>()),
      m_textRow(std::make_shared<LinearLayout>()), m_gap(std::make_shared<TextView>())
{
    titleBackgroundLayout->id = QStringLiteral("titleBubbleLayout");
    titleBackgroundLayout->orientation = VERTICAL;
    titleBackgroundLayout->layout_width = MATCH_PARENT;
    titleBackgroundLayout->gravity = QStringLiteral("center_vertical|");

    m_innerLayout->id = QStringLiteral("innerLayout");
    m_innerLayout->orientation = HORIZONTAL;
    m_innerLayout->layout_width = MATCH_PARENT;
    m_innerLayout->gravity = QStringLiteral("center_vertical|");

    titleLogoButton->setLayoutMargin(5, 0, 0, 0);

    m_textRow->id = QStringLiteral("titleBubbleTextRow");
    m_textRow->orientation = HORIZONTAL;
    m_textRow->layout_width = MATCH_PARENT;
    m_textRow->gravity = QStringLiteral("center_vertical|");

    titleDatabaseTextView->setLayoutMargin(0, 0, 5, 0);
    titleDatabaseTextView->layout_gravity = QStringLiteral("center_vertical|");
    // Takes the free width, so a hidden module name or arrow leaves its room here.
    m_gap->id = QStringLiteral("titleBubbleGap");
    // The gap is there for its width alone; a blank text and a height of 2 keep it from making the
    // row taller.
    m_gap->text = QStringLiteral(" ");
    m_gap->layout_width = MATCH_PARENT;
    m_gap->layout_height = 2;
    titlePrevResultToolbarButton->setLayoutMargin(2, 0, 0, 0);
    // Holds only until an icon is set through setTitlePrevResultToolbarImageDrawable, which puts 8
    // above and below.
    titlePrevResultToolbarButton->setPadding(0, 0, 0, 0);
    titleCurrentTextView->layout_gravity = QStringLiteral("center_vertical|right|");
    titleNextResultToolbarButton->setLayoutMargin(0, 0, 5, 0);

    // The order is the order on screen. With the gap after the module name, the two arrows and the
    // title between them move to the right edge as a group.
    m_textRow->children = {titleDatabaseTextView, m_gap, titlePrevResultToolbarButton, titleCurrentTextView,
                           titleNextResultToolbarButton};
    m_innerLayout->children = {titleLogoButton, m_textRow};

    titleSeparatorImageView->id = QStringLiteral("titleSeparatorImageView");
    titleSeparatorImageView->layout_width = MATCH_PARENT;
    titleSeparatorImageView->layout_height = 1;
    titleSeparatorImageView->setPadding(0, 0, 0, 0);

    titleBackgroundLayout->children = {m_innerLayout, titleSeparatorImageView};
    orientation = VERTICAL;
    layout_width = MATCH_PARENT;
    children = {titleBackgroundLayout};
    // Comes last, when the tree is complete, because changeNightMode ends by asking for a widget
    // update.
    myInit();
}

// Font first, then colours: the update at the end of changeNightMode covers both.
void MyTitleBubbleLayout::myInit()
{
    initTitleFontName();
    changeNightMode();
}

void MyTitleBubbleLayout::initTitleFontName()
{
    try {
        const QString family = FontProperty::getFontName(QStringLiteral("BIBLE"), QString());
        // With no family configured the face stays null and the texts keep their typeface, but
        // they still get the size below. The 1 asks for the bold style.
        std::shared_ptr<const Typeface> face =
            family.isEmpty() ? nullptr : MyDocument::getFont(family, 1);
        // Read only while the size is 0, so a size that is already set, by an earlier call or by
        // the owner, survives a repeated font set-up.
        if (titleFontSize == 0)
            titleFontSize = SpecUtil::getIconFontSize();
        for (TextView* t : {titleDatabaseTextView.get(), titleCurrentTextView.get()}) {
            // getFont may also give no face, so the pointer is tested here and not the family
            // name.
            if (face)
                t->typeface = face->toFont();
            t->setTextSize(titleFontSize);
        }
    } catch (...) {
        // The texts keep their previous font.
    }
}

// Can be called again at each switch, since every colour is read anew from FontProperty and
// nothing depends on the previous mode.
void MyTitleBubbleLayout::changeNightMode()
{
    titleBackgroundLayout->backgroundColor = LegacyExtensions::toColor(FontProperty::getNavBarBackground());
    titleSeparatorImageView->backgroundColor = LegacyExtensions::toColor(FontProperty::getSeparatorBackgroundColor());
    const QColor text = LegacyExtensions::toColor(FontProperty::getNavBarForeground());
    titleDatabaseTextView->textColor = text;
    titleCurrentTextView->textColor = text;
    // A tint is needed only when the down arrow has been added; without a right image there is
    // nothing to colour.
    if (!titleDatabaseTextView->rightImage.isNull())
        titleDatabaseTextView->imageTint = text;
    SpecUtil::setNavBarButtonBackgroundDrawable(titleDatabaseTextView.get());
    // Set after the background call, so the padding of 8 holds whatever that call does to it.
    titleDatabaseTextView->setPadding(8, 8, 8, 8);
    // Covers buttons without a base image too; the ones that have it get the background once more
    // from their image setter below.
    for (MyToolBarButton* b :
         {titleLogoButton.get(), titlePrevResultToolbarButton.get(), titleNextResultToolbarButton.get()})
        SpecUtil::setButtonBackgroundDrawable(b);
    // The tint starts from baseImage, not from the icon now on the button, so day and night
    // colours are not laid over each other. A button without a base image keeps the icon it has.
    // The same holds for the two arrows below.
    if (!titleLogoButton->baseImage.isNull())
        setTitleLogoImageDrawable(SpecUtil::getColorizedIcon(titleLogoButton->baseImage, titleLogoButton.get()));
    if (!titlePrevResultToolbarButton->baseImage.isNull())
        setTitlePrevResultToolbarImageDrawable(
            SpecUtil::getColorizedIcon(titlePrevResultToolbarButton->baseImage, titlePrevResultToolbarButton.get()));
    if (!titleNextResultToolbarButton->baseImage.isNull())
        setTitleNextResultToolbarImageDrawable(
            SpecUtil::getColorizedIcon(titleNextResultToolbarButton->baseImage, titleNextResultToolbarButton.get()));
    // The colours above are plain field writes; this call passes them on to the widget.
    updateWidget();
}

void MyTitleBubbleLayout::setTitleLogoImageDrawable(const QIcon& image)
{
    // The new icon goes in before the sizing step, so fillIconResizeParam2 finds the button with
    // the image it will show. The arrow setters below keep the same order.
    titleLogoButton->setImageDrawable(image);
    setTitleLogoImage();
}

void MyTitleBubbleLayout::setTitlePrevResultToolbarImageDrawable(const QIcon& image)
{
    titlePrevResultToolbarButton->setImageDrawable(image);
    setTitlePrevResultToolbarImage();
}

void MyTitleBubbleLayout::setTitleNextResultToolbarImageDrawable(const QIcon& image)
{
    titleNextResultToolbarButton->setImageDrawable(image);
    setTitleNextResultToolbarImage();
}

void MyTitleBubbleLayout::setTitleLogoImage()
{
    // The back button has room on all four sides, while the arrows have none at left and right so
    // that they stay close to the title.
    titleLogoButton->setPadding(8, 8, 8, 8);
    SpecUtil::fillIconResizeParam2(titleLogoButton.get(), 0.7);
    SpecUtil::setButtonBackgroundDrawable(titleLogoButton.get());
}

void MyTitleBubbleLayout::setTitlePrevResultToolbarImage()
{
    // Takes the place of the zero padding from the constructor: 8 above and below, 0 at the sides.
    titlePrevResultToolbarButton->setPadding(0, 8, 0, 8);
    SpecUtil::fillIconResizeParam2(titlePrevResultToolbarButton.get(), 0.7);
    SpecUtil::setButtonBackgroundDrawable(titlePrevResultToolbarButton.get());
}

void MyTitleBubbleLayout::setTitleNextResultToolbarImage()
{
    // Must match the previous arrow, as the two stand on either side of the title and would look
    // uneven otherwise.
    titleNextResultToolbarButton->setPadding(0, 8, 0, 8);
    SpecUtil::fillIconResizeParam2(titleNextResultToolbarButton.get(), 0.7);
    SpecUtil::setButtonBackgroundDrawable(titleNextResultToolbarButton.get());
}

// Needs to be called only once: the icon stays on the text as its right image, and changeNightMode
// then changes just the tint.
void MyTitleBubbleLayout::addTitleDatabaseTextViewArrowIcon()
{
    titleDatabaseTextView->setCompoundDrawablesWithIntrinsicBounds(
        SpecUtil::getColorizedNavBarForegroundIcon(SpecUtil::getArrowDownSmallIcon(nullptr), titleDatabaseTextView.get()));
    titleDatabaseTextView->imageTint = LegacyExtensions::toColor(FontProperty::getNavBarForeground());
}

ViewWidget* MyTitleBubbleLayout::buildCustomWidget(ViewState* state) { return LinearLayout::buildCustomWidget(state); }
