/*
 * Builds and refreshes the window of a main panel: a title row, the current sub-panel's page, the
 * panel toolbar of the split layout and the drawer over them. The sub-panel stack decides what is
 * shown; openSubPanel and the close methods change it, and the next build reads currentSubPanel
 * again. The widgets are made at the first build and kept, so later builds only renew colours,
 * page and buttons. The drawer leaves this widget tree when first opened and lies over the whole
 * window, which is why it is placed and deleted separately.
 */
#include "stackpanel/MyStackMainPanel.h"

#include "bible/MyBibleSplitWindowMenu.h"
#include "navigationdrawer/MyNavigationDrawerManager.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyLanguageUtil.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyDictItemSubPanelInterface.h"
#include "stackpanel/MyPanelFactory.h"
#include "stackpanel/MyPanels.h"
#include "uiutil/AnimatedOpen.h"
#include "uiutil/MyModalRoute.h"
#include "uiutil/MyTitleStackLayout.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/FocusNavigation.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/ListViewWidget.h"
#include "util/LegacyExtensions.h"
#include "util/MyUtil.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QUuid>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace {

/// Keeps the drawer laid over the left side of the scaffold, and closes it
/// when the scaffold leaves the screen (another panel shown).
class DrawerPlacer : public QObject {
public:
    // The parent owns this filter and so decides how long it watches. The second callback may be
    // empty; the first is called without a test and must be set.
    DrawerPlacer(QObject* parent, std::function<void()> place, std::function<void()> hidden)
        : QObject(parent), m_place(std::move(place)), m_hidden(std::move(hidden))
    {
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize || e->type() == QEvent::Move)
            m_place();
        else if (e->type() == QEvent::Hide && m_hidden)
            m_hidden();
        // False lets the event go on to the watched widget, which still handles it itself.
        return false;
    }

private:
    std::function<void()> m_place;
    std::function<void()> m_hidden;
};

/// The dimmed window beside the open drawer: it sets the drawer off from the
/// text, and a click on it closes the drawer without reaching what lies under it.
class DrawerScrim : public QWidget {
public:
    DrawerScrim(QWidget* parent, std::function<void()> close) : QWidget(parent), m_close(std::move(close))
    {
        setObjectName(QStringLiteral("drawerScrim"));
        // Without this attribute an unhandled mouse event would be passed on to the parent widget.
        setAttribute(Qt::WA_NoMousePropagation);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), MyModalRoute::barrierColor());
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        e->accept();
        // Remembers that the click began here, so a release after a press elsewhere does not close
        // the drawer.
        m_pressed = true;
    }
    // Closed on the release, so the whole click stays with the layer.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        e->accept();
        // The flag is cleared before the callback runs, because closing hides this layer and may
        // lead back into its own handlers.
        if (std::exchange(m_pressed, false) && m_close)
            m_close();
    }
    void hideEvent(QHideEvent* e) override
    {
        // A layer hidden between press and release forgets the press, so the next time it is shown
        // it starts afresh.
        m_pressed = false;
        QWidget::hideEvent(e);
    }

private:
    std::function<void()> m_close;
    bool m_pressed = false;
};

/// The panel toolbar's column: filled and framed by its own painting. A style
/// sheet for the frame made the toolkit repolish the strip with its own day
/// palette whenever the strip moved to another screen.
class PanelToolbarStrip : public QWidget {
public:
    PanelToolbarStrip()
    {
        setObjectName(QStringLiteral("panelToolbarButtons"));
        // Qt no longer clears the background before painting, so paintEvent has to cover the whole
        // area; its fillRect does.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void setColours(const QColor& fill, const QColor& border)
    {
        // The strip is coloured at each build; equal colours cause no repaint.
        if (fill == m_fill && border == m_border)
            return;
        m_fill = fill;
        m_border = border;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_fill);
        p.setPen(m_border);
        // A one-pixel pen draws the right and bottom lines one pixel outside the given rectangle.
        // In a strip 55 wide the right line would fall on x = 55, past the last column 54, hence
        // the -1.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QColor m_fill;
    QColor m_border;
};

struct ToolbarEntry {
    const char* tooltip;
    const char* code;
};

// The position of an entry matters: toolbarIcon picks the icon by index, and
// getToolbarPanelButtons gives entries 1 and 2 their own tooltips. Reordering means changing all
// three. The codes are those of MyPanels; BIBLE has no button.
const ToolbarEntry kToolbar[7] = {{"Search", "SEARCH"},       {"Search", "DICTSEARCH"}, {"Note", "NOTE"},
                                  {"Verse_list", "BOOKMARK"}, {"E_book", "DICT"},       {"Highlight", "HIGHLIGHT"},
                                  {"Map", "MAP"}};

QIcon toolbarIcon(int i, View* v)
{
    switch (i) {
    case 0:
        return SpecUtil::getSearchIcon(v);
    case 1:
        return SpecUtil::getDictSearchIcon(v);
    case 2:
        return SpecUtil::getNoteIcon(v);
    case 3:
        return SpecUtil::getBookmarkIcon(v);
    case 4:
        return SpecUtil::getEbookIcon(v);
    case 5:
        return SpecUtil::getHighlightIcon(v);
    // Index 6, the map, comes here.
    default:
        return SpecUtil::getMapIcon(v);
    }
}

void keepKeysIn(QWidget* page, int tries)
{
    // A page that replaces the one with the keys (results after a search from the field) takes
    // them on its first control, its ring showing; its rows may be built a moment later.
    QPointer<QWidget> target = page;
    // Called first with tries = 3, it looks at once, then again after 100 ms with 2 and after
    // another 100 ms with 1, and then gives up. The QPointer in the lambda tells whether the page
    // still exists by then.
    MyUtil::postDelayed(
        page,
        [target, tries] {
            if (!target || !target->isVisible())
                return;
            // Keys that are already inside the page stay where they are, so a control the user has
            // chosen is not left.
            QWidget* f = QApplication::focusWidget();
            if (f && target->isAncestorOf(f))
                return;
            // A list's own first row, not its scroll area.
            for (auto* list : target->findChildren<ListViewWidget*>())
                if (list->isVisible() && list->tabInto(true))
                    return;
            // Without a list that takes the keys, the first focusable control gets them. Only when
            // there is none either is another try worth making.
            if (QWidget* first = FocusNavigation::firstFocusableIn(target))
                FocusNavigation::focusByKeyboard(first);
            else if (tries > 1)
                keepKeysIn(target, tries - 1);
        },
        tries == 3 ? 0 : 100);
}

} // namespace

MyStackMainPanel::MyStackMainPanel() : scaffoldKey(QUuid::createUuid().toString())
{
    titleBar = std::make_unique<MyTitleStackLayout>();
    auto* self = this;
    titleBar->titleLogoButton->setOnClickListener([self] {
        try {
            // The same limit as in setTitleLayoutIcons: with fewer than two sub-panels the button
            // shows the menu icon and opens the menu, otherwise it shows the arrow and goes back.
            if (self->getStackSubPanelCount() < 2)
                AppUIUtil::toggleSlidingMenu();
            else
                self->goBack();
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    });
    titleBar->titleLogoButton->setOnLongClickListener([] {});
    // It closes the panel: "Other" named a different button.
    titleBar->titlePreviousButton->setMyTooltipText(MyUtil::fordit2(QStringLiteral("Close")));
    titleBar->setTitlePreviousImageDrawable(SpecUtil::getCancelIcon(titleBar->titlePreviousButton.get()));
    closeButtonAction = [self] {
        try {
            // The sub-panel is deactivated before either way of closing, while it is still the
            // last one of the stack.
            self->deactivateLastSubPanel();
            // Beside the Bible the button closes this panel, as "Turn off" in the window layout does.
            if (!AppUIUtil::splitType.isEmpty() && self != AppUIUtil::myPanels().biblePanel.get()) {
                MyUtil::launch([]() -> QCoro::Task<> { co_await MyBibleSplitWindowMenu::chooseSplitType(QString()); });
                return;
            }
            MyUtil::launch([self]() -> QCoro::Task<> { co_await self->operation_BIBLE_PANEL(); });
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    };
    // The member is read at click time, so assigning another closeButtonAction changes the button
    // without a new listener.
    titleBar->titlePreviousButton->setOnClickListener([self] { self->closeButtonAction(); });
    rootLayout->setBackgroundColor(LegacyExtensions::toColor(FontProperty::getProgramBackground()));
}

MyStackMainPanel::~MyStackMainPanel() noexcept
{
    // An open drawer and its dim layer lie over the window, outside the scaffold.
    delete m_drawerScrim.data();
    delete m_drawerHost.data();
    // The scaffold goes last. A drawer that was never opened is still its child; deleted first, it
    // has left the scaffold's child list and is not deleted twice.
    delete m_scaffold.data();
}

void MyStackMainPanel::initState() { changeNightMode(); }

// Switches the logo button between back arrow and menu according to the depth of the stack. It can
// be called repeatedly, as the stack or the split layout changes.
void MyStackMainPanel::setTitleLayoutIcons()
{
    auto& logo = titleBar->titleLogoButton;
    const QString back = MyUtil::fordit2(QStringLiteral("Back"));
    if (getStackSubPanelCount() >= 2) {
        // The button may have been hidden at the root of a split layout, so it is made visible
        // again for going back.
        logo->setVisibility(View::VISIBLE);
        titleBar->setTitleLogoImageDrawable(SpecUtil::getBackIcon(logo.get()));
        // As a back arrow it names where it leads, not the program.
        if (logo->tooltipText != back) {
            // Saved only while the text is not yet "Back". A second call at depth two or more
            // would otherwise overwrite the menu's text with "Back" and lose it.
            m_menuTooltip = logo->tooltipText;
            logo->setMyTooltipText(back);
        }
    } else {
        titleBar->setTitleLogoImageDrawable(SpecUtil::getMenuIcon(logo.get()));
        // In a split layout the menu button is hidden at the root; the arrow above is shown in
        // both layouts.
        logo->setVisibility(AppUIUtil::splitType.isEmpty() ? View::VISIBLE : View::GONE);
        if (logo->tooltipText == back && m_menuTooltip)
            logo->setMyTooltipText(m_menuTooltip);
    }
}

QWidget* MyStackMainPanel::emptyArea()
{
    if (!m_empty) {
        m_empty = new QWidget;
        m_empty->setObjectName(QStringLiteral("emptyPanelArea"));
        m_empty->setAutoFillBackground(true);
        QPalette pal = m_empty->palette();
        pal.setColor(QPalette::Window, LegacyExtensions::toColor(FontProperty::getProgramBackground()));
        m_empty->setPalette(pal);
    }
    return m_empty;
}

QWidget* MyStackMainPanel::build(MyStackMainState* mainState)
{
    // Without a sub-panel a plain area in the program's background colour stands in, and the
    // scaffold is not touched.
    return currentSubPanel ? buildCustomWidget(mainState) : emptyArea();
}

// Makes the widget tree once and then brings it up to date. Parts that come from elsewhere (title,
// toolbar strip) are added to their hosts only when they are not there yet, as the same widget may
// come back at each build.
QWidget* MyStackMainPanel::buildCustomWidget(MyStackMainState* mainState)
{
    if (!m_scaffold) {
        m_scaffold = new QWidget;
        m_scaffold->setObjectName(getClassName());
        m_scaffold->setAutoFillBackground(true);
        auto* column = new QVBoxLayout(m_scaffold);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_titleHost = new QWidget(m_scaffold);
        m_titleHost->setObjectName(QStringLiteral("title0Layout"));
        auto* titleLayout = new QVBoxLayout(m_titleHost);
        titleLayout->setContentsMargins(0, 0, 0, 0);
        // Stretch 0 keeps the title at its own height; the content row below has stretch 1 and
        // takes the rest.
        column->addWidget(m_titleHost, 0, Qt::AlignTop);
        auto* content = new QWidget(m_scaffold);
        content->setObjectName(QStringLiteral("contentLayout"));
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        m_animated = new AnimatedOpen(false, content);
        row->addWidget(m_animated, 1);
        m_toolbarHost = new QWidget(content);
        m_toolbarHost->setObjectName(QStringLiteral("panelToolbar"));
        // The strip's 55 pixels hold a button of the default icon size; it grows with the setting.
        m_toolbarHost->setFixedWidth(int(55 * SpecUtil::getIconSizeMultiplier()));
        new QVBoxLayout(m_toolbarHost);
        m_toolbarHost->layout()->setContentsMargins(0, 0, 0, 0);
        row->addWidget(m_toolbarHost);
        column->addWidget(content, 1);
        // Drawer and dim layer begin as hidden children of the scaffold; openDrawer moves them to
        // the window.
        m_drawerHost = new QWidget(m_scaffold);
        m_drawerHost->setObjectName(QStringLiteral("drawer"));
        new QVBoxLayout(m_drawerHost);
        m_drawerHost->layout()->setContentsMargins(0, 0, 0, 0);
        m_drawerHost->hide();
        // A click on the dim layer goes through the drawer manager when there is one; closing
        // directly is the way out when there is none.
        m_drawerScrim = new DrawerScrim(m_scaffold, [this] {
            if (auto* manager = MyNavigationDrawerManager::instance())
                manager->showContent();
            else
                closeDrawer();
        });
        // The hide callback tests the flag because the scaffold is also hidden while no drawer is
        // open.
        m_scaffold->installEventFilter(new DrawerPlacer(m_scaffold, [this] { placeDrawer(); }, [this] {
            if (m_drawerOpen)
                closeDrawer();
        }));
    }
    // Set at each build and not only at the first, so a change of colours shows at the next
    // refresh.
    QPalette pal = m_scaffold->palette();
    pal.setColor(QPalette::Window, LegacyExtensions::toColor(FontProperty::getNavBarBackground()));
    m_scaffold->setPalette(pal);

    QWidget* title = titleBar->buildCustomWidget(mainState);
    if (title && title->parentWidget() != m_titleHost.data())
        m_titleHost->layout()->addWidget(title);

    QWidget* child = nullptr;
    if (currentSubPanel)
        child = currentSubPanel->getStackSubPanelContentLayout(mainState);
    // Before the old page goes: whether the keys were in this panel (or nowhere: the page that
    // had them has gone already).
    QWidget* focus = QApplication::focusWidget();
    const bool hadKeys = !focus || m_scaffold->isAncestorOf(focus);
    // Another sub-panel than at the last build: a page was opened or closed.
    const auto shown = quintptr(currentSubPanel.get());
    // The address is kept only to be compared and is never dereferenced, so the earlier sub-panel
    // may be gone by now.
    const auto before = m_scaffold->property("shownSubPanel").value<quintptr>();
    // A stored value of 0 means the first build, where no page has been replaced. A rebuild with
    // the same sub-panel does not count either, so an ordinary refresh never moves the keys.
    const bool newPage = before != 0 && before != shown;
    m_scaffold->setProperty("shownSubPanel", QVariant::fromValue(shown));
    m_animated->update(child, currentSubPanel.get(), getStackSubPanelCount());
    if (child && newPage && hadKeys)
        keepKeysIn(child, 3);

    // Both are needed: the user's setting and a split layout.
    const bool toolbar = AppUIUtil::getPanelToolbarVisibility() && !AppUIUtil::splitType.isEmpty();
    if (toolbar) {
        QWidget* strip = getToolbarPanelButtons(mainState);
        if (strip->parentWidget() != m_toolbarHost.data())
            m_toolbarHost->layout()->addWidget(strip);
    }
    m_toolbarHost->setVisible(toolbar);
    // The scaffold may have another size since the drawer was opened.
    if (m_drawerOpen)
        placeDrawer();
    return m_scaffold;
}

QWidget* MyStackMainPanel::getToolbarPanelButtons(MyStackMainState* mainState)
{
    // Looked up by name under its host. A strip made here has no parent until buildCustomWidget
    // adds it to the host, and from then on this search finds it.
    auto* strip = m_toolbarHost->findChild<PanelToolbarStrip*>(QStringLiteral("panelToolbarButtons"));
    if (!strip) {
        strip = new PanelToolbarStrip;
        new QVBoxLayout(strip);
        strip->layout()->setContentsMargins(1, 1, 1, 1);
        // The stretch stays last, since each button is inserted at its own index 0 to 6 before it.
        // The buttons so gather at the top.
        static_cast<QVBoxLayout*>(strip->layout())->addStretch(1);
    }
    const QColor background = LegacyExtensions::toColor(FontProperty::getNavBarBackground());
    strip->setColours(background, LegacyExtensions::darkerOrBrighter(background));
    auto* layout = static_cast<QVBoxLayout*>(strip->layout());
    for (int i = 0; i < 7; ++i) {
        auto& b = panelToolbarButtons[static_cast<size_t>(i)];
        const QString code = QString::fromLatin1(kToolbar[i].code);
        // The button objects are kept between builds; the icon, background and listener below are
        // set anew each time.
        if (!b)
            b = std::make_shared<MyToolBarButton>(MyUtil::fordit2(kToolbar[i].tooltip));
        // Entries 0 and 1 have the same tooltip in the table, and this tells the second search
        // from the first.
        if (i == 1)
            b->setMyTooltipText(MyUtil::fordit2(QStringLiteral("Search")) + QStringLiteral(" II. "));
        if (i == 2)
            b->setMyTooltipText(MyUtil::fordit2(QStringLiteral("Note")) + QStringLiteral(", ")
                                + MyLanguageUtil::nounInPhrase(MyUtil::fordit2(QStringLiteral("Commentary"))));
        b->setImageDrawable(toolbarIcon(i, b.get()));
        SpecUtil::fillIconResizeParam2(b.get(), 0.7);
        // The button of the panel now shown beside the Bible looks pressed, the others are
        // transparent.
        b->backgroundColor = AppUIUtil::splitType == code
            ? std::optional<QColor>(LegacyExtensions::toColor(FontProperty::getNavBarButtonPressedBackgroundColor()))
            : std::optional<QColor>(Qt::transparent);
        b->id = QStringLiteral("panelButton") + code;
        // The code is captured by value, because the listener runs long after this loop has ended.
        b->setOnClickListener([code] {
            try {
                // After the switch both halves are redrawn. The split type is read inside the
                // callback, so it is the one in force then; if it is empty, get() gives null and
                // only the Bible panel is redrawn.
                AppUIUtil::selectPanelByCode(code, [] {
                    for (const QString& c : {AppUIUtil::splitType, QStringLiteral("BIBLE")})
                        if (auto p = AppUIUtil::myPanels().get(c); p && p->state)
                            p->state->redraw();
                });
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        });
        QWidget* w = b->buildCustomWidget(mainState);
        if (w->parentWidget() != strip)
            layout->insertWidget(i, w);
    }
    return strip;
}

// Opens a sub-panel so that its class is not stacked twice: with A, B and C open, asking for A
// closes B and C and returns the A that was there. The arguments reach only a newly made
// sub-panel.
MySubPanelPtr MyStackMainPanel::openSubPanel(const QString& subPanelClass, const QVariantList& args)
{
    auto found = getStackSubPanelByClass(subPanelClass);
    if (!found) {
        // The sub-panel is made and prepared before it is put on the stack. The cast below gives
        // null when a placeholder stands for the editor, and the step is skipped.
        found = MyPanelFactory::createSubPanel(subPanelClass, this, args);
        // A new note editor starts without its chapter buttons.
        if (subPanelClass == QLatin1String("MyStackNoteItemEditSubPanel"))
            if (auto* editor = dynamic_cast<MyDictItemSubPanelInterface*>(found.get()))
                editor->closeChapterPopupWindow();
        addStackSubPanel(found);
    } else {
        closeStackSubPanelsAfter(found);
    }
    return found;
}

MySubPanelPtr MyStackMainPanel::openMyStackDictDbListSubPanel(bool noteMode)
{
    // The flag travels as the first argument, where MyPanelFactory::createSubPanel reads it to
    // title a placeholder as note or dictionary list.
    return openSubPanel(QStringLiteral("MyStackDictDbListSubPanel"), {noteMode});
}

MySubPanelPtr MyStackMainPanel::openMyStackHighlightResultSubPanel(int moduleId, const QString& moduleCode)
{
    return openSubPanel(QStringLiteral("MyStackHighlightResultSubPanel"), {moduleId, moduleCode});
}

void MyStackMainPanel::closeMyStackDictItemSubPanel()
{
    // A negative index means that no such sub-panel is open, and nothing is closed.
    const int i = getStackSubPanelIndexByClass(QStringLiteral("MyStackDictItemSubPanel"));
    if (i >= 0)
        closeStackSubPanel(i);
}

void MyStackMainPanel::closeMyStackNoteItemEditSubPanel()
{
    const int i = getStackSubPanelIndexByClass(QStringLiteral("MyStackNoteItemEditSubPanel"));
    if (i >= 0)
        closeStackSubPanel(i);
}

void MyStackMainPanel::openDrawer()
{
    auto* drawer = MyNavigationDrawerManager::instance();
    // Before the first build there is no scaffold to lay the drawer over, and without a manager it
    // would have no content.
    if (!m_scaffold || !drawer)
        return;
    QWidget* content = drawer->build(state.get());
    if (content && content->parentWidget() != m_drawerHost.data())
        m_drawerHost->layout()->addWidget(content);
    // Over the whole window, the second panel of a split view too: the dim
    // layer covers all that lies behind the drawer.
    if (QWidget* window = m_scaffold->window(); window != m_scaffold && m_drawerHost->parentWidget() != window) {
        // Changing the parent hides a widget, so both are shown again below.
        m_drawerScrim->setParent(window);
        m_drawerHost->setParent(window);
        // From now on the window's size matters too. The filter belongs to the drawer host and
        // goes with it, and the parent test above keeps it from being installed again at each
        // opening in the same window.
        window->installEventFilter(new DrawerPlacer(m_drawerHost, [this] { placeDrawer(); }, {}));
    }
    // The flag has to be set first, since placeDrawer returns at once while it is false.
    m_drawerOpen = true;
    placeDrawer();
    m_drawerScrim->show();
    // The order of the two raise calls puts the drawer above the dim layer; the other way round
    // the layer would cover the drawer and take its clicks.
    m_drawerScrim->raise();
    m_drawerHost->show();
    m_drawerHost->raise();
}

void MyStackMainPanel::closeDrawer()
{
    // The flag falls before anything is hidden, so a move or resize arriving meanwhile no longer
    // places the drawer. The pointers are tested because this may be called before the first
    // build.
    m_drawerOpen = false;
    if (m_drawerHost)
        m_drawerHost->hide();
    if (m_drawerScrim)
        m_drawerScrim->hide();
}

void MyStackMainPanel::placeDrawer()
{
    if (!m_scaffold || !m_drawerHost || !m_drawerOpen)
        return;
    QWidget* over = m_drawerHost->parentWidget();
    // In the window the scaffold may start further right or lower, as in a split view, so its
    // corner is translated to the parent's coordinates. While the scaffold is still the parent,
    // the corner is 0, 0.
    const QPoint at = over && over != m_scaffold ? m_scaffold->mapTo(over, QPoint(0, 0)) : QPoint(0, 0);
    // Four fifths of the scaffold, kept between 200 and 320: a width of 300 gives 240, 200 gives
    // 160 and so 200, and 1000 gives 800 and so 320.
    const int w = std::min(320, std::max(200, m_scaffold->width() * 4 / 5));
    m_drawerHost->setGeometry(at.x(), at.y(), w, m_scaffold->height());
    // The dim layer fills its whole parent, while the drawer takes only the height of this panel.
    if (m_drawerScrim)
        m_drawerScrim->setGeometry(over ? over->rect() : m_scaffold->rect());
}
