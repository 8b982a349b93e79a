#pragma once

#include <QObject>

class QSocketNotifier;

/// Turns SIGTERM, SIGHUP and SIGINT (a session that ends, a terminal that
/// closes, Ctrl+C) into closing every window as its close button does, so the
/// library stores the open note and the reading place before the process ends.
/// One per process; the signals keep their default action without it.
class SessionEndCloser : public QObject {
    Q_OBJECT
public:
    explicit SessionEndCloser(QObject* parent = nullptr);
    /// From here on the signals no longer end the process: it is ending anyway.
    ~SessionEndCloser() noexcept override;

    /// Catches the signals from now on, before any closer (or even the
    /// application) exists: a signal caught early waits for the closer.
    static void catchSignals();

    /// Whether the signals are caught (false when the pipe could not be made).
    bool isActive() const { return m_notifier != nullptr; }

private:
    void closeWindows();

    QSocketNotifier* m_notifier = nullptr;
};
