#include "download/MyDownloadingItemLayout.h"

#include "download/MyDownloadTask.h"

#include "module/MyModule.h"
#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "uiutil/HtmlSpanSource.h"
#include "uiutilandroid/CircularProgress.h"
#include "uiutilandroid/ImageView.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"
#include "util/MyUtil.h"

MyDownloadingItemLayout::MyDownloadingItemLayout(std::shared_ptr<MyModule> record) : module(std::move(record))
{
    setStatusWaiting();
}

MyDownloadingItemLayout::~MyDownloadingItemLayout() noexcept = default;

void MyDownloadingItemLayout::notify()
{
    if (!changed)
        return;
    try {
        changed();
    } catch (const std::exception& e) {
        MyUtil::errorLog(e);
    }
}

void MyDownloadingItemLayout::startDownload(const QString& databasePath)
{
    setStatusRunning();
    downloadTask = std::make_shared<MyDownloadTask>(weak_from_this(), module, databasePath);
    MyUtil::launch(downloadTask->run());
}

void MyDownloadingItemLayout::setStatusWaiting()
{
    status = QStringLiteral("WAITING");
    statusText = MyUtil::fordit2(QStringLiteral("Waiting")) + QStringLiteral("...");
    screenStatusText = statusText;
    percent = 0;
    notify();
}

void MyDownloadingItemLayout::setStatusRunning()
{
    status = QStringLiteral("RUNNING");
    statusText = QStringLiteral("");
    screenStatusText = QStringLiteral("");
    percent = 0;
    notify();
}

void MyDownloadingItemLayout::setStatusOk()
{
    status = QStringLiteral("OK");
    statusText = QStringLiteral("");
    screenStatusText = QStringLiteral("");
    percent = 100;
    notify();
}

void MyDownloadingItemLayout::setStatusError()
{
    status = QStringLiteral("ERROR");
    statusText = MyUtil::fordit2(QStringLiteral("Error"));
    screenStatusText = statusText;
    notify();
}

void MyDownloadingItemLayout::setStatusStopped()
{
    // Ended like a failed one for the queue, but the user did it: no failure to show.
    status = QStringLiteral("ERROR");
    statusText = MyUtil::fordit2(QStringLiteral("Stopped"));
    screenStatusText = statusText;
    notify();
}

void MyDownloadingItemLayout::setStatusProgress(const QString& text, int percentage)
{
    statusText = text;
    screenStatusText = (module ? module->moduleCode : QString()) + QLatin1Char(' ') + text;
    percent = percentage;
    notify();
}

void MyDownloadingItemLayout::stop()
{
    if (status == QLatin1String("RUNNING") && downloadTask)
        downloadTask->cancel();
}

void MyDownloadingItemLayout::popupCancelDialog()
{
    if (status != QLatin1String("RUNNING"))
        return;
    MyUtil::msgYesNo(QString(), MyUtil::fordit2(QStringLiteral("Stop")), [weak = weak_from_this()] {
        if (const auto row = weak.lock())
            row->stop();
    }, {});
}

QString MyDownloadingItemLayout::moduleHtml() const
{
    return module ? QStringLiteral("<b>") + module->moduleCode.toHtmlEscaped() + QStringLiteral("</b><br>") +
                        module->getModuleNameWithAlt().toHtmlEscaped()
                  : QString();
}

ViewWidget* MyDownloadingItemLayout::buildCustomWidget(ViewState* state)
{
    const bool busy = status == QLatin1String("WAITING") || status == QLatin1String("RUNNING");
    const QColor text = LegacyExtensions::toColor(FontProperty::getProgramForeground());
    rowLayout = std::make_shared<LinearLayout>();
    rowLayout->id = QStringLiteral("downloadingItemLayout");
    rowLayout->orientation = LinearLayout::HORIZONTAL;
    rowLayout->layout_width = View::MATCH_PARENT;
    rowLayout->setPadding(8, 6, 8, 6);
    rowLayout->backgroundDecoration = SpecUtil::getDownloadGradientDrawable();
    auto indicator = std::make_shared<CircularProgress>();
    indicator->id = QStringLiteral("downloadingBusy");
    indicator->layout_width = 28;
    indicator->layout_height = 28;
    indicator->layout_gravity = QStringLiteral("center_vertical");
    indicator->visibility = busy ? View::VISIBLE : View::GONE;
    auto image = std::make_shared<ImageView>();
    image->id = QStringLiteral("downloadingStatusImage");
    image->layout_width = 28;
    image->layout_height = 28;
    image->layout_gravity = QStringLiteral("center_vertical");
    image->visibility = busy ? View::GONE : View::VISIBLE;
    if (!busy)
        image->image = status == QLatin1String("OK") ? SpecUtil::getOkIcon(image.get()) : SpecUtil::getCancelIcon(image.get());
    auto moduleText = std::make_shared<TextView>();
    moduleText->id = QStringLiteral("downloadingModuleText");
    moduleText->textColor = text;
    moduleText->setTextSpanned(HtmlSpanSource::fromHtml(moduleHtml(), 16, text, false));
    auto stateText = std::make_shared<TextView>();
    stateText->id = QStringLiteral("downloadingStatusText");
    stateText->textColor = text;
    stateText->textSize = 13;
    stateText->setText(statusText);
    auto column = std::make_shared<LinearLayout>();
    column->orientation = LinearLayout::VERTICAL;
    column->layout_width = View::MATCH_PARENT;
    column->layout_weight = 1;
    column->setLayoutMargin(10, 0, 0, 0);
    column->addView(moduleText);
    column->addView(stateText);
    rowLayout->addView(indicator);
    rowLayout->addView(image);
    rowLayout->addView(column);
    rowLayout->onClickListener = [weak = weak_from_this()] {
        if (const auto row = weak.lock())
            row->popupCancelDialog();
    };
    return rowLayout->buildCustomWidget(state);
}
