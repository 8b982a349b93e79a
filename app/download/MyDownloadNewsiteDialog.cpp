/*
 * Asks for the address of a download site and passes it to the download screen. Submitting the
 * field and clicking Ok lead to the same handler, which either colours the note and leaves the
 * dialog open, or closes it and then calls the screen. The dialog refers to the screen weakly, and
 * the callbacks of its field and buttons refer to the dialog weakly, so a screen or dialog closed
 * in the meantime is simply skipped.
 */
#include "download/MyDownloadNewsiteDialog.h"

#include "download/MyDownloadActivity.h"
#include "download/MyDownloadSite.h"

#include "prgutil/FontProperty.h"
#include "uiutil/MyButtonBlue.h"
#include "uiutil/MyButtonCream.h"
#include "uiutilandroid/EditText.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"
#include "util/MyUtil.h"

std::shared_ptr<MyDownloadNewsiteDialog> MyDownloadNewsiteDialog::open(const std::shared_ptr<MyDownloadActivity>& screen)
{
    // Must be owned by a shared pointer: initState calls shared_from_this, which throws otherwise.
    auto dialog = std::make_shared<MyDownloadNewsiteDialog>();
    dialog->myDownloadActivity = screen;
    dialog->setDesignedDialog();
    dialog->show();
    return dialog;
}

QString MyDownloadNewsiteDialog::titleText()
{
    return MyUtil::fordit2(QStringLiteral("Download")) + QStringLiteral(" - ") + MyUtil::fordit2(QStringLiteral("URL"));
}

void MyDownloadNewsiteDialog::initState()
{
    MyDialog::initState();
    const QString blanks(7, QLatin1Char(' '));
    // The blanks pad the visible title on both sides; titleText() stays bare for use elsewhere.
    setTitle(blanks + titleText() + blanks);
    auto label = std::make_shared<TextView>();
    label->setText(MyUtil::fordit2(QStringLiteral("URL")) + QStringLiteral(":"));
    label->textColor = LegacyExtensions::toColor(FontProperty::getProgramForeground());
    label->layout_gravity = QStringLiteral("center_vertical");
    urlEditText = std::make_shared<EditText>();
    urlEditText->id = QStringLiteral("downloadUrlEditText");
    urlEditText->setSingleLine();
    urlEditText->layout_width = View::MATCH_PARENT;
    urlEditText->layout_weight = 1;
    urlEditText->setLayoutMargin(8, 0, 0, 0);
    urlEditText->textInputAction = TextInputAction::Done;
    urlEditText->hint = QStringLiteral("http://…");
    auto row = std::make_shared<LinearLayout>();
    row->orientation = LinearLayout::HORIZONTAL;
    row->layout_width = View::MATCH_PARENT;
    row->addView(label);
    row->addView(urlEditText);
    noteTextView = std::make_shared<TextView>();
    noteTextView->id = QStringLiteral("downloadUrlNote");
    noteTextView->textSize = 13;
    noteTextView->textColor = LegacyExtensions::toColor(FontProperty::getProgramForeground());
    noteTextView->setLayoutMargin(0, 8, 0, 0);
    noteTextView->setText(MyUtil::fordit2(QStringLiteral(
        "Enter_the_address_of_a_download_site_as_the_site_shows_it__such_as_http___127_0_0_1_8400___or_of_one_of_its_"
        "catalogue_files___xml__")));
    auto column = std::make_shared<LinearLayout>();
    column->orientation = LinearLayout::VERTICAL;
    column->layout_width = View::MATCH_PARENT;
    column->addView(row);
    column->addView(noteTextView);
    // The lambda holds its own shared pointer to the column, which therefore outlives this method.
    addDialogContent([column] { return std::static_pointer_cast<View>(column); });

    // The field and buttons are members of the dialog, so a shared pointer in their callbacks
    // would close an ownership cycle and the dialog would never be freed.
    std::weak_ptr<MyDialog> weak = shared_from_this();
    urlEditText->onSubmit = [weak] {
        if (auto self = std::static_pointer_cast<MyDownloadNewsiteDialog>(weak.lock()))
            self->okButtonClicked();
    };
    okButton = std::make_shared<MyButtonBlue>();
    okButton->id = QStringLiteral("newSiteOkButton");
    okButton->text = MyUtil::fordit2(QStringLiteral("Ok"));
    okButton->setOnClickListener([weak] {
        if (auto self = std::static_pointer_cast<MyDownloadNewsiteDialog>(weak.lock()))
            self->okButtonClicked();
    });
    cancelButton = std::make_shared<MyButtonCream>();
    cancelButton->id = QStringLiteral("newSiteCancelButton");
    cancelButton->text = MyUtil::fordit2(QStringLiteral("Cancel"));
    cancelButton->setOnClickListener([weak] {
        if (auto self = weak.lock())
            MyUtil::launch(self->dismiss());
    });
    addDialogButton(okButton);
    addDialogButton(cancelButton);
}

void MyDownloadNewsiteDialog::okButtonClicked()
{
    const QString address = urlEditText->getText();
    // A null result means the text cannot be a site's address. Empty text skips this test on
    // purpose of the rule that Ok on an empty field just closes the dialog.
    if (!address.isEmpty() && MyDownloadSite::userSiteUrl(address).isNull()) {
        // Nothing is dismissed on this path and the typed text stays in the field, ready to be
        // corrected.
        setState([this] { noteTextView->textColor = LegacyExtensions::toColor(FontProperty::getWarningForeground()); });
        return;
    }
    // The callback takes copies of the weak screen pointer and the address, so it does not need
    // the dialog's members when it runs.
    auto screen = myDownloadActivity;
    MyUtil::launch(dismiss([screen, address] {
        try {
            if (address.isEmpty())
                return;
            // The typed text is passed on, not the result of userSiteUrl, which serves here as a
            // test alone. If the screen is gone, the address is dropped.
            if (auto s = screen.lock())
                s->addSite(address);
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    }));
}
