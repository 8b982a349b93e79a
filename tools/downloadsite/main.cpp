// The local download site: packs a folder of module files into a site and
// serves it on 127.0.0.1, so the program can download from it.
//
//   downloadsite [--content DIR] [--site DIR] [--port N] [--rate KBPS]
//
// Then start the program with LUMENVERSE_DOWNLOAD_SITE=http://127.0.0.1:N.

#include "downloadsite/DownloadSiteBuilder.h"
#include "downloadsite/DownloadSiteServer.h"

#include "prgutil/MyLanguageUtil.h"
#include "util/MyUtil.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // Pictures are drawn with fonts: a GUI application without a display.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("content"), QStringLiteral("Folder of module files."), QStringLiteral("dir"),
                      QStringLiteral("build/content")});
    parser.addOption({QStringLiteral("site"), QStringLiteral("Folder the site is built in."), QStringLiteral("dir"),
                      QDir::tempPath() + QStringLiteral("/lumenverse-site")});
    parser.addOption({QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1."), QStringLiteral("n"),
                      QStringLiteral("8090")});
    parser.addOption({QStringLiteral("rate"), QStringLiteral("Send at most this many KB per second (0: no limit)."),
                      QStringLiteral("kbps"), QStringLiteral("0")});
    parser.process(app);
    // Module names are read in English; the tool has no settings database.
    MyLanguageUtil::setSettingStore({[](const QString&) { return QStringLiteral("en"); }, [](const QString&) {}});
    try {
        const QString site = parser.value(QStringLiteral("site"));
        const QString content = parser.value(QStringLiteral("content"));
        // The folder is emptied: only one that is empty or holds an earlier site.
        const QDir siteDir(site);
        if (siteDir.exists() && !siteDir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden) &&
            !QFile::exists(site + QStringLiteral("/download/module/lv_modules.xml"))) {
            std::fprintf(stderr, "downloadsite: %s holds files that are no site; give --site an empty or new folder\n",
                         qPrintable(site));
            return 1;
        }
        std::printf("Packing the modules of %s into %s ...\n", qPrintable(content), qPrintable(site));
        std::fflush(stdout);
        QDir(site).removeRecursively();
        const QStringList codes = DownloadSiteBuilder::build(content, site);
        DownloadSiteServer server(site, static_cast<quint16>(parser.value(QStringLiteral("port")).toUInt()),
                                  parser.value(QStringLiteral("rate")).toInt() * 1024);
        std::printf("Site with %d modules (%s) in %s\nServing %s\nStart the program with "
                    "LUMENVERSE_DOWNLOAD_SITE=%s\n",
                    static_cast<int>(codes.size()), qPrintable(codes.join(QLatin1Char(' '))), qPrintable(site),
                    qPrintable(server.url()), qPrintable(server.url()));
        std::fflush(stdout);
        return app.exec();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "downloadsite: %s\n", qPrintable(MyUtil::getExceptionMessage(e)));
        return 1;
    }
}
