/*
 * Turns the children and groups of a two-level list into row widgets. A child is a catalogue
 * record or a queue row, and the stored object's type decides which kind of row is drawn. Record
 * rows are made anew at each drawing, so their state icon is worked out again from the deletion
 * marks, the screen's queue and the installed modules, in that order. Queue rows are lasting
 * objects that only build their widget here.
 */
#include "download/MyDownloadExpandableListAdapter.h"

#include "download/MyDownloadActivity.h"
#include "download/MyDownloadItemLayout.h"
#include "download/MyDownloadingItemLayout.h"

#include "module/MyModule.h"
#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "uiutil/HtmlSpanSource.h"
#include "uiutil/MyExpandableDatastore.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/ImageView.h"
#include "uiutilandroid/LinearLayoutWidget.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"
#include "util/MyUtil.h"

MyDownloadExpandableListAdapter::MyDownloadExpandableListAdapter(MyExpandableListView* view)
    : MyExpandableListAdapter(view)
{
}

std::shared_ptr<MyModule> MyDownloadExpandableListAdapter::getChildModule(int group, int child)
{
    // The type must match exactly before the value is unpacked, so a queue row gives null here and
    // getChildView goes on to try getChildDownloading.
    const QVariant obj = getChildObj(group, child);
    return obj.metaType() == QMetaType::fromType<std::shared_ptr<MyModule>>() ? obj.value<std::shared_ptr<MyModule>>()
                                                                              : nullptr;
}

std::shared_ptr<MyDownloadingItemLayout> MyDownloadExpandableListAdapter::getChildDownloading(int group, int child)
{
    const QVariant obj = getChildObj(group, child);
    return obj.metaType() == QMetaType::fromType<std::shared_ptr<MyDownloadingItemLayout>>()
               ? obj.value<std::shared_ptr<MyDownloadingItemLayout>>()
               : nullptr;
}

ViewWidget* MyDownloadExpandableListAdapter::getChildView(int group, int child, ViewState* state)
{
    if (const auto record = getChildModule(group, child)) {
        auto row = std::make_shared<MyDownloadItemLayout>(state);
        // The record points to its newest row, as each drawing replaces the row made before.
        record->rowView = row;
        row->fill(record);
        // This has to follow fill, which sets the icon from the installed state alone and would
        // overwrite a deletion mark or queue state.
        showState(*row, *record);
        initOnItemClick(row.get(), group, child, state);
        return row->buildCustomWidget(state);
    }
    if (const auto queued = getChildDownloading(group, child))
        return queued->buildCustomWidget(state);
    // A child that is neither a record nor a queue row still gets a widget, an empty one.
    auto box = std::make_shared<LinearLayout>();
    return box->buildCustomWidget(state);
}

void MyDownloadExpandableListAdapter::setDeleted(const MyModule* record, bool deleted)
{
    // The pointer serves only as an identity: the set does not own the record or keep it alive.
    if (deleted)
        m_deleted.insert(record);
    else
        m_deleted.remove(record);
}

void MyDownloadExpandableListAdapter::showState(MyDownloadItemLayout& row, const MyModule& record) const
{
    ImageView* view = row.getStateImageView().get();
    // The mark is tested first because a module installed through the queue and then deleted can
    // still have the queue state "OK", which would bring the tick back.
    if (m_deleted.contains(&record)) {
        view->image = SpecUtil::getDeleteIcon(view);
        return;
    }
    // Without a screen the state is empty, and the installed check alone picks between tick and
    // blank.
    const QString status = myDownloadActivity ? myDownloadActivity->queueStatusOf(record.moduleCode) : QString();
    if (status == QLatin1String("WAITING") || status == QLatin1String("RUNNING"))
        view->image = SpecUtil::getDownloadIcon(view);
    else if (status == QLatin1String("OK") || record.isModuleInstalled())
        view->image = SpecUtil::getOkIcon(view);
    else
        view->image = SpecUtil::getEmptyIcon();
}

QString MyDownloadExpandableListAdapter::groupHtml(const QString& title, int childCount)
{
    QString html;
    // "NEWER" is a marker, not a language, so it gets a translated title. Any other title is
    // looked up as a language: "en" with 12 children reads "en (English) - 12" if the lookup gives
    // "English", and "en - 12" if it gives nothing.
    if (title == QLatin1String("NEWER")) {
        html = QStringLiteral("<b> ** ") + MyUtil::fordit2(QStringLiteral("Newer_modules")) + QStringLiteral(" **</b> ");
    } else {
        html = QStringLiteral("<b> ") + title.toHtmlEscaped() + QStringLiteral("</b>");
        const QString name = MyModule::getLangFordit(title);
        if (!name.isEmpty())
            html += QStringLiteral(" (") + name + QLatin1Char(')');
    }
    return html + QStringLiteral("&nbsp;-&nbsp;") + QString::number(childCount) + QStringLiteral("     ");
}

ViewWidget* MyDownloadExpandableListAdapter::getGroupView(int group, ViewState* state)
{
    auto rowLayout = std::make_shared<LinearLayout>();
    rowLayout->backgroundColor = LegacyExtensions::toColor(FontProperty::getProgramBackground());
    auto textView = std::make_shared<TextView>();
    textView->textSize = 18;
    textView->textColor = LegacyExtensions::toColor(FontProperty::getProgramForeground());
    // In line with the rows' icons below it.
    textView->paddingLeft = MyDownloadItemLayout::kRowInset;
    textView->setTextSpanned(HtmlSpanSource::fromHtml(
        groupHtml(MyExpandableDatastore::textOf(getGroupTitle(group)), getChildrenCount(group)), 18,
        textView->textColor, false));
    return layout_expandable_group(state, rowLayout.get(), textView.get());
}
