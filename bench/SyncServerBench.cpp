// The sync server under load on loopback: N clients, each with an account of
// its own, sync M new rows each at the same moment (CONNECT, reservation,
// uploads, download), with and without clients guessing passwords from
// addresses of their own. One iteration is one such round; the counters give
// every honest request's latency (p50, p99) and the rows stored per second.
#include "support/RawHttp.h"

#include "syncserver/SyncServer.h"

#include "sync/MyRegWeb.h"
#include "util/MyUtilBase64.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Fields = QList<QPair<QString, QString>>;

QString element(const QString& answer, const char* name)
{
    return QRegularExpression(QStringLiteral("<%1>([^<]*)</%1>").arg(QLatin1String(name))).match(answer).captured(1);
}

QString ask(quint16 port, const QString& code, const QString& operation, Fields fields, bool post = false, const char* from = "127.0.0.1")
{
    fields.prepend({QStringLiteral("operation"), operation});
    fields.prepend({QStringLiteral("code"), code});
    return QString::fromUtf8(RawHttp::send(port, post ? RawHttp::post(fields) : RawHttp::get(fields), from).body);
}

/// One device of one account, with the position it reached.
struct Device {
    QString email, pwbc, devId = QStringLiteral("0"), devUpId = QStringLiteral("0");
    int nextLocalId = 1;
    /// Each client from an address of its own, as on the internet.
    QByteArray from = "127.0.0.1";
};

/// One complete sync of rows new rows; the latency of each request goes to latencies.
/// Returns what went wrong, empty when nothing did.
QString syncOnce(quint16 port, Device& d, int rows, std::vector<double>& latencies)
{
    const auto timed = [&](auto&& request) {
        const auto start = Clock::now();
        const QString answer = request();
        latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        return answer;
    };
    const QString connect = timed([&] {
        return ask(port, QStringLiteral("prgsync"), QStringLiteral("CONNECT"),
                   {{QStringLiteral("email"), d.email}, {QStringLiteral("pwbc"), d.pwbc},
                    {QStringLiteral("all_short_table_names"), QStringLiteral("NOTE_I|NOTE_IC")},
                    {QStringLiteral("dev_id"), d.devId}, {QStringLiteral("dev_up_id"), d.devUpId}},
                   false, d.from.constData());
    });
    const QString upId = element(connect, "server_up_id");
    const Fields run{{QStringLiteral("server_up_id"), upId}, {QStringLiteral("server_up_id_random"), element(connect, "server_up_id_random")}};
    if (upId.isEmpty())
        return QStringLiteral("CONNECT: ") + connect.left(200);
    d.devId = element(connect, "dev_id");
    Fields reserve = run;
    reserve << Fields{{QStringLiteral("table_max_id"), QString::number(d.nextLocalId + rows - 1)},
                      {QStringLiteral("reserve_count"), QString::number(rows)}, {QStringLiteral("short_table_name"), QStringLiteral("NOTE_I")}};
    const QString reserved =
        timed([&] { return ask(port, QStringLiteral("prgsync"), QStringLiteral("PREPARE_UPLOAD_RESERVE"), reserve, false, d.from.constData()); });
    const qint64 from = QRegularExpression(QStringLiteral("from=\"(\\d+)\"")).match(reserved).captured(1).toLongLong();
    if (from <= 0)
        return QStringLiteral("PREPARE_UPLOAD_RESERVE: ") + reserved.left(200);
    d.nextLocalId = int(from + rows);
    // Batches as the client makes them: sent once their text passes 40,000 characters.
    QString batch;
    const auto send = [&] {
        QString field = MyUtilBase64::officialStringToBase64(batch);
        field.replace(QLatin1Char('+'), QLatin1Char('.'));
        Fields upload = run;
        upload << Fields{{QStringLiteral("xml_data"), field}};
        const QString answer = timed([&] { return ask(port, QStringLiteral("prgsync"), QStringLiteral("UPLOAD"), upload, true, d.from.constData()); });
        batch.clear();
        return answer.contains(QLatin1String("error")) || !answer.contains(QLatin1String("<answer")) ? QStringLiteral("UPLOAD: ") + answer.left(200)
                                                                                                    : QString();
    };
    for (int i = 0; i < rows; ++i) {
        const qint64 id = from + i;
        const QString form = QStringLiteral("<c n=\"id\">%1</c>\n<c n=\"name\">'Note %1 of the bench, a title of some length'</c>\n"
                                            "<c n=\"order_num\">%1</c>\n<c n=\"modify_date\">'2024-03-05 14:07:09'</c>\n"
                                            "<c n=\"mod_up_id\">%2</c>\n<c n=\"mod_dev_id\">%3</c>\n"
                                            "<short_table>NOTE_I</short_table>\n<unique>%1</unique>")
                                 .arg(id)
                                 .arg(upId, d.devId);
        if (!batch.isEmpty())
            batch += QLatin1Char('|');
        batch += MyUtilBase64::officialStringToBase64(form);
        if (batch.size() > 39999)
            if (const QString failed = send(); !failed.isEmpty())
                return failed;
    }
    if (!batch.isEmpty())
        if (const QString failed = send(); !failed.isEmpty())
            return failed;
    QString last;
    for (;;) {
        Fields download = run;
        if (!last.isEmpty())
            download << Fields{{QStringLiteral("last_short_table_name"), QStringLiteral("NOTE_I")}, {QStringLiteral("last_table_unique_code"), last}};
        const QString page =
            timed([&] { return ask(port, QStringLiteral("prgsync"), QStringLiteral("DOWNLOAD"), download, false, d.from.constData()); });
        if (page.contains(QLatin1String("<error")) || !page.contains(QLatin1String("<answer")))
            return QStringLiteral("DOWNLOAD: ") + page.left(200);
        if (!page.contains(QLatin1String("<mustcontinue")))
            break;
        last = QStringLiteral("x");
    }
    d.devUpId = upId;
    return QString();
}

QString registerAccount(quint16 port, const QString& email, const QString& password, const QString& pwbc,
                        const char* from = "127.0.0.1")
{
    return ask(port, QStringLiteral("prgreg"), QStringLiteral("REG_USER"),
               {{QStringLiteral("email"), email},
                {QStringLiteral("pw"), MyRegWeb::getEncryptedEmailPassword(password)},
                {QStringLiteral("pwbc"), pwbc}},
               false, from);
}

void BM_SyncRound(benchmark::State& state)
{
    const int clients = int(state.range(0));
    const int rows = int(state.range(1));
    const int guessers = int(state.range(2));
    QTemporaryDir dir;
    SyncServer server(dir.filePath(QStringLiteral("bench.db")));
    server.settings().log = [](const QString&) {};
    if (!server.listen()) {
        state.SkipWithError("the server cannot listen");
        return;
    }
    const quint16 port = server.port();
    // Every account shares one password, so its hash is made once.
    const QString password = QStringLiteral("bench password");
    const QString pwbc = MyRegWeb::getBCryptHashedEmailPassword(password);
    std::vector<Device> devices(static_cast<size_t>(clients));
    {
        std::vector<std::thread> setup;
        for (int i = 0; i < clients + guessers; ++i)
            setup.emplace_back([&, i] {
                const QString email = QStringLiteral("%1%2@example.org").arg(i < clients ? QStringLiteral("reader") : QStringLiteral("victim")).arg(i);
                registerAccount(port, email, password, pwbc);
                if (i < clients) {
                    devices[size_t(i)] = {email, pwbc};
                    devices[size_t(i)].from = "127.0.2." + QByteArray::number(i + 1);
                }
            });
        for (auto& t : setup)
            t.join();
    }
    std::vector<double> all;
    qint64 stored = 0, guesses = 0;
    double seconds = 0;
    for (auto _ : state) {
        std::atomic<bool> done{false};
        std::atomic<qint64> guessed{0};
        std::vector<std::thread> attackers;
        for (int g = 0; g < guessers; ++g)
            attackers.emplace_back([&, g] {
                // Each from an address of its own, at an account of its own.
                const QByteArray from = "127.0.1." + QByteArray::number(10 + g);
                const QString victim = QStringLiteral("victim%1@example.org").arg(clients + g);
                for (int n = 0; !done; ++n) {
                    registerAccount(port, victim, QStringLiteral("guess %1").arg(n), QString(), from.constData());
                    ++guessed;
                }
            });
        std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
        std::mutex failureMutex;
        QString failure;
        const auto start = Clock::now();
        std::vector<std::thread> honest;
        for (int c = 0; c < clients; ++c)
            honest.emplace_back([&, c] {
                const QString failed = syncOnce(port, devices[size_t(c)], rows, latencies[size_t(c)]);
                std::lock_guard lock(failureMutex);
                if (!failed.isEmpty())
                    failure = failed;
            });
        for (auto& t : honest)
            t.join();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        done = true;
        for (auto& t : attackers)
            t.join();
        if (!failure.isEmpty()) {
            state.SkipWithError(failure.toStdString().c_str());
            return;
        }
        for (const auto& l : latencies)
            all.insert(all.end(), l.begin(), l.end());
        stored += qint64(clients) * rows;
        guesses += guessed;
    }
    std::sort(all.begin(), all.end());
    const auto at = [&](double q) { return all.empty() ? 0.0 : all[std::min(all.size() - 1, size_t(q * double(all.size())))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = all.empty() ? 0.0 : all.back();
    state.counters["rows_per_s"] = seconds > 0 ? double(stored) / seconds : 0;
    state.counters["guesses_per_s"] = seconds > 0 ? double(guesses) / seconds : 0;
}
BENCHMARK(BM_SyncRound)
    ->ArgNames({"clients", "rows", "guessers"})
    ->Args({1, 200, 0})
    ->Args({50, 200, 0})
    ->Args({50, 200, 20})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
