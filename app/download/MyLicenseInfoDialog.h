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
    std::shared_ptr<MyModule> module;
    /// The open database of the module's code; null: not installed.
    std::shared_ptr<MyDb> moduleDb;
    std::function<void()> downloadCallback;
    std::function<void()> deleteCallback;

    std::shared_ptr<ImageView> imageView;
    std::shared_ptr<TextView> infoTextView;
    std::shared_ptr<TextView> descriptionTextView;
    std::shared_ptr<TextView> installTextView;
    std::shared_ptr<ScrollViewA> scrollView;
    std::shared_ptr<MyToolBarButton> closeToolButton;
    std::shared_ptr<MyToolBarButton> deleteButton;
    std::shared_ptr<MyButtonBlue> downloadButton;
    std::shared_ptr<MyButtonBlue> closeButton;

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

    /// The dialog shown last (for tests and the journey through the screen).
    static inline std::weak_ptr<MyLicenseInfoDialog> lastShown;
};
