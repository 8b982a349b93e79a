/*
 * Declares a speech engine that owns its QTextToSpeech object and forwards calls to it.
 */
#pragma once

#include "entry/NativeServices.h"

class QTextToSpeech;

/// One speech handle over Qt TextToSpeech.
class QtSpeechEngine : public native::SpeechEngine {
    Q_OBJECT
public:
    QtSpeechEngine();
    ~QtSpeechEngine() noexcept override;

    QStringList languages() const override;
    // Accepts hyphen or underscore and either letter case; false means no locale matched.
    bool setLanguage(const QString& language) override;
    void speak(const QString& text) override;
    void stop() override;

private:
    std::unique_ptr<QTextToSpeech> m_tts;
    // Makes started and completed alternate, even when Qt passes through several silent states in
    // a row.
    bool m_speaking = false;
};
