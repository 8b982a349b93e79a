#include "bible/MyQuickPopupWindow.h"

#include "bible/MyBibleDictText.h"
#include "bible/MyBibleDictTextWidget.h"
#include "bible/MyQuickActionItemView.h"
#include "bible/MyStackBibleSubPanel.h"

#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "uiutil/MyModalRoute.h"
#include "uiutilandroid/FocusNavigation.h"
#include "uiutilandroid/HorizontalScrollView.h"
#include "uiutilandroid/ImageButtonWidget.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/PopupWindowWidget.h"
#include "uiutilandroid/ViewWidget.h"
#include "util/LegacyExtensions.h"
#include "util/MyTestSupport.h"
#include "util/MyUtil.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>

namespace {

MyQuickPopupWindow* g_lastQuickPopup = nullptr;

/// A tint over a verse and a bar on its leading edge, so the strip above or below points at it.
class VerseMark : public QWidget {
public:
    explicit VerseMark(QWidget* verse) : QWidget(verse)
    {
        setObjectName(QStringLiteral("quickPopupVerseMark"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        verse->installEventFilter(this);
        setGeometry(verse->rect());
        show();
        raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QColor colour = palette().color(QPalette::Highlight);
        QColor tint = colour;
        tint.setAlphaF(0.18);
        p.fillRect(rect(), tint);
        const int bar = 4;
        p.fillRect(isRightToLeft() ? QRect(width() - bar, 0, bar, height()) : QRect(0, 0, bar, height()), colour);
    }
};

/// Hands the window's key presses to the strip while it shows.
class StripKeys : public QObject {
public:
    explicit StripKeys(std::function<bool(QObject*, QKeyEvent*)> walk) : m_walk(std::move(walk))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return event->type() == QEvent::KeyPress && m_walk(watched, static_cast<QKeyEvent*>(event));
    }

private:
    std::function<bool(QObject*, QKeyEvent*)> m_walk;
};

} // namespace

MyQuickPopupWindow::MyQuickPopupWindow()
{
    // A tap beside the strip must reach the text beneath: the text's click
    // handling closes the strip instead of running a lookup, so the overlay
    // itself does nothing with outside taps.
    dismissOnOutsideTap = false;
    backgroundColor = LegacyExtensions::toColor(FontProperty::getDialogBackgroundColor());
}

MyQuickPopupWindow::~MyQuickPopupWindow() noexcept
{
    delete m_mark.data();
    if (g_lastQuickPopup == this)
        g_lastQuickPopup = nullptr;
}

void MyQuickPopupWindow::showAtLocation(QWidget* ctx, double x, double y, std::optional<int> width,
                                        std::optional<int> height, std::optional<int> /*waitMs*/)
{
    auto row = std::make_shared<LinearLayout>();
    row->orientation = LinearLayout::HORIZONTAL;
    for (const auto& item : actionItemList.list)
        row->addView(item);
    m_content = std::make_shared<HorizontalScrollView>();
    m_content->addView(row);
    _overlayEntryWidgetRunnable = [content = m_content]() -> QWidget* { return content->buildCustomWidget(nullptr); };
    MyUtil::runGuarded([] { dismissReadingHoverPopup(); });
    g_lastQuickPopup = this;
    m_focusOrigin = QApplication::focusWidget();
    m_keys =
        std::make_unique<StripKeys>([this](QObject* watched, QKeyEvent* event) { return walkByKey(watched, event); });
    PopupWindow::showAtLocation(ctx, x, y, width, height);
}

QList<QWidget*> MyQuickPopupWindow::actionButtons() const
{
    QList<QWidget*> buttons;
    for (const auto& item : actionItemList.list)
        if (auto* w = item ? qobject_cast<ImageButtonWidget*>(item->widget()) : nullptr;
            w && FocusNavigation::isKeyboardFocusable(w->button()))
            buttons << w->button();
    return buttons;
}

bool MyQuickPopupWindow::walkByKey(QObject* watched, QKeyEvent* event)
{
    QWidget* entry = overlayEntry.data();
    if (!isShowing() || !entry || !entry->isVisible())
        return false;
    QWidget* focus = QApplication::focusWidget();
    // A key goes up from the focused control through its parents: act once, where it starts.
    if (watched != (focus ? static_cast<QObject*>(focus) : entry->window()))
        return false;
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool leftToRight = entry->layoutDirection() == Qt::LeftToRight;
    int step = 0;
    if (event->key() == Qt::Key_Tab && mods == Qt::NoModifier)
        step = 1;
    else if (event->key() == Qt::Key_Backtab || (event->key() == Qt::Key_Tab && mods == Qt::ShiftModifier))
        step = -1;
    else if (mods == Qt::NoModifier && (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up))
        step = event->key() == Qt::Key_Down ? 1 : -1;
    else if (mods == Qt::NoModifier && (event->key() == Qt::Key_Right || event->key() == Qt::Key_Left))
        step = (event->key() == Qt::Key_Right) == leftToRight ? 1 : -1;
    if (step == 0)
        return false;
    const QList<QWidget*> buttons = actionButtons();
    if (buttons.isEmpty())
        return false;
    const qsizetype at = focus ? buttons.indexOf(focus) : -1;
    if (at < 0) {
        // Into the strip while nothing lies over it: by Tab from any control but a text field,
        // by the arrows only from where the strip was opened (a list elsewhere keeps them).
        const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
        const bool typing = focus && focus->testAttribute(Qt::WA_InputMethodEnabled);
        if (MyModalRoute::topRoute(entry->window()) || (focus && focus != m_focusOrigin && (!tab || typing)))
            return false;
        FocusNavigation::focusByKeyboard(step > 0 ? buttons.first() : buttons.last());
        return true;
    }
    FocusNavigation::focusByKeyboard(buttons[(at + step + buttons.size()) % buttons.size()]);
    return true;
}

int MyQuickPopupWindow::getMeasuredWidth() const
{
    int sum = 0;
    for (const auto& item : actionItemList.list)
        if (item)
            sum += item->getMeasuredWidth();
    return sum;
}

int MyQuickPopupWindow::getMeasuredHeight() const
{
    int most = 0;
    for (const auto& item : actionItemList.list)
        if (item)
            most = qMax(most, item->getMeasuredHeight());
    return most;
}

QPoint MyQuickPopupWindow::placeBeside(QWidget* target, const QWidget* area, QSize size, bool offOtherVerses)
{
    const QWidget* window = target->window();
    const QRect whole(target->mapTo(window, QPoint(0, 0)), target->size());
    QRect verse = whole;
    // A verse's view also draws the headings above it: the verse itself starts at its number's line.
    if (auto* t = dynamic_cast<MyBibleDictTextWidget*>(target)) {
        const int number = t->plainText().indexOf(QChar::ObjectReplacementCharacter);
        if (const QRect line = number >= 0 ? t->characterRect(number) : QRect(); !line.isEmpty())
            verse.setTop(verse.top() + qBound(0, line.top(), qMax(0, target->height() - 1)));
    }
    QRect text = window->rect();
    if (area && area->isVisible())
        text = QRect(area->mapTo(window, QPoint(0, 0)), area->size());
    // A verse scrolled partly away is beside the text only where it shows.
    const auto shownPart = [&text](const QRect& r) { return r.intersected(text).isEmpty() ? r : r.intersected(text); };
    const QRect shown = shownPart(verse);
    const int headed = shownPart(whole).top();
    const int x = qBound(0, shown.left(), qMax(0, window->width() - size.width()));
    const QRect above(x, headed - size.height(), size.width(), size.height());
    const auto coversAnotherVerse = [&](const QRect& r) {
        for (auto* other : window->findChildren<MyBibleDictTextWidget*>())
            if (other != target && other->isVisible() && (!area || area->isAncestorOf(other)) &&
                QRect(other->mapTo(window, QPoint(0, 0)), other->size()).intersected(text).intersects(r))
                return true;
        return false;
    };
    // Above the verse's headings, else at the text's foot below the verse (off the next verse
    // too); over its headings only when neither has room.
    if (above.top() >= text.top() && !(offOtherVerses && coversAnotherVerse(above)))
        return above.topLeft();
    if (shown.bottom() + 1 + size.height() <= text.bottom() + 1)
        return QPoint(x, text.bottom() + 1 - size.height());
    // A verse at the foot: the text's top is farther from the verse than the line just above it.
    if (offOtherVerses && !QRect(x, text.top(), size.width(), size.height()).intersects(shownPart(whole)))
        return QPoint(x, text.top());
    if (above.top() >= text.top())
        return above.topLeft();
    if (shown.top() - size.height() >= text.top())
        return QPoint(x, shown.top() - size.height());
    // A verse taller than the text leaves no room beside it: the text's top, off the toolbar.
    return QPoint(x, text.top());
}

void MyQuickPopupWindow::changeNightMode()
{
    backgroundColor = LegacyExtensions::toColor(FontProperty::getDialogBackgroundColor());
    for (const auto& item : actionItemList.list)
        if (item)
            item->image = SpecUtil::getColorizedIcon(item->image, item.get());
    if (isShowing())
        setState({});
    // The switch refills the chapter, and the verse may get a new widget only after this frame.
    remarkTarget();
    MyUtil::addPostFrameCallback([this, alive = std::weak_ptr<int>(m_alive)] {
        if (!alive.expired())
            remarkTarget();
    });
}

void MyQuickPopupWindow::remarkTarget()
{
    if (!m_markedVerse || !isShowing() || !overlayEntry)
        return;
    for (auto* w : overlayEntry->window()->findChildren<MyBibleDictTextWidget*>()) {
        const MyBibleDictText* t = w->getBibleDictText();
        if (w->isVisible() && t && std::tie(t->moduleCode, t->book, t->chapter, t->verse) == *m_markedVerse) {
            if (!m_mark || m_mark->parentWidget() != w) {
                const auto verse = m_markedVerse;
                markTarget(w);
                m_markedVerse = verse;
            }
            return;
        }
    }
}

void MyQuickPopupWindow::changeNightModeOfLast()
{
    if (g_lastQuickPopup)
        g_lastQuickPopup->changeNightMode();
}

void MyQuickPopupWindow::markTarget(QWidget* verse)
{
    delete m_mark.data();
    m_mark = verse ? new VerseMark(verse) : nullptr;
    m_markedVerse.reset();
    if (auto* w = dynamic_cast<MyBibleDictTextWidget*>(verse); w && w->getBibleDictText()) {
        const MyBibleDictText* t = w->getBibleDictText();
        m_markedVerse = std::make_tuple(t->moduleCode, t->book, t->chapter, t->verse);
    }
}

void MyQuickPopupWindow::dismiss()
{
    m_keys.reset();
    // The focus goes back where the strip was opened from, not down the window's focus chain.
    if (QWidget* focus = QApplication::focusWidget();
        focus && overlayEntry && overlayEntry->isAncestorOf(focus) && m_focusOrigin && m_focusOrigin->isVisible())
        m_focusOrigin->setFocus(Qt::PopupFocusReason);
    delete m_mark.data();
    PopupWindow::dismiss();
    g_lastQuickPopup = nullptr;
}

bool MyQuickPopupWindow::isLastMyQuickPopupWindowActive()
{
    return g_lastQuickPopup && g_lastQuickPopup->isShowing();
}

void MyQuickPopupWindow::closeLastMyQuickPopupWindow()
{
    if (g_lastQuickPopup)
        g_lastQuickPopup->dismiss();
}

MyQuickPopupWindow* MyQuickPopupWindow::lastMyQuickPopupWindow() { return g_lastQuickPopup; }

void MyQuickPopupWindow::dismissReadingHoverPopup()
{
    if (const auto& dismissHoverPopup = MyTestSupport::get().dismissHoverPopup) {
        dismissHoverPopup();
        return;
    }
    if (auto sub = MyStackBibleSubPanel::ofBiblePanel(); sub && sub->flyPopupWindow)
        sub->flyPopupWindow->dismiss();
}
