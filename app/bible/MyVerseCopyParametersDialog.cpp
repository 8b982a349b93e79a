/*
 * Edits the custom copy format on a separate set of option controls, so Cancel can drop the
 * changes by closing alone. Opening copies the copy dialog's options into that set. Save copies
 * them back, stores them as format 8, ticks that format's button, refills the preview and then
 * closes. The order matters, because storing and preview both work from the copy dialog's options.
 */
#include "bible/MyVerseCopyParametersDialog.h"

#include "bible/MyVerseCopyDialog.h"
#include "bible/MyVerseCopyParametersLayout.h"
#include "prgutil/PlatformUtil.h"
#include "uiutil/MyButtonBlue.h"
#include "uiutil/MyButtonCream.h"
#include "uiutilandroid/RadioButton.h"
#include "util/MyUtil.h"

MyVerseCopyParametersDialog::MyVerseCopyParametersDialog(std::shared_ptr<MyVerseCopyDialog> copyDialog)
    : verseCopyDialog(std::move(copyDialog))
{
    setDesignedDialog();
}

MyVerseCopyParametersDialog::~MyVerseCopyParametersDialog() noexcept = default;

void MyVerseCopyParametersDialog::initState()
{
    MyDialog::initState();
    verseCopyParametersLayout = std::make_shared<MyVerseCopyParametersLayout>();
    if (verseCopyDialog && verseCopyDialog->verseCopyParametersLayout)
        verseCopyParametersLayout->copyFrom(*verseCopyDialog->verseCopyParametersLayout);

    okButton = std::make_shared<MyButtonBlue>();
    okButton->id = QStringLiteral("okButton");
    okButton->text = MyUtil::fordit2(QStringLiteral("Save"));
    okButton->onClickListener = [this] { okButtonClicked(); };
    cancelButton = std::make_shared<MyButtonCream>();
    cancelButton->id = QStringLiteral("cancelButton");
    cancelButton->text = MyUtil::fordit2(QStringLiteral("Cancel"));
    cancelButton->onClickListener = [this] { MyUtil::launch(dismiss()); };
    addDialogButton(okButton);
    addDialogButton(cancelButton, true);
    addDialogContent([this] { return std::static_pointer_cast<View>(verseCopyParametersLayout); });
}

void MyVerseCopyParametersDialog::okButtonClicked()
{
    try {
        SpecUtil::hideKeyboard();
        std::shared_ptr<MyVerseCopyDialog> copyDialog = verseCopyDialog;
        if (copyDialog) {
            copyDialog->verseCopyParametersLayout->copyFrom(*verseCopyParametersLayout);
            // Has to follow copyFrom: fillCopy8 stores the controls of the layout it is called on,
            // so an earlier call would save the options as they were before editing.
            copyDialog->verseCopyParametersLayout->fillCopy8();
            if (copyDialog->format8RadioButton)
                copyDialog->format8RadioButton->setChecked(true);
            copyDialog->fillFormatText();
        }
        // The callback runs through dismiss, and by then the copy dialog may be gone. The weak
        // pointer does not keep it alive, and lock() skips the redraw in that case.
        std::weak_ptr<MyVerseCopyDialog> weak = copyDialog;
        MyUtil::launch(dismiss([weak] {
            if (auto dialog = weak.lock())
                dialog->setState([] {});
        }));
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}
