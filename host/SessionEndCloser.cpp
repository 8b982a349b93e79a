#include "SessionEndCloser.h"

#include <QApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};
const int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Only write(2) is safe here: the event loop does the rest.
void onSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

// Started with nohup (or in the background of a shell), the hang-up or the
// interrupt is ignored on purpose: it stays so.
bool g_keepIgnored[std::size(kSignals)] = {};

void setAction(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        if (!g_keepIgnored[i])
            ::sigaction(kSignals[i], &action, nullptr);
}

} // namespace

void SessionEndCloser::catchSignals()
{
    if (g_pipe[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    // What the process was started with; later closers ignore only what it ignored.
    static bool inherited = false;
    for (size_t i = 0; i < std::size(kSignals) && !inherited; ++i) {
        struct sigaction before {};
        ::sigaction(kSignals[i], nullptr, &before);
        g_keepIgnored[i] = kSignals[i] != SIGTERM && before.sa_handler == SIG_IGN;
    }
    inherited = true;
    setAction(onSignal);
}

SessionEndCloser::SessionEndCloser(QObject* parent) : QObject(parent)
{
    catchSignals();
    if (g_pipe[0] < 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SessionEndCloser::closeWindows);
}

SessionEndCloser::~SessionEndCloser() noexcept
{
    if (!m_notifier)
        return;
    // A signal in the last moments of the process must not turn its clean end
    // into a death by signal; the pipe may only close once nothing writes to it.
    setAction(SIG_IGN);
    delete m_notifier;
    m_notifier = nullptr;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void SessionEndCloser::closeWindows()
{
    char bytes[16];
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}
