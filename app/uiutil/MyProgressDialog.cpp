/*
 * Runs an action as a coroutine while a grey layer with a spinner lies over the window. show()
 * starts run() and posts the showing of the layer; run() awaits the action and ends in
 * closeMyDialog(), which settles the panel's stop flag and dismisses the pop-up. A press on the
 * layer only dismisses it: closed stays false, so the end of the action still goes through
 * closeMyDialog().
 */
#include "uiutil/MyProgressDialog.h"

#include "uiutil/MyBuildContext.h"

#include "prgutil/PlatformUtil.h"
#include "uiutilandroid/CircularProgressWidget.h"
#include "util/MyUtil.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The dimmed layer: a press anywhere on it removes it.
class ProgressLayer : public QWidget {
public:
    std::function<void()> onPress;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128, int(0.4 * 255)));
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        // Called through a copy, so the callable outlives the layer should the call delete it.
        if (auto cb = onPress)
            cb();
    }
};

} // namespace

MyProgressDialog::MyProgressDialog() = default;

std::shared_ptr<MyProgressDialog> MyProgressDialog::fullInit(std::shared_ptr<SearchPanel> panel, Action work,
                                                             std::function<void()> afterCancel)
{
    auto d = std::make_shared<MyProgressDialog>();
    d->searchPanel = std::move(panel);
    d->action = std::move(work);
    d->afterCancelAction = std::move(afterCancel);
    d->closed = false;
    d->dismissOnOutsideTap = true;
    // A raw pointer, as the dialog owns this callable: a shared_ptr in it would keep the dialog
    // alive for ever.
    d->_overlayEntryWidgetRunnable = [raw = d.get()] { return raw->build(); };
    return d;
}

std::shared_ptr<MyProgressDialog> MyProgressDialog::create(Action work) { return fullInit(nullptr, std::move(work), {}); }

std::shared_ptr<MyProgressDialog> MyProgressDialog::create(std::function<void()> work)
{
    // Wrapped, an empty function would become a non-empty Action and get past the check in run().
    if (!work)
        return fullInit(nullptr, nullptr, {});
    return fullInit(
        nullptr,
        [work]() -> QCoro::Task<> {
            work();
            co_return;
        },
        {});
}

void MyProgressDialog::show()
{
    // The task keeps the dialog alive until the action is over.
    MyUtil::launch([self = shared_from_this()]() { return self->run(); });
    // An action that is over before this posted call has set closed, so no layer flashes up.
    MyUtil::post([self = shared_from_this()] {
        if (!self->closed)
            self->showAtLocation(MyBuildContext::current(), 0, 0);
    });
}

QCoro::Task<> MyProgressDialog::run()
{
    // Held in the coroutine's frame, so the dialog and its action live through the wait.
    std::shared_ptr<MyProgressDialog> self = shared_from_this();
    if (!action)
        co_return;
    try {
        co_await action();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
    closeMyDialog();
}

void MyProgressDialog::closeMyDialog()
{
    if (closed)
        return;
    closed = true;
    if (searchPanel && searchPanel->isStop()) {
        // The callback is copied, since the dialog may be gone when the posted call runs.
        MyUtil::post([after = afterCancelAction] {
            try {
                if (after)
                    after();
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        });
    } else if (searchPanel) {
        searchPanel->setStop(true);
    }
    dismiss();
}

QWidget* MyProgressDialog::build()
{
    QWidget* buildContext = MyBuildContext::current();
    auto* layer = new ProgressLayer;
    layer->setObjectName(QStringLiteral("progressLayer"));
    layer->setFixedSize(SpecUtil::getScreenWidthInPx(buildContext), SpecUtil::getScreenHeightInPx(buildContext));
    // Weak, so a layer still on screen does not hold on to the dialog.
    std::weak_ptr<MyProgressDialog> weak = weak_from_this();
    // After the press is delivered: the layer goes with the pop-up.
    layer->onPress = [weak] {
        MyUtil::postAfterEvent(nullptr, [weak] {
            if (auto self = weak.lock())
                self->dismiss();
        });
    };
    auto* layout = new QVBoxLayout(layer);
    auto* spinner = new CircularProgressWidget(nullptr, nullptr, ViewWidgetParams::sized(48, 48));
    spinner->setObjectName(QStringLiteral("progressIndicator"));
    layout->addWidget(spinner, 0, Qt::AlignCenter);
    return layer;
}
