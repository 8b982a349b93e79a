/*
 * Shows one verse or one dictionary entry, whose text may be there from the start or come later.
 * The factories, reuseForBible and showLateText all go through myInit, which settles colours,
 * size, font and text. A pending view holds a source and an estimated length until ensureText has
 * the source make the text; reading the document and handling a gesture both trigger this.
 * Gestures are then passed to the owner through the layout, which remembers this view as the last
 * touched one.
 */
#include "bible/MyBibleDictText.h"

#include "bible/MyBibleDictLayout.h"
#include "bible/MyBibleDictLayoutInterface2.h"
#include "bible/MyBibleDictTextPopupMenuInterface.h"
#include "bible/MyBibleDictTextUtil.h"
#include "bible/MyBibleDictTextWidget.h"
#include "bible/MyTextInfo.h"
#include "db/MyBibleDb.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyBookUtil.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyDictPanelInterface.h"
#include "textstyle/MyDocument.h"
#include "textstyle/MyTextSpan.h"
#include "uiutil/MyMenuItem.h"
#include "uiutilandroid/GlobalKey.h"
#include "util/LegacyExtensions.h"
#include "util/MyUtil.h"


MyBibleDictText::MyBibleDictText() = default;
MyBibleDictText::~MyBibleDictText() noexcept = default;

// Works only for a view already owned by a shared_ptr, as the factories create it; otherwise
// shared_from_this throws.
std::shared_ptr<MyBibleDictText> MyBibleDictText::self()
{
    return std::static_pointer_cast<MyBibleDictText>(shared_from_this());
}

std::shared_ptr<MyBibleDictText> MyBibleDictText::fromBible(const std::shared_ptr<MyBibleDictLayout>& layout,
                                                            std::shared_ptr<MyDocument> document,
                                                            const QString& moduleCode, int book, int chapter, int verse)
{
    auto view = std::make_shared<MyBibleDictText>();
    view->myBibleDictLayout = layout;
    view->isBible = true;
    view->moduleCode = moduleCode;
    view->book = book;
    view->chapter = chapter;
    view->verse = verse;
    view->key = std::make_shared<GlobalKey>();
    // Comes after isBible is set, because loadMyFontName picks the font setting by it.
    view->myInit(std::move(document));
    return view;
}

std::shared_ptr<MyBibleDictText> MyBibleDictText::fromDict(const std::shared_ptr<MyBibleDictLayout>& layout,
                                                           std::shared_ptr<MyDocument> document, int rowID,
                                                           const QString& moduleCode, bool isEditable)
{
    auto view = std::make_shared<MyBibleDictText>();
    view->myBibleDictLayout = layout;
    view->isBible = false;
    view->isEditable = isEditable;
    // An entry is one text: it shows its own selection, as the verses show theirs.
    view->withSelection = true;
    view->rowID = rowID;
    view->moduleCode = moduleCode;
    view->key = std::make_shared<GlobalKey>();
    view->myInit(std::move(document));
    return view;
}

// Skips myInit, so the view has no colours, font or helper from it; beforeCreateDefaultPopupMenu
// checks for the missing helper.
std::shared_ptr<MyBibleDictText> MyBibleDictText::fromEmpty() { return std::make_shared<MyBibleDictText>(); }

void MyBibleDictText::reuseForBible(std::shared_ptr<MyDocument> document, const QString& code, int bookValue,
                                    int chapterValue, int verseValue)
{
    isBible = true;
    isEditable = false;
    isEditor = false;
    changed = false;
    rowID = 0;
    moduleCode = code;
    book = bookValue;
    chapter = chapterValue;
    verse = verseValue;
    lastPopupMenu.reset();
    // myInit fills in the program's colours only where none is set, so without these resets the
    // new verse would keep the colours of the one shown before.
    myDefaultTextColor.reset();
    myBackgroundColor = -1;
    backgroundColor.reset();
    textSpanned.reset();
    text.reset();
    selectionStart.reset();
    selectionEnd.reset();
    // Marks and selections are positions in the old text and mean nothing in the new one.
    markStart = markEnd = -1;
    // An existing key is kept, so the reused view retains its identity.
    if (!key)
        key = std::make_shared<GlobalKey>();
    myInit(std::move(document));
}

void MyBibleDictText::setPendingText(std::shared_ptr<MyBibleDictTextSource> source, int item, int estimatedLength)
{
    m_pendingSource = std::move(source);
    m_pendingItem = item;
    // A negative estimate counts as 0. Text the view already has is not cleared here.
    m_pendingLength = qMax(0, estimatedLength);
    updateWidget();
}

bool MyBibleDictText::ensureText()
{
    if (!m_pendingSource)
        return false;
    // Held: making the text may drop the source's last other owner.
    const auto source = m_pendingSource;
    try {
        source->makeText(m_pendingItem);
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
    // A source that delivered through showLateText has been cleared by myInit. If the same one is
    // still here, it failed or made nothing, and is dropped so that it is not asked again and
    // again. A different source was set meanwhile and stays pending.
    if (m_pendingSource == source) {
        m_pendingSource.reset();
        updateWidget();
    }
    // Tells that a text was pending, not that making it succeeded.
    return true;
}

// Unlike reuseForBible, this keeps the verse, the marks and the selection: the view still stands
// for the same verse and only receives its text. The colours are reset so that those of the
// document can take effect.
void MyBibleDictText::showLateText(std::shared_ptr<MyDocument> document)
{
    myDefaultTextColor.reset();
    myBackgroundColor = -1;
    backgroundColor.reset();
    myInit(std::move(document));
    updateWidget();
}

void MyBibleDictText::myInit(std::shared_ptr<MyDocument> document)
{
    // Cleared first: this is how ensureText learns that the text has arrived.
    m_pendingSource.reset();
    myBibleDictTextUtil = std::make_shared<MyBibleDictTextUtil>(this);
    if (document) {
        if (document->color != -1)
            myDefaultTextColor = quint32(document->color);
        if (document->backgroundColor != -1)
            myBackgroundColor = document->backgroundColor;
    }
    // A colour from the document comes first, then one already set on the view, and the program's
    // colour last.
    if (!myDefaultTextColor)
        myDefaultTextColor = FontProperty::getProgramForeground();
    if (myBackgroundColor == -1)
        myBackgroundColor = FontProperty::getProgramBackground();
    textColor = LegacyExtensions::toColor(*myDefaultTextColor);
    // By day backgroundColor is left alone and the value stays in myBackgroundColor only.
    if (SpecUtil::isNightMode())
        backgroundColor = LegacyExtensions::toColor(quint32(myBackgroundColor));
    setPadding(4, 0, 4, 0);
    loadMySize(document);
    loadMyFontName(document);
    // Without a document, a text the view already has remains.
    if (document)
        textSpanned = document->getSpannableText();
    setTextIsSelectable(true);
}

void MyBibleDictText::loadMySize(const std::shared_ptr<MyDocument>& document)
{
    int size = -1;
    if (document && document->fontSize != -1)
        size = document->fontSize;
    else
        size = FontProperty::getFontSize();
    // When neither the document nor the settings give a size, textSize keeps its value.
    if (size != -1)
        textSize = size;
}

void MyBibleDictText::loadMyFontName(const std::shared_ptr<MyDocument>& document)
{
    // Candidates in order of preference: the document's own font, the one set for Bible or
    // dictionary text, then Serif. The first that getFont can supply is used; if none can be
    // supplied, typeface stays as it is.
    QStringList names;
    if (document && !document->defaultFontFamily.isEmpty())
        names << document->defaultFontFamily;
    names << FontProperty::getFontName(isBible ? QStringLiteral("BIBLE") : QStringLiteral("DICT_DESCRIPTION"),
                                       QStringLiteral(""));
    names << QStringLiteral("Serif");
    for (const QString& name : names) {
        if (name.isEmpty())
            continue;
        if (auto face = MyDocument::getFont(name)) {
            typeface = face->toFont();
            return;
        }
    }
}

void MyBibleDictText::setMyDefaultTextColor(quint32 colour)
{
    myDefaultTextColor = colour;
    textColor = LegacyExtensions::toColor(colour);
    updateWidget();
}

std::shared_ptr<MyDocument> MyBibleDictText::getMyDocument() const
{
    // Whoever reads the text gets it, made or not.
    if (m_pendingSource)
        const_cast<MyBibleDictText*>(this)->ensureText();
    // Only a MyTextSpan carries a document; a view with plain text or none gives null.
    if (auto span = std::dynamic_pointer_cast<const MyTextSpan>(textSpanned))
        return span->myDocument;
    return nullptr;
}

SimpleAttributeSet MyBibleDictText::getSimpleAttributeSet2(const MyDocument* document, int start, int end)
{
    SimpleAttributeSet set;
    if (!document)
        return set;
    for (const MySpanDocument& range : document->mySpanV) {
        // Range ends are exclusive. Asking for 2 to 10 takes a range 0 to 5, which covers the
        // start, and 3 to 8, which lies inside, but not 6 to 12. With start equal to end, as
        // getVerseAtPos asks, it takes the ranges around that one position.
        const bool covers = range.start <= start && start < range.end;
        const bool inside = range.start >= start && range.end <= end;
        if (covers || inside)
            set.addAttribute(range.key, range.value);
    }
    return set;
}

VerseParam MyBibleDictText::getVerseAtPos(int position) const
{
    const VerseParam fallback(book, chapter, verse);
    const auto document = getMyDocument();
    if (!document)
        return fallback;
    const auto layout = getLayout();
    const bool inBubble = isBible && layout && layout->isForBubbleDialog;
    // Walks back to the nearest verse attribute at or before the position. With attributes at 0 to
    // 3 and 40 to 43, position 60 finds the second at 42. When none is found, or the position is
    // negative, the view's own verse is the answer.
    for (int p = position; p >= 0; --p) {
        const SimpleAttributeSet set = getSimpleAttributeSet2(document.get(), p, p);
        const MyVector<QString> bibleV = MyBibleDictTextUtil::getMyAttributeTexts(&set, QStringLiteral("BIBLE"));
        if (!bibleV.empty()) {
            auto db = std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(bibleV.get(0)));
            if (!db)
                return fallback;
            QString rowText = bibleV.size() > 1 ? bibleV.get(1) : QString();
            // Only the part before the first semicolon is used: "123;130" looks up row 123.
            const int semi = rowText.indexOf(QLatin1Char(';'));
            if (semi >= 0)
                rowText = rowText.left(semi);
            VerseParam found = db->getVerseParam(MyUtil::stringToInt(rowText));
            return VerseParam(found.book, found.chapter, found.verse, db->getBibleModuleCode());
        }
        // Inside a Bible bubble a reference also names the verse. At each position the BIBLE
        // attribute is tried before it.
        if (inBubble) {
            const MyVector<QString> refV = MyBibleDictTextUtil::getMyAttributeTexts(&set, QStringLiteral("BIBLEREF"));
            if (!refV.empty()) {
                VerseParam ref;
                ref.setVerseParamInternalString(refV.get(0), true);
                return ref;
            }
        }
    }
    return fallback;
}

void MyBibleDictText::setChanged(bool value, bool force)
{
    // Compared before the new value is stored. With force the panel is told even when nothing
    // differs.
    const bool differs = changed != value;
    changed = value;
    if (!differs && !force)
        return;
    const auto layout = getLayout();
    if (!layout)
        return;
    auto panel = layout->dictItemSubPanel.lock();
    if (!panel)
        return;
    // The closure holds the panel by shared pointer, so it stays alive until the posted call has
    // run.
    MyUtil::post([panel] {
        try {
            MyDictPanelInterface::instance().notifyEditTextChanged(panel);
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    });
}

void MyBibleDictText::onCreateContextMenu()
{
    const auto layout = getLayout();
    if (layout && layout->isForBubbleDialog)
        return;
    try {
        AppUIUtil::stopReading();
        AppUIUtil::closeHighlight();
        AppUIUtil::stopScroll();
        // A fresh menu each time, so that items of the previous one do not come back.
        lastPopupMenu = std::make_shared<MyMenuItem>();
        // Caught separately, so that a failure while items are added still lets the menu open with
        // those added before it.
        try {
            beforeCreateDefaultPopupMenu();
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
        lastPopupMenu->title = MyBookUtil::getBookVerseName(book, chapter, verse);
        lastPopupMenu->show();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

bool MyBibleDictText::beforeCreateDefaultPopupMenu()
{
    if (!myBibleDictTextUtil)
        return false;
    const auto tap = myBibleDictTextUtil->getMyTextInfo();
    // Over Bible text the tap must name a verse other than -1 before items are asked for; a
    // dictionary entry has no such condition.
    const bool wanted = !isBible || (tap->getVerseParam() && tap->getVerseParam()->verse != -1);
    const auto layout = getLayout();
    if (!wanted || !layout)
        return false;
    if (auto menu = layout->popupMenuInterface.lock())
        menu->beforeCreateDefaultPopupMenu(*this, tap);
    return false;
}

std::shared_ptr<MyMenuItem> MyBibleDictText::addNewMenuItemToLastMenu()
{
    // Lets items be added even when no context menu has been started.
    if (!lastPopupMenu)
        lastPopupMenu = std::make_shared<MyMenuItem>();
    return lastPopupMenu->addMenuItem();
}

void MyBibleDictText::handleSingleTap()
{
    // Comes first, so that the owner's callback finds the real text and not an estimate.
    ensureText();
    const auto layout = getLayout();
    if (!layout)
        return;
    // Set before the callback, which receives only the layout and can find the touched view
    // through this field.
    layout->lastTouchedText = self();
    if (layout->tapInterface)
        layout->tapInterface->onSingleTapConfirmed(layout);
}

// Keeps the order of handleSingleTap: make the text, remember the view, then call the owner.
// handleDoubleTap does likewise.
void MyBibleDictText::handleLongPress()
{
    ensureText();
    const auto layout = getLayout();
    if (!layout)
        return;
    layout->lastTouchedText = self();
    if (layout->tapInterface)
        layout->tapInterface->onLongPress(layout);
}

void MyBibleDictText::handleDoubleTap()
{
    ensureText();
    const auto layout = getLayout();
    if (!layout)
        return;
    layout->lastTouchedText = self();
    if (layout->tapInterface)
        layout->tapInterface->onDoubleTap(layout);
}

ViewWidget* MyBibleDictText::buildCustomWidget(ViewState* state)
{
    // The view stores these closures itself, so a shared pointer in them would form a cycle and
    // the view would never be freed.
    std::weak_ptr<MyBibleDictText> weak = self();
    onTap = [weak] {
        if (auto v = weak.lock())
            v->handleSingleTap();
    };
    onLongPress = [weak] {
        if (auto v = weak.lock())
            v->handleLongPress();
    };
    // The widget itself reports double taps and secondary-button taps.
    return ensureWidget<MyBibleDictTextWidget>(state, [&] { return new MyBibleDictTextWidget(state, this); });
}

QString MyBibleDictText::toString() const
{
    return QStringLiteral("MyBibleDictText  isBible:%1  rowID:%2  book:%3  chapter:%4  verse:%5 ")
        .arg(isBible ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(rowID)
        .arg(book)
        .arg(chapter)
        .arg(verse);
}
