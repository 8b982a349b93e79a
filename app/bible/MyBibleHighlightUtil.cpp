/*
 * Marks words, ranges or whole verses of the reading view with one of five highlight kinds. A
 * first pop-up chooses the kind, then a bar stays open to hold the click mode and, for the colour
 * kinds, the swatch. A tap arrives through HighlightToolServices, is widened or turned into a
 * whole verse in setHighlight, and is stored by setHighlight2 in word positions. Text positions on
 * screen differ from stored ones by the verse label and the marks shown between words, and
 * convertHighlightSelectionToWordPos bridges the two. The last stretch stored is remembered, so
 * that a second tap in the same verse can offer to fill the gap between them.
 */
#include "bible/MyBibleHighlightUtil.h"

#include "bible/MyBibleDictLayout.h"
#include "bible/MyBibleDictText.h"
#include "bible/MyBiblePanelUtil.h"
#include "bible/MyQuickActionItemView.h"
#include "bible/MyQuickPopupWindow.h"
#include "bible/MyStackBibleSubPanel.h"
#include "db/MyBibleDb.h"
#include "db/MyDictDbSQL.h"
#include "highlight/MyHighlight.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/PlatformUtil.h"
#include "search/MySearching.h"
#include "stackpanel/MyHighlightToolInterface.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyStackMainPanel.h"
#include "stackpanel/MyStackMainStatefulWidget.h"
#include "textstyle/MyDocument.h"
#include "uiutil/MyBuildContext.h"
#include "uiutil/MyColorSamplesDialog.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutil/MyToolBarManager.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/PopupWindow.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/TextView.h"
#include "uiutilandroid/ViewState.h"
#include "util/LegacyExtensions.h"
#include "util/MyReturnInteger.h"
#include "util/MyUtil.h"

#include <QFontMetrics>

#include <algorithm>
#include <functional>

namespace biblehighlight_detail {

/// The pop-up's own screen state: it rebuilds only the toolbar.
class HighlightPopupState : public ViewState {};

/// The search separators and the embedded verse label (U+FFFC), which must
/// not join the first word of the verse.
const QString& separators()
{
    // Built on the first call and kept for the rest of the run, so delimiters that change later
    // are not picked up here.
    static const QString text = MySearching::initSearchDelimsStr() + QChar(0xFFFC);
    return text;
}

bool isSeparator(QChar c) { return separators().contains(c); }

/// The line over the bar that says what to click: its text size and height in pixels.
constexpr int kHintTextSize = 13;
constexpr int kHintHeight = 18;

} // namespace biblehighlight_detail

namespace bhd = biblehighlight_detail;

// The panel is used without a null check throughout, so it must be non-null and outlive this
// object. Both colour buttons start as placeholders without a place on any bar, until
// openHighlightPopupWindow replaces the one its kind needs.
MyBibleHighlightUtil::MyBibleHighlightUtil(MyStackBibleSubPanel* subPanel)
    : myBibleSubPanel(subPanel), backgroundColorButton(std::make_shared<MyToolBarColorButton>()),
      foregroundColorButton(std::make_shared<MyToolBarColorButton>())
{
}

MyBibleHighlightUtil::~MyBibleHighlightUtil() noexcept
{
    if (popupWindow)
        popupWindow->dismiss();
}

// Null when there is no Bible sub-panel. The raw pointer belongs to the panel, so look it up again
// for each use instead of keeping it.
MyBibleHighlightUtil* MyBibleHighlightUtil::ofBiblePanel()
{
    auto sub = MyStackBibleSubPanel::ofBiblePanel();
    return sub ? sub->myHighlightUtil.get() : nullptr;
}

// ---------------------------------------------------------------- pop-ups

void MyBibleHighlightUtil::operation_BIBLE_HIGHLIGHT_POPUP()
{
    const auto view = myBibleSubPanel->readingLayout->getBibleDictText();
    if (!view)
        return;
    auto popup = std::make_shared<MyQuickPopupWindow>();
    // The items' click handlers hold the pop-up weakly, because the pop-up owns the items and a
    // strong reference would make a cycle that keeps both alive.
    std::weak_ptr<MyQuickPopupWindow> weakPopup = popup;
    // The handlers capture a plain this as well as a weak reference to m_life, which expires when
    // this object is destroyed. Each tests it before touching a member, as a pop-up or dialog can
    // outlive the tool.
    std::weak_ptr<int> life = m_life;
    struct Kind {
        const char* label;
        QIcon (*icon)(View*);
    };
    // The order is significant: the kind number is the index plus one, so Background_color is 1
    // and Underline is 5. openHighlightPopupWindow tells the colour kinds from the others by the
    // numbers 1 and 2. A null icon stands for the bold one, which is fetched by a call without a
    // view.
    const Kind kinds[] = {
        {"Background_color", &SpecUtil::getBackgroundColorIcon},
        {"Foreground_color", &SpecUtil::getForegroundColorIcon},
        {"Bold", nullptr},
        {"Italic", &SpecUtil::getFontItalicIcon},
        {"Underline", &SpecUtil::getFontUnderlineIcon},
    };
    for (int i = 0; i < 5; ++i) {
        const int kind = i + 1;
        auto item = std::make_shared<MyQuickActionItemView>();
        item->tooltipText = MyUtil::fordit2(kinds[i].label);
        const QIcon base = kinds[i].icon ? kinds[i].icon(item.get()) : SpecUtil::getFontBoldIcon();
        item->image = SpecUtil::getColorizedIcon(base, item.get());
        item->onClickListener = [this, life, weakPopup, kind] {
            if (auto p = weakPopup.lock())
                p->dismiss();
            if (life.expired())
                return;
            MyUtil::runGuarded([&] { openHighlightPopupWindow(myBibleSubPanel->mainPanel->state, kind); });
        };
        popup->actionItemList.add(item);
    }
    // The member keeps the pop-up alive after this method returns, since the handlers hold it
    // weakly.
    m_kindPopup = popup;
    // The view's own corner is the fallback; a visible widget gets a place worked out from the
    // pop-up's measured size and the scroll area.
    QPoint at(view->getLeft(), view->getTop());
    const QSize size(popup->getMeasuredWidth(), popup->getMeasuredHeight());
    if (QWidget* w = view->widget(); w && w->isVisible())
        at = MyQuickPopupWindow::placeBeside(
            w, myBibleSubPanel->textScrollView ? myBibleSubPanel->textScrollView->widget() : nullptr, size, true);
    popup->showAtLocation(MyBuildContext::current(), at.x(), at.y(), size.width(), size.height());
}

// Builds the bar from scratch at each opening, in a fixed order: the old window is closed, the
// hint and mode buttons are made, the ALL mode is set, the swatch and close button are added, and
// the window is shown last because its size is measured from the finished content.
void MyBibleHighlightUtil::openHighlightPopupWindow(const std::shared_ptr<ViewState>& state, int kind)
{
    (void)state; // the toolbar rebuilds through its own state
    closeHighlightPopupWindow();
    popupWindow = std::make_unique<PopupWindow>();
    // Escape ends highlight mode as the bar's close button does.
    popupWindow->onEscape = [this, life = std::weak_ptr<int>(m_life)] {
        if (!life.expired())
            closeHighlightPopupWindow();
    };
    highlightType = kind;

    auto toolbar = std::make_shared<MyToolBarManager>();
    toolbar->id = QStringLiteral("bibleHighlightPopupToolbar");
    toolbar->buttonTopMargin = 3;
    toolbar->setBackgroundColor(LegacyExtensions::toColor(FontProperty::getProgramBackgroundBrighterColor()));
    bibleHighlightPopupToolbarManager = toolbar;
    std::weak_ptr<int> life = m_life;
    // Wraps a button's action so that it does nothing once this object is gone, and otherwise runs
    // under runGuarded.
    const auto onClick = [this, life](std::function<void()> action) {
        return [this, life, action = std::move(action)] {
            if (!life.expired())
                MyUtil::runGuarded(action);
        };
    };
    const auto modeButton = [&](const char* tooltip, const char* id, const QString& type) {
        auto button = std::make_shared<MyToolBarButton>(MyUtil::fordit2(tooltip));
        button->id = QString::fromLatin1(id);
        // The comparison must come before setHighlightClickType, which overwrites clickType.
        // Pressing the button of the mode already in force therefore keeps a range that has been
        // started.
        button->onClickListener = onClick([this, type] {
            // A range starts at a tap made in range mode, never at one of another mode.
            if (type != clickType)
                forgetRangeStart();
            setHighlightClickType(type);
            redrawPopupWindow();
        });
        toolbar->addToolBarButton(button, 0.9);
        return button;
    };
    // The bar's taps are not obvious: a line over it says what the mode wants clicked.
    m_hint = std::make_shared<TextView>();
    m_hint->id = QStringLiteral("highlightHint");
    m_hint->setTextSize(bhd::kHintTextSize);
    m_hint->setTextColor(LegacyExtensions::toColor(FontProperty::getProgramForeground()));
    m_hint->textAlign = Qt::AlignCenter;
    m_hint->maxLines = 1;
    m_hint->layout_width = View::MATCH_PARENT;
    m_hint->layout_height = bhd::kHintHeight;
    m_hint->layout_marginTop = 4;
    m_popupContent = std::make_shared<LinearLayout>();
    m_popupContent->setOrientation(LinearLayout::VERTICAL);
    m_popupContent->setBackgroundColor(LegacyExtensions::toColor(FontProperty::getProgramBackgroundBrighterColor()));
    m_popupContent->addView(m_hint);
    m_popupContent->addView(toolbar);
    selectAllButton = modeButton("Select_all", "highlightSelectAllButton", QStringLiteral("ALL"));
    selectRangeButton = modeButton("Select_range", "highlightSelectRangeButton", QStringLiteral("RANGE"));
    wordButton = modeButton("Word", "highlightWordButton", QStringLiteral("WORD"));
    // Has to follow the creation of the hint and the three buttons, whose text and icons it sets,
    // and to precede showPopupWindow, which uses the hint's text for the width.
    setHighlightClickType(QStringLiteral("ALL"));

    // Just the button of the opened kind is replaced, so the other colour getter keeps answering
    // from its earlier button. The swatch starts with the colour last used for that kind.
    if (kind == 1 || kind == 2) {
        const bool foreground = kind == 2;
        auto swatch = std::make_shared<MyToolBarColorButton>(
            MyUtil::fordit2(foreground ? "Foreground_color" : "Background_color"),
            foreground ? MyHighlight::getLastForegroundColor() : MyHighlight::getLastBackgroundColor());
        swatch->id = QStringLiteral("highlightColorButton");
        (foreground ? foregroundColorButton : backgroundColorButton) = swatch;
        // The listener is stored in the swatch itself, so a strong reference here would keep the
        // swatch alive for good.
        std::weak_ptr<MyToolBarColorButton> weakSwatch = swatch;
        swatch->onClickListener = onClick([this, weakSwatch, foreground] {
            if (auto s = weakSwatch.lock())
                chooseSwatchColor(s, foreground);
        });
        toolbar->addToolBarButton(swatch, 0.9);
    }

    // It closes the bar; the kind it names is what the bar sets.
    const QString kindName = MyHighlight::getHighlightName(kind);
    auto close = std::make_shared<MyToolBarButton>(
        MyUtil::fordit2("Close") +
        (kindName.isEmpty() ? QString() : QStringLiteral(" (") + kindName + QStringLiteral(")")));
    close->id = QStringLiteral("highlightCloseButton");
    close->setImageDrawable(SpecUtil::getCancelIcon(close.get()));
    close->onClickListener = onClick([this] { closeHighlightPopupWindow(); });
    toolbar->addToolBarButton(close, 0.9);

    showPopupWindow();
}

// Places the bar centred at the foot of the text area, or at its top when the foot would cover the
// verse being worked on. Does nothing unless openHighlightPopupWindow has made the window.
void MyBibleHighlightUtil::showPopupWindow()
{
    if (!popupWindow)
        return;
    auto state = std::make_shared<bhd::HighlightPopupState>();
    state->setRootView(m_popupContent);
    m_popupState = state;
    std::shared_ptr<LinearLayout> content = m_popupContent;
    // The builder captures the content and state by value, so both live as long as the window can
    // call it, whatever happens to the members.
    popupWindow->_overlayEntryWidgetRunnable = [content, state]() -> QWidget* {
        return content->buildCustomWidget(state.get());
    };

    const auto& area = myBibleSubPanel->textScrollView;
    QWidget* areaWidget = area ? area->widget() : nullptr;
    QWidget* context = areaWidget ? areaWidget->window() : MyBuildContext::current();
    // The area comes from the first source that has one: the scroll view's drawn rectangle, its
    // visible widget mapped to window coordinates, or the whole window.
    QRect r;
    if (auto drawn = area ? area->getDrawingRect() : std::nullopt)
        r = *drawn;
    else if (areaWidget && areaWidget->isVisible())
        r = QRect(areaWidget->mapTo(areaWidget->window(), QPoint(0, 0)), areaWidget->size());
    else if (context)
        r = context->window()->rect();
    QFont hintFont;
    hintFont.setPixelSize(bhd::kHintTextSize);
    // The hint line can be wider than the toolbar, so its text is measured separately, with 16
    // pixels to spare.
    const int width = std::max(m_popupContent->getMeasuredWidth(),
                               QFontMetrics(hintFont).horizontalAdvance(m_hint->text.value_or(QString())) + 16);
    const int height = m_popupContent->getMeasuredHeight();
    const int x = r.left() + r.width() / 2 - width / 2;
    // QRect::bottom() is the last row inside the rectangle, hence the added 1. With an area from
    // 100 and 600 high, bottom() is 699, and a bar 60 high gets y = 700 - 60 - 10 = 630, leaving a
    // gap of 10 pixels.
    int y = r.bottom() + 1 - height - 10;
    // Off the verse being highlighted: at the text's top when that verse lies at its foot.
    if (const auto view = myBibleSubPanel->readingLayout->getBibleDictText())
        if (QWidget* w = view->widget(); w && w->isVisible() && context) {
            // In that same area, a verse from 600 to 680 meets the bar at 630, so the bar moves to
            // 110. A verse tall enough to meet both places leaves it at the foot, as moving would
            // gain nothing.
            const QRect verse(w->mapTo(context->window(), QPoint(0, 0)), w->size());
            const QRect top(x, r.top() + 10, width, height);
            if (verse.intersects(QRect(x, y, width, height)) && !verse.intersects(top))
                y = top.top();
        }
    popupWindow->showAtLocation(context, x, y, width, height);
}

void MyBibleHighlightUtil::redrawPopupWindow()
{
    if (popupWindow && popupWindow->isShowing())
        popupWindow->setState([] {});
}

// With lastBibleDb null, the same-verse tests in setHighlight fail for the next tap, which
// therefore begins a new stretch. A fill action still waiting in the button's tag1 is dropped too,
// so that it cannot run for a range already given up.
void MyBibleHighlightUtil::forgetRangeStart()
{
    lastBibleDb.reset();
    lastRow = -1;
    if (selectRangeButton)
        selectRangeButton->tag1.reset();
}

// The dialog answers later through the listener, by which time the tool or the swatch may be gone,
// so both are held weakly and checked. A swatch without a colour opens the dialog on a fixed
// default.
void MyBibleHighlightUtil::chooseSwatchColor(const std::shared_ptr<MyToolBarColorButton>& swatch, bool foreground)
{
    std::weak_ptr<int> life = m_life;
    std::weak_ptr<MyToolBarColorButton> weakSwatch = swatch;
    auto listener = std::make_shared<MyColorPickerListener2>([this, life, weakSwatch](std::optional<quint32> colour) {
        if (life.expired())
            return;
        MyUtil::runGuarded([&] {
            if (auto s = weakSwatch.lock()) {
                // A range of the new colour starts anew: the last one's first tap would
                // paint everything from there over in it.
                if (s->getColor() != colour)
                    forgetRangeStart();
                s->setColor(colour);
            }
            redrawPopupWindow();
        });
    });
    auto dialog =
        std::make_shared<MyColorSamplesDialog>(swatch->getColor().value_or(0xFF9E9E9Eu), foreground, listener);
    dialog->show();
}

// Switches the mode and brings the icons and hint in line with it. It does not redraw an open bar,
// which is why the mode buttons call redrawPopupWindow afterwards. A type other than RANGE or WORD
// gets the whole-verse hint.
void MyBibleHighlightUtil::setHighlightClickType(const QString& type)
{
    clickType = type;
    // The table holds references to the members, so it sees the present buttons; those not made
    // yet are skipped.
    const struct {
        std::shared_ptr<MyToolBarButton>& button;
        const char* mode;
        QIcon (*on)(View*);
        QIcon (*off)(View*);
    } buttons[] = {
        {selectAllButton, "ALL", &SpecUtil::getSelectRangeAllOnIcon, &SpecUtil::getSelectRangeAllOffIcon},
        {wordButton, "WORD", &SpecUtil::getSelectRangeWordOnIcon, &SpecUtil::getSelectRangeWordOffIcon},
        {selectRangeButton, "RANGE", &SpecUtil::getSelectRangeOnIcon, &SpecUtil::getSelectRangeOffIcon},
    };
    for (const auto& b : buttons) {
        if (!b.button)
            continue;
        const bool on = type == QLatin1String(b.mode);
        b.button->setImageDrawable((on ? b.on : b.off)(b.button.get()));
    }
    if (m_hint)
        m_hint->setText(type == QLatin1String("RANGE")  ? MyUtil::fordit2("Click two words in one verse")
                        : type == QLatin1String("WORD") ? MyUtil::fordit2("Click a word to highlight it")
                                                        : MyUtil::fordit2("Click a verse to highlight it"));
}

// Another window passed in is merely dismissed, and the tool's own bar stays as it is. Otherwise
// the own bar is dismissed and released. The click mode, the colour buttons and the remembered
// stretch survive closing.
void MyBibleHighlightUtil::closeHighlightPopupWindow(PopupWindow* popup)
{
    if (popup && popup != popupWindow.get()) {
        popup->dismiss();
        return;
    }
    if (!popupWindow)
        return;
    popupWindow->dismiss();
    popupWindow.reset();
    m_popupState.reset();
}

// Returns 0 both when there is no button and when the button has no colour; callers cannot tell
// the two apart.
quint32 MyBibleHighlightUtil::getHighlightForegroundColor() const
{
    return foregroundColorButton ? foregroundColorButton->getColor().value_or(0u) : 0u;
}

quint32 MyBibleHighlightUtil::getHighlightBackgroundColor() const
{
    return backgroundColorButton ? backgroundColorButton->getColor().value_or(0u) : 0u;
}

// ---------------------------------------------------------------- positions

MyHighlightPosObj MyBibleHighlightUtil::convertHighlightSelectionToWordPos(int position, bool force) const
{
    const auto view = myBibleSubPanel->readingLayout->getBibleDictText();
    const auto doc = view ? view->getMyDocument() : nullptr;
    if (!doc)
        return {position, position};
    const auto& util = *myBibleSubPanel->myBiblePanelUtil;
    int offset = 0;
    bool insideMark = false;
    for (const MySpanDocument& range : doc->mySpanV) {
        const QString& key = range.key;
        if (key == QLatin1String("WORDSTARTPOS")) {
            if (range.start <= position)
                offset = std::max(offset, range.start - range.value.toInt());
        } else if (key == QLatin1String("VERSENAME")) {
            // Applied whatever the position is, so places within the label come out negative: with
            // a label ending at 4, position 1 gives -3 and position 4 gives 0.
            offset = std::max(offset, range.end);
        } else if (key == QLatin1String("BIBLEREF") || key == QLatin1String("BIBLEREFEXTENDED") ||
                   (key == QLatin1String("STRONG") && util.getDisplayStrongNumbers()) ||
                   (key == QLatin1String("MORPH") && util.getDisplayMorph()) ||
                   (key == QLatin1String("FOOTNOTE") && util.getDisplayFootnote())) {
            // The end is exclusive, so the character right after a mark counts as text again.
            // Marks whose display is switched off are passed over by the conditions above.
            if (range.start <= position && position < range.end) {
                insideMark = true;
                break;
            }
        }
    }
    if (insideMark && !force)
        return {-1, -1};
    return {position, position - offset};
}

// Tells whether a stored marking of this row meets the stretch between two text positions. An end
// that converts to -1, as inside a mark, makes the answer false.
bool MyBibleHighlightUtil::touchesStored(const MyHighlightList& stored, int row, int from, int to) const
{
    const int a = convertHighlightSelectionToWordPos(from, false).wordPos;
    const int b = convertHighlightSelectionToWordPos(to, false).wordPos;
    if (a == -1 || b == -1)
        return false;
    for (const auto& marking : stored)
        if (marking && MyHighlight::isHighlightWord(*marking, row, 0, 0, 0, a, b))
            return true;
    return false;
}

// ---------------------------------------------------------------- taps

void MyBibleHighlightUtil::setHighlight(int kind, const QString& value, bool wholeVerse)
{
    const auto view = myBibleSubPanel->readingLayout->getBibleDictText();
    if (!view)
        return;
    const auto bible = std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(view->moduleCode));
    const VerseParam& current = myBibleSubPanel->myBiblePanelUtil->getCurrentVerse();
    const int row = bible ? bible->searchStartRowID(current.book, current.chapter, current.verse) : 0;
    const QString text = view->getText().value_or(QString());
    const int length = static_cast<int>(text.size());
    QString v = value;

    int s = 0;
    int e = 0;
    if (wholeVerse) {
        e = length - 1;
        // Position 0 is forced through the conversion to find where the verse's words begin: a
        // label ending at 4 gives -4, so s becomes 4.
        const int atStart = convertHighlightSelectionToWordPos(0, true).wordPos;
        s = atStart < 0 ? -atStart : 0;
    } else {
        const int cursor = view->selectionStart.value_or(-1);
        if (cursor < 0 || cursor >= length)
            return;
        MyReturnInteger first;
        MyReturnInteger last;
        view->getTextAtCursor2(cursor, bhd::separators(), &first, &last);
        if (first.value < 0 || last.value < 0)
            return;
        s = first.value;
        e = last.value;
    }

    const MyHighlightList stored = MyHighlight::getModuleHighlights(bible.get(), row, row, kind, false, true);

    if (!wholeVerse) {
        if (s == e && stored.empty() && text.at(s) == QLatin1Char(' '))
            return;
        // Widen over the separators next to a highlight of the same kind, so
        // that neighbouring highlighted words join into one stretch.
        int p = s - 1;
        // In "in the", a tap on the second word has s = 3; p steps over the space to 1. If a
        // marking touches 1 to 3, s becomes 2 and the space joins the stretch. Without a marking
        // there, s stays at the word.
        while (p >= 0 && bhd::isSeparator(text.at(p)))
            --p;
        if (p >= 0 && (touchesStored(stored, row, p, s) || touchesStored(stored, row, p + 1, s)))
            s = p + 1;
        int n = e + 1;
        while (n < length && bhd::isSeparator(text.at(n)))
            ++n;
        if (n >= length) {
            // The verse's own text ends before the marks shown after its last word (a Strong
            // number, a footnote): the stretch ends with the text, not inside a mark.
            const int wordEnd = e;
            e = length - 1;
            while (e > wordEnd && convertHighlightSelectionToWordPos(e, false).wordPos < 0)
                --e;
            n = length;
        }
        if (touchesStored(stored, row, e, n) || touchesStored(stored, row, e, n - 1))
            e = n - 1;

        const int ws = convertHighlightSelectionToWordPos(s, false).wordPos;
        const int we = convertHighlightSelectionToWordPos(e, false).wordPos;
        if (ws == -1 || we == -1)
            return;
        for (const auto& marking : stored)
            if (marking && MyHighlight::isHighlightWord(*marking, row, 0, 0, 0, std::min(ws, we), std::max(ws, we))) {
                v = QString();
                break;
            }
    } else if (!stored.empty()) {
        v = QString();
    }

    if (e < s)
        std::swap(s, e);
    if (!bible)
        return;

    // In range mode the tap after a range's first one in the same verse and kind ends that range,
    // filled or not: the tap after it begins the next one.
    const bool endsRange =
        clickType == QLatin1String("RANGE") && bible == lastBibleDb && row == lastRow && kind == lastHighlightType;
    // Must be worked out before setHighlight2 overwrites lastStart and lastEnd. If the last
    // stretch was 10 to 14, a tap on 30 to 33 makes 10 to 33 pending, and one on 2 to 5 makes 2 to
    // 14. A stretch that touches the last one or its neighbouring characters leaves no gap to
    // fill.
    std::optional<std::pair<int, int>> pending;
    const auto near = [this](int x) { return lastStart - 1 <= x && x <= lastEnd + 1; };
    if (bible == lastBibleDb && row == lastRow && kind == lastHighlightType && lastStart != lastEnd + 1 && !near(s) &&
        !near(e))
        pending = lastStart < s ? std::make_pair(lastStart, e) : std::make_pair(s, lastEnd);

    // The tapped stretch is stored at once; the filled range is merely offered through the
    // button's tag1, where takeHighlightRangeAction finds it.
    setHighlight2(bible, row, kind, v, s, e, wholeVerse);

    if (popupWindow && selectRangeButton) {
        if (pending) {
            std::weak_ptr<int> life = m_life;
            const auto range = *pending;
            selectRangeButton->tag1 = std::function<void()>([this, life, bible, row, kind, v, range, wholeVerse] {
                if (life.expired())
                    return;
                MyUtil::runGuarded([&] {
                    setHighlight2(bible, row, kind, v, range.first, range.second, wholeVerse);
                    // Two taps make a range; the next tap begins another rather than
                    // stretching this one over what lies beyond it.
                    forgetRangeStart();
                });
            });
        } else {
            selectRangeButton->tag1.reset();
        }
    }
    if (endsRange && !pending)
        forgetRangeStart();
}

// Converts the ends and stores the marking. An end that cannot be placed in the verse's words, or
// an end before the start, returns before the last stretch is recorded, so a rejected tap leaves
// the earlier range start untouched.
void MyBibleHighlightUtil::setHighlight2(const std::shared_ptr<MyBibleDb>& bible, int row, int kind,
                                         const QString& value, int first, int last, bool wholeVerse)
{
    const auto view = myBibleSubPanel->readingLayout->getBibleDictText();
    if (!view)
        return;
    MyHighlightPosObj from = convertHighlightSelectionToWordPos(first, wholeVerse);
    const MyHighlightPosObj to = convertHighlightSelectionToWordPos(last, wholeVerse);
    if (to.wordPos < 0)
        return;
    // A start inside the label is moved to the verse's first character: position 1 with a label
    // ending at 4 converts to -3, which makes textPos 4 and wordPos 0.
    if (from.wordPos < 0) {
        from.textPos -= from.wordPos;
        from.wordPos = 0;
    }
    if (to.wordPos < from.wordPos)
        return;
    lastBibleDb = bible;
    lastRow = row;
    lastHighlightType = kind;
    // These stay in text positions, unlike the stored marking, because setHighlight compares them
    // with the next tap's text positions.
    lastStart = first;
    lastEnd = last;
    MyHighlight::setHighlightPos(bible.get(), row, kind, value, from.wordPos, to.wordPos);
    if (auto doc = view->getMyDocument())
        doc->setSpannableText(view->textSpanned);
}

// ---------------------------------------------------------------- hooks

namespace highlight_services {

/// The Bible subsystem's side of MyHighlightToolInterface, on the registry's Bible sub-panel.
class HighlightToolServices final : public MyHighlightToolInterface {
public:
    // One stateless object serves the whole run: each call looks the tool up anew, so it follows a
    // panel that is replaced, and answers with 0, false or an empty value when there is none.
    static HighlightToolServices& get()
    {
        static HighlightToolServices services;
        return services;
    }
    bool isHighlightPopupOpen() override
    {
        auto* tool = MyBibleHighlightUtil::ofBiblePanel();
        return tool && tool->isPopupOpen();
    }
    int highlightKind() override
    {
        auto* tool = MyBibleHighlightUtil::ofBiblePanel();
        return tool ? tool->highlightType : 0;
    }
    quint32 highlightBackgroundColor() override
    {
        auto* tool = MyBibleHighlightUtil::ofBiblePanel();
        return tool ? tool->getHighlightBackgroundColor() : 0u;
    }
    quint32 highlightForegroundColor() override
    {
        auto* tool = MyBibleHighlightUtil::ofBiblePanel();
        return tool ? tool->getHighlightForegroundColor() : 0u;
    }
    QString highlightClickType() override
    {
        auto* tool = MyBibleHighlightUtil::ofBiblePanel();
        return tool ? tool->clickType : QString();
    }
    // The text info is ignored; the tap is applied to the verse view of the panel's reading
    // layout, at that view's cursor.
    void setHighlight(const std::shared_ptr<MyTextInfo>&, int kind, const QString& value, bool wholeVerse) override
    {
        if (auto* tool = MyBibleHighlightUtil::ofBiblePanel())
            tool->setHighlight(kind, value, wholeVerse);
    }
    std::function<void()> takeHighlightRangeAction() override
    {
        auto* tool = MyBibleHighlightUtil::ofBiblePanel();
        if (!tool || !tool->selectRangeButton || !tool->selectRangeButton->tag1.has_value())
            return {};
        // The pointer form of any_cast gives null instead of throwing when tag1 holds another
        // type. A copy is returned because the action calls forgetRangeStart, which empties tag1
        // while the action is still running.
        const auto* action = std::any_cast<std::function<void()>>(&tool->selectRangeButton->tag1);
        return action ? *action : std::function<void()>();
    }
    void refreshVerse(const std::shared_ptr<MyTextInfo>&) override
    {
        auto sub = MyStackBibleSubPanel::ofBiblePanel();
        if (!sub)
            return;
        sub->refreshVerse();
        if (sub->mainPanel->state)
            sub->mainPanel->state->setState([] {});
    }
    void openBibleHighlightPopup() override
    {
        if (auto* tool = MyBibleHighlightUtil::ofBiblePanel())
            tool->operation_BIBLE_HIGHLIGHT_POPUP();
    }
    void closeHighlight() override
    {
        if (auto* tool = MyBibleHighlightUtil::ofBiblePanel())
            tool->closeHighlightPopupWindow();
    }
    std::shared_ptr<MyDbSQL> highlightDb() override { return MyHighlight::getHighlightDb(); }
};

} // namespace highlight_services

// Must run before other code reaches the highlight tool through MyHighlightToolInterface. Calling
// it again just sets the same instance.
void MyBibleHighlightUtil::installHooks()
{
    MyHighlightToolInterface::setInstance(&highlight_services::HighlightToolServices::get());
}

std::shared_ptr<MyBibleHighlightUtil> MyStackBibleSubPanel::makeHighlightUtil(MyStackBibleSubPanel* owner)
{
    return std::make_shared<MyBibleHighlightUtil>(owner);
}
