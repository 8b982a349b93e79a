/*
 * Hands out the host's services by looking each up by name in the registry last given to
 * setRegistry. Nothing is cached: each getter searches again, so a replaced registry takes effect
 * on the next call, and before one is set the getters return null.
 */
#include "entry/Native.h"

namespace {
native::Registry* g_registry = nullptr;

// The registry stores untyped pointers and casts them back to T, so T must be exactly the type
// whose pointer was registered under that name; a mismatch is not detected.
template <typename T>
T* lookup(const char* name)
{
    return g_registry ? g_registry->get<T>(name) : nullptr;
}
} // namespace

void Native::setRegistry(native::Registry* registry) { g_registry = registry; }
native::Registry* Native::registry() { return g_registry; }

native::AudioPlayerService* Native::audioPlayer() { return lookup<native::AudioPlayerService>(native::kAudioPlayer); }
native::DeviceInfo* Native::deviceInfo() { return lookup<native::DeviceInfo>(native::kDeviceInfo); }
native::SpeechService* Native::speech() { return lookup<native::SpeechService>(native::kSpeech); }
native::StandardFolders* Native::standardFolders() { return lookup<native::StandardFolders>(native::kStandardFolders); }
native::FolderChooser* Native::folderChooser() { return lookup<native::FolderChooser>(native::kFolderChooser); }
native::DisplayInfo* Native::displayInfo() { return lookup<native::DisplayInfo>(native::kDisplayInfo); }
native::Share* Native::share() { return lookup<native::Share>(native::kShare); }
native::KeyValueStore* Native::keyValueStore() { return lookup<native::KeyValueStore>(native::kKeyValueStore); }
native::Clipboard* Native::clipboard() { return lookup<native::Clipboard>(native::kClipboard); }
native::UrlOpener* Native::urlOpener() { return lookup<native::UrlOpener>(native::kUrlOpener); }
native::KeepScreenOn* Native::keepScreenOn() { return lookup<native::KeepScreenOn>(native::kKeepScreenOn); }
native::WindowControl* Native::windowControl() { return lookup<native::WindowControl>(native::kWindowControl); }
