#include "bible/MyBiblePanelServices.h"

#include "bible/MyStackBibleSubPanel.h"

MyBiblePanelServices& MyBiblePanelServices::get()
{
    static MyBiblePanelServices services;
    return services;
}

void MyBiblePanelServices::beforeClick()
{
    if (auto sub = MyStackBibleSubPanel::ofBiblePanel())
        sub->beforeClick();
}

bool MyBiblePanelServices::isUserScrolling()
{
    auto sub = MyStackBibleSubPanel::ofBiblePanel();
    return sub && sub->userScrolling;
}

void MyBiblePanelServices::checkScrollVisibleObject()
{
    if (auto sub = MyStackBibleSubPanel::ofBiblePanel())
        sub->checkScrollVisibleObject();
}
