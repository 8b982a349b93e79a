#pragma once

#include "uiutil/MyModalRoute.h"
#include "uiutilandroid/LayoutParams.h"
#include "uiutilandroid/ViewState.h"
#include "util/MyVector.h"

#include <QIcon>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

class ImageView;
class LinearLayout;
class QAbstractButton;
class MyToolBarButton;
class TextView;
class View;

/// The base of every dialog: one frame with a title row (title, an optional
/// title button, a close button), a content area filled by the builders a
/// subclass registers, and a bar of buttons; sized from the window and shown
/// as a modal layer over the current screen. A dialog object outlives its
/// showings and is shared: create it with std::make_shared.
class MyDialog : public ViewState, public std::enable_shared_from_this<MyDialog> {
public:
    /// Returns the view of one content element (or button), kept by the subclass.
    using Builder = std::function<std::shared_ptr<View>()>;

    MyDialog();
    ~MyDialog() noexcept override;

    bool isDesignedDialog = false;
    std::shared_ptr<LinearLayout> dialogFrameLayout;
    std::shared_ptr<LinearLayout> dialogTitleLayout;
    std::shared_ptr<LinearLayout> dialogContentLayout;
    std::shared_ptr<LinearLayout> dialogButtonExternalLayout;
    std::shared_ptr<LinearLayout> dialogButtonLayout;
    std::vector<Builder> contentBuilders;
    std::vector<Builder> buttonBuilders;
    std::shared_ptr<TextView> dialogTitleTextView;
    std::shared_ptr<ImageView> dialogSeparator1ImageView;
    std::shared_ptr<ImageView> dialogSeparator2ImageView;
    std::shared_ptr<MyToolBarButton> dialogCloseImageButton;
    std::shared_ptr<MyToolBarButton> dialogTitleButton;
    int designedDialogPadding = 0;
    /// How the dialog enters when shown.
    MyModalRoute::Transition transition = MyModalRoute::Transition::SlideUp;
    /// Keeps its largest size while open, for contents that change under the pointer.
    bool growOnly = false;

    /// "" until shown; "DIDPUSH" while shown; "DIDPOP" after it closed.
    QString stateText;

    /// The framed look (every dialog of the program uses it).
    void setDesignedDialog(int designedDialogPadding = 10);
    /// Shows the title row with the text; only for a framed dialog.
    void setTitle(const QString& title);
    void setDialogTitleButton(const QIcon& image, const QString& tooltip, std::function<void()> action);
    /// With false the close button is gone.
    void setCancelable(bool flag);
    void addDialogContent(Builder builder);
    /// An image button keeps its natural size; any other view fills the width.
    void addDialogButton(std::shared_ptr<View> view, bool noRightMargin = false);
    void addDialogButtonWithLayoutParams(std::shared_ptr<View> view, LayoutParams params);
    /// A ready control (kept by the caller's widget tree until the dialog shows it).
    void addDialogButtonWidget(QWidget* control);

    /// 92 % of the window width, at most 400 in portrait and 600 otherwise.
    int getDialogMaxWidth() const;
    /// 80 % of the window height.
    int getDialogMaxHeight() const;
    /// The views of every builder, in order; a builder without a view is an error.
    MyVector<std::shared_ptr<View>> getContents() const;
    MyVector<std::shared_ptr<View>> getButtons() const;

    /// First-show set-up: runs once per dialog object. Overrides call the base first.
    virtual void initState();
    /// The dialog's frame, brought in line with its views.
    virtual QWidget* build();
    /// A key pressed while the dialog is on top; true when the dialog used it.
    virtual bool keyPressed(QKeyEvent*) { return false; }
    /// What Return presses: the first shown text button of the bar, or null.
    virtual QAbstractButton* defaultButton() const;

    /// Shows the dialog over the current screen; a dialog already showing stays as it is.
    void show();
    /// Closes the dialog; the follow-up runs once it is gone.
    virtual QCoro::Task<> dismiss(std::function<void()> then = {});
    bool isShowing() const;
    /// The modal layer while shown, else null.
    MyModalRoute* route() const { return m_route.data(); }
    /// Whether initState has run.
    bool isOpened() const { return m_opened; }

    /// The class name for console notices.
    QString typeName() const;

protected:
    void refresh() override;

private:
    void keepTitleAndButtonsInView();
    QWidget* contextWidget() const;

    std::shared_ptr<LinearLayout> m_frameInner;
    std::shared_ptr<LinearLayout> m_main0;
    std::shared_ptr<LinearLayout> m_titleRow;
    QPointer<MyModalRoute> m_route;
    bool m_opened = false;
};
