/*
 * Reads text aloud through a speech engine that the first initTTS creates and later calls reuse.
 * initTTS has to come first, as it also picks the voice; speakTTS and stopPlay do nothing while
 * there is no engine.
 */
#include "dialogs/MyTranslateSpeaker.h"

#include "entry/Native.h"
#include "util/MyException.h"
#include "util/MyTestSupport.h"
#include "util/MyUtil.h"

MyTranslateSpeaker::MyTranslateSpeaker() = default;

MyTranslateSpeaker::~MyTranslateSpeaker() noexcept = default;

std::shared_ptr<MyTranslateSpeaker> MyTranslateSpeaker::create()
{
    if (const auto& make = MyTestSupport::get().makeTranslateSpeaker)
        return make();
    return std::make_shared<MyTranslateSpeaker>();
}

QCoro::Task<bool> MyTranslateSpeaker::initTTS(QString language)
{
    if (!m_engine) {
        native::SpeechService* service = Native::speech();
        if (service)
            m_engine = service->createEngine();
        if (!m_engine)
            throw MyException(MyUtil::fordit2(QStringLiteral("Speech synthesis is not available")));
    }
    // The synthesiser names its voices "en-US", "hu-HU"; any region will do.
    const QString code = language.toLower();
    // The code matches alone or followed by a region, so "en" takes "en-US" or "en_GB" but not
    // "eng". When the engine refuses a matching name, the loop goes on to the next one.
    for (const QString& name : m_engine->languages()) {
        const QString lower = name.toLower();
        if (lower == code || lower.startsWith(code + QLatin1Char('-')) || lower.startsWith(code + QLatin1Char('_'))) {
            if (m_engine->setLanguage(name))
                co_return true;
        }
    }
    MyUtil::myToast(MyUtil::fordit2(QStringLiteral("This language is not available for reading")) +
                    QStringLiteral(": ") + language);
    co_return false;
}

QCoro::Task<> MyTranslateSpeaker::speakTTS(QString language, QString text)
{
    // The voice stays the one that initTTS set.
    Q_UNUSED(language);
    if (!m_engine)
        co_return;
    m_engine->speak(MyUtil::htmlToPlain(text));
}

void MyTranslateSpeaker::stopPlay()
{
    if (m_engine)
        m_engine->stop();
}
