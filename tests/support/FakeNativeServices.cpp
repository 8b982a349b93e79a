/*
 * Test doubles that record requests in lists or fields and turn test-driven changes into the
 * signals a real service would send. The player and speech services give ownership to the caller
 * but keep plain pointers, so a test can steer the very object the program uses.
 * FakeNativeServices ties the fakes together: its constructor fills one registry and then installs
 * it, and its destructor uninstalls it before the members go.
 */
#include "support/FakeNativeServices.h"

#include "mp3/MyPlayMp3.h"
#include "entry/Native.h"

#include <QTimer>

bool FakeAudioPlayer::setSource(const QString& path)
{
    calls << QStringLiteral("setSource ") + path;
    source = path;
    m_position = 0;
    m_duration = m_durations->value(path, 0);
    // A failed source still leaves the path, its duration and a zero position set. The state is
    // untouched either way, so no signal goes out.
    return !failSource;
}

void FakeAudioPlayer::release()
{
    calls << QStringLiteral("release");
    source.clear();
    m_duration = 0;
    m_position = 0;
    // Last, so a listener of stateChanged already finds the source, duration and position cleared.
    setState(State::Stopped);
}

void FakeAudioPlayer::resume()
{
    calls << QStringLiteral("resume");
    // A refusal is silent: the state stays as it was and no signal tells the caller.
    if (!refuseToPlay && !source.isEmpty())
        setState(State::Playing);
}

void FakeAudioPlayer::pause()
{
    calls << QStringLiteral("pause");
    if (m_state == State::Playing)
        setState(State::Paused);
}

void FakeAudioPlayer::stop()
{
    calls << QStringLiteral("stop");
    m_position = 0;
    setState(State::Stopped);
}

void FakeAudioPlayer::seek(qint64 ms)
{
    calls << QStringLiteral("seek %1").arg(ms);
    m_position = ms;
}

void FakeAudioPlayer::advance(qint64 ms)
{
    if (m_state != State::Playing)
        return;
    m_position += ms;
    // With a duration of 1000 and a position of 900, advance(200) ends at 1000, not 1100. A
    // duration of 0 means none is known, and such a file plays on without an end.
    if (m_duration > 0 && m_position >= m_duration) {
        m_position = m_duration;
        setState(State::Stopped);
        // Sent after the change to Stopped, so a listener sees the final state. stop() and
        // release() do not send it.
        Q_EMIT completed();
    }
}

void FakeAudioPlayer::setState(State s)
{
    if (s == m_state)
        return;
    m_state = s;
    Q_EMIT stateChanged(s);
}

std::unique_ptr<native::AudioPlayer> FakeAudioPlayerService::createPlayer()
{
    if (failToCreate)
        return nullptr;
    // The player looks durations up through this pointer at each setSource, so entries added later
    // still count and the service must outlive its players.
    auto player = std::make_unique<FakeAudioPlayer>(&durations);
    // A plain pointer without ownership, valid only as long as the caller keeps the player.
    players.push_back(player.get());
    return player;
}

bool FakeSpeechEngine::setLanguage(const QString& l)
{
    ++setLanguageCalls;
    // "EN-us" matches "en-US" and is then stored as the caller spelled it. A rejected language
    // leaves the previous one in place, though the call has been counted.
    if (!m_languages->contains(l, Qt::CaseInsensitive))
        return false;
    language = l;
    return true;
}

void FakeSpeechEngine::speak(const QString& text)
{
    spoken << text;
    speaking = true;
    Q_EMIT started();
}

void FakeSpeechEngine::stop()
{
    if (!speaking)
        return;
    // Cleared before the signal, so a listener that calls speak() from completed() keeps its new
    // utterance marked as speaking.
    speaking = false;
    Q_EMIT completed();
}

void FakeSpeechEngine::finish() { stop(); }

std::unique_ptr<native::SpeechEngine> FakeSpeechService::createEngine()
{
    if (failToCreate)
        return nullptr;
    auto engine = std::make_unique<FakeSpeechEngine>(&languages);
    engines.push_back(engine.get());
    return engine;
}

void FakeFolderChooser::chooseFolder(const QString& title, const QString&)
{
    titles << title;
    QString answer;
    // The answer is taken now but delivered from the event loop, so two quick calls get their
    // answers in order. With nothing queued the answer is an empty string, a cancelled choice.
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    QTimer::singleShot(0, this, [this, answer] { Q_EMIT folderChosen(answer); });
}

FakeWindowControl::FakeWindowControl() { m_content.setObjectName(QStringLiteral("content")); }
FakeWindowControl::~FakeWindowControl() noexcept = default;

void FakeWindowControl::waitUntilReadyToShow(const Options& options, const std::function<void()>& action)
{
    calls << QStringLiteral("waitUntilReadyToShow %1x%2%3")
                 .arg(options.size.width())
                 .arg(options.size.height())
                 .arg(options.center ? QStringLiteral(" centred") : QString());
    lastOptions = options;
    geometry.setSize(options.size);
    if (options.center && !displayArea.isEmpty()) {
        // An 800x600 window in a 1920x1080 area gets its centre at 960,540 and so its top left
        // corner at 560,240.
        QRectF g = geometry;
        g.moveCenter(displayArea.center());
        geometry = g;
    }
    // Runs before this method returns, when the new geometry is already in place.
    if (action)
        action();
}

void FakeWindowControl::setSize(const QSizeF& size)
{
    calls << QStringLiteral("setSize %1x%2").arg(size.width()).arg(size.height());
    geometry.setSize(size);
}

void FakeWindowControl::setPosition(const QPointF& p)
{
    calls << QStringLiteral("setPosition %1,%2").arg(p.x()).arg(p.y());
    geometry.moveTopLeft(p);
}

void FakeWindowControl::maximize()
{
    calls << QStringLiteral("maximize");
    maximizedState = true;
}

void FakeWindowControl::show()
{
    calls << QStringLiteral("show");
    visible = true;
}

void FakeWindowControl::close()
{
    calls << QStringLiteral("close");
    // Listeners run while the window still counts as visible and can read its last geometry.
    Q_EMIT closing();
    visible = false;
}

void FakeWindowControl::userSetGeometry(const QRectF& g)
{
    // Both comparisons need the old geometry, and both signals come after the new one is stored.
    // Going from 0,0 800x600 to 10,0 800x600 sends moved() alone; setSize() and setPosition() send
    // neither.
    const bool movedNow = g.topLeft() != geometry.topLeft();
    const bool resizedNow = g.size() != geometry.size();
    geometry = g;
    if (movedNow)
        Q_EMIT moved();
    if (resizedNow)
        Q_EMIT resized();
}

void FakeWindowControl::userMaximize(bool on)
{
    if (on == maximizedState)
        return;
    maximizedState = on;
    if (on)
        Q_EMIT maximized();
    else
        Q_EMIT unmaximized();
}

// The speech handles are shared by the whole process: drop them with each set of
// fakes so no test reaches an engine of the test before it.
FakeNativeServices::FakeNativeServices()
{
    MyPlayMp3::releaseTTS();
    standardFolders.documents = documents.path();
    registry.add(native::kAudioPlayer, static_cast<native::AudioPlayerService*>(&audioPlayer));
    registry.add(native::kDeviceInfo, static_cast<native::DeviceInfo*>(&deviceInfo));
    registry.add(native::kSpeech, static_cast<native::SpeechService*>(&speech));
    registry.add(native::kStandardFolders, static_cast<native::StandardFolders*>(&standardFolders));
    registry.add(native::kFolderChooser, static_cast<native::FolderChooser*>(&folderChooser));
    registry.add(native::kDisplayInfo, static_cast<native::DisplayInfo*>(&displayInfo));
    registry.add(native::kShare, static_cast<native::Share*>(&share));
    registry.add(native::kKeyValueStore, static_cast<native::KeyValueStore*>(&keyValueStore));
    registry.add(native::kClipboard, static_cast<native::Clipboard*>(&clipboard));
    registry.add(native::kUrlOpener, static_cast<native::UrlOpener*>(&urlOpener));
    registry.add(native::kKeepScreenOn, static_cast<native::KeepScreenOn*>(&keepScreenOn));
    registry.add(native::kWindowControl, static_cast<native::WindowControl*>(&windowControl));
    // Installed last, once the services above have been added.
    Native::setRegistry(&registry);
}

FakeNativeServices::~FakeNativeServices()
{
    // Done while the members still live: speech engines point into the language list of speech,
    // and the installed registry is a member too.
    MyPlayMp3::releaseTTS();
    Native::setRegistry(nullptr);
}
