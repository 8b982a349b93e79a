#pragma once

#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

class MyStackMainPanel;
class MyStackSubPanelInterface;

/// Where the main panels and sub-panels of the later subsystems come from:
/// each subsystem registers the creators of its classes; a class nobody has
/// registered yet gets a placeholder, so the shell runs before they exist.
class MyPanelFactory {
public:
    using PanelCreator = std::function<std::shared_ptr<MyStackMainPanel>()>;
    using SubPanelCreator =
        std::function<std::shared_ptr<MyStackSubPanelInterface>(MyStackMainPanel* mainPanel, const QVariantList& args)>;

    static void registerPanel(const QString& className, PanelCreator creator);
    static void registerSubPanel(const QString& className, SubPanelCreator creator);
    /// Forgets every registration (tests).
    static void clear();
    /// Whether a subsystem registered that sub-panel class (else a placeholder stands for it).
    static bool hasSubPanel(const QString& className);

    /// A new main panel of the class (registered, else a placeholder).
    static std::shared_ptr<MyStackMainPanel> createPanel(const QString& className);
    /// A new sub-panel of the class for the main panel (registered, else a placeholder).
    static std::shared_ptr<MyStackSubPanelInterface> createSubPanel(const QString& className, MyStackMainPanel* mainPanel,
                                                                    const QVariantList& args = {});
};
