/*
 * Keeps the single bubble dialog and the stack of pages it shows. A lookup comes in through the
 * services object registered with MyBubbleInterface or through showTap, which makes the dialog if
 * needed, pushes a page and shows it. The page stack and the dialog pointer are static, so the
 * pages do not depend on the dialog being on screen, while mainLayout carries just the top page.
 * Whatever changes the top of the stack must therefore also swap the view in mainLayout. Scroll
 * offsets are saved when a page is covered or the dialog closes, and are used again on the way
 * back.
 */
#include "bubble/MyBubblePopupDialog.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

#include "bubble/MyBubblePanel.h"
#include "bubble/MyTitleBubbleLayout.h"

#include "bible/MyBibleDictLayout.h"
#include "bible/MyBibleDictText.h"
#include "bible/MyBibleDictTextUtil.h"
#include "bible/MyQuickPopupWindow.h"
#include "bible/MyTextInfo.h"
#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyAppActivity.h"
#include "stackpanel/MyBubbleInterface.h"
#include "stackpanel/MyNavigator.h"
#include "uiutil/MyAlert.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/Button.h"
#include "uiutilandroid/GlobalKey.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"
#include "util/MyUtil.h"

MyBubblePopupDialog::MyBubblePopupDialog()
    : okButton(std::make_shared<Button>()), mainLayout(std::make_shared<LinearLayout>())
{
    setDesignedDialog(0);
    transition = MyModalRoute::Transition::GrowFromCentre;
    mainLayout->id = QStringLiteral("bubbleMainLayout");
    mainLayout->orientation = LinearLayout::VERTICAL;
    mainLayout->layout_width = View::MATCH_PARENT;
    mainLayout->backgroundColor = LegacyExtensions::toColor(FontProperty::getProgramBackground());
    // The callback hands back the same layout each time, so a page change means new children in
    // mainLayout, not another addDialogContent.
    addDialogContent([this] { return std::static_pointer_cast<View>(mainLayout); });
}

void MyBubblePopupDialog::createIfNotShowing()
{
    if (instance)
        return;
    instance = std::make_shared<MyBubblePopupDialog>();
    // Its panels own widgets: they must go while the application object
    // still runs, not among the static destructors after it.
    static QCoreApplication* registered = nullptr;
    // The routine is queued once per application object: a second dialog made under the same
    // application, as after resetForTests, finds the pointer equal and adds nothing.
    if (QCoreApplication::instance() && registered != QCoreApplication::instance()) {
        registered = QCoreApplication::instance();
        qAddPostRoutine([] {
            // A later application object could sit at the same address; the null makes it count as
            // new, so it gets its own routine.
            registered = nullptr;
            instance.reset();
            // The static lists hold shared pointers of their own, so releasing the dialog alone
            // would leave the pages alive.
            myPanelV.removeAllElements();
            closedPanelV.removeAllElements();
        });
    }
}

void MyBubblePopupDialog::resetForTests()
{
    // The route has to be popped while the dialog can still be reached; dropping the pointer does
    // not take it off the navigator.
    if (instance && instance->route())
        instance->route()->pop();
    instance.reset();
    myPanelV.removeAllElements();
    closedPanelV.removeAllElements();
}

namespace bubble_services {

/// The bubble subsystem's side of MyBubbleInterface.
class BubbleServices final : public MyBubbleInterface {
public:
    static BubbleServices& get()
    {
        // Built on first use, because installHooks asks for it while static objects are still
        // being set up, before main runs.
        static BubbleServices services;
        return services;
    }
    void composeToolTipText(MyTextInfo& tap, bool withLinks) override
    {
        MyBibleDictTextUtil::getToolTipText(tap, withLinks);
    }
    void showBubble(const std::shared_ptr<MyTextInfo>& tap, const std::optional<QString>& title,
                    const std::optional<QString>& html) override
    {
        // A ready title and text go straight to a page; the verse and dictionary calls below fill
        // a MyTextInfo and leave the rest to MyBibleDictLayout.
        MyBubblePopupDialog::showTap(tap, title, html);
    }
    void showBubbleVerse(const VerseParam& verse, std::shared_ptr<MySearching> searching) override
    {
        auto tap = std::make_shared<MyTextInfo>();
        tap->myInitWithVerse(verse, std::move(searching));
        MyBibleDictLayout::displayBibleBubble(tap);
    }
    void showBubbleCompareVerses(const VerseParam& verse, std::shared_ptr<MySearching> searching) override
    {
        auto tap = std::make_shared<MyTextInfo>();
        tap->myInitWithCompareBibles(verse, std::move(searching));
        MyBibleDictLayout::displayBibleBubble(tap);
    }
    void showBubbleDict(std::shared_ptr<MyDb> dictDb, int entryId, std::shared_ptr<MySearching> searching) override
    {
        auto tap = std::make_shared<MyTextInfo>();
        tap->myInitWithDict(dictDb, entryId, std::move(searching));
        MyBibleDictLayout::displayDictBubble(tap);
    }
    void openBubbleHelpDialog() override
    {
        // No page is pushed here: the dialog opens on whatever the stack already holds, which may
        // be nothing.
        MyBubblePopupDialog::createIfNotShowing();
        MyBubblePopupDialog::instance->show();
    }
    // Tells whether the dialog exists, not whether it is on screen; dismiss leaves the instance
    // set.
    bool isBubbleDialogCreated() override { return MyBubblePopupDialog::instance != nullptr; }
};

} // namespace bubble_services

void MyBubblePopupDialog::installHooks() { MyBubbleInterface::setInstance(&bubble_services::BubbleServices::get()); }

namespace {
// The bubble is reachable from every text view without the entry code knowing about it.
const bool g_bubbleHooksInstalled = (MyBubblePopupDialog::installHooks(), true);
} // namespace

void MyBubblePopupDialog::showTap(const std::shared_ptr<MyTextInfo>& tap, const std::optional<QString>& title,
                                  const std::optional<QString>& text)
{
    createIfNotShowing();
    // The page goes in before show(), so a dialog that is already open needs no more than the
    // rebuild show() asks for.
    instance->addPanel(tap, title, text);
    instance->show();
}

void MyBubblePopupDialog::addPanel(const std::shared_ptr<MyTextInfo>& tap, const std::optional<QString>& title,
                                   const std::optional<QString>& text)
{
    addPanel2(std::make_shared<MyBubblePanel>(this, tap, title, text));
}

void MyBubblePopupDialog::addPanel2(const std::shared_ptr<MyBubblePanel>& panel)
{
    // Has to come before the push, since afterwards getBubblePanel would return the new page.
    // backPanel scrolls to the offset saved here.
    if (auto top = getBubblePanel())
        top->saveScrollPos();
    // Tested before the page is added, so the list holds just the pages below it: the first page
    // gets a disabled back button, later ones an enabled one. A reopened page has its state worked
    // out again here.
    panel->titleLayout->titleLogoButton->setEnabled(!myPanelV.empty());
    // A page pushed again by reopenClosedPanel also gets a new key, not the one from its earlier
    // stay.
    panel->key = std::make_shared<GlobalKey>();
    myPanelV.add(panel);
    // Pages come one at a time, so one removal is enough: the 51st push makes the size 51, the
    // oldest goes and 50 remain. The page that is now at the bottom has nothing below it, so its
    // back button is switched off.
    if (myPanelV.size() > MAX_PANELS) {
        myPanelV.removeAt(0);
        myPanelV.get(0)->titleLayout->titleLogoButton->setEnabled(false);
    }
    mainLayout->removeAllViews();
    mainLayout->addView(panel);
    // A page may lack a bibleDictText, but its scrollView is used without a test and must exist.
    // Selection and scroll both go to the start, so a reopened page does not return to its old
    // offset.
    if (panel->bibleDictText)
        panel->bibleDictText->setSelection(0, 0);
    panel->scrollView->scrollTo(0);
    panel->scrollView->smoothScrollTo(0);
}

std::shared_ptr<MyBubblePanel> MyBubblePopupDialog::getBubblePanel()
{
    // Pages in the static list do not count without a dialog: the answer is then null even if the
    // list is not empty.
    if (!instance || myPanelV.empty())
        return nullptr;
    return myPanelV.get(myPanelV.size() - 1);
}

void MyBubblePopupDialog::show()
{
    MyQuickPopupWindow::dismissReadingHoverPopup();
    // Runs ahead of both branches, so a page in old colours is already replaced when the dialog is
    // rebuilt or opened.
    takeTodaysColours();
    if (isShowing()) {
        // The page was already swapped inside mainLayout; the empty change only asks for a
        // rebuild, and no second route is opened.
        setState([] {});
        return;
    }
    closeWhenAScreenOpens();
    MyDialog::show();
}

void MyBubblePopupDialog::closeWhenAScreenOpens()
{
    // A screen opened from a page (the download screen behind a link) comes
    // up under the bubble's layer, so the bubble makes way for it.
    static QPointer<MyRouteObserver> watched;
    MyAppActivity* app = MyAppActivity::current();
    MyRouteObserver* observer = app ? app->routeObserver() : nullptr;
    // Without this test each show() would add another connection. The QPointer turns null when its
    // observer is destroyed, so a new observer is connected even at the old address. With no app
    // or observer yet, the next show() tries again.
    if (!observer || watched == observer)
        return;
    watched = observer;
    // The observer is also the context object, so the connection ends with it. The handler reads
    // the static instance and not a captured dialog, so it keeps working after the dialog has been
    // replaced.
    QObject::connect(observer, &MyRouteObserver::didPush, observer, [] {
        if (instance && instance->isShowing())
            MyUtil::launch(instance->dismiss());
    });
}

std::shared_ptr<MyBubblePanel> MyBubblePopupDialog::takeTodaysColours()
{
    // A page shown again after a switch between day and night is made anew in the colours of now.
    auto top = getBubblePanel();
    if (!top || top->madeAtNight == SpecUtil::isNightMode())
        return top;
    // The layout behind the page has a colour of its own and would otherwise keep the old one.
    mainLayout->backgroundColor = LegacyExtensions::toColor(FontProperty::getProgramBackground());
    auto again = std::make_shared<MyBubblePanel>(this, top->myTextInfo, top->madeFromTitle, top->madeFromText);
    // The page being replaced is still counted, so a page below it means a size above 1, where
    // addPanel2 tests for a list that is not empty before it adds.
    again->titleLayout->titleLogoButton->setEnabled(myPanelV.size() > 1);
    again->key = std::make_shared<GlobalKey>();
    again->savedScrollY = top->savedScrollY;
    // Replaced in place, so depth and order stay the same. Pages further down keep their old
    // colours until they become the top and pass through here.
    myPanelV.set(myPanelV.size() - 1, again);
    mainLayout->removeAllViews();
    mainLayout->addView(again);
    // Callers must go on with this pointer, as the former page is no longer on the stack or in the
    // layout.
    return again;
}

QCoro::Task<> MyBubblePopupDialog::dismiss(std::function<void()> afterClosed)
{
    // The page stays on the stack, and a rebuild in takeTodaysColours copies this offset to the
    // new page.
    if (auto top = getBubblePanel())
        top->saveScrollPos();
    return MyDialog::dismiss(std::move(afterClosed));
}

bool MyBubblePopupDialog::keyPressed(QKeyEvent* event)
{
    // The keys that step through the entries of the dictionary window step the page's item too.
    const bool next = event->key() == Qt::Key_Right;
    // Arrow keys can carry KeypadModifier, so it is masked out before the exact comparison:
    // Alt+Keypad passes, Alt+Shift does not.
    if ((!next && event->key() != Qt::Key_Left) || (event->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
        return false;
    auto top = getBubblePanel();
    if (!top)
        return false;
    const auto& arrow =
        next ? top->titleLayout->titleNextResultToolbarButton : top->titleLayout->titlePrevResultToolbarButton;
    // A hidden arrow means the page offers no step that way, so the key is left unhandled.
    if (arrow->visibility == View::GONE)
        return false;
    // Right steps by 1 and Left by -1; the key counts as handled whatever the step finds.
    MyUtil::runGuarded([&] { top->prevNextResult2(next ? 1 : -1); });
    return true;
}

void MyBubblePopupDialog::backPanel()
{
    try {
        // The bottom page is never taken off, so the layout is not left empty.
        if (myPanelV.size() < 2)
            return;
        // This copy keeps the page alive between its removal from the stack and its place in
        // closedPanelV.
        std::shared_ptr<MyBubblePanel> removed = myPanelV.get(myPanelV.size() - 1);
        myPanelV.removeAt(myPanelV.size() - 1);
        std::shared_ptr<MyBubblePanel> top = myPanelV.get(myPanelV.size() - 1);
        mainLayout->removeAllViews();
        mainLayout->addView(top);
        // The page below may date from before a switch of day and night. Taking the returned
        // pointer makes the scrolling below act on the page that is really in the layout.
        top = takeTodaysColours();
        closedPanelV.removeAllElements();
        closedPanelV.add(removed);
        top->scrollView->scrollTo(top->savedScrollY);
        top->scrollView->smoothScrollTo(top->savedScrollY);
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

// Joins module name and item title with a space, for example "ABC" and "John 3" to "ABC John 3".
// An absent text counts as empty, and an empty title adds no space.
QString MyBubblePopupDialog::closedPanelLabel(const MyBubblePanel& panel)
{
    const TextView& name = *panel.titleLayout->titleDatabaseTextView;
    QString label = name.getText().value_or(QString());
    const QString title = panel.titleLayout->titleCurrentTextView->getText().value_or(QString());
    if (!title.isEmpty())
        label += QStringLiteral(" ") + title;
    return label;
}

bool MyBubblePopupDialog::reopenClosedPanel()
{
    try {
        auto alert = std::make_shared<MyAlert>(MyUtil::fordit2(QStringLiteral("Previous")), QString());
        // The button holds the dialog weakly and the page strongly: if the dialog is gone by the
        // time of the choice nothing happens, while the page survives even if closedPanelV is
        // cleared meanwhile.
        std::weak_ptr<MyBubblePopupDialog> self = std::static_pointer_cast<MyBubblePopupDialog>(shared_from_this());
        for (int i = 0; i < closedPanelV.size(); ++i) {
            std::shared_ptr<MyBubblePanel> panel = closedPanelV.get(i);
            alert->addButton(closedPanelLabel(*panel), [self, panel] {
                // Runs when the button is pressed, after the outer try block has been left, so it
                // needs its own.
                try {
                    if (auto dialog = self.lock()) {
                        dialog->addPanel2(panel);
                        dialog->show();
                    }
                } catch (...) {
                    MyUtil::msgError(std::current_exception());
                }
            });
        }
        alert->addCancelButton();
        alert->show();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
    // False on each path, errors included; it says nothing about whether a page was chosen.
    return false;
}
