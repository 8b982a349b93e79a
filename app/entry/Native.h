#pragma once

#include "entry/NativeServices.h"

/// App's view of the host's native services. Every getter returns null when the
/// host registered no such service; the pointers are borrowed from the host.
class Native {
public:
    static void setRegistry(native::Registry* registry);
    static native::Registry* registry();

    static native::AudioPlayerService* audioPlayer();
    static native::DeviceInfo* deviceInfo();
    static native::SpeechService* speech();
    static native::StandardFolders* standardFolders();
    static native::FolderChooser* folderChooser();
    static native::DisplayInfo* displayInfo();
    static native::Share* share();
    static native::KeyValueStore* keyValueStore();
    static native::Clipboard* clipboard();
    static native::UrlOpener* urlOpener();
    static native::KeepScreenOn* keepScreenOn();
    static native::WindowControl* windowControl();
};
