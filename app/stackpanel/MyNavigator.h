#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <memory>
#include <vector>

class MyStackMainStatefulWidget;
class QStackedLayout;

/// One page of the navigator: a route name and the screen it shows.
class MyPageRoute {
public:
    QString name;
    QVariantMap arguments;
    std::shared_ptr<MyStackMainStatefulWidget> screen;
    /// The page widget while the route is on the navigator.
    QPointer<QWidget> page;
    bool isActive = false;
};

/// Tells the screens when their routes are pushed and popped.
class MyRouteObserver : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void didPush(MyPageRoute* route);
    void didPop(MyPageRoute* route);
};

/// The page stack of the main window: the top route's page is shown. A back
/// request (Escape) asks the top screen whether it may be popped.
class MyNavigator : public QWidget {
    Q_OBJECT
public:
    explicit MyNavigator(MyRouteObserver* observer, QWidget* parent = nullptr);
    ~MyNavigator() noexcept override;

    /// Builds the route's page and shows it on top.
    void push(std::shared_ptr<MyPageRoute> route);
    /// Pops the top route unless it is the only one; false when nothing was popped.
    bool pop();
    /// Pops until the top route is an active one of that name (or one route is left).
    void popUntil(const QString& name);
    /// Asks the top screen; pops when it grants the request.
    void maybePop();
    MyPageRoute* currentRoute() const;
    int routeCount() const { return static_cast<int>(m_routes.size()); }
    const std::vector<std::shared_ptr<MyPageRoute>>& routes() const { return m_routes; }
    /// The route whose page holds the widget, or null.
    MyPageRoute* routeOf(const QWidget* widget) const;

    /// The navigator that holds the widget (or the application's), or null.
    static MyNavigator* of(QWidget* context);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<MyRouteObserver> m_observer;
    QStackedLayout* m_layout = nullptr;
    std::vector<std::shared_ptr<MyPageRoute>> m_routes;
};
