#include "QtAudioPlayerService.h"

#include "QtAudioPlayer.h"

std::unique_ptr<native::AudioPlayer> QtAudioPlayerService::createPlayer() { return std::make_unique<QtAudioPlayer>(); }
