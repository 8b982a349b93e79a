#pragma once

#include <QString>

/// What the framework asks of every main panel.
class MyStackMainPanelInterface {
public:
    virtual ~MyStackMainPanelInterface() noexcept = default;
    /// Fills the panel's title bar (tooltip, title icons).
    virtual void fillTitleStackLayout() = 0;
    virtual void changeNightMode() = 0;
    virtual void checkRefreshPanel() = 0;
    /// The route that shows the panel ("/bible", "/search", ...).
    virtual QString getRouteName() const = 0;
};
