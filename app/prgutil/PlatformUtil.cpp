/*
 * Serves the user interface with bundled icons and their tints, icon and button sizes, and access
 * to platform services such as clipboard, sharing and keep-screen-on. An icon request runs from a
 * getter through getAssetImage and its cache to a resource file, while the tint is set on the view
 * and not drawn into the icon. The night flag and the icon scale are read from the settings on
 * demand and kept in file-level variables, so code that changes either setting has to set or reset
 * the kept value here. Neither setting is read while the system data store is closed.
 */
#include "prgutil/PlatformUtil.h"

#include "prgutil/AppUtil.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyShare.h"

#include "db/MyDb.h"
#include "db/MySysDataDbSQL.h"
#include "entry/Native.h"
#include "module/MyModule.h"
#include "uiutil/MyBuildContext.h"
#include "uiutil/MyModalRoute.h"
#include "uiutilandroid/Button.h"
#include "uiutilandroid/ImageButton.h"
#include "uiutilandroid/ImageView.h"
#include "uiutilandroid/LayoutParams.h"
#include "uiutilandroid/ProgressBar.h"
#include "uiutilandroid/View.h"
#include "uiutilandroid/ViewHooks.h"
#include "util/LegacyExtensions.h"
#include "util/MyColor.h"
#include "util/MyException.h"
#include "util/MyUtil.h"
#include "util/MyUtilEquality.h"
#include "util/MyUtilHttp.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QHostInfo>
#include <QLinearGradient>
#include <QPixmap>
#include <QSysInfo>

namespace {

// No value means not known yet, which isNightMode has to tell apart from a known false.
std::optional<bool> g_nightMode;
int g_lastWidth = 1024;
int g_lastHeight = 700;
int g_iconLevel = 100; // 100: not read yet
double g_iconMultiplier = 1.0;

SpecUtil::ModuleCatalogue& moduleCatalogue()
{
    static SpecUtil::ModuleCatalogue catalogue = [](const QString& code) -> std::optional<SpecUtil::ModuleTypeFlags> {
        // The table is checked before the record is built, so an unknown code gives no record
        // instead of one with no flag set.
        if (MyModule::getCatalogueTable(code).isNull())
            return std::nullopt;
        return SpecUtil::typeFlagsOf(MyModule(code));
    };
    return catalogue;
}

QHash<QString, QIcon>& iconCache()
{
    // Keyed by the name as the caller wrote it, so "icon_copy" and "images/icon_copy.png" take two
    // entries for one picture.
    static QHash<QString, QIcon> cache;
    return cache;
}

// The resource file of an asset path: the bundled pictures are SVG files
// under the asset's own name.
QString resourceOf(const QString& path)
{
    QString base = path;
    const int slash = base.lastIndexOf(QLatin1Char('/'));
    const int dot = base.lastIndexOf(QLatin1Char('.'));
    // A dot counts as the start of an extension only after the last slash, so a dot in a folder
    // name does not cut the path. "images/download_image_map.jpg" becomes
    // ":/images/download_image_map.svg"; with neither slash nor dot both indexes are -1 and
    // nothing is cut.
    if (dot > slash)
        base.truncate(dot);
    const QString svg = QStringLiteral(":/") + base + QStringLiteral(".svg");
    if (QFile::exists(svg))
        return svg;
    // Without an SVG the path is tried with its own extension; an empty result tells the callers
    // that no picture is bundled.
    const QString same = QStringLiteral(":/") + path;
    return QFile::exists(same) ? same : QString();
}

int windowExtent(QWidget* context, bool width)
{
    if (!context)
        return width ? g_lastWidth : g_lastHeight;
    QWidget* window = context->window();
    const int value = window ? (width ? window->width() : window->height()) : 0;
    // An extent of 1 or less is not taken as a real measurement, so it neither reaches the caller
    // nor replaces the remembered value. Width and height are remembered separately.
    if (value <= 1)
        return width ? g_lastWidth : g_lastHeight;
    (width ? g_lastWidth : g_lastHeight) = value;
    return value;
}


// The view layer asks the appearance services for its built-in pictures.
[[maybe_unused]] const bool g_hooksInstalled = [] {
    ViewHooks::setAssetImageSource([](const QString& name) { return SpecUtil::getAssetImage(name); });
    ViewHooks::setBibleFontSizeSource([] { return double(FontProperty::getFontSize()); });
    return true;
}();

} // namespace

// ---------------------------------------------------------------- night mode

bool SpecUtil::isNightMode()
{
    if (g_nightMode)
        return *g_nightMode;
    // This answer is not cached, so the stored setting is still read once the store has been
    // opened.
    if (!AppUtil::isSysDataDbOpen())
        return false;
    try {
        const bool night = AppUtil::getSysDataDb()->getProperty(QStringLiteral("NIGHTMODE"), QStringLiteral("N"))
            == QLatin1String("Y");
        g_nightMode = night;
        return night;
    } catch (...) {
        // The flag stays unset after a failure as well, so the next call tries the settings again
        // and may report again.
        MyUtil::msgError(std::current_exception());
        return false;
    }
}

void SpecUtil::setCachedNightMode(bool night) { g_nightMode = night; }
void SpecUtil::clearCachedNightMode() { g_nightMode.reset(); }

// ---------------------------------------------------------------- window size

int SpecUtil::getScreenWidthInPx(QWidget* context) { return windowExtent(context, true); }
int SpecUtil::getScreenHeightInPx(QWidget* context) { return windowExtent(context, false); }

void SpecUtil::setLastScreenSize(int width, int height)
{
    g_lastWidth = width;
    g_lastHeight = height;
}

bool SpecUtil::isPortraitScreenOrientation(QWidget*)
{
    try {
        // The current build context decides; the argument is ignored. A square window counts as
        // landscape, because the height has to be strictly greater.
        QWidget* context = MyBuildContext::current();
        if (!context)
            return true;
        return getScreenHeightInPx(context) > getScreenWidthInPx(context);
    } catch (...) {
        // No window to measure: the default orientation.
        return true;
    }
}

// ---------------------------------------------------------------- platform

void SpecUtil::hideKeyboard()
{
    QWidget* context = MyBuildContext::current();
    if (!context)
        return;
    MyModalRoute* route = MyModalRoute::routeOf(context);
    // A context inside a modal route must be in the current one; a context outside of routes
    // requires that its window has no route on top. Otherwise a covered screen could take the
    // focus from the dialog above it.
    if (route ? !route->isCurrent() : MyModalRoute::topRoute(context->window()) != nullptr)
        return;
    // Only a text field has a keyboard to hide; a keyboard user keeps the focus on anything else.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != context->window() || !focus->testAttribute(Qt::WA_InputMethodEnabled))
        return;
    // Inside a dialog the dialog keeps the keys, so Escape still closes it; cleared, they go to the window.
    if (MyModalRoute* holder = MyModalRoute::routeOf(focus))
        holder->setFocus(Qt::OtherFocusReason);
    else
        focus->clearFocus();
}

void SpecUtil::clipboardCopy(const QString& text)
{
    if (auto* clipboard = Native::clipboard())
        clipboard->setText(text);
}

QCoro::Task<std::optional<QString>> SpecUtil::getClipboardContent()
{
    auto* clipboard = Native::clipboard();
    if (!clipboard)
        co_return std::nullopt;
    const QString text = clipboard->text();
    // Only a null string means no text; an empty but non-null one is returned as a value.
    if (text.isNull())
        co_return std::nullopt;
    co_return text;
}

void SpecUtil::share(const QString&, const QString& subject, const QString& text) { MyShare::text(text, subject); }

void SpecUtil::addFlagKeepScreenOn()
{
    if (auto* k = Native::keepScreenOn())
        k->setKeepScreenOn(true);
}

void SpecUtil::clearFlagKeepScreenOn()
{
    if (auto* k = Native::keepScreenOn())
        k->setKeepScreenOn(false);
}

void SpecUtil::addFlagFullScreen() {}
void SpecUtil::clearFlagFullScreen() {}

// With both switches off the result is empty. With both on, the random number comes first, then
// "-", then the machine part; the dash is added only if the random part is not empty.
QString SpecUtil::getDeviceId(bool withRandomId, bool withSystemId)
{
    QString id;
    if (withRandomId)
        id += MyUtil::getHostNameRandomID();
    if (withSystemId) {
        if (!id.isEmpty())
            id += QLatin1Char('-');
        native::DeviceInfo* info = Native::deviceInfo();
        if (info) {
            const QString machine = info->machineId();
            // The computer name stands in for an empty machine identifier, so the result may
            // change when the computer is renamed.
            id += machine.isEmpty() ? info->computerName() : machine;
        } else {
            // Without a device service the host name is used and the lack is logged, but the
            // caller still gets an identifier.
            id += QHostInfo::localHostName();
            MyUtil::errorLog(MyException(QStringLiteral("No device information.")));
        }
    }
    return id;
}

QString SpecUtil::getHtmlDeviceId()
{
    try {
        return MyUtilHttp::getURLEncoded(getDeviceId());
    } catch (...) {
        MyUtil::msgError(std::current_exception());
        return QString(QLatin1String(""));
    }
}

// The download sites and the news feed know the program's platforms by these names.
QString SpecUtil::getOSName() { return QStringLiteral("macos"); }

QString SpecUtil::getOSVersion() { return QSysInfo::productVersion(); }

QIcon SpecUtil::convertByteArrayToImageProvider(const QByteArray& bytes)
{
    QPixmap pixmap;
    if (!pixmap.loadFromData(bytes))
        return QIcon();
    return QIcon(pixmap);
}

// The bytes are taken by value so that the coroutine owns them for its whole life. The exception
// below does not leave the call itself: the task keeps it and raises it where the result is
// awaited.
QCoro::Task<QImage> SpecUtil::convertByteArrayToUIImageAsync(QByteArray bytes)
{
    QImage image;
    if (!image.loadFromData(bytes))
        throw MyException(QStringLiteral("The image cannot be decoded."));
    co_return image;
}

// ---------------------------------------------------------------- icons

QString SpecUtil::getAssetImagePath(const QString& name)
{
    // "icon_copy" becomes "images/icon_copy.png", while "download_image_map.jpg" only gains the
    // folder. The extension is a formal part of the name: resourceOf looks for an SVG first.
    QString path = name;
    if (!path.contains(QLatin1Char('/')) && !path.contains(QLatin1Char('\\')))
        path = QStringLiteral("images/") + path;
    if (!name.contains(QLatin1Char('.')))
        path += QStringLiteral(".png");
    return path;
}

QIcon SpecUtil::getAssetImage(const QString& name)
{
    auto it = iconCache().constFind(name);
    if (it != iconCache().cend())
        return *it;
    const QString file = resourceOf(getAssetImagePath(name));
    // A null icon is cached too, so a missing picture costs the resource lookup only once per
    // name.
    const QIcon icon = file.isEmpty() ? QIcon() : QIcon(file);
    iconCache().insert(name, icon);
    return icon;
}

// Looks at the resources directly and leaves the icon cache untouched.
bool SpecUtil::hasAssetImage(const QString& name) { return !resourceOf(getAssetImagePath(name)).isEmpty(); }

void SpecUtil::setColorizedIcon(View* view, std::optional<quint32> colour)
{
    if (!view)
        return;
    // Without a given colour the navigation bar's icon foreground is used. An explicit 0 is a
    // colour of its own and does not select this default.
    const QColor tint = LegacyExtensions::toColor(colour ? *colour : FontProperty::getNavBarIconForeground());
    if (auto* imageButton = dynamic_cast<ImageButton*>(view)) {
        imageButton->tint = tint;
    } else if (auto* imageView = dynamic_cast<ImageView*>(view)) {
        imageView->tint = tint;
    } else if (auto* button = dynamic_cast<Button*>(view)) {
        button->drawableTint = tint;
    } else {
        return;
    }
    // The branches above only set a field, so a view that already has a widget is built again with
    // its present state to take up the tint. Without a widget the field simply waits for the first
    // build.
    if (ViewWidget* w = view->widget())
        view->buildCustomWidget(w->state());
}

// The image comes back unchanged, as the colour goes to the view. A null image leaves the view's
// tint as it was.
QIcon SpecUtil::getColorizedDrawable(const QIcon& image, View* view, quint32 colour)
{
    if (image.isNull())
        return image;
    setColorizedIcon(view, colour);
    return image;
}

QIcon SpecUtil::getColorizedIcon(const QIcon& image, View* view)
{
    quint32 colour = 0;
    try {
        // The night flag is passed in here, unlike the default colour of setColorizedIcon. If the
        // lookup throws, the error is reported and the tint goes on with colour 0, so the caller
        // still gets its icon.
        colour = FontProperty::getNavBarIconForeground(isNightMode());
    } catch (...) {
        MyUtil::msgError(std::current_exception());
        colour = 0;
    }
    return getColorizedDrawable(image, view, colour);
}

QIcon SpecUtil::getColorizedMenuIcon(const QIcon& image, View* view)
{
    return getColorizedDrawable(image, view, MyColor::toBright(FontProperty::getNavBarForeground()));
}

QIcon SpecUtil::getColorizedNavBarForegroundIcon(const QIcon& image, View* button)
{
    // Calls setColorizedIcon directly, so the button is tinted even when the image is null, which
    // getColorizedDrawable would not do.
    setColorizedIcon(button, FontProperty::getNavBarForeground());
    return image;
}

QIcon SpecUtil::getColorizedWarningIcon(const QIcon& image, View* view)
{
    return getColorizedDrawable(image, view, FontProperty::getWarningForeground());
}

// The header's icon lists are expanded here into definitions and there into declarations. A new
// icon therefore needs just one list entry; the first list gives getters that tint a view, the
// other two give getters without one.
#define SPECUTIL_DEFINE_VIEW_ICON(fn, asset)                                                                          \
    QIcon SpecUtil::fn(View* view) { return getColorizedIcon(getAssetImage(QStringLiteral(asset)), view); }
#define SPECUTIL_DEFINE_ICON(fn, asset)                                                                               \
    QIcon SpecUtil::fn() { return getAssetImage(QStringLiteral(asset)); }
SPECUTIL_VIEW_ICONS(SPECUTIL_DEFINE_VIEW_ICON)
SPECUTIL_PLAIN_ICONS(SPECUTIL_DEFINE_ICON)
SPECUTIL_BARE_ICONS(SPECUTIL_DEFINE_ICON)
#undef SPECUTIL_DEFINE_VIEW_ICON
#undef SPECUTIL_DEFINE_ICON

QStringList SpecUtil::getIconAssetNames()
{
    // Expands the same lists as the getters, so it cannot drift from them. Names may repeat:
    // "icon_ok" stands in two lists and is returned twice.
    QStringList names;
#define SPECUTIL_NAME(fn, asset) names << QStringLiteral(asset);
    SPECUTIL_VIEW_ICONS(SPECUTIL_NAME)
    SPECUTIL_PLAIN_ICONS(SPECUTIL_NAME)
    SPECUTIL_BARE_ICONS(SPECUTIL_NAME)
#undef SPECUTIL_NAME
    return names;
}

// The first set flag wins, so the order of the tests is a ranking: a record flagged both bible and
// commentary gives "bible". The returned words are parts of asset names and must match the bundled
// files.
QString SpecUtil::getModuleImageKind(const ModuleTypeFlags& r)
{
    if (r.program)
        return QStringLiteral("prg");
    if (r.bible)
        return QStringLiteral("bible");
    if (r.dictionary)
        return QStringLiteral("dict");
    if (r.commentary)
        return QStringLiteral("cmt");
    if (r.ebook)
        return QStringLiteral("ebook");
    if (r.crossReference)
        return QStringLiteral("crossref");
    if (r.audioBible)
        return QStringLiteral("audiobible");
    if (r.translation)
        return QStringLiteral("transl");
    if (r.map)
        return QStringLiteral("map");
    return QString();
}

QIcon SpecUtil::getDefDownloadImageIconFromModule(const ModuleTypeFlags& record)
{
    const QString kind = getModuleImageKind(record);
    if (kind.isEmpty())
        return getEmptyIcon();
    // Kind "map" asks for "download_image_map.jpg". A name without a bundled picture yields a null
    // icon here, not the blank one.
    return getAssetImage(QStringLiteral("download_image_") + kind + QStringLiteral(".jpg"));
}

QIcon SpecUtil::getDefDownloadImageLargeIcon(const std::optional<ModuleTypeFlags>& record)
{
    if (!record)
        return getEmptyIcon();
    const QString kind = getModuleImageKind(*record);
    if (kind.isEmpty())
        return getEmptyIcon();
    return getAssetImage(QStringLiteral("download_image250_") + kind + QStringLiteral(".jpg"));
}

QIcon SpecUtil::getDefDownloadImageIcon(const QString& code, const QString& type)
{
    if (MyUtilEquality::isEmpty(type)) {
        // An installed module takes precedence over the catalogue, and the catalogue is not asked
        // even if the installed module has no type.
        if (std::shared_ptr<MyDb> db = MyDbUtil::getDb(code)) {
            const QString installedType = db->getDbModuleType();
            if (!MyUtilEquality::isEmpty(installedType))
                return getDefDownloadImageIcon(code, installedType);
            return getEmptyIcon();
        }
        if (moduleCatalogue())
            if (const auto record = moduleCatalogue()(code))
                return getDefDownloadImageIconFromModule(*record);
        return getEmptyIcon();
    }
    // Type texts are matched exactly, including case. "DICT" and "STRONG" share one picture, and a
    // type outside the table gets the blank icon.
    static const QHash<QString, QString> kinds{
        {QStringLiteral("BIBLE"), QStringLiteral("bible")},  {QStringLiteral("DICT"), QStringLiteral("dict")},
        {QStringLiteral("STRONG"), QStringLiteral("dict")},  {QStringLiteral("CMT"), QStringLiteral("cmt")},
        {QStringLiteral("EBOOK"), QStringLiteral("ebook")},  {QStringLiteral("REF"), QStringLiteral("crossref")},
        {QStringLiteral("AUDIO"), QStringLiteral("audiobible")}, {QStringLiteral("TRANSL"), QStringLiteral("transl")},
        {QStringLiteral("MAP"), QStringLiteral("map")},
    };
    const auto it = kinds.constFind(type);
    if (it == kinds.cend())
        return getEmptyIcon();
    return getAssetImage(QStringLiteral("download_image_") + *it + QStringLiteral(".jpg"));
}

// ---------------------------------------------------------------- scale

double SpecUtil::getIconSizeMultiplier()
{
    // The level 100 marks a scale that has not been read, so the settings are consulted on first
    // use and again after resetIconRelativeSize.
    if (g_iconLevel == 100)
        initIconRelativeSize();
    return g_iconMultiplier;
}

void SpecUtil::initIconRelativeSize()
{
    QString text;
    try {
        if (AppUtil::isSysDataDbOpen())
            text = AppUtil::getSysDataDb()->getProperty(QStringLiteral("ICONSIZE"), QStringLiteral("DEFAULT"));
    } catch (...) {
        MyUtil::msgError(std::current_exception());
        text.clear();
    }
    g_iconLevel = getIconRelativeSize2(text);
    static const double multipliers[] = {0.65, 0.7, 0.75, 0.8, 0.95, 1.0, 1.1, 1.15, 1.2, 1.25, 1.3};
    // The level is shifted by 5 to index the table: -5 takes 0.65, 0 takes 1.0 at index 5, and +5
    // takes 1.3 at index 10. The range test keeps other levels out of the table and gives them
    // 1.0, so a change in the number of levels must touch both.
    g_iconMultiplier = (g_iconLevel >= -5 && g_iconLevel <= 5) ? multipliers[g_iconLevel + 5] : 1.0;
}

int SpecUtil::getIconRelativeSize2(const QString& text)
{
    // Positive levels are stored with a plus sign. Other texts go to the number conversion with 0
    // as its default, and a level outside -5 to 5 is caught by the range test in
    // initIconRelativeSize.
    static const QHash<QString, int> levels{
        {QStringLiteral("-5"), -5}, {QStringLiteral("-4"), -4}, {QStringLiteral("-3"), -3},
        {QStringLiteral("-2"), -2}, {QStringLiteral("-1"), -1}, {QStringLiteral("0"), 0},
        {QStringLiteral("DEFAULT"), 0}, {QStringLiteral("+1"), 1}, {QStringLiteral("+2"), 2},
        {QStringLiteral("+3"), 3}, {QStringLiteral("+4"), 4}, {QStringLiteral("+5"), 5},
    };
    const auto it = levels.constFind(text);
    if (it != levels.cend())
        return *it;
    return MyUtil::stringToInt(text, 0);
}

// At level +2 the multiplier 1.15 gives 18.4, hence size 18.
int SpecUtil::getIconFontSize() { return int(16 * getIconSizeMultiplier()); }

void SpecUtil::resetIconRelativeSize()
{
    // Both values go back together; the level alone triggers the next read. Needed after
    // "ICONSIZE" has changed, or the old scale stays in use.
    g_iconLevel = 100;
    g_iconMultiplier = 1.0;
}

void SpecUtil::fillIconResizeParam2(View* view, double factor)
{
    if (!view)
        return;
    // The base of 48 is truncated after the factor, then the padding is added and the sum scaled,
    // so padding grows with the icon. With factor 1, 4 of padding on the left and right and a
    // multiplier of 1.3, the width is 56 * 1.3 = 72.8, stored as 72.
    const int s = int(48 * factor);
    const int width = view->paddingLeft.value_or(0) + s + view->paddingRight.value_or(0);
    const int height = s + view->paddingTop.value_or(0) + view->paddingBottom.value_or(0);
    const double m = getIconSizeMultiplier();
    view->layout_width = int(width * m);
    view->layout_height = int(height * m);
}

void SpecUtil::fillIconResizeParam(LayoutParams& params, View* button)
{
    // The base is 38, truncated from 38.4. A missing button counts as one without padding, so the
    // parameters are filled in either case.
    const int s = int(48 * 0.8);
    const int left = button ? button->paddingLeft.value_or(0) : 0;
    const int right = button ? button->paddingRight.value_or(0) : 0;
    const int top = button ? button->paddingTop.value_or(0) : 0;
    const int bottom = button ? button->paddingBottom.value_or(0) : 0;
    const double m = getIconSizeMultiplier();
    params.width = int((left + s + right) * m);
    params.height = int((s + top + bottom) * m);
}

void SpecUtil::setButtonBackgroundDrawable(View* view)
{
    if (view)
        view->pressedColor = LegacyExtensions::toColor(FontProperty::getButtonPressedBackgroundColor());
}

void SpecUtil::setNavBarButtonBackgroundDrawable(View* view)
{
    if (view)
        view->pressedColor = LegacyExtensions::toColor(FontProperty::getNavBarButtonPressedBackgroundColor());
}

void SpecUtil::setLayoutRowBackgroundDrawable(View* view)
{
    if (view)
        view->pressedColor = LegacyExtensions::toColor(FontProperty::getLayoutRowPressedBackgroundColor());
}

void SpecUtil::setMenuRowBackgroundDrawable(View* layout)
{
    if (layout)
        layout->pressedColor = LegacyExtensions::toColor(FontProperty::getMenuRowPressedBackgroundColor());
}

void SpecUtil::setButton1BackgroundDrawable(View* button)
{
    if (!button)
        return;
    setButtonBackgroundDrawable(button);
    button->backgroundColor = LegacyExtensions::toColor(FontProperty::getNavBarBackground());
    button->setRoundedCorner();
}

SpecUtil::DialogDecoration SpecUtil::getDialogBoxDecoration()
{
    DialogDecoration d;
    d.box.color = LegacyExtensions::toColor(FontProperty::getProgramBackgroundBrighterColor());
    // The alpha is 30 percent of 255, truncated to 76.
    d.shadowColor = QColor(0, 0, 0, int(0.3 * 255));
    d.shadowOffset = QPointF(5, 5);
    d.shadowBlurRadius = 6;
    return d;
}

BoxDecoration SpecUtil::getDownloadGradientDrawable()
{
    QLinearGradient gradient(QPointF(0.5, 0), QPointF(0.5, 1));
    // In this mode the coordinates are fractions of the painted shape, so the gradient runs from
    // its top edge to its bottom edge whatever its size. Without it the whole run would span a
    // single unit.
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    const QColor separator = LegacyExtensions::toColor(FontProperty::getSeparatorBackgroundColor());
    gradient.setColorAt(0, separator);
    gradient.setColorAt(0.5, LegacyExtensions::toColor(FontProperty::getLayoutRowPressedBackgroundColor()));
    gradient.setColorAt(1, separator);
    BoxDecoration box;
    box.gradient = QBrush(gradient);
    return box;
}

void SpecUtil::setViewRoundedCorner(View* layout)
{
    if (!layout)
        return;
    layout->cornerRadiusTopLeft = layout->cornerRadiusTopRight = 8;
    layout->cornerRadiusBottomRight = layout->cornerRadiusBottomLeft = 8;
}

void SpecUtil::setLayoutHeight(View* layout)
{
    if (layout)
        layout->layout_height = -1;
}

void SpecUtil::updateProgressBar(ProgressBar* bar, double percent, quint32 colour, quint32 backgroundColour)
{
    if (!bar)
        return;
    // The bar takes a fraction: 50 percent becomes 0.5. The value is not clamped here, so callers
    // keep it within 0 to 100.
    bar->value = percent / 100.0;
    bar->valueColor = LegacyExtensions::toColor(colour);
    bar->backgroundColor = LegacyExtensions::toColor(backgroundColour);
}

SpecUtil::ModuleTypeFlags SpecUtil::typeFlagsOf(const MyModule& record)
{
    // The program flag is not copied and stays false, so a record converted here never gets the
    // "prg" kind.
    ModuleTypeFlags flags;
    flags.bible = record.isBible;
    flags.dictionary = record.isDict;
    flags.commentary = record.isCmt;
    flags.ebook = record.isEbook;
    flags.crossReference = record.isRef;
    flags.audioBible = record.isAudioBible;
    flags.translation = record.isTransl;
    flags.map = record.isMap;
    return flags;
}
