#pragma once

#include "stackpanel/MyStackMainPanel.h"

/// The highlight window: the Bible modules that carry highlights, then the
/// highlighted verses of one module grouped by kind.
class MyHighlightPanel : public MyStackMainPanel {
public:
    static void registerClasses();

    MyHighlightPanel();

    QString getClassName() const override { return QStringLiteral("MyHighlightPanel"); }
    QString getRouteName() const override { return QStringLiteral("/highlight"); }
    QWidget* build(MyStackMainState* screenState) override;
    void fillTitleStackLayout() override;
};
