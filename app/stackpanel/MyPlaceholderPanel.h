#pragma once

#include "stackpanel/MyStackMainPanel.h"

#include <QPointer>

class QLabel;

/// Stands for a main panel whose subsystem has not registered its class yet:
/// it has the real panel's class name and route and shows its sub-panels.
/// As the Bible panel it also runs the second initialisation on its first
/// set-up and shows the split panel beside its sub-panel.
class MyPlaceholderPanel : public MyStackMainPanel {
public:
    MyPlaceholderPanel(QString className, QString routeName);
    ~MyPlaceholderPanel() noexcept override;

    QString getClassName() const override { return m_className; }
    QString getRouteName() const override { return m_routeName; }
    void initState() override;
    void fillTitleStackLayout() override;
    QWidget* build(MyStackMainState* state) override;

private:
    QString m_className;
    QString m_routeName;
    QPointer<QWidget> m_splitHost;
};

/// Stands for a sub-panel whose subsystem has not registered its class yet.
class MyPlaceholderSubPanel : public MyStackSubPanelInterface {
public:
    MyPlaceholderSubPanel(QString className, QString title);
    ~MyPlaceholderSubPanel() noexcept override;

    QString getSubPanelClassName() const override { return m_className; }
    QWidget* getStackSubPanelContentLayout(ViewState* state) override;
    QString getStackSubPanelTitle() override { return m_title; }

private:
    QString m_className;
    QString m_title;
    QPointer<QLabel> m_label;
};
