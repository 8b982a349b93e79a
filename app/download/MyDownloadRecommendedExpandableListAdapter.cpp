/*
 * Draws the groups and rows of the recommended downloads from the module records stored as the
 * adapter's child objects. The tick lives in the record and not in the check box, so a row built
 * anew shows the current choice. The dialog fills notOnSite and changes the records; the static
 * and const helpers here give dialog and rows the same answer on what is ticked and what can be
 * downloaded.
 */
#include "download/MyDownloadRecommendedExpandableListAdapter.h"

#include "download/MyDownloadItemLayout.h"

#include "download/MyDownloadExpandableListAdapter.h"
#include "download/MyDownloadModuleImage.h"

#include "module/MyModule.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyLanguageUtil.h"
#include "prgutil/PlatformUtil.h"
#include "uiutil/HtmlSpanSource.h"
#include "uiutil/MyExpandableDatastore.h"
#include "uiutilandroid/CheckBox.h"
#include "uiutilandroid/ImageView.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"
#include "util/MyUtil.h"

std::shared_ptr<MyModule> MyDownloadRecommendedExpandableListAdapter::getChildModule(int group, int child)
{
    const QVariant obj = getChildObj(group, child);
    // An object of another type, or none, gives null, which the callers test before using the
    // record.
    return obj.metaType() == QMetaType::fromType<std::shared_ptr<MyModule>>() ? obj.value<std::shared_ptr<MyModule>>()
                                                                              : nullptr;
}

bool MyDownloadRecommendedExpandableListAdapter::isTicked(const MyModule& record)
{
    // Unset means ticked: a recommended module counts as chosen until the user unticks it.
    return record.isSelected.value_or(true);
}

bool MyDownloadRecommendedExpandableListAdapter::isOffered(const MyModule& record) const
{
    // Decides for the row's tick, for clicks and for Ok alike; the codes come from the dialog's
    // lookup on the site.
    return !notOnSite.contains(record.moduleCode);
}

QString MyDownloadRecommendedExpandableListAdapter::firstLineHtml(const MyModule& record)
{
    // The line is parsed as HTML, so code, language and name are escaped; a "<" or "&" in a name
    // would otherwise be read as markup. A code ABC in language "de" named Test gives "<b>ABC</b>
    // (de) - Test", and without "(de)" when German is the current or the locale language.
    QString html = QStringLiteral("<b>") + record.moduleCode.toHtmlEscaped() + QStringLiteral("</b>");
    const QString language = record.getLangWithAlt();
    if (language != MyLanguageUtil::getCurLanguageCode() && language != MyLanguageUtil::getLocaleLanguage())
        html += QStringLiteral(" (") + language.toHtmlEscaped() + QLatin1Char(')');
    return html + QStringLiteral(" - ") + record.getModuleNameWithAlt().toHtmlEscaped();
}

ViewWidget* MyDownloadRecommendedExpandableListAdapter::getGroupView(int group, ViewState* state)
{
    auto rowLayout = std::make_shared<LinearLayout>();
    auto text = std::make_shared<TextView>();
    text->textSize = 18;
    text->textColor = LegacyExtensions::toColor(FontProperty::getProgramForeground());
    text->paddingLeft = MyDownloadItemLayout::kRowInset;
    try {
        // Group titles carry their own bold tags, so they are parsed here without escaping.
        text->setTextSpanned(HtmlSpanSource::fromHtml(MyExpandableDatastore::textOf(getGroupTitle(group)), 18,
                                                      text->textColor, false));
    } catch (...) {
        // After a failure the heading is blank, but the group still gets its view.
        MyUtil::msgError(std::current_exception());
        text->setText(QString());
    }
    return layout_expandable_group(state, rowLayout.get(), text.get());
}

ViewWidget* MyDownloadRecommendedExpandableListAdapter::getChildView(int group, int child, ViewState* state)
{
    auto row = std::make_shared<LinearLayout>();
    row->id = QStringLiteral("recommendedRow");
    row->orientation = LinearLayout::HORIZONTAL;
    row->layout_width = View::MATCH_PARENT;
    row->setPadding(6, 4, 6, 4);
    try {
        const auto record = getChildModule(group, child);
        // Returns an empty row before any click handler is attached, as there is no module to act
        // on.
        if (!record)
            return row->buildCustomWidget(state);
        row->backgroundDecoration = SpecUtil::getDownloadGradientDrawable();
        const QColor colour = LegacyExtensions::toColor(FontProperty::getProgramForeground());
        auto image = std::make_shared<ImageView>();
        image->layout_width = 33;
        image->layout_height = 48;
        image->layout_gravity = QStringLiteral("center_vertical");
        // Stays visible if fillImage returns before it sets a picture, for instance while the
        // database is closed.
        image->image = SpecUtil::getAssetImage(QStringLiteral("icon_ok"));
        // The view is owned by a shared pointer, which fillImage needs in order to queue a fetch
        // for it.
        MyDownloadModuleImage::fillImage(*image, record->moduleCode, state);
        const auto line = [&](const QString& html, double size) {
            auto view = std::make_shared<TextView>();
            view->textSize = size;
            view->maxLines = 1;
            view->textColor = colour;
            view->setTextSpanned(HtmlSpanSource::fromHtml(html, size, colour, false));
            return view;
        };
        // Changes the record itself. The author line is added even when blank, so rows keep the
        // same lines.
        if (record->author.isNull())
            record->author = QStringLiteral("");
        auto texts = std::make_shared<LinearLayout>();
        texts->orientation = LinearLayout::VERTICAL;
        texts->layout_width = View::MATCH_PARENT;
        texts->layout_weight = 1;
        texts->setLayoutMargin(8, 0, 8, 0);
        texts->addView(line(firstLineHtml(*record), 15));
        texts->addView(line(QStringLiteral("<i>") + record->author.toHtmlEscaped() + QStringLiteral("</i>"), 12));
        const bool offered = isOffered(*record);
        if (!offered) {
            auto missing = line(MyUtil::fordit2(QStringLiteral("Not_on_this_site")), 12);
            missing->id = QStringLiteral("recommendedNotOnSite");
            missing->textColor = LegacyExtensions::toColor(FontProperty::getWarningForeground());
            // The helper has already built the text in the normal colour, and the colour goes into
            // the parsed text, so it is built again in the warning colour.
            missing->setTextSpanned(HtmlSpanSource::fromHtml(
                MyUtil::fordit2(QStringLiteral("Not_on_this_site")).toHtmlEscaped(), 12, missing->textColor, false));
            texts->addView(missing);
        } else if (record->isThereANewerOne()) {
            // Marks an offered module that has a newer version; for one missing from the site the
            // notice above takes precedence.
            texts->addView(line(MyUtil::fordit2(QStringLiteral("Refresh")), 12));
        }
        auto tick = std::make_shared<CheckBox>();
        tick->id = QStringLiteral("recommendedCheckBox");
        // A module missing from the site appears unticked even if its record counts as ticked.
        tick->checked = offered && isTicked(*record);
        // The box only displays the state; clicks are taken by the handler set on the whole row
        // below.
        tick->enabled = false;
        tick->color = colour;
        tick->layout_gravity = QStringLiteral("center_vertical");
        tick->layout_width = 36;
        row->addView(image);
        row->addView(texts);
        row->addView(tick);
        record->rowView = row;
    } catch (...) {
        MyUtil::errorLog2(QStringLiteral("Recommended downloads"),
                          MyUtil::getExceptionMessage(std::current_exception()), nullptr);
        // Drops whatever was added before the failure, so the row appears empty instead of half
        // built. It is still returned with its click handler, and the error goes to the log.
        row->children = {};
    }
    initOnItemClick(row.get(), group, child, state);
    return row->buildCustomWidget(state);
}
