// The local sync and account server:
//   lumenverse-syncserver [--port 8765] [--state sync-server.db] [--page-size 200]
// then start the program with LUMENVERSE_SYNC_URL=http://127.0.0.1:8765/
#include "SyncServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lumenverse-syncserver"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Sync and account server of Lumenverse, on 127.0.0.1"));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free one)."), QStringLiteral("port"),
                                  QStringLiteral("8765"));
    const QCommandLineOption state(QStringLiteral("state"), QStringLiteral("SQLite file of the server's state."), QStringLiteral("file"),
                                   QStringLiteral("sync-server.db"));
    const QCommandLineOption page(QStringLiteral("page-size"), QStringLiteral("Rows per download page."), QStringLiteral("rows"),
                                  QStringLiteral("200"));
    parser.addOptions({port, state, page});
    parser.process(app);
    try {
        SyncServer server(parser.value(state));
        server.pageSize = std::max(1, parser.value(page).toInt());
        if (!server.listen(static_cast<quint16>(parser.value(port).toUInt()))) {
            QTextStream(stderr) << "cannot listen on 127.0.0.1:" << parser.value(port) << Qt::endl;
            return 1;
        }
        QTextStream(stdout) << "Listening on " << server.baseUrl() << Qt::endl;
        return app.exec();
    } catch (const std::exception& e) {
        QTextStream(stderr) << e.what() << Qt::endl;
        return 1;
    }
}
