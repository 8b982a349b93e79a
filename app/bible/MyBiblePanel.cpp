/*
 * Shows a Bible panel alone, or in one host widget together with the shell's second panel, and
 * keeps the divider between the two where it was stored. The panel factory gets its makers from
 * registerClasses. On each build the host is arranged anew or left as it is, with a placeholder
 * label until the screen width is known, and initSplitSizeWeight turns the stored pixel position
 * into the split controller's weights. After that, resizes lead to followRestoredDivider and
 * weight changes to saveDividerPosition. Both consult one shared RestoredDivider record, which
 * tells a restored place from one the user has chosen.
 */
#include "bible/MyBiblePanel.h"

#include "bible/MyBibleReadingUtil.h"
#include "mp3/MyPlayMp3.h"
#include "bible/MyBibleDictLayout.h"
#include "bible/MyBibleDictTextUtil.h"
#include "bible/MyBibleHighlightUtil.h"
#include "bible/MyBiblePanelServices.h"
#include "bible/MyBiblePanelUtil.h"
#include "bible/MyBibleSplitWindowMenu.h"
#include "bible/MyBibleTranslationParallelChooserListener2.h"
#include "bible/MyBibleVerseChooserSubPanel.h"
#include "bible/MyLastUsedBible.h"
#include "bible/MyScrollUtil.h"
#include "bible/MyStackBibleSubPanel.h"
#include "bible/MyTextInfo.h"
#include "bible/MyVerseCopyDialog.h"
#include "bookmark/MyBookmarkAddDialog.h"
#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyBiblePanelInterface.h"
#include "stackpanel/MyPanelFactory.h"
#include "stackpanel/MyPanels.h"
#include "uiutil/MyBuildContext.h"
#include "uiutil/MyTitleStackLayout.h"
#include "uiutil/SplitView.h"
#include "uiutilandroid/LinearLayout.h"
#include "util/LegacyExtensions.h"
#include "util/MyColor.h"
#include "util/MyReturn.h"
#include "util/MyUtil.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kSplitPortraitKey = QStringLiteral("SPLIT_DIVIDER_PORTRAIT_POSITION");
const QString kSplitLandscapeKey = QStringLiteral("SPLIT_DIVIDER_LANDSCAPE_POSITION");

// The divider's stored place until the user moves it. The window reaches its
// restored or maximised width only after the split view is first laid out:
// a weight taken from the first width would squash the side panel, and saving
// it at the final width would squash it further at each start.
struct RestoredDivider {
    // Empty when no integer was stored for this orientation, or once the user has moved the
    // divider; resizes then leave the weights alone.
    std::optional<int> position;
    bool portrait = false;
    // True only while followRestoredDivider sets the weights, so a change reported during that
    // call is not taken for a move by the user.
    bool applying = false;
};
RestoredDivider& restoredDivider()
{
    // Created on first use and shared by all panel objects, so it outlives any single panel.
    static RestoredDivider r;
    return r;
}

/// Runs `run` after each resize of the object it watches.
class ResizeFollower : public QObject {
public:
    // The watched object is also the parent, so the filter is deleted along with it and needs no
    // other owner.
    ResizeFollower(QObject* watched, std::function<void()> run) : QObject(watched), m_run(std::move(run))
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && m_run)
            m_run();
        // False lets the event travel on to the watched object, which still has to handle its own
        // resize.
        return false;
    }

private:
    std::function<void()> m_run;
};

} // namespace

MyBiblePanel::MyBiblePanel() : myBiblePanelUtil(std::make_unique<MyBiblePanelUtil>())
{
    myBiblePanelUtil->loadSavedProperties();
    // The sub-panel's own title row stands in for the main panel's.
    titleBar->titleMainLayout->setVisibility(View::GONE);
}

// The body runs before the members are destroyed, so a split view inside the host goes while
// splitViewController, whose raw pointer it was given, still exists. The QPointer reads null if Qt
// has already deleted the host, and deleting null does nothing.
MyBiblePanel::~MyBiblePanel() noexcept { delete m_host.data(); }

void MyBiblePanel::registerClasses()
{
    MyPanelFactory::registerPanel(QStringLiteral("MyBiblePanel"), [] {
        auto panel = std::make_shared<MyBiblePanel>();
        panel->myBiblePanelUtil->setDisplayLineFormatting(true);
        // The first panel made takes the registry slot; later ones are returned without replacing
        // it.
        auto& slot = AppUIUtil::myPanels().biblePanel;
        if (!slot)
            slot = panel;
        return std::static_pointer_cast<MyStackMainPanel>(panel);
    });
    MyPanelFactory::registerSubPanel(QStringLiteral("MyStackBibleSubPanel"),
                                     [](MyStackMainPanel* mainPanel, const QVariantList&) {
                                         return std::static_pointer_cast<MyStackSubPanelInterface>(
                                             std::make_shared<MyStackBibleSubPanel>(mainPanel));
                                     });
    MyBibleVerseChooserSubPanel::registerSubPanelClass();
    MyBiblePanelInterface::setInstance(&MyBiblePanelServices::get());
    MyBibleHighlightUtil::installHooks();
}

// Undoes only the setInstance call of registerClasses; the registered classes and the highlight
// hooks stay.
void MyBiblePanel::releaseHooks() { MyBiblePanelInterface::setInstance(nullptr); }

// An empty slot gives null as well, because dynamic_cast passes a null pointer through.
MyBiblePanel* MyBiblePanel::getInstance()
{
    return dynamic_cast<MyBiblePanel*>(AppUIUtil::myPanels().biblePanel.get());
}

void MyBiblePanel::initState()
{
    MyStackMainPanel::initState();
    auto& slot = AppUIUtil::myPanels().biblePanel;
    // Covers a panel that reached this point without the factory filling the slot.
    // shared_from_this requires that a shared_ptr already owns the panel.
    if (!slot)
        slot = std::static_pointer_cast<MyStackMainPanel>(shared_from_this());
    if (!currentSubPanel && !getMyStackBibleSubPanel())
        openMyStackBibleSubPanel();
    // The last chapter can be filled in only after start-up has got far enough, so this waits
    // without blocking initState. The sub-panel is looked up again after the wait instead of being
    // captured, as the registry may have changed by then.
    MyUtil::launch([]() -> QCoro::Task<> {
        co_await AppUIUtil::initAppMain2();
        try {
            if (auto sub = MyStackBibleSubPanel::ofBiblePanel())
                sub->fillBibleWithOneChapterWithLast();
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    });
}

void MyBiblePanel::fillTitleStackLayout()
{
    if (currentSubPanel)
        currentSubPanel->fillStackSubPanelTitleLayout();
    setTitleLayoutIcons();
}

// Before the first build there is no host, so the current build context stands in as the widget to
// measure by.
int MyBiblePanel::screenWidth() const
{
    return SpecUtil::getScreenWidthInPx(m_host ? m_host.data() : MyBuildContext::current());
}

int MyBiblePanel::screenHeight() const
{
    return SpecUtil::getScreenHeightInPx(m_host ? m_host.data() : MyBuildContext::current());
}

// On an extent of 1000, position 20 becomes 50 and 990 becomes 950. The upper limit is applied
// last and therefore wins on extents under 100: an extent of 80 gives 30.
int MyBiblePanel::correctDividerPosition(int position, bool portrait, int screenWidth, int screenHeight)
{
    position = std::max(position, 50);
    const int extent = portrait ? screenHeight : screenWidth;
    return std::min(position, extent - 50);
}

// In landscape at a width of 1000, a stored 300 gives 0.3. With nothing stored, half the width is
// used in portrait too, so a 1000 by 2000 screen starts at 500 / 2000 = 0.25. An extent of zero
// gives 0.5 instead of a division by zero.
double MyBiblePanel::firstSplitWeight(std::optional<int> stored, bool portrait, int screenWidth, int screenHeight)
{
    const int position =
        correctDividerPosition(stored.value_or(screenWidth / 2), portrait, screenWidth, screenHeight);
    if (portrait)
        return screenHeight > 0 ? static_cast<double>(position) / screenHeight : 0.5;
    return screenWidth > 0 ? std::min(1.0, static_cast<double>(position) / screenWidth) : 0.5;
}

// The way back from firstSplitWeight: 0.25 of 1200 gives 300. Fractions are cut off, so 0.25 of
// 1201 (300.25) gives 300 too.
int MyBiblePanel::dividerPositionOf(double weight, bool portrait, int screenWidth, int screenHeight)
{
    weight = std::min(weight, 1.0);
    return static_cast<int>((portrait ? screenHeight : screenWidth) * weight);
}

int MyBiblePanel::correctDividerPosition(int position) const
{
    return correctDividerPosition(position, SpecUtil::isPortraitScreenOrientation(), screenWidth(), screenHeight());
}

void MyBiblePanel::initSplitSizeWeight()
{
    const bool portrait = SpecUtil::isPortraitScreenOrientation();
    // Within one orientation the controller is kept, so rebuilding does not throw away weights the
    // user has set since.
    if (splitViewController && orientationPortrait == portrait)
        return;
    const QString stored = AppUtil::getSysDataDb()->getProperty(portrait ? kSplitPortraitKey : kSplitLandscapeKey);
    bool ok = false;
    const int value = stored.toInt(&ok);
    const double weight =
        firstSplitWeight(ok ? std::optional<int>(value) : std::nullopt, portrait, screenWidth(), screenHeight());
    // Must be set together with orientationPortrait: followRestoredDivider acts only when the two
    // orientations agree.
    restoredDivider() = {ok ? std::optional<int>(value) : std::nullopt, portrait, false};
    orientationPortrait = portrait;
    splitViewController = std::make_unique<SplitViewController>(std::vector<std::optional<double>>{weight, 1 - weight});
}

// Recomputes the weight from the stored pixels at the present size. A stored 300 means 0.5 at a
// width of 600 and 0.25 at 1200, so the divider stays at 300 pixels while the window grows.
void MyBiblePanel::followRestoredDivider()
{
    RestoredDivider& restored = restoredDivider();
    if (!restored.position || !splitViewController || restored.portrait != orientationPortrait)
        return;
    const double weight = firstSplitWeight(restored.position, restored.portrait, screenWidth(), screenHeight());
    restored.applying = true;
    splitViewController->setWeights(std::vector<double>{weight, 1 - weight});
    restored.applying = false;
}

// A given weight counts as a move by the user: it ends the following of the restored place and is
// stored. Without one, the controller's first weight is stored, but only if no restored place is
// still in force.
void MyBiblePanel::saveDividerPosition(std::optional<double> weight)
{
    RestoredDivider& restored = restoredDivider();
    if (restored.applying)
        return;
    if (weight)
        restored.position.reset(); // moved by the user
    else if (restored.position)
        return; // still where it was restored: the stored place stands
    if (!weight) {
        if (!splitViewController)
            return;
        weight = splitViewController->weights().front();
    }
    const bool portrait = SpecUtil::isPortraitScreenOrientation();
    AppUtil::getSysDataDb()->setDbParameter(
        portrait ? kSplitPortraitKey : kSplitLandscapeKey,
        QString::number(dividerPositionOf(*weight, portrait, screenWidth(), screenHeight())));
}

// Checks every 50 milliseconds, first for a width above 1 and then for the end of start-up.
QCoro::Task<QString> MyBiblePanel::_screenWidthTester()
{
    while (screenWidth() <= 1)
        co_await MyUtil::sleep(50);
    while (!AppUIUtil::initComplete)
        co_await MyUtil::sleep(50);
    co_return QStringLiteral("ok");
}

QWidget* MyBiblePanel::build(MyStackMainState* mainState)
{
    QWidget* own = MyStackMainPanel::build(mainState);
    // The host is made once and returned by every build, so whoever embeds it keeps a valid widget
    // while its contents change.
    if (!m_host) {
        m_host = new QWidget;
        m_host->setObjectName(QStringLiteral("bibleSplitHost"));
        (new QVBoxLayout(m_host))->setContentsMargins(0, 0, 0, 0);
    }
    auto* layout = m_host->layout();
    // Taking the screens out moves the keyboard focus away: it comes back
    // where it was when that place is shown again.
    QPointer<QWidget> focus = QApplication::focusWidget();
    // Focus outside the host is not affected by the rearrangement and is left alone.
    if (focus && !m_host->isAncestorOf(focus))
        focus = nullptr;
    // A scope guard, so focus is restored at whichever return ends the build. The QPointer copies
    // turn null if the widget is deleted in between.
    const auto restoreFocus = qScopeGuard([focus] {
        const auto restore = [focus] {
            if (focus && focus->isVisible() && QApplication::focusWidget() != focus.data())
                focus->setFocus(Qt::OtherFocusReason);
        };
        // A new split view shows once the host's layout gets to it.
        if (focus && !focus->isVisible())
            MyUtil::postAfterEvent(focus, restore);
        else
            restore();
    });
    // Takes the previous arrangement apart without deleting the panels' screens.
    const auto takeApart = [layout] {
        while (QLayoutItem* item = layout->takeAt(0)) {
            if (auto* view = qobject_cast<SplitView*>(item->widget())) {
                // The screens must leave the split view before it is deleted, since a QWidget
                // deletes its children with it.
                for (QWidget* c : view->splitChildren()) {
                    c->hide();
                    c->setParent(nullptr);
                }
                view->deleteLater();
            } else if (QWidget* w = item->widget()) {
                w->hide();
                w->setParent(nullptr);
                if (w->objectName() == QLatin1String("bibleSplitWait"))
                    w->deleteLater();
            }
            // takeAt hands over ownership of the layout item, but not of the widget it holds.
            delete item;
        }
    };
    auto split = AppUIUtil::splitPanel;
    if (!split || !currentSubPanel) {
        // Nothing to change: the panel alone, already in place.
        if (layout->count() != 1 || layout->itemAt(0)->widget() != own) {
            takeApart();
            layout->addWidget(own);
        }
        own->show();
        return m_host;
    }
    // Once true it stays true, so later builds skip the wait.
    if (!m_widthKnown) {
        if (screenWidth() > 1 && AppUIUtil::initComplete) {
            m_widthKnown = true;
        } else {
            takeApart();
            auto* wait = new QLabel(QStringLiteral("…"));
            wait->setObjectName(QStringLiteral("bibleSplitWait"));
            wait->setAlignment(Qt::AlignCenter);
            layout->addWidget(wait);
            std::weak_ptr<MyStackMainStatefulWidget> weak = weak_from_this();
            MyUtil::launch([this, weak]() -> QCoro::Task<> {
                co_await _screenWidthTester();
                if (auto self = weak.lock()) {
                    // Set before the redraw, so the build that follows goes past the placeholder
                    // to the split view.
                    m_widthKnown = true;
                    if (this->state)
                        this->state->redraw();
                }
            });
            return m_host;
        }
    }
    // The second panel's page is read just below, so its state has to be created or rebuilt first.
    if (!split->state || split->state->disposed)
        split->createPage(nullptr);
    else
        split->state->buildNow();
    QWidget* other = split->state->page;
    initSplitSizeWeight();
    SplitView::Settings settings;
    settings.viewMode = orientationPortrait ? SplitViewMode::Vertical : SplitViewMode::Horizontal;
    const quint32 grip = FontProperty::getLayoutRowPressedBackgroundColor();
    // The stored colours carry no alpha: taken as ARGB the divider was clear and the window showed through.
    settings.gripColor = LegacyExtensions::toColor(grip);
    settings.activeGripColor = LegacyExtensions::toColor(MyColor::getColorPlus(grip, SpecUtil::isNightMode() ? 30 : -30));
    // Passing a weight marks the change as the user's, unless followRestoredDivider is applying
    // one at that moment.
    settings.onWeightChanged = [this](const std::vector<double>& weights) {
        if (!weights.empty())
            saveDividerPosition(weights.front());
    };
    // The same two screens in the same look: the split view stays.
    if (layout->count() == 1)
        if (auto* current = qobject_cast<SplitView*>(layout->itemAt(0)->widget());
            current && current->splitChildren() == QList<QWidget*>{own, other}
            && current->settings().viewMode == settings.viewMode
            && current->settings().gripColor == settings.gripColor
            && current->settings().activeGripColor == settings.activeGripColor) {
            // Comparing the view mode matters here: a change of orientation brings a new
            // controller, and a view kept across it would still hold the old one.
            own->show();
            other->show();
            return m_host;
        }
    takeApart();
    auto* view = new SplitView({own, other}, splitViewController.get(), settings);
    view->setObjectName(QStringLiteral("bibleSplitView"));
    // Belongs to this view and is deleted with it, so each new split view needs its own follower.
    new ResizeFollower(view, [this] { followRestoredDivider(); });
    layout->addWidget(view);
    own->show();
    other->show();
    return m_host;
}
