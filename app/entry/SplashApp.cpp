#include "entry/SplashApp.h"

#include "prgutil/PlatformUtil.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SplashApp::SplashApp(std::function<void()> done, QWidget* parent)
    : QWidget(parent), completion(std::move(done))
{
    setObjectName(QStringLiteral("splashScreen"));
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
    m_error = new QPushButton(this);
    m_error->setObjectName(QStringLiteral("splashError"));
    m_error->setStyleSheet(QStringLiteral("color: red; background: white; font-size: 29px;"));
    m_error->hide();
    layout->addWidget(m_error, 0, Qt::AlignCenter);
}

SplashApp::~SplashApp() noexcept = default;

namespace {
constexpr QSize kLogoNaturalSize(400, 400);
}

QSize SplashApp::logoSize(QSize natural, QSize available)
{
    if (natural.width() <= available.width() && natural.height() <= available.height())
        return natural;
    return natural.scaled(available.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio);
}

void SplashApp::placeLogo()
{
    if (m_logoImage.isNull())
        return;
    const QSize room = size().isEmpty() ? kLogoNaturalSize : contentsRect().size();
    m_logo->setPixmap(m_logoImage.pixmap(logoSize(kLogoNaturalSize, room)));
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
    const bool failed = errorText.has_value();
    m_logo->setVisible(!failed);
    m_error->setVisible(failed);
    if (failed)
        m_error->setText(QStringLiteral("ERROR: ") + *errorText);
}

#include "entry/AppStartup.h"
#include "util/MyUtil.h"

void SplashApp::start()
{
    QPointer<QWidget> self = this;
    MyUtil::launch(AppStartup::splashTask(self));
}
