#pragma once

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QWidget;
class ViewState;

/// A page that Navigation::navigateTo can show as a full-window route.
class NavigationPage : public std::enable_shared_from_this<NavigationPage> {
public:
    virtual ~NavigationPage() noexcept = default;

    /// The object name of the route's page widget, and the pushed-screen name.
    virtual QString pageClassName() const = 0;
    /// The page's content, brought in line with its model; owned by the page.
    virtual QWidget* buildCustomWidget(ViewState* state) = 0;

    /// Runs a change and rebuilds the page where it is shown (at once when it is not).
    void setState(const std::function<void()>& change);
    /// Closes the route this page is shown on, with a result.
    void closeWith(std::optional<QString> result);
    /// Closes the page's route without a result, as a back action does; empty
    /// when the page is not shown on a route of its own.
    std::function<void()> backAction();

    /// Set by whoever shows the page: runs a change inside its state update.
    std::function<void(const std::function<void()>& change)> stateUpdater;
    /// Set by navigateTo: closes the page's route with the result.
    std::function<void(std::optional<QString> result)> closer;
};

/// Resolves once, with the value the route was closed with.
class NavigationResult : public QObject {
    Q_OBJECT
public:
    bool done = false;
    std::optional<QString> value;
    void finish(std::optional<QString> result);
Q_SIGNALS:
    void finished();
};

class Navigation {
public:
    /// Pushes the page as a full-window route over the context's navigator and
    /// completes with the value the route is closed with (none for a back
    /// action). Without a navigator it completes at once with none.
    static QCoro::Task<std::optional<QString>> navigateTo(QWidget* context, std::shared_ptr<NavigationPage> page);
};
