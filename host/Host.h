#pragma once

#include "entry/NativeServices.h"

#include <memory>

class MainHostWindow;
class QtAudioPlayerService;
class QtDeviceInfo;
class QtSpeechService;
class QtStandardFolders;
class QtFolderChooser;
class QtDisplayInfo;
class QtShare;
class QtKeyValueStore;
class QtClipboard;
class QtUrlOpener;
class QtKeepScreenOn;
class QtWindowControl;

/// The host side of the program: the main window and the native services,
/// handed to the application library's entry point.
class Host {
public:
    Host();
    ~Host() noexcept;

    /// Registers the services in their fixed order and runs App's entry point.
    /// Returns the entry point's result (0 on success).
    int start(native::EntryPoint entry);

    MainHostWindow& window() { return *m_window; }
    const native::Registry& registry() const { return m_registry; }

private:
    void registerServices();

    std::unique_ptr<MainHostWindow> m_window;
    std::unique_ptr<QtAudioPlayerService> m_audioPlayer;
    std::unique_ptr<QtDeviceInfo> m_deviceInfo;
    std::unique_ptr<QtSpeechService> m_speech;
    std::unique_ptr<QtStandardFolders> m_standardFolders;
    std::unique_ptr<QtFolderChooser> m_folderChooser;
    std::unique_ptr<QtDisplayInfo> m_displayInfo;
    std::unique_ptr<QtShare> m_share;
    std::unique_ptr<QtKeyValueStore> m_keyValueStore;
    std::unique_ptr<QtClipboard> m_clipboard;
    std::unique_ptr<QtUrlOpener> m_urlOpener;
    std::unique_ptr<QtKeepScreenOn> m_keepScreenOn;
    std::unique_ptr<QtWindowControl> m_windowControl;
    native::Registry m_registry;
};
