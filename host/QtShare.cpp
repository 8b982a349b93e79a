#include "QtShare.h"

#include "ReportedProcess.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

void QtShare::shareText(const QString& text, const QString& subject, std::function<void()> failed)
{
    QGuiApplication::clipboard()->setText(text);
    mail(subject, text, {}, std::move(failed));
}

void QtShare::shareFiles(const QStringList& paths, const QString& subject, const QString& body,
                         std::function<void()> failed)
{
    QGuiApplication::clipboard()->setText(paths.join(QLatin1Char('\n')));
    mail(subject, body, paths, std::move(failed));
}

void QtShare::mail(const QString& subject, const QString& body, const QStringList& attachments,
                   std::function<void()> failed)
{
    const QString xdgEmail = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (!xdgEmail.isEmpty()) {
        // An argument list, never a shell line: the texts may hold anything. xdg-email starts
        // fine and then finds no mail program: only its exit status tells.
        QStringList args{QStringLiteral("--utf8"), QStringLiteral("--subject"), subject,
                         QStringLiteral("--body"), body};
        for (const QString& file : attachments)
            args << QStringLiteral("--attach") << file;
        startReportedProcess(xdgEmail, args, std::move(failed));
        return;
    }
    QUrl url(QStringLiteral("mailto:"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QString::fromLatin1(QUrl::toPercentEncoding(subject)));
    query.addQueryItem(QStringLiteral("body"), QString::fromLatin1(QUrl::toPercentEncoding(body)));
    url.setQuery(query);
    if (!QDesktopServices::openUrl(url) && failed)
        // Told after the caller's own step, as xdg-email's answer would be.
        QTimer::singleShot(0, std::move(failed));
}
