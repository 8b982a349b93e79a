#include "gui/GuiFixture.h"

#include "db/MyDictDbSQL.h"
#include "db/MyResultSet.h"
#include "bible/MyBibleHighlightUtil.h"
#include "highlight/MyHighlight.h"
#include "util/MyColor.h"
#include "uiutilandroid/TextViewWidget.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>

namespace gui {
namespace {

QString tr(const char* key) { return MyUtil::fordit2(QString::fromLatin1(key)); }

} // namespace

// Highlights set and cleared from the highlight bar show in the highlight window beside the text
// as soon as they are stored.
class HighlightBar : public GuiTest {
protected:
    /// Whether the highlight window shows a text that holds `text`.
    bool listShows(const QString& text)
    {
        QWidget* panel = find(QStringLiteral("MyHighlightPanel"), window());
        if (!panel)
            return false;
        for (auto* l : panel->findChildren<TextLabel*>()) {
            // Rows are rich text: compare what they read.
            const QString shown = QTextDocumentFragment::fromHtml(l->text()).toPlainText().replace(QChar(0xA0), QLatin1Char(' '));
            if (l->isVisible() && shown.contains(text))
                return true;
        }
        for (auto* w : panel->findChildren<MyBibleDictTextWidget*>())
            if (w->isVisible() && w->plainText().contains(text))
                return true;
        return false;
    }
    void clickInList(const QString& text)
    {
        QWidget* panel = find(QStringLiteral("MyHighlightPanel"), window());
        ASSERT_NE(panel, nullptr);
        for (auto* l : panel->findChildren<TextLabel*>())
            if (l->isVisible() && l->text().trimmed() == text)
                return click(l);
        FAIL() << "the highlight window shows no " << text.toStdString();
    }
    /// The stored highlights: first and last position of each.
    static QList<QPair<int, int>> storedSpans()
    {
        const auto rows =
            MyHighlight::getHighlightDb()->queryRows(QStringLiteral("SELECT pos, pos_end FROM item_highlight"));
        QList<QPair<int, int>> spans;
        for (int r = 0; r < rows.rowCount(); ++r)
            spans.append({rows.value(r, 0).toInt(), rows.value(r, 1).toInt()});
        return spans;
    }
    /// The stored highlights as "first-last value", in the verse's order.
    static QStringList storedWithValues()
    {
        const auto rows = MyHighlight::getHighlightDb()->queryRows(
            QStringLiteral("SELECT pos, pos_end, highlight_value FROM item_highlight ORDER BY pos"));
        QStringList spans;
        for (int r = 0; r < rows.rowCount(); ++r)
            spans << QStringLiteral("%1-%2 %3")
                         .arg(rows.value(r, 0).toInt())
                         .arg(rows.value(r, 1).toInt())
                         .arg(rows.value(r, 2).toString());
        return spans;
    }
    /// The stored highlights position by position over the first `length` positions: the letter of
    /// each position's colour in `colours`, "." where none lies.
    static QString coverage(int length, const QStringList& colours)
    {
        QString out(length, QLatin1Char('.'));
        const auto rows = MyHighlight::getHighlightDb()->queryRows(
            QStringLiteral("SELECT pos, pos_end, highlight_value FROM item_highlight"));
        for (int r = 0; r < rows.rowCount(); ++r) {
            const qsizetype colour = colours.indexOf(rows.value(r, 2).toString());
            for (int p = rows.value(r, 0).toInt(); p <= rows.value(r, 1).toInt() && p < length; ++p)
                out[p] = colour < 0 ? QLatin1Char('?') : QChar(char16_t(u'A' + colour));
        }
        return out;
    }
    /// The bar's colour swatch set to the sample of that number; the colour it shows after.
    QString pickSwatchColour(int sample)
    {
        click(find(QStringLiteral("highlightColorButton"), window()));
        const QString name = QStringLiteral("colorSample%1").arg(sample);
        if (!QTest::qWaitFor([&] { return find(name) != nullptr; }, 3000))
            return QString();
        click(find(name));
        settle(300);
        return MyColor::getColorHexString(MyBibleHighlightUtil::ofBiblePanel()->getHighlightBackgroundColor());
    }
    static QStringList named(const QList<QPair<int, int>>& spans)
    {
        QStringList names;
        for (const auto& [first, last] : spans)
            names << QStringLiteral("%1-%2").arg(first).arg(last);
        return names;
    }
    /// Which characters of a verse text are drawn on a background of their own.
    static QString backgrounds(MyBibleDictTextWidget* w)
    {
        QString marks;
        const auto* view = w ? w->getBibleDictText() : nullptr;
        if (!view || !view->textSpanned)
            return marks;
        QTextDocument doc;
        QTextCursor cursor(&doc);
        view->textSpanned->writeTo(cursor, QTextCharFormat());
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                const bool filled =
                    format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush;
                marks += QString(it.fragment().length(), filled ? QLatin1Char('#') : QLatin1Char('.'));
            }
            if (block.next().isValid())
                marks += QLatin1Char('.');
        }
        return marks;
    }
    /// The highlight bar for background colours, opened from the verse number as a user does.
    void openBar(int number, int chapter = 1)
    {
        if (find(QStringLiteral("highlightCloseButton"), window()))
            return;
        clickText(verseWidget(43, chapter, number), QString(QChar::ObjectReplacementCharacter));
        tap(tr("Highlight"));
        ASSERT_TRUE(QTest::qWaitFor([this] { return button(tr("Background_color"), window()) != nullptr; }, 5000));
        click(button(tr("Background_color"), window()));
        settle(300);
        ASSERT_NE(find(QStringLiteral("highlightCloseButton"), window()), nullptr) << "no highlight bar";
    }
};

TEST_F(HighlightBar, AHighlightSetAndClearedFromTheBarShowsInTheHighlightWindowAtOnce)
{
    start(QStringLiteral("KJV"), 43, 1, 1);
    QWidget* strip = find(QStringLiteral("panelToolbarButtons"), find(QStringLiteral("MyBiblePanel"), window()));
    ASSERT_NE(strip, nullptr);
    click(button(tr("Highlight"), strip));
    settle(300);
    ASSERT_NE(find(QStringLiteral("MyHighlightPanel"), window()), nullptr) << "no highlight window";
    ASSERT_FALSE(listShows(QStringLiteral("KJV")));

    openBar(3);
    // The whole verse, the bar's first mode.
    clickText(verseWidget(43, 1, 3), QStringLiteral("John"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return listShows(QStringLiteral("KJV")); }, 5000))
        << "the highlight window does not list the new highlight";
    clickInList(QStringLiteral("KJV"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return listShows(QStringLiteral("Jn 1:3")); }, 5000))
        << "the highlighted verse is not listed";
    shot(QStringLiteral("highlight-listed"));

    // Tapped again, the verse is cleared of that kind: the list lets it go.
    openBar(3);
    clickText(verseWidget(43, 1, 3), QStringLiteral("John"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !listShows(QStringLiteral("Jn 1:3")); }, 5000))
        << "the cleared highlight is still listed";
    shot(QStringLiteral("highlight-cleared"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// In range mode a tap on one word and then on a later word of the same verse highlights both and
// everything between them.
TEST_F(HighlightBar, RangeModeFillsFromTheFirstTappedWordToTheSecond)
{
    for (const bool dragged : {false, true}) {
        SCOPED_TRACE(dragged ? "after a drag over the verse" : "straight");
        start(QStringLiteral("KJV"), 43, 1, 1);
        if (dragged) {
            // The text selected by a drag, as a reader does before asking for the highlight.
            MyBibleDictTextWidget* w = verseWidget(43, 1, 3);
            const QPoint a = w->characterRect(5).center();
            const QPoint b = w->characterRect(20).center();
            QTest::mousePress(w, Qt::LeftButton, {}, a);
            QTest::mouseMove(w, a + QPoint(12, 0));
            QTest::mouseMove(w, b);
            QTest::mouseRelease(w, Qt::LeftButton, {}, b);
            settle();
            QTest::mouseClick(w, Qt::RightButton, {}, b);
            settle(300);
            tap(tr("Highlight"));
            ASSERT_TRUE(QTest::qWaitFor([this] { return button(tr("Background_color"), window()) != nullptr; }, 5000));
            click(button(tr("Background_color"), window()));
            settle(300);
        } else {
            openBar(3);
        }
        ASSERT_NE(find(QStringLiteral("highlightSelectRangeButton"), window()), nullptr) << "no highlight bar";
        click(find(QStringLiteral("highlightSelectRangeButton"), window()));
        settle(300);
        // Its image shows the mode as chosen; its tooltip still names it.
        for (const char* mode : {"highlightSelectAllButton", "highlightSelectRangeButton", "highlightWordButton"}) {
            QWidget* b = find(QString::fromLatin1(mode), window());
            ASSERT_NE(b, nullptr) << mode;
            QWidget* tipped =
                b->toolTip().isEmpty() && b->findChild<QAbstractButton*>() ? b->findChild<QAbstractButton*>() : b;
            EXPECT_FALSE(tipped->toolTip().isEmpty()) << mode << " has no tooltip";
        }
        clickText(verseWidget(43, 1, 3), QStringLiteral("word"), 1);
        settle(300);
        clickText(verseWidget(43, 1, 3), QStringLiteral("goes"), 1);
        settle(600);
        // "The word of John one verse 3 goes on.": word 4..7, goes 29..32.
        EXPECT_EQ(named(storedSpans()), QStringList{QStringLiteral("4-32")});
        shot(QStringLiteral("highlight-range"));
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        TearDown();
        SetUp();
    }
}

// A range lies in one verse: a second tap in another verse marks only the two tapped words.
TEST_F(HighlightBar, RangeTapsInTwoVersesMarkOnlyTheTwoWords)
{
    start(QStringLiteral("KJV"), 43, 1, 1);
    openBar(3);
    click(find(QStringLiteral("highlightSelectRangeButton"), window()));
    settle(300);
    clickText(verseWidget(43, 1, 3), QStringLiteral("word"), 1);
    settle(300);
    clickText(verseWidget(43, 1, 4), QStringLiteral("goes"), 1);
    settle(600);
    // "The word of John one verse N goes on.": word 4..7, goes 29..32.
    EXPECT_EQ(named(storedSpans()), (QStringList{QStringLiteral("4-7"), QStringLiteral("29-32")}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// A word highlighted in word mode does not start the range: after the switch to range mode the
// range runs from the first word tapped there to the second.
TEST_F(HighlightBar, ARangeStartsAtItsOwnFirstTapNotAtAWordModeTap)
{
    start(QStringLiteral("KJV"), 43, 1, 1);
    openBar(3);
    click(find(QStringLiteral("highlightWordButton"), window()));
    settle(300);
    // "The word of John one verse 3 goes on.": on 34..35, word 4..7, goes 29..32.
    clickText(verseWidget(43, 1, 3), QStringLiteral("on."), 1);
    settle(300);
    click(find(QStringLiteral("highlightSelectRangeButton"), window()));
    settle(300);
    clickText(verseWidget(43, 1, 3), QStringLiteral("word"), 1);
    settle(300);
    clickText(verseWidget(43, 1, 3), QStringLiteral("goes"), 1);
    settle(600);
    const auto spans = storedSpans();
    const std::string stored = named(spans).join(u' ').toStdString();
    const auto covered = [&spans](int p) {
        return std::any_of(spans.begin(), spans.end(), [p](const auto& s) { return s.first <= p && p <= s.second; });
    };
    for (int p = 4; p <= 32; ++p)
        EXPECT_TRUE(covered(p)) << "position " << p << " is not highlighted: " << stored;
    EXPECT_FALSE(covered(0)) << stored;
    shot(QStringLiteral("highlight-range-after-word"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// A second range in another colour leaves the first one as it was, and a range is made of two taps:
// the next tap begins another.
TEST_F(HighlightBar, TwoRangesOfTwoColoursInOneVerseKeepTheirColours)
{
    start(QStringLiteral("KJV"), 43, 1, 1);
    openBar(1);
    click(find(QStringLiteral("highlightSelectRangeButton"), window()));
    settle(300);
    const QString first = pickSwatchColour(3);
    ASSERT_FALSE(first.isEmpty()) << "no colour samples";
    // "In the beginning was the Word, and the Word was with God.": In 0..1, was 17..19, Word 25..28,
    // with 48..51, God 53..55 and its full stop 56; the colour picked before the second range.
    clickText(verseWidget(43, 1, 1), QStringLiteral("was"), 1);
    clickText(verseWidget(43, 1, 1), QStringLiteral("Word"), 1);
    settle(300);
    const QString second = pickSwatchColour(7);
    ASSERT_NE(second, first);
    const QStringList colours{first, second};
    ASSERT_EQ(coverage(57, colours), QStringLiteral(".................AAAAAAAAAAAA............................"));

    clickText(verseWidget(43, 1, 1), QStringLiteral("with"), 1);
    clickText(verseWidget(43, 1, 1), QStringLiteral("God"), 1);
    settle(300);
    EXPECT_EQ(coverage(57, colours), QStringLiteral(".................AAAAAAAAAAAA...................BBBBBBBBB"));
    shot(QStringLiteral("highlight-two-colours"));

    // A third tap is the first of a new range, not the end of one begun with the second range.
    clickText(verseWidget(43, 1, 1), QStringLiteral("In"), 1);
    settle(300);
    EXPECT_EQ(coverage(57, colours), QStringLiteral("BB...............AAAAAAAAAAAA...................BBBBBBBBB"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// With the Strong numbers shown, the last word of a verse (numbered itself) ends a range, and a whole
// verse is drawn highlighted from its first word to its last number, the numbers between included.
TEST_F(HighlightBar, TheLastWordEndsARangeAndAWholeVerseHasNoHolesWithTheNumbersShown)
{
    // "Son." carries a number too, as most words of a tagged Bible do.
    auto kjv = bible(QStringLiteral("KJV"), QStringLiteral("en"), true);
    for (auto& v : kjv.verses)
        if (v.book == 43 && v.chapter == 3 && v.verse == 16)
            strongs(v, {{13, 5207}});
    ModuleKindWriter::bible(kjv).write(MyDbUtil::getDatabasePath() + QStringLiteral("/KJV.bbl"));
    start(QStringLiteral("KJV"), 43, 3, 16);
    showStrongNumbers();
    settle(300);
    // Where the text shows the number of "Son.", or -1.
    const auto lastNumber = [](MyBibleDictTextWidget* w) {
        int at = -1;
        for (const auto& r : w->getBibleDictText()->getMyDocument()->mySpanV)
            if (r.key == QLatin1String("STRONG") && r.value.toString().endsWith(QLatin1String("5207")))
                at = r.start;
        return at;
    };
    MyBibleDictTextWidget* verse = verseWidget(43, 3, 16);
    ASSERT_NE(verse, nullptr);
    ASSERT_GE(lastNumber(verse), 0) << "no number shown after the last word";

    openBar(16, 3);
    click(find(QStringLiteral("highlightSelectRangeButton"), window()));
    settle(300);
    // "For God so loved the world, that he gave his only begotten Son.": only 45..48, Son. 59..62.
    clickText(verseWidget(43, 3, 16), QStringLiteral("only"), 1);
    clickText(verseWidget(43, 3, 16), QStringLiteral("Son"), 1);
    settle(300);
    EXPECT_EQ(named(storedSpans()), QStringList{QStringLiteral("45-62")});

    // The whole verse: a first tap clears the range, the second highlights the verse.
    click(find(QStringLiteral("highlightSelectAllButton"), window()));
    settle(300);
    clickText(verseWidget(43, 3, 16), QStringLiteral("world"), 1);
    clickText(verseWidget(43, 3, 16), QStringLiteral("world"), 1);
    settle(300);
    const auto whole = storedSpans();
    ASSERT_EQ(whole.size(), 1) << named(whole).join(u' ').toStdString();
    EXPECT_EQ(whole.first().first, 0);
    EXPECT_GE(whole.first().second, 62);
    verse = verseWidget(43, 3, 16);
    const QString text = verse->plainText();
    const QString drawn = backgrounds(verse);
    ASSERT_EQ(drawn.size(), text.size());
    const int from = int(text.indexOf(QStringLiteral("For")));
    const int to = lastNumber(verse);
    ASSERT_GE(from, 0);
    for (int i = from; i <= to; ++i)
        EXPECT_EQ(drawn.at(i), QLatin1Char('#')) << "a hole at " << i << " in " << text.toStdString() << "\n"
                                                 << drawn.toStdString();
    shot(QStringLiteral("highlight-whole-verse-numbers"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Night mode turned off while the highlight window shows: its rows' dividers are light again at once.
TEST_F(HighlightBar, TheListsDividersTakeTheDayColoursAgain)
{
    setting(QStringLiteral("NIGHTMODE"), QStringLiteral("Y"));
    start(QStringLiteral("KJV"), 43, 1, 1);
    openBar(3);
    clickText(verseWidget(43, 1, 3), QStringLiteral("John"));
    settle(300);
    QWidget* strip = find(QStringLiteral("panelToolbarButtons"), find(QStringLiteral("MyBiblePanel"), window()));
    ASSERT_NE(strip, nullptr);
    click(button(tr("Highlight"), strip));
    ASSERT_TRUE(QTest::qWaitFor([this] { return listShows(QStringLiteral("KJV")); }, 5000)) << "no highlight listed";
    ASSERT_FALSE(shownDividers(find(QStringLiteral("MyHighlightPanel"), window())).isEmpty());
    tap(QStringLiteral("Night mode: ") + tr("Turn_off"));
    settle(300);
    shot(QStringLiteral("highlight-list-day-again"));
    expectLightDividers(find(QStringLiteral("MyHighlightPanel"), window()));
}

// The kinds' strip opened for the first verse stays off the verse and the heading over it, and the
// bar then says in a line of its own what its mode wants clicked.
TEST_F(HighlightBar, TheBarSaysWhatToClickAndItsKindsStayOffTheVerseAndItsHeading)
{
    start(QStringLiteral("KJV"), 43, 1, 1);
    MyBibleDictTextWidget* first = verseWidget(43, 1, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->plainText().contains(QStringLiteral("GOSPEL"))) << "no heading over the verse";
    clickText(first, QString(QChar::ObjectReplacementCharacter));
    tap(tr("Highlight"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return button(tr("Background_color"), window()) != nullptr; }, 5000));
    settle(300);
    const auto inWindow = [this](QWidget* w) { return QRect(w->mapTo(window(), QPoint(0, 0)), w->size()); };
    QWidget* kind = button(tr("Background_color"), window());
    shot(QStringLiteral("highlight-kinds-first-verse"));
    EXPECT_FALSE(inWindow(kind).intersects(inWindow(first))) << "the kinds cover the verse or its heading";

    click(kind);
    settle(300);
    auto* hint = find<TextViewWidget>(QStringLiteral("highlightHint"), window());
    ASSERT_NE(hint, nullptr) << "the bar says nothing";
    ASSERT_NE(hint->label(), nullptr);
    const struct {
        const char* mode;
        const char* says;
    } modes[] = {{nullptr, "Click a verse to highlight it"},
                 {"highlightWordButton", "Click a word to highlight it"},
                 {"highlightSelectRangeButton", "Click two words in one verse"},
                 {"highlightSelectAllButton", "Click a verse to highlight it"}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.says);
        if (m.mode)
            click(find(QString::fromLatin1(m.mode), window()));
        settle(300);
        hint = find<TextViewWidget>(QStringLiteral("highlightHint"), window());
        ASSERT_NE(hint, nullptr);
        TextLabel* line = hint->label();
        EXPECT_TRUE(line->isVisible());
        EXPECT_EQ(line->text(), MyUtil::fordit2(QString::fromLatin1(m.says)));
        EXPECT_GE(line->width(), line->fontMetrics().horizontalAdvance(line->text())) << "the line is cut";
        EXPECT_FALSE(inWindow(line).intersects(inWindow(verseWidget(43, 1, 1)))) << "the line covers the verse";
    }
    shot(QStringLiteral("highlight-bar-hint"));
}

} // namespace gui
