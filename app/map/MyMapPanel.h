#pragma once

#include "stackpanel/MyStackMainPanel.h"

class MyStackMapSubPanel;

/// The main panel behind "/map": its stack holds the map sub-panel.
class MyMapPanel : public MyStackMainPanel {
public:
    MyMapPanel();
    ~MyMapPanel() noexcept override;

    /// Registers the map panel and sub-panel classes, hands over the map's
    /// services and follows the Bible panel's chapters.
    static void registerClasses();
    /// Undoes what registerClasses handed over (tests).
    static void releaseHooks();
    /// The map sub-panel of the registry's map panel, or null.
    static std::shared_ptr<MyStackMapSubPanel> ofMapPanel();

    QString getClassName() const override { return QStringLiteral("MyMapPanel"); }
    QString getRouteName() const override { return QStringLiteral("/map"); }
    void fillTitleStackLayout() override;
};
