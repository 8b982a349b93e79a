#pragma once

#include <QString>

/// The source a Bible read-aloud driver reads from.
class MySelectedAudioBibleObj {
public:
    static constexpr int NONE = -100;
    static constexpr int SPEECH = -1;

    explicit MySelectedAudioBibleObj(int sourceId = NONE, const QString& descriptor = QString())
        : id(sourceId), descriptorCode(descriptor)
    {
    }

    /// NONE: not chosen yet; SPEECH: the speech generator; 1 or more: an audio Bible.
    int id = NONE;
    /// The audio-timing module of the audio Bible; empty for one file per chapter.
    QString descriptorCode;

    /// An audio Bible whose timing module gives each verse's place in its files.
    bool isMp3WithVerses() const { return id >= 1 && !descriptorCode.isEmpty(); }
    /// An audio Bible of one file per chapter, without verse times.
    bool isMp3WithChapters() const { return id >= 1 && descriptorCode.isEmpty(); }
};
