#include "setting/Navigation.h"

#include "stackpanel/MyNavigator.h"
#include "stackpanel/MyStackMainStatefulWidget.h"
#include "uiutil/MyBuildContext.h"
#include "util/MyUtil.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorosignal.h>

void NavigationPage::setState(const std::function<void()>& change)
{
    if (stateUpdater)
        stateUpdater(change);
    else if (change)
        change();
}

void NavigationPage::closeWith(std::optional<QString> result)
{
    if (closer)
        closer(std::move(result));
}

std::function<void()> NavigationPage::backAction()
{
    if (!closer)
        return {};
    std::weak_ptr<NavigationPage> weak = weak_from_this();
    return [weak] {
        if (auto self = weak.lock())
            self->closeWith(std::nullopt);
    };
}

void NavigationResult::finish(std::optional<QString> result)
{
    if (done)
        return;
    done = true;
    value = std::move(result);
    Q_EMIT finished();
}

namespace {

/// The route screen that shows one navigation page.
class NavigationRouteScreen : public MyStackMainStatefulWidget {
public:
    explicit NavigationRouteScreen(std::shared_ptr<NavigationPage> page) : m_page(std::move(page)) {}

    QString getClassName() const override { return m_page->pageClassName(); }
    QWidget* build(MyStackMainState* s) override { return m_page->buildCustomWidget(s); }

private:
    std::shared_ptr<NavigationPage> m_page;
};

} // namespace

QCoro::Task<std::optional<QString>> Navigation::navigateTo(QWidget* context, std::shared_ptr<NavigationPage> page)
{
    MyNavigator* nav = MyNavigator::of(context ? context : MyBuildContext::screen());
    if (!nav || !page)
        co_return std::nullopt;
    // The row that opened the page takes the keys back when the page is gone.
    QPointer<QWidget> opener = QApplication::focusWidget();
    // Deleted later, never while it is emitting the signal that resumes us.
    QPointer<NavigationResult> result = new NavigationResult;
    auto screen = std::make_shared<NavigationRouteScreen>(page);
    std::weak_ptr<MyStackMainStatefulWidget> weakScreen = screen;
    page->stateUpdater = [weakScreen](const std::function<void()>& change) {
        auto s = weakScreen.lock();
        if (s && s->state && s->state->isMounted())
            s->state->redraw(change);
        else if (change)
            change();
    };
    page->closer = [weakScreen, result](std::optional<QString> value) {
        auto s = weakScreen.lock();
        if (!s) {
            if (result)
                result->finish(std::move(value));
            return;
        }
        // The waiting tap handler goes on once the route is off the navigator.
        MyUtil::launch(s->dismiss([result, value] {
            if (result)
                result->finish(value);
        }));
    };
    auto route = std::make_shared<MyPageRoute>();
    route->name = page->pageClassName();
    route->screen = screen;
    nav->push(route);
    // Every way off the navigator (back, a pop to another screen) ends with the page widget gone.
    if (route->page)
        QObject::connect(route->page, &QObject::destroyed, result.data(), [result] {
            if (result)
                result->finish(std::nullopt);
        });
    else
        result->finish(std::nullopt);
    screen.reset();
    route.reset();
    if (result && !result->done) {
        // Awaited as a named task: this compiler destroys temporaries of a co_await expression twice.
        auto finished = qCoro(result.data(), &NavigationResult::finished);
        co_await std::move(finished);
    }
    std::optional<QString> value;
    if (result) {
        value = result->value;
        result->deleteLater();
    }
    if (opener && opener->isVisible())
        opener->setFocus(Qt::OtherFocusReason);
    co_return value;
}
