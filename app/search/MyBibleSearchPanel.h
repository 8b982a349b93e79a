#pragma once

#include "stackpanel/MyStackMainPanel.h"

/// The search window behind "/search": its stack starts with the search
/// start sub-panel and holds the result lists and the analyzer above it.
class MyBibleSearchPanel : public MyStackMainPanel {
public:
    QString getClassName() const override { return QStringLiteral("MyBibleSearchPanel"); }
    QString getRouteName() const override { return QStringLiteral("/search"); }
    void fillTitleStackLayout() override;
    /// Stops a result list's reading aloud.
    void stopReading();

    /// Registers both search windows and the search sub-panels, and installs
    /// the hooks through which the other screens reach them.
    static void registerClasses();
};
