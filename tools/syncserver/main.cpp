// The sync and account server:
//   lumenverse-syncserver [--port 8765] [--database sync-server.db | --database postgresql://…]
// then start the program with LUMENVERSE_SYNC_URL=http://127.0.0.1:8765/
#include "SyncServer.h"
#include "SyncServerStore.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#ifdef __GLIBC__
#include <malloc.h>
#endif

// Reads the options into the settings, opens the server on its database, then either deletes one
// account or listens until the event loop ends. The exit code is 0 after a deletion, 1 when the
// account is missing, the port cannot be opened or an exception arrives here, and 3 when the
// database is lost while running.
int main(int argc, char** argv)
{
#ifdef __GLIBC__
    // Every request's bodies come and go: memory given back to the kernel
    // after each was taken again at once, and each return flushed the page
    // tables of every core the server runs on.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    // Free memory at the top of the heap goes back to the kernel only when it exceeds 128 MiB, so
    // the space of one request is there for the next. Both limits are set before Qt starts to
    // allocate.
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
#endif
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lumenverse-syncserver"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Sync and account server of Lumenverse. Its state lives in an SQLite file (by default sync-server.db in the "
        "current folder) or, for several server processes behind a load balancer, in one PostgreSQL database."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free one)."), QStringLiteral("port"),
                                  QStringLiteral("8765"));
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("IPv4 address to listen on."), QStringLiteral("address"),
                                  QStringLiteral("127.0.0.1"));
    // Two names for one option: --state gives the same value as --database, and the code below
    // asks for it just once.
    const QCommandLineOption database(QStringList{QStringLiteral("database"), QStringLiteral("state")},
                                      QStringLiteral("SQLite file, or postgresql:// URI, of the server's state."),
                                      QStringLiteral("file-or-uri"), QStringLiteral("sync-server.db"));
    const QCommandLineOption page(QStringLiteral("page-size"), QStringLiteral("Rows per download page."), QStringLiteral("rows"),
                                  QStringLiteral("200"));
    // The default comes from a fresh Settings object, so the help text and the server's own
    // default cannot drift apart. The row limit and the quotas do the same.
    const QCommandLineOption pageBytes(QStringLiteral("page-bytes"),
                                       QStringLiteral("Bytes of rows per download page (one row at least)."),
                                       QStringLiteral("bytes"), QString::number(SyncServer::Settings().pageBytes));
    const QCommandLineOption rowBytes(QStringLiteral("max-row-bytes"),
                                      QStringLiteral("Bytes one uploaded row may have."), QStringLiteral("bytes"),
                                      QString::number(SyncServer::Settings().maxRowBytes));
    const QCommandLineOption quotaRows(QStringLiteral("account-rows"), QStringLiteral("Rows one account may keep."),
                                       QStringLiteral("rows"), QString::number(SyncServer::Settings().accountRowQuota));
    const QCommandLineOption quotaBytes(QStringLiteral("account-bytes"),
                                        QStringLiteral("Bytes of rows one account may keep."), QStringLiteral("bytes"),
                                        QString::number(SyncServer::Settings().accountByteQuota));
    const QCommandLineOption runHours(QStringLiteral("run-hours"), QStringLiteral("Hours a sync run stays valid."),
                                      QStringLiteral("hours"), QStringLiteral("24"));
    const QCommandLineOption proxy(QStringLiteral("trusted-proxy"),
                                   QStringLiteral("Address of a load balancer whose X-Forwarded-For names the client."),
                                   QStringLiteral("address"));
    // Turns the program into a one-time command: the other options are still read, but no port is
    // opened.
    const QCommandLineOption deleteAccount(QStringLiteral("delete-account"),
                                           QStringLiteral("Delete the account of this e-mail address with all its data, then exit."),
                                           QStringLiteral("email"));
    parser.addOptions(
        {port, host, database, page, pageBytes, rowBytes, quotaRows, quotaBytes, runHours, proxy, deleteAccount});
    // Ends the process itself for --help or an unknown option, so nothing below has opened the
    // database by then.
    parser.process(app);
    try {
        SyncServer::Settings settings;
        // Text that is no number converts to 0, and the lower bound turns that into 1, as it does
        // for negative values. So "--page-size abc" gives pages of one row, not empty pages that
        // would never move a download forward.
        settings.pageSize = std::max(1, parser.value(page).toInt());
        settings.pageBytes = std::max<qint64>(1, parser.value(pageBytes).toLongLong());
        settings.maxRowBytes = std::max<qint64>(1, parser.value(rowBytes).toLongLong());
        settings.accountRowQuota = std::max<qint64>(1, parser.value(quotaRows).toLongLong());
        settings.accountByteQuota = std::max<qint64>(1, parser.value(quotaBytes).toLongLong());
        // The default of 24 hours becomes 86400 seconds. The factor is a qint64, so a large number
        // of hours does not overflow an int.
        settings.runLifetimeSeconds = std::max(1, parser.value(runHours).toInt()) * qint64(3600);
        // A lost database ends the program: a restart on the restored file is the way back.
        settings.databaseLost = [](const QString& why) {
            QTextStream(stderr) << why << Qt::endl;
            // The exit is queued to the application object, so it runs in the main thread's event
            // loop whichever thread reports the loss. If the report comes before exec() has
            // started, the call waits in the queue until the loop runs; a direct exit() at that
            // point would have no effect.
            QMetaObject::invokeMethod(
                qApp, [] { QCoreApplication::exit(3); }, Qt::QueuedConnection);
        };
        settings.trustedProxy = parser.value(proxy);
        settings.http.host = parser.value(host);
        // The server is declared inside the try and after app, so it is destroyed before the
        // application object, and an exception from its constructor ends in the handler below.
        SyncServer server(parser.value(database), settings);
        if (parser.isSet(deleteAccount)) {
            // A false result means that no account has this address, and the exit code tells a
            // calling script so.
            if (!server.deleteAccount(parser.value(deleteAccount))) {
                QTextStream(stderr) << "There is no account for this e-mail address." << Qt::endl;
                return 1;
            }
            return 0;
        }
        if (!server.listen(static_cast<quint16>(parser.value(port).toUInt()))) {
            QTextStream(stderr) << "cannot listen on " << settings.http.host << ":" << parser.value(port) << Qt::endl;
            return 1;
        }
        // For PostgreSQL only the name of the back end is printed, because a connection URI can
        // contain a password; for SQLite the file path is shown.
        QTextStream(stdout) << "Listening on " << server.baseUrl() << " with "
                            << (server.store().isPostgres() ? QStringLiteral("PostgreSQL") : parser.value(database)) << Qt::endl;
        // Returns the code given to exit(), so the 3 of a lost database becomes the exit code of
        // the process.
        return app.exec();
    } catch (const std::exception& e) {
        // Errors during start-up arrive here, such as a database that cannot be opened, and end as
        // one line on stderr instead of an abort.
        QTextStream(stderr) << e.what() << Qt::endl;
        return 1;
    }
}
