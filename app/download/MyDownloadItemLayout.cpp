/*
 * Lays out one catalogue row: a picture, a column with title and author, and a state icon at the
 * end. The constructor builds the whole view tree with blank icons, and fill then puts a record's
 * content into the existing views. Filling must come before buildCustomWidget if the widget is to
 * be built with that content. The row holds its record weakly, so whoever owns the catalogue has
 * to keep it alive.
 */
#include "download/MyDownloadItemLayout.h"

#include "download/MyDownloadModuleImage.h"

#include "module/MyModule.h"
#include "prgutil/FontProperty.h"
#include "util/LegacyExtensions.h"
#include "prgutil/PlatformUtil.h"
#include "uiutil/HtmlSpanSource.h"
#include "uiutilandroid/ImageView.h"
#include "uiutilandroid/TextView.h"
#include "uiutilandroid/ViewHooks.h"

MyDownloadItemLayout::MyDownloadItemLayout(ViewState* listState) : m_state(listState)
{
    // One blank icon serves both image views, so a row that is never filled still has images to
    // draw.
    const QIcon empty = ViewHooks::assetImage(QStringLiteral("icon_empty.png"));
    id = QStringLiteral("downloadItemLayout");
    orientation = HORIZONTAL;
    layout_width = MATCH_PARENT;
    m_imageView = std::make_shared<ImageView>();
    m_imageView->id = QStringLiteral("downloadItemImage");
    m_imageView->image = empty;
    m_imageView->layout_width = 48;
    m_imageView->layout_height = 70;
    m_imageView->layout_gravity = QStringLiteral("center_vertical");
    // The left margin shares its constant with the group heading's padding in the list adapter,
    // which keeps heading and pictures in line.
    m_imageView->setLayoutMargin(kRowInset, 4, 5, 4);
    m_titleTextView = std::make_shared<TextView>();
    m_titleTextView->id = QStringLiteral("downloadItemTitle");
    m_titleTextView->textSize = 16;
    m_authorTextView = std::make_shared<TextView>();
    m_authorTextView->id = QStringLiteral("downloadItemAuthor");
    m_authorTextView->textSize = 12;
    auto texts = std::make_shared<LinearLayout>();
    texts->orientation = VERTICAL;
    texts->layout_width = MATCH_PARENT;
    texts->layout_weight = 1;
    texts->layout_gravity = QStringLiteral("center_vertical");
    texts->setLayoutMargin(5, 4, 5, 4);
    texts->addView(m_titleTextView);
    texts->addView(m_authorTextView);
    m_stateImageView = std::make_shared<ImageView>();
    m_stateImageView->id = QStringLiteral("downloadItemState");
    m_stateImageView->image = empty;
    m_stateImageView->layout_width = 32;
    m_stateImageView->layout_height = 32;
    m_stateImageView->layout_gravity = QStringLiteral("center_vertical");
    m_stateImageView->setLayoutMargin(0, 5, 8, 5);
    addView(m_imageView);
    addView(texts);
    addView(m_stateImageView);
    backgroundDecoration = SpecUtil::getDownloadGradientDrawable();
}

QString MyDownloadItemLayout::titleHtml(const MyModule& record)
{
    // The names are escaped because the result is parsed as HTML; a "<" or "&" in a module's name
    // would otherwise be read as markup.
    return QStringLiteral("<b>") + record.getModuleShortNameWithAlt().toHtmlEscaped() + QStringLiteral("  -  ") +
           record.getModuleNameWithAlt().toHtmlEscaped() + QStringLiteral("</b>");
}

QString MyDownloadItemLayout::authorHtml(const MyModule& record)
{
    return record.author.isEmpty() ? QStringLiteral(" ")
                                   : QStringLiteral("<i>") + record.author.toHtmlEscaped() + QStringLiteral("</i>");
}

void MyDownloadItemLayout::fill(const std::shared_ptr<MyModule>& record)
{
    // The record is replaced before the null check, so filling with null makes getModule return
    // null while the texts and icons stay as they were.
    m_module = record;
    if (!record)
        return;
    const QColor text = LegacyExtensions::toColor(FontProperty::getProgramForeground());
    m_titleTextView->textColor = text;
    m_authorTextView->textColor = text;
    // The sizes 16 and 12 repeat the text sizes set in the constructor, so a change has to be made
    // in both places.
    m_titleTextView->setTextSpanned(HtmlSpanSource::fromHtml(titleHtml(*record), 16, text, false));
    m_authorTextView->setTextSpanned(HtmlSpanSource::fromHtml(authorHtml(*record), 12, text, false));
    // This knows only whether the module is installed. In the download list the adapter's
    // showState runs afterwards and sets the icon again from deletions and the queue.
    m_stateImageView->image =
        record->isModuleInstalled() ? SpecUtil::getOkIcon(m_stateImageView.get()) : SpecUtil::getEmptyIcon();
    // The picture comes last and its exceptions end here, so a failure costs neither the texts and
    // state icon already set nor the drawing of the list.
    try {
        MyDownloadModuleImage::fillImage(*m_imageView, record->moduleCode, m_state);
    } catch (...) {
        // The row keeps its default picture.
    }
}

ViewWidget* MyDownloadItemLayout::buildCustomWidget(ViewState* listState) { return LinearLayout::buildCustomWidget(listState); }
