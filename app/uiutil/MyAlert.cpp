/*
 * Builds a dialog from a title, a message and a list of buttons, and runs the chosen button's
 * action once the dialog has closed. Buttons are gathered in parallel lists of texts, actions and
 * images, which show() reads by index, so they have to be added before it. show() copies the
 * actions into a shared state, measures title and message to settle the box width, then builds the
 * buttons and gives the message the height that is left. The finished page goes into a modal layer
 * that owns the state. A click only notes its index and pops the layer; the layer's pop handler
 * then runs the action and the closing callback.
 */
#include "uiutil/MyAlert.h"

#include "uiutil/HtmlSpanSource.h"
#include "uiutil/MyBuildContext.h"
#include "uiutil/MyModalRoute.h"

#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "uiutilandroid/Button.h"
#include "uiutilandroid/ButtonWidget.h"
#include "uiutilandroid/ImageView.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/LinearLayoutWidget.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/ScrollViewWidget.h"
#include "uiutilandroid/TextViewWidget.h"
#include "uiutilandroid/ViewState.h"
#include "util/LegacyExtensions.h"
#include "util/MyException.h"
#include "util/MyUtil.h"
#include "util/MyUtilString.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QLayout>

namespace {


// The toolkit's alert actions: side by side when they fit in one row, else
// one under the other, in the order added.
class OverflowBarLayout : public QLayout {
public:
    explicit OverflowBarLayout(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }
    ~OverflowBarLayout() noexcept override
    {
        // A layout owns its items, so they are deleted here; takeAt(0) returns null once the list
        // is empty, which ends the loop.
        while (QLayoutItem* item = takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem* item) override { m_items.append(item); }
    // value() gives null for an index out of range, which is how Qt's walks over a layout find the
    // end.
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override
    {
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    int count() const override { return int(m_items.size()); }
    Qt::Orientations expandingDirections() const override { return {}; }

    /// A gap between the buttons' surfaces.
    static constexpr int kSpacing = 8;

    QSize rowSize() const
    {
        int w = 0, h = 0;
        for (QLayoutItem* item : m_items) {
            const QSize s = item->sizeHint();
            w += s.width();
            h = qMax(h, s.height());
        }
        // Gaps lie only between buttons: three of width 80 need 240 + 2 * 8 = 256.
        if (m_items.size() > 1)
            w += kSpacing * int(m_items.size() - 1);
        return {w, h};
    }
    QSize columnSize() const
    {
        // As wide as the widest button and as high as all together. No gap is added here, so any
        // space between stacked buttons has to come from the items' own size hints.
        int w = 0, h = 0;
        for (QLayoutItem* item : m_items) {
            const QSize s = item->sizeHint();
            w = qMax(w, s.width());
            h += s.height();
        }
        return {w, h};
    }
    QSize withMargins(QSize s) const
    {
        const QMargins m = contentsMargins();
        return s.grownBy(m);
    }
    /// The widest the bar may ask for; buttons that do not fit in a row of it stack.
    void setWidest(int widest) { m_widest = widest; }
    QSize sizeHint() const override
    {
        // The limit applies to the buttons alone and the margins come on top: with a limit of 580
        // and 10 on each side, the bar asks for at most 600.
        if (rowSize().width() <= m_widest)
            return withMargins(rowSize());
        const QSize column = columnSize();
        return withMargins(QSize(qMin(column.width(), m_widest), column.height()));
    }
    QSize minimumSize() const override
    {
        // The width of the stack with the height of the row. Buttons of 80x40 and 120x40 make a
        // row of 208x40 and a column of 120x80, so the minimum is 120x40 before margins; the extra
        // height of a stack is reported by heightForWidth().
        return withMargins(columnSize().boundedTo(rowSize()).expandedTo(QSize(0, rowSize().height())));
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // The margins come off before the test, just as in setGeometry(). Both must judge the same
        // inner width, or the height reserved would belong to the other arrangement.
        const QMargins m = contentsMargins();
        const int inner = width - m.left() - m.right();
        return (fitsInRow(inner) ? rowSize().height() : columnSize().height()) + m.top() + m.bottom();
    }
    bool fitsInRow(int width) const { return rowSize().width() <= width; }

    void setGeometry(const QRect& outer) override
    {
        QLayout::setGeometry(outer);
        const QRect rect = outer.marginsRemoved(contentsMargins());
        if (fitsInRow(rect.width())) {
            const QSize row = rowSize();
            // Centres the row as a whole. Each button keeps its own width but takes the height of
            // the tallest, so their surfaces line up.
            int x = rect.left() + (rect.width() - row.width()) / 2;
            for (QLayoutItem* item : m_items) {
                const QSize s = item->sizeHint();
                item->setGeometry(QRect(x, rect.top(), s.width(), row.height()));
                x += s.width() + kSpacing;
            }
        } else {
            int y = rect.top();
            for (QLayoutItem* item : m_items) {
                const QSize s = item->sizeHint();
                // A button wider than the bar is cut to the bar's width; narrower ones keep their
                // width and are centred one by one.
                const int w = qMin(s.width(), rect.width());
                item->setGeometry(QRect(rect.left() + (rect.width() - w) / 2, y, w, s.height()));
                y += s.height();
            }
        }
    }

private:
    QList<QLayoutItem*> m_items;
    int m_widest = QWIDGETSIZE_MAX;
};

// Everything one shown alert needs, kept alive by its layer.
struct AlertState : ViewState {
    // The widgets are given raw pointers to these views, so the shared ownership has to be held
    // here for as long as the widgets exist.
    std::vector<std::shared_ptr<View>> views;
    std::vector<std::function<void()>> actions;
    std::function<void()> onClosed;
    // Index of the clicked button; stays empty when the dialog closes in another way, and then no
    // action runs.
    std::optional<int> chosen;
    QPointer<MyModalRoute> route;

    void closed()
    {
        if (chosen) {
            const int i = *chosen;
            // Cleared before the action runs, so a repeated call cannot run it again.
            chosen.reset();
            try {
                if (i >= 0 && i < int(actions.size()) && actions[size_t(i)])
                    actions[size_t(i)]();
            } catch (...) {
                // An exception is reported here rather than passed on to the layer, and onClosed
                // below still runs after a failed action.
                MyUtil::msgError(std::current_exception());
            }
        }
        // Taken out before it is called, so it runs at most once. The explicit null is needed
        // because a moved-from std::function is left in an unspecified state.
        auto after = std::move(onClosed);
        onClosed = nullptr;
        if (after) {
            try {
                after();
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        }
    }
};

} // namespace

MyAlert::MyAlert(const QString& titleText, const QString& messageText)
    : context(MyBuildContext::current()),
      title(titleText.isNull() ? QString(QLatin1String("")) : titleText),
      message(messageText.isNull() ? QString(QLatin1String("")) : messageText),
      okText(MyUtil::fordit2(QStringLiteral("Ok")))
{
}

void MyAlert::addButton(const QString& text, std::function<void()> action)
{
    addButtonWithImage(text, QIcon(), std::move(action));
}

void MyAlert::addButtonWithImage(const QString& text, const QIcon& image, std::function<void()> action)
{
    buttonTextV.add(text);
    buttonActionV.push_back(std::move(action));
    if (image.isNull()) {
        // A button without an image still gets an entry, since show() reads texts, actions and
        // images with the same index.
        buttonImageV.push_back(nullptr);
        return;
    }
    auto view = std::make_shared<ImageView>();
    view->image = SpecUtil::getColorizedMenuIcon(image, view.get());
    view->setLayoutMargin(10, 0, 8, 0);
    view->fit = BoxFit::Contain;
    buttonImageV.push_back(view);
}

void MyAlert::addCancelButton()
{
    buttonTextV.add(MyUtil::fordit2(QStringLiteral("Cancel")));
    // The null action means a click just closes the dialog. It also keeps this icon from switching
    // on icon mode in show(), which asks for an image together with an action.
    buttonActionV.push_back(nullptr);
    auto view = std::make_shared<ImageView>();
    view->image = SpecUtil::getColorizedWarningIcon(SpecUtil::getAssetImage(QStringLiteral("icon_cancel")), view.get());
    view->setLayoutMargin(10, 0, 8, 0);
    view->fit = BoxFit::Contain;
    buttonImageV.push_back(view);
}

void MyAlert::runAtIndex(int index)
{
    // An index out of range or a button without an action is passed over silently. The action runs
    // directly, without any dialog being closed.
    if (index >= 0 && index < int(buttonActionV.size()) && buttonActionV[size_t(index)])
        buttonActionV[size_t(index)]();
}

std::shared_ptr<View> MyAlert::build_AlertScrollView_withCondition(const MyVector<std::shared_ptr<View>>& controls,
                                                                   bool flag)
{
    auto column = std::make_shared<LinearLayout>();
    column->orientation = LinearLayout::VERTICAL;
    column->children = controls;
    if (!flag)
        return column;
    auto scroll = std::make_shared<ScrollViewA>();
    scroll->addView(column);
    return scroll;
}

MyAlert::Layout MyAlert::computeLayout(int fs, int screenHeight, bool hasTitle, int messageLength, int buttonCount)
{
    // With font size 16, screen height 800, a title, a message of 150 characters and 3 buttons:
    // the button height is 48, the list needs 50 * 3 + 44 = 194 and the rows 150. Title and
    // message reserve 140 + 100 + 100 = 340, which leaves room for 800 - 30 - 340 = 430, so
    // nothing scrolls.
    Layout l;
    l.buttonHeight = 2 * fs + 16;
    l.iconSize = 2 * fs + 10;
    l.listHeight = (2 * fs + 18) * buttonCount + 44;
    // Four buttons or more always go into the scrolling list, even on a tall screen; fewer do so
    // only when the room below is too small.
    l.listScrolls = buttonCount >= 4;
    l.rowsHeight = (l.buttonHeight + 2) * buttonCount;
    int b = hasTitle ? 140 : 70;
    if (messageLength > 0) {
        b += 100;
        if (messageLength > 100)
            b += 100;
        if (messageLength > 200)
            b += 100;
    }
    const int room = screenHeight - 30 - b;
    if (l.listHeight > room) {
        // On a screen 400 high the example above leaves 400 - 30 - 340 = 30, so the list of 194 is
        // cut to 30 and scrolls.
        l.listHeight = room;
        l.listScrolls = true;
    }
    return l;
}

int MyAlert::messageBoxWidth(int textWidth, int windowWidth, bool portrait)
{
    // A landscape window 1000 wide gives min(920, 600) - 20 = 580, so a text of 300 keeps its 300
    // and one of 900 is wrapped at 580. A portrait window of 360 gives 331 - 20 = 311.
    const int widest = std::min(int(windowWidth * 0.92), portrait ? 400 : 600) - 20;
    // The lower bound is applied last and wins. It shrinks with the window: at a width of 200 it
    // is min(250, 180) = 180, more than the 164 the share allows.
    return std::max(std::min(textWidth, widest), std::min(kNarrowestBox, std::max(0, windowWidth - 20)));
}

int MyAlert::messageRoom(int windowHeight, int titleHeight, int buttonsHeight)
{
    // A window 600 high with a title of 50 and buttons of 70 leaves 480 - 50 - 70 - 20 = 340. In
    // very low windows the floor of 80 holds, even if the whole then passes the 80 % share.
    return std::max(80, int(windowHeight * 0.8) - titleHeight - buttonsHeight - 20);
}

void MyAlert::show(std::optional<Qt::Alignment> alignment)
{
    // The context is a guarded pointer, so when its widget has been destroyed since construction
    // the current screen takes its place.
    QWidget* where = context ? context.data() : MyBuildContext::current();
    if (!where)
        throw MyException(QStringLiteral("There is no window to show the dialog on."));
    // A dialog always has a button to close it. This one is added to the alert's own lists, so a
    // second show() finds it there and adds no other.
    if (buttonTextV.empty())
        addButton(okText);

    auto state = std::make_shared<AlertState>();
    // Copied, so the alert object itself may be gone by the time a button is clicked.
    state->actions = buttonActionV;
    state->onClosed = onClosed;
    const int fs = SpecUtil::getIconFontSize();
    const int screenHeight = SpecUtil::getScreenHeightInPx(where);
    const int buttonCount = buttonTextV.size();
    bool iconMode = false;
    // One button with both an image and an action switches icons on for the whole dialog. If only
    // the cancel button has an image, no icon is drawn at all.
    for (int i = 0; i < buttonCount; ++i)
        if (buttonImageV[size_t(i)] && buttonActionV[size_t(i)])
            iconMode = true;
    const Layout layout = computeLayout(fs, screenHeight, !title.isEmpty(), int(message.size()), buttonCount);
    const QColor textColour = LegacyExtensions::toColor(FontProperty::getProgramForeground());

    // The box grows to its message up to a dialog's share of the window, so
    // an ordinary message reads whole, wrapped, without a scroll bar.
    QWidget* messageText = nullptr;
    int boxWidth = kNarrowestBox;
    if (!message.isEmpty()) {
        ViewWidgetParams p = ViewWidgetParams::sized(-1, -2);
        p.id = QStringLiteral("alertMessage");
        TextViewWidgetOptions o;
        o.fontSize = fs + 2;
        o.color = textColour;
        // An explicit setting wins over detection, so a text from outside that contains markup can
        // still be shown literally.
        const bool html = messageIsHtml.value_or(MyUtilString::isHtml(message));
        if (html)
            o.textSpanned = HtmlSpanSource::fromHtml(message, std::nullopt, textColour, true);
        else
            o.text = message;
        messageText = new TextViewWidget(state.get(), nullptr, p, o);
    }

    QList<QWidget*> parts;
    QWidget* titleText = nullptr;
    if (!title.isEmpty()) {
        // Sized to the box below, once the box's width is known.
        ViewWidgetParams p = ViewWidgetParams::sized(-1, -2);
        p.id = QStringLiteral("alertTitle");
        p.gravity = QStringLiteral("center");
        p.layout_gravity = QStringLiteral("center_horizontal");
        p.layout_marginTop = 10;
        // The message's room from the edges, also when the title is the widest part.
        p.layout_marginLeft = p.layout_marginRight = kMessageMargin;
        TextViewWidgetOptions o;
        o.text = title;
        o.fontSize = fs + 5;
        o.maxLines = 3;
        o.overflow = TextOverflow::Ellipsis;
        o.color = textColour;
        titleText = new TextViewWidget(state.get(), nullptr, p, o);
        parts << titleText;
    }
    // A short title reads on one line: the box is as wide as the wider of
    // the title and the message (within a dialog's share of the window).
    if (messageText || titleText) {
        // Both widgets are measured before the box width exists; a missing one counts as 0, and
        // the wider of the two decides.
        const int textWidth = std::max(messageText ? messageText->sizeHint().width() : 0,
                                       titleText ? titleText->sizeHint().width() : 0);
        boxWidth = messageBoxWidth(textWidth, SpecUtil::getScreenWidthInPx(where),
                                   SpecUtil::isPortraitScreenOrientation(where));
        if (titleText) {
            auto* t = static_cast<TextViewWidget*>(titleText);
            // The title helped to choose this width, so it can be pinned only now; the rebuild
            // follows because the parameter was changed after construction.
            t->params().layout_width = boxWidth;
            t->rebuild(false);
        }
    }
    // The buttons: each a surface of its own a shade off the box, its text
    // clear of the surface's sides, so it reads as a button in day and night
    // colours alike.
    const QColor buttonFill = LegacyExtensions::toColor(FontProperty::getProgramBackgroundBrighterColor(kButtonShade));
    QWidget* buttons = nullptr;
    QList<QWidget*> rows;
    for (int i = 0; i < buttonCount; ++i) {
        auto button = std::make_shared<Button>();
        button->buttonStyle = QStringLiteral("flat");
        button->text = buttonTextV.elementAt(i);
        button->fontSize = fs;
        button->maxLines = 2;
        button->color = textColour;
        button->setPadding(kButtonPadding, 0, kButtonPadding, 0);
        const auto& image = buttonImageV[size_t(i)];
        if (iconMode && image) {
            button->drawableLeft = image->image;
            button->drawableTint = image->tint;
        }
        state->views.push_back(button);
        ViewWidgetParams bp = ViewWidgetParams::sized(layout.listScrolls ? -1 : -2, layout.buttonHeight);
        // The default button is found again by this name further down, so the two patterns must
        // stay the same.
        bp.id = QStringLiteral("alertButton%1").arg(i);
        bp.gravity = iconMode ? QStringLiteral("left") : QStringLiteral("center_horizontal");
        bp.backgroundColor = buttonFill;
        // Held weakly, so a click handler does not keep the state alive after the layer has let go
        // of it.
        std::weak_ptr<AlertState> weak = state;
        bp.onClicked = [weak, i] {
            auto s = weak.lock();
            // Once a choice is noted further clicks are ignored, so a double click neither changes
            // the choice nor pops twice.
            if (!s || s->chosen || !s->route)
                return;
            // Must be set before the pop, because closed() reads it to know which action to run.
            s->chosen = i;
            s->route->pop(MyModalRoute::PopReason::Code);
        };
        ButtonWidgetOptions bo;
        bo.buttonStyle = QStringLiteral("flat");
        bo.fontSize = fs;
        bo.maxLines = 2;
        bo.overflow = TextOverflow::Ellipsis;
        bo.isExpandingText = true;
        bo.isShrinked = true;
        bo.drawableSize = layout.iconSize;
        auto* buttonWidget = new ButtonWidget(state.get(), button.get(), bp, bo);

        ViewWidgetParams rp = ViewWidgetParams::sized(layout.listScrolls ? -1 : -2, -2);
        rp.id = QStringLiteral("alertButtonRow%1").arg(i);
        rp.layout_marginTop = 1;
        rp.layout_marginBottom = 1;
        rp.layout_gravity = QStringLiteral("center_horizontal");
        LinearLayoutWidgetOptions ro;
        ro.children = {buttonWidget};
        rows << new LinearLayoutWidget(state.get(), nullptr, rp, ro);
    }
    if (layout.listScrolls) {
        ViewWidgetParams cp = ViewWidgetParams::sized(-1, -2);
        LinearLayoutWidgetOptions co;
        co.isColumn = true;
        co.children = rows;
        auto* column = new LinearLayoutWidget(state.get(), nullptr, cp, co);
        // With font size 16 and 5 buttons the list height is 50 * 5 + 44 = 294 while the rows take
        // 250, so it is drawn 250 high, without an empty strip at its end.
        ViewWidgetParams sp = ViewWidgetParams::sized(300, layout.scrollListHeight());
        sp.id = QStringLiteral("alertButtonList");
        sp.layout_gravity = QStringLiteral("center_horizontal");
        sp.layout_marginLeft = sp.layout_marginRight = sp.layout_marginBottom = kButtonsMargin;
        ScrollViewWidgetOptions so;
        so.children = {column};
        so.scrollPhysics = ScrollPhysics::Bouncing;
        buttons = new ScrollViewWidget(state.get(), nullptr, sp, so);
    } else {
        auto* actions = new QWidget;
        actions->setObjectName(QStringLiteral("alertActions"));
        // Passing the largest widget size as the text width below makes messageBoxWidth() return
        // its upper limit, which becomes the width at which this bar starts to stack.
        auto* bar = new OverflowBarLayout(actions);
        bar->setContentsMargins(kButtonsMargin, 0, kButtonsMargin, kButtonsMargin);
        // Long button texts stack and wrap within a dialog's share of the window
        // instead of stretching the box across it.
        bar->setWidest(messageBoxWidth(QWIDGETSIZE_MAX, SpecUtil::getScreenWidthInPx(where),
                                       SpecUtil::isPortraitScreenOrientation(where)));
        for (QWidget* row : rows)
            bar->addWidget(row);
        buttons = actions;
    }

    // Only a message taller than the room the title and buttons leave scrolls.
    if (messageText) {
        // The heights are taken at the final box width, since wrapping depends on it. The buttons
        // had to be built first, because their height decides how much the message gets.
        const int textHeight = messageText->heightForWidth(boxWidth);
        // The 10 is the title's top margin, set above.
        const int titleHeight = titleText ? titleText->heightForWidth(boxWidth) + 10 : 0;
        const int buttonsHeight =
            buttons->hasHeightForWidth() ? buttons->heightForWidth(boxWidth) : buttons->sizeHint().height();
        const int room = messageRoom(SpecUtil::getScreenHeightInPx(where), titleHeight, buttonsHeight);
        if (textHeight > room) {
            ViewWidgetParams sp = ViewWidgetParams::sized(-1, room);
            sp.id = QStringLiteral("alertMessageScroll");
            ScrollViewWidgetOptions so;
            so.children = {messageText};
            // The pointer now stands for the scroll view around the text, so the column below
            // takes either one without a further case.
            messageText = new ScrollViewWidget(state.get(), nullptr, sp, so);
        }
        ViewWidgetParams cp = ViewWidgetParams::sized(boxWidth, -2);
        cp.id = QStringLiteral("alertMessageBox");
        cp.layout_margin = kMessageMargin;
        cp.layout_gravity = QStringLiteral("center_horizontal");
        LinearLayoutWidgetOptions co;
        co.isColumn = true;
        co.children = {messageText};
        parts << new LinearLayoutWidget(state.get(), nullptr, cp, co);
    }
    // Added last although built before the message was placed: the order in this list is the order
    // on the page, title, message, buttons.
    parts << buttons;

    // The dialog itself.
    auto pageView = std::make_shared<LinearLayout>();
    pageView->id = QStringLiteral("alertDialog");
    pageView->orientation = LinearLayout::VERTICAL;
    pageView->backgroundColor = LegacyExtensions::toColor(FontProperty::getProgramBackground());
    pageView->cornerRadiusTopLeft = pageView->cornerRadiusTopRight = 8;
    pageView->cornerRadiusBottomLeft = pageView->cornerRadiusBottomRight = 8;
    // Framed and shadowed like every dialog: over a dialog of the same
    // colour it would read as part of that dialog's form.
    const SpecUtil::DialogDecoration decoration = SpecUtil::getDialogBoxDecoration();
    pageView->borderWidth = 1;
    pageView->borderColor = decoration.box.color;
    // The page widget below gets only a raw pointer to this view.
    state->views.push_back(pageView);
    ViewWidgetParams pp = ViewWidgetParams::sized(-2, -2);
    LinearLayoutWidgetOptions po;
    po.isColumn = true;
    po.children = parts;
    auto* page = new LinearLayoutWidget(state.get(), pageView.get(), pp, po);
    auto* shadow = new QGraphicsDropShadowEffect(page);
    shadow->setColor(decoration.shadowColor);
    shadow->setOffset(decoration.shadowOffset);
    shadow->setBlurRadius(decoration.shadowBlurRadius);
    page->setGraphicsEffect(shadow);

    auto* route = new MyModalRoute(where);
    route->setObjectName(QStringLiteral("MyAlert"));
    // The layer owns the state from here on. Widgets on the page point to it without owning it, so
    // it has to last as long as they do.
    route->keepAlive = state;
    route->minimumPageWidth = 280;
    state->route = route;
    route->setPageAlignment(alignment.value_or(Qt::AlignCenter));
    // A menu set to a side opens at the control it was asked from.
    if (alignment)
        route->setPageAnchor(MyBuildContext::pressedControl());
    // The reason for closing is not looked at: the noted choice alone tells closed() whether an
    // action is due, and onClosed runs in either case.
    route->onPopped = [weak = std::weak_ptr<AlertState>(state)](MyModalRoute::PopReason) {
        if (auto s = weak.lock())
            s->closed();
    };
    // An index set by the caller comes first, then a sole button, then the first whose text equals
    // okText. For Retry, Ok, Ok that is index 1. An index out of range leaves Return without a
    // button.
    std::optional<int> accepting = defaultButton;
    if (!accepting)
        accepting = buttonCount == 1 ? std::optional<int>(0) : std::nullopt;
    if (!accepting)
        for (int i = 0; i < buttonCount; ++i)
            if (buttonTextV.elementAt(i) == okText) {
                accepting = i;
                break;
            }
    // The button is looked up at each call rather than stored, and the page is guarded, so the
    // result is null once either is gone.
    if (accepting && *accepting >= 0 && *accepting < buttonCount)
        route->defaultButton = [page = QPointer<QWidget>(page), name = QStringLiteral("alertButton%1").arg(*accepting)]() -> QAbstractButton* {
            auto* w = page ? page->findChild<ButtonWidget*>(name) : nullptr;
            return w ? w->button() : nullptr;
        };
    route->setPage(page);
    // Stored before opening, so route() already answers while the layer opens.
    m_route = route;
    route->open();
    // The button that Return presses holds the keys and its ring from the start,
    // so a question never confirms out of sight.
    if (route->defaultButton && QApplication::focusWidget() == route)
        if (QAbstractButton* button = route->defaultButton(); button && button->isEnabled())
            button->setFocus(Qt::TabFocusReason);
}
