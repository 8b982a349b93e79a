#include "download/MyDownloadingItemLayout.h"

#include "download/MyDownloadTask.h"

#include "module/MyModule.h"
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
