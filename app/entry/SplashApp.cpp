#include "entry/SplashApp.h"

#include "prgutil/PlatformUtil.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SplashApp::SplashApp(std::function<void()> completion, QWidget* parent)
    : QWidget(parent), completion(std::move(completion))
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
    const QIcon logo = SpecUtil::getAssetImage(QStringLiteral("logomiddle"));
    if (!logo.isNull())
        m_logo->setPixmap(logo.pixmap(QSize(400, 400)));
    else
        m_logo->setText(QStringLiteral("Lumenverse"));
    m_logo->setStyleSheet(QStringLiteral("color: white; font-size: 29px;"));
    layout->addWidget(m_logo);
    m_error = new QPushButton(this);
    m_error->setObjectName(QStringLiteral("splashError"));
    m_error->setStyleSheet(QStringLiteral("color: red; background: white; font-size: 29px;"));
    m_error->hide();
    layout->addWidget(m_error, 0, Qt::AlignCenter);
}

SplashApp::~SplashApp() noexcept = default;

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
