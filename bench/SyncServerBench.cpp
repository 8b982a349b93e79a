// The sync server under load on loopback: N clients, each with an account of
// its own, sync M new rows each at the same moment (CONNECT, reservation,
// uploads, download), with and without clients guessing passwords from
// addresses of their own (hidden: with the service's name percent-encoded).
// One iteration is one such round; the counters give every honest request's
// latency (p50, p99) and the rows stored per second.
//
// What is measured is the server, not its clients: the real
// lumenverse-syncserver program runs as a process of its own, on the cores
// the bench was started on (taskset -c 1 bench_SyncServerBench: one core),
// and the clients run on the machine's other cores, so their work is not
// charged to it. --server_cpus=LIST and --client_cpus=LIST choose the cores
// by hand, --server_program=PATH another build of the server. server_cpu_ms
// is the processor time the server spent on a round, server_busy that time
// over the round's length (1 is one core kept busy), server_wait_ms the time
// its threads were ready to run but waited for a processor (other programs
// on a shared machine, or more work than its cores).
#include "support/RawHttp.h"

#include "sync/MyRegWeb.h"
#include "util/MyUtilBase64.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

cpu_set_t g_serverCpus;
cpu_set_t g_clientCpus;
/// --server_program= runs another build of the server, to compare two.
QByteArray g_program = LUMENVERSE_SYNCSERVER_PROGRAM;

/// "1", "2-5", "1,3": the cores of a --*_cpus= option; nothing when it names none.
std::optional<cpu_set_t> cpuList(const QByteArray& text)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (const QByteArray& part : text.split(',')) {
        const QList<QByteArray> range = part.split('-');
        bool ok = false, ok2 = true;
        const int low = range.first().trimmed().toInt(&ok);
        const int high = range.size() > 1 ? range.at(1).trimmed().toInt(&ok2) : low;
        if (!ok || !ok2 || low < 0 || high < low || high >= CPU_SETSIZE)
            return std::nullopt;
        for (int c = low; c <= high; ++c)
            CPU_SET(c, &set);
    }
    if (CPU_COUNT(&set) == 0)
        return std::nullopt;
    return set;
}

QString cpuText(const cpu_set_t& set)
{
    QStringList cores;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &set))
            cores << QString::number(c);
    return cores.join(QLatin1Char(','));
}

/// The server gets the cores the bench was started on, the clients the rest.
/// Returns false on a malformed option; removes the options it read from argv.
bool chooseCpus(int& argc, char** argv)
{
    sched_getaffinity(0, sizeof g_serverCpus, &g_serverCpus);
    std::optional<cpu_set_t> clients;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--server_program=")) {
            g_program = arg.mid(arg.indexOf('=') + 1);
            continue;
        }
        if (arg.startsWith("--server_cpus=") || arg.startsWith("--client_cpus=")) {
            const auto set = cpuList(arg.mid(arg.indexOf('=') + 1));
            if (!set)
                return false;
            (arg.startsWith("--server") ? g_serverCpus : clients.emplace()) = *set;
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    if (!clients) {
        CPU_ZERO(&clients.emplace());
        for (long c = 0, n = sysconf(_SC_NPROCESSORS_ONLN); c < n && c < CPU_SETSIZE; ++c)
            if (!CPU_ISSET(c, &g_serverCpus))
                CPU_SET(c, &*clients);
        // No core left for the clients (started without taskset): both share them, as the context lines say.
        if (CPU_COUNT(&*clients) == 0)
            *clients = g_serverCpus;
    }
    g_clientCpus = *clients;
    return true;
}

/// The server program in a process of its own on the server's cores; its
/// state in a temporary folder. Ended when this object goes, or with the bench.
class ServerProcess {
public:
    explicit ServerProcess(const QString& folder) : m_out(folder + QStringLiteral("/server.out"))
    {
        const QByteArray program = g_program;
        const QByteArray database = (folder + QStringLiteral("/bench.db")).toLocal8Bit();
        const QByteArray out = m_out.toLocal8Bit();
        const char* args[] = {program.constData(), "--port", "0", "--database", database.constData(), nullptr};
        const pid_t parent = getpid();
        m_pid = fork();
        if (m_pid == 0) {
            // Only calls that are safe between fork and exec in a threaded process.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent)
                _exit(1);
            sched_setaffinity(0, sizeof g_serverCpus, &g_serverCpus);
            const int fd = ::open(out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
            }
            execv(args[0], const_cast<char* const*>(args));
            _exit(127);
        }
    }
    ~ServerProcess()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    /// Waits for the server's "Listening on" line; 0 when it did not come.
    quint16 waitForPort()
    {
        static const QRegularExpression listening(QStringLiteral("Listening on http://[^:]+:(\\d+)/"));
        for (int i = 0; m_pid > 0 && i < 200; ++i) {
            QFile file(m_out);
            if (file.open(QIODevice::ReadOnly))
                if (const auto m = listening.match(QString::fromUtf8(file.readAll())); m.hasMatch())
                    return quint16(m.captured(1).toUInt());
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = 0;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return 0;
    }
    /// What the server printed, for a failure's message.
    QString output() const
    {
        QFile file(m_out);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll().right(500)) : QString();
    }
    /// Processor time of all the server's threads so far.
    double cpuSeconds() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(m_pid));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray text = stat.readAll();
        // The fields after the command's name, which may hold spaces: utime and stime are the 12th and 13th.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13)
            return 0;
        return double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
    }

    /// Time the server's threads have waited for a processor so far: on a
    /// shared machine, what other programs took from it.
    double waitSeconds() const
    {
        double total = 0;
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(m_pid));
        for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile stat(tasks.filePath(task + QStringLiteral("/schedstat")));
            if (stat.open(QIODevice::ReadOnly)) {
                const QList<QByteArray> fields = stat.readAll().split(' ');
                if (fields.size() >= 2)
                    total += double(fields.at(1).toLongLong()) / 1e9;
            }
        }
        return total;
    }

private:
    QString m_out;
    pid_t m_pid = -1;
};

using Clock = std::chrono::steady_clock;
using Fields = QList<QPair<QString, QString>>;

QString element(const QString& answer, const char* name)
{
    return QRegularExpression(QStringLiteral("<%1>([^<]*)</%1>").arg(QLatin1String(name))).match(answer).captured(1);
}

QString ask(quint16 port, const QString& code, const QString& operation, Fields fields, bool post = false, const char* from = "127.0.0.1",
            int timeoutMs = 10000)
{
    fields.prepend({QStringLiteral("operation"), operation});
    fields.prepend({QStringLiteral("code"), code});
    return QString::fromUtf8(RawHttp::send(port, post ? RawHttp::post(fields) : RawHttp::get(fields), from, timeoutMs).body);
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
                        const char* from = "127.0.0.1", int timeoutMs = 10000)
{
    return ask(port, QStringLiteral("prgreg"), QStringLiteral("REG_USER"),
               {{QStringLiteral("email"), email},
                {QStringLiteral("pw"), MyRegWeb::getEncryptedEmailPassword(password)},
                {QStringLiteral("pwbc"), pwbc}},
               false, from, timeoutMs);
}

/// A guess whose service name is percent-encoded, as a guesser would send it
/// to get past a server that routes password work by the raw request text.
QString hiddenGuess(quint16 port, const QString& email, const QString& password, const char* from)
{
    QByteArray request = RawHttp::get({{QStringLiteral("code"), QStringLiteral("prgreg")},
                                       {QStringLiteral("operation"), QStringLiteral("REG_USER")},
                                       {QStringLiteral("email"), email},
                                       {QStringLiteral("pw"), MyRegWeb::getEncryptedEmailPassword(password)}});
    request.replace("code=prgreg", "code=prg%72eg");
    return QString::fromUtf8(RawHttp::send(port, request, from).body);
}

void BM_SyncRound(benchmark::State& state)
{
    const int clients = int(state.range(0));
    const int rows = int(state.range(1));
    const int guessers = int(state.range(2));
    const bool hidden = state.range(3) != 0;
    QTemporaryDir dir;
    ServerProcess server(dir.path());
    const quint16 port = server.waitForPort();
    if (port == 0) {
        state.SkipWithError(("the server did not start: " + server.output()).toStdString().c_str());
        return;
    }
    // Every account shares one password, so its hash is made once.
    const QString password = QStringLiteral("bench password");
    const QString pwbc = MyRegWeb::getBCryptHashedEmailPassword(password);
    std::vector<Device> devices(static_cast<size_t>(clients));
    {
        std::vector<std::thread> setup;
        std::atomic<int> unregistered{0};
        for (int i = 0; i < clients + guessers; ++i)
            setup.emplace_back([&, i] {
                const QString email = QStringLiteral("%1%2@example.org").arg(i < clients ? QStringLiteral("reader") : QStringLiteral("victim")).arg(i);
                // Every new account costs a password hash: on one busy core that is slow.
                // Each from an address of its own, within the server's limit of connections per address.
                const QByteArray from = "127.0.3." + QByteArray::number(i % 250 + 1);
                if (!registerAccount(port, email, password, pwbc, from.constData(), 120000).contains(QLatin1String("<email")))
                    ++unregistered;
                if (i < clients) {
                    devices[size_t(i)] = {email, pwbc};
                    devices[size_t(i)].from = "127.0.2." + QByteArray::number(i + 1);
                }
            });
        for (auto& t : setup)
            t.join();
        if (unregistered > 0) {
            state.SkipWithError("the accounts could not be made");
            return;
        }
    }
    std::vector<double> all;
    qint64 stored = 0, guesses = 0;
    double seconds = 0, serverSeconds = 0, waitSeconds = 0;
    for (auto _ : state) {
        const double serverBefore = server.cpuSeconds();
        const double waitBefore = server.waitSeconds();
        std::atomic<bool> done{false};
        std::atomic<qint64> guessed{0};
        std::vector<std::thread> attackers;
        for (int g = 0; g < guessers; ++g)
            attackers.emplace_back([&, g] {
                // Each from an address of its own, at an account of its own.
                const QByteArray from = "127.0.1." + QByteArray::number(10 + g);
                const QString victim = QStringLiteral("victim%1@example.org").arg(clients + g);
                for (int n = 0; !done; ++n) {
                    if (hidden)
                        hiddenGuess(port, victim, QStringLiteral("guess %1").arg(n), from.constData());
                    else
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
        serverSeconds += server.cpuSeconds() - serverBefore;
        waitSeconds += server.waitSeconds() - waitBefore;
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
    state.counters["server_cpu_ms"] = state.iterations() > 0 ? 1000 * serverSeconds / double(state.iterations()) : 0;
    state.counters["server_busy"] = seconds > 0 ? serverSeconds / seconds : 0;
    state.counters["server_wait_ms"] = state.iterations() > 0 ? 1000 * waitSeconds / double(state.iterations()) : 0;
}
BENCHMARK(BM_SyncRound)
    ->ArgNames({"clients", "rows", "guessers", "hidden"})
    ->Args({1, 200, 0, 0})
    ->Args({50, 200, 0, 0})
    ->Args({50, 200, 20, 0})
    ->Args({50, 200, 20, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    if (!chooseCpus(argc, argv)) {
        fprintf(stderr, "--server_cpus= and --client_cpus= take a list of cores such as 1 or 2-5\n");
        return 1;
    }
    // Every thread made from here on runs on the clients' cores.
    sched_setaffinity(0, sizeof g_clientCpus, &g_clientCpus);
    QCoreApplication app(argc, argv);
    benchmark::AddCustomContext("server_cpus", cpuText(g_serverCpus).toStdString());
    benchmark::AddCustomContext("client_cpus", cpuText(g_clientCpus).toStdString());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
