// The verse-list and highlight windows as a user reads and prunes them: the
// rows show the verse as it is marked, and taking a verse out of a long list
// leaves the list where the user was.

#include "gui/GuiFixture.h"

#include "db/MyBibleDb.h"
#include "db/MyDictDbSQL.h"
#include "highlight/MyHighlight.h"
#include "uiutil/MyExpandableListViewWidget.h"
#include "uiutilandroid/ListViewWidget.h"
#include "uiutilandroid/TextView.h"
#include "uiutilandroid/TextViewWidget.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWheelEvent>

#include <set>

namespace gui {
namespace {

QString tr(const char* key) { return MyUtil::fordit2(QString::fromLatin1(key)); }

const QString kJohn316 = QStringLiteral("For God so loved the world, that he gave his only begotten Son.");

/// One character of a row as it is drawn: its letter, size and background.
struct DrawnChar {
    QChar letter;
    double size;
    std::optional<QColor> background;
};

class MarkedVerseLists : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        setting(QStringLiteral("SYNC_AUTO_ASK"), QStringLiteral("NO"));
    }

    std::shared_ptr<MyBibleDb> kjv() { return std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(QStringLiteral("KJV"))); }

    /// A window beside the text, through the Bible panel's strip.
    QWidget* openWindow(const char* key, const char* objectName)
    {
        QWidget* strip = find(QStringLiteral("panelToolbarButtons"), find(QStringLiteral("MyBiblePanel"), window()));
        if (!strip)
            return nullptr;
        click(button(tr(key), strip));
        settle(300);
        return find(QString::fromLatin1(objectName), window());
    }

    /// The list of a window's top sub-panel.
    MyExpandableListViewWidget* list(QWidget* panel)
    {
        MyExpandableListViewWidget* shown = nullptr;
        for (auto* w : panel->findChildren<MyExpandableListViewWidget*>(QStringLiteral("resultListView")))
            if (w->isVisible())
                shown = w;
        return shown;
    }

    /// The row widget of a child that the list has built, or null.
    static ViewWidget* childRow(MyExpandableListViewWidget* w, int group, int child)
    {
        if (!w || !w->listWidget())
            return nullptr;
        ViewWidget* row = w->listWidget()->rowWidget(w->rowOfGroup(group) + 1 + child);
        return row && row->isVisible() ? row : nullptr;
    }

    /// The verse text of a built child row.
    static TextViewWidget* rowText(ViewWidget* row)
    {
        return row ? row->findChild<TextViewWidget*>(QStringLiteral("expandable_textView1")) : nullptr;
    }

    /// The characters of a row's text as its label draws them.
    static QList<DrawnChar> drawn(TextViewWidget* text)
    {
        QList<DrawnChar> out;
        TextLabel* label = text ? text->label() : nullptr;
        if (!label || !text->getTextView() || !text->getTextView()->textSpanned)
            return out;
        // The label's own document, made the way the label makes it.
        QTextDocument doc;
        doc.setDefaultFont(label->textFont());
        QTextCharFormat base;
        base.setFont(label->textFont());
        base.setForeground(label->textColor());
        QTextCursor cursor(&doc);
        text->getTextView()->textSpanned->writeTo(cursor, base);
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                const QTextCharFormat format = f.charFormat();
                std::optional<QColor> background;
                if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
                    background = format.background().color();
                const double size = QFontInfo(format.font()).pixelSize();
                for (QChar c : f.text())
                    out.append({c, size, background});
            }
        return out;
    }

    /// Clicks a built child row as the user does.
    void clickRow(ViewWidget* row)
    {
        ASSERT_NE(row, nullptr);
        QWidget* inner = row->findChild<QWidget*>(QStringLiteral("expandable_layout"));
        ASSERT_NE(inner, nullptr);
        click(inner, QPoint(30, inner->height() / 2));
        settle(200);
    }

    /// The category or module row that reads `text`, or null.
    static ViewWidget* rowReading(MyExpandableListViewWidget* w, const QString& text)
    {
        for (int child = 0; w && child < 20; ++child) {
            ViewWidget* row = childRow(w, 0, child);
            if (!row)
                break;
            for (auto* l : row->findChildren<TextLabel*>())
                if (l->isVisible() && l->text().trimmed() == text)
                    return row;
        }
        return nullptr;
    }
    void clickRowReading(MyExpandableListViewWidget* w, const QString& text)
    {
        ViewWidget* row = rowReading(w, text);
        ASSERT_NE(row, nullptr) << "no row reads " << text.toStdString();
        clickRow(row);
    }

    void wheelDown(MyExpandableListViewWidget* w, int steps)
    {
        QWidget* target = w->scrollArea()->viewport();
        const QPoint local = target->rect().center();
        for (int i = 0; i < steps; ++i) {
            QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(target, &wheel);
            settle(50);
        }
        settle(300);
    }

    /// The child rows in view, top to bottom, as (group, child).
    static QList<std::pair<int, int>> rowsInView(MyExpandableListViewWidget* w)
    {
        QList<std::pair<int, int>> out;
        QWidget* viewport = w->scrollArea()->viewport();
        std::set<std::tuple<int, int, int>> rows;
        for (int i : w->listWidget()->builtRows()) {
            ViewWidget* row = w->listWidget()->rowWidget(i);
            if (!row || !row->isVisible())
                continue;
            const QRect r(row->mapTo(viewport, QPoint(0, 0)), row->size());
            if (r.top() >= 0 && r.bottom() < viewport->height()) {
                const auto [group, child] = w->rowAt(i);
                if (child >= 0)
                    rows.insert({r.top(), group, child});
            }
        }
        for (const auto& [y, group, child] : rows)
            out.append({group, child});
        return out;
    }

    /// The category "Faith" holding the verses of John 1 to 3 (112 in one book).
    static int storeLongVerseList()
    {
        auto db = MyHighlight::getBookmarkDb();
        const int item = db->setItem(0, QStringLiteral("Faith"), -1);
        const int counts[] = {51, 25, 36};
        for (int chapter = 1; chapter <= 3; ++chapter)
            for (int v = 1; v <= counts[chapter - 1]; ++v)
                db->setItemVerse(item, -1, 43, chapter, v, v);
        db->reorderItemVerses(item);
        return item;
    }

    void takeOutAVerseInTheMiddle(bool verseList);
};

} // namespace

// Every letter of a listed verse is drawn in the one size of the list, and the marked word in its
// colour with the rest of the verse without it, in both windows, by day and by night.
TEST_F(MarkedVerseLists, RowsShowTheVerseInOneSizeAndTheHighlightOnItsWord)
{
    auto db = MyHighlight::getBookmarkDb();
    const int faith = db->setItem(0, QStringLiteral("Faith"), -1);
    db->setItemVerse(faith, -1, 43, 3, 16, 16);
    db->setItemVerse(faith, -1, 43, 1, 6, 6);
    db->reorderItemVerses(faith);
    start(QStringLiteral("KJV"), 43, 1, 1);
    auto bible = kjv();
    ASSERT_TRUE(bible);
    // "God" of John 3:16 on yellow.
    MyHighlight::setHighlightPos(bible.get(), bible->searchStartRowID(43, 3, 16), 1, QStringLiteral("#ffff00"), 4, 6);

    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night) {
            tap(QStringLiteral("Night mode: Turn on"));
            settle(300);
        }
        struct Window {
            const char* key;
            const char* panel;
            QString row;
        };
        const Window windows[] = {{"Verse_list", "MyBookmarkPanel", QStringLiteral("Faith")},
                                  {"Highlight", "MyHighlightPanel", QStringLiteral("KJV")}};
        for (const auto& w : windows) {
            SCOPED_TRACE(w.key);
            QWidget* panel = openWindow(w.key, w.panel);
            ASSERT_NE(panel, nullptr) << "no window";
            // By night the window still shows the verses it showed by day.
            if (!night)
                clickRowReading(list(panel), w.row);
            // The row of John 3:16: the second of the verse list, which runs in Bible order.
            const int child = QByteArray(w.key) == "Verse_list" ? 1 : 0;
            TextViewWidget* text = nullptr;
            QList<DrawnChar> chars;
            QString plain;
            int at = -1;
            ASSERT_TRUE(QTest::qWaitFor([&] {
                text = rowText(childRow(list(panel), 0, child));
                chars = drawn(text);
                plain.clear();
                for (const auto& c : chars)
                    plain += c.letter == QChar::Nbsp ? QChar(QLatin1Char(' ')) : c.letter;
                at = int(plain.indexOf(kJohn316));
                return at >= 0;
            }, 5000)) << "no row of John 3:16: " << plain.toStdString();
            shot(QStringLiteral("marked-list-") + QString::fromLatin1(w.key) + (night ? QStringLiteral("-night")
                                                                                      : QStringLiteral("-day")));
            QSet<double> sizes;
            for (int i = at; i < at + kJohn316.size(); ++i) {
                if (chars[i].letter.isLetter())
                    sizes.insert(chars[i].size);
            }
            EXPECT_EQ(sizes.size(), 1) << "the verse's letters come in " << sizes.size() << " sizes";

            // The marking lies on "God" and on nothing else.
            for (int i = at; i < at + kJohn316.size(); ++i) {
                if (chars[i].letter.isLetter()) {
                    EXPECT_EQ(chars[i].background.has_value(), i >= at + 4 && i <= at + 6)
                        << "letter " << i - at << " of the verse";
                }
            }
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// A verse taken out of a long list in the middle leaves the rows around it where they were.
void MarkedVerseLists::takeOutAVerseInTheMiddle(bool verseList)
{
    storeLongVerseList();
    start(QStringLiteral("KJV"), 43, 1, 1);
    auto bible = kjv();
    ASSERT_TRUE(bible);
    if (!verseList)
        for (int row = bible->searchStartRowID(43, 1, 1), n = 0; n < 112; ++row, ++n)
            MyHighlight::setHighlightPos(bible.get(), row, 2, QStringLiteral("#c00000"), 0, 2);
    QWidget* panel = verseList ? openWindow("Verse_list", "MyBookmarkPanel") : openWindow("Highlight", "MyHighlightPanel");
    ASSERT_NE(panel, nullptr) << "no window";
    clickRowReading(list(panel), verseList ? QStringLiteral("Faith") : QStringLiteral("KJV"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return childRow(list(panel), 0, 0) != nullptr; }, 5000)) << "no verse rows";
    MyExpandableListViewWidget* verses = list(panel);
    wheelDown(verses, 15);
    const int offset = verses->scrollArea()->verticalScrollBar()->value();
    const QList<std::pair<int, int>> before = rowsInView(verses);
    ASSERT_GE(before.size(), 3);
    ASSERT_GT(before.first().second, 10) << "the list did not scroll down";
    const int taken = before[1].second;
    ViewWidget* row = childRow(verses, 0, taken);
    ASSERT_NE(row, nullptr);
    const int rowTop = row->mapTo(verses->scrollArea()->viewport(), QPoint(0, 0)).y();
    clickRow(row);
    ASSERT_TRUE(QTest::qWaitFor([this] { return top() != nullptr; }, 5000)) << "no verse menu";
    if (verseList) {
        tap(tr("Verse_list") + QStringLiteral(" - ") + tr("Add_verse") + QStringLiteral("/") + tr("Delete"));
        ASSERT_TRUE(QTest::qWaitFor([this] { return find(QStringLiteral("deleteButton")) != nullptr; }, 5000))
            << "no verse-list dialog";
        click(find(QStringLiteral("deleteButton")));
    } else {
        tap(tr("Delete"));
        tap(tr("Yes"));
    }
    ASSERT_TRUE(QTest::qWaitFor([this] { return top() == nullptr; }, 5000));
    settle(300);
    verses = list(panel);
    ASSERT_NE(verses, nullptr);
    shot(QStringLiteral("taken-out-") + (verseList ? QStringLiteral("verse-list") : QStringLiteral("highlight")));
    EXPECT_EQ(verseList ? MyHighlight::getBookmarkDb()->queryValue(QStringLiteral("SELECT count(*) FROM item_verse")).toInt()
                        : MyHighlight::getHighlightDb()->queryValue(QStringLiteral("SELECT count(*) FROM item_highlight")).toInt(),
              111);
    EXPECT_TRUE(list(panel)->isVisible());
    EXPECT_NEAR(verses->scrollArea()->verticalScrollBar()->value(), offset, 60) << "the list jumped";
    // The verse below the one taken out moved up into its place.
    ViewWidget* next = childRow(verses, 0, taken);
    ASSERT_NE(next, nullptr) << "the rows around the verse are out of view";
    EXPECT_NEAR(next->mapTo(verses->scrollArea()->viewport(), QPoint(0, 0)).y(), rowTop, 60);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MarkedVerseLists, AVerseTakenOutOfALongVerseListLeavesTheListWhereItWas) { takeOutAVerseInTheMiddle(true); }

// A right click on a listed verse opens the verse's menu, in both windows, as its click does.
TEST_F(MarkedVerseLists, ARightClickOnAListedVerseOpensItsMenu)
{
    storeLongVerseList();
    start(QStringLiteral("KJV"), 43, 1, 1);
    auto bible = kjv();
    ASSERT_TRUE(bible);
    MyHighlight::setHighlightPos(bible.get(), bible->searchStartRowID(43, 1, 3), 2, QStringLiteral("#c00000"), 0, 2);
    struct Case {
        const char* key;
        const char* panel;
        const char* row;
    };
    const Case cases[] = {{"Verse_list", "MyBookmarkPanel", "Faith"}, {"Highlight", "MyHighlightPanel", "KJV"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        QWidget* panel = openWindow(c.key, c.panel);
        ASSERT_NE(panel, nullptr) << "no window";
        clickRowReading(list(panel), QString::fromLatin1(c.row));
        ASSERT_TRUE(QTest::qWaitFor([&] { return childRow(list(panel), 0, 0) != nullptr; }, 5000)) << "no verse rows";
        TextViewWidget* text = rowText(childRow(list(panel), 0, 0));
        ASSERT_NE(text, nullptr);
        // The press goes to what lies under the pointer: the verse's text, then its row.
        const QPoint at(20, text->height() / 2);
        QWidget* under = text->childAt(at) ? text->childAt(at) : text;
        QContextMenuEvent press(QContextMenuEvent::Mouse, under->mapFrom(text, at), text->mapToGlobal(at));
        QApplication::sendEvent(under, &press);
        settle(300);
        ASSERT_TRUE(QTest::qWaitFor([this] { return top() != nullptr; }, 5000)) << "no verse menu";
        EXPECT_TRUE(dialogText().contains(QStringLiteral("1:"))) << dialogText().toStdString();
        QTest::keyClick(top(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([this] { return top() == nullptr; }, 5000));
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MarkedVerseLists, AHighlightDeletedInALongListLeavesTheListWhereItWas) { takeOutAVerseInTheMiddle(false); }

} // namespace gui
