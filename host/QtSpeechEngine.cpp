/*
 * Speaks text through QTextToSpeech and reduces its states to started and completed. Language
 * codes leave here with hyphens while Qt's locale names use underscores, so both are brought to
 * one form before they are compared.
 */
#include "QtSpeechEngine.h"

#include <QTextToSpeech>

QtSpeechEngine::QtSpeechEngine() : m_tts(std::make_unique<QTextToSpeech>())
{
    connect(m_tts.get(), &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
        // Leaving the Speaking state counts as completed whatever the cause: the text ended,
        // stop() was called or an error came up.
        if (state == QTextToSpeech::Speaking && !m_speaking) {
            m_speaking = true;
            Q_EMIT started();
        } else if (state != QTextToSpeech::Speaking && m_speaking) {
            m_speaking = false;
            Q_EMIT completed();
        }
    });
}

QtSpeechEngine::~QtSpeechEngine() noexcept = default;

QStringList QtSpeechEngine::languages() const
{
    QStringList out;
    for (const QLocale& locale : m_tts->availableLocales())
        out << locale.name().replace(QLatin1Char('_'), QLatin1Char('-'));
    return out;
}

bool QtSpeechEngine::setLanguage(const QString& language)
{
    const QString wanted = QString(language).replace(QLatin1Char('_'), QLatin1Char('-')).toLower();
    const auto locales = m_tts->availableLocales();
    // Exact names are tried over the whole list first, so a full code is not lost to a mere prefix
    // match earlier in it.
    for (const QLocale& locale : locales) {
        if (locale.name().replace(QLatin1Char('_'), QLatin1Char('-')).toLower() == wanted) {
            m_tts->setLocale(locale);
            return true;
        }
    }
    // Takes the first locale that begins with the wanted code: "DE" becomes "de", and "de_DE"
    // becomes "de-de", which starts with it. If this fails too, the current locale stays.
    for (const QLocale& locale : locales) {
        if (locale.name().replace(QLatin1Char('_'), QLatin1Char('-')).toLower().startsWith(wanted)) {
            m_tts->setLocale(locale);
            return true;
        }
    }
    return false;
}

void QtSpeechEngine::speak(const QString& text) { m_tts->say(text); }

void QtSpeechEngine::stop() { m_tts->stop(); }
