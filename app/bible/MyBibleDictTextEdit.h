#pragma once

#include "bible/MyBibleDictText.h"
#include "bible/QuillController.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class FocusNode;
class MyBibleDictLayout;
class MyDocument;
class QuillEditor;
class QuillToolbar;
class ScrollController;
class _MyQuillController;

/// The editable view of one entry of a user database (a note): the entry's
/// HTML loaded into the rich-text editor, a toolbar, and the changed flag
/// set by every change of the text or its format.
class MyBibleDictTextEdit : public MyBibleDictText {
public:
    MyBibleDictTextEdit(const std::shared_ptr<MyBibleDictLayout>& layout, std::shared_ptr<MyDocument> document,
                        int rowID, const QString& moduleCode);
    ~MyBibleDictTextEdit() noexcept override;

    /// Null until initQuillController.
    std::shared_ptr<_MyQuillController> editorController;
    std::unique_ptr<FocusNode> editorFocusNode;
    std::shared_ptr<ScrollController> editorScrollController;
    /// The entry as the sub-panel formatted it; none until it is set.
    std::optional<QString> entryHtml;

    /// Loads entryHtml ("*NO HTML DATA*" when none) into a new document.
    void initQuillController();
    ViewWidget* buildCustomWidget(ViewState* state) override;
    /// The editor control on the controller, made on the first call and
    /// owned by the view's widget.
    QuillEditor* getQuillEditor();
    /// A new toolbar on the controller, owned by the caller.
    QuillToolbar* getQuillToolbar(QWidget* parent = nullptr);
    void setMyEditable();
    /// The editor takes the keyboard focus once it shows (an entry the user opened).
    void focusEditorWhenShown();

    /// The document as operations for saving.
    QList<QuillController::Operation> getOperations() const;
    /// The operations now in the entry's row: clears the changed mark, which
    /// goes again whenever the edited document comes back to them (undo).
    void setStored(const QList<QuillController::Operation>& operations);

private:
    void checkStillChanged();

    QPointer<QuillEditor> m_editor;
    QList<QuillController::Operation> m_stored;
    bool m_checkPending = false;
    // Checks posted after a change find out whether the view is gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    bool m_focusWhenShown = false;
};
