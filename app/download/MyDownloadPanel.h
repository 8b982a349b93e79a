#pragma once

#include "stackpanel/MyStackMainPanel.h"

/// The main panel of the route "/download": a new one for every push, with
/// the download screen as its one sub-panel.
class MyDownloadPanel : public MyStackMainPanel {
public:
    QString getClassName() const override { return QStringLiteral("MyDownloadPanel"); }
    QString getRouteName() const override { return QStringLiteral("/download"); }
    void fillTitleStackLayout() override;
    /// The page is the download screen alone: it has its own title bar.
    QWidget* build(MyStackMainState* mainState) override;

    /// Registers the panel and its sub-panel with the panel factory.
    static void registerClasses();
};
