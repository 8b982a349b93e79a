#pragma once
// Fakes of every native service, registered the way the host registers the
// real ones. Each records what App asked of it; time-driven fakes move only
// when a test advances them.

#include "entry/NativeServices.h"
#include "entry/ReportingUrlOpener.h"

#include <QHash>
#include <QRectF>
#include <QStringList>
#include <QTimer>
#include <QTemporaryDir>
#include <QWidget>

#include <deque>

class FakeAudioPlayer : public native::AudioPlayer {
    Q_OBJECT
public:
    /// Durations by file path; files not named here have no duration.
    explicit FakeAudioPlayer(const QHash<QString, qint64>* durations) : m_durations(durations) {}

    bool setSource(const QString& path) override;
    void release() override;
    void resume() override;
    void pause() override;
    void stop() override;
    void seek(qint64 ms) override;
    qint64 position() const override { return m_position; }
    qint64 duration() const override { return m_duration; }
    State state() const override { return m_state; }

    /// Moves the playing position on by ms; ends the file at its duration.
    void advance(qint64 ms);

    QString source;
    QStringList calls;
    /// A player that never starts, as for a file the platform cannot play.
    bool refuseToPlay = false;
    /// The file cannot even be opened: setSource fails.
    bool failSource = false;

private:
    void setState(State s);
    const QHash<QString, qint64>* m_durations;
    qint64 m_position = 0;
    qint64 m_duration = 0;
    State m_state = State::Stopped;
};

class FakeAudioPlayerService : public native::AudioPlayerService {
public:
    std::unique_ptr<native::AudioPlayer> createPlayer() override;
    bool hasAudioOutput() const override { return audioOutput; }
    QHash<QString, qint64> durations;
    bool audioOutput = true;
    std::vector<FakeAudioPlayer*> players;
    bool failToCreate = false;
};

class FakeSpeechEngine : public native::SpeechEngine {
    Q_OBJECT
public:
    explicit FakeSpeechEngine(const QStringList* languages) : m_languages(languages) {}
    QStringList languages() const override { return *m_languages; }
    bool setLanguage(const QString& language) override;
    void speak(const QString& text) override;
    void stop() override;
    /// Ends the current utterance as the synthesiser would.
    void finish();

    QString language;
    QStringList spoken;
    int setLanguageCalls = 0;
    bool speaking = false;

private:
    const QStringList* m_languages;
};

class FakeSpeechService : public native::SpeechService {
public:
    std::unique_ptr<native::SpeechEngine> createEngine() override;
    QStringList languages{QStringLiteral("en-US"), QStringLiteral("hu-HU"), QStringLiteral("de-DE")};
    std::vector<FakeSpeechEngine*> engines;
    bool failToCreate = false;
};

class FakeDeviceInfo : public native::DeviceInfo {
public:
    QString machineId() const override { return id; }
    QString computerName() const override { return name; }
    QString id = QStringLiteral("0123456789abcdef0123456789abcdef");
    QString name = QStringLiteral("test-computer");
};

class FakeStandardFolders : public native::StandardFolders {
public:
    QString documentsFolder() const override { return documents; }
    QString documents;
};

class FakeFolderChooser : public native::FolderChooser {
    Q_OBJECT
public:
    /// Answers with the next queued folder (empty: cancelled), after the call returns.
    void chooseFolder(const QString& title, const QString& startFolder) override;
    std::deque<QString> answers;
    QStringList titles;
};

class FakeDisplayInfo : public native::DisplayInfo {
public:
    std::vector<QRectF> displays() const override { return screens; }
    QPointF cursorPosition() const override { return cursor; }
    std::vector<QRectF> screens{QRectF(0, 0, 1920, 1080)};
    QPointF cursor{100, 100};
};

class FakeShare : public native::Share {
public:
    struct Shared {
        QString text;
        QStringList files;
        QString subject;
        QString body;
    };
    void shareText(const QString& text, const QString& subject) override { shared.push_back({text, {}, subject, {}}); }
    void shareFiles(const QStringList& paths, const QString& subject, const QString& body) override
    {
        shared.push_back({{}, paths, subject, body});
    }
    std::vector<Shared> shared;
};

class FakeKeyValueStore : public native::KeyValueStore {
public:
    QString getString(const QString& key, const QString& defaultValue) const override
    {
        return values.value(key, defaultValue);
    }
    void setString(const QString& key, const QString& value) override { values.insert(key, value); }
    QHash<QString, QString> values;
};

class FakeClipboard : public native::Clipboard {
public:
    QString text() const override { return content; }
    void setText(const QString& text) override { content = text; }
    QString content;
};

class FakeUrlOpener : public native::ReportingUrlOpener {
public:
    using ReportingUrlOpener::openUrl;
    bool openUrl(const QString& url, std::function<void()> failed) override
    {
        opened << url;
        if (outcome == Outcome::FailsLater && failed)
            QTimer::singleShot(0, std::move(failed));
        return outcome != Outcome::Refuses;
    }
    /// What the desktop does with an address: opens it, has no way to, or tries and fails (no browser).
    enum class Outcome { Opens, Refuses, FailsLater } outcome = Outcome::Opens;
    QStringList opened;
};

class FakeKeepScreenOn : public native::KeepScreenOn {
public:
    void setKeepScreenOn(bool keep) override { on = keep; }
    bool isKeepScreenOn() const override { return on; }
    bool on = false;
};

/// A window control over a plain hidden widget, with its geometry kept in
/// fields so tests see exactly what App asked for.
class FakeWindowControl : public native::WindowControl {
    Q_OBJECT
public:
    FakeWindowControl();
    ~FakeWindowControl() noexcept override;

    void ensureInitialized() override { calls << QStringLiteral("ensureInitialized"); }
    void waitUntilReadyToShow(const Options& options, const std::function<void()>& action) override;
    void setSize(const QSizeF& size) override;
    void setPosition(const QPointF& position) override;
    void maximize() override;
    bool isMaximized() const override { return maximizedState; }
    void setFullScreen(bool on) override { fullScreen = on; }
    bool isFullScreen() const override { return fullScreen; }
    void show() override;
    void focus() override { calls << QStringLiteral("focus"); }
    bool isVisible() const override { return visible; }
    void setTitle(const QString& t) override { title = t; }
    QPointF position() const override { return geometry.topLeft(); }
    QRectF bounds() const override { return geometry; }
    QWidget* contentParent() override { return &m_content; }
    void close() override;

    /// The user moves or resizes the window.
    void userSetGeometry(const QRectF& g);
    void userMaximize(bool on);

    QStringList calls;
    QRectF geometry{0, 0, 800, 600};
    QString title;
    bool visible = false;
    bool maximizedState = false;
    bool fullScreen = false;
    Options lastOptions;
    QRectF displayArea{0, 0, 1920, 1080};

private:
    QWidget m_content;
};

/// Every fake, registered in the host's order and installed as App's services
/// for the fixture's lifetime. The documents folder is a fresh temporary folder.
class FakeNativeServices {
public:
    FakeNativeServices();
    ~FakeNativeServices();

    native::Registry registry;
    QTemporaryDir documents;

    FakeAudioPlayerService audioPlayer;
    FakeDeviceInfo deviceInfo;
    FakeSpeechService speech;
    FakeStandardFolders standardFolders;
    FakeFolderChooser folderChooser;
    FakeDisplayInfo displayInfo;
    FakeShare share;
    FakeKeyValueStore keyValueStore;
    FakeClipboard clipboard;
    FakeUrlOpener urlOpener;
    FakeKeepScreenOn keepScreenOn;
    FakeWindowControl windowControl;
};
