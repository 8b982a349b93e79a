/*
 * Shows one dictionary, commentary or e-book entry, or edits it as a note, with menus, stepping to
 * neighbouring entries, automatic scrolling and reading aloud. fillDictWithThisId3 is the centre:
 * it turns an entry id and module code into a view inside myDictLayout and keeps the reference in
 * myDictParam, which the rest takes as the current entry. getStackSubPanelContentLayout builds the
 * widgets once and adapts them later; filling may come before or after it, so both attach the
 * editor's toolbar. For reading, playNextPlus picks sentences through readingStart and
 * readingNext, and speakSentence speaks them. Coroutines check a weak reference after waiting, as
 * the sub-panel may be gone by then.
 */
#include "dict/MyStackDictItemSubPanel.h"

#include "dict/MyDictChapterChangeUtil.h"
#include "dict/MyDictPanel.h"
#include "dict/MyDictPanelUtil.h"
#include "dict/MyDictReadingUtil.h"

#include "bible/MyBibleDictLayout.h"
#include "bible/MyBibleDictLayoutInterface2.h"
#include "bible/MyBibleDictText.h"
#include "bible/MyBibleDictTextEdit.h"
#include "bible/MyBibleDictTextUtil.h"
#include "bible/MyScrollUtil.h"
#include "bible/MyScrollUtilInterface2.h"
#include "bible/MyTextInfo.h"
#include "bible/QuillToolbar.h"
#include "bible/VerseParam.h"
#include "db/MyDb.h"
#include "db/MyDbItem.h"
#include "db/MyDictDb.h"
#include "db/MyDictDbSQL.h"
#include "mp3/MyPlayMp3.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyBookUtil.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/PlatformUtil.h"
#include "search/MySearchResultAdapter.h"
#include "search/MyStackSearchResultSubPanel.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyBiblePanelInterface.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyShellInterface.h"
#include "stackpanel/MyStackMainPanel.h"
#include "stackpanel/MyTranslateDialogInterface.h"
#include "textstyle/MyDictTextFormat.h"
#include "textstyle/MyDocument.h"
#include "uiutil/MyAlert.h"
#include "uiutil/MyMenuItem.h"
#include "uiutil/MyTitleStackLayout.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/GlobalKey.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/SeekBar.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"
#include "util/MyException.h"
#include "util/MyUtil.h"
#include "util/StringBuilder.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace dict_item_detail {

MyDictDb* asDict(const std::shared_ptr<MyDb>& db) { return dynamic_cast<MyDictDb*>(db.get()); }

// Offsets outside the text give false, so the sentence searches may run past both ends. The test
// looks at a single character, so "3.5" is read as two pieces.
bool isDelimiter(const QString& text, int offset)
{
    static const QString delimiters = QStringLiteral(".?!\r\n\t");
    return offset >= 0 && offset < text.size() && delimiters.contains(text.at(offset));
}

/// Runs a menu action, showing what it raises.
std::function<void()> guarded(std::function<void()> action)
{
    // The action is moved into the returned function, which can be stored as a handler; callers
    // that want it run at once add a second pair of brackets.
    return [action = std::move(action)] { MyUtil::runGuarded(action); };
}

/// The horizontally scrolling strip of the note editor's toolbar, in the
/// program background a little brighter, day or night.
QScrollArea* toolbarStrip(QWidget* row, QWidget* toolbar)
{
    // The row owns the strip, and setWidget below hands the toolbar to the strip. Deleting the
    // strip therefore deletes the toolbar in it.
    auto* strip = new QScrollArea(row);
    strip->setObjectName(QStringLiteral("noteToolbarStrip"));
    strip->setWidgetResizable(true);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pal = strip->palette();
    pal.setColor(QPalette::Window, LegacyExtensions::toColor(FontProperty::getProgramBackgroundBrighterColor(15)));
    strip->setPalette(pal);
    strip->setAutoFillBackground(true);
    // A scroll area paints its contents through the viewport, a widget of its own, so the colour
    // has to be set there too.
    strip->viewport()->setPalette(pal);
    strip->viewport()->setAutoFillBackground(true);
    // Before the toolbar joins the styled window: a later repolish there
    // puts back the palette it had on joining.
    toolbar->setPalette(pal);
    toolbar->setAutoFillBackground(true);
    strip->setWidget(toolbar);
    return strip;
}

} // namespace dict_item_detail

namespace did = dict_item_detail;

// Wires the layout, scrolling, reading and chapter buttons together but fills in no entry. Filling
// calls shared_from_this, which works only once a shared pointer owns the object, so it cannot be
// done from here.
MyStackDictItemSubPanel::MyStackDictItemSubPanel(MyStackMainPanel* panel)
    : mainPanel(panel),
      outerLayout(std::make_shared<LinearLayout>()),
      myDictLayout(MyBibleDictLayout::fromEmpty()),
      myScrollView(std::make_shared<ScrollViewA>()),
      myReadingUtil(std::make_unique<MyDictReadingUtil>(this)),
      myScrollUtil(std::make_unique<MyScrollUtil>()),
      myChapterChangeUtil(std::make_unique<MyDictChapterChangeUtil>())
{
    outerLayout->setOrientation(LinearLayout::VERTICAL);
    outerLayout->key = std::make_shared<GlobalKey>();
    outerLayout->setBackgroundColor(LegacyExtensions::toColor(FontProperty::getProgramBackground()));
    myDictLayout->setOrientation(LinearLayout::VERTICAL);
    myDictLayout->setBackgroundColor(LegacyExtensions::toColor(FontProperty::getProgramBackground()));
    myDictLayout->layout_width = View::MATCH_PARENT;
    myScrollView->id = QStringLiteral("dictTextScrollView");
    myScrollView->key = std::make_shared<GlobalKey>();
    myScrollView->layout_width = View::MATCH_PARENT;
    myScrollView->layout_height = View::MATCH_PARENT;
    myScrollView->setPadding(10, 2, 10, 0);
    // A read entry is shown inside this scroll view. The note editor uses myDictLayout directly,
    // as getStackSubPanelContentLayout decides.
    myScrollView->addView(myDictLayout);

    // The callbacks reach this sub-panel through a weak reference: the layout
    // they belong to is owned by it.
    const auto self = [this]() -> MyStackDictItemSubPanel* { return this; };
    // Three callbacks told apart by position: the first opens the context menu of the last touched
    // text, the second starts or stops the automatic scrolling, the third looks up the touched
    // word. In the note editor the first two do nothing.
    tapCallbacks = std::make_shared<MyBibleDictLayoutInterface2>(
        [self](const std::shared_ptr<MyBibleDictLayout>& layout) {
            auto* sub = self();
            if (sub->isNoteEditor() || !layout || !layout->lastTouchedText)
                return;
            did::guarded([layout] { layout->lastTouchedText->onCreateContextMenu(); })();
        },
        [self](const std::shared_ptr<MyBibleDictLayout>&) {
            auto* sub = self();
            if (sub->isNoteEditor() || !sub->mainPanel)
                return;
            did::guarded([sub] { sub->myScrollUtil->operation_START_STOP_SCROLL(sub->mainPanel->state); })();
        },
        [self](const std::shared_ptr<MyBibleDictLayout>& layout) {
            auto* sub = self();
            // In the editor nothing is looked up; the entry is recorded as last used together with
            // its cursor position.
            if (sub->isNoteEditor()) {
                MyUtil::post([sub] { MyDictPanelUtil::addLastUsedDictType(sub->getDictParamWithSelectedPos()); });
                return;
            }
            // While the text scrolls by itself, the touch just stops it. A word is looked up by
            // the next one.
            if (sub->myScrollUtil->isScrolling()) {
                sub->myScrollUtil->stopScroll();
                return;
            }
            if (layout && layout->lastTouchedText && layout->lastTouchedText->myBibleDictTextUtil)
                layout->lastTouchedText->myBibleDictTextUtil->lookupMouseClicked();
        });
    myDictLayout->tapInterface = tapCallbacks;

    // The first callback closes the chapter buttons' popup and the second opens it again, except
    // in the note editor, which has no stepping.
    scrollCallbacks = std::make_shared<MyScrollUtilInterface2>(
        [this] { did::guarded([this] { mainPanel->closeDictChapterPopupWindow(); })(); },
        [this] {
            did::guarded([this] {
                if (!isNoteEditor())
                    mainPanel->openDictChapterPopupWindow();
            })();
        });
    myScrollUtil->initLayout(QStringLiteral("DICT"), myScrollView, myDictLayout, scrollCallbacks);
    myChapterChangeUtil->initLayout(this);
}

// Scrolling is stopped first, while the views it moves still exist. Without a built screen data()
// is null, and deleting null does nothing.
MyStackDictItemSubPanel::~MyStackDictItemSubPanel() noexcept
{
    myScrollUtil->stopScroll();
    delete m_content.data();
}

// The settings come from the dictionary window even when this sub-panel lies in another one, so
// entries look alike everywhere. Without that window one shared default object serves. The
// reference belongs to its owner and is meant for use at once, not for keeping.
const MyDictPanelUtil& MyStackDictItemSubPanel::dictSwitches()
{
    if (auto* panel = dynamic_cast<MyDictPanel*>(AppUIUtil::myPanels().dictPanel.get()))
        return *panel->myDictPanelUtil;
    static MyDictPanelUtil fallback;
    return fallback;
}

// ---- Filling ----

void MyStackDictItemSubPanel::fillDictWithThisId2(int entryId, const QString& moduleCode,
                                                  std::shared_ptr<MySearching> searching, qint64 position)
{
    fillDictWithThisId3(myDictLayout, entryId, moduleCode, std::move(searching), position);
}

// Fills in the current entry again from the start of its text. Callers set isForceRefill first,
// because otherwise fillDictWithThisId3 may take the entry as already shown and return.
void MyStackDictItemSubPanel::fillDictWithThisId()
{
    fillDictWithThisId2(int(myDictParam.entryId), myDictParam.moduleCode, myDictParam.searching, 0);
}

void MyStackDictItemSubPanel::fillDictWithThisId3(const std::shared_ptr<MyBibleDictLayout>& layout, int entryId,
                                                  QString moduleCode, std::shared_ptr<MySearching> searching,
                                                  qint64 position)
{
    // The editor's view is thrown away further down, so its text is saved before anything else
    // changes, even before the id is checked.
    const bool note = isNoteEditor();
    if (note)
        saveContent(false);
    // A negative id means no entry: the layout is emptied and myDictParam keeps the earlier
    // reference.
    if (entryId < 0) {
        layout->setTextEmpty();
        redraw();
        return;
    }
    // A code that is not installed is treated like none, and the current module is used. Only a
    // known code becomes the selected one.
    const auto& codes = MyDbUtil::getInstance()->dictCodeV;
    if (!moduleCode.isEmpty() && !codes.contains(moduleCode))
        moduleCode = QString();
    if (moduleCode.isEmpty())
        moduleCode = myDictParam.moduleCode;
    else
        setSelectedDict(moduleCode);
    const auto db = MyDbUtil::getDictDb(moduleCode);
    auto* dict = did::asDict(db);
    // Also reached when no module has been selected so far. Nothing shown has been removed yet, so
    // the old entry stays on screen.
    if (!dict)
        throw MyException(MyUtil::fordit2("Dictionary") + QStringLiteral(" ") + moduleCode + QStringLiteral(": ") +
                          MyUtil::fordit2("Module_not_installed"));
    const bool userDb = dynamic_cast<MyDictDbSQL*>(db.get()) != nullptr;
    // A note goes the HTML way whatever its module says, because the editor is given HTML.
    const bool html = note || dict->isHtmlText();

    MyDictParam param = dict->getDictParam(entryId);
    param.moduleCode = dict->getDictModuleCode();
    param.searching = searching;
    // The same entry is not built again, which keeps its scroll position and selection. The asked
    // position is put in after this test and so plays no part in it. One force flag serves one
    // refill, as it is cleared right after.
    if (param == myDictParam && !isForceRefill)
        return;
    isForceRefill = false;
    param.position = position;
    // A refill of the same entry (night mode, zoom) leaves the focus where it is.
    const bool opened = !(param == myDictParam);
    myDictParam = param;

    layout->removeAllViews();
    const MyDictPanelUtil& switches = dictSwitches();
    const SimpleAttributeSet defaults = MyDictPanelUtil::getDefaultFontASet(switches, db, true);
    MyDictTextFormat format(switches, 0, db, searching);
    if (userDb || dict->isEbook())
        format.setDisplayHeader(false);
    format.setExtraLineFeeds(!note);

    std::shared_ptr<MyBibleDictText> view;
    // Three ways to a view. Plain text is written by the formatter straight into a document; HTML
    // for reading is collected as a string and then converted; HTML for a note goes to the editor
    // as it is.
    if (!html) {
        auto document = std::make_shared<MyDocument>();
        document->initDefaults(defaults);
        format.setMyDocument(document);
        format.dictText(true, db, entryId, -1, -1, &defaults);
        view = MyBibleDictText::fromDict(layout, document, entryId, param.moduleCode, false);
    } else {
        format.setHtmlSB(std::make_shared<StringBuilder>());
        format.dictText(false, db, entryId, -1, -1, &defaults);
        const QString entryHtml = format.getHtml();
        if (!note) {
            // The view is made without a document here and gets it through myInit, once the HTML
            // has been converted.
            view = MyBibleDictText::fromDict(layout, nullptr, entryId, param.moduleCode, false);
            auto document = std::make_shared<MyDocument>();
            document->initDefaults(defaults);
            document->fromHtmlFull(db, entryHtml);
            view->myInit(document);
        } else {
            auto editor = std::make_shared<MyBibleDictTextEdit>(layout, nullptr, entryId, param.moduleCode);
            // Set before initQuillController, so that the text is there when the editor's
            // controller is made.
            editor->entryHtml = entryHtml;
            editor->initQuillController();
            if (opened)
                editor->focusEditorWhenShown();
            view = editor;
            // The old toolbar belongs to the editor just replaced. Before the screen exists there
            // is no row to put the new one in; getStackSubPanelContentLayout adds it then.
            delete m_toolbar.data();
            if (m_toolbarRow) {
                m_toolbar = did::toolbarStrip(m_toolbarRow, editor->getQuillToolbar());
                m_toolbarRow->layout()->addWidget(m_toolbar);
            }
        }
    }
    view->id = QStringLiteral("dictEntryText");
    // Filling in is not an edit, so the changed mark is cleared.
    view->setChanged(false, true);
    view->layout_width = View::MATCH_PARENT;
    // The editor takes the whole height of the area. A read text is as tall as its content, so
    // that the scroll view around it has something to scroll.
    view->layout_height = note ? View::MATCH_PARENT : View::WRAP_CONTENT;
    layout->addView(view);

    if (!myDictParam.moduleCode.isEmpty())
        MyDictPanelUtil::addLastUsedDictType(myDictParam);
    // A position above 0 leaves the scrolling as it is here; 0 or less shows the start of the
    // entry.
    if (position <= 0)
        scrollToTop();
    // For example "grace - ABC" for the headword grace in a module with the short name ABC.
    // Without a headword the lookup code stands in.
    subPanelTitle = (myDictParam.headword.isEmpty() ? dict->getDictLookupCodeStr(entryId) : myDictParam.headword) +
                    QStringLiteral(" - ") + db->getModuleShortName();
    fillStackSubPanelTitleLayout();
    layout->dictItemSubPanel = shared_from_this();
    layout->popupMenuInterface = shared_from_this();
    redraw();
}

// May be null, for instance when the module has been removed since the entry was opened, so
// callers check it.
std::shared_ptr<MyDb> MyStackDictItemSubPanel::getSelectedDict() const
{
    return MyDbUtil::getDictDb(myDictParam.moduleCode);
}

void MyStackDictItemSubPanel::setSelectedDict(const QString& moduleCode)
{
    // An unknown or empty code is ignored, and the earlier module stays selected.
    if (!moduleCode.isEmpty() && MyDbUtil::getInstance()->dictCodeV.contains(moduleCode))
        myDictParam.moduleCode = moduleCode;
}

// The first text view in the layout, which in note mode is the editor, as that is a kind of text
// view too. Null before the first filling and after the layout has been emptied.
std::shared_ptr<MyBibleDictText> MyStackDictItemSubPanel::getCurrentDictText() const
{
    for (const auto& child : myDictLayout->children)
        if (auto text = std::dynamic_pointer_cast<MyBibleDictText>(child))
            return text;
    return nullptr;
}

// Writes the end of the selection into the stored reference and returns that same object, not a
// copy. A missing or negative selection becomes 0; without a text view the earlier position stays.
MyDictParam& MyStackDictItemSubPanel::getDictParamWithSelectedPos()
{
    if (auto view = getCurrentDictText())
        myDictParam.position = view->selectionEnd.value_or(0) < 0 ? 0 : view->selectionEnd.value_or(0);
    return myDictParam;
}

void MyStackDictItemSubPanel::scrollToTop() { myScrollView->scrollTo(0); }

void MyStackDictItemSubPanel::notifyEditTextChanged()
{
    fillStackSubPanelTitleLayout();
    redraw();
}

// The buttons are placed again after opening, since their place depends on the text area. The note
// editor has no such buttons.
void MyStackDictItemSubPanel::openChapterPopupWindow()
{
    if (isNoteEditor())
        return;
    myChapterChangeUtil->openChapterPopupWindow();
    placeChapterButtons();
}

void MyStackDictItemSubPanel::closeChapterPopupWindow()
{
    myChapterChangeUtil->closeChapterPopupWindow();
    placeChapterButtons();
}

void MyStackDictItemSubPanel::redraw()
{
    // Without a window or its state there is nothing on screen to refresh, so early calls during
    // filling do no harm.
    if (mainPanel && mainPanel->state)
        mainPanel->state->requestRefresh();
}

// ---- The screen ----

void MyStackDictItemSubPanel::placeChapterButtons() { myChapterChangeUtil->placeChapterButtons(m_textArea); }

// The frame of widgets is made on the first call and kept. What can change later, such as colours,
// padding and the text widget, is set on every call.
QWidget* MyStackDictItemSubPanel::getStackSubPanelContentLayout(ViewState* state)
{
    const bool note = isNoteEditor();
    if (!m_content) {
        m_content = new QWidget;
        m_content->setObjectName(note ? QStringLiteral("noteEditSubPanel") : QStringLiteral("dictItemSubPanel"));
        m_content->setAutoFillBackground(true);
        auto* column = new QVBoxLayout(m_content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_toolbarRow = new QWidget(m_content);
        m_toolbarRow->setObjectName(QStringLiteral("editorToolbarRow"));
        (new QVBoxLayout(m_toolbarRow))->setContentsMargins(8, 0, 8, 0);
        column->addWidget(m_toolbarRow);
        m_textArea = new QWidget(m_content);
        m_textArea->setObjectName(QStringLiteral("dictTextArea"));
        (new QVBoxLayout(m_textArea))->setContentsMargins(0, 0, 0, 0);
        column->addWidget(m_textArea, 1);
        MyChapterChangeButtons::followArea(m_textArea, [this] { placeChapterButtons(); });
        // The keys of the Bible's next and previous chapter step through the entries as the corner buttons do.
        if (!note) {
            // The shortcuts can be pressed at any later time, so they hold a weak reference and do
            // nothing once the sub-panel is gone.
            std::weak_ptr<MyStackDictItemSubPanel> weak = weak_from_this();
            const auto shortcut = [this, weak](const QKeySequence& keys, bool next) {
                auto* s = new QShortcut(keys, m_content);
                // The keys work just while the focus is inside this content, so the same keys in
                // another window are not taken from it.
                s->setContext(Qt::WidgetWithChildrenShortcut);
                QObject::connect(s, &QShortcut::activated, m_content, [weak, next] {
                    MyUtil::runGuarded([weak, next] {
                        if (auto self = weak.lock())
                            next ? self->operation_SEARCH_RESULT_NEXT() : self->operation_SEARCH_RESULT_PREV();
                    });
                });
            };
            for (const auto keys : {Qt::ALT | Qt::Key_Right, Qt::CTRL | Qt::Key_PageDown})
                shortcut(QKeySequence(keys), true);
            for (const auto keys : {Qt::ALT | Qt::Key_Left, Qt::CTRL | Qt::Key_PageUp})
                shortcut(QKeySequence(keys), false);
        }
        // A toolbar made by a filling before the screen existed.
        if (auto editor = std::dynamic_pointer_cast<MyBibleDictTextEdit>(getCurrentDictText())) {
            m_toolbar = did::toolbarStrip(m_toolbarRow, editor->getQuillToolbar());
            m_toolbarRow->layout()->addWidget(m_toolbar);
        }
    }
    // Outside the first-time block, so that a switch between day and night reaches a screen that
    // already exists.
    QPalette pal = m_content->palette();
    pal.setColor(QPalette::Window, LegacyExtensions::toColor(FontProperty::getProgramBackground()));
    m_content->setPalette(pal);
    m_toolbarRow->setVisible(note);
    QWidget* text = nullptr;
    // The editor's layout is built without the scroll view and stretched to the full height. The
    // other branch builds the scroll view, which contains the same layout.
    if (note) {
        myDictLayout->setPadding(16, 8, 16, 0);
        myDictLayout->layout_height = View::MATCH_PARENT;
        myDictLayout->setBackgroundColor(
            LegacyExtensions::toColor(FontProperty::getProgramBackgroundBrighterColor()));
        text = myDictLayout->buildCustomWidget(state);
    } else {
        text = myScrollView->buildCustomWidget(state);
    }
    // The builders may hand back the widget that already sits in the area; it is added just when
    // its parent is another one.
    if (text && text->parentWidget() != m_textArea.data())
        m_textArea->layout()->addWidget(text);
    // The buttons need their widgets before they can be placed, so placing comes last.
    myChapterChangeUtil->prevChapterButton->buildCustomWidget(state);
    myChapterChangeUtil->nextChapterButton->buildCustomWidget(state);
    placeChapterButtons();
    return m_content;
}

// Until an entry has been filled in, the plain word for dictionary serves as the title and is kept
// in subPanelTitle.
QString MyStackDictItemSubPanel::getStackSubPanelTitle()
{
    if (subPanelTitle.isEmpty())
        subPanelTitle = MyUtil::fordit2("Dictionary");
    return subPanelTitle;
}

void MyStackDictItemSubPanel::fillStackSubPanelTitleLayout()
{
    // The title bar is shared by the whole stack. A sub-panel lying under another one must not
    // write to it, or a refill there would replace the title of the one on top.
    if (!mainPanel || !mainPanel->isLastStackSubPanel(shared_from_this()) || !mainPanel->titleBar)
        return;
    auto& bar = *mainPanel->titleBar;
    bar.titleStackTextView->setText(getStackSubPanelTitle());
    bar.setTitleStackImageDrawable(SpecUtil::getOtherIcon(bar.titleStackButton.get()));
    bar.titleStackButton->setVisibility(View::VISIBLE);
    bar.titleStackButton->setMyTooltipText(MyUtil::fordit2("Other"));
    bar.titleStackButton->setOnClickListener(did::guarded([this] { operation_DICT_MENU(); }));
}

void MyStackDictItemSubPanel::changeNightMode()
{
    myChapterChangeUtil->changeNightMode();
    outerLayout->setBackgroundColor(LegacyExtensions::toColor(FontProperty::getProgramBackground()));
    myDictLayout->setBackgroundColor(LegacyExtensions::toColor(FontProperty::getProgramBackground()));
    // The colours are part of the document, so the entry has to be built again. As it is the same
    // entry, the filling would be skipped without this flag.
    isForceRefill = true;
    if (myDictParam.entryId >= 0)
        fillDictWithThisId();
}

QCoro::Task<> MyStackDictItemSubPanel::deactivateSubPanel()
{
    myScrollUtil->stopScroll();
    myReadingUtil->closeReadingPopupWindow();
    // Read on leaving, so that the history keeps the place where the cursor stood.
    MyDictPanelUtil::addLastUsedDictType(getDictParamWithSelectedPos());
    // Nothing is awaited here; this statement is what makes the function a coroutine, which its
    // Task result needs.
    co_return;
}

void MyStackDictItemSubPanel::operation_closePending()
{
    myReadingUtil->closeReadingPopupWindow();
    myScrollUtil->stopScroll();
}

// ---- Menus ----

void MyStackDictItemSubPanel::operation_DICT_MENU()
{
    operation_closePending();
    const auto db = getSelectedDict();
    auto* dict = did::asDict(db);
    const int entryId = int(myDictParam.entryId);
    const QString lookupCode = dict && entryId >= 0 ? dict->getDictLookupCodeStr(entryId) : QString();
    // Stays empty unless the entry is a numbered one of a commentary. The items for the Bible
    // text, the verse bubble, the comparison and the copying appear only when it is set.
    std::optional<VerseParam> verse;
    if (dict && dict->isCommentary() && entryId >= 0)
        verse = dict->getCommentaryVerseParam(entryId);
    const QString verseText = verse ? verse->getVerseParamText() : QString();
    const auto searching = myDictParam.searching;
    MyStackMainPanel* panel = mainPanel;
    std::weak_ptr<MyStackDictItemSubPanel> weak = weak_from_this();
    // Wraps an action in two layers: a check that the sub-panel still lives, and guarded, which
    // shows what the action raises.
    const auto onSelf = [weak](std::function<void(MyStackDictItemSubPanel&)> action) {
        return did::guarded([weak, action = std::move(action)] {
            if (auto self = weak.lock())
                action(*self);
        });
    };

    MyAlert alert(MyUtil::fordit2("Please select an operation"), QString());
    // Holds the alert by reference, which is fine while the menu is being built; add itself is not
    // kept beyond this method.
    const auto add = [&alert](const QString& text, const char* icon, std::function<void()> action) {
        alert.addButtonWithImage(text, SpecUtil::getAssetImage(QString::fromLatin1(icon)), std::move(action));
    };
    if (dynamic_cast<MyDictDbSQL*>(db.get())) {
        // The note window is looked up inside the callback, after it has been selected, as it may
        // not exist before. The callback runs later, out of reach of any guard around this place,
        // so it brings its own.
        add(MyUtil::fordit2("Edit_note"), "icon_note", [db, entryId] {
            MyUtil::launch(AppUIUtil::selectNotePanel([db, entryId] {
                if (auto note = AppUIUtil::myPanels().notePanel)
                    did::guarded([&] { note->operation_DICT_EDIT(db, entryId, 0); })();
            }));
        });
    }
    if (verse) {
        const VerseParam v = *verse;
        add(MyUtil::fordit2("Go_to_verse_in_the_main_panel"), "icon_bible_go", did::guarded([panel, v, searching] {
                panel->operation_BIBLE_GO_TO_BIBLEPANEL_VERSE(int(v.book), int(v.chapter), int(v.verse), searching);
            }));
    }
    // In the second search window itself this item is left out, and the next one, which leads to
    // that window, remains.
    if (panel->getClassName() != QLatin1String("MyDictSearchPanel"))
        add(MyUtil::fordit2("Search") + QStringLiteral(": ") + lookupCode, "icon_search",
            did::guarded([panel, lookupCode] { panel->operation_SEARCH_ALL(lookupCode); }));
    add(MyUtil::fordit2("Search") + QStringLiteral(" II.: ") + lookupCode, "icon_dict_search", [lookupCode] {
        MyUtil::launch(AppUIUtil::selectDictSearchPanel([lookupCode] {
            if (auto second = AppUIUtil::myPanels().dictSearchPanel)
                did::guarded([&] { second->operation_SEARCH_ALL(lookupCode); })();
        }));
    });
    add(MyUtil::fordit2("Show_bubble_help"), "icon_bubble_on",
        did::guarded([panel, db, entryId, searching] { panel->operation_SHOW_BUBBLE_DICT(db, entryId, searching); }));
    if (verse) {
        const VerseParam v = *verse;
        add(MyUtil::fordit2("Show_bubble_help") + QStringLiteral(": ") + verseText, "icon_bubble_on",
            did::guarded([panel, v, searching] { panel->operation_SHOW_BUBBLE_VERSE(v, searching); }));
        add(MyUtil::fordit2("Comparison_of_Bible_texts"), "icon_compare",
            did::guarded([panel, v, searching] { panel->operation_SHOW_BUBBLE_COMPARE_VERSES(v, searching); }));
        add(MyUtil::fordit2("Copy_verse") + QStringLiteral(": ") + verseText, "icon_copy",
            did::guarded([v] { MyBiblePanelInterface::instance().openVerseCopyDialog(nullptr, v, false); }));
    }
    add(MyUtil::fordit2("Start_reading"), "icon_reading",
        onSelf([](MyStackDictItemSubPanel& s) { s.operation_DICT_READING_POPUP(0); }));
    add(MyUtil::fordit2("Increase_fonts_size"), "icon_zoom_in",
        onSelf([](MyStackDictItemSubPanel& s) { s.operation_DICT_ZOOM_IN(); }));
    add(MyUtil::fordit2("Decrease_fonts_size"), "icon_zoom_out",
        onSelf([](MyStackDictItemSubPanel& s) { s.operation_DICT_ZOOM_OUT(); }));
    add(MyUtil::fordit2("Next"), "icon_arrow_next",
        onSelf([](MyStackDictItemSubPanel& s) { s.operation_SEARCH_RESULT_NEXT(); }));
    add(MyUtil::fordit2("Previous"), "icon_arrow_previous",
        onSelf([](MyStackDictItemSubPanel& s) { s.operation_SEARCH_RESULT_PREV(); }));
    // Offered just in windows that have a search start sub-panel to go back to.
    if (panel->getMyStackSearchStartSubPanel())
        add(MyUtil::fordit2("Search") + QStringLiteral(", ") + MyUtil::fordit2("New"), "icon_search",
            did::guarded([panel] { panel->operation_SEARCH_PANEL_NEW(); }));
    alert.addCancelButton();
    alert.show();
}

// The font size belongs to the whole program, so the Bible window is marked for a refresh too, if
// there is one. The entry is the same as before, hence the force flag. The size in the message is
// read back after the change.
void MyStackDictItemSubPanel::operation_DICT_ZOOM_IN()
{
    isForceRefill = true;
    FontProperty::increaseProgramFontSize(1);
    if (auto bible = AppUIUtil::myPanels().biblePanel)
        bible->refreshPending = true;
    fillDictWithThisId();
    MyShellInterface::instance().toast(MyUtil::fordit2("Font_size") + QStringLiteral(": ") +
                                       QString::number(FontProperty::getProgramFontSize()));
}

// The counterpart with a step of -1; the flag and the order of steps serve the same ends as when
// zooming in.
void MyStackDictItemSubPanel::operation_DICT_ZOOM_OUT()
{
    isForceRefill = true;
    FontProperty::increaseProgramFontSize(-1);
    if (auto bible = AppUIUtil::myPanels().biblePanel)
        bible->refreshPending = true;
    fillDictWithThisId();
    MyShellInterface::instance().toast(MyUtil::fordit2("Font_size") + QStringLiteral(": ") +
                                       QString::number(FontProperty::getProgramFontSize()));
}

void MyStackDictItemSubPanel::operation_SEARCH_RESULT_NEXT() { searchResultStep(true); }

void MyStackDictItemSubPanel::operation_SEARCH_RESULT_PREV() { searchResultStep(false); }

bool MyStackDictItemSubPanel::isAtListEdge(MyStackSearchResultSubPanel& results, bool next)
{
    // Stepping past the list's first or last row would only close the entry
    // (or open the same row again): the entry stays, as at a module's ends.
    // A one-row list hands the step on to the list below it instead.
    MySearchResultAdapter* a = results.adapter();
    // A list without an adapter, or one in which no row has been clicked, has no known edge, so
    // the step is allowed.
    if (!a)
        return false;
    const int groups = a->getGroupCount();
    if (groups == 1 && a->getChildrenCount(0) == 1)
        return false;
    const int group = a->lastClickedGroup;
    const int child = a->lastClickedChild;
    if (group < 0 || child < 0)
        return false;
    if (!next)
        return group == 0 && child == 0;
    // With groups of 3 and 5 rows, a step forward is refused at group 1, row 4, but allowed at
    // group 0, row 2, which goes on into the next group. Backwards only group 0, row 0 is refused.
    return group == groups - 1 && child >= a->getChildrenCount(group) - 1;
}

// What the step does depends on the sub-panel beneath this one. Over a result list it moves that
// list's row; over the module list it moves by entry id within the module. With nothing beneath,
// or any other kind, the entry stays.
void MyStackDictItemSubPanel::searchResultStep(bool next)
{
    if (isNoteEditor() || !mainPanel || mainPanel->getStackSubPanelCount() < 2)
        return;
    const int index = mainPanel->getStackSubPanelIndex(shared_from_this());
    if (index < 1)
        return;
    myReadingUtil->closeReadingPopupWindow();
    myScrollUtil->stopScroll();
    const MySubPanelPtr beneath = mainPanel->getStackSubPanel(index - 1);
    const QString cls = beneath ? beneath->getSubPanelClassName() : QString();
    if (const auto results = std::dynamic_pointer_cast<MyStackSearchResultSubPanel>(beneath)) {
        if (isAtListEdge(*results, next))
            return;
        // The entry is closed first, then the list moves its row and opens it. After this call
        // just the local results and next are used, because this sub-panel has left the stack;
        // results keeps the list alive.
        mainPanel->goBack();
        if (next)
            results->operation_SEARCH_RESULT_NEXT();
        else
            results->operation_SEARCH_RESULT_PREV();
        results->doResultClick2();
        return;
    }
    if (cls == QLatin1String("MyStackDictDbListSubPanel")) {
        const auto db = getSelectedDict();
        if (!db)
            return;
        // Over the module list there are no results to follow, so the database names the
        // neighbour. A negative id, one above the highest, or the same id again means there is
        // none, and the entry stays.
        const int id = next ? db->getNextItemId(int(myDictParam.entryId)) : db->getPrevItemId(int(myDictParam.entryId));
        if (id >= 0 && id <= db->getItemMaxId() && id != myDictParam.entryId)
            mainPanel->operation_DICT_DISPLAY(db, id, myDictParam.searching, 0);
    }
}

void MyStackDictItemSubPanel::beforeCreateDefaultPopupMenu(MyBibleDictText& view, const std::shared_ptr<MyTextInfo>& tap)
{
    if (!tap)
        return;
    // Reading and scrolling end before the menu is built, so the text does not move away under it.
    operation_closePending();
    QString caret = tap->getCaretStringForMenu();
    // On a Bible reference the menu speaks of the whole verse rather than of the word under the
    // tap.
    const bool onVerse = tap->isFromBibleRef() || tap->isFromVerseName();
    if (onVerse && tap->getVerseParam())
        caret = tap->getVerseParam()->getVerseParamText();
    const auto choices = tap->getSearchCodeStringV();
    std::weak_ptr<MyStackDictItemSubPanel> weak = weak_from_this();
    // Adds an item to the view's menu and returns it, so that the caller can hang a submenu on it.
    // Items that merely open a submenu pass a null action. The reference to view is used while the
    // menu is built, not afterwards.
    const auto entry = [&view](const QString& text, const char* icon, std::function<void()> action) {
        auto item = view.addNewMenuItemToLastMenu();
        item->title = text;
        item->icon = SpecUtil::getAssetImage(QString::fromLatin1(icon));
        if (action)
            item->action = did::guarded(std::move(action));
        return item;
    };
    // Makes the action for one search text. The window is again fetched after it has been
    // selected, and the text is copied along because the menu is closed by then.
    const auto searchIn = [](const QString& text) {
        return [text] {
            MyUtil::launch(AppUIUtil::selectBibleSearchPanel([text] {
                if (auto search = AppUIUtil::myPanels().bibleSearchPanel)
                    did::guarded([&] { search->operation_SEARCH_ALL(text); })();
            }));
        };
    };
    // 1. Search.
    if (choices.size() == 1) {
        const QString code = choices.get(0)->code.toString();
        // The title is cut to 60 characters, but the search gets the full code. With two or more
        // choices a submenu is made instead, and with none there is no search item.
        entry(MyUtil::fordit2("Search") + QStringLiteral(":  ") + code.left(60), "icon_search", searchIn(code));
    } else if (choices.size() >= 2) {
        auto search = entry(MyUtil::fordit2("Search"), "icon_search", nullptr);
        search->hasSubMenu = true;
        for (const auto& choice : choices) {
            auto item = search->addMenuItem();
            item->title = choice->text;
            item->icon = SpecUtil::getAssetImage(QStringLiteral("icon_search"));
            item->action = did::guarded(searchIn(choice->code.toString()));
        }
    }
    // 2. Bubble.
    entry(MyUtil::fordit2("Show_bubble_help"), "icon_bubble_on", [weak, tap] {
        if (auto self = weak.lock())
            self->operation_SHOW_BUBBLE(tap);
    });
    // 3. The tap's verse.
    if (tap->getVerseParam() && tap->getVerseParam()->book != 0 && tap->getVerseParam()->chapter != 0) {
        const VerseParam v = *tap->getVerseParam();
        entry(MyUtil::fordit2("Look up Scripture reference") + QStringLiteral(":  ") +
                  MyBookUtil::getBookVerseName(v.book, v.chapter, v.verse),
              "icon_bible_go", [weak, v] {
                  if (auto self = weak.lock())
                      self->operation_LOOK_UP_IN_BIBLE_FROM_MENU2(v);
              });
    }
    // 4. Copy.
    auto copy = entry(MyUtil::fordit2("Copy"), "icon_copy", nullptr);
    copy->hasSubMenu = true;
    // Takes the text as it is when the menu opens, not when the item is chosen.
    const auto copyText = [](const QString& text) {
        return [text] {
            SpecUtil::clipboardCopy(text);
            MyShellInterface::instance().toast(MyUtil::fordit2("Copy to clipboard"));
        };
    };
    {
        auto item = copy->addMenuItem();
        item->title = QStringLiteral("\"") + caret + QStringLiteral("\"");
        item->action = did::guarded(copyText(caret));
    }
    if (onVerse && tap->getVerseParam()) {
        const VerseParam v = *tap->getVerseParam();
        auto item = copy->addMenuItem();
        item->title = MyUtil::fordit2("Copy verse");
        item->action = did::guarded([v] { MyBiblePanelInterface::instance().openVerseCopyDialog(nullptr, v, false); });
    }
    {
        auto item = copy->addMenuItem();
        item->title = MyUtil::fordit2("Copy all");
        item->action = did::guarded(copyText(view.getText().value_or(QString())));
    }
    // 5. Translate.
    const QString word = tap->getCaretStr();
    entry(MyUtil::fordit2("Translate") + QStringLiteral(": \"") + word + QStringLiteral("\""), "icon_translate",
          [weak, word] {
              if (auto self = weak.lock())
                  self->operation_WORD_TRANSLATE(word);
          });
    // 6. Reading.
    const int at = tap->getStartPos();
    entry(MyUtil::fordit2("Start_reading"), "icon_reading", [weak, at] {
        if (auto self = weak.lock())
            self->operation_DICT_READING_POPUP(at);
    });
    // 7. Cancel.
    entry(MyUtil::fordit2("Cancel"), "icon_cancel", [] {});
}

void MyStackDictItemSubPanel::operation_WORD_TRANSLATE(const QString& word)
{
    const auto db = getSelectedDict();
    // The database is needed for its language, so a removed module raises an error that names the
    // code.
    if (!db)
        throw MyException(MyUtil::fordit2("Module_not_installed") + QStringLiteral(": ") + myDictParam.moduleCode);
    QString language = db->getDbParameter(QStringLiteral("LANGUAGE"));
    // A module that does not state its language is taken as English.
    if (language.isEmpty())
        language = QStringLiteral("en");
    MyTranslateDialogInterface::instance().openTranslateDialog(word, QString(), QString(), language, std::nullopt,
                                                               false);
}

void MyStackDictItemSubPanel::operation_SHOW_BUBBLE(const std::shared_ptr<MyTextInfo>& tap)
{
    myDictLayout->displayDictBubble(tap);
}

void MyStackDictItemSubPanel::operation_LOOK_UP_IN_BIBLE_FROM_MENU2(const VerseParam& verse)
{
    const VerseParam v = verse;
    // The Bible window has to be selected before it can be filled, so the verse is copied into the
    // callback. Book, chapter and verse are passed on, nothing else of the reference.
    MyUtil::launch(AppUIUtil::selectBiblePanel(
        [v] { MyBiblePanelInterface::instance().fillBibleWithOneChapter(VerseParam(v.book, v.chapter, v.verse)); }));
}

// ---- Reading aloud ----

int MyStackDictItemSubPanel::getStartOfSentence(const QString& text, int n)
{
    if (n < 0)
        return n;
    while (n >= 0) {
        if (did::isDelimiter(text, n))
            return n + 1;
        --n;
    }
    return -1;
}

// Returns the index of the next delimiter at or after a, or the text's length if there is none: in
// "Go. Stop" 0 gives 2 and 3 gives 8. The delimiter is not part of the sentence.
int MyStackDictItemSubPanel::getEndOfSentence(const QString& text, int a)
{
    while (a < text.size() && !did::isDelimiter(text, a))
        ++a;
    return a;
}

void MyStackDictItemSubPanel::operation_DICT_READING_POPUP(int offset)
{
    // The platform's audio permission is always given here.
    if (MyPlayMp3::saidNoAudioOutput())
        return;
    operation_DICT_READING_POPUP2(offset);
}

// The popup is opened first, as the button pressed below belongs to it. Setting readingNext to -1
// makes playNextPlus begin at readingStart instead of jumping on. Without a text view the popup
// opens and nothing is read.
void MyStackDictItemSubPanel::operation_DICT_READING_POPUP2(int offset)
{
    myReadingUtil->openReadingPopupWindow(mainPanel ? mainPanel->state : nullptr, myScrollView);
    if (const auto view = getCurrentDictText()) {
        readingStart = getStartOfSentence(view->getText().value_or(QString()), offset);
        readingNext = -1;
        myReadingUtil->startStopButtonClicked();
    }
}

// Prepares the reading: sets the voice to the module's language, makes the text ready for marking,
// keeps the screen on and turns the button into a pause button. The sentences themselves come from
// playNextPlus.
QCoro::Task<> MyStackDictItemSubPanel::startPlayPlus()
{
    std::weak_ptr<MyStackDictItemSubPanel> weak = weak_from_this();
    try {
        auto* player = myReadingUtil->myPlayMp3.get();
        const auto db = getSelectedDict();
        const auto view = getCurrentDictText();
        bool ok = db && view;
        if (ok) {
            ok = co_await player->initTTS(db->getLanguage());
            // The sub-panel may be closed while the voice is being prepared, and then its members
            // are gone. The check has to come before the next use of any of them.
            if (weak.expired())
                co_return;
        }
        if (!ok) {
            co_await player->stopPlay();
            co_return;
        }
        // In the editor the selection is reduced to a cursor at its start, so no marked text can
        // be typed over. A read text is made selectable instead, so that speakSentence can mark
        // the sentence; stopPlayPlus takes that back.
        if (view->isEditable) {
            const int at = std::max(0, view->selectionStart.value_or(0));
            view->setSelection(at, at);
            SpecUtil::hideKeyboard();
        } else if (!view->selectable) {
            view->setTextIsSelectable(true);
        }
        redraw();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
    // Checked once more because this point is also reached from the catch block and after the
    // refresh.
    if (weak.expired())
        co_return;
    SpecUtil::addFlagKeepScreenOn();
    myReadingUtil->startStopButton->setImageDrawable(SpecUtil::getReadingPauseIcon(myReadingUtil->startStopButton.get()));
    myReadingUtil->redrawPopupWindow();
}

// Chooses the next sentence. With "Go. Stop" and both positions at -1 the first call speaks 0 to 2
// and sets readingNext to 3; the second starts at 3, speaks to 8 and sets 9; the third finds 9
// past the end and stops the player.
void MyStackDictItemSubPanel::playNextPlus()
{
    const auto view = getCurrentDictText();
    if (!view)
        return;
    const QString text = view->getText().value_or(QString());
    // Moves on just when a sentence has been handed out before. After a new start or a move of the
    // seek bar readingNext is -1, and the chosen readingStart stands.
    if (readingStart < readingNext)
        readingStart = readingNext;
    const int from = readingStart == -1 ? 0 : readingStart;
    // A single last character, such as a closing bracket, is not worth a sentence and ends the
    // reading. An empty text ends it too, as 0 is not below -1.
    if (from < text.size() - 1) {
        const int end = getEndOfSentence(text, from);
        readingNext = end + 1;
        MyUtil::launch(speakSentence(from, end));
    } else {
        // Back to -1, so that the next start begins at the top.
        readingStart = -1;
        if (auto* player = myReadingUtil->myPlayMp3.get())
            MyUtil::launch(player->stopPlay());
    }
}

// Speaks the characters from from up to, but not including, end. After each wait the sub-panel may
// be gone, so the weak reference is tested before members are used again.
QCoro::Task<> MyStackDictItemSubPanel::speakSentence(int from, int end)
{
    std::weak_ptr<MyStackDictItemSubPanel> weak = weak_from_this();
    try {
        const auto view = getCurrentDictText();
        const auto db = getSelectedDict();
        auto* player = myReadingUtil->myPlayMp3.get();
        if (!view || !db || !player)
            co_return;
        const QString text = view->getText().value_or(QString());
        // Marks the sentence with its delimiter. readingNext can lie one past the end, as 9 does
        // in a text of 8 characters, so it is limited to the length. The editor's cursor is left
        // alone.
        if (!view->isEditable)
            view->setSelection(readingStart == -1 ? 0 : readingStart, std::min<int>(readingNext, text.size()));
        const bool spoken = co_await player->speakTTS(db->getLanguage(), text.mid(from, end - from));
        if (weak.expired())
            co_return;
        // When the sentence could not be spoken, the player is stopped rather than left waiting in
        // its playing state.
        if (!spoken)
            co_await player->stopPlay();
        if (weak.expired())
            co_return;
        co_await readingSeekBarProgressInitMax();
        if (weak.expired())
            co_return;
        redraw();
        myReadingUtil->redrawPopupWindow();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

// Changes the button and leaves both positions alone, so a later playNextPlus goes on with the
// following sentence.
void MyStackDictItemSubPanel::pausePlayPlus()
{
    myReadingUtil->startStopButton->setImageDrawable(SpecUtil::getReadingIcon(myReadingUtil->startStopButton.get()));
    redraw();
    myReadingUtil->redrawPopupWindow();
}

void MyStackDictItemSubPanel::stopPlayPlus()
{
    myReadingUtil->startStopButton->setImageDrawable(SpecUtil::getReadingIcon(myReadingUtil->startStopButton.get()));
    // Keeping the screen on serves scrolling as well as reading. The flag is cleared here when
    // nothing scrolls; otherwise the scrolling is stopped.
    if (!myScrollUtil->isScrolling())
        SpecUtil::clearFlagKeepScreenOn();
    else
        myScrollUtil->stopScroll();
    // readingStart is left as it is, so a new start repeats the sentence in which the reading was
    // stopped. At the end of the text playNextPlus has already set it to -1.
    readingNext = -1;
    if (const auto view = getCurrentDictText(); view && !view->isEditable && view->selectable)
        view->setTextIsSelectable(false);
    myReadingUtil->redrawPopupWindow();
}

QCoro::Task<> MyStackDictItemSubPanel::readingSeekBarElapsedTimeUpdate()
{
    myReadingUtil->redrawPopupWindow();
    co_return;
}

// The bar counts characters, not time. For 8 characters and readingStart 3 the highest value is 7,
// the bar stands at 3 and the label says 4, since people count from 1. A start of -1 is shown as
// 0.
QCoro::Task<> MyStackDictItemSubPanel::readingSeekBarProgressInitMax()
{
    try {
        if (const auto view = getCurrentDictText()) {
            const int length = view->getTextLength();
            auto& bar = *myReadingUtil->seekBar;
            bar.max = std::max(0, length - 1);
            bar.progress = readingStart == -1 ? 0 : readingStart;
            myReadingUtil->lengthText->setText(QString::number(length));
            myReadingUtil->positionText->setText(QString::number(bar.progress + 1));
            myReadingUtil->redrawPopupWindow();
        }
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
    co_return;
}

// Starts again at the sentence around the chosen character: in "Go. Stop" a move to 6 reads from
// 3.
QCoro::Task<> MyStackDictItemSubPanel::readingSeekBarProgressChanged(int progress)
{
    std::weak_ptr<MyStackDictItemSubPanel> weak = weak_from_this();
    try {
        const auto view = getCurrentDictText();
        auto* player = myReadingUtil->myPlayMp3.get();
        if (!view || !player)
            co_return;
        // The player is stopped before the positions are set, as stopping may change them. The new
        // start is then in place when startAndPlayNext asks for a sentence.
        co_await player->stopPlay();
        if (weak.expired())
            co_return;
        readingStart = getStartOfSentence(view->getText().value_or(QString()), progress);
        readingNext = -1;
        co_await player->startAndPlayNext();
        if (weak.expired())
            co_return;
        myReadingUtil->redrawPopupWindow();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}
