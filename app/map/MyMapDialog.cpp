/*
 * Wraps a list view handed in by the caller in a dialog with an OK and a Cancel button. OK closes
 * the dialog and then passes the view to the map's sub panel, while Cancel closes it and passes
 * nothing on. The sub panel is held weakly, so OK has no further effect when the panel is gone by
 * then.
 */
#include "map/MyMapDialog.h"

#include "map/MyStackMapSubPanel.h"
#include "uiutil/MyButtonBlue.h"
#include "uiutil/MyButtonCream.h"
#include "uiutilandroid/View.h"
#include "util/MyUtil.h"

MyMapDialog::MyMapDialog(QString title, std::shared_ptr<View> view, std::weak_ptr<MyStackMapSubPanel> subPanel)
    : m_title(std::move(title)), m_view(std::move(view)), m_subPanel(std::move(subPanel))
{
    // A search fills the list below the field, and a layer group opens under
    // the pointer: neither may move the controls the user aims at next.
    growOnly = true;
    setDesignedDialog();
}

MyMapDialog::~MyMapDialog() noexcept = default;

void MyMapDialog::initState()
{
    MyDialog::initState();
    setTitle(m_title);
    // The dialog owns the buttons and the buttons own their handlers: a strong pointer in a
    // handler would keep the dialog alive in a cycle.
    std::weak_ptr<MyDialog> weak = weak_from_this();
    okButton = std::make_shared<MyButtonBlue>();
    okButton->id = QStringLiteral("mapDialogOk");
    okButton->text = MyUtil::fordit2(QStringLiteral("Ok"));
    okButton->setOnClickListener([weak] {
        auto dialog = std::static_pointer_cast<MyMapDialog>(weak.lock());
        if (!dialog)
            return;
        // Copied out of the dialog, so that the callback run by dismiss does not depend on the
        // dialog still existing.
        auto sub = dialog->m_subPanel;
        auto view = dialog->m_view;
        MyUtil::launch(dialog->dismiss([sub, view] {
            MyUtil::launch([sub, view]() -> QCoro::Task<> {
                if (auto panel = sub.lock())
                    co_await panel->onMyMapDialogOkListener(view);
            });
        }));
    });
    cancelButton = std::make_shared<MyButtonCream>();
    cancelButton->id = QStringLiteral("mapDialogCancel");
    cancelButton->text = MyUtil::fordit2(QStringLiteral("Cancel"));
    cancelButton->setOnClickListener([weak] {
        if (auto dialog = weak.lock())
            MyUtil::launch(dialog->dismiss());
    });
    addDialogButton(okButton);
    addDialogButton(cancelButton, true);
    m_view->layout_width = View::MATCH_PARENT;
    m_view->layout_height = View::MATCH_PARENT;
    m_view->layout_weight = 1;
    std::shared_ptr<View> content = m_view;
    addDialogContent([content] { return content; });
}
