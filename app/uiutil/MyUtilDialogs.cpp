// The members of MyUtil that need the dialogs, the view layer, the platform
// or the system database.

#include "util/MyUtil.h"
#include "uiutil/MyUtilDialogs.h"

#include "db/MySysDataDbSQL.h"
#include "entry/Native.h"
#include "entry/ReportingUrlOpener.h"
#include "prgutil/AppUtil.h"
#include "prgutil/PlatformUtil.h"
#include "uiutil/HtmlSpanSource.h"
#include "uiutil/MyAlert.h"
#include "uiutil/MyBuildContext.h"
#include "uiutil/MyErrorDialog.h"
#include "uiutil/MyMessageBar.h"
#include "uiutilandroid/ImageViewWidget.h"
#include "uiutilandroid/LinearLayoutWidget.h"
#include "uiutilandroid/TextViewWidget.h"
#include "uiutilandroid/View.h"
#include "util/LegacyExtensions.h"
#include "util/MyColor.h"
#include "util/MyException.h"
#include "util/MyUtilEquality.h"
#include "util/MyUtilString.h"

#include <QHostInfo>
#include <QIcon>
#include <QLocale>
#include <QRandomGenerator>
#include <QUrl>

namespace {

// Unset means not looked up yet in this process. getHostName and getHostName2 fill these on their
// first lookup, with the fallback value if it failed, so later calls ask neither the database nor
// the device.
std::optional<QString> g_hostName;
std::optional<QString> g_systemId;

void refreshWidget(View* view)
{
    if (ViewWidget* w = view ? view->widget() : nullptr)
        view->buildCustomWidget(w->state());
}

} // namespace

// Clears the copies in memory and leaves the stored HNAME property alone, so the next getHostName
// reads it again and repeats its comparison with the device identifiers.
void MyUtilDialogs::resetIdentityCache()
{
    g_hostName.reset();
    g_systemId.reset();
}

// ---------------------------------------------------------------- errors

void MyUtil::nextMsgError() { MyErrorDialog::next(); }

// ---------------------------------------------------------------- message bar and quick dialogs

void MyUtil::myToast(const QString& text, bool isShort) { myToast(text, isShort, QIcon()); }

// Works in two steps: the text and icon are copied into a delayed task, and the widgets are built
// when that task runs. The copies are needed because the caller's references may be gone by then.
void MyUtil::myToast(const QString& text, bool isShort, const QIcon& icon)
{
    postDelayed(
        [text, isShort, icon] {
            // The context is looked up when the task runs, not when the toast was requested. If
            // there is none, the message is dropped before a widget has been created.
            QWidget* context = MyBuildContext::current();
            if (!context)
                return;
            const QColor white(Qt::white);
            TextViewWidgetOptions o;
            o.color = white;
            if (MyUtilString::isHtml(text))
                o.textSpanned = HtmlSpanSource::fromHtml(text, std::nullopt, white, false);
            else
                o.text = text;
            ViewWidgetParams tp = ViewWidgetParams::sized(-2, -2);
            tp.id = QStringLiteral("messageBarText");
            QWidget* content = new TextViewWidget(nullptr, nullptr, tp, o);
            if (!icon.isNull()) {
                ViewWidgetParams ip = ViewWidgetParams::sized(-2, -2);
                ip.id = QStringLiteral("messageBarIcon");
                ip.layout_marginRight = 10;
                ImageViewWidgetOptions io;
                io.image = icon;
                auto* image = new ImageViewWidget(nullptr, nullptr, ip, io);
                LinearLayoutWidgetOptions ro;
                ro.children = {image, content};
                content = new LinearLayoutWidget(nullptr, nullptr, ViewWidgetParams::sized(-2, -2), ro);
            }
            MyMessageBar::showBar(context, content, isShort ? 2000 : 4000);
        },
        100);
}

namespace {

/// No, then Yes; Return presses the one at `returnPresses`.
void askYesNo(const QString& title, const QString& message, std::function<void()> onYes, std::function<void()> onNo,
              const QString& yesText, const QString& noText, int returnPresses)
{
    MyAlert alert(title, message);
    // The order of the two addButton calls fixes the indexes: No is 0 and Yes is 1, and
    // returnPresses relies on that. A null label means the translated default, while an empty but
    // non-null one is used as given.
    alert.addButton(noText.isNull() ? MyUtil::fordit2(QStringLiteral("No")) : noText, std::move(onNo));
    alert.addButton(yesText.isNull() ? MyUtil::fordit2(QStringLiteral("Yes")) : yesText, std::move(onYes));
    alert.defaultButton = returnPresses;
    alert.show();
}

} // namespace

void MyUtil::msgYesNo(const QString& title, const QString& message, std::function<void()> onYes,
                      std::function<void()> onNo, const QString& yesText, const QString& noText)
{
    // Index 1 makes Return answer Yes; the ask functions below pass 0, so there it answers No.
    askYesNo(title, message, std::move(onYes), std::move(onNo), yesText, noText, 1);
}

void MyAlert::askToDelete(const QString& title, const QString& message, std::function<void()> onYes,
                          std::function<void()> onNo)
{
    askYesNo(title, message, std::move(onYes), std::move(onNo), QString(), QString(), 0);
}

void MyAlert::askToExit(const QString& message, std::function<void()> onYes)
{
    askYesNo(QString(), message, std::move(onYes), {}, QString(), QString(), 0);
}

void MyAlert::askWithNoHolding(const QString& title, const QString& message, std::function<void()> onYes,
                               const QString& yesText, const QString& noText)
{
    askYesNo(title, message, std::move(onYes), {}, yesText, noText, 0);
}

void MyUtil::msgInfo(const QString& first, const std::optional<QString>& message, std::function<void()> onOk,
                     const QString& okText)
{
    // With a message, first is the title. Without one, first moves into the body and the title
    // stays empty: a first of "Saved" alone shows Saved as the message.
    MyAlert alert(message ? first : QString(), message ? *message : first);
    alert.addButton(okText.isNull() ? fordit2(QStringLiteral("Ok")) : okText, std::move(onOk));
    alert.show();
}

// ---------------------------------------------------------------- identity

QString MyUtil::getHostName()
{
    if (g_hostName)
        return *g_hostName;
    QString name;
    try {
        auto db = AppUtil::getSysDataDb();
        const QString stored = db->getProperty(QStringLiteral("HNAME"));
        const QString random = SpecUtil::getDeviceId(true, false);
        const QString system = SpecUtil::getDeviceId(false, true);
        QString result = stored;
        bool changed = false;
        // A stored name is kept while it equals, ignoring case, one of the two device identifiers.
        // With stored ABC, random abc and system xyz nothing is written; a stored old1 is replaced
        // by abc, or by xyz if random is empty.
        if (MyUtilEquality::isEmpty(stored)) {
            result = random;
            changed = true;
        } else if (stored.compare(random, Qt::CaseInsensitive) != 0 && stored.compare(system, Qt::CaseInsensitive) != 0) {
            result = random.isEmpty() ? system : random;
            changed = true;
        }
        if (changed) {
            result = result.trimmed();
            db->setDbParameter(QStringLiteral("HNAME"), result);
        }
        name = result;
    } catch (const std::exception& e) {
        errorLog(e);
    } catch (...) {
        errorLog(MyException(QStringLiteral("The host name cannot be determined.")));
    }
    // The name is empty here after an exception or when the chosen name was empty. NOHOST is
    // cached for the process but not written to the database, so a later start tries again.
    if (name.isEmpty())
        name = QStringLiteral("NOHOST");
    g_hostName = name;
    return name;
}

QString MyUtil::getHostName2()
{
    if (g_systemId)
        return *g_systemId;
    QString id;
    try {
        id = SpecUtil::getDeviceId(false, true);
    } catch (const std::exception& e) {
        errorLog(e);
        id = QString(QLatin1String(""));
    }
    g_systemId = id;
    return id;
}

// The number is drawn once and read back from the RANDOM property on later calls. Nothing is
// caught here, so a database exception reaches the caller.
QString MyUtil::getHostNameRandomID()
{
    auto db = AppUtil::getSysDataDb();
    const QString stored = db->getProperty(QStringLiteral("RANDOM"));
    if (!MyUtilEquality::isEmpty(stored))
        return stored;
    QRandomGenerator generator = QRandomGenerator::securelySeeded();
    QString text;
    // bounded gives 0 to 7999999, so the number has seven digits, 1000000 to 8999999. A draw
    // containing 66, such as 1660000, is thrown away and repeated.
    do {
        text = QString::number(qint64(generator.bounded(8000000)) + 1000000);
    } while (text.contains(QLatin1String("66")));
    db->setDbParameter(QStringLiteral("RANDOM"), text);
    return text;
}

QString MyUtil::getComputerName()
{
    if (native::DeviceInfo* info = Native::deviceInfo())
        return info->computerName();
    return QHostInfo::localHostName();
}

QString MyUtil::getCountry() { return QLocale::territoryToCode(QLocale::system().territory()); }

// ---------------------------------------------------------------- small services

QCoro::Task<> MyUtil::setSharedPreferenceAsync(QString value)
{
    if (native::KeyValueStore* store = Native::keyValueStore())
        store->setString(QStringLiteral("DATA_DIR_MODE"), value);
    co_return;
}

void MyUtil::callInternetBrowser(const QString& url)
{
    if (MyUtilEquality::isEmpty(url))
        return;
    // Only web and mail addresses are handed to the desktop: a link in a
    // message or module text must not start a local program.
    const QString scheme = QUrl(url.trimmed()).scheme().toLower();
    // Text without a scheme yields an empty string here and is dropped without a message, just
    // like file: or another scheme not in the list.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto"))
        return;
    // Without a browser the user still gets the address to open by hand.
    const QString address = url.trimmed();
    // Holds its own copy of the address, since a reporting opener receives this callback and could
    // keep it beyond the present call.
    auto tell = [address] {
        MyUtil::msgInfo(MyUtil::fordit2("Internet_address_") + QLatin1Char(' ') + address + QStringLiteral("\n\n") +
                        MyUtil::fordit2("I_have_tried_to_open_the_specified_URL__If_your_browser_would_not_"
                                        "open__please_open_it_manually_and_type_the_specified_internet_address_"));
    };
    native::UrlOpener* opener = Native::urlOpener();
    bool handedOver = false;
    // A null opener fails both tests, so handedOver stays false and the notice is shown. The call
    // at the end covers an opener that returns false at once.
    if (auto* reporting = dynamic_cast<native::ReportingUrlOpener*>(opener))
        handedOver = reporting->openUrl(address, tell);
    else if (opener)
        handedOver = opener->openUrl(address);
    if (!handedOver)
        tell();
}

// Asks for nothing: the permission name and the denial callback are ignored, and action runs
// before the function returns. An empty action is skipped.
void MyUtil::checkPermissionAsyncAndRun(const QString&, const std::function<void()>& action,
                                        const std::function<void()>&)
{
    if (action)
        action();
}

void MyUtil::checkPermissionAsyncAndRun_READ_MEDIA_AUDIO(const std::function<void()>& action,
                                                         const std::function<void()>& onDenied)
{
    checkPermissionAsyncAndRun(QStringLiteral("READ_MEDIA_AUDIO"), action, onDenied);
}

QStringList MyUtil::getAvailableFontFamilyNames()
{
    QStringList names{QStringLiteral("Default"), QStringLiteral("Sans"), QStringLiteral("Serif"),
                      QStringLiteral("Monospace")};
    const MyVector<QString> own = AppUtil::getFontCodeV();
    for (int i = 0; i < own.size(); ++i)
        names << own.elementAt(i);
    return names;
}

void MyUtil::setBadgeViewText(View* view, const QString& text, const QVariant&, quint32 backgroundColor,
                              quint32 textColor)
{
    if (!view)
        return;
    view->badgeText = text;
    // A colour of 0 selects the default, orange for the background and white for the text, so
    // fully transparent black cannot be requested. The fields are set before the refresh because
    // the rebuild is what makes them visible.
    view->badgeColor = backgroundColor == 0 ? MyColor::MyOrange4 : LegacyExtensions::toColor(backgroundColor);
    view->badgeTextColor = textColor == 0 ? QColor(Qt::white) : LegacyExtensions::toColor(textColor);
    refreshWidget(view);
}

void MyUtil::hideBadgeViewText(View* view)
{
    if (!view)
        return;
    // Resetting differs from setting an empty text: the view then has no badge text at all. The
    // colours stay until the next setBadgeViewText overwrites them.
    view->badgeText.reset();
    refreshWidget(view);
}
