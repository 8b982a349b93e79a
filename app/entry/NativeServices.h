#pragma once
// The native services the host provides to the application library.
//
// This header is shared by the host executable and libApp.so; it holds only
// abstract interfaces and the registry, so neither side links the other's code.
// The host owns every service object; App keeps non-owning pointers. Objects a
// factory operation returns (a player, a speech handle) belong to the caller.

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QWidget;

namespace native {

/// Plays one local audio file at a time.
class AudioPlayer : public QObject {
    Q_OBJECT
public:
    enum class State { Stopped, Playing, Paused };
    ~AudioPlayer() noexcept override = default;

    /// Loads a local file; false when it cannot be opened.
    virtual bool setSource(const QString& path) = 0;
    /// Releases the current file, if any.
    virtual void release() = 0;
    virtual void resume() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void seek(qint64 ms) = 0;
    /// Position in ms; 0 when nothing is loaded.
    virtual qint64 position() const = 0;
    /// Length of the loaded file in ms; 0 or less when the platform reports none.
    virtual qint64 duration() const = 0;
    virtual State state() const = 0;
    bool isPlaying() const { return state() == State::Playing; }

Q_SIGNALS:
    void stateChanged(native::AudioPlayer::State state);
    void completed();
    void errorOccurred(const QString& message);
};

class AudioPlayerService {
public:
    virtual ~AudioPlayerService() noexcept = default;
    /// A new player owned by the caller; null when no audio output exists.
    virtual std::unique_ptr<AudioPlayer> createPlayer() = 0;
    /// Whether the system has a device to play sound on (players and speech alike).
    virtual bool hasAudioOutput() const = 0;
};

/// One handle of the speech synthesiser: it keeps the language last set on it.
class SpeechEngine : public QObject {
    Q_OBJECT
public:
    ~SpeechEngine() noexcept override = default;
    /// Names of the languages offered, as "en-US", "hu-HU", ...
    virtual QStringList languages() const = 0;
    /// False when the language is not offered.
    virtual bool setLanguage(const QString& language) = 0;
    virtual void speak(const QString& text) = 0;
    virtual void stop() = 0;

Q_SIGNALS:
    void started();
    void completed();
};

class SpeechService {
public:
    virtual ~SpeechService() noexcept = default;
    /// A new handle owned by the caller; null when no synthesiser exists.
    virtual std::unique_ptr<SpeechEngine> createEngine() = 0;
};

class DeviceInfo {
public:
    virtual ~DeviceInfo() noexcept = default;
    /// A stable identifier of this machine: a hash, never the raw system id.
    virtual QString machineId() const = 0;
    virtual QString computerName() const = 0;
};

class StandardFolders {
public:
    virtual ~StandardFolders() noexcept = default;
    /// The user's documents folder, the parent of the data directory.
    virtual QString documentsFolder() const = 0;
};

/// Asks the user for a folder without blocking the event loop.
class FolderChooser : public QObject {
    Q_OBJECT
public:
    ~FolderChooser() noexcept override = default;
    /// Opens the chooser; the answer arrives as folderChosen.
    virtual void chooseFolder(const QString& title, const QString& startFolder) = 0;

Q_SIGNALS:
    /// The chosen folder, or an empty text when the user cancelled.
    void folderChosen(const QString& path);
};

class DisplayInfo {
public:
    virtual ~DisplayInfo() noexcept = default;
    /// Available geometry of every display, the primary first.
    virtual std::vector<QRectF> displays() const = 0;
    virtual QPointF cursorPosition() const = 0;
};

class Share {
public:
    virtual ~Share() noexcept = default;
    virtual void shareText(const QString& text, const QString& subject) = 0;
    virtual void shareFiles(const QStringList& paths, const QString& subject, const QString& body) = 0;
};

/// The one text setting kept outside the data directory ("DATA_DIR_MODE").
class KeyValueStore {
public:
    virtual ~KeyValueStore() noexcept = default;
    /// The stored text, or defaultValue when nothing is stored.
    virtual QString getString(const QString& key, const QString& defaultValue) const = 0;
    virtual void setString(const QString& key, const QString& value) = 0;
};

class Clipboard {
public:
    virtual ~Clipboard() noexcept = default;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
};

class UrlOpener {
public:
    virtual ~UrlOpener() noexcept = default;
    /// Opens an http, https or mailto URL in the default program; false for any other.
    virtual bool openUrl(const QString& url) = 0;
};

class KeepScreenOn {
public:
    virtual ~KeepScreenOn() noexcept = default;
    virtual void setKeepScreenOn(bool on) = 0;
    virtual bool isKeepScreenOn() const = 0;
};

/// The desktop window the program runs in.
class WindowControl : public QObject {
    Q_OBJECT
public:
    struct Options {
        QSizeF size;
        bool center = false;
    };
    ~WindowControl() noexcept override = default;

    virtual void ensureInitialized() = 0;
    /// Prepares the window with the options, then runs the action; the window
    /// stays hidden until the action (or a later call) shows it.
    virtual void waitUntilReadyToShow(const Options& options, const std::function<void()>& action) = 0;
    virtual void setSize(const QSizeF& size) = 0;
    virtual void setPosition(const QPointF& position) = 0;
    virtual void maximize() = 0;
    virtual bool isMaximized() const = 0;
    virtual void setFullScreen(bool on) = 0;
    virtual bool isFullScreen() const = 0;
    virtual void show() = 0;
    virtual void focus() = 0;
    virtual bool isVisible() const = 0;
    virtual void setTitle(const QString& title) = 0;
    virtual QPointF position() const = 0;
    /// Frame bounds in logical pixels.
    virtual QRectF bounds() const = 0;
    /// The window's content area, where App places its screens.
    virtual QWidget* contentParent() = 0;
    virtual void close() = 0;

Q_SIGNALS:
    void moved();
    void resized();
    void maximized();
    void unmaximized();
    /// The window is about to close; listeners save their state now.
    void closing();
};

/// The services in the order the host registered them, looked up by name.
class Registry {
public:
    void add(const char* name, void* service) { m_entries.emplace_back(name, service); }

    template <typename T>
    T* get(const char* name) const
    {
        for (const auto& [n, s] : m_entries)
            if (qstrcmp(n, name) == 0)
                return static_cast<T*>(s);
        return nullptr;
    }

    std::vector<const char*> names() const
    {
        std::vector<const char*> out;
        for (const auto& e : m_entries)
            out.push_back(e.first);
        return out;
    }

private:
    std::vector<std::pair<const char*, void*>> m_entries;
};

// Service names, in the order the host registers them.
inline constexpr const char* kAudioPlayer = "audio_player";
inline constexpr const char* kDeviceInfo = "device_info";
inline constexpr const char* kSpeech = "text_to_speech";
inline constexpr const char* kStandardFolders = "standard_folders";
inline constexpr const char* kFolderChooser = "folder_chooser";
inline constexpr const char* kDisplayInfo = "display_info";
inline constexpr const char* kShare = "share";
inline constexpr const char* kKeyValueStore = "key_value_store";
inline constexpr const char* kClipboard = "clipboard";
inline constexpr const char* kUrlOpener = "url_launcher";
inline constexpr const char* kKeepScreenOn = "keep_screen_on";
inline constexpr const char* kWindowControl = "window_manager";

/// Name of App's entry point: int lumenverse_app_main(native::Registry*).
inline constexpr const char* kEntryPoint = "lumenverse_app_main";
using EntryPoint = int (*)(Registry*);

} // namespace native
