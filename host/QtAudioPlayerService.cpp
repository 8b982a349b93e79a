/*
 * Makes a separate player for each request and checks for sound output devices anew on each call.
 */
#include "QtAudioPlayerService.h"

#include "QtAudioPlayer.h"

#include <QAudioDevice>
#include <QMediaDevices>

std::unique_ptr<native::AudioPlayer> QtAudioPlayerService::createPlayer() { return std::make_unique<QtAudioPlayer>(); }

bool QtAudioPlayerService::hasAudioOutput() const { return !QMediaDevices::audioOutputs().isEmpty(); }
