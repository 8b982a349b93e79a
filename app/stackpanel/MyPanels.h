#pragma once

#include <QString>

#include <memory>

class MyStackMainPanel;

/// The registry of the main-panel singletons: one slot per panel that panel
/// switching manages, empty until the panel is first created.
class MyPanels {
public:
    std::shared_ptr<MyStackMainPanel> biblePanel;
    std::shared_ptr<MyStackMainPanel> bibleSearchPanel;
    std::shared_ptr<MyStackMainPanel> dictSearchPanel;
    std::shared_ptr<MyStackMainPanel> dictPanel;
    std::shared_ptr<MyStackMainPanel> notePanel;
    std::shared_ptr<MyStackMainPanel> mapPanel;
    std::shared_ptr<MyStackMainPanel> bookmarkPanel;
    std::shared_ptr<MyStackMainPanel> highlightPanel;

    /// The slot of a panel code ("BIBLE", "SEARCH", ...); null for other codes.
    std::shared_ptr<MyStackMainPanel>* slot(const QString& code);
    /// The panel of a code, or null.
    std::shared_ptr<MyStackMainPanel> get(const QString& code);

    /// The panel codes in the order of the registry.
    static const QStringList& codes();
    /// The class, route and root sub-panel class of a code; empty texts for other codes.
    static QString panelClassOf(const QString& code);
    static QString routeOf(const QString& code);
    static QString rootSubPanelOf(const QString& code);
};
