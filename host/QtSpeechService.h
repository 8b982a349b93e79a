/*
 * Declares the factory for speech engines; callers must expect null.
 */
#pragma once

#include "entry/NativeServices.h"

class QtSpeechService : public native::SpeechService {
public:
    std::unique_ptr<native::SpeechEngine> createEngine() override;
};
