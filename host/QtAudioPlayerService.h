#pragma once

#include "entry/NativeServices.h"

/// Audio players over Qt Multimedia.
class QtAudioPlayerService : public native::AudioPlayerService {
public:
    std::unique_ptr<native::AudioPlayer> createPlayer() override;
    bool hasAudioOutput() const override;
};
