/*
 * Plays one local audio file at a time through QMediaPlayer and presents it as a
 * native::AudioPlayer. setSource() chooses the file, the transport calls go straight to the Qt
 * player, and state changes, the end of the media and errors come back as signals. Times are in
 * milliseconds.
 */
#include "QtAudioPlayer.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

QtAudioPlayer::QtAudioPlayer()
    : m_output(std::make_unique<QAudioOutput>()), m_player(std::make_unique<QMediaPlayer>())
{
    m_player->setAudioOutput(m_output.get());
    // Sends state() rather than Qt's own value, so listeners and callers get the same mapping.
    connect(m_player.get(), &QMediaPlayer::playbackStateChanged, this, [this] { Q_EMIT stateChanged(state()); });
    // Loading, buffering and the other statuses are dropped; only reaching the end counts as
    // completed.
    connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia)
            Q_EMIT completed();
    });
    connect(m_player.get(), &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& message) { Q_EMIT errorOccurred(message); });
}

QtAudioPlayer::~QtAudioPlayer() noexcept
{
    // The player refers to the output; it goes first.
    m_player.reset();
}

bool QtAudioPlayer::setSource(const QString& path)
{
    // A missing file or a folder is refused before the player is touched, so the previous source
    // stays. True does not promise that the file can be decoded: such a failure arrives later
    // through errorOccurred.
    if (!QFileInfo(path).isFile())
        return false;
    m_player->setSource(QUrl::fromLocalFile(path));
    return true;
}

// An empty URL makes the player drop its current media.
void QtAudioPlayer::release() { m_player->setSource(QUrl()); }
void QtAudioPlayer::resume() { m_player->play(); }
void QtAudioPlayer::pause() { m_player->pause(); }
void QtAudioPlayer::stop() { m_player->stop(); }
void QtAudioPlayer::seek(qint64 ms) { m_player->setPosition(ms); }
qint64 QtAudioPlayer::position() const { return m_player->position(); }
qint64 QtAudioPlayer::duration() const { return m_player->duration(); }

native::AudioPlayer::State QtAudioPlayer::state() const
{
    switch (m_player->playbackState()) {
    case QMediaPlayer::PlayingState:
        return State::Playing;
    case QMediaPlayer::PausedState:
        return State::Paused;
    default:
        return State::Stopped;
    }
}
