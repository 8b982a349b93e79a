#include "download/MyLicenseInfoDialog.h"

#include "download/MyDownloadHost.h"

#include "db/MyDb.h"
#include "db/MyDictDbSQL.h"
#include "db/MySysDataDbSQL.h"
#include "dialogs/MyAboutDialog.h"
#include "module/MyModule.h"
#include "prgutil/AppUtil.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/PlatformUtil.h"
#include "uiutil/HtmlSpanSource.h"
#include "uiutil/MyButtonBlue.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/ImageView.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"
#include "util/MyColor.h"
#include "util/MyUtil.h"
#include "util/MyUtilEquality.h"

namespace licenseinfo_detail {

QString infoHex(quint32 argb) { return LegacyExtensions::toColor(argb).name(); }

} // namespace licenseinfo_detail

using namespace licenseinfo_detail;

std::shared_ptr<MyLicenseInfoDialog> MyLicenseInfoDialog::fromFull(std::shared_ptr<MyModule> record,
                                                                   std::function<void()> download,
                                                                   std::function<void()> remove)
{
    auto dialog = std::make_shared<MyLicenseInfoDialog>();
    dialog->setDesignedDialog();
    dialog->setCancelable(false);
    // Its Download button stays put while the texts change.
    dialog->growOnly = true;
    dialog->module = std::move(record);
    dialog->moduleDb = dialog->module ? MyDbUtil::getDb(dialog->module->moduleCode) : nullptr;
    dialog->downloadCallback = std::move(download);
    dialog->deleteCallback = std::move(remove);
    return dialog;
}

void MyLicenseInfoDialog::myShow()
{
    std::weak_ptr<MyDialog> weak = shared_from_this();
    MyUtil::post([weak] {
        try {
            if (auto self = std::static_pointer_cast<MyLicenseInfoDialog>(weak.lock())) {
                lastShown = self;
                self->show();
            }
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    });
}

void MyLicenseInfoDialog::openLink(const QString& address)
{
    if (MyDownloadHost::isAbsoluteUrl(address))
        MyUtil::callInternetBrowser(address);
}

QString MyLicenseInfoDialog::getInfoHtml() const
{
    const MyModule& m = *module;
    QString html = QStringLiteral("<h3><b>") + m.getModuleShortNameWithAlt().toHtmlEscaped() + QStringLiteral(" - ") +
                   m.getModuleNameWithAlt().toHtmlEscaped() + QStringLiteral("</b></h3>");
    if (!m.author.isEmpty()) {
        html += QStringLiteral("<font color=\"") +
                infoHex(MyColor::darkerOrBrighter(FontProperty::getNavBarButtonPressedBackgroundColor(), 30)) +
                QStringLiteral("\">") +
                m.author.toHtmlEscaped() + QStringLiteral("</font><br><br>");
    }
    if (moduleDb)
        html += QStringLiteral("<b><font color=\"") + infoHex(FontProperty::getWarningForeground()) +
                QStringLiteral("\">") + MyUtil::fordit2("Installed") + QStringLiteral("</font></b><br>");
    html += MyUtil::fordit2("Language") + QStringLiteral(": <b>") + m.getLangWithAlt().toHtmlEscaped() +
            QStringLiteral("</b><br>");
    if (!m.downloadSize.isEmpty())
        html += MyUtil::fordit2("Size") + QStringLiteral(": <b>") + m.downloadSize.toHtmlEscaped() +
                QStringLiteral("</b><br>");
    return html;
}

QString MyLicenseInfoDialog::getDescriptionHtml() const
{
    QString description = module->getModuleDescriptionWithAlt();
    // A module the catalogue does not describe still tells about itself once installed.
    if (MyUtilEquality::isEmpty(description) && moduleDb)
        description = moduleDb->getLicenseText();
    if (MyUtilEquality::isEmpty(description))
        return QString();
    return QStringLiteral("<h1><b>") + MyUtil::fordit2("Information") + QStringLiteral("</b></h1><br>") + description;
}

QString MyLicenseInfoDialog::getInstallHtml() const
{
    if (!moduleDb)
        return QString();
    return QStringLiteral("<b><font color=\"") + infoHex(FontProperty::getWarningForeground()) + QStringLiteral("\">") +
           MyUtil::fordit2("Installed") + QStringLiteral("</font></b><br>") + MyUtil::fordit2("File_path_") +
           QStringLiteral(" <b>") + moduleDb->getFileName().toHtmlEscaped() + QStringLiteral("</b><br>");
}

void MyLicenseInfoDialog::initState()
{
    MyDialog::initState();
    myShow2();
}

void MyLicenseInfoDialog::myShow2()
{
    setTitle(MyUtil::fordit2("Information"));
    const QColor text = LegacyExtensions::toColor(FontProperty::getProgramForeground());

    imageView = std::make_shared<ImageView>();
    imageView->id = QStringLiteral("licenseInfoImage");
    imageView->layout_width = 102;
    imageView->layout_height = 150;
    imageView->setLayoutMargin(15, 15, 15, 15);
    imageView->layout_gravity = QStringLiteral("top");
    QByteArray large;
    try {
        const auto db = AppUtil::getSysDataDb();
        large = db->getDownloadDetailLargeImage(db->getDownloadDetailId(-1, module->moduleCode));
    } catch (...) {
        MyUtil::errorLog2(QStringLiteral("Information"), MyUtil::getExceptionMessage(std::current_exception()),
                          nullptr);
        large.clear();
    }
    const QIcon stored = large.isEmpty() ? QIcon() : SpecUtil::convertByteArrayToImageProvider(large);
    imageView->image = stored.isNull() ? SpecUtil::getDefDownloadImageLargeIcon(SpecUtil::typeFlagsOf(*module)) : stored;
    // The built-in pictures are black line icons: at night they take the dialog's text colour.
    if (stored.isNull() && SpecUtil::isNightMode())
        imageView->tint = text;

    const auto makeText = [&](const char* viewId, double size) {
        auto view = std::make_shared<TextView>();
        view->id = QString::fromLatin1(viewId);
        view->textSize = size;
        view->textColor = text;
        view->layout_width = View::MATCH_PARENT;
        view->onLinkTap = [](const QString& address) { openLink(address); };
        return view;
    };
    infoTextView = makeText("licenseInfoText", 18);
    infoTextView->layout_weight = 1;
    infoTextView->backgroundColor = LegacyExtensions::toColor(FontProperty::getDialogBackgroundColor());
    infoTextView->setTextSpanned(HtmlSpanSource::fromHtmlWithTextView(getInfoHtml(), *infoTextView));
    descriptionTextView = makeText("licenseDescriptionText", 16);
    descriptionTextView->setLayoutMargin(0, 10, 0, 0);
    // A site's description is outside input: its links open only in the browser.
    const QString description = getDescriptionHtml();
    descriptionTextView->setTextSpanned(HtmlSpanSource::fromHtmlWithTextView(description, *descriptionTextView));
    if (description.isEmpty())
        descriptionTextView->visibility = View::GONE;

    auto header = std::make_shared<LinearLayout>();
    header->orientation = LinearLayout::HORIZONTAL;
    header->layout_width = View::MATCH_PARENT;
    header->addView(imageView);
    header->addView(infoTextView);
    auto page = std::make_shared<LinearLayout>();
    page->orientation = LinearLayout::VERTICAL;
    page->layout_width = View::MATCH_PARENT;
    page->addView(header);
    page->addView(descriptionTextView);
    const QString install = getInstallHtml();
    if (!install.isEmpty()) {
        installTextView = makeText("licenseInstallText", 16);
        installTextView->setLayoutMargin(0, 30, 0, 0);
        installTextView->setTextSpanned(HtmlSpanSource::fromHtmlWithTextView(install, *installTextView));
        page->addView(installTextView);
    }
    scrollView = std::make_shared<ScrollViewA>();
    scrollView->id = QStringLiteral("licenseInfoScroll");
    scrollView->layout_width = View::MATCH_PARENT;
    scrollView->maxHeight = getDialogMaxHeight() - 120;
    scrollView->addView(page);
    addDialogContent([this] { return std::static_pointer_cast<View>(scrollView); });

    std::weak_ptr<MyDialog> weak = shared_from_this();
    const auto self = [weak] { return std::static_pointer_cast<MyLicenseInfoDialog>(weak.lock()); };
    const bool withActions = downloadCallback || deleteCallback;
    if (withActions) {
        closeToolButton = std::make_shared<MyToolBarButton>(MyUtil::fordit2("Close"));
        closeToolButton->id = QStringLiteral("licenseCloseButton");
        closeToolButton->myInit();
        closeToolButton->setImageDrawable(SpecUtil::getCancelIcon(closeToolButton.get()));
        closeToolButton->setOnClickListener([self] {
            if (auto d = self())
                MyUtil::launch(d->dismiss());
        });
        addDialogButton(closeToolButton);
    } else {
        closeButton = std::make_shared<MyButtonBlue>();
        closeButton->id = QStringLiteral("licenseCloseButton");
        closeButton->text = MyUtil::fordit2("Close");
        closeButton->setOnClickListener([self] {
            if (auto d = self())
                MyUtil::launch(d->dismiss());
        });
        addDialogButton(closeButton);
    }
    if (moduleDb && !std::dynamic_pointer_cast<MyDictDbSQL>(moduleDb) && deleteCallback) {
        deleteButton = std::make_shared<MyToolBarButton>(MyUtil::fordit2("Delete"));
        deleteButton->id = QStringLiteral("licenseDeleteButton");
        deleteButton->myInit();
        deleteButton->setImageDrawable(SpecUtil::getDeleteIcon(deleteButton.get()));
        deleteButton->setOnClickListener([self] {
            auto d = self();
            if (!d)
                return;
            MyAboutDialog::deleteModule(d->moduleDb, [self] {
                if (auto after = self()) {
                    auto callback = after->deleteCallback;
                    MyUtil::launch(after->dismiss([callback] {
                        if (callback)
                            callback();
                    }));
                }
            });
        });
        addDialogButton(deleteButton);
    }
    if (downloadCallback) {
        downloadButton = std::make_shared<MyButtonBlue>();
        downloadButton->id = QStringLiteral("licenseDownloadButton");
        downloadButton->text = MyUtil::fordit2("Download");
        downloadButton->setOnClickListener([self] {
            if (auto d = self()) {
                auto callback = d->downloadCallback;
                MyUtil::launch(d->dismiss([callback] {
                    try {
                        if (callback)
                            callback();
                    } catch (...) {
                        MyUtil::msgError(std::current_exception());
                    }
                }));
            }
        });
        addDialogButton(downloadButton);
    }
}
