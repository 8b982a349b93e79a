/*
 * Builds the sub-panel that shows the Bible text under a title bar and an optional toolbar, and
 * turns taps, keys and button presses into actions on it. The constructor makes the view objects
 * and connects their callbacks; getStackSubPanelContentLayout makes the Qt widgets on its first
 * call and only refreshes them on later ones. The chosen translations live in the owner panel's
 * MyBiblePanelUtil, so a new choice goes there first, then to the title, and the text is filled
 * again after that. Many actions call beforeClick first, which stops the automatic scroll and
 * closes open pop-ups.
 */
#include "bible/MyStackBibleSubPanel.h"

#include "bible/MyBibleReadingUtil.h"
#include "mp3/MyPlayMp3.h"
#include "bible/MyBibleChapterChangeUtil.h"
#include "bible/MyBibleDictLayout.h"
#include "bible/MyBibleDictLayoutInterface2.h"
#include "bible/MyBibleDictText.h"
#include "bible/MyBibleDictTextUtil.h"
#include "bible/MyBibleHighlightUtil.h"
#include "bible/MyBiblePanel.h"
#include "bible/MyBiblePanelUtil.h"
#include "bible/MyQuickPopupWindow.h"
#include "bible/MyBibleTranslationChooserDialog.h"
#include "bible/MyBibleTranslationParallelChooserListener2.h"
#include "bible/MyBibleVerseChooserSubPanel.h"
#include "bible/MyScrollUtil.h"
#include "bible/MyScrollUtilInterface2.h"
#include "db/MyBibleDb.h"
#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyBookUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyHighlightToolInterface.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MySearchPanelInterface.h"
#include "stackpanel/MyNavigator.h"
#include "stackpanel/MyStackMainPanel.h"
#include "uiutil/MyModalRoute.h"
#include "uiutil/MyTitleLayout.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutil/MyToolBarManager.h"
#include "uiutilandroid/GlobalKey.h"
#include "uiutilandroid/PopupWindow.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"
#include "util/MyException.h"
#include "util/MyUtil.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QShortcut>
#include <QVBoxLayout>

#include <utility>

namespace {

/// With no Bible installed a chooser has nothing to offer: says so, with the
/// way to the download screen, and returns true.
bool saidThatNoBibleIsInstalled()
{
    // Callers ask this before they open a chooser and leave at once on true, so the chooser code
    // behind it can count on at least one installed code.
    if (!MyDbUtil::getInstance()->bibleCodeV.empty())
        return false;
    MyUtil::msgYesNo(
        QString(),
        MyUtil::fordit2("No Bible is installed.") + QStringLiteral("\n\n") +
            MyUtil::fordit2("You can download and install Bible translations and dictionaries on the "
                            "Download screen."),
        [] { AppUIUtil::openDownloadWindow(); }, {}, MyUtil::fordit2("Download"), MyUtil::fordit2("Cancel"));
    // The result says only that the question was put, not how it was answered: true comes back for
    // Download and for Cancel alike.
    return true;
}

/// Reports every pointer press inside the text area, whichever child takes it.
class TextAreaPointerTracker : public QObject {
public:
    // The area is also the parent, so the tracker is deleted together with it and m_area needs no
    // null test.
    TextAreaPointerTracker(QWidget* area, std::function<void(QWidget*, QPointF)> pressed)
        : QObject(area), m_area(area), m_pressed(std::move(pressed))
    {
        // The filter sits on the application because a press is delivered to the child under the
        // pointer; a filter on the area alone would miss the presses that a child accepts.
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // An application filter also sees objects that are no widgets, such as window handles, so
        // the type test must come before the cast below. The second press of a double click
        // arrives as MouseButtonDblClick and is not reported.
        if (e->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        // The position is relative to the widget that got the press, so that widget is passed
        // along for the mapping. Qt offers an ignored press to the parent widget next, and the
        // filter sees it again, so the callback may run more than once for one press and has to
        // give the same result each time.
        if (w == m_area || m_area->isAncestorOf(w))
            MyUtil::runGuarded([&] { m_pressed(w, static_cast<QMouseEvent*>(e)->position()); });
        // The press is only observed: false lets the child handle it as usual.
        return false;
    }

private:
    QWidget* m_area;
    std::function<void(QWidget*, QPointF)> m_pressed;
};

/// Escape that reaches the panel (no pop-up took it first) drops a selection of the text;
/// only without one does it go on to the window.
class SelectionEscape : public QObject {
public:
    SelectionEscape(QWidget* content, std::function<bool()> clear) : QObject(content), m_clear(std::move(clear))
    {
        content->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        // Only a bare Escape counts. With a modifier held, for instance Shift+Escape, the key
        // passes on and the selection stays.
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            return false;
        bool cleared = false;
        MyUtil::runGuarded([&] { cleared = m_clear(); });
        return cleared;
    }

private:
    std::function<bool()> m_clear;
};

/// The program's own keys (chapters, the verse and translation choosers) from anywhere in the
/// window's panels. A key press that reaches the control with the keys was taken by no shortcut
/// there (the Bible text's and a dictionary entry's own come first); controls that ignore the
/// modifiers (scroll areas, lists) would use it as a plain arrow or page key instead.
class ProgramKeys : public QObject {
public:
    // The owner is the parent and ends the filter. The navigator is held by a QPointer because its
    // lifetime is not tied to the owner's; once it is gone, eventFilter lets the keys through.
    ProgramKeys(QWidget* owner, QWidget* navigator) : QObject(owner), m_navigator(navigator)
    {
        qApp->installEventFilter(this);
    }
    // Entries are tried in the order they were added and the first match ends the search, so a
    // second action for the same combination would not run.
    void add(QKeyCombination keys, std::function<void()> action) { m_actions.append({keys, std::move(action)}); }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || !watched->isWidgetType() || !m_navigator)
            return false;
        auto* w = static_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        // An ignored key press climbs from the focus widget to its parents and passes this filter
        // at each step. Accepting only the focus widget makes one press count once; without a
        // focus widget any receiver is accepted. The window test leaves the keys of separate
        // windows, such as dialogs, alone.
        if ((focus && w != focus) || w->window() != m_navigator->window())
            return false;
        // The modifiers must match exactly: Ctrl+Shift+PageDown does not trigger an action added
        // for Ctrl+PageDown.
        const QKeyCombination keys = static_cast<QKeyEvent*>(e)->keyCombination();
        for (const auto& [combination, action] : std::as_const(m_actions)) {
            if (combination != keys)
                continue;
            // While a modal route lies over the window the key belongs to it, so the chapter
            // behind it does not change.
            if (MyModalRoute::topRoute(w->window()))
                return false;
            MyUtil::runGuarded(action);
            // True consumes the key, so the focused control does not also scroll or move its
            // selection with it.
            return true;
        }
        return false;
    }

private:
    QPointer<QWidget> m_navigator;
    QList<QPair<QKeyCombination, std::function<void()>>> m_actions;
};

} // namespace

MyStackBibleSubPanel::MyStackBibleSubPanel(MyStackMainPanel* owner) : mainPanel(owner)
{
    // Only a MyBiblePanel carries the selection this class works with, so another owner is refused
    // before anything is built. The util is borrowed through a plain pointer: the Bible panel owns
    // it and has to outlive this object.
    auto* biblePanel = dynamic_cast<MyBiblePanel*>(owner);
    if (!biblePanel)
        throw MyException(QStringLiteral("The Bible sub-panel belongs to the Bible panel."));
    myBiblePanelUtil = biblePanel->myBiblePanelUtil.get();

    textScrollView = std::make_shared<ScrollViewA>();
    textScrollView->key = std::make_shared<GlobalKey>();
    textScrollView->id = QStringLiteral("bibleTextScrollView");
    textScrollView->layout_width = View::MATCH_PARENT;
    textScrollView->layout_height = View::MATCH_PARENT;
    mainLayout = std::make_shared<LinearLayout>();
    mainLayout->setOrientation(LinearLayout::VERTICAL);
    mainLayout->id = QStringLiteral("mainLayout0");

    myReadingUtil = std::make_unique<MyBibleReadingUtil>(this, this);
    m_userData =
        MyUserDataEvents::instance().listen([this](const MyUserDataChange& change) { userDataChanged(change); });

    // The three callbacks serve the context menu, the double tap and the single tap, in this
    // order. Each first calls handleTouchPositionChange, so the column that was touched is the
    // current one before the action runs.
    tapListener = std::make_shared<MyBibleDictLayoutInterface2>(
        [this](const std::shared_ptr<MyBibleDictLayout>& layout) {
            handleTouchPositionChange();
            if (layout->lastTouchedText)
                layout->lastTouchedText->onCreateContextMenu();
        },
        [this](const std::shared_ptr<MyBibleDictLayout>&) {
            handleTouchPositionChange();
            // While highlighting, a double tap is part of marking words, not a scroll toggle.
            if (myHighlightUtil->isPopupOpen())
                return;
            // Without a screen state there is nothing to run the scroll on, so the double tap is
            // ignored; the toolbar's scroll button makes the same test.
            if (mainPanel->state)
                myScrollUtil->operation_START_STOP_SCROLL(mainPanel->state);
        },
        [this](const std::shared_ptr<MyBibleDictLayout>& layout) {
            handleTouchPositionChange();
            // A tap during the automatic scroll only stops it. Without the return, the same tap
            // would also look up whatever word happened to pass under the finger.
            if (myScrollUtil->isScrolling()) {
                myScrollUtil->stopScroll();
                return;
            }
            if (layout->lastTouchedText && layout->lastTouchedText->myBibleDictTextUtil)
                layout->lastTouchedText->myBibleDictTextUtil->lookupMouseClicked();
        });
    const QColor background = LegacyExtensions::toColor(FontProperty::getProgramBackground());
    textScrollView->setBackgroundColor(background);

    readingLayout = std::make_shared<MyBibleDictLayout>(nullptr, true);
    readingLayout->setOrientation(LinearLayout::VERTICAL);
    readingLayout->tapInterface = tapListener;
    readingLayout->setBackgroundColor(background);
    readingLayout->layout_width = View::MATCH_PARENT;
    textScrollView->addView(readingLayout);

    // The callbacks use myChapterChangeUtil, which is created a few lines below. That works
    // because they read the member when they run, so no scroll may start or stop before it exists.
    // The chapter buttons are hidden while the text moves and come back when it stops.
    scrollListener = std::make_shared<MyScrollUtilInterface2>(
        [this] { MyUtil::runGuarded([this] { myChapterChangeUtil->closeChapterPopupWindow(); }); },
        [this] { MyUtil::runGuarded([this] { myChapterChangeUtil->openChapterPopupWindow(); }); });
    myScrollUtil = std::make_unique<MyScrollUtil>();
    myScrollUtil->initLayout(QStringLiteral("BIBLE"), textScrollView, readingLayout, scrollListener);

    myChapterChangeUtil = std::make_unique<MyBibleChapterChangeUtil>();
    myChapterChangeUtil->initLayout(this);

    titleLayout = std::make_shared<MyTitleLayout>();
    auto& logo = titleLayout->titleLogoButton;
    titleLayout->setTitleLogoImageDrawable(SpecUtil::getMenuIcon(logo.get()));
    logo->setMyTooltipText(AppUIUtil::getProgramNameStr() + QStringLiteral("  v") + AppUIUtil::getProgramVersion() +
                           QStringLiteral(" - ") + MyUtil::fordit2("Bible"));
    logo->setOnClickListener([this] {
        MyUtil::runGuarded([this] {
            beforeClick();
            AppUIUtil::toggleSlidingMenu();
        });
    });
    auto& translation = titleLayout->titleDatabaseTextView;
    translation->tooltip = MyUtil::fordit2("Translation_chooser");
    translation->setOnClickListener([this] {
        MyUtil::runGuarded([this] {
            beforeClick();
            translationChooser();
        });
    });
    // A long press is the short way back: here to the previous translation, on the verse text
    // below to the previous reference. Both stop the scroll themselves and do not go through
    // beforeClick.
    translation->setOnLongClickListener([this] {
        MyUtil::runGuarded([this] {
            myScrollUtil->stopScroll();
            operation_BIBLE_PREV_TRANSLATION();
        });
    });
    auto& verseText = titleLayout->titleCurrentTextView;
    verseText->setText(QStringLiteral("  -  "));
    verseText->tooltip = MyUtil::fordit2("Verse_chooser");
    verseText->setOnClickListener([this] { MyUtil::runGuarded([this] { operation_BIBLE_VERSE_CHOOSER(); }); });
    verseText->setOnLongClickListener([this] {
        MyUtil::runGuarded([this] {
            myScrollUtil->stopScroll();
            operation_BIBLE_HISTORY_PREV_REFERENCE();
        });
    });
    auto& stack = titleLayout->titleStackButton;
    stack->setVisibility(View::VISIBLE);
    titleLayout->setTitleStackImageDrawable(SpecUtil::getSearchIcon(stack.get()));
    stack->setMyTooltipText(MyUtil::fordit2("Search"));
    stack->setOnClickListener([this] {
        MyUtil::runGuarded([this] {
            beforeClick();
            MyUtil::launch(AppUIUtil::selectBibleSearchPanel());
        });
    });
    auto& previous = titleLayout->titlePreviousButton;
    titleLayout->setTitlePreviousImageDrawable(SpecUtil::getOtherIcon(previous.get()));
    previous->setMyTooltipText(MyUtil::fordit2("Other"));
    previous->setOnClickListener([this] {
        MyUtil::runGuarded([this] {
            beforeClick();
            operation_PANEL_OTHER_MENU();
        });
    });

    titleLayout->addTitleCurrentTextViewArrowIcon();
    // These calls come last because they use what was made above: the first stops the scroll
    // through myScrollUtil, the second writes into titleLayout.
    changeOrientation();
    fillParallelTabTitle();
}

MyStackBibleSubPanel::~MyStackBibleSubPanel() noexcept
{
    // Stopping the scroll can run the stop callback, which opens the chapter buttons again through
    // myChapterChangeUtil, so this has to happen while the members are still alive.
    if (myScrollUtil)
        myScrollUtil->stopScroll();
    // The player calls back into this panel: it goes first.
    myReadingUtil.reset();
    // The shortcuts, key filters and pointer tracker are children of this widget and their
    // callbacks hold this panel, so they must go before its members do. If Qt has already deleted
    // the widget, the pointer is null and the delete does nothing.
    delete m_content.data();
}

std::shared_ptr<MyStackBibleSubPanel> MyStackBibleSubPanel::ofBiblePanel()
{
    // The result is null when there is no Bible panel or when its sub-panel is not of this class,
    // so callers test it before use.
    auto panel = AppUIUtil::myPanels().biblePanel;
    if (!panel)
        return nullptr;
    return std::dynamic_pointer_cast<MyStackBibleSubPanel>(panel->getMyStackBibleSubPanel());
}

// ---- Selection ----

QString MyStackBibleSubPanel::getSelectedBibleType() const { return myBiblePanelUtil->getSelectedBibleType(); }
// The getters keep no copy here: they ask the panel's util each time, so a change made through the
// util shows at once.
QString MyStackBibleSubPanel::getSelectedBibleType2() const { return myBiblePanelUtil->getSelectedBibleType2(); }
QString MyStackBibleSubPanel::getSelectedBibleType3() const { return myBiblePanelUtil->getSelectedBibleType3(); }
QString MyStackBibleSubPanel::getSelectedBibleType4() const { return myBiblePanelUtil->getSelectedBibleType4(); }
int MyStackBibleSubPanel::getParallelType() const { return myBiblePanelUtil->getParallelType(); }
std::shared_ptr<MyBibleDb> MyStackBibleSubPanel::getSelectedBible() const { return myBiblePanelUtil->getSelectedBible(); }

void MyStackBibleSubPanel::setSelectedBible(int mode, const QString& code1, const QString& code2, const QString& code3,
                                            const QString& code4)
{
    // The util must change first, as the title is derived from its selection. The text is not
    // filled here; the caller does that afterwards, either for the same place, as
    // translationChooser does, or for a new verse, as the verse chooser's listener does.
    myBiblePanelUtil->setSelectedBible(mode, code1, code2, code3, code4);
    fillParallelTabTitle();
}

void MyStackBibleSubPanel::setSelectedBibleIfNotSelected(const QString& code)
{
    if (myBiblePanelUtil->setSelectedBibleIfNotSelected(code))
        fillParallelTabTitle();
}

void MyStackBibleSubPanel::fillParallelTabTitle()
{
    titleLayout->titleDatabaseTextView->setText(myBiblePanelUtil->getParallelTabTitle());
    // The search panel is told together with each new title, so a path that changes the selection
    // has to come through here or the search would keep working with the former translations.
    MySearchPanelInterface::instance().bibleSelectionChanged();
}

void MyStackBibleSubPanel::beforeClick()
{
    // This is the common clearing step before an action of the title bar, the toolbar or a chapter
    // key. The scroll button is the exception: if the scroll were stopped here, its start/stop
    // action would find it idle and start it again.
    MyHighlightToolInterface::instance().closeHighlight();
    closeReadingPopupWindow();
    myScrollUtil->stopScroll();
    if (auto bible = ofBiblePanel(); bible && bible->flyPopupWindow)
        bible->flyPopupWindow->dismiss();
}

void MyStackBibleSubPanel::handleTouchPositionChange()
{
    const auto view = readingLayout->lastTouchedText;
    if (!view)
        return;
    // The last touched view may no longer be part of the layout, for example after a refill; -1
    // then leaves the current column as it is.
    const int index = readingLayout->getBibleDictTextIndex(view);
    if (index == -1)
        return;
    // The old mark is removed while the util still names the old column. With column 0 current and
    // a touch in column 2, column 0 is unmarked, column 2 is marked and the verse name is printed
    // again; a touch in the current column changes nothing.
    if (index != myBiblePanelUtil->getCurrentViewIndex()) {
        paintStartOfVerse(myBiblePanelUtil->getCurrentViewIndex(), false);
        paintStartOfVerse(index, true);
        printCurrentVerseName();
    }
}

void MyStackBibleSubPanel::translationChooser()
{
    SpecUtil::hideKeyboard();
    if (saidThatNoBibleIsInstalled())
        return;
    // The dialog may still be open when the panel is gone. The listener therefore holds only a
    // weak pointer and drops the choice if the panel can no longer be locked.
    std::weak_ptr<MyStackBibleSubPanel> weak = weak_from_this();
    auto listener = std::make_shared<MyBibleTranslationParallelChooserListener2>(
        [weak](int mode, const QString& c1, const QString& c2, const QString& c3, const QString& c4) {
            MyUtil::runGuarded([&] {
                auto self = weak.lock();
                if (!self)
                    return;
                self->setSelectedBible(mode, c1, c2, c3, c4);
                // The place in the text is the same as before and only the translations differ, so
                // the refill is demanded explicitly before the call that fills the chapter.
                self->refillNeeded = true;
                self->fillBibleWithOneChapter2();
                AppUIUtil::windowClosing(false);
            });
        });
    AppUIUtil::openMyBibleTranslationChooserDialog(
        listener, myBiblePanelUtil->getSelectedParallelType(), true, true);
}

void MyStackBibleSubPanel::operation_BIBLE_VERSE_CHOOSER()
{
    if (saidThatNoBibleIsInstalled())
        return;
    auto& u = *myBiblePanelUtil;
    // Bibles can be installed without one being selected yet; the chooser would then have no
    // starting point, so nothing opens.
    if (!u.getSelectedBible())
        return;
    // The state is a snapshot of the present selection, from which the chooser starts. Its answer
    // comes back through onMyBibleVerseChooserListener, because this panel is passed as the
    // listener; shared_from_this needs the panel to be held by a shared_ptr.
    MyBibleVerseChooserState state;
    state.verseChooserListener = std::static_pointer_cast<MyBibleVerseChooserListener>(shared_from_this());
    state.translationChangeEnabled = true;
    state.parallelMode = u.getParallelType();
    state.bibleType1 = u.getSelectedBibleType();
    state.bibleType2 = u.getSelectedBibleType2();
    state.bibleType3 = u.getSelectedBibleType3();
    state.bibleType4 = u.getSelectedBibleType4();
    state.prevSelectedParallelType = u.getPrevSelectedParallelType();
    // The dialog is the default when the property was never stored. The comparison is exact, so
    // any other value, such as "N" or a small "y", opens the chooser as a sub-panel.
    const QString inDialog =
        AppUtil::getSysDataDb()->getProperty(QStringLiteral("VERSE_CHOOSER_OPEN_IN_DIALOG"), QStringLiteral("Y"));
    if (inDialog == QLatin1String("Y"))
        MyBibleVerseChooserSubPanel::openInDialog(state);
    else
        MyBibleVerseChooserSubPanel::openInSubPanel(*mainPanel, state);
}

void MyStackBibleSubPanel::onMyBibleVerseChooserListener(int mode, const QString& code1, const QString& code2,
                                                         const QString& code3, const QString& code4, int book,
                                                         int chapter, int verse)
{
    // The selection is set before the fill so that the chapter is read in the chosen translations.
    // The histories come last, so a fill that throws leaves no entry. Both the panel's and the
    // window's history get the same verse, with the first translation code only.
    MyUtil::runGuarded([&] {
        setSelectedBible(mode, code1, code2, code3, code4);
        fillBibleWithOneChapter(book, chapter, verse, myBiblePanelUtil->getCurrentVerse().payload);
        const VerseParam chosen(book, chapter, verse, code1);
        myBiblePanelUtil->addHistory(chosen);
        AppUIUtil::addWindowHistory(chosen);
    });
}

// ---- Sub-panel interface ----

void MyStackBibleSubPanel::changeOrientation()
{
    myScrollUtil->stopScroll();
    if (!myHighlightUtil->isPopupOpen())
        return;
    // The pop-up is placed for the old window shape; close it rather than leave it misplaced.
    MyUtil::post([this] {
        // The posted call runs later from the event loop, outside the caller's own error handling,
        // so it has to catch and report exceptions itself.
        try {
            myHighlightUtil->closeHighlightPopupWindow();
        } catch (const std::exception& e) {
            MyUtil::msgError(e);
        }
    });
}

void MyStackBibleSubPanel::changeNightMode()
{
    myChapterChangeUtil->changeNightMode();
    refillNeeded = true;
    const QColor background = LegacyExtensions::toColor(FontProperty::getProgramBackground());
    readingLayout->setBackgroundColor(background);
    textScrollView->setBackgroundColor(background);
    titleLayout->changeNightMode();
    refillNeeded = true;
    // Before the first fill there is no text to recolour, and the colours set above are enough;
    // the first fill will use them.
    if (filledOnce) {
        // Only the colours change: the reader's line stays where it is, not
        // the current verse's start (which may lie a verse lower).
        m_keepPlace = placeAtTop();
        // The guard clears the kept place even when the fill throws. Otherwise a later fill for
        // another verse would still be held at the old line.
        const auto done = qScopeGuard([this] { m_keepPlace.reset(); });
        fillBibleWithOneChapter2();
    }
    titleLayout->addTitleCurrentTextViewArrowIcon();
    fillStackSubPanelTitleLayout();
    // A verse-number or highlight-kind strip stays open across the switch.
    MyQuickPopupWindow::changeNightModeOfLast();
}

void MyStackBibleSubPanel::refreshSubPanel()
{
    refillNeeded = true;
    fillBibleWithOneChapter2();
}

QCoro::Task<> MyStackBibleSubPanel::deactivateSubPanel()
{
    // Nothing is awaited, so the work is done in one go; the co_return is what makes this function
    // a coroutine.
    AppUIUtil::windowClosing(false);
    co_return;
}


// ---- Content view ----

void MyStackBibleSubPanel::setTitleVerseText(const QString& text) { titleLayout->titleCurrentTextView->setText(text); }

void MyStackBibleSubPanel::placeChapterButtons() { myChapterChangeUtil->placeChapterButtons(m_textArea); }

void MyStackBibleSubPanel::focusPanelBeside()
{
    // An empty splitType means that no panel is beside the text. The other panel's page is looked
    // up by object name, which equals its class name, and it must be visible; if any of this
    // fails, the focus stays where it is.
    const auto side = AppUIUtil::splitType.isEmpty() ? nullptr : AppUIUtil::myPanels().get(AppUIUtil::splitType);
    QWidget* window = m_content ? m_content->window() : nullptr;
    QWidget* page =
        side && side.get() != mainPanel && window ? window->findChild<QWidget*>(side->getClassName()) : nullptr;
    if (!page || !page->isVisible())
        return;
    // The search takes the first match in the order of the object tree, which need not be the tab
    // order, and skips widgets that are hidden, disabled or not reachable with Tab.
    for (QWidget* w : page->findChildren<QWidget*>())
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::ShortcutFocusReason);
            return;
        }
}

QWidget* MyStackBibleSubPanel::getStackSubPanelContentLayout(ViewState* state)
{
    // This cannot be done in the constructor: shared_from_this works only once a shared_ptr owns
    // the panel. The layout holds a weak reference, so the two do not keep each other alive.
    if (readingLayout->popupMenuInterface.expired())
        readingLayout->popupMenuInterface = std::static_pointer_cast<MyBibleDictTextPopupMenuInterface>(shared_from_this());
    // The frame, the shortcuts and the filters are made once. A second pass through this block
    // would register the keys twice, and Qt runs neither of two shortcuts that are ambiguous.
    if (!m_content) {
        m_content = new QWidget;
        m_content->setObjectName(QStringLiteral("bibleSubPanel"));
        auto* column = new QVBoxLayout(m_content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_titleHost = new QWidget(m_content);
        m_titleHost->setObjectName(QStringLiteral("bibleTitleHost"));
        (new QVBoxLayout(m_titleHost))->setContentsMargins(0, 0, 0, 0);
        column->addWidget(m_titleHost);
        m_toolbarHost = new QWidget(m_content);
        m_toolbarHost->setObjectName(QStringLiteral("bibleToolbarHost"));
        (new QVBoxLayout(m_toolbarHost))->setContentsMargins(0, 0, 0, 0);
        column->addWidget(m_toolbarHost);
        m_textArea = new QWidget(m_content);
        m_textArea->setObjectName(QStringLiteral("bibleTextArea"));
        (new QVBoxLayout(m_textArea))->setContentsMargins(0, 0, 0, 0);
        column->addWidget(m_textArea, 1);
        MyChapterChangeButtons::followArea(m_textArea, [this] {
            placeChapterButtons();
            keepVerseOnWidthChange();
        });
        // Keyboard paths to the chapter and the choosers, while the focus is in the panel.
        const auto shortcut = [this](const QKeySequence& keys, std::function<void()> action) {
            auto* s = new QShortcut(keys, m_content);
            // The limit to this widget and its children matters for the plain keys: PageDown, Home
            // and End would otherwise be taken away from text fields and lists in the other
            // panels.
            s->setContext(Qt::WidgetWithChildrenShortcut);
            QObject::connect(s, &QShortcut::activated, m_content,
                             [action = std::move(action)] { MyUtil::runGuarded(action); });
        };
        // The same from the panels beside the text, or from a page shown instead of it.
        auto* navigator = MyNavigator::of(m_content);
        ProgramKeys* elsewhere = navigator ? new ProgramKeys(m_content, navigator) : nullptr;
        // Each of these keys is registered twice, as a shortcut for focus inside the panel and in
        // ProgramKeys for focus elsewhere. One press does not run both, since a shortcut that
        // fires consumes the key before it is delivered as a key press.
        const auto programKey = [this, &shortcut, elsewhere](QKeyCombination keys, std::function<void()> action) {
            shortcut(QKeySequence(keys), action);
            if (!elsewhere)
                return;
            elsewhere->add(keys, [this, action = std::move(action)] {
                // With the text visible the action runs directly, so Ctrl+PageDown in a dictionary
                // beside it turns the chapter and leaves the focus there. Otherwise the Bible
                // panel is selected and the action is handed over with that request.
                if (m_textArea && m_textArea->isVisible())
                    action();
                else
                    AppUIUtil::selectPanelByCode(QStringLiteral("BIBLE"), action);
            });
        };
        for (const QKeyCombination keys : {Qt::ALT | Qt::Key_Right, Qt::CTRL | Qt::Key_PageDown})
            programKey(keys, [this] {
                beforeClick();
                operation_BIBLE_NEXT_CHAPTER();
            });
        for (const QKeyCombination keys : {Qt::ALT | Qt::Key_Left, Qt::CTRL | Qt::Key_PageUp})
            programKey(keys, [this] {
                beforeClick();
                operation_BIBLE_PREV_CHAPTER();
            });
        // The paging, Home and End keys are not given to ProgramKeys: in another panel they keep
        // their own meaning.
        shortcut(QKeySequence(Qt::Key_PageDown), [this] { pageText(true); });
        shortcut(QKeySequence(Qt::Key_PageUp), [this] { pageText(false); });
        for (const QKeyCombination keys : {QKeyCombination(Qt::Key_Home), Qt::CTRL | Qt::Key_Home})
            shortcut(QKeySequence(keys), [this] { scrollTextToEnd(false); });
        for (const QKeyCombination keys : {QKeyCombination(Qt::Key_End), Qt::CTRL | Qt::Key_End})
            shortcut(QKeySequence(keys), [this] { scrollTextToEnd(true); });
        // F6 takes the keys from the text to the panel beside it and back, as between a desktop window's panes.
        shortcut(QKeySequence(Qt::Key_F6), [this] { focusPanelBeside(); });
        if (elsewhere)
            elsewhere->add(QKeyCombination(Qt::Key_F6), [this] {
                if (auto* text = m_textArea ? m_textArea->findChild<QAbstractScrollArea*>() : nullptr;
                    text && text->isVisible())
                    text->setFocus(Qt::ShortcutFocusReason);
                else
                    AppUIUtil::selectPanelByCode(QStringLiteral("BIBLE"), [this] { focusText(); });
            });
        programKey(Qt::CTRL | Qt::Key_G, [this] { operation_BIBLE_VERSE_CHOOSER(); });
        programKey(Qt::CTRL | Qt::Key_T, [this] {
            beforeClick();
            translationChooser();
        });
        shortcut(QKeySequence::SelectAll, [this] { readingLayout->markAllVerses(); });
        new SelectionEscape(m_content, [this] { return readingLayout->clearSelections(); });
        shortcut(QKeySequence::Copy, [this] { copyMarkedText(); });
        shortcut(QKeySequence::ZoomIn, [this] { operation_BIBLE_ZOOM_IN(1); });
        // On many keyboards the plus sign needs Shift; this lets Ctrl with the same key enlarge
        // the text without it.
        shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { operation_BIBLE_ZOOM_IN(1); });
        shortcut(QKeySequence::ZoomOut, [this] { operation_BIBLE_ZOOM_OUT(); });
        installZoomInput();
        // A click keeps the keys in the panel; Tab passes by, the panel itself shows nothing to focus.
        m_content->setFocusPolicy(Qt::ClickFocus);
        // The first chapter was filled before there was a text to focus.
        focusText();
        new TextAreaPointerTracker(m_textArea, [this](QWidget* w, QPointF at) {
            // The press is turned into a height within the whole text: the height in the window,
            // less the top of the view, plus the part scrolled away. A press at 340 with the
            // view's top at 100 and a scroll of 1200 gives 1440. Without a rectangle the view is
            // not laid out yet and the press is ignored.
            const auto origin = textScrollView->getDrawingRect();
            if (!origin)
                return;
            const QPoint inWindow = w->mapTo(w->window(), at.toPoint());
            setTouchedVisibleObject(inWindow.y() - origin->top() + textScrollView->getScrollY());
        });
    }
    QWidget* title = titleLayout->buildCustomWidget(state);
    // The same widget may come back on later calls; it is added only when it does not sit in its
    // host yet. The toolbar and the text below follow the same rule.
    if (title && title->parentWidget() != m_titleHost.data())
        m_titleHost->layout()->addWidget(title);

    const bool toolbar = AppUIUtil::getBibleToolbarVisibility();
    if (toolbar) {
        // This call has to come before the test below, because it brings the buttons up to date
        // and may raise m_toolbarRebuild.
        const auto manager = getToolbarButtons();
        // The buttons' setters keep their widgets in line; the whole bar is
        // built again only after a recolouring or for another screen state.
        ViewWidget* bar = manager->widget();
        // The flag is cleared as it is read, and it is read only when a bar exists and belongs to
        // this state.
        if (!bar || bar->state() != state || std::exchange(m_toolbarRebuild, false))
            bar = manager->buildCustomWidget(state);
        if (bar && bar->parentWidget() != m_toolbarHost.data())
            m_toolbarHost->layout()->addWidget(bar);
    }
    // A hidden toolbar keeps its widgets but is not refreshed. When it is shown again,
    // getToolbarButtons compares the remembered looks and catches up with what changed meanwhile.
    m_toolbarHost->setVisible(toolbar);

    QWidget* text = textScrollView->buildCustomWidget(state);
    if (text && text->parentWidget() != m_textArea.data())
        m_textArea->layout()->addWidget(text);
    followTextScrolledByHand(text);
    // The two chapter buttons need their widgets before placeChapterButtons can position them over
    // the text area.
    myChapterChangeUtil->prevChapterButton->buildCustomWidget(state);
    myChapterChangeUtil->nextChapterButton->buildCustomWidget(state);
    placeChapterButtons();
    return m_content;
}

void MyStackBibleSubPanel::fillStackSubPanelTitleLayout()
{
    // When another sub-panel lies on top of the stack, the title buttons are left alone.
    if (!mainPanel->isLastStackSubPanel(shared_from_this()))
        return;
    const bool toolbar = AppUIUtil::getBibleToolbarVisibility();
    // Search and bubble help have buttons in the toolbar too, so the title shows them only while
    // the toolbar is hidden.
    titleLayout->titleStackButton->setVisibility(toolbar ? View::GONE : View::VISIBLE);
    auto& third = titleLayout->title3Button;
    titleLayout->setTitle3ImageDrawable(myBiblePanelUtil->getDisplayBubbleFly()
                                            ? SpecUtil::getBubbleOnIcon(third.get())
                                            : SpecUtil::getBubbleOffIcon(third.get()));
    third->setMyTooltipText(MyUtil::fordit2("Turn on/off bubble help displaying"));
    third->setOnClickListener([this] { MyUtil::runGuarded([this] { bibleBubbleFlyOnOff(); }); });
    third->setVisibility(toolbar ? View::GONE : View::VISIBLE);
}

std::shared_ptr<MyToolBarManager> MyStackBibleSubPanel::getToolbarButtons()
{
    // This is remembered because the manager exists from here on, while both the recolouring and
    // the adding of buttons further down depend on whether this call made it.
    const bool created = !toolbarManager;
    if (created)
        toolbarManager = std::make_shared<MyToolBarManager>();
    const bool night = SpecUtil::isNightMode();
    // Recolouring re-lays the whole bar: only when something it uses changed.
    const QList<double> managerLook{double(night),
                                    double(FontProperty::getProgramBackgroundBrighterColor(5)),
                                    double(FontProperty::getButtonPressedBackgroundColor()),
                                    SpecUtil::getIconSizeMultiplier(),
                                    double(toolbarManager->portrait),
                                    double(toolbarManager->getChildCount())};
    if (created || managerLook != m_toolbarManagerLook) {
        toolbarManager->changeNightMode();
        m_toolbarManagerLook = managerLook;
        m_toolbarRebuild = true;
    }
    const quint32 tint = FontProperty::getNavBarIconForeground(night);
    // "(None)" while no previous selection was ever stored: a bare colon reads as a fault.
    const QString stored = myBiblePanelUtil->getPrevSelectedParallelType();
    const QString previous = stored.isEmpty() ? QStringLiteral("(") + MyUtil::fordit2("None") + QStringLiteral(")")
                                              : MyBiblePanelUtil::getParallelTabTitleFromParallelStr(stored);
    // The field is a pointer to the member, so the loop can create the button right in its place.
    // The icon is a plain function pointer, since unlike a std::function it can be compared with
    // the one used last time.
    struct Entry {
        std::shared_ptr<MyToolBarButton>* field;
        QString tooltip;
        QIcon (*icon)(View*);
        std::function<void()> action;
    };
    // The order of the rows is the order of the buttons in the bar and also the index into
    // m_toolbarLooks. Tooltips and icons are worked out anew on each call: after night mode is
    // turned on, its row holds the day icon and "Turn_off", and the loop sees the difference.
    const Entry entries[] = {
        {&bubbleFlyButton, MyUtil::fordit2("Turn on/off bubble help displaying"),
         myBiblePanelUtil->getDisplayBubbleFly() ? &SpecUtil::getBubbleOnIcon : &SpecUtil::getBubbleOffIcon,
         [this] { bibleBubbleFlyOnOff(); }},
        {&nightModeButton,
         MyUtil::fordit2("Night_mode") + QStringLiteral(": ") +
             (night ? MyUtil::fordit2("Turn_off") : MyUtil::fordit2("Turn_on")),
         night ? &SpecUtil::getDayIcon : &SpecUtil::getNightIcon,
         [] { AppUIUtil::setNightMode(!SpecUtil::isNightMode()); }},
        {&previousTranslationButton, MyUtil::fordit2("Previous") + QStringLiteral(": ") + previous,
         &SpecUtil::getRefreshIcon, [this] { operation_BIBLE_PREV_TRANSLATION(); }},
        {&copyVerseButton, MyUtil::fordit2("Copy_verse"), &SpecUtil::getCopyIcon,
         [this] { operation_COPY_VERSE(myBiblePanelUtil->getCurrentVerse()); }},
        {&historyButton, MyUtil::fordit2("Verse_history_window"), &SpecUtil::getHistoryIcon,
         [this] { operation_BIBLE_HISTORY_PREV_REFERENCE(); }},
        {&searchButton, MyUtil::fordit2("Search"), &SpecUtil::getSearchIcon,
         [] { MyUtil::launch(AppUIUtil::selectBibleSearchPanel()); }},
        {&noteButton,
         MyUtil::fordit2("Note") + QStringLiteral(", ") + MyLanguageUtil::nounInPhrase(MyUtil::fordit2("Commentary")) +
             QStringLiteral(" (") + MyUtil::fordit2("Panel") + QStringLiteral(")"),
         &SpecUtil::getNoteIcon, [] { MyUtil::launch(AppUIUtil::selectNotePanel()); }},
        {&quickBookmarkButton, MyUtil::fordit2("Quick bookmark"), &SpecUtil::getQuickBookmarkIcon,
         [this] { operation_VIEW_QUICK_BOOKMARK_BIBLE_CHOOSER(); }},
        {&setQuickBookmarkButton, MyUtil::fordit2("Set quick bookmark"), &SpecUtil::getQuickBookmarkModifyIcon,
         [this] { operation_SET_QUICK_BOOKMARK_BIBLE_CHOOSER(myBiblePanelUtil->getCurrentVerse()); }},
        {&highlightButton, MyUtil::fordit2("Highlight"), &SpecUtil::getHighlightIcon,
         [this] { operation_BIBLE_HIGHLIGHT_POPUP(); }},
        {&windowLayoutButton, MyUtil::fordit2("Window_layout"), &SpecUtil::getWindowIcon,
         [] {
             if (auto bible = ofBiblePanel())
                 bible->splitWindowMenuChooser();
         }},
        {&scrollButton, MyUtil::fordit2("Start_scrolling"), &SpecUtil::getScrollOffIcon,
         [this] {
             if (mainPanel->state)
                 myScrollUtil->operation_START_STOP_SCROLL(mainPanel->state);
         }},
        {&readingButton, MyUtil::fordit2("Start_reading"), &SpecUtil::getReadingIcon,
         [this] { operation_BIBLE_READING_POPUP(); }},
        {&settingsButton,
         MyUtil::fordit2("Settings") + QStringLiteral(" (") + MyUtil::fordit2("On") + QStringLiteral("/") +
             MyUtil::fordit2("Off") + QStringLiteral(")"),
         &SpecUtil::getOnOffIcon, [this] { operation_SETTINGS_ON_OFF_QUICK_POPUP_CHOOSER(); }},
        {&zoomInButton, MyUtil::fordit2("Increase_fonts_size"), &SpecUtil::getZoomInIcon,
         [this] { operation_BIBLE_ZOOM_IN(1); }},
        {&zoomOutButton, MyUtil::fordit2("Decrease_fonts_size"), &SpecUtil::getZoomOutIcon,
         [this] { operation_BIBLE_ZOOM_OUT(); }},
    };
    // A row added without enlarging m_toolbarLooks would make the loop index past its end; this
    // turns the mistake into a compile error.
    static_assert(std::size(entries) == std::tuple_size_v<decltype(m_toolbarLooks)>);
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        const Entry& e = entries[i];
        ToolbarLook& look = m_toolbarLooks[i];
        auto& button = *e.field;
        const bool fresh = !button;
        if (fresh) {
            button = std::make_shared<MyToolBarButton>();
            // The actions read the panel's state when they run, so they are set once.
            // The scroll button stops a running scroll itself, so it must not stop it first.
            const bool isScroll = e.field == &scrollButton;
            button->setOnClickListener([this, action = e.action, isScroll] {
                MyUtil::runGuarded([&] {
                    if (!isScroll)
                        beforeClick();
                    action();
                });
            });
            // A new button has nothing set yet, so the remembered look is emptied to match it, and
            // both setters below run.
            look = ToolbarLook{};
        }
        // Each setter rebuilds the button's widget: only what changed is set.
        if (fresh || look.tooltip != e.tooltip) {
            button->setMyTooltipText(e.tooltip);
            look.tooltip = e.tooltip;
        }
        // The tint is compared too, because the same icon function draws in another colour after a
        // theme change. If only the tooltip changed, the image is left as it is.
        if (fresh || look.icon != e.icon || look.tint != tint) {
            button->setImageDrawable(e.icon(button.get()));
            look.icon = e.icon;
            look.tint = tint;
        }
        // Buttons join the bar only in the call that created the manager. Later calls change the
        // same button objects in place, and adding them again would show them twice.
        if (created)
            toolbarManager->addToolBarButton(button, 0.7);
    }
    return toolbarManager;
}
