#pragma once

#include "uiutil/MyDialog.h"

#include <memory>

class MyButtonBlue;
class MyButtonCream;
class MyStackMapSubPanel;

/// The OK/Cancel dialog that shows one of the map's lists; only OK applies
/// the check marks made in it.
class MyMapDialog : public MyDialog {
public:
    MyMapDialog(QString title, std::shared_ptr<View> view, std::weak_ptr<MyStackMapSubPanel> subPanel);
    ~MyMapDialog() noexcept override;

    std::shared_ptr<MyButtonBlue> okButton;
    std::shared_ptr<MyButtonCream> cancelButton;

    void initState() override;

private:
    QString m_title;
    std::shared_ptr<View> m_view;
    std::weak_ptr<MyStackMapSubPanel> m_subPanel;
};
