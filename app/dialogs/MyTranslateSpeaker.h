#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace native {
class SpeechEngine;
}

/// Reads a word aloud for the word-translate dialog with the platform's
/// speech synthesiser.
class MyTranslateSpeaker {
public:
    MyTranslateSpeaker();
    virtual ~MyTranslateSpeaker() noexcept;
    MyTranslateSpeaker(const MyTranslateSpeaker&) = delete;
    MyTranslateSpeaker& operator=(const MyTranslateSpeaker&) = delete;

    /// Prepares speech for the language code ("en"); a short message tells
    /// the user when the language is not offered. True when ready.
    virtual QCoro::Task<bool> initTTS(QString language);
    /// Speaks the text (HTML made plain first) in the language.
    virtual QCoro::Task<> speakTTS(QString language, QString text);
    virtual void stopPlay();

    /// Makes the dialog's player (MyTestSupport may replace it).
    static std::shared_ptr<MyTranslateSpeaker> create();

private:
    std::unique_ptr<native::SpeechEngine> m_engine;
};
