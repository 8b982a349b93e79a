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

MyDownloadItemLayout::MyDownloadItemLayout(ViewState* listState) : state(listState)
{
    const QIcon empty = ViewHooks::assetImage(QStringLiteral("icon_empty.png"));
    id = QStringLiteral("downloadItemLayout");
    orientation = HORIZONTAL;
    layout_width = MATCH_PARENT;
    imageView = std::make_shared<ImageView>();
    imageView->id = QStringLiteral("downloadItemImage");
    imageView->image = empty;
    imageView->layout_width = 48;
    imageView->layout_height = 70;
    imageView->layout_gravity = QStringLiteral("center_vertical");
    imageView->setLayoutMargin(kRowInset, 4, 5, 4);
    titleTextView = std::make_shared<TextView>();
    titleTextView->id = QStringLiteral("downloadItemTitle");
    titleTextView->textSize = 16;
    authorTextView = std::make_shared<TextView>();
    authorTextView->id = QStringLiteral("downloadItemAuthor");
    authorTextView->textSize = 12;
    auto texts = std::make_shared<LinearLayout>();
    texts->orientation = VERTICAL;
    texts->layout_width = MATCH_PARENT;
    texts->layout_weight = 1;
    texts->layout_gravity = QStringLiteral("center_vertical");
    texts->setLayoutMargin(5, 4, 5, 4);
    texts->addView(titleTextView);
    texts->addView(authorTextView);
    stateImageView = std::make_shared<ImageView>();
    stateImageView->id = QStringLiteral("downloadItemState");
    stateImageView->image = empty;
    stateImageView->layout_width = 32;
    stateImageView->layout_height = 32;
    stateImageView->layout_gravity = QStringLiteral("center_vertical");
    stateImageView->setLayoutMargin(0, 5, 8, 5);
    addView(imageView);
    addView(texts);
    addView(stateImageView);
    backgroundDecoration = SpecUtil::getDownloadGradientDrawable();
}

QString MyDownloadItemLayout::titleHtml(const MyModule& record)
{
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
    module = record;
    if (!record)
        return;
    const QColor text = LegacyExtensions::toColor(FontProperty::getProgramForeground());
    titleTextView->textColor = text;
    authorTextView->textColor = text;
    titleTextView->setTextSpanned(HtmlSpanSource::fromHtml(titleHtml(*record), 16, text, false));
    authorTextView->setTextSpanned(HtmlSpanSource::fromHtml(authorHtml(*record), 12, text, false));
    stateImageView->image = record->isModuleInstalled() ? SpecUtil::getOkIcon(stateImageView.get()) : SpecUtil::getEmptyIcon();
    try {
        MyDownloadModuleImage::fillImage(*imageView, record->moduleCode, state);
    } catch (...) {
        // The row keeps its default picture.
    }
}

ViewWidget* MyDownloadItemLayout::buildCustomWidget(ViewState* listState) { return LinearLayout::buildCustomWidget(listState); }
