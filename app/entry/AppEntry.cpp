#include "entry/GlobalErrorHandler.h"
#include "entry/Native.h"

#include "util/MyUtil.h"

#include <QLabel>
#include <QVBoxLayout>

// Called once by the host after it registered its services.
extern "C" Q_DECL_EXPORT int lumenverse_app_main(native::Registry* registry)
{
    Native::setRegistry(registry);
    GlobalErrorHandler::install();
    GlobalErrorHandler::setReporter([](const QString& title, const QString& message, const std::exception* e) {
        if (e)
            MyUtil::msgError(*e);
        else
            MyUtil::msgError(title, std::make_exception_ptr(std::runtime_error(message.toStdString())));
    });

    auto* window = Native::windowControl();
    if (!window)
        return 1;
    window->ensureInitialized();
    window->setTitle(QStringLiteral("Lumenverse"));

    auto* label = new QLabel(QStringLiteral("Lumenverse"), window->contentParent());
    label->setObjectName(QStringLiteral("programName"));
    label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(window->contentParent());
    layout->addWidget(label);

    window->waitUntilReadyToShow({QSizeF(1024, 700), true}, [window] {
        window->show();
        window->focus();
    });
    return 0;
}
