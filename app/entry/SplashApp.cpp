/*
 * Shows either the logo or an error box, chosen in redraw by whether errorText holds a value. The
 * constructor builds both labels with the box hidden, start hands the widget to the initialisation
 * task, and setErrorText switches to the message. Each resize draws the logo again to fit the new
 * area.
 */
#include "entry/SplashApp.h"

#include "prgutil/PlatformUtil.h"

#include <QLabel>
#include <QVBoxLayout>

SplashApp::SplashApp(std::function<void()> done, QWidget* parent)
    : QWidget(parent), completion(std::move(done))
{
    setObjectName(QStringLiteral("splashScreen"));
    // Without this a child widget does not paint the palette's window colour.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(QStringLiteral("#265db7")));
    setPalette(pal);
    auto* layout = new QVBoxLayout(this);
    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("programName"));
    m_logo->setAlignment(Qt::AlignCenter);
    m_logoImage = SpecUtil::getAssetImage(QStringLiteral("logomiddle"));
    if (m_logoImage.isNull())
        m_logo->setText(QStringLiteral("Lumenverse"));
    else
        placeLogo();
    m_logo->setStyleSheet(QStringLiteral("color: white; font-size: 29px;"));
    layout->addWidget(m_logo);
    // A label rather than a button: a button's text never wraps, and a long
    // message made the window wider than the screen.
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("splashError"));
    // Keeps a message with angle brackets from being read as rich text.
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_error->setStyleSheet(QStringLiteral(
        "color: red; background: white; font-size: 29px; border: 2px solid #a0a0a0; border-radius: 6px; padding: 12px;"));
    // Whatever word is longest, the window keeps its size: the text wraps
    // within the window's width.
    m_error->setMinimumWidth(1);
    m_error->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_error->hide();
    layout->addWidget(m_error, 0, Qt::AlignVCenter);
}

SplashApp::~SplashApp() noexcept = default;

namespace {
constexpr QSize kLogoNaturalSize(400, 400);
}

QSize SplashApp::logoSize(QSize natural, QSize available)
{
    if (natural.width() <= available.width() && natural.height() <= available.height())
        return natural;
    // A 400x400 logo in a 300x200 area becomes 200x200; the 1x1 minimum keeps an empty area from
    // giving a zero size.
    return natural.scaled(available.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio);
}

void SplashApp::placeLogo()
{
    if (m_logoImage.isNull())
        return;
    const QSize room = size().isEmpty() ? kLogoNaturalSize : contentsRect().size();
    // Drawn from the icon each time, so growing the window after shrinking it brings back the
    // detail.
    m_logo->setPixmap(m_logoImage.pixmap(logoSize(kLogoNaturalSize, room)));
}

QString SplashApp::wrappable(const QString& text)
{
    // A zero-width space after each folder separator lets a path wrap there.
    QString out = text;
    out.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
    return out;
}

void SplashApp::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeLogo();
}

void SplashApp::setErrorText(const QString& text)
{
    errorText = text;
    redraw();
}

void SplashApp::redraw()
{
    // Assigning errorText directly changes nothing on screen until this runs.
    const bool failed = errorText.has_value();
    m_logo->setVisible(!failed);
    m_error->setVisible(failed);
    if (failed)
        m_error->setText(wrappable(QStringLiteral("ERROR: ") + *errorText));
}

#include "entry/AppStartup.h"
#include "util/MyUtil.h"

void SplashApp::start()
{
    // The guarded pointer turns null if the splash is deleted, so the task can tell.
    QPointer<QWidget> self = this;
    MyUtil::launch(AppStartup::splashTask(self));
}
