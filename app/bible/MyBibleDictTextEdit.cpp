/*
 * Edits one note as rich text: the entry's HTML becomes the document of a controller, and the
 * editor and the toolbar are views on that controller. It is made by whichever of the editor,
 * toolbar or widget calls comes first, so entryHtml has to be set before then; a later value is
 * loaded only by calling initQuillController again. Edits set the changed mark at once, while a
 * comparison posted after each change with the stored operations can take it back.
 */
#include "bible/MyBibleDictTextEdit.h"

#include "bible/QuillEditor.h"
#include "bible/QuillToolbar.h"
#include "bible/_MyQuillController.h"

#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyDictPanelInterface.h"
#include "textstyle/MyQuillUtil.h"
#include "uiutilandroid/FocusNode.h"
#include "uiutilandroid/GlobalKey.h"
#include "uiutilandroid/InnerWidget.h"
#include "uiutilandroid/ScrollController.h"
#include "util/LegacyExtensions.h"
#include "util/MyUtil.h"

#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

// The document goes to myInit alone. The text to edit comes from entryHtml, which is still unset
// here, so neither controller nor editor is made yet.
MyBibleDictTextEdit::MyBibleDictTextEdit(const std::shared_ptr<MyBibleDictLayout>& layout,
                                         std::shared_ptr<MyDocument> document, int row, const QString& code)
    : editorFocusNode(std::make_unique<FocusNode>()), editorScrollController(std::make_shared<ScrollController>())
{
    myBibleDictLayout = layout;
    isBible = false;
    isEditable = true;
    this->rowID = row;
    this->moduleCode = code;
    isEditor = true;
    key = std::make_shared<GlobalKey>();
    setGravity(QStringLiteral("top"));
    myInit(std::move(document));
    setMyEditable();
    setPadding(8, 8, 8, 8);
}

// m_editor is a QPointer, so an editor already deleted along with its parent reads as null and the
// first delete does nothing. Checks still posted hold m_alive weakly; it ends with the view, and
// they return before touching a member.
MyBibleDictTextEdit::~MyBibleDictTextEdit() noexcept
{
    // The editor shows the controller's document: it goes first.
    delete m_editor.data();
    delete widget();
}

void MyBibleDictTextEdit::setMyEditable() { isEditor = true; }

namespace {

// Shared by the editor's Save key and the toolbar's Save button. It names no view: the panel
// interface finds the note to save.
void saveNow() { MyDictPanelInterface::instance().saveNoteContent(true); }

} // namespace

// A request made before the editor exists is kept in m_focusWhenShown and honoured by
// getQuillEditor. With an editor present it is used up at once, so an editor made later does not
// take the focus again.
void MyBibleDictTextEdit::focusEditorWhenShown()
{
    m_focusWhenShown = true;
    if (m_editor) {
        m_focusWhenShown = false;
        m_editor->takeFocusWhenShown();
    }
}

void MyBibleDictTextEdit::initQuillController()
{
    const QString html = entryHtml.value_or(QStringLiteral("*NO HTML DATA*"));
    auto controller = std::make_shared<_MyQuillController>(MyQuillUtil::fromHtml(html), this);
    controller->onReplaceText = [this](int, int, const QString&) {
        try {
            setChanged(true);
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
        return true;
    };
    // The baseline is read back from the controller, not from the HTML, so later comparisons set
    // the output of toDelta against the same form.
    m_stored = controller->toDelta();
    // A check posted for the controller being replaced may never run; a flag left true would then
    // keep the new controller from posting any.
    m_checkPending = false;
    // After the change has run its course: the replace callback and the format
    // override set the mark first, and this may take it back.
    QObject::connect(controller.get(), &QuillController::changed, controller.get(),
                     [this, c = controller.get(), alive = std::weak_ptr<int>(m_alive)] {
                         // One check serves a burst of changes: if an edit emits the signal three
                         // times before the posted check runs, the document is compared once.
                         if (m_checkPending || alive.expired())
                             return;
                         m_checkPending = true;
                         MyUtil::postAfterEvent(c, [this, alive] {
                             if (alive.expired())
                                 return;
                             m_checkPending = false;
                             checkStillChanged();
                         });
                     });
    // The old editor has to go before the assignment releases the controller it shows. Its
    // QPointer turns null, so the next getQuillEditor makes an editor on the new controller.
    delete m_editor.data();
    editorController = std::move(controller);
}

// The baseline moves along with the mark. After saving "ab", typing "c" marks the note and undoing
// it clears the mark, because the document equals these operations again.
void MyBibleDictTextEdit::setStored(const QList<QuillController::Operation>& operations)
{
    m_stored = operations;
    setChanged(false);
}

// Can only clear the mark, never set it. An unmarked note returns early, which saves building and
// comparing the whole document.
void MyBibleDictTextEdit::checkStillChanged()
{
    if (!changed || !editorController)
        return;
    try {
        if (editorController->toDelta() == m_stored)
            setChanged(false);
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

// Before a controller exists the list is empty, which says nothing about the text of the entry.
QList<QuillController::Operation> MyBibleDictTextEdit::getOperations() const
{
    return editorController ? editorController->toDelta() : QList<QuillController::Operation>();
}

QuillEditor* MyBibleDictTextEdit::getQuillEditor()
{
    if (!editorController)
        initQuillController();
    // A node with no listeners and no widget is replaced by a fresh one. This has to come before
    // the attach below, and raw pointers to the old node end here.
    if (!editorFocusNode->hasListeners() && editorFocusNode->widget() == nullptr)
        editorFocusNode = std::make_unique<FocusNode>();
    if (!m_editor) {
        auto* editor = new QuillEditor(editorController.get());
        editor->setParagraphStyle(LegacyExtensions::toColor(FontProperty::getProgramForeground()),
                                  FontProperty::getFontSize());
        editorController->setTextStyles(QuillTextStyles());
        editorFocusNode->attach(editor);
        auto* save = new QShortcut(QKeySequence::Save, editor);
        // Fires only while the editor itself has the focus, so the same keys in several open
        // editors do not become ambiguous.
        save->setContext(Qt::WidgetShortcut);
        QObject::connect(save, &QShortcut::activated, editor, [] {
            // Qt does not support exceptions leaving a slot, so a failed save is reported here.
            try {
                saveNow();
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        });
        // The keys every desktop editor knows for what the toolbar's B, I and U do.
        const std::pair<QKeySequence::StandardKey, const char*> formats[] = {
            {QKeySequence::Bold, "bold"}, {QKeySequence::Italic, "italic"}, {QKeySequence::Underline, "underline"}};
        for (const auto& [sequence, attribute] : formats) {
            auto* shortcut = new QShortcut(sequence, editor);
            shortcut->setContext(Qt::WidgetShortcut);
            QObject::connect(shortcut, &QShortcut::activated, editor,
                             [controller = QPointer<QuillController>(editorController.get()),
                              name = QString::fromLatin1(attribute)] {
                                 if (controller)
                                     controller->toggleSelectionFormat(name);
                             });
        }
        m_editor = editor;
        if (m_focusWhenShown) {
            m_focusWhenShown = false;
            editor->takeFocusWhenShown();
        }
    }
    return m_editor.data();
}

// The toolbar is bound to the controller current at this call; after another initQuillController a
// new toolbar is needed.
QuillToolbar* MyBibleDictTextEdit::getQuillToolbar(QWidget* parent)
{
    if (!editorController)
        initQuillController();
    QuillController* c = editorController.get();
    const double m = SpecUtil::getIconSizeMultiplier();
    QuillToolbar::Options options;
    options.fontSizeValues = {{MyUtil::fordit2(QStringLiteral("Small")), QStringLiteral("small")},
                              {MyUtil::fordit2(QStringLiteral("Big")), QStringLiteral("huge")},
                              {MyUtil::fordit2(QStringLiteral("Default")), QStringLiteral("0")}};
    // With a multiplier of 1 the built-in icons get 16 and the custom ones 24. With 0.5 the sum
    // gives 4, which is raised to the minimum of 8, beside 12 for the custom ones.
    options.iconSize = qMax(8, int(24 * m - 8));
    options.customIconSize = int(24 * m);
    options.iconColor = LegacyExtensions::toColor(FontProperty::getNavBarIconForeground());
    // The editor may be made after the toolbar: the controller finds it.
    QPointer<QuillController> focusTarget = c;
    options.afterButtonPressed = [focusTarget] {
        if (focusTarget)
            Q_EMIT focusTarget->focusWanted();
    };
    const auto icon = [&](const char* asset) {
        const QString name = QString::fromLatin1(asset);
        return SpecUtil::hasAssetImage(name) ? SpecUtil::getAssetImage(name) : QIcon();
    };
    options.customButtons.append({QStringLiteral("quillCopy"), icon("icon_copy"), MyUtil::fordit2(QStringLiteral("Copy")),
                                  [c] {
                                      // getPlainText takes a start and a length: a selection from
                                      // 4 to 9 asks for 5 characters. An empty selection leaves
                                      // the clipboard as it was.
                                      const QString selected =
                                          c->getPlainText(c->selectionStart(), c->selectionEnd() - c->selectionStart());
                                      if (!selected.isEmpty())
                                          SpecUtil::clipboardCopy(selected);
                                  },
                                  QStringLiteral("⎘")});
    options.customButtons.append({QStringLiteral("quillCut"), icon("icon_cut"), MyUtil::fordit2(QStringLiteral("Cut")),
                                  [c] {
                                      const int start = c->selectionStart();
                                      const int length = c->selectionEnd() - start;
                                      const QString selected = c->getPlainText(start, length);
                                      if (selected.isEmpty())
                                          return;
                                      // The text is copied before it is removed, since the
                                      // selection is gone after the replacement.
                                      SpecUtil::clipboardCopy(selected);
                                      c->replaceText(start, length, QString(), start);
                                  },
                                  QStringLiteral("✂")});
    // Paste waits for the clipboard, and the note may be closed meanwhile. The weak pointer does
    // not prolong the controller's life, and locking it after the wait shows whether it is still
    // there.
    std::weak_ptr<_MyQuillController> weak = editorController;
    options.customButtons.append(
        {QStringLiteral("quillPaste"), icon("icon_paste"), MyUtil::fordit2(QStringLiteral("Paste")),
         [weak] {
             MyUtil::launch([weak]() -> QCoro::Task<> {
                 const std::optional<QString> pasted = co_await SpecUtil::getClipboardContent();
                 auto controller = weak.lock();
                 if (controller && pasted)
                     controller->pasteText(*pasted);
             });
         },
         QStringLiteral("📋")});
    options.customButtons.append({QStringLiteral("quillSave"), icon("icon_save"), MyUtil::fordit2(QStringLiteral("Save")),
                                  [] { saveNow(); },
                                  QString()});
    return new QuillToolbar(c, std::move(options), parent);
}

ViewWidget* MyBibleDictTextEdit::buildCustomWidget(ViewState* state)
{
    if (!editorController)
        initQuillController();
    // Asked for on each build, even when the column already exists, because initQuillController
    // may have deleted the editor that was in it.
    QuillEditor* editor = getQuillEditor();
    auto* w = ensureWidget<InnerWidget>(state, [&] {
        auto* column = new QWidget;
        column->setObjectName(QStringLiteral("quillEditorColumn"));
        // Without this a child widget does not paint the Window colour set in its palette.
        column->setAutoFillBackground(true);
        QPalette p = column->palette();
        p.setColor(QPalette::Window,
                   LegacyExtensions::toColor(FontProperty::getProgramBackgroundBrighterColor(5)));
        column->setPalette(p);
        auto* box = new QVBoxLayout(column);
        box->setContentsMargins(8, 8, 8, 8);
        return new InnerWidget(column, state, View::MATCH_PARENT, View::MATCH_PARENT);
    });
    QWidget* column = w->readyControl();
    // Adding the editor to the layout also makes the column its parent and so its owner. An editor
    // already there is left alone; without a ready column it stays unparented until a later build.
    if (column && editor->parentWidget() != column)
        column->layout()->addWidget(editor);
    return w;
}
