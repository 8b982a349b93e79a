#include "QtShare.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

void QtShare::shareText(const QString& text, const QString& subject)
{
    QGuiApplication::clipboard()->setText(text);
    mail(subject, text, {});
}

void QtShare::shareFiles(const QStringList& paths, const QString& subject, const QString& body)
{
    QGuiApplication::clipboard()->setText(paths.join(QLatin1Char('\n')));
    mail(subject, body, paths);
}

void QtShare::mail(const QString& subject, const QString& body, const QStringList& attachments)
{
    const QString xdgEmail = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (!xdgEmail.isEmpty()) {
        // An argument list, never a shell line: the texts may hold anything.
        QStringList args{QStringLiteral("--utf8"), QStringLiteral("--subject"), subject,
                         QStringLiteral("--body"), body};
        for (const QString& file : attachments)
            args << QStringLiteral("--attach") << file;
        if (QProcess::startDetached(xdgEmail, args))
            return;
    }
    QUrl url(QStringLiteral("mailto:"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QString::fromLatin1(QUrl::toPercentEncoding(subject)));
    query.addQueryItem(QStringLiteral("body"), QString::fromLatin1(QUrl::toPercentEncoding(body)));
    url.setQuery(query);
    QDesktopServices::openUrl(url);
}
