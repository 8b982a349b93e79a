/*
 * Fills the main menu from the program state and opens or closes it on the current main panel.
 * build fills the menu and returns its control for a screen; toggleSlidingMenu winds down running
 * activities, refills a closed menu and flips the drawer in a posted step. One manager, held by a
 * file-level pointer, serves the program, so createInstance has to run before instance returns
 * anything but null. Whether the drawer is open is not stored here but asked of the current panel.
 */
#include "navigationdrawer/MyNavigationDrawerManager.h"

#include "bible/MyQuickPopupWindow.h"
#include "navigationdrawer/MySlidingMenuScrollView.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyBiblePanelInterface.h"
#include "stackpanel/MyBubbleInterface.h"
#include "stackpanel/MyDictPanelInterface.h"
#include "stackpanel/MyPanelFactory.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyShellCommandsInterface.h"
#include "stackpanel/MyStackMainPanel.h"
#include "stackpanel/MySyncInterface.h"
#include "util/MyUtil.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QScrollBar>

namespace {

// Owns the manager; the pointers handed out by instance and createInstance are borrowed from it
// and end with releaseInstance.
std::unique_ptr<MyNavigationDrawerManager> g_drawer;

QIcon icon(const char* name) { return SpecUtil::getAssetImage(QString::fromLatin1(name)); }

// Asked anew at each use, because another window may have become current since the last call. The
// result can be null, so callers test it first.
std::shared_ptr<MyStackMainPanel> currentPanel() { return AppUIUtil::getCurrentWindow(); }

/// An entry whose screen is still to come says so rather than open an empty page.
void notAvailableYet(const QString& what)
{
    MyUtil::myToast(what + QStringLiteral(": ") + MyUtil::fordit2("This_part_of_the_program_is_not_available_yet_"),
                    false);
}

/// Escape from inside the drawer closes it: the drawer lies over the window,
/// outside the panels that handle Escape, once the arrow keys moved into it.
class DrawerEscape : public QObject {
public:
    // The filter is a child of the content widget and is deleted with it. The manager is only
    // borrowed and must live as long as key events can arrive.
    DrawerEscape(QWidget* content, MyNavigationDrawerManager* manager) : QObject(content), m_manager(manager)
    {
        // Qt passes a key event that a child widget ignores on to its parent, so a filter on the
        // content also sees an Escape that a row did not use.
        content->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        // The keypad flag is masked out before the comparison, so it does not matter; Shift+Escape
        // or Ctrl+Escape is left to others.
        if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // Qt's event loop is no place for an exception to pass through, so a failure to close is
        // reported here.
        try {
            if (m_manager->isMenuShowing())
                m_manager->showContent();
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
        // Escape is consumed even when the menu was not showing or closing it failed; no other
        // handler gets it afterwards.
        return true;
    }

private:
    MyNavigationDrawerManager* m_manager;
};

} // namespace

MyNavigationDrawerManager::MyNavigationDrawerManager()
    : mNavigationDrawerScrollView(std::make_shared<MySlidingMenuScrollView>())
{
    // The view keeps a plain pointer back to this manager and uses it on every row click, so the
    // view must not be clicked after the manager is gone.
    mNavigationDrawerScrollView->myInit(this);
}

MyNavigationDrawerManager::~MyNavigationDrawerManager() noexcept = default;

MyNavigationDrawerManager* MyNavigationDrawerManager::instance() { return g_drawer.get(); }

MyNavigationDrawerManager* MyNavigationDrawerManager::createInstance()
{
    // A repeated call finishes the new manager before the former one is deleted; pointers obtained
    // earlier are invalid from then on.
    g_drawer = std::make_unique<MyNavigationDrawerManager>();
    return g_drawer.get();
}

void MyNavigationDrawerManager::releaseInstance() { g_drawer.reset(); }

QWidget* MyNavigationDrawerManager::build(ViewState* state)
{
    // Filling comes before building, so the control starts from the present program state.
    fillSlidingMenu();
    QWidget* content = mNavigationDrawerScrollView->buildCustomWidget(state);
    // When a later build returns the same widget, the property shows that its Escape filter is
    // already there. A widget without the property reads as false and gets one.
    if (content && !content->property("drawerEscape").toBool()) {
        content->setProperty("drawerEscape", true);
        new DrawerEscape(content, this);
    }
    // Every opening starts at the top: a click then lands on the entry that
    // stood there the last time, not on one scrolled into its place. The
    // drawer is still hidden here, so the scroll bar itself is set.
    auto* area = qobject_cast<QAbstractScrollArea*>(content);
    // The control may be the scroll area itself or merely contain one; the cast covers the first
    // case, the recursive child search the second.
    if (!area && content)
        area = content->findChild<QAbstractScrollArea*>();
    if (area)
        area->verticalScrollBar()->setValue(0);
    return content;
}

void MyNavigationDrawerManager::fillSlidingMenu()
{
    auto& m = *mNavigationDrawerScrollView;
    // The menu is always rebuilt whole. Labels and marks are fixed texts, so a change of panel or
    // sync state shows only after the next fill, and the order of the calls below is the order on
    // screen.
    m.removeAllMenus();
    const QString marker = QStringLiteral(" <<");
    const QString split = AppUIUtil::splitType;
    // With a split window two entries are marked: the Bible and the panel named by the split. With
    // split "DICT" these are Bible and E-book, whatever the current panel name is; with no split
    // and current panel "MAP", only Map.
    const auto mark = [&](const char* code) {
        const QString c = QString::fromLatin1(code);
        if (split.isEmpty())
            return AppUIUtil::currentPanelName == c ? marker : QString();
        return (c == QLatin1String("BIBLE") || c == split) ? marker : QString();
    };
    // The returned action owns a copy of the code, since it runs on a tap long after this function
    // has returned. The mark helper may capture by reference because it is used only during the
    // fill.
    const auto select = [](const char* code) {
        const QString c = QString::fromLatin1(code);
        return [c] { AppUIUtil::selectPanelByCode(c); };
    };
    m.addGroupView(QStringLiteral("<b>") + AppUIUtil::getProgramNameStr() + QStringLiteral("  v")
                   + AppUIUtil::getProgramVersion() + QStringLiteral("</b>"));
    m.addButtonView(icon("icon_internet"), MyUtil::fordit2("Help"), [] { AppUIUtil::openUsersGuideWindow(); });
    m.addGroupView(QStringLiteral("<b>") + MyUtil::fordit2("Panels") + QStringLiteral("</b>"));
    m.addButtonView(icon("icon_window"), MyUtil::fordit2("Window_layout"),
                    [] { MyBiblePanelInterface::instance().splitWindowMenuChooser(); });
    m.addButtonView(icon("icon_bible"), MyUtil::fordit2("Bible") + mark("BIBLE"), select("BIBLE"));
    m.addButtonView(icon("icon_search"), MyUtil::fordit2("Search") + mark("SEARCH"), select("SEARCH"));
    m.addButtonView(icon("icon_dict_search"), MyUtil::fordit2("Search") + QStringLiteral(" II. ") + mark("DICTSEARCH"),
                    select("DICTSEARCH"));
    m.addButtonView(icon("icon_note"),
                    MyUtil::fordit2("Note") + QStringLiteral(", ") +
                        MyLanguageUtil::nounInPhrase(MyUtil::fordit2("Commentary")) + mark("NOTE"),
                    select("NOTE"));
    m.addButtonView(icon("icon_bookmark"), MyUtil::fordit2("Verse_list") + mark("BOOKMARK"), select("BOOKMARK"));
    m.addButtonView(icon("icon_ebook"), MyUtil::fordit2("E_book") + mark("DICT"), select("DICT"));
    m.addButtonView(icon("icon_highlight"), MyUtil::fordit2("Highlight") + mark("HIGHLIGHT"), select("HIGHLIGHT"));
    m.addButtonView(icon("icon_map"), MyUtil::fordit2("Map") + mark("MAP"), select("MAP"));
    // Decided at the fill: the entry appears only once a bubble dialog has been created.
    if (MyBubbleInterface::instance().isBubbleDialogCreated()) {
        // A heading's colon (German "Zuletzt benutzt:") promises a list the parentheses don't hold.
        QString lastUsed = MyUtil::fordit2("Last_used");
        if (lastUsed.endsWith(QLatin1Char(':')))
            lastUsed.chop(1);
        m.addButtonView(icon("icon_bubble_on"),
                        MyUtil::fordit2("Show_bubble_help") + QStringLiteral(" (") + lastUsed + QStringLiteral(")"),
                        [] { AppUIUtil::openBubbleHelpDialog(); });
    }
    m.addGroupView(QStringLiteral("<b>") + MyUtil::fordit2("Tools") + QStringLiteral(", ") +
                   MyLanguageUtil::nounInPhrase(MyUtil::fordit2("Settings")) + QStringLiteral("</b>"));
    m.addButtonView(icon("icon_download"), MyUtil::fordit2("Download"), [] { AppUIUtil::openDownloadWindow(); });
    m.addButtonView(icon("icon_settings"), MyUtil::fordit2("Settings"), [] {
        // Checked at the tap, not at the fill, so the entry stands in the menu in either case.
        if (MyPanelFactory::hasSubPanel(QStringLiteral("MySettingsActivity")))
            AppUIUtil::openSettingsWindow();
        else
            notAvailableYet(MyUtil::fordit2("Settings"));
    });
    m.addButtonView(icon("icon_blog"),
                    MyUtil::fordit2("Blog") + QStringLiteral(", ") +
                        MyLanguageUtil::nounInPhrase(MyUtil::fordit2("News")),
                    [] { AppUIUtil::openBlogWindow(); });
    m.addButtonView(icon("icon_history"), MyUtil::fordit2("History"), [] { AppUIUtil::openWindowHistoryDialog(); });
    const bool syncing = MySyncInterface::instance().isSyncRunning();
    // With 3 uploads waiting during a running sync the label ends in " (3) ..!!.."; with 0 waiting
    // and no sync it is the bare word.
    const int waiting = MySyncInterface::instance().getSyncUploadCount();
    m.addButtonView(icon("icon_sync"),
                    MyUtil::fordit2("Synchronization") +
                        (waiting > 0 ? QStringLiteral(" (%1)").arg(waiting) : QString()) +
                        (syncing ? QStringLiteral(" ..!!..") : QString()),
                    [] { AppUIUtil::syncChooser(); });
    m.addButtonView(icon("icon_reading"), MyUtil::fordit2("Audio_Bible_import"),
                    [] { AppUIUtil::openMyImportMp3BibleActivity(); });
    m.addButtonView(icon("icon_about"), MyUtil::fordit2("About"),
                    [] { MyShellCommandsInterface::instance().openAboutDialog(); });
    m.addButtonView(icon("icon_feedback"), MyUtil::fordit2("Feedback"),
                    [] { MyShellCommandsInterface::instance().openFeedbackDialog(); });
    m.addButtonView(icon("icon_quit"), MyUtil::fordit2("Exit"), [] { AppUIUtil::windowClosing(true); });
}

void MyNavigationDrawerManager::toggleSlidingMenu()
{
    // An open popup is closed before the database check, so this happens even when the menu itself
    // can't be toggled.
    if (MyQuickPopupWindow::isLastMyQuickPopupWindowActive())
        MyQuickPopupWindow::closeLastMyQuickPopupWindow();
    // This test does not open the database, unlike getSysDataDb; while it is closed the drawer
    // stays as it is.
    if (!AppUtil::isSysDataDbOpen())
        return;
    // If one of these steps throws, the rest of them are skipped and the error is shown, but the
    // drawer is still toggled.
    try {
        AppUIUtil::stopReading();
        AppUIUtil::stopScroll();
        AppUIUtil::closeHighlight();
        if (AppUIUtil::myPanels().notePanel)
            MyDictPanelInterface::instance().saveNoteContent(false);
        SpecUtil::hideKeyboard();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
    // Only a menu about to open is refilled; one about to close keeps its rows.
    if (!isMenuShowing())
        fillSlidingMenu();
    // The state is asked again inside the posted step, so the choice fits the panel that is
    // current then. The lambda holds a plain this, so the manager must still exist when it runs.
    MyUtil::post([this] {
        try {
            if (isMenuShowing())
                showContent();
            else
                showMenu();
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    });
}

bool MyNavigationDrawerManager::isMenuShowing() const
{
    auto panel = currentPanel();
    // The order matters: the drawer is asked only of a panel that exists and has its screen built.
    // Otherwise the menu counts as closed.
    return panel && panel->isScreenBuilt() && panel->isDrawerOpen();
}

// Opens the drawer with the rows it has; filling is left to build and toggleSlidingMenu. Has no
// effect without a panel or before its screen is built.
void MyNavigationDrawerManager::showMenu()
{
    if (auto panel = currentPanel(); panel && panel->isScreenBuilt())
        panel->openDrawer();
}

// The shared way to close, used by Escape, a row click and the toggle. Like showMenu, it silently
// does nothing without a built screen.
void MyNavigationDrawerManager::showContent()
{
    if (auto panel = currentPanel(); panel && panel->isScreenBuilt())
        panel->closeDrawer();
}
