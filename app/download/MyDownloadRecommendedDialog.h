#pragma once

#include "uiutil/MyDialog.h"
#include "util/MyVector.h"

#include <memory>

class CheckBox;
class MyButtonBlue;
class MyDownloadActivity;
class MyDownloadRecommendedExpandableListAdapter;
class MyDownloadSite;
class MyExpandableListView;
class MyModule;
class MyToolBarButton;

/// Offers the recommended modules by kind, newer versions first, each with a
/// tick; Download queues the ticked ones on the download screen.
class MyDownloadRecommendedDialog : public MyDialog {
public:
    MyDownloadRecommendedDialog(std::shared_ptr<MyDownloadSite> site, MyVector<QString> recommendedV,
                                std::weak_ptr<MyDownloadActivity> screen);

    void initState() override;
    void okButtonClicked();
    /// A click on a row: toggles its tick and stores the choice.
    void toggle(int group, int child);

    /// The settings of the dialog and of one module's tick.
    static QString questionKey();
    static QString moduleKey(const QString& code);

private:
    std::shared_ptr<MyButtonBlue> m_downloadButton;
    std::shared_ptr<MyToolBarButton> m_cancelButton;
    std::shared_ptr<MyExpandableListView> m_recommendedListView;
    std::shared_ptr<MyDownloadRecommendedExpandableListAdapter> m_recommendedAdapter;
    std::weak_ptr<MyDownloadActivity> m_myDownloadActivity;
    std::shared_ptr<CheckBox> m_askCheckBox;
    std::shared_ptr<MyDownloadSite> m_site;
    MyVector<QString> m_recommendedV;
};
