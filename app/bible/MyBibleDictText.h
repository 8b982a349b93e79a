#pragma once

#include "bible/VerseParam.h"
#include "textstyle/SimpleAttributeSet.h"
#include "uiutilandroid/TextView.h"

#include <QString>

#include <memory>
#include <optional>

class MyBibleDictLayout;
class MyBibleDictTextUtil;
class MyDocument;
class MyMenuItem;

/// Makes the documents of views whose text is made only when first needed.
class MyBibleDictTextSource {
public:
    virtual ~MyBibleDictTextSource() = default;
    /// Gives the views still waiting for this item their documents.
    virtual void makeText(int item) = 0;
};

/// The read-only text view of one verse of one translation, or of one
/// dictionary, commentary, e-book or note entry: shows the span text of a
/// styled document, knows what it shows, and reports its gestures to its
/// layout. Its text is laid out only when it is measured or painted.
class MyBibleDictText : public TextView {
public:
    MyBibleDictText();
    ~MyBibleDictText() noexcept override;

    /// A verse view; the document may be none (the blank line after a chapter).
    static std::shared_ptr<MyBibleDictText> fromBible(const std::shared_ptr<MyBibleDictLayout>& layout,
                                                      std::shared_ptr<MyDocument> document, const QString& moduleCode,
                                                      int book, int chapter, int verse);
    /// An entry view.
    static std::shared_ptr<MyBibleDictText> fromDict(const std::shared_ptr<MyBibleDictLayout>& layout,
                                                     std::shared_ptr<MyDocument> document, int rowID,
                                                     const QString& moduleCode, bool isEditable);
    /// A view with the defaults only: no layout, no tap handler, no document.
    static std::shared_ptr<MyBibleDictText> fromEmpty();
    /// Makes this view show another verse as fromBible would, in the same
    /// layout and keeping its widget.
    void reuseForBible(std::shared_ptr<MyDocument> document, const QString& moduleCode, int book, int chapter,
                       int verse);

    /// Held weakly: the layout holds its views.
    std::weak_ptr<MyBibleDictLayout> myBibleDictLayout;
    std::shared_ptr<MyBibleDictTextUtil> myBibleDictTextUtil;
    bool isBible = false;
    bool isEditable = false;
    int book = 0;
    int chapter = 0;
    int verse = 0;
    int rowID = 0;
    /// Null when the view shows no module text.
    QString moduleCode;
    bool isEditor = false;
    bool changed = false;
    std::shared_ptr<MyMenuItem> lastPopupMenu;
    /// ARGB; none while unset.
    std::optional<quint32> myDefaultTextColor;
    /// ARGB; -1 while unset.
    qint64 myBackgroundColor = -1;
    /// The part shown selected by a drag across verses or by select-all:
    /// [markStart, markEnd), the end clipped to the text; -1 while none.
    int markStart = -1;
    int markEnd = -1;
    bool isMarked() const { return markStart >= 0 && markEnd > markStart; }

    std::shared_ptr<MyBibleDictLayout> getLayout() const { return myBibleDictLayout.lock(); }

    /// The text is made by the source when it is first needed (shown, laid
    /// out, tapped or read); until then the view is measured as about
    /// estimatedLength characters long. Showing a document drops it.
    void setPendingText(std::shared_ptr<MyBibleDictTextSource> source, int item, int estimatedLength);
    bool isTextPending() const { return m_pendingSource != nullptr; }
    bool isTextPendingFor(const MyBibleDictTextSource* source, int item) const
    {
        return m_pendingSource.get() == source && m_pendingItem == item;
    }
    int pendingTextLength() const { return m_pendingLength; }
    /// Makes a pending text now; false when none was pending. A failure is
    /// reported and leaves the view empty.
    bool ensureText();
    /// Shows a document made late for this view, as myInit at its making would have.
    void showLateText(std::shared_ptr<MyDocument> document);

    /// Shows the document (when given) and takes its colours, size and family.
    void myInit(std::shared_ptr<MyDocument> document);
    void loadMySize(const std::shared_ptr<MyDocument>& document);
    void loadMyFontName(const std::shared_ptr<MyDocument>& document);
    void setMyDefaultTextColor(quint32 colour);

    /// The styled document behind the span text, or none.
    std::shared_ptr<MyDocument> getMyDocument() const;
    /// The semantic attributes of [start, end] of a document.
    static SimpleAttributeSet getSimpleAttributeSet2(const MyDocument* document, int start, int end);
    static SimpleAttributeSet getSimpleAttributeSet2(const std::shared_ptr<MyDocument>& document, int start, int end)
    {
        return getSimpleAttributeSet2(document.get(), start, end);
    }
    /// The verse at a character offset; the view's own verse when none is marked before it.
    VerseParam getVerseAtPos(int position) const;

    void setChanged(bool value, bool force = false);

    /// Builds and shows the word menu.
    virtual void onCreateContextMenu();
    /// Asks the layout's menu interface for its items; false.
    bool beforeCreateDefaultPopupMenu();
    std::shared_ptr<MyMenuItem> addNewMenuItemToLastMenu();

    ViewWidget* buildCustomWidget(ViewState* state) override;
    QString toString() const;

    /// The gesture entry points of the widget; each records this view as the
    /// layout's last touched one first. A double tap and a secondary-button
    /// tap come from the widget, a tap and a long press through onTap and
    /// onLongPress.
    void handleSingleTap();
    void handleLongPress();
    void handleDoubleTap();

private:
    std::shared_ptr<MyBibleDictText> self();

    std::shared_ptr<MyBibleDictTextSource> m_pendingSource;
    int m_pendingItem = -1;
    int m_pendingLength = 0;
};
