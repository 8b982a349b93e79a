/*
 * Displays HTML with resource loading switched off and passes clicked web links to the browser.
 */
#include "download/MyModuleDescriptionView.h"

#include "util/MyUtil.h"

MyModuleDescriptionView::MyModuleDescriptionView(QWidget* parent) : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("moduleDescription"));
    // QTextBrowser then stops navigating by itself but still emits anchorClicked, which the
    // handler below filters.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
        if (isOpenableLink(url))
            MyUtil::callInternetBrowser(url.toString());
    });
}

QVariant MyModuleDescriptionView::loadResource(int, const QUrl&) { return QVariant(); }

bool MyModuleDescriptionView::isOpenableLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}
