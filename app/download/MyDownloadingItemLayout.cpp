/*
 * Holds the state of one queued download and draws it as a row. The status setters write a status
 * word, two texts and a percentage, then call notify(), which tells the listener that something
 * changed. startDownload() creates the task and hands it a weak reference to the row, while the
 * row owns the task. A click, the stop question and cancelTask() can all lead to the task's
 * cancel(). Rows must live in a shared_ptr, because the task and the callbacks get
 * weak_from_this().
 */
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

MyDownloadingItemLayout::MyDownloadingItemLayout(std::shared_ptr<MyModule> record) : m_module(std::move(record))
{
    setStatusWaiting();
}

MyDownloadingItemLayout::~MyDownloadingItemLayout() noexcept = default;

void MyDownloadingItemLayout::notify()
{
    // Empty while the constructor runs, since a listener can only be set afterwards.
    if (!m_changed)
        return;
    // A std::exception from the listener is logged here, so it cannot break off the status change
    // or the task that caused it.
    try {
        m_changed();
    } catch (const std::exception& e) {
        MyUtil::errorLog(e);
    }
}

void MyDownloadingItemLayout::startDownload(const QString& databasePath)
{
    // RUNNING is set before run() is called: a QCoro task starts executing at once, so setting it
    // afterwards could overwrite a result the task has already reported.
    setStatusRunning();
    m_downloadTask = std::make_shared<MyDownloadTask>(weak_from_this(), m_module, databasePath);
    MyUtil::launch(m_downloadTask->run());
}

void MyDownloadingItemLayout::setStatusWaiting()
{
    m_status = QStringLiteral("WAITING");
    m_statusText = MyUtil::fordit2(QStringLiteral("Waiting")) + QStringLiteral("...");
    m_screenStatusText = m_statusText;
    m_percent = 0;
    notify();
}

void MyDownloadingItemLayout::setStatusRunning()
{
    m_status = QStringLiteral("RUNNING");
    m_statusText = QStringLiteral("");
    m_screenStatusText = QStringLiteral("");
    m_percent = 0;
    notify();
}

void MyDownloadingItemLayout::setStatusOk()
{
    m_status = QStringLiteral("OK");
    m_statusText = QStringLiteral("");
    m_screenStatusText = QStringLiteral("");
    m_percent = 100;
    notify();
}

void MyDownloadingItemLayout::setStatusError()
{
    // m_percent stays where the transfer got to, unlike in the waiting, running and OK states.
    m_status = QStringLiteral("ERROR");
    m_statusText = MyUtil::fordit2(QStringLiteral("Error"));
    m_screenStatusText = m_statusText;
    notify();
}

void MyDownloadingItemLayout::setStatusStopped()
{
    // Ended like a failed one for the queue, but the user did it: no failure to show.
    m_status = QStringLiteral("ERROR");
    m_statusText = MyUtil::fordit2(QStringLiteral("Stopped"));
    m_screenStatusText = m_statusText;
    notify();
}

void MyDownloadingItemLayout::setStatusProgress(const QString& text, int percentage)
{
    // m_status is not touched. For module code ABC and text 45%, the row shows 45% and the
    // screen's line ABC 45%; without a module that line starts with the blank.
    m_statusText = text;
    m_screenStatusText = (m_module ? m_module->moduleCode : QString()) + QLatin1Char(' ') + text;
    m_percent = percentage;
    notify();
}

void MyDownloadingItemLayout::stop()
{
    // m_downloadTask is kept after the task ends, so the status decides whether there is still
    // something to stop.
    if (m_status == QLatin1String("RUNNING") && m_downloadTask)
        m_downloadTask->cancel();
}

void MyDownloadingItemLayout::cancelTask()
{
    if (m_downloadTask)
        m_downloadTask->cancel();
}

void MyDownloadingItemLayout::networkFailed()
{
    if (m_networkFailed)
        m_networkFailed();
}

void MyDownloadingItemLayout::popupCancelDialog()
{
    if (m_status != QLatin1String("RUNNING"))
        return;
    // The transfer may end, or the row vanish, while the question is open; hence the weak
    // reference, and stop() checks the status again.
    MyUtil::msgYesNo(QString(), MyUtil::fordit2(QStringLiteral("Stop")), [weak = weak_from_this()] {
        if (const auto row = weak.lock())
            row->stop();
    }, {});
}

QString MyDownloadingItemLayout::moduleHtml() const
{
    return m_module ? QStringLiteral("<b>") + m_module->moduleCode.toHtmlEscaped() + QStringLiteral("</b><br>") +
                          m_module->getModuleNameWithAlt().toHtmlEscaped()
                    : QString();
}

ViewWidget* MyDownloadingItemLayout::buildCustomWidget(ViewState* state)
{
    const bool busy = m_status == QLatin1String("WAITING") || m_status == QLatin1String("RUNNING");
    const QColor text = LegacyExtensions::toColor(FontProperty::getProgramForeground());
    m_rowLayout = std::make_shared<LinearLayout>();
    m_rowLayout->id = QStringLiteral("downloadingItemLayout");
    m_rowLayout->orientation = LinearLayout::HORIZONTAL;
    m_rowLayout->layout_width = View::MATCH_PARENT;
    m_rowLayout->setPadding(8, 6, 8, 6);
    m_rowLayout->backgroundDecoration = SpecUtil::getDownloadGradientDrawable();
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
    // ERROR gets the cancel icon, whether the download failed or was stopped.
    if (!busy)
        image->image =
            m_status == QLatin1String("OK") ? SpecUtil::getOkIcon(image.get()) : SpecUtil::getCancelIcon(image.get());
    auto moduleText = std::make_shared<TextView>();
    moduleText->id = QStringLiteral("downloadingModuleText");
    moduleText->textColor = text;
    moduleText->setTextSpanned(HtmlSpanSource::fromHtml(moduleHtml(), 16, text, false));
    auto stateText = std::make_shared<TextView>();
    stateText->id = QStringLiteral("downloadingStatusText");
    stateText->textColor = text;
    stateText->textSize = 13;
    stateText->setText(m_statusText);
    auto column = std::make_shared<LinearLayout>();
    column->orientation = LinearLayout::VERTICAL;
    column->layout_width = View::MATCH_PARENT;
    column->layout_weight = 1;
    column->setLayoutMargin(10, 0, 0, 0);
    column->addView(moduleText);
    column->addView(stateText);
    // Both are added, but busy leaves just one of them visible.
    m_rowLayout->addView(indicator);
    m_rowLayout->addView(image);
    m_rowLayout->addView(column);
    // The row owns this layout and the layout its listener, so a shared reference here would keep
    // the row alive for good.
    m_rowLayout->onClickListener = [weak = weak_from_this()] {
        if (const auto row = weak.lock())
            row->popupCancelDialog();
    };
    return m_rowLayout->buildCustomWidget(state);
}
