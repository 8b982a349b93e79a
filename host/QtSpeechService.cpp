/*
 * Creates a new speech engine, or returns null when Qt offers no text-to-speech engine.
 */
#include "QtSpeechService.h"

#include "QtSpeechEngine.h"

#include <QTextToSpeech>

std::unique_ptr<native::SpeechEngine> QtSpeechService::createEngine()
{
    if (QTextToSpeech::availableEngines().isEmpty())
        return nullptr;
    return std::make_unique<QtSpeechEngine>();
}
