#pragma once

#include "stackpanel/MyStackMainPanel.h"

/// The verse-list window: the categories at the bottom of its stack, the
/// verses of one category above them.
class MyBookmarkPanel : public MyStackMainPanel {
public:
    /// Registers the window and its sub-panels and hands over the verse-list side's services.
    static void registerClasses();
    static void releaseHooks();

    MyBookmarkPanel();

    QString getClassName() const override { return QStringLiteral("MyBookmarkPanel"); }
    QString getRouteName() const override { return QStringLiteral("/bookmark"); }
    QWidget* build(MyStackMainState* screenState) override;
    void fillTitleStackLayout() override;
    void stopReading();
};
