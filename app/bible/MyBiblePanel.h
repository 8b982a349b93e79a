#pragma once

#include "stackpanel/MyStackMainPanel.h"

#include <QPointer>

#include <memory>

class MyBiblePanelUtil;
class SplitViewController;

/// The main panel behind "/bible": its stack starts with the Bible
/// sub-panel, it owns the panel state all its sub-panels share, and it shows
/// the shell's second panel beside or below it when a split type is chosen.
class MyBiblePanel : public MyStackMainPanel {
public:
    MyBiblePanel();
    ~MyBiblePanel() noexcept override;

    std::unique_ptr<MyBiblePanelUtil> myBiblePanelUtil;
    /// The orientation splitViewController was built for (portrait true).
    bool orientationPortrait = false;
    std::unique_ptr<SplitViewController> splitViewController;

    /// Registers the Bible panel and sub-panel classes and hands over the
    /// Bible panel's and the highlight tool's services.
    static void registerClasses();
    /// Puts the Bible panel's null object back (tests).
    static void releaseHooks();
    /// The registry's Bible panel, or null when it is not a MyBiblePanel.
    static MyBiblePanel* getInstance();

    QString getClassName() const override { return QStringLiteral("MyBiblePanel"); }
    QString getRouteName() const override { return QStringLiteral("/bible"); }
    void initState() override;
    void fillTitleStackLayout() override;
    QWidget* build(MyStackMainState* state) override;

    void initSplitSizeWeight();
    int correctDividerPosition(int position) const;
    /// Stores the divider position; without a weight the controller's first.
    void saveDividerPosition(std::optional<double> weight = std::nullopt);
    /// Keeps a restored divider at its stored place while the window takes its size.
    void followRestoredDivider();
    /// Completes with "ok" once the screen width is known and start-up has finished.
    QCoro::Task<QString> _screenWidthTester();

    /// A position kept 50 pixels away from both ends of the screen's extent.
    static int correctDividerPosition(int position, bool portrait, int screenWidth, int screenHeight);
    /// The first pane's weight for a stored position (none: half the width).
    static double firstSplitWeight(std::optional<int> stored, bool portrait, int screenWidth, int screenHeight);
    /// The position stored for a first weight.
    static int dividerPositionOf(double weight, bool portrait, int screenWidth, int screenHeight);

private:
    int screenWidth() const;
    int screenHeight() const;

    QPointer<QWidget> m_host;
    bool m_widthKnown = false;
};
