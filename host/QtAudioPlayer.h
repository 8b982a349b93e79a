/*
 * Declares an audio player that owns its own Qt player and sound output.
 */
#pragma once

#include "entry/NativeServices.h"

class QAudioOutput;
class QMediaPlayer;

class QtAudioPlayer : public native::AudioPlayer {
    Q_OBJECT
public:
    QtAudioPlayer();
    ~QtAudioPlayer() noexcept override;

    bool setSource(const QString& path) override;
    void release() override;
    void resume() override;
    void pause() override;
    void stop() override;
    void seek(qint64 ms) override;
    qint64 position() const override;
    qint64 duration() const override;
    State state() const override;

private:
    /* m_player keeps a pointer to this output, so the output has to live longer; keep it declared
       first. */
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
};
