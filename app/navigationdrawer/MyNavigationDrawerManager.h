#pragma once

#include <memory>

class MySlidingMenuScrollView;
class ViewState;
class QWidget;

/// The program's main menu: one drawer object that every main panel's screen
/// shows at its left side, rebuilt from the program state whenever it is
/// built or opened.
class MyNavigationDrawerManager {
public:
    MyNavigationDrawerManager();
    ~MyNavigationDrawerManager() noexcept;

    std::shared_ptr<MySlidingMenuScrollView> mNavigationDrawerScrollView;

    /// The single drawer, made by the second initialisation; null before.
    static MyNavigationDrawerManager* instance();
    static MyNavigationDrawerManager* createInstance();
    static void releaseInstance();

    /// Fills the menu and returns its control.
    QWidget* build(ViewState* state);
    void fillSlidingMenu();
    void toggleSlidingMenu();
    bool isMenuShowing() const;
    void showMenu();
    void showContent();
};
