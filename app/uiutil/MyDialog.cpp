/*
 * Assembles a fixed tree of views, fills it from registered builders and shows it on a modal
 * route. The constructor makes the tree, setDesignedDialog colours it, and the add methods only
 * store builders, which run on each build. show creates the route, runs initState on the first
 * showing, builds the page and opens it; refresh builds again while the dialog is showing. dismiss
 * pops the route and watches stateText, which the route's callback changes, before it turns to the
 * follow-up. The dialog must be owned by a shared pointer, because show asks for one.
 */
#include "uiutil/MyDialog.h"

#include "uiutil/MyBuildContext.h"
#include "uiutil/MyModalRoute.h"
#include "uiutil/MyToolBarButton.h"

#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "uiutilandroid/Button.h"
#include "uiutilandroid/ButtonWidget.h"
#include "uiutilandroid/ImageView.h"
#include "uiutilandroid/InnerView.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/TextView.h"
#include "uiutilandroid/ViewLayout.h"
#include "uiutilandroid/ViewWidget.h"
#include "util/LegacyExtensions.h"
#include "util/MyException.h"
#include "util/MyUtil.h"

#include <QGraphicsDropShadowEffect>

#include <boost/core/demangle.hpp>

#include <typeinfo>

namespace {


template <class V>
std::shared_ptr<V> made(const char* id)
{
    auto v = std::make_shared<V>();
    v->id = QString::fromLatin1(id);
    return v;
}

// Sets a value the view leaves unset: the view's own value wins.
template <class T>
void orDefault(std::optional<T>& field, const T& value)
{
    if (!field)
        field = value;
}

} // namespace

// The nesting is frame, inner frame, main column, and in that column the title, the content and
// the button bar. The content layout and the inner button layout stay empty here, since build
// fills them from the builders.
MyDialog::MyDialog()
    : dialogFrameLayout(made<LinearLayout>("dialogFrameLayout")),
      dialogTitleLayout(made<LinearLayout>("dialogTitleLayout")),
      dialogContentLayout(made<LinearLayout>("dialogContentLayout")),
      dialogButtonExternalLayout(made<LinearLayout>("dialogButtonExternalLayout")),
      dialogButtonLayout(made<LinearLayout>("dialogButtonLayout")),
      dialogTitleTextView(made<TextView>("dialogTitleTextView")),
      dialogSeparator1ImageView(made<ImageView>("dialogSeparator1ImageView")),
      dialogSeparator2ImageView(made<ImageView>("dialogSeparator2ImageView")),
      dialogCloseImageButton(std::make_shared<MyToolBarButton>()),
      dialogTitleButton(std::make_shared<MyToolBarButton>()),
      m_frameInner(made<LinearLayout>("dialogFrameInnerLayout")),
      m_main0(made<LinearLayout>("dialogMain0Layout")),
      m_titleRow(made<LinearLayout>("dialogTitleRowLayout"))
{
    dialogCloseImageButton->id = QStringLiteral("dialogCloseImageButton");
    dialogTitleButton->id = QStringLiteral("dialogTitleButton");

    dialogFrameLayout->orientation = LinearLayout::VERTICAL;
    m_frameInner->orientation = LinearLayout::VERTICAL;
    m_frameInner->layout_width = View::MATCH_PARENT;
    m_frameInner->layout_height = View::WRAP_CONTENT;
    m_frameInner->gravity = QStringLiteral("top|");
    m_main0->orientation = LinearLayout::VERTICAL;
    m_main0->layout_width = View::MATCH_PARENT;
    m_main0->layout_height = View::WRAP_CONTENT;
    m_main0->gravity = QStringLiteral("top|");

    // Title row.
    dialogTitleLayout->orientation = LinearLayout::VERTICAL;
    dialogTitleLayout->layout_width = View::MATCH_PARENT;
    dialogTitleLayout->layout_height = View::WRAP_CONTENT;
    dialogTitleLayout->gravity = QStringLiteral("top|");
    dialogTitleLayout->onClickedWithGestureDetector = true;
    dialogTitleLayout->onClickListener = [] { SpecUtil::hideKeyboard(); };
    m_titleRow->orientation = LinearLayout::HORIZONTAL;
    m_titleRow->layout_width = View::MATCH_PARENT;
    m_titleRow->layout_height = View::WRAP_CONTENT;

    TextView& title = *dialogTitleTextView;
    title.layout_width = View::MATCH_PARENT;
    title.layout_height = View::WRAP_CONTENT;
    title.setLayoutMargin(10, 5, 10, 5);
    title.gravity = QStringLiteral("center|");
    title.textSize = 18;
    // Placeholder text that stays until setTitle replaces it.
    title.text = QStringLiteral("Large Text");

    for (MyToolBarButton* b : {dialogTitleButton.get(), dialogCloseImageButton.get()}) {
        b->layout_width = 44;
        b->layout_height = 44;
        b->setPadding(0, 0, 0, 0);
        b->padding = 0;
        b->layout_gravity = QStringLiteral("center_vertical|right|");
    }
    dialogTitleButton->setLayoutMargin(0, 0, 10, 0);
    // A starting icon; setDialogTitleButton puts the caller's image in its place, and
    // setDesignedDialog does the same for the close button below.
    dialogTitleButton->image = SpecUtil::getAssetImage(QStringLiteral("icon_refresh"));
    dialogCloseImageButton->setLayoutMargin(2, 0, 2, 0);
    dialogCloseImageButton->image = SpecUtil::getAssetImage(QStringLiteral("icon_cancel"));

    for (ImageView* sep : {dialogSeparator1ImageView.get(), dialogSeparator2ImageView.get()}) {
        sep->layout_width = View::MATCH_PARENT;
        sep->layout_height = 1;
        sep->setPadding(0, 0, 0, 0);
    }

    m_titleRow->children = {dialogTitleTextView, dialogTitleButton, dialogCloseImageButton};
    // The separator sits inside the title layout, so hiding that layout hides the line as well.
    // The second separator is tied to the button bar in the same way.
    dialogTitleLayout->children = {m_titleRow, dialogSeparator1ImageView};

    // Content and buttons.
    dialogContentLayout->orientation = LinearLayout::VERTICAL;
    dialogContentLayout->layout_width = View::MATCH_PARENT;
    dialogContentLayout->layout_height = View::WRAP_CONTENT;
    dialogButtonExternalLayout->orientation = LinearLayout::VERTICAL;
    dialogButtonExternalLayout->layout_width = View::MATCH_PARENT;
    dialogButtonExternalLayout->layout_height = View::WRAP_CONTENT;
    dialogButtonExternalLayout->gravity = QStringLiteral("bottom|");
    dialogButtonLayout->orientation = LinearLayout::HORIZONTAL;
    dialogButtonLayout->layout_width = View::MATCH_PARENT;
    dialogButtonLayout->layout_height = View::WRAP_CONTENT;
    dialogButtonLayout->setLayoutMargin(3, 2, 3, 3);
    dialogButtonLayout->setPadding(7, 2, 7, 2);
    dialogButtonLayout->gravity = QStringLiteral("bottom|");
    dialogButtonExternalLayout->children = {dialogSeparator2ImageView, dialogButtonLayout};

    m_main0->children = {dialogTitleLayout, dialogContentLayout, dialogButtonExternalLayout};
    m_frameInner->children = {m_main0};
    dialogFrameLayout->children = {m_frameInner};
}

MyDialog::~MyDialog() noexcept
{
    // m_route is a QPointer and reads null once the route is deleted. If the route still exists,
    // these two callbacks hold a plain this and are emptied so that they cannot reach a destroyed
    // dialog.
    if (m_route) {
        m_route->onPopped = nullptr;
        m_route->onWindowResized = nullptr;
    }
}

// Call this before setTitle and the methods that add buttons: it hides the title row and the
// button bar again, and those calls are what show them. The theme colours are read at this moment,
// so a later theme change reaches these views only through another call.
void MyDialog::setDesignedDialog(int padding)
{
    try {
        designedDialogPadding = padding;
        isDesignedDialog = true;
        const QColor dialogBackground = LegacyExtensions::toColor(FontProperty::getDialogBackgroundColor());
        const QColor separator = LegacyExtensions::toColor(FontProperty::getSeparatorBackgroundColor());
        dialogTitleLayout->backgroundColor = dialogBackground;
        dialogButtonExternalLayout->backgroundColor = dialogBackground;
        dialogSeparator1ImageView->backgroundColor = separator;
        dialogSeparator2ImageView->backgroundColor = separator;
        dialogContentLayout->backgroundColor = LegacyExtensions::toColor(FontProperty::getProgramBackground());
        dialogContentLayout->setPadding(padding, padding, padding, padding);
        dialogCloseImageButton->setImageDrawable(SpecUtil::getCancelIcon(dialogCloseImageButton.get()));
        // The dialog owns the button, so a plain this suffices and avoids an ownership cycle.
        dialogCloseImageButton->onClickListener = [this] { dismiss(); };
        dialogTitleButton->visibility = View::GONE;
        // This also hides the close button, which is part of the title row; a dialog without a
        // title therefore shows none.
        dialogTitleLayout->visibility = View::GONE;
        dialogButtonExternalLayout->visibility = View::GONE;
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

void MyDialog::setTitle(const QString& title)
{
    if (!isDesignedDialog)
        return;
    dialogTitleLayout->setVisibility(View::VISIBLE);
    dialogTitleTextView->setText(title);
}

// The button lies in the title row, so it can be seen only once setTitle has shown that row.
void MyDialog::setDialogTitleButton(const QIcon& image, const QString& tooltip, std::function<void()> action)
{
    dialogTitleButton->setImageDrawable(image);
    dialogTitleButton->setMyTooltipText(tooltip);
    dialogTitleButton->onClickListener = std::move(action);
    dialogTitleButton->visibility = View::VISIBLE;
    dialogTitleButton->tint = LegacyExtensions::toColor(FontProperty::getNavBarIconForeground(SpecUtil::isNightMode()));
    // Visibility and tint above are plain field writes, so a refresh is requested for a dialog
    // that is already showing.
    requestRefresh();
}

void MyDialog::setCancelable(bool flag)
{
    // Only the button changes. The route is not told, and dismiss still closes the dialog from
    // code.
    dialogCloseImageButton->setVisibility(flag ? View::VISIBLE : View::GONE);
}

void MyDialog::addDialogContent(Builder builder) { contentBuilders.push_back(std::move(builder)); }

// The layout defaults are filled in when the builder runs, not now, so values set on the view
// between this call and the first build still win. A text button with nothing set gets full width
// and side margins of 4 and 4, or 4 and 0 with noRightMargin.
void MyDialog::addDialogButton(std::shared_ptr<View> view, bool noRightMargin)
{
    buttonBuilders.push_back([view, noRightMargin]() -> std::shared_ptr<View> {
        // A null view is passed on, so that getButtons raises the error instead of a null pointer
        // being used here.
        if (!view)
            return view;
        if (dynamic_cast<ImageButton*>(view.get())) {
            orDefault(view->layout_width, int(View::WRAP_CONTENT));
            orDefault(view->layout_height, int(View::WRAP_CONTENT));
        } else {
            orDefault(view->layout_width, int(View::MATCH_PARENT));
            orDefault(view->layout_height, int(View::WRAP_CONTENT));
        }
        orDefault(view->layout_marginLeft, 4);
        orDefault(view->layout_marginRight, noRightMargin ? 0 : 4);
        orDefault(view->layout_gravity, QStringLiteral("center_vertical|"));
        return view;
    });
    dialogButtonExternalLayout->setVisibility(View::VISIBLE);
}

void MyDialog::addDialogButtonWithLayoutParams(std::shared_ptr<View> view, LayoutParams params)
{
    // Both vertical margins are fixed at 1, whatever the caller passed in.
    params.marginTop = 1;
    params.marginBottom = 1;
    if (view) {
        view->setGravity(QStringLiteral("center_vertical"));
        // Set before the view is registered, so orDefault later fills in only what is still unset.
        view->setLayoutParams(params);
    }
    addDialogButton(std::move(view), false);
}

// The control is wrapped once, and every build returns the same wrapper. None of the layout
// defaults of addDialogButton are applied to it.
void MyDialog::addDialogButtonWidget(QWidget* control)
{
    auto inner = std::make_shared<InnerView>();
    inner->readyControl = control;
    buttonBuilders.push_back([inner] { return std::static_pointer_cast<View>(inner); });
    dialogButtonExternalLayout->setVisibility(View::VISIBLE);
}

// Sizes are measured against the route once show has created it, and before that against the
// current context, which can be null.
QWidget* MyDialog::contextWidget() const
{
    if (m_route)
        return m_route;
    return MyBuildContext::current();
}

int MyDialog::getDialogMaxWidth() const
{
    int width = int(SpecUtil::getScreenWidthInPx(contextWidget()) * 0.92);
    // A portrait window 360 wide gives int(331.2) = 331. A landscape window 1000 wide gives 920,
    // which is cut to 600.
    return std::min(width, SpecUtil::isPortraitScreenOrientation() ? 400 : 600);
}

int MyDialog::getDialogMaxHeight() const { return int(SpecUtil::getScreenHeightInPx(contextWidget()) * 0.8); }

namespace {
// Runs on each build, so builders should return a view they keep, or the controls would be
// replaced at every refresh. An empty builder counts like one that returns null: both throw, and
// during show that closes the route again.
MyVector<std::shared_ptr<View>> runBuilders(const std::vector<MyDialog::Builder>& builders)
{
    MyVector<std::shared_ptr<View>> views;
    for (const auto& builder : builders) {
        std::shared_ptr<View> v = builder ? builder() : nullptr;
        if (!v)
            throw MyException(QStringLiteral("A dialog builder gave no control."));
        views.add(std::move(v));
    }
    return views;
}
} // namespace

MyVector<std::shared_ptr<View>> MyDialog::getContents() const { return runBuilders(contentBuilders); }
MyVector<std::shared_ptr<View>> MyDialog::getButtons() const { return runBuilders(buttonBuilders); }

void MyDialog::initState()
{
    if (!isDesignedDialog)
        return;
    try {
        // A failure here is reported but does not stop the dialog from opening.
        SpecUtil::setViewRoundedCorner(dialogFrameLayout.get());
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

// Used for the first showing and for every refresh. The size limits and children must be set
// before the frame's widget is built from them.
QWidget* MyDialog::build()
{
    const SpecUtil::DialogDecoration decoration = SpecUtil::getDialogBoxDecoration();
    dialogFrameLayout->layout_width = getDialogMaxWidth();
    dialogFrameLayout->layout_height = View::WRAP_CONTENT;
    dialogFrameLayout->maxHeight = getDialogMaxHeight();
    dialogFrameLayout->backgroundColor = decoration.box.color;
    dialogContentLayout->children = getContents();
    dialogButtonLayout->children = getButtons();
    ViewWidget* frame = dialogFrameLayout->buildCustomWidget(this);
    // Comes after the widget is built, because it measures the widgets of the title and the button
    // bar.
    keepTitleAndButtonsInView();
    // A frame widget that is reused keeps its shadow; without the check each refresh would replace
    // the effect.
    if (!qobject_cast<QGraphicsDropShadowEffect*>(frame->graphicsEffect())) {
        auto* shadow = new QGraphicsDropShadowEffect(frame);
        shadow->setColor(decoration.shadowColor);
        shadow->setOffset(decoration.shadowOffset);
        shadow->setBlurRadius(decoration.shadowBlurRadius);
        frame->setGraphicsEffect(shadow);
    }
    return frame;
}

void MyDialog::keepTitleAndButtonsInView()
{
    // The frame stops at its maximum height: the content gives way, never
    // the title or the buttons below it.
    const int width = getDialogMaxWidth();
    int fixed = 0;
    // Hidden parts and parts without a widget take no height. Heights are taken at the dialog's
    // width, since that decides how the parts are laid out.
    for (View* v : {static_cast<View*>(dialogTitleLayout.get()), static_cast<View*>(dialogButtonExternalLayout.get())})
        if (v->visibility.value_or(View::VISIBLE) == View::VISIBLE && v->widget())
            fixed += ViewLayout::heightAt(v->widget(), width);
    // In a window 1000 high the dialog may take 800; a title of 50 and a bar of 60 leave 690 for
    // the content. The result stops at 0 when the two parts alone exceed the limit.
    const std::optional<int> room = std::max(0, getDialogMaxHeight() - fixed);
    // Skips a second rebuild of the content when the limit is unchanged. An unset limit never
    // equals the computed one, so the first build always goes on.
    if (dialogContentLayout->maxHeight == room)
        return;
    dialogContentLayout->maxHeight = room;
    // The content was built under the earlier limit, so it has to be built once more to take up
    // the new one.
    if (ViewWidget* content = dialogContentLayout->widget())
        content->rebuild(false);
}

void MyDialog::refresh()
{
    if (!isShowing())
        return;
    QWidget* page = build();
    // The page is exchanged only if build gave another widget, but it is placed every time because
    // its size may have changed.
    if (m_route->page() != page)
        m_route->setPage(page);
    m_route->placePage();
}

void MyDialog::show()
{
    if (isShowing())
        return;
    QWidget* context = MyBuildContext::current();
    // Checked before the route is made, so nothing has to be undone on this path.
    if (!context)
        throw MyException(QStringLiteral("There is no window to show the dialog on."));
    // Throws std::bad_weak_ptr if the dialog is not owned by a shared pointer.
    std::shared_ptr<MyDialog> self = shared_from_this();
    auto* route = new MyModalRoute(context);
    route->setObjectName(typeName());
    // The route shares ownership, so a dialog stays alive while the route holds it, even if the
    // caller drops its pointer.
    route->keepAlive = self;
    route->transition = transition;
    route->growOnly = growOnly;
    // Set before initState and build, since contextWidget and isShowing depend on it.
    m_route = route;
    // Replaces the "DIDPOP" of an earlier showing; otherwise the next dismiss would find "POP" in
    // the text and skip its wait.
    stateText = QStringLiteral("DIDPUSH");
    route->onPopped = [this](MyModalRoute::PopReason) {
        stateText = QStringLiteral("DIDPOP");
    };
    route->onWindowResized = [this] { requestRefresh(); };
    route->defaultButton = [this] { return defaultButton(); };
    route->onKeyPressed = [this](QKeyEvent* event) {
        try {
            return keyPressed(event);
        } catch (...) {
            MyUtil::msgError(std::current_exception());
            // A key whose handler failed counts as used, so it is not offered further.
            return true;
        }
    };
    try {
        // Views and builders survive a closing, so a second showing must not register them again.
        if (!m_opened) {
            m_opened = true;
            initState();
        }
        // initState has to come first, because subclasses may register their content builders
        // there.
        route->setPage(build());
        route->open();
    } catch (...) {
        // Takes the half-opened route away before the error goes to the caller, so isShowing does
        // not stay true.
        route->pop();
        throw;
    }
}

// A button needs a visible widget to qualify, so the result is null before the first build and
// while the dialog is hidden.
QAbstractButton* MyDialog::defaultButton() const
{
    // The accepting button leads the bar; check boxes and icon buttons never accept.
    for (const std::shared_ptr<View>& v : dialogButtonLayout->children)
        if (dynamic_cast<Button*>(v.get()))
            if (auto* w = qobject_cast<ButtonWidget*>(v->widget()); w && w->isVisible())
                return w->button();
    return nullptr;
}

// A route that is popped but not yet deleted no longer counts, so the dialog can be shown again at
// once.
bool MyDialog::isShowing() const { return m_route && !m_route->isPopped(); }

// Pops the route, then checks every 100 ms whether onPopped has set stateText. A dialog that is
// not showing, or is already closing, goes straight to the follow-up without a wait. The follow-up
// is also reached when the wait times out or the dialog is destroyed meanwhile.
QCoro::Task<> MyDialog::dismiss(std::function<void()> then)
{
    bool wait = false;
    if (m_route && !m_route->isPopped()) {
        m_route->pop(MyModalRoute::PopReason::Code);
        wait = true;
    }
    // If onPopped already ran inside pop, the text contains "POP" and no wait is needed.
    if (wait && !stateText.contains(QLatin1String("POP"))) {
        // Waiting must not keep the dialog alive. After each sleep the members are reached only
        // through a fresh lock, which is released before the next sleep.
        std::weak_ptr<MyDialog> alive = weak_from_this();
        int waited = 0;
        for (;;) {
            co_await MyUtil::sleep(100);
            waited += 100;
            auto self = alive.lock();
            if (!self)
                break;
            // At 1000 the state is still checked; the eleventh sleep brings the count to 1100 and
            // ends the wait with a console notice.
            if (waited > 1000) {
                MyUtil::println(QStringLiteral("> 1000 wait for dismiss ") + self->typeName());
                break;
            }
            if (self->stateText.contains(QLatin1String("POP")))
                break;
        }
    }
    // Nobody awaits the task in a click handler: a failure must reach the error dialog.
    if (then)
        MyUtil::post([&then] {
            try {
                then();
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        });
}

// typeid on *this gives the dynamic type, so a subclass reports its own name without overriding
// anything. The route's object name uses it too.
QString MyDialog::typeName() const { return QString::fromStdString(boost::core::demangle(typeid(*this).name())); }
