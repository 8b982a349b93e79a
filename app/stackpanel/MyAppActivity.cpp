#include "stackpanel/MyAppActivity.h"

#include "prgutil/FontProperty.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyNavigator.h"
#include "stackpanel/MyPanelFactory.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyStackMainPanel.h"
#include "uiutil/MyModalRoute.h"
#include "uiutilandroid/BandedScrollBar.h"
#include "uiutilandroid/ViewWidget.h"
#include "util/LegacyExtensions.h"
#include "util/MyUtil.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QShortcut>
#include <QToolTip>
#include <QUuid>
#include <QVBoxLayout>

namespace {

MyAppActivity* g_current = nullptr;
/// The panel Ctrl+F replaced with the search page, while that page shows.
QString g_panelBeforeFind;

QString shownPanel() { return AppUIUtil::splitType.isEmpty() ? AppUIUtil::currentPanelName : AppUIUtil::splitType; }

/// The shown Bible text of a page, or null.
QWidget* readingText(QWidget* page)
{
    for (QWidget* area : page->findChildren<QWidget*>(QStringLiteral("bibleTextArea")))
        if (area->isVisible())
            if (auto* text = area->findChild<QAbstractScrollArea*>(); text && text->isVisible())
                return text;
    return nullptr;
}

/// After a panel or a page closed with the keys in it: the reading text takes them, or else the first
/// control of the page on show, so that the keys of the window work without a click first.
void giveTheKeysBack(MyNavigator* navigator)
{
    QWidget* window = navigator->window();
    if (!window->isActiveWindow() || MyModalRoute::topRoute(window))
        return;
    // The navigator itself only hears Escape: the keys are as good as nowhere there.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != navigator && focus->isVisible() && window->isAncestorOf(focus))
        return;
    MyPageRoute* route = navigator->currentRoute();
    QWidget* page = route ? route->page.data() : nullptr;
    if (!page || !page->isVisible())
        return;
    if (QWidget* text = readingText(page)) {
        text->setFocus(Qt::OtherFocusReason);
        return;
    }
    for (QWidget* w : page->findChildren<QWidget*>())
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
}

/// A page of size 0 by 0 for a route name that is not in the table.
class MyEmptyScreen : public MyStackMainStatefulWidget {
public:
    QString getClassName() const override { return QStringLiteral("MyEmptyScreen"); }
    QWidget* build(MyStackMainState*) override
    {
        if (!m_widget) {
            m_widget = new QWidget;
            m_widget->setFixedSize(0, 0);
        }
        return m_widget;
    }

private:
    QPointer<QWidget> m_widget;
};

std::shared_ptr<MyStackMainStatefulWidget> registered(const QString& code, const QString& className)
{
    if (auto p = AppUIUtil::myPanels().get(code))
        return p;
    return MyPanelFactory::createPanel(className);
}

} // namespace

MyAppActivity::MyAppActivity(QString routeKey)
    : key(routeKey.isEmpty() ? QUuid::createUuid().toString() : std::move(routeKey)),
      pushedV(std::make_shared<MyVector<QString>>()),
      m_observer(std::make_unique<MyRouteObserver>())
{
    routes();
    g_current = this;
    m_lifeCycle = connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                          &MyAppActivity::onApplicationStateChanged);
}

MyAppActivity::~MyAppActivity() noexcept
{
    disconnect(m_lifeCycle);
    delete m_navigator.data();
    if (g_current == this)
        g_current = nullptr;
}

MyAppActivity* MyAppActivity::current() { return g_current; }

QHash<QString, MyAppActivity::PageBuilder>& MyAppActivity::routes()
{
    static QHash<QString, PageBuilder> table = [] {
        QHash<QString, PageBuilder> t;
        t.insert(QStringLiteral("/bible"), [] { return registered(QStringLiteral("BIBLE"), QStringLiteral("MyBiblePanel")); });
        t.insert(QStringLiteral("/search"),
                 [] { return registered(QStringLiteral("SEARCH"), QStringLiteral("MyBibleSearchPanel")); });
        t.insert(QStringLiteral("/download"),
                 [] { return std::shared_ptr<MyStackMainStatefulWidget>(MyPanelFactory::createPanel(QStringLiteral("MyDownloadPanel"))); });
        t.insert(QStringLiteral("/dict"), [] { return registered(QStringLiteral("DICT"), QStringLiteral("MyDictPanel")); });
        t.insert(QStringLiteral("/note"), [] { return registered(QStringLiteral("NOTE"), QStringLiteral("MyNotePanel")); });
        t.insert(QStringLiteral("/dictSearch"),
                 [] { return registered(QStringLiteral("DICTSEARCH"), QStringLiteral("MyDictSearchPanel")); });
        t.insert(QStringLiteral("/bookmark"),
                 [] { return registered(QStringLiteral("BOOKMARK"), QStringLiteral("MyBookmarkPanel")); });
        t.insert(QStringLiteral("/highlight"),
                 [] { return registered(QStringLiteral("HIGHLIGHT"), QStringLiteral("MyHighlightPanel")); });
        t.insert(QStringLiteral("/map"), [] { return registered(QStringLiteral("MAP"), QStringLiteral("MyMapPanel")); });
        return t;
    }();
    return table;
}

std::shared_ptr<MyPageRoute> MyAppActivity::getNamedRoute(const QString& name, const QVariantMap& arguments)
{
    auto route = std::make_shared<MyPageRoute>();
    route->name = name;
    route->arguments = arguments;
    const auto it = routes().constFind(name);
    if (it != routes().constEnd())
        route->screen = (*it)();
    if (!route->screen)
        route->screen = std::make_shared<MyEmptyScreen>();
    return route;
}

void MyAppActivity::run(QWidget* parent)
{
    m_navigator = new MyNavigator(m_observer.get(), parent);
    if (parent) {
        auto* layout = parent->layout();
        if (!layout) {
            layout = new QVBoxLayout(parent);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        layout->addWidget(m_navigator);
    }
    m_navigator->show();
    applyScrollBarColors();
    m_navigator->push(getNamedRoute(QStringLiteral("/bible")));
    // A focused control that goes away leaves the keys nowhere, or with the navigator. Look once the closing is done
    // and a page that came in its place has had the time to take them itself.
    QObject::connect(qApp, &QApplication::focusChanged, m_navigator,
                     [navigator = QPointer<MyNavigator>(m_navigator)](QWidget*, QWidget* now) {
                         if (!navigator || (now && now != navigator))
                             return;
                         MyUtil::postDelayed(
                             navigator,
                             [navigator] {
                                 if (navigator)
                                     giveTheKeysBack(navigator);
                             },
                             400);
                     });
    // Anywhere in the window but under a dialog: the way to the search field.
    auto* find = new QShortcut(QKeySequence::Find, m_navigator);
    find->setContext(Qt::WindowShortcut);
    QObject::connect(find, &QShortcut::activated, m_navigator, [navigator = m_navigator] {
        if (navigator && MyModalRoute::topRoute(navigator->window()))
            return;
        MyUtil::runGuarded([] {
            const QString before = shownPanel();
            AppUIUtil::focusSearchField();
            if (before != QLatin1String("SEARCH"))
                g_panelBeforeFind = before;
        });
    });
}

namespace {

// The reading text of the window's current page, when it shows.
QWidget* shownReadingText(QWidget** page = nullptr)
{
    MyAppActivity* activity = MyAppActivity::current();
    MyNavigator* navigator = activity ? activity->navigator() : nullptr;
    MyPageRoute* route = navigator ? navigator->currentRoute() : nullptr;
    QWidget* shown = route ? route->page.data() : nullptr;
    if (page)
        *page = shown;
    return shown && shown->isVisible() ? readingText(shown) : nullptr;
}

} // namespace

bool MyAppActivity::backFromSearchField()
{
    const QString before = std::exchange(g_panelBeforeFind, QString());
    const auto search = AppUIUtil::myPanels().bibleSearchPanel;
    if (before.isEmpty() || shownPanel() != QLatin1String("SEARCH") || !search || search->getStackSubPanelCount() > 1)
        return false;
    AppUIUtil::selectPanelByCode(before);
    // The search field went with its page: the keys go back to the text.
    if (QWidget* text = shownReadingText())
        text->setFocus(Qt::ShortcutFocusReason);
    return true;
}

bool MyAppActivity::keysBackToTheText()
{
    QWidget* page = nullptr;
    QWidget* text = shownReadingText(&page);
    QWidget* focus = QApplication::focusWidget();
    if (!text || !focus || !page->isAncestorOf(focus) || focus == text || text->isAncestorOf(focus))
        return false;
    text->setFocus(Qt::ShortcutFocusReason);
    return true;
}

void MyAppActivity::forgetPanelBeforeFind() { g_panelBeforeFind.clear(); }

void MyAppActivity::applyScrollBarColors()
{
    const auto bg = AppUIUtil::programBackgroundColor;
    if (!m_navigator || !bg)
        return;
    // A stored colour has no alpha part: read raw, a tip's paper would be see-through.
    const QColor background = LegacyExtensions::toColor(*bg);
    const QString sheet = BandedScrollBar::styleSheet(background, 12);
    // On the window: the dialogs lie beside the navigator, not inside it.
    QWidget* holder = m_navigator->window();
    // Set again unchanged, a sheet would polish every widget of the window anew.
    if (holder->styleSheet() != sheet)
        holder->setStyleSheet(sheet);
    // Tooltips are windows of their own, outside the sheet: a light yellow tip glared at night.
    if (const auto text = AppUIUtil::programTextColor) {
        QPalette tips = QToolTip::palette();
        tips.setColor(QPalette::ToolTipBase, background);
        tips.setColor(QPalette::ToolTipText, LegacyExtensions::toColor(*text));
        QToolTip::setPalette(tips);
    }
}

void MyAppActivity::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationInactive)
        AppUIUtil::windowClosing(false);
}
