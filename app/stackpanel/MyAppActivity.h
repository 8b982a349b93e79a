#pragma once

#include "util/MyVector.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

#include "stackpanel/MyNavigator.h"
class MyPageRoute;
class MyRouteObserver;
class MyStackMainStatefulWidget;
class QWidget;

/// The main application: the table of named routes through which every main
/// panel is reached, the route observer, the list of screens pushed over the
/// panels, and the life-cycle listener that saves the state when the program
/// loses the focus.
class MyAppActivity : public QObject {
    Q_OBJECT
public:
    using PageBuilder = std::function<std::shared_ptr<MyStackMainStatefulWidget>()>;

    /// Becomes the current main application; the route table is made on the first construction.
    explicit MyAppActivity(QString key = QString());
    ~MyAppActivity() noexcept override;

    QString key;
    std::shared_ptr<MyVector<QString>> pushedV;

    /// The main application last constructed, or null.
    static MyAppActivity* current();
    MyRouteObserver* routeObserver() const { return m_observer.get(); }
    MyNavigator* navigator() const { return m_navigator.data(); }
    /// Gives the scroll bars and tooltips of every screen the current day or night colours.
    void applyScrollBarColors();

    /// Builds the navigator inside the parent with the initial route "/bible".
    void run(QWidget* parent);

    /// The page route of a name; an empty page for a name not in the table.
    static std::shared_ptr<MyPageRoute> getNamedRoute(const QString& name, const QVariantMap& arguments = {});
    /// The route table (made on first use).
    static QHash<QString, PageBuilder>& routes();

    /// Escape on the search page Ctrl+F brought up: back to the panel it replaced. False when
    /// Ctrl+F replaced none or another panel has been chosen since.
    static bool backFromSearchField();
    /// Hands the keys from a panel beside the reading text back to the text; false when they are in
    /// the text already, or nowhere in the window, or no text shows.
    static bool keysBackToTheText();
    /// Another panel was chosen: Escape on the search page goes back no more.
    static void forgetPanelBeforeFind();

private:
    void onApplicationStateChanged(Qt::ApplicationState state);

    std::unique_ptr<MyRouteObserver> m_observer;
    QPointer<MyNavigator> m_navigator;
    QMetaObject::Connection m_lifeCycle;
};
