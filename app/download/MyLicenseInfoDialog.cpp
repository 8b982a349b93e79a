/*
 * Builds a dialog about one module from the catalogue record, the stored picture and, if the
 * module is installed, its open database. fromFull() fills in the record, database and callbacks,
 * myShow() posts the showing, and initState() calls myShow2() to assemble the views from the three
 * HTML builders. Whether a database was found decides the installed mark, the path block and, with
 * other conditions, the Delete button. The callbacks decide the rest of the button row, and they
 * run only through the dialog's dismissal.
 */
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
#include "util/MyTestSupport.h"
#include "util/MyUtil.h"
#include "util/MyUtilEquality.h"

namespace licenseinfo_detail {

// QColor::name() gives #rrggbb, the form the font tags below need; the alpha part of argb is
// dropped.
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
    dialog->m_module = std::move(record);
    // Looked up once, here: a module installed or deleted while the dialog is open does not change
    // what it shows.
    dialog->m_moduleDb = dialog->m_module ? MyDbUtil::getDb(dialog->m_module->moduleCode) : nullptr;
    dialog->m_downloadCallback = std::move(download);
    dialog->m_deleteCallback = std::move(remove);
    return dialog;
}

void MyLicenseInfoDialog::myShow()
{
    // The posted call holds the dialog weakly, so another owner must keep it alive until then;
    // otherwise nothing is shown.
    std::weak_ptr<MyDialog> weak = shared_from_this();
    MyUtil::post([weak] {
        // The caller has returned by the time this runs, so errors have to be reported here.
        try {
            if (auto self = std::static_pointer_cast<MyLicenseInfoDialog>(weak.lock())) {
                if (const auto& notice = MyTestSupport::get().shown.licenseInfoDialog)
                    notice(self);
                self->show();
            }
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    });
}

void MyLicenseInfoDialog::openLink(const QString& address)
{
    // Addresses that isAbsoluteUrl() rejects are ignored without a message.
    if (MyDownloadHost::isAbsoluteUrl(address))
        MyUtil::callInternetBrowser(address);
}

// Needs a non-null m_module. The language line is written even when its value is empty, while
// author, installed mark and size appear only when there is something to tell. Catalogue values
// are escaped because they are placed inside HTML: an ampersand or angle bracket in a name shows
// as itself.
QString MyLicenseInfoDialog::getInfoHtml() const
{
    const MyModule& m = *m_module;
    QString html = QStringLiteral("<h3><b>") + m.getModuleShortNameWithAlt().toHtmlEscaped() + QStringLiteral(" - ") +
                   m.getModuleNameWithAlt().toHtmlEscaped() + QStringLiteral("</b></h3>");
    if (!m.author.isEmpty()) {
        html += QStringLiteral("<font color=\"") +
                infoHex(MyColor::darkerOrBrighter(FontProperty::getNavBarButtonPressedBackgroundColor(), 30)) +
                QStringLiteral("\">") +
                m.author.toHtmlEscaped() + QStringLiteral("</font><br><br>");
    }
    if (m_moduleDb)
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
    // Unlike the names in the header, the description is inserted as HTML without escaping, so its
    // own tags and links take effect.
    QString description = m_module->getModuleDescriptionWithAlt();
    // A module the catalogue does not describe still tells about itself once installed.
    if (MyUtilEquality::isEmpty(description) && m_moduleDb)
        description = m_moduleDb->getLicenseText();
    // An empty result makes myShow2() hide the description view, heading included.
    if (MyUtilEquality::isEmpty(description))
        return QString();
    return QStringLiteral("<h1><b>") + MyUtil::fordit2("Information") + QStringLiteral("</b></h1><br>") + description;
}

QString MyLicenseInfoDialog::getInstallHtml() const
{
    // An empty result tells myShow2() to build no view, so m_installTextView stays null.
    if (!m_moduleDb)
        return QString();
    return QStringLiteral("<b><font color=\"") + infoHex(FontProperty::getWarningForeground()) + QStringLiteral("\">") +
           MyUtil::fordit2("Installed") + QStringLiteral("</font></b><br>") + MyUtil::fordit2("File_path_") +
           QStringLiteral(" <b>") + m_moduleDb->getFileName().toHtmlEscaped() + QStringLiteral("</b><br>");
}

void MyLicenseInfoDialog::initState()
{
    // The base class is initialised first, since myShow2() sets the title and adds content and
    // buttons to it.
    MyDialog::initState();
    myShow2();
}

void MyLicenseInfoDialog::myShow2()
{
    setTitle(MyUtil::fordit2("Information"));
    const QColor text = LegacyExtensions::toColor(FontProperty::getProgramForeground());

    m_imageView = std::make_shared<ImageView>();
    m_imageView->id = QStringLiteral("licenseInfoImage");
    m_imageView->layout_width = 102;
    m_imageView->layout_height = 150;
    m_imageView->setLayoutMargin(15, 15, 15, 15);
    m_imageView->layout_gravity = QStringLiteral("top");
    QByteArray large;
    // The picture is optional: a failing database or lookup is logged and the dialog goes on with
    // empty data, which leads to the built-in icon below.
    try {
        const auto db = AppUtil::getSysDataDb();
        large = db->getDownloadDetailLargeImage(db->getDownloadDetailId(-1, m_module->moduleCode));
    } catch (...) {
        MyUtil::errorLog2(QStringLiteral("Information"), MyUtil::getExceptionMessage(std::current_exception()),
                          nullptr);
        large.clear();
    }
    const QIcon stored = large.isEmpty() ? QIcon() : SpecUtil::convertByteArrayToImageProvider(large);
    // Two cases end in the default icon: no stored bytes, and bytes that give a null icon.
    m_imageView->image =
        stored.isNull() ? SpecUtil::getDefDownloadImageLargeIcon(SpecUtil::typeFlagsOf(*m_module)) : stored;
    // The built-in pictures are black line icons: at night they take the dialog's text colour.
    if (stored.isNull() && SpecUtil::isNightMode())
        m_imageView->tint = text;

    const auto makeText = [&](const char* viewId, double size) {
        auto view = std::make_shared<TextView>();
        view->id = QString::fromLatin1(viewId);
        view->textSize = size;
        view->textColor = text;
        view->layout_width = View::MATCH_PARENT;
        view->onLinkTap = [](const QString& address) { openLink(address); };
        return view;
    };
    m_infoTextView = makeText("licenseInfoText", 18);
    m_infoTextView->layout_weight = 1;
    m_infoTextView->backgroundColor = LegacyExtensions::toColor(FontProperty::getDialogBackgroundColor());
    m_infoTextView->setTextSpanned(HtmlSpanSource::fromHtmlWithTextView(getInfoHtml(), *m_infoTextView));
    m_descriptionTextView = makeText("licenseDescriptionText", 16);
    m_descriptionTextView->setLayoutMargin(0, 10, 0, 0);
    // A site's description is outside input: its links open only in the browser.
    const QString description = getDescriptionHtml();
    m_descriptionTextView->setTextSpanned(HtmlSpanSource::fromHtmlWithTextView(description, *m_descriptionTextView));
    // The view is still added to the page below; GONE keeps it from taking up room.
    if (description.isEmpty())
        m_descriptionTextView->visibility = View::GONE;

    auto header = std::make_shared<LinearLayout>();
    header->orientation = LinearLayout::HORIZONTAL;
    header->layout_width = View::MATCH_PARENT;
    header->addView(m_imageView);
    header->addView(m_infoTextView);
    auto page = std::make_shared<LinearLayout>();
    page->orientation = LinearLayout::VERTICAL;
    page->layout_width = View::MATCH_PARENT;
    page->addView(header);
    page->addView(m_descriptionTextView);
    const QString install = getInstallHtml();
    if (!install.isEmpty()) {
        m_installTextView = makeText("licenseInstallText", 16);
        m_installTextView->setLayoutMargin(0, 30, 0, 0);
        m_installTextView->setTextSpanned(HtmlSpanSource::fromHtmlWithTextView(install, *m_installTextView));
        page->addView(m_installTextView);
    }
    m_scrollView = std::make_shared<ScrollViewA>();
    m_scrollView->id = QStringLiteral("licenseInfoScroll");
    m_scrollView->layout_width = View::MATCH_PARENT;
    // With a dialog limit of 800 the scroll area gets at most 680, leaving 120 for what surrounds
    // it.
    m_scrollView->maxHeight = getDialogMaxHeight() - 120;
    m_scrollView->addView(page);
    // The builder returns the stored view rather than making a new one on each call.
    addDialogContent([this] { return std::static_pointer_cast<View>(m_scrollView); });

    std::weak_ptr<MyDialog> weak = shared_from_this();
    // The dialog owns the buttons and they own their handlers, so a strong pointer captured there
    // would keep the dialog alive. Each handler locks the weak one and does nothing once the
    // dialog is gone.
    const auto self = [weak] { return std::static_pointer_cast<MyLicenseInfoDialog>(weak.lock()); };
    const bool withActions = m_downloadCallback || m_deleteCallback;
    // Close is a toolbar button if either callback is set, and a blue button if neither is.
    if (withActions) {
        m_closeToolButton = std::make_shared<MyToolBarButton>(MyUtil::fordit2("Close"));
        m_closeToolButton->id = QStringLiteral("licenseCloseButton");
        m_closeToolButton->myInit();
        m_closeToolButton->setImageDrawable(SpecUtil::getCancelIcon(m_closeToolButton.get()));
        m_closeToolButton->setOnClickListener([self] {
            if (auto d = self())
                MyUtil::launch(d->dismiss());
        });
        addDialogButton(m_closeToolButton);
    } else {
        m_closeButton = std::make_shared<MyButtonBlue>();
        m_closeButton->id = QStringLiteral("licenseCloseButton");
        m_closeButton->text = MyUtil::fordit2("Close");
        m_closeButton->setOnClickListener([self] {
            if (auto d = self())
                MyUtil::launch(d->dismiss());
        });
        addDialogButton(m_closeButton);
    }
    // Delete needs three things: an open database, a database that is not a MyDictDbSQL, and a
    // callback. A module that is not installed gets no such button, even when the callback was
    // passed.
    if (m_moduleDb && !std::dynamic_pointer_cast<MyDictDbSQL>(m_moduleDb) && m_deleteCallback) {
        m_deleteButton = std::make_shared<MyToolBarButton>(MyUtil::fordit2("Delete"));
        m_deleteButton->id = QStringLiteral("licenseDeleteButton");
        m_deleteButton->myInit();
        m_deleteButton->setImageDrawable(SpecUtil::getDeleteIcon(m_deleteButton.get()));
        m_deleteButton->setOnClickListener([self] {
            auto d = self();
            if (!d)
                return;
            // The dialog may have closed before deleteModule() calls back, so it is looked up
            // again instead of reusing d.
            MyAboutDialog::deleteModule(d->m_moduleDb, [self] {
                if (auto after = self()) {
                    // Copied out because the continuation may run when the dialog, and the member
                    // with it, is already gone.
                    auto callback = after->m_deleteCallback;
                    MyUtil::launch(after->dismiss([callback] {
                        if (callback)
                            callback();
                    }));
                }
            });
        });
        addDialogButton(m_deleteButton);
    }
    if (m_downloadCallback) {
        m_downloadButton = std::make_shared<MyButtonBlue>();
        m_downloadButton->id = QStringLiteral("licenseDownloadButton");
        m_downloadButton->text = MyUtil::fordit2("Download");
        m_downloadButton->setOnClickListener([self] {
            if (auto d = self()) {
                // Copied for the same reason as in the Delete handler.
                auto callback = d->m_downloadCallback;
                MyUtil::launch(d->dismiss([callback] {
                    // An exception from the callback is shown as an error message instead of
                    // leaving the dismissal.
                    try {
                        if (callback)
                            callback();
                    } catch (...) {
                        MyUtil::msgError(std::current_exception());
                    }
                }));
            }
        });
        addDialogButton(m_downloadButton);
    }
}
