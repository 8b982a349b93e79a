/*
 * Builds the main window and the Qt services, lists them in a registry and hands that registry to
 * the application's entry point. The objects are owned here, and the registry is given plain
 * pointers to them, so the Host has to outlive whatever uses them. Two services also hold on to
 * the window, which ties its creation and destruction to theirs.
 */
#include "Host.h"

#include "MainHostWindow.h"
#include "QtAudioPlayerService.h"
#include "QtClipboard.h"
#include "QtDeviceInfo.h"
#include "QtDisplayInfo.h"
#include "QtFolderChooser.h"
#include "QtKeepScreenOn.h"
#include "QtKeyValueStore.h"
#include "QtShare.h"
#include "QtSpeechService.h"
#include "QtStandardFolders.h"
#include "QtUrlOpener.h"
#include "QtWindowControl.h"

// C++ initialises members in the order the class declares them, not in the order of this list.
// m_window has to stay declared ahead of m_folderChooser and m_windowControl, which already use it
// here.
Host::Host()
    : m_window(std::make_unique<MainHostWindow>()),
      m_audioPlayer(std::make_unique<QtAudioPlayerService>()),
      m_deviceInfo(std::make_unique<QtDeviceInfo>()),
      m_speech(std::make_unique<QtSpeechService>()),
      m_standardFolders(std::make_unique<QtStandardFolders>()),
      m_folderChooser(std::make_unique<QtFolderChooser>(m_window.get())),
      m_displayInfo(std::make_unique<QtDisplayInfo>()),
      m_share(std::make_unique<QtShare>()),
      m_keyValueStore(std::make_unique<QtKeyValueStore>()),
      m_clipboard(std::make_unique<QtClipboard>()),
      m_urlOpener(std::make_unique<QtUrlOpener>()),
      m_keepScreenOn(std::make_unique<QtKeepScreenOn>()),
      m_windowControl(std::make_unique<QtWindowControl>(*m_window))
{
}

// The window goes first: App's screens inside it may still call the services
// while they are destroyed.
Host::~Host() noexcept { m_window.reset(); }

void Host::registerServices()
{
    // The cast settles which interface type add() receives while the concrete class is still
    // known, and adjusts the address if the interface is not at the start of the object.
    m_registry.add(native::kAudioPlayer, static_cast<native::AudioPlayerService*>(m_audioPlayer.get()));
    m_registry.add(native::kDeviceInfo, static_cast<native::DeviceInfo*>(m_deviceInfo.get()));
    m_registry.add(native::kSpeech, static_cast<native::SpeechService*>(m_speech.get()));
    m_registry.add(native::kStandardFolders, static_cast<native::StandardFolders*>(m_standardFolders.get()));
    m_registry.add(native::kFolderChooser, static_cast<native::FolderChooser*>(m_folderChooser.get()));
    m_registry.add(native::kDisplayInfo, static_cast<native::DisplayInfo*>(m_displayInfo.get()));
    m_registry.add(native::kShare, static_cast<native::Share*>(m_share.get()));
    m_registry.add(native::kKeyValueStore, static_cast<native::KeyValueStore*>(m_keyValueStore.get()));
    m_registry.add(native::kClipboard, static_cast<native::Clipboard*>(m_clipboard.get()));
    m_registry.add(native::kUrlOpener, static_cast<native::UrlOpener*>(m_urlOpener.get()));
    m_registry.add(native::kKeepScreenOn, static_cast<native::KeepScreenOn*>(m_keepScreenOn.get()));
    m_registry.add(native::kWindowControl, static_cast<native::WindowControl*>(m_windowControl.get()));
}

int Host::start(native::EntryPoint entry)
{
    // The entry point gets the registry's address and may look services up at once, so they are
    // registered first.
    registerServices();
    // A null entry point gives 1, which a caller cannot mistake for the 0 of success.
    return entry ? entry(&m_registry) : 1;
}
