/*
 * Lets the user pick a Bible verse in three steps, book, chapter and verse, shown as grids that
 * take turns in one scroll view. The state holds the translations, the position reached and the
 * listener, while chooserMode tells which grid is up. A click goes through selectCell, which
 * updates the state and calls the select method of the next step; that one builds a grid and gives
 * it to showGrid. The verse step ends in chooseVerse, which tells the listener and then closes.
 * The chooser must be owned by a shared_ptr, since closing calls shared_from_this.
 */
#include "bible/MyBibleVerseChooserSubPanel.h"

#include "bible/MyBiblePanelUtil.h"
#include "bible/MyBibleTranslationChooserDialog.h"
#include "bible/MyBibleTranslationParallelChooserListener2.h"
#include "bible/MyBibleVerseChooserListener.h"
#include "bible/MyBibleVerseChooserParameterDialog.h"
#include "bible/MyBibleVerseChooserSubPanelDialog.h"

#include "db/MyBibleDb.h"
#include "db/MyDbFile.h"
#include "db/MySysDataDbSQL.h"
#include "prgutil/AppUtil.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyBookUtil.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyBiblePanelInterface.h"
#include "stackpanel/MyPanelFactory.h"
#include "stackpanel/MyStackMainPanel.h"
#include "textstyle/Typeface.h"
#include "uiutil/MyAlert.h"
#include "uiutil/MyTitleLayout.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/FocusNavigation.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/TableLayout.h"
#include "uiutilandroid/TableRowA.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"
#include "util/MyClock.h"
#include "util/MyCodeString.h"
#include "util/MyColor.h"
#include "util/MyComparator.h"
#include "util/MyException.h"
#include "util/MyReturnInteger.h"
#include "util/MyReturnString.h"
#include "util/MyUtil.h"

#include <QApplication>
#include <QKeyEvent>

namespace versechooser_detail {

// Colours are ARGB values held in 64 bits. Opaque white is then 4294967295 and stays distinct from
// -1, which the grid builders test for as "no colour of its own". In a signed 32-bit type the two
// would be the same value.
constexpr qint64 kOpaque = 0xFF000000;
constexpr qint64 kDarkGrey = kOpaque | 0x323232; // red, green and blue 50
constexpr qint64 kGreyedText = kOpaque | 0x969696; // red, green and blue 150

// A text that getColor gives no value for becomes 0, which is fully transparent in ARGB.
qint64 colour(const char* text) { return qint64(MyColor::getColor(QString::fromLatin1(text)).value_or(0)); }

/// The scheme that a name behaves like: one of the six light or six dark names.
QString schemeOf(const QString& colorType)
{
    static const QStringList light = {QStringLiteral("YELLOW"), QStringLiteral("BLUE"), QStringLiteral("ORANGE"),
                                      QStringLiteral("RED"),    QStringLiteral("GREEN"), QStringLiteral("GRAY")};
    // BLUE and BLUE2 both give BLUE, while BLUE_BG comes back whole, because the dark colours are
    // looked up under that name. The trailing 2 is lost here, so code that depends on it has to
    // look at the original name, as backgroundColorOf does.
    for (const QString& base : light) {
        if (colorType == base || colorType == base + QLatin1Char('2'))
            return base;
        if (colorType == base + QStringLiteral("_BG"))
            return colorType;
    }
    // An empty or unknown name ends up as GRAY, so a mistyped setting still gets a scheme that has
    // colours.
    return QStringLiteral("GRAY");
}

bool isDark(const QString& scheme) { return scheme.endsWith(QLatin1String("_BG")); }

class CodeStringKeyComparator : public MyComparator<std::shared_ptr<MyCodeString>> {
public:
    int compare(const std::shared_ptr<MyCodeString>& a, const std::shared_ptr<MyCodeString>& b) const override
    {
        // This is a plain, case-sensitive comparison of code units, without locale rules. It gives
        // a usable order because bookSortKey has already normalised and lowercased the keys.
        return a->code.toString().compare(b->code.toString());
    }
};

// Gives neighbouring books a common shade from 1 to 5 and runs through the same shades in both
// testaments: books 1 and 40 get 1, books 6 and 44 get 2. Books 28 to 39 and 66 are in none of the
// ranges and get 5. Shade 6 is not returned, as it marks the selected cell.
int bookShade(int book)
{
    if ((book >= 1 && book <= 5) || (book >= 40 && book <= 43))
        return 1;
    if ((book >= 6 && book <= 17) || (book >= 44 && book <= 47))
        return 2;
    if ((book >= 18 && book <= 22) || (book >= 48 && book <= 58))
        return 3;
    if ((book >= 23 && book <= 27) || (book >= 59 && book <= 65))
        return 4;
    return 5;
}

std::shared_ptr<TableLayout> newGrid()
{
    auto grid = std::make_shared<TableLayout>();
    grid->id = QStringLiteral("verseChooserGrid");
    grid->tablelayoutInLayout = true;
    grid->setStretchAllColumns();
    grid->layout_width = View::MATCH_PARENT;
    grid->layout_height = View::WRAP_CONTENT;
    return grid;
}

} // namespace versechooser_detail

namespace vc = versechooser_detail;

// The state starts as a copy of handOver, which openInSubPanel fills before the panel makes the
// chooser; the panel factory passes nothing but the panel. A chooser in a dialog gets a view state
// and a close callback instead of a panel.
MyBibleVerseChooserSubPanel::MyBibleVerseChooserSubPanel(ViewState* viewState, MyStackMainPanel* panel,
                                                         std::function<void()> onClose)
    : state(handOver), mainPanel(panel), closeCallback(std::move(onClose)), dialogState(viewState),
      titleLayout(std::make_shared<MyTitleLayout>()), textScrollView(std::make_shared<ScrollViewA>()),
      mainLayout(std::make_shared<LinearLayout>())
{
    mainLayout->id = QStringLiteral("verseChooserMainLayout");
    mainLayout->setOrientation(LinearLayout::VERTICAL);
    mainLayout->layout_width = View::MATCH_PARENT;
    mainLayout->layout_height = View::MATCH_PARENT;
    // A failure in here is shown as a message and does not leave the constructor, so the caller
    // still gets a chooser, with its set-up stopped at the failing step.
    try {
        colorType = setting(QStringLiteral("VERSE_CHOOSER_COLOR_TYPE"), QStringLiteral("BLUE2"));
        // The argument is the member itself, so the assignment inside changes nothing. What counts
        // here is that missing position numbers are filled in and the first grid is built.
        applyState(state);

        MyTitleLayout& t = *titleLayout;
        t.myInit();
        t.titleLogoButton->setVisibility(View::GONE);
        t.titleDatabaseTextView->tooltip = MyUtil::fordit2(QStringLiteral("Translation_chooser"));
        t.titleDatabaseTextView->enabled = state.translationChangeEnabled;
        t.titleDatabaseTextView->onClickListener = [this] { MyUtil::runGuarded([this] { translationChooser(); }); };
        t.titleDatabaseTextView->onLongClickListener = [this] {
            MyUtil::runGuarded([this] { operation_BIBLE_CHANGE(); });
        };
        t.titleBookTextView->tooltip = MyUtil::fordit2(QStringLiteral("Book"));
        t.titleBookTextView->onClickListener = [this] { MyUtil::runGuarded([this] { selectBook(); }); };
        t.titleChapterTextView->setVisibility(View::VISIBLE);
        t.titleChapterTextView->tooltip = MyUtil::fordit2(QStringLiteral("Chapter"));
        t.titleChapterTextView->onClickListener = [this] { MyUtil::runGuarded([this] { selectChapter(); }); };
        t.titleVerseTextView->setVisibility(View::VISIBLE);
        t.titleVerseTextView->tooltip = MyUtil::fordit2(QStringLiteral("Verse"));
        t.titleVerseTextView->onClickListener = [this] { MyUtil::runGuarded([this] { selectVerse(); }); };
        t.setTitleStackImageDrawable(SpecUtil::getOtherIcon(t.titleStackButton.get()));
        t.titleStackButton->setVisibility(View::VISIBLE);
        t.titleStackButton->onClickListener = [this] { MyUtil::runGuarded([this] { operation_OTHER_MENU(); }); };
        t.setTitlePreviousImageDrawable(SpecUtil::getCancelIcon(t.titlePreviousButton.get()));
        t.titlePreviousButton->setMyTooltipText(MyUtil::fordit2(QStringLiteral("Close")));
        t.titlePreviousButton->onClickListener = [this] { MyUtil::runGuarded([this] { close(); }); };

        // The call to applyState above has already written the title texts, but that was before
        // myInit and the changes to visibility, so they are written once more.
        fillTextViews();
        titleLayout->layout_width = View::MATCH_PARENT;
        titleLayout->layout_height = View::WRAP_CONTENT;
        titleLayout->setGravity(QStringLiteral("top"));
        textScrollView->id = QStringLiteral("verseChooserScrollView");
        textScrollView->layout_width = View::MATCH_PARENT;
        textScrollView->layout_height = View::MATCH_PARENT;
        textScrollView->setLayoutMargin(2, 0, 2, 0);
        mainLayout->children = {titleLayout, textScrollView};
        mainLayout->backgroundColor = LegacyExtensions::toColor(FontProperty::getProgramBackground());
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

MyBibleVerseChooserSubPanel::~MyBibleVerseChooserSubPanel() noexcept = default;

std::shared_ptr<const Typeface> MyBibleVerseChooserSubPanel::typeface()
{
    // Made on the first call and then shared by the cells, which saves creating a typeface for
    // each of up to 66 books or a long chapter of verses.
    static const std::shared_ptr<const Typeface> bold = Typeface::create2(Typeface::SERIF(), 1);
    return bold;
}

void MyBibleVerseChooserSubPanel::registerSubPanelClass()
{
    MyPanelFactory::registerSubPanel(QStringLiteral("MyBibleVerseChooserSubPanel"),
                                     [](MyStackMainPanel* panel, const QVariantList&) -> MySubPanelPtr {
                                         // No view state and no close callback: a chooser made
                                         // this way redraws and goes back through its panel. The
                                         // argument list is ignored, since the opening state
                                         // travels in handOver.
                                         return std::make_shared<MyBibleVerseChooserSubPanel>(nullptr, panel, nullptr);
                                     });
}

std::shared_ptr<MyBibleVerseChooserSubPanelDialog>
MyBibleVerseChooserSubPanel::openInDialog(const MyBibleVerseChooserState& openerState)
{
    auto dialog = std::make_shared<MyBibleVerseChooserSubPanelDialog>(openerState);
    dialog->show();
    return dialog;
}

std::shared_ptr<MyBibleVerseChooserSubPanel>
MyBibleVerseChooserSubPanel::openInSubPanel(MyStackMainPanel& panel, const MyBibleVerseChooserState& openerState)
{
    registerSubPanelClass();
    // Has to be set before the panel opens the chooser, because the constructor copies it.
    handOver = openerState;
    // Asked before opening, since afterwards the panel would have a chooser in either case. If one
    // was there already, the panel may bring it back without running the constructor, so the new
    // state is applied to it by hand below.
    const bool stacked = panel.getMyBibleVerseChooserSubPanel() != nullptr;
    auto chooser = std::dynamic_pointer_cast<MyBibleVerseChooserSubPanel>(panel.openMyBibleVerseChooserSubPanel());
    if (stacked && chooser)
        chooser->applyState(openerState);
    return chooser;
}

void MyBibleVerseChooserSubPanel::applyState(const MyBibleVerseChooserState& newState)
{
    state = newState;
    // A number below 1 means "not given" and is taken from the verse on display, each one
    // separately. With 0, 0, 0 and a current verse of 43, 3, 16 the state becomes 43, 3, 16;
    // numbers that were given stay. Without a current verse they remain 0, which the title shows
    // as a question mark.
    if (state.selectedBook < 1 || state.selectedChapter < 1 || state.selectedVerse < 1) {
        const auto current = MyBiblePanelInterface::instance().getCurrentVerse();
        if (current) {
            if (state.selectedBook < 1)
                state.selectedBook = int(current->book);
            if (state.selectedChapter < 1)
                state.selectedChapter = int(current->chapter);
            if (state.selectedVerse < 1)
                state.selectedVerse = int(current->verse);
        }
    }
    if (titleLayout->titleDatabaseTextView)
        titleLayout->titleDatabaseTextView->enabled = state.translationChangeEnabled;
    // A chooser that is already in use stays at its step and has that grid rebuilt for the new
    // state; with no step set yet it starts at the books.
    if (chooserMode == QLatin1String("CHAPTER"))
        selectChapter();
    else if (chooserMode == QLatin1String("VERSE"))
        selectVerse();
    else
        selectBook();
}

QString MyBibleVerseChooserSubPanel::setting(const QString& name, const QString& defaultValue) const
{
    return AppUtil::getSysDataDb()->getProperty(name, defaultValue);
}

namespace {
/// Hands the digits typed anywhere in the chooser to it; other keys go on.
class DigitKeys : public QObject {
public:
    DigitKeys(QObject* parent, std::function<bool(int)> onDigit) : QObject(parent), m_onDigit(std::move(onDigit)) { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        // Digits from the numeric keypad carry KeypadModifier, and some keyboard layouts need
        // Shift for the digit row, so these two are let through. With Ctrl, Alt or Meta the key is
        // a shortcut and not a digit to type.
        const bool plain = !(key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier));
        const QString text = key->text();
        // Returning true stops the event here. The digit reaches m_onDigit last, after the other
        // tests, and a false from it lets the key go on as usual. isDigit also accepts decimal
        // digits of other scripts, which digitValue turns into 0 to 9.
        return plain && text.size() == 1 && text.at(0).isDigit() && m_onDigit(text.at(0).digitValue());
    }

private:
    std::function<bool(int)> m_onDigit;
};
} // namespace

QWidget* MyBibleVerseChooserSubPanel::getStackSubPanelContentLayout(ViewState* viewState)
{
    // A caller without a view state of its own gets the one given to the constructor.
    ViewState* s = viewState ? viewState : dialogState;
    return mainLayout->buildCustomWidget(s);
}

void MyBibleVerseChooserSubPanel::installDigitKeys()
{
    // The dialog and the sub-panel both show mainLayout; keys the cells leave rise to it.
    QWidget* w = mainLayout->widget();
    // The mark sits on the widget and not on the chooser: a second filter on the same widget would
    // count each digit twice, while a widget built anew has no mark and gets its own filter.
    if (!w || w->property("digitKeys").toBool())
        return;
    w->setProperty("digitKeys", true);
    std::weak_ptr<int> alive = m_alive;
    // The filter is a child of the widget and is deleted with it. The widget may outlast the
    // chooser, so the callback checks m_alive before it touches this.
    w->installEventFilter(new DigitKeys(w, [this, alive](int digit) { return alive.lock() && typeDigit(digit); }));
}

bool MyBibleVerseChooserSubPanel::typeDigit(int digit)
{
    // Book cells show names, so digits mean nothing there and the key is passed on.
    if (chooserMode != QLatin1String("CHAPTER") && chooserMode != QLatin1String("VERSE"))
        return false;
    // A pause starts a new number, as in any list that finds by typing.
    const qint64 now = MyClock::currentTimeMillis();
    // Digits at most a second apart belong to one number: 1 and then 2 focuses cell 1 first and
    // cell 12 next. After a longer pause the 2 would go to cell 2.
    if (now - m_typedAtMs > 1000)
        m_typedNumber.clear();
    m_typedAtMs = now;
    m_typedNumber += QString::number(digit);
    // A leading zero starts no number, as the cells count from 1. The key is still reported as
    // handled.
    if (m_typedNumber.toInt() < 1) {
        m_typedNumber.clear();
        return true;
    }
    // "4" after "3" in a grid of 31 is no cell: the 4 begins anew.
    if (!focusGridCell(0, m_typedNumber.toInt())) {
        // A 0 that fits no cell, such as 5 followed by 0 in a grid of 31, just clears the number
        // and leaves the focus on 5.
        m_typedNumber = digit > 0 ? QString::number(digit) : QString();
        if (digit > 0)
            focusGridCell(0, digit);
    }
    return true;
}

void MyBibleVerseChooserSubPanel::changeNightMode()
{
    mainLayout->backgroundColor = LegacyExtensions::toColor(FontProperty::getProgramBackground());
    refreshView();
}

void MyBibleVerseChooserSubPanel::refreshView()
{
    // The panel's state comes first, and the dialog's is used if there is no panel to redraw. With
    // neither, as may happen early in the constructor, nothing is refreshed.
    if (mainPanel && mainPanel->state)
        mainPanel->state->requestRefresh();
    else if (dialogState)
        dialogState->requestRefresh();
}

std::shared_ptr<MyBibleDb> MyBibleVerseChooserSubPanel::getBible() const
{
    // Null is returned for an empty code and also when the database found is not a MyBibleDb, so
    // callers have to test the result before use.
    if (state.bibleType1.isEmpty())
        return nullptr;
    return std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(state.bibleType1));
}

// ---- Title bar ----

QString MyBibleVerseChooserSubPanel::databaseText(const QString& code1, const QString& code2, const QString& code3,
                                                  const QString& code4)
{
    // Empty slots are skipped and leave no extra slash: codes in slots 1 and 3 give two short
    // names with one slash between them.
    QStringList parts;
    for (const QString* code : {&code1, &code2, &code3, &code4})
        if (!code->isEmpty())
            parts << MyBiblePanelUtil::getParallelShortName(*code);
    return parts.join(u'/');
}

void MyBibleVerseChooserSubPanel::fillDatabaseText()
{
    titleLayout->titleDatabaseTextView->setText(
        databaseText(state.bibleType1, state.bibleType2, state.bibleType3, state.bibleType4));
}

void MyBibleVerseChooserSubPanel::fillTextViews()
{
    fillDatabaseText();
    titleLayout->changeNightMode();
    const QString unknown = QStringLiteral(" ? ");
    titleLayout->titleBookTextView->setText(state.selectedBook == 0 ? unknown
                                                                    : MyBookUtil::getBookName(state.selectedBook));
    titleLayout->titleChapterTextView->setText(
        state.selectedChapter == 0 ? unknown : QString::number(state.selectedChapter) + QStringLiteral(":"));
    titleLayout->titleVerseTextView->setText(state.selectedVerse == 0 ? unknown
                                                                      : QString::number(state.selectedVerse));
    // The part of the title that belongs to the current step gets its own colour. This comes after
    // changeNightMode so that it has the last word on the text colour, and it relies on
    // chooserMode being set before the call.
    TextView* onShow = nullptr;
    if (chooserMode == QLatin1String("BOOK"))
        onShow = titleLayout->titleBookTextView.get();
    else if (chooserMode == QLatin1String("CHAPTER"))
        onShow = titleLayout->titleChapterTextView.get();
    else if (chooserMode == QLatin1String("VERSE"))
        onShow = titleLayout->titleVerseTextView.get();
    if (onShow)
        onShow->setTextColor(LegacyExtensions::toColor(FontProperty::getNavBarIconForeground()));
}

// ---- Colours and sizes ----

qint64 MyBibleVerseChooserSubPanel::backgroundColorOf(const QString& colorType, int shade)
{
    // The variants ending in 2 use the same six colours but deal shades 2, 3 and 4 out in another
    // order. BLUE2 with shade 2 becomes 4 and gives #B1CBFB, where plain BLUE gives #D8E5FD.
    // Shades 1, 5 and 6 stay put. This must happen before schemeOf, which drops the 2.
    if (colorType.endsWith(QLatin1Char('2'))) {
        if (shade == 2)
            shade = 4;
        else if (shade == 3)
            shade = 2;
        else if (shade == 4)
            shade = 3;
    }
    const QString scheme = vc::schemeOf(colorType);
    // A dark scheme has one background for the five book shades, which are told apart by their
    // text colours instead. Shade 6, the selected cell, is a brighter form of it, with the alpha
    // forced back to opaque.
    if (vc::isDark(scheme)) {
        qint64 c = 0;
        if (scheme == QLatin1String("YELLOW_BG"))
            c = vc::colour("#db9d00");
        else if (scheme == QLatin1String("BLUE_BG"))
            c = vc::colour("#145f75");
        else if (scheme == QLatin1String("ORANGE_BG"))
            c = vc::colour("#d55300");
        else if (scheme == QLatin1String("RED_BG"))
            c = vc::colour("#780c0e");
        else if (scheme == QLatin1String("GREEN_BG"))
            c = vc::colour("#00574c");
        else
            c = vc::colour("#343c3f");
        return shade == 6 ? (qint64(MyColor::brighter(quint32(c))) | vc::kOpaque) : c;
    }
    // Guards the table lookup below, where the shade minus 1 is an index into six entries.
    if (shade < 1 || shade > 6)
        return 0;
    struct Row {
        const char* scheme;
        const char* shades[6];
    };
    static const Row rows[] = {
        {"YELLOW", {"#FBF9EE", "#F7F3DE", "#F3EECD", "#EFE8BD", "#ECE2AC", "#E4D78B"}},
        {"BLUE", {"#ECF2FE", "#D8E5FD", "#C5D8FC", "#B1CBFB", "#9EBEFA", "#6F9FF8"}},
        {"ORANGE", {"#FFF6EB", "#FFEDD6", "#FFE3C2", "#FFDAAD", "#FFD199", "#FFBF70"}},
        {"RED", {"#FDEEEC", "#FCDEDA", "#FACDC7", "#F8BCB4", "#F6ACA2", "#F38A7C"}},
        {"GREEN", {"#F2F7F6", "#E6F0EC", "#D9E8E3", "#CCE0D9", "#BFD9D0", "#A9CBBF"}},
        {"GRAY", {"#F4F5F6", "#E8EBED", "#DDE1E4", "#D1D8DB", "#C6CED2", "#AFBAC0"}},
    };
    for (const Row& r : rows)
        if (scheme == QLatin1String(r.scheme))
            return vc::colour(r.shades[shade - 1]);
    return 0;
}

qint64 MyBibleVerseChooserSubPanel::foregroundColorOf(const QString& colorType, int shade)
{
    // On light tiles the text is dark grey for every shade, as the background carries the
    // difference.
    if (!vc::isDark(vc::schemeOf(colorType)))
        return vc::kDarkGrey;
    static const char* const shades[] = {"#FFEEC2", "#FFF3D6", "#FFF9EB", "#FFE8AD", "#FFE299"};
    if (shade >= 1 && shade <= 5)
        return vc::colour(shades[shade - 1]);
    // The grid builders test for -1 before recolouring the text of the selected cell, so with this
    // value the cell keeps the text colour of its own shade and stands out by its background.
    if (shade == 6)
        return -1;
    return vc::kDarkGrey;
}

QString MyBibleVerseChooserSubPanel::shownColorTypeOf(const QString& colorType, bool night)
{
    // Light tiles glare in a dark window: at night a light scheme gives way to its dark one.
    const QString scheme = vc::schemeOf(colorType);
    // At night BLUE2 becomes BLUE_BG, and an unknown name becomes GRAY_BG. By day, or for a scheme
    // that is dark already, the name is returned untouched, so a trailing 2 still reaches
    // backgroundColorOf.
    return night && !vc::isDark(scheme) ? scheme + QStringLiteral("_BG") : colorType;
}

QString MyBibleVerseChooserSubPanel::shownColorType() const
{
    return shownColorTypeOf(colorType, SpecUtil::isNightMode());
}

qint64 MyBibleVerseChooserSubPanel::sessionColorOf(const QString& colorType)
{
    struct Entry {
        const char* name;
        const char* colour;
    };
    static const Entry entries[] = {
        {"YELLOW", "#d2b92c"},    {"YELLOW2", "#d2b92c"},  {"BLUE", "#587eb1"},     {"BLUE2", "#587eb1"},
        {"ORANGE", "#B3864F"},    {"ORANGE2", "#B3864F"},  {"RED", "#A65E55"},      {"RED2", "#A65E55"},
        {"GREEN", "#6A8078"},     {"GREEN2", "#6A8078"},   {"YELLOW_BG", "#c6b58b"}, {"BLUE_BG", "#739099"},
        {"ORANGE_BG", "#8A3500"}, {"RED_BG", "#9C7272"},   {"GREEN_BG", "#4F706C"}, {"GRAY_BG", "#403B35"},
    };
    // Names are matched whole here, without schemeOf, which is why the variants ending in 2 have
    // entries of their own. GRAY, GRAY2 and unknown names take the colour after the loop.
    for (const Entry& e : entries)
        if (colorType == QLatin1String(e.name))
            return vc::colour(e.colour);
    return vc::colour("#736E68");
}

std::pair<int, int> MyBibleVerseChooserSubPanel::cellSizeOf(const QString& sizeStep)
{
    struct Step {
        const char* step;
        int font;
        int padding;
    };
    // Each step is a font size and the padding above and below the text. Steps +2 and +3 share
    // font 17 and differ in padding alone, 22 against 24.
    static const Step steps[] = {{"-5", 11, 8},  {"-4", 12, 11}, {"-3", 13, 13}, {"-2", 14, 14}, {"-1", 15, 16},
                                 {"+1", 16, 20}, {"+2", 17, 22}, {"+3", 17, 24}, {"+4", 18, 26}, {"+5", 20, 30}};
    for (const Step& s : steps)
        if (sizeStep == QLatin1String(s.step))
            return {s.font, s.padding};
    // "0", "DEFAULT" and anything unknown land here, between step -1 with 15 and 16 and step +1
    // with 16 and 20.
    return {16, 18};
}

QString MyBibleVerseChooserSubPanel::bookSortKey(const QString& name)
{
    QString key = name;
    // Digits move from the front to the end, so numbered books sort under their name. "1 Samuel"
    // becomes " Samuel1" and, once trimmed, "Samuel1"; "2 Samuel" follows right after it instead
    // of standing among the other names that start with 2.
    for (QChar digit = u'0'; digit <= u'9'; digit = QChar(digit.unicode() + 1)) {
        if (key.contains(digit)) {
            key.remove(digit);
            key += digit;
        }
    }
    return MyDbFile::ekezetRendezeshez(key.trimmed()).toLower();
}

// ---- Grids ----

std::shared_ptr<TextView> MyBibleVerseChooserSubPanel::headerCell(const QString& text)
{
    auto cell = std::make_shared<TextView>();
    cell->setText(text);
    cell->setTextSize(12);
    cell->typeface = typeface()->toFont();
    cell->textAlign = Qt::AlignLeft | Qt::AlignVCenter;
    cell->backgroundColor = LegacyExtensions::toColor(quint32(getMySessionColor()));
    cell->textColor = LegacyExtensions::toColor(quint32(*MyColor::getColor(QStringLiteral("#eeeeee"))));
    cell->setLayoutMargin(1, 1, 1, 1);
    return cell;
}

std::shared_ptr<TextView> MyBibleVerseChooserSubPanel::fillerCell()
{
    // A filler gets no tag and no click handler, so focusGridCell passes over it and a click on it
    // chooses nothing.
    auto cell = std::make_shared<TextView>();
    cell->setText(QString(QLatin1String("")));
    cell->maxLines = 1;
    cell->overflow = TextOverflow::Ellipsis;
    return cell;
}

std::shared_ptr<TextView> MyBibleVerseChooserSubPanel::numberCell(int number, const QString& text,
                                                                  qint64 background, qint64 foreground,
                                                                  const std::pair<int, int>& size)
{
    auto cell = std::make_shared<TextView>();
    cell->setText(text);
    // The tag is the number the cell stands for, and the click handlers and focusGridCell read it
    // back with any_cast<int>. It has to stay a plain int, as another type would make that cast
    // throw.
    cell->tag = number;
    cell->maxLines = 1;
    cell->overflow = TextOverflow::Ellipsis;
    cell->setTextSize(size.first);
    cell->paddingTop = size.second;
    cell->paddingBottom = size.second;
    cell->typeface = typeface()->toFont();
    cell->setGravity(QStringLiteral("center"));
    cell->textAlign = Qt::AlignCenter;
    cell->setLayoutMargin(1, 1, 1, 1);
    cell->backgroundColor = LegacyExtensions::toColor(quint32(background));
    cell->textColor = LegacyExtensions::toColor(quint32(foreground));
    cell->pressedColor = LegacyExtensions::toColor(MyColor::darkerOrBrighter(quint32(background), 30));
    // The handlers are stored in the cell itself. Capturing the shared_ptr would make the cell own
    // itself and never be freed, so they hold a bare pointer.
    TextView* raw = cell.get();
    cell->onClickListener = [this, raw] { MyUtil::runGuarded([this, raw] { selectCell(*raw); }); };
    cell->onLongClickListener = [this, raw] { MyUtil::runGuarded([this, raw] { selectCellByLongClick(*raw); }); };
    return cell;
}

std::shared_ptr<TableLayout> MyBibleVerseChooserSubPanel::getBookTableLayout()
{
    auto grid = vc::newGrid();
    auto bible = getBible();
    // Without a Bible module the book step shows an empty grid, whereas the chapter and verse
    // steps throw.
    if (!bible)
        return grid;
    const int firstBook = bible->getFirstBook();
    const int lastBook = bible->getLastBook();
    const bool portrait = SpecUtil::isPortraitScreenOrientation();
    const QString orientation = portrait ? QStringLiteral("PORTRAIT") : QStringLiteral("LANDSCAPE");
    const bool fullNames = setting(QStringLiteral("VERSE_CHOOSER_FULL_NAMES"), QStringLiteral("N")) == QLatin1String("Y");
    const bool alphabetic =
        setting(QStringLiteral("VERSE_CHOOSER_ALPHABETIC"), QStringLiteral("N")) == QLatin1String("Y");
    // The key has to match the one the parameter dialog writes, here with the underscore at the
    // end of the name. A count of 0 means the default: 5 for short names, and for full names 1 in
    // portrait or 2 in landscape.
    int columns = MyUtil::stringToInt(setting(QStringLiteral("VERSE_CHOOSER_BOOK_COLUMN_") + orientation, QStringLiteral("0")));
    if (columns < 1)
        columns = fullNames ? (portrait ? 1 : 2) : 5;
    const auto size = cellSizeOf(setting(QStringLiteral("VERSE_CHOOSER_BOOK_SIZE_") + orientation, QStringLiteral("0")));

    qint64 background[7] = {};
    qint64 foreground[7] = {};
    for (int shade = 1; shade <= 6; ++shade) {
        background[shade] = getMyBackgroundColor(shade);
        foreground[shade] = getMyForegroundColor(shade);
    }

    // All 66 books get an entry even if the module has fewer; those it lacks are greyed further
    // down. The book number travels in data, because sorting breaks the link between place and
    // number.
    MyVector<std::shared_ptr<MyCodeString>> entries;
    for (int book = 1; book <= 66; ++book) {
        const QString name = MyBookUtil::getBookName(book, !fullNames, true);
        auto entry = std::make_shared<MyCodeString>(alphabetic ? bookSortKey(name) : QString(), name);
        entry->data = book;
        entries.add(entry);
    }
    if (alphabetic) {
        // In alphabetical order the shades would be scattered without meaning, so shades 1 to 5
        // are made alike. A dark scheme differs in text colour, which is levelled to shade 1; a
        // light one differs in background, which is levelled to shade 2. Shade 6 is left alone so
        // that the selected book still shows.
        if (colorType.isEmpty() || shownColorType().endsWith(QLatin1String("_BG"))) {
            for (int shade = 2; shade <= 5; ++shade)
                foreground[shade] = foreground[1];
        } else {
            for (int shade : {1, 3, 4, 5})
                background[shade] = background[2];
        }
        vc::CodeStringKeyComparator byKey;
        MyUtil::sortVectorOneDimension(entries, -1, false, &byKey);
    }

    // A module that spans books 1 to 66 is taken as complete, which saves a database lookup for
    // each book.
    const bool wholeBible = firstBook == 1 && lastBook == 66;
    std::shared_ptr<TableRowA> row;
    auto completeRow = [&] {
        if (!row)
            return;
        // Pads the last row to the full number of columns so that its cells keep the width of
        // those above. With 5 columns the 39 books before the New Testament fill 7 rows and 4
        // cells, and one filler is added.
        while (row->children.size() < columns)
            row->children.add(fillerCell());
    };
    auto headerRow = [&](const QString& key) {
        grid->rows.add(std::make_shared<TableRowA>(ViewList{headerCell(QStringLiteral(" ") + MyUtil::fordit2(key))}));
        // Dropping the row makes the next book start a new one below the header.
        row.reset();
    };
    for (int n = 0; n < entries.size(); ++n) {
        const auto& entry = entries.get(n);
        const int book = entry->data.toInt();
        if (!alphabetic && book == 1)
            headerRow(QStringLiteral("Old_Testament"));
        if (!alphabetic && book == 40) {
            completeRow();
            headerRow(QStringLiteral("New_Testament"));
        }
        if (!row || row->children.size() >= columns || columns == 1) {
            row = std::make_shared<TableRowA>();
            grid->rows.add(row);
        }
        const int shade = vc::bookShade(book);
        qint64 bg = background[shade];
        qint64 fg = foreground[shade];
        // In the book step the selected cell takes the colours of shade 6, except where -1 says
        // that there is none.
        if (book == state.selectedBook) {
            if (background[6] != -1)
                bg = background[6];
            if (foreground[6] != -1)
                fg = foreground[6];
        }
        // This comes after the colours of the selected cell, so the grey text wins even there. A
        // book counts as absent if it is out of the module's range or has no entry for chapter 1.
        // The cell keeps its click handlers.
        if (!wholeBible && (book < firstBook || book > lastBook || bible->searchStartRowID(book, 1) == -1))
            fg = vc::kGreyedText;
        row->children.add(numberCell(book, entry->text, bg, fg, size));
    }
    completeRow();
    return grid;
}

std::shared_ptr<TableLayout> MyBibleVerseChooserSubPanel::numberGrid(const QString& header, int count, int shade,
                                                                    int selected)
{
    const bool portrait = SpecUtil::isPortraitScreenOrientation();
    const QString orientation = portrait ? QStringLiteral("PORTRAIT") : QStringLiteral("LANDSCAPE");
    // Chapters and verses share the settings for columns and size, so a change made for one shows
    // in both.
    int columns =
        MyUtil::stringToInt(setting(QStringLiteral("VERSE_CHOOSER_CHAPTER_COLUMN_") + orientation, QStringLiteral("0")));
    if (columns < 1)
        columns = 5;
    const auto size =
        cellSizeOf(setting(QStringLiteral("VERSE_CHOOSER_CHAPTER_SIZE_") + orientation, QStringLiteral("0")));
    const qint64 background = getMyBackgroundColor(shade);
    const qint64 foreground = getMyForegroundColor(shade);
    const qint64 selectedBackground = getMyBackgroundColor(6);
    const qint64 selectedForeground = getMyForegroundColor(6);

    auto grid = vc::newGrid();
    auto row = std::make_shared<TableRowA>(ViewList{headerCell(QStringLiteral(" ") + MyUtil::fordit2(header))});
    grid->rows.add(row);
    for (int n = 1; n <= count; ++n) {
        // A new row starts after each full one: with 5 columns at 1, 6, 11 and so on, where the
        // remainder is 1. With a single column the remainder is 0 for every number, so that case
        // is tested separately.
        if (n % columns == 1 || columns == 1 || n == 1) {
            row = std::make_shared<TableRowA>();
            grid->rows.add(row);
        }
        qint64 bg = background;
        qint64 fg = foreground;
        if (n == selected) {
            if (selectedBackground != -1)
                bg = selectedBackground;
            if (selectedForeground != -1)
                fg = selectedForeground;
        }
        row->children.add(numberCell(n, QString::number(n), bg, fg, size));
    }
    // For 31 verses in 5 columns the seventh row holds just verse 31 and gets 4 fillers. As row
    // begins as the header row, there is a row to pad even when count is 0.
    while (row->children.size() < columns)
        row->children.add(fillerCell());
    return grid;
}

std::shared_ptr<TableLayout> MyBibleVerseChooserSubPanel::getChapterTableLayout()
{
    auto bible = getBible();
    if (!bible)
        throw MyException(QStringLiteral("There is no Bible module for %1.").arg(state.bibleType1));
    // Shade 3 for chapters and shade 5 for verses give the two number grids different colours, so
    // the user can tell the steps apart.
    return numberGrid(QStringLiteral("Chapter"), bible->getLastChapter(state.selectedBook), 3, state.selectedChapter);
}

std::shared_ptr<TableLayout> MyBibleVerseChooserSubPanel::getVerseTableLayout()
{
    auto bible = getBible();
    if (!bible)
        throw MyException(QStringLiteral("There is no Bible module for %1.").arg(state.bibleType1));
    return numberGrid(QStringLiteral("Verse"), bible->getLastVerse(state.selectedBook, state.selectedChapter), 5,
                      state.selectedVerse);
}

void MyBibleVerseChooserSubPanel::showGrid(const std::shared_ptr<TableLayout>& grid, const QString& mode)
{
    // The scroll view holds one grid at a time, and focusGridCell relies on finding it as the
    // first child. Scrolling back to the top keeps a long verse grid from leaving its offset to
    // the next one.
    textScrollView->removeAllViews();
    textScrollView->addView(grid);
    textScrollView->scrollTo(0);
    // Has to precede fillTextViews, which colours the title by it, and the focus call below, which
    // picks the selected number by it.
    chooserMode = mode;
    fillTextViews();
    refreshView();
    // After the refresh that makes the grid's widgets.
    std::weak_ptr<int> alive = m_alive;
    // The first grid is shown from within the constructor, where weak_from_this is still empty, so
    // the chooser's life is tracked through m_alive. If it is gone by the time the event runs,
    // nothing is done.
    MyUtil::postAfterEvent(qApp, [this, alive] {
        if (alive.lock())
            focusGridCell(3);
    });
}

bool MyBibleVerseChooserSubPanel::focusGridCell(int triesLeft, int number)
{
    auto grid = textScrollView->children.size() == 0
        ? nullptr
        : std::dynamic_pointer_cast<TableLayout>(textScrollView->children.get(0));
    if (!grid)
        return false;
    // A number above 0 asks for exactly that cell, as typing does. With 0 the selected cell of the
    // current step is wanted, and the first cell serves if nothing is selected.
    const int chosen = number > 0                                ? number
                       : chooserMode == QLatin1String("BOOK")    ? state.selectedBook
                       : chooserMode == QLatin1String("CHAPTER") ? state.selectedChapter
                                                                 : state.selectedVerse;
    View* first = nullptr;
    View* target = nullptr;
    for (const auto& row : grid->rows)
        for (const auto& cell : row->children.list) {
            // Header and filler cells carry no tag and are passed over.
            if (!cell || !cell->tag.has_value())
                continue;
            if (!first)
                first = cell.get();
            if (std::any_cast<int>(cell->tag) == chosen)
                target = cell.get();
        }
    // Tells typeDigit that the typed number has no cell. There is no fallback to the first cell
    // here, or a wrong number would move the focus there.
    if (!target && number > 0)
        return false;
    if (!target)
        target = first;
    if (!target)
        return false;
    QWidget* w = target->widget();
    if (!w || !w->isVisible()) {
        // The widget may not be built or shown yet, so the search is repeated after later events.
        // A start with 3 allows four attempts in all, with 3, 2, 1 and 0 tries left; typed digits
        // start with 0 and are not repeated. The result is true either way, because the cell
        // itself exists.
        if (triesLeft > 0) {
            std::weak_ptr<int> alive = m_alive;
            MyUtil::postAfterEvent(qApp, [this, alive, triesLeft, number] {
                if (alive.lock())
                    focusGridCell(triesLeft - 1, number);
            });
        }
        return true;
    }
    // Done here because mainLayout has its widget by now; the call does nothing if that widget
    // already has the filter.
    installDigitKeys();
    FocusNavigation::focusByKeyboard(w);
    return true;
}

void MyBibleVerseChooserSubPanel::selectBook() { showGrid(getBookTableLayout(), QStringLiteral("BOOK")); }

// The grid is built before showGrid starts, so an exception for a missing module leaves the old
// grid and chooserMode in place. The same holds for selectVerse.
void MyBibleVerseChooserSubPanel::selectChapter() { showGrid(getChapterTableLayout(), QStringLiteral("CHAPTER")); }

void MyBibleVerseChooserSubPanel::selectVerse() { showGrid(getVerseTableLayout(), QStringLiteral("VERSE")); }

// ---- Choosing ----

void MyBibleVerseChooserSubPanel::selectCell(TextView& cell)
{
    // Taken out of the cell first: selectChapter and selectVerse replace the grid that holds the
    // cell, so the cell must not be used after them.
    const int number = std::any_cast<int>(cell.tag);
    cell.setBackgroundColor(LegacyExtensions::toColor(quint32(getMyBackgroundColor(6))));
    if (chooserMode == QLatin1String("BOOK")) {
        // Another book makes the old chapter and verse meaningless, so they go back to 0, shown as
        // a question mark. Starting from 43, 3, 16, a click on book 1 gives 1, 0, 0, while a click
        // on 43 keeps 3 and 16 marked in the next grids.
        if (number != state.selectedBook) {
            state.selectedChapter = 0;
            state.selectedVerse = 0;
        }
        state.selectedBook = number;
        selectChapter();
    } else if (chooserMode == QLatin1String("CHAPTER")) {
        if (number != state.selectedChapter)
            state.selectedVerse = 0;
        state.selectedChapter = number;
        selectVerse();
    } else if (chooserMode == QLatin1String("VERSE")) {
        // In the last step there is no further grid; the title is brought up to date and the verse
        // is handed over.
        state.selectedVerse = number;
        fillTextViews();
        chooseVerse();
    }
}

// A long click finishes at once, from whatever step is showing, and fills the later steps itself.
// Starting from 43, 3, 16, a long click on book 1 chooses 1, 1, 1, and one on chapter 5 of book 43
// chooses 43, 5, 1. Pressing the book already selected returns 43, 3, 16 unchanged.
void MyBibleVerseChooserSubPanel::selectCellByLongClick(TextView& cell)
{
    const int number = std::any_cast<int>(cell.tag);
    cell.setBackgroundColor(LegacyExtensions::toColor(quint32(getMyBackgroundColor(6))));
    if (chooserMode == QLatin1String("BOOK")) {
        if (number != state.selectedBook) {
            state.selectedChapter = 1;
            state.selectedVerse = 1;
        }
        state.selectedBook = number;
    } else if (chooserMode == QLatin1String("CHAPTER")) {
        if (number != state.selectedChapter)
            state.selectedVerse = 1;
        state.selectedChapter = number;
    } else if (chooserMode == QLatin1String("VERSE")) {
        state.selectedVerse = number;
    }
    fillTextViews();
    chooseVerse();
}

void MyBibleVerseChooserSubPanel::chooseVerse()
{
    // Parts that are still 0 become 1, so the listener is given no number below 1.
    state.selectedBook = std::max(state.selectedBook, 1);
    state.selectedChapter = std::max(state.selectedChapter, 1);
    state.selectedVerse = std::max(state.selectedVerse, 1);
    // Kept alive through the close, which may drop the last owner.
    auto self = shared_from_this();
    try {
        // A missing listener is reported as an error message, after which the chooser closes like
        // any other time.
        if (!state.verseChooserListener)
            throw MyException(QStringLiteral("The verse chooser has nobody to tell the verse."));
        state.verseChooserListener->onMyBibleVerseChooserListener(state.parallelMode, state.bibleType1,
                                                                  state.bibleType2, state.bibleType3,
                                                                  state.bibleType4, state.selectedBook,
                                                                  state.selectedChapter, state.selectedVerse);
        AppUIUtil::windowClosing(false);
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
    // Outside the try block, so the chooser closes even if the listener throws.
    close();
}

void MyBibleVerseChooserSubPanel::close()
{
    // The callback may release the last owner, and mainPanel is read after it, so the object has
    // to stay alive to the end of the method.
    auto self = shared_from_this();
    if (closeCallback)
        closeCallback();
    if (mainPanel)
        mainPanel->goBack();
}

// ---- Translations ----

void MyBibleVerseChooserSubPanel::translationChooser()
{
    // The disabled title stops plain clicks already; this test also covers the calls that come
    // from operation_BIBLE_CHANGE.
    if (!state.translationChangeEnabled)
        return;
    // The listener holds the chooser weakly, so an open translation dialog does not keep a closed
    // chooser alive, and an answer that comes too late is dropped.
    std::weak_ptr<MyBibleVerseChooserSubPanel> alive = weak_from_this();
    auto listener = std::make_shared<MyBibleTranslationParallelChooserListener2>(
        [alive](int mode, const QString& c1, const QString& c2, const QString& c3, const QString& c4) {
            if (auto self = alive.lock())
                self->onMyBibleTranslationParallelChooserListener(mode, c1, c2, c3, c4);
        });
    AppUIUtil::openMyBibleTranslationChooserDialog(
        listener,
        MyBiblePanelUtil::getSelectedParallelType2(state.parallelMode, state.bibleType1, state.bibleType2,
                                                   state.bibleType3, state.bibleType4),
        false, true);
}

void MyBibleVerseChooserSubPanel::operation_BIBLE_CHANGE()
{
    const QString current = MyBiblePanelUtil::getSelectedParallelType2(state.parallelMode, state.bibleType1,
                                                                       state.bibleType2, state.bibleType3,
                                                                       state.bibleType4);
    // With no former selection, or one equal to the current, there is nothing to swap, so the user
    // is asked to choose.
    if (state.prevSelectedParallelType.isNull() || state.prevSelectedParallelType == current) {
        translationChooser();
        return;
    }
    const QString former = state.prevSelectedParallelType;
    // The current selection becomes the former one before the listener method overwrites the codes
    // in the state. Calling this again therefore swaps back: from A with B remembered it goes to B
    // with A remembered, then to A again.
    state.prevSelectedParallelType = current;
    MyReturnInteger mode;
    MyReturnString c1, c2, c3, c4;
    MyBiblePanelUtil::splitSelectedParallelType(former, mode, c1, c2, c3, c4);
    onMyBibleTranslationParallelChooserListener(mode.value, c1.value, c2.value, c3.value, c4.value);
}

void MyBibleVerseChooserSubPanel::onMyBibleTranslationParallelChooserListener(int mode, const QString& code1,
                                                                              const QString& code2,
                                                                              const QString& code3,
                                                                              const QString& code4)
{
    try {
        state.parallelMode = mode;
        state.bibleType1 = code1;
        state.bibleType2 = code2;
        state.bibleType3 = code3;
        state.bibleType4 = code4;
        fillDatabaseText();
        auto bible = getBible();
        if (!bible)
            throw MyException(QStringLiteral("There is no Bible module for %1.").arg(code1));
        // Tells whether the position also exists in the new translation. Parts not chosen yet are
        // 0 and are looked up as 1, so book 43 with nothing else chosen is tested as 43, 1, 1.
        const bool exists = bible->searchStartRowID(state.selectedBook, std::max(state.selectedChapter, 1),
                                                    std::max(state.selectedVerse, 1)) != -1;
        // The step is kept if the new translation has the position; if not, the user starts again
        // from the books, as the old chapter or verse grid would have nothing to show for it.
        if (chooserMode == QLatin1String("CHAPTER") && exists)
            selectChapter();
        else if (chooserMode == QLatin1String("VERSE") && exists)
            selectVerse();
        else
            selectBook();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

void MyBibleVerseChooserSubPanel::operation_OTHER_MENU()
{
    MyAlert alert(MyUtil::fordit2(QStringLiteral("Special_operations")));
    // The button actions hold the chooser weakly and do nothing if it has gone by the time one is
    // pressed. The settings dialog, in contrast, receives the owning pointer, because it calls the
    // chooser again when its values are stored.
    std::weak_ptr<MyBibleVerseChooserSubPanel> alive = weak_from_this();
    alert.addButtonWithImage(MyUtil::fordit2(QStringLiteral("Previous")), SpecUtil::getRefreshIcon(nullptr), [alive] {
        if (auto self = alive.lock())
            self->operation_BIBLE_CHANGE();
    });
    alert.addButtonWithImage(MyUtil::fordit2(QStringLiteral("Settings")), SpecUtil::getSettingsIcon(nullptr), [alive] {
        if (auto self = alive.lock())
            std::make_shared<MyBibleVerseChooserParameterDialog>(self)->show();
    });
    alert.addCancelButton();
    alert.show();
}
