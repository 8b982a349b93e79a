#pragma once

#include "uiutil/MyDialog.h"

#include <functional>
#include <memory>

class ImageView;
class MyButtonBlue;
class MyDb;
class MyModule;
class MyToolBarButton;
class ScrollViewA;
class TextView;

/// What the catalogue knows of one module: picture, names, author, language,
/// size, description and, when installed, the file's path. Opened from the
/// download screen it also downloads the module or deletes the installed one.
class MyLicenseInfoDialog : public MyDialog {
public:
    static std::shared_ptr<MyLicenseInfoDialog> fromFull(std::shared_ptr<MyModule> module,
                                                         std::function<void()> downloadCallback,
                                                         std::function<void()> deleteCallback);
    /// Shows the dialog (posted); an error is shown instead.
    void myShow();
    void initState() override;
    void myShow2();

    /// The header text: names, author, installed mark, language, size.
    QString getInfoHtml() const;
    /// The "Information" heading over the catalogue's description, else the
    /// installed module's own; empty when neither has one.
    QString getDescriptionHtml() const;
    /// Empty when the module is not installed.
    QString getInstallHtml() const;
    /// A link of a site's description opens only when it is a web address.
    static void openLink(const QString& address);

private:
    std::shared_ptr<MyModule> m_module;
    /// The open database of the module's code; null: not installed.
    std::shared_ptr<MyDb> m_moduleDb;
    std::function<void()> m_downloadCallback;
    std::function<void()> m_deleteCallback;

    std::shared_ptr<ImageView> m_imageView;
    std::shared_ptr<TextView> m_infoTextView;
    std::shared_ptr<TextView> m_descriptionTextView;
    std::shared_ptr<TextView> m_installTextView;
    std::shared_ptr<ScrollViewA> m_scrollView;
    std::shared_ptr<MyToolBarButton> m_closeToolButton;
    std::shared_ptr<MyToolBarButton> m_deleteButton;
    std::shared_ptr<MyButtonBlue> m_downloadButton;
    std::shared_ptr<MyButtonBlue> m_closeButton;
};
