/*
 * Keeps a column of verse or entry views and answers questions about it in one reading order:
 * getBibleDictTextVector walks direct children and table rows, and the index, verse, mark and copy
 * methods go through its result, so indexes and marks agree. Marks live in the views themselves,
 * as a start and an end position, with -1 for none. Text layout is left to a helper that is made
 * on first use, and only when lazyTextLayout is set. Bible and dictionary taps first have their
 * tooltip text composed, and its outcome decides between a bubble and a short message or a
 * download question.
 */
#include "bible/MyBibleDictLayout.h"

#include "bible/MyBibleDictLayoutInterface2.h"
#include "bible/MyBibleDictLayoutLazy.h"
#include "bible/MyBibleDictText.h"
#include "bible/MyBibleDictTextWidget.h"
#include "bible/MyTextInfo.h"
#include "db/MyDictDb.h"
#include "db/MyDictDbFile.h"
#include "prgutil/MyDbUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyBiblePanelInterface.h"
#include "stackpanel/MyBubbleInterface.h"
#include "stackpanel/MyShellInterface.h"
#include "textstyle/MyDocument.h"
#include "textstyle/MyTextSpan.h"
#include "uiutilandroid/GlobalKey.h"
#include "uiutilandroid/TableLayout.h"
#include "uiutilandroid/TextView.h"
#include "uiutilandroid/ViewWidget.h"
#include "util/MyUtil.h"

#include <climits>
#include <utility>

namespace dictlayout_local {

// Without a registry the count is 0, which displayBibleBubble treats like any number too small to
// look a word up.
int installedDictCount()
{
    MyDbUtil* registry = MyDbUtil::getInstance();
    return registry ? registry->dictCodeV.size() : 0;
}

void stopReadingAndScrolling()
{
    AppUIUtil::stopReading();
    AppUIUtil::stopScroll();
}

void composeToolTip(MyTextInfo& tap) { MyBubbleInterface::instance().composeToolTipText(tap, true); }

void pushBubblePage(const std::shared_ptr<MyTextInfo>& tap, const std::optional<QString>& html)
{
    MyBubbleInterface::instance().showBubble(tap, std::nullopt, html);
}

// The first n characters of both texts (each whole when shorter) equal ignoring case.
bool sameStart(const QString& key, const QString& code)
{
    // The shorter length less three, but at least 1. For "Abraham" and "Abram" n is 5 - 3 = 2, so
    // "Ab" is compared and matches; a word of up to four letters is judged by its first letter
    // alone.
    const int n = qMax(1, int(qMin(code.size(), key.size())) - 3);
    return key.left(n).compare(code.left(n), Qt::CaseInsensitive) == 0;
}

} // namespace dictlayout_local

MyBibleDictLayout::MyBibleDictLayout(std::shared_ptr<MyBibleDictLayoutInterface2> taps, bool bibleLayout)
    : isBibleLayout(bibleLayout), tapInterface(std::move(taps))
{
    key = std::make_shared<GlobalKey>();
}

// Defined here, where MyBibleDictLayoutLazy is a complete type: the header only declares it, and
// the unique_ptr needs the whole type to delete it.
MyBibleDictLayout::~MyBibleDictLayout() noexcept = default;

std::shared_ptr<MyBibleDictLayout> MyBibleDictLayout::fromEmpty() { return std::make_shared<MyBibleDictLayout>(); }

void MyBibleDictLayout::requestLazyLayout()
{
    if (!lazyTextLayout)
        return;
    if (!m_lazyPass)
        m_lazyPass = std::make_unique<MyBibleDictLayoutLazy>(this);
    m_lazyPass->request();
}

void MyBibleDictLayout::requestLazyLayoutScreenFirst()
{
    if (!lazyTextLayout)
        return;
    if (!m_lazyPass)
        m_lazyPass = std::make_unique<MyBibleDictLayoutLazy>(this);
    m_lazyPass->requestScreenFirst();
}

int MyBibleDictLayout::runLazyLayout()
{
    if (!lazyTextLayout)
        return 0;
    if (!m_lazyPass)
        m_lazyPass = std::make_unique<MyBibleDictLayoutLazy>(this);
    return m_lazyPass->run();
}

ViewWidget* MyBibleDictLayout::buildCustomWidget(ViewState* state)
{
    ViewWidget* w = widget();
    // The exchange stands first so that the flag is used up by this build even when the widget is
    // missing or belongs to another state. In those cases the full build below runs, and a promise
    // made by childrenInLine never carries over to a later build.
    if (std::exchange(m_childrenInLine, false) && w && w->state() == state) {
        w->rebuild(false);
        requestLazyLayout();
        return w;
    }
    w = LinearLayout::buildCustomWidget(state);
    // The rebuilt views are measured by estimate until a pass lays them out.
    requestLazyLayout();
    return w;
}

void MyBibleDictLayout::setText(const QString& html, std::shared_ptr<View> below)
{
    auto view = std::make_shared<TextView>();
    view->setTextIsSelectable(false);
    view->textSpanned = MyDocument::fromHtml(html);
    // A notice in place of the text keeps off the window's edges.
    if (!html.isEmpty())
        view->setPadding(10, 10, 10, 10);
    // The old children go first, so the notice replaces whatever was shown; updateWidget comes
    // last, when both new children are in place.
    removeAllViews();
    addView(view);
    if (below)
        addView(std::move(below));
    updateWidget();
}

MyBibleDictLayout::Rows MyBibleDictLayout::getBibleDictTextVector() const
{
    // A direct view without a book above 0 adds no row at all, while a table row is added even
    // when none of its cells qualifies. Empty rows therefore keep their number, which markVerses
    // compares.
    Rows rows;
    for (const auto& child : children) {
        if (auto text = std::dynamic_pointer_cast<MyBibleDictText>(child)) {
            if (text->book > 0)
                rows.add(MyVector<TextPtr>{text});
        } else if (auto table = std::dynamic_pointer_cast<TableLayout>(child)) {
            for (const auto& row : table->rows) {
                MyVector<TextPtr> cells;
                if (row)
                    for (const auto& cell : row->children)
                        if (auto verseText = std::dynamic_pointer_cast<MyBibleDictText>(cell);
                            verseText && verseText->book > 0)
                            cells.add(verseText);
                rows.add(cells);
            }
        }
    }
    return rows;
}

namespace {

// All verse views in reading order: row after row, and within a row cell after cell. The list
// shares ownership of the views.
QList<MyBibleDictLayout::TextPtr> flatVerses(const MyBibleDictLayout& layout)
{
    QList<MyBibleDictLayout::TextPtr> views;
    for (const auto& row : layout.getBibleDictTextVector())
        for (const auto& v : row)
            views.append(v);
    return views;
}

// Callers set a mark on each view whenever a range changes, so the early return spares the
// untouched views a repaint. Without a widget the range is just stored.
void setMark(MyBibleDictText& view, int start, int end)
{
    if (view.markStart == start && view.markEnd == end)
        return;
    view.markStart = start;
    view.markEnd = end;
    if (ViewWidget* w = view.widget())
        w->update();
}

} // namespace

void MyBibleDictLayout::markVerses(const MyBibleDictText* from, int fromPos, const MyBibleDictText* to, int toPos)
{
    // Each view with its row and its column (its place among the views of its row).
    struct Place {
        TextPtr view;
        int row;
        int column;
    };
    QList<Place> places;
    int r = 0;
    for (const auto& row : getBibleDictTextVector()) {
        int c = 0;
        for (const auto& view : row)
            places.append(Place{view, r, c++});
        ++r;
    }
    // Flat places of the two ends in reading order; -1 means the view is not in the layout.
    int a = -1;
    int b = -1;
    for (int i = 0; i < places.size(); ++i) {
        if (places[i].view.get() == from)
            a = i;
        if (places[i].view.get() == to)
            b = i;
    }
    // An end that is no longer listed, for example after the layout was filled anew, gives no
    // usable range, so the old marks go too.
    if (a < 0 || b < 0) {
        clearMarks();
        return;
    }
    // Puts the ends in reading order. A drag upwards from place 5, position 12, to place 3,
    // position 4, becomes 3 at 4 up to 5 at 12; inside one view only the positions decide.
    if (a > b || (a == b && fromPos > toPos)) {
        std::swap(a, b);
        std::swap(fromPos, toPos);
    }
    // A drag down one column of translations side by side marks that column alone.
    const bool oneColumn = places[a].row != places[b].row && places[a].column == places[b].column;
    // With two columns, a drag from row 0 to row 2 in the second column spans places 1 to 5 but
    // marks only 1, 3 and 5. The first view is marked from fromPos and the last up to toPos; those
    // between are marked whole. INT_MAX stands for the end of the text, so no length is needed
    // here, even for a text not made yet.
    for (int i = 0; i < places.size(); ++i) {
        MyBibleDictText& view = *places[i].view;
        if (i < a || i > b || (oneColumn && places[i].column != places[a].column))
            setMark(view, -1, -1);
        else
            setMark(view, i == a ? fromPos : 0, i == b ? toPos : INT_MAX);
    }
}

void MyBibleDictLayout::markAllVerses()
{
    for (const auto& v : flatVerses(*this))
        setMark(*v, 0, INT_MAX);
}

bool MyBibleDictLayout::clearMarks()
{
    bool any = false;
    for (const auto& v : flatVerses(*this)) {
        // Asked before setMark takes the mark away, or the result would be false each time.
        any = any || v->isMarked();
        setMark(*v, -1, -1);
    }
    return any;
}

bool MyBibleDictLayout::clearSelections()
{
    bool any = clearMarks();
    // clearSelection stands left of the || so that it runs for each view, even after an earlier
    // one has already made the result true.
    for (const auto& v : flatVerses(*this))
        if (auto* w = qobject_cast<MyBibleDictTextWidget*>(v->widget()))
            any = w->clearSelection() || any;
    return any;
}

bool MyBibleDictLayout::hasMarks() const
{
    for (const auto& v : flatVerses(*this))
        if (v->isMarked())
            return true;
    return false;
}

QString MyBibleDictLayout::markedText() const
{
    QStringList lines;
    for (const auto& v : flatVerses(*this)) {
        if (!v->isMarked())
            continue;
        // A view can be marked while its text is still pending. The text is made now, before its
        // length is read, or the verse would be missing from the copy.
        v->ensureText();
        const QString plain = v->textSpanned ? v->textSpanned->toPlainText() : v->text.value_or(QString());
        // Cuts an open end to the real length: a mark from 5 to INT_MAX in a text of 20 characters
        // copies 5 to 20. A mark that starts at or after the end is skipped below.
        const int end = qMin(v->markEnd, int(plain.size()));
        if (v->markStart >= end)
            continue;
        QString line = v->textSpanned ? v->textSpanned->copyText(v->markStart, end) : plain.mid(v->markStart, end - v->markStart);
        // A verse's document ends its last paragraph with a break: one line a verse.
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QChar::ParagraphSeparator))
            line.chop(1);
        if (!line.isEmpty())
            lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

// Counts on across rows: with rows of two and three views, index 3 is the second view of the
// second row. getBibleDictTextIndex counts the same way, so the two are inverses as long as the
// children stay the same.
MyBibleDictLayout::TextPtr MyBibleDictLayout::getBibleDictTextFromIndex(int index) const
{
    if (index < 0)
        return nullptr;
    int i = 0;
    for (const auto& row : getBibleDictTextVector())
        for (const auto& view : row)
            if (i++ == index)
                return view;
    return nullptr;
}

int MyBibleDictLayout::getBibleDictTextIndex(const MyBibleDictText* view) const
{
    if (!view)
        return -1;
    int i = 0;
    for (const auto& row : getBibleDictTextVector())
        for (const auto& v : row) {
            if (v.get() == view)
                return i;
            ++i;
        }
    return -1;
}

MyBibleDictLayout::TextPtr MyBibleDictLayout::getBibleDictTextFromVerse(int book, int chapter, int verse,
                                                                        const QString& moduleCode, int occurrence) const
{
    // The occurrence test comes last in the condition, so it counts down only on a full match.
    // With occurrence 1 the first matching view lowers it to 0 and the second is returned; too
    // high a number gives null.
    for (const auto& row : getBibleDictTextVector())
        for (const auto& v : row)
            if (v->book == book && v->chapter == chapter && v->verse == verse &&
                (moduleCode.isNull() || v->moduleCode == moduleCode) && occurrence-- == 0)
                return v;
    return nullptr;
}

MyBibleDictLayout::TextPtr MyBibleDictLayout::getBibleDictText() const
{
    int index = 0;
    // The panel's index is not checked here: a negative or too large one gives null from the
    // lookup below.
    if (isBibleLayout)
        index = MyBiblePanelInterface::instance().currentViewIndex();
    return getBibleDictTextFromIndex(index);
}

QString MyBibleDictLayout::emptyBubbleMessage(const MyTextInfo& tap)
{
    const std::optional<QString> key = tap.getFirstTooltipKey();
    if (!key)
        return QString();
    QString suffix;
    const auto db = tap.getFirstTooltipDb();
    if (tap.isDictTooltip() && db) {
        if (auto file = std::dynamic_pointer_cast<MyDictDbFile>(db)) {
            QString nearest;
            const int row = file->lookupDictID(*key, true, false);
            if (row >= 0) {
                const QString code = file->getDictLookupCodeStr(row);
                if (dictlayout_local::sameStart(*key, code)) {
                    nearest = QStringLiteral("   ") + code + QStringLiteral("??");
                } else if (row > 0) {
                    const QString previous = file->getDictLookupCodeStr(row - 1);
                    if (dictlayout_local::sameStart(*key, previous))
                        nearest = QStringLiteral("   ") + previous + QStringLiteral("??");
                }
            }
            suffix = nearest + QStringLiteral("   /") + file->getDictModuleCode();
        } else if (auto dict = std::dynamic_pointer_cast<MyDictDb>(db)) {
            suffix = QStringLiteral("   /") + dict->getDictModuleCode();
        }
    }
    return QStringLiteral("<") + *key + QStringLiteral(">") + suffix;
}

void MyBibleDictLayout::displayBibleBubble(const std::shared_ptr<MyTextInfo>& tap)
{
    if (!tap)
        return;
    dictlayout_local::stopReadingAndScrolling();
    dictlayout_local::composeToolTip(*tap);
    // A Strong number or verse number still shows its bubble when there is
    // a text for it, however few dictionaries are installed.
    if (tap->getTooltipStr() && !tap->getTooltipStr()->isEmpty()) {
        dictlayout_local::pushBubblePage(tap, tap->getTooltipStr());
        return;
    }
    // With two dictionaries or fewer the user is asked to download more; from three on, a message
    // names the key that was looked up.
    if (dictlayout_local::installedDictCount() <= 2) {
        MyShellInterface::instance().askToDownload(QStringLiteral("DICT"));
        return;
    }
    // Empty when the tap has no tooltip key, and then nothing is shown.
    const QString message = emptyBubbleMessage(*tap);
    if (!message.isEmpty())
        MyShellInterface::instance().toast(message);
}

void MyBibleDictLayout::displayDictBubble(const std::shared_ptr<MyTextInfo>& tap)
{
    if (!tap)
        return;
    dictlayout_local::stopReadingAndScrolling();
    dictlayout_local::composeToolTip(*tap);
    // An entry tap never leads to the download question: a missing text is answered with the key
    // alone, as "<love>", or "<?>" when the tap has no key.
    if (!tap->getTooltipStr() || tap->getTooltipStr()->isEmpty()) {
        MyShellInterface::instance().toast(
            QStringLiteral("<") + tap->getFirstTooltipKey().value_or(QStringLiteral("?")) + QStringLiteral(">"));
        return;
    }
    dictlayout_local::pushBubblePage(tap, tap->getTooltipStr());
}

void MyBibleDictLayout::displayObjBubble(const std::shared_ptr<MyTextInfo>& tap)
{
    // A bubble of this kind needs at least two source objects. No tooltip text is composed for it,
    // so the bubble is handed the tap without HTML.
    if (!tap || tap->getSourceObjV().size() < 2)
        return;
    dictlayout_local::stopReadingAndScrolling();
    dictlayout_local::pushBubblePage(tap, std::nullopt);
}
