/*
 * Drives the running program through actions that store or delete something on John 1 and compares
 * topPlace(), the verse at the top line and its offset, before and after each. Both tests keep one
 * window and one set of databases for all their cases, so a case starts from what the earlier ones
 * left and the order of the tables matters. The row counts at the end check what the stores left
 * behind, since an unmoved text alone would also pass if a click had done nothing.
 */
#include "gui/GuiFixture.h"

#include "highlight/MyHighlight.h"
#include "db/MyDictDbSQL.h"

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QWheelEvent>

#include <climits>

namespace gui {
namespace {

QString tr(const char* key) { return MyUtil::fordit2(QString::fromLatin1(key)); }

} // namespace

// Whatever the reader stores on the chapter being read (a highlight, a note, a verse-list entry),
// the verse holding the top line of the text stays there at the same offset.
class MarksKeepTheReadingLine : public GuiTest {
protected:
    QWidget* textArea() { return find(QStringLiteral("bibleTextArea"), window()); }
    /// Wheels the text by hand so that the top line falls inside a verse.
    void wheel(int notches)
    {
        // The event goes to the scroll area's viewport, the widget that receives wheel input, at
        // its centre.
        QWidget* viewport = textArea()->findChild<QAbstractScrollArea*>()->viewport();
        const QPoint at = viewport->rect().center();
        for (int i = 0; i < std::abs(notches); ++i) {
            // An angle delta of 120 is one wheel notch. A positive count scrolls towards earlier
            // verses, a negative one towards later verses; zero sends nothing and only waits.
            QWheelEvent e(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, notches < 0 ? -120 : 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &e);
            settle(30);
        }
        settle(600);
    }
    /// A window beside the text, from the Bible panel's strip.
    void stripWindow(const char* key)
    {
        QWidget* strip = find(QStringLiteral("panelToolbarButtons"), find(QStringLiteral("MyBiblePanel"), window()));
        ASSERT_NE(strip, nullptr);
        click(button(tr(key), strip));
        settle(600);
    }
    TextLabel* labelReading(const QString& text, QWidget* root = nullptr)
    {
        // Hidden labels are skipped, so a closed panel's leftovers can't match. The first visible
        // label containing the text wins; null means none.
        for (auto* l : (root ? root : window())->findChildren<TextLabel*>())
            if (l->isVisible() && l->text().contains(text))
                return l;
        return nullptr;
    }
    void clickLabel(QWidget* root, const QString& text)
    {
        ASSERT_NE(root, nullptr);
        TextLabel* l = labelReading(text, root);
        ASSERT_NE(l, nullptr) << "no " << text.toStdString();
        click(l);
    }
    /// The highlight bar of a kind, opened from a verse number, in word mode.
    void openWordBar(int number)
    {
        // The verse number is an inline object in the text, so it is clicked through the object
        // replacement character that holds its place.
        clickText(verseWidget(43, 1, number), QString(QChar::ObjectReplacementCharacter));
        tap(tr("Highlight"));
        ASSERT_TRUE(QTest::qWaitFor([this] { return button(tr("Background_color"), window()) != nullptr; }, 5000));
        click(button(tr("Background_color"), window()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return find(QStringLiteral("highlightWordButton"), window()); }, 3000));
        click(find(QStringLiteral("highlightWordButton"), window()));
        settle(300);
    }
};

TEST_F(MarksKeepTheReadingLine, EveryStoreLeavesTheTopVerseAtItsOffset)
{
    setting(QStringLiteral("SYNC_AUTO_ASK"), QStringLiteral("NO"));
    struct Case {
        const char* name;
        // Returns void because the ASSERT macros inside the lambdas need a void function.
        std::function<void()> store;
        // The empty default lets the loop call it without a check; an unset std::function would
        // throw.
        std::function<void()> before = [] {}; ///< what opens the place of the store
    };
    // The order counts: the first case leaves the highlight bar open with John marked in verse 24,
    // the second clicks the same word again to clear it, and the third closes the bar.
    const Case cases[] = {
        {"a word highlighted",
         [&] {
             openWordBar(23);
             clickText(verseWidget(43, 1, 24), QStringLiteral("John"));
         }},
        {"the word cleared", [&] { clickText(verseWidget(43, 1, 24), QStringLiteral("John")); }},
        {"a verse added to a list",
         [&] {
             click(find(QStringLiteral("highlightCloseButton"), window()));
             clickText(verseWidget(43, 1, 23), QString(QChar::ObjectReplacementCharacter));
             tap(tr("Verse_list") + QStringLiteral(" - ") + tr("Add_verse") + QStringLiteral("/") + tr("Delete"));
             ASSERT_TRUE(QTest::qWaitFor([this] { return find(QStringLiteral("okButton")) != nullptr; }, 5000));
             click(find(QStringLiteral("okButton")));
         }},
        {"a note stored with Ctrl+S",
         [&] {
             // The keys go to whichever widget has the focus, so the editor opened by the step
             // before must still hold it.
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Grace"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
         },
         [&] {
             clickText(verseWidget(43, 1, 22), QString(QChar::ObjectReplacementCharacter));
             tap(tr("Commentary"));
             settle(300);
             click(find(QStringLiteral("okButton")));
             ASSERT_TRUE(
                 QTest::qWaitFor([&] { return find(QStringLiteral("quillEditor"), window()) != nullptr; }, 3000));
             settle(600);
         }},
        {"a category made",
         [&] {
             click(button(tr("New_category"), find(QStringLiteral("MyBookmarkPanel"), window())));
             ASSERT_TRUE(QTest::qWaitFor([this] { return find(QStringLiteral("nameTextField")) != nullptr; }, 5000));
             QTest::keyClicks(find(QStringLiteral("nameTextField"))->findChild<QLineEdit*>(), QStringLiteral("Hope"));
             click(find(QStringLiteral("okButton")));
         },
         [&] { stripWindow("Verse_list"); }},
        {"a highlight deleted in the highlight window",
         [&] {
             clickLabel(find(QStringLiteral("MyHighlightPanel"), window()), QStringLiteral("Jn 1:24"));
             ASSERT_TRUE(QTest::qWaitFor([this] { return top() != nullptr; }, 5000)) << "no verse menu";
             tap(tr("Delete"));
             tap(tr("Yes"));
         },
         [&] {
             // The second case cleared this word, so the click marks it afresh and gives the
             // highlight window an entry to delete.
             openWordBar(23);
             clickText(verseWidget(43, 1, 24), QStringLiteral("John"));
             click(find(QStringLiteral("highlightCloseButton"), window()));
             stripWindow("Highlight");
             clickLabel(find(QStringLiteral("MyHighlightPanel"), window()), QStringLiteral("KJV"));
             ASSERT_TRUE(QTest::qWaitFor([this] { return labelReading(QStringLiteral("Jn 1:24")); }, 5000));
         }},
    };
    start(QStringLiteral("KJV"), 43, 1, 20);
    settle(300);
    // One category exists from the start; with Hope, made by a later case, it gives the two rows
    // counted at the end.
    MyHighlight::getBookmarkDb()->setItem(0, QStringLiteral("Faith"), -1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        // Taken after the preparing step, so a shift caused by opening a window or an editor isn't
        // charged to the store.
        const auto before = topPlace();
        // A place of -1 on both sides would compare equal and prove nothing.
        ASSERT_NE(before.first, -1);
        c.store();
        settle(800);
        shot(QString::fromLatin1(c.name));
        EXPECT_EQ(topPlace(), before);
    }
    EXPECT_EQ(MyHighlight::getBookmarkDb()->queryValue(QStringLiteral("SELECT count(*) FROM item_verse")).toInt(), 1);
    EXPECT_EQ(MyHighlight::getBookmarkDb()->getItems()->getRowCount(), 2);
    // Both highlights made above are gone again: one cleared by a second click, one deleted in the
    // highlight window.
    EXPECT_EQ(MyHighlight::getHighlightDb()->queryValue(QStringLiteral("SELECT count(*) FROM item_highlight")).toInt(),
              0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace gui

namespace gui {

// Three translations side by side beside an open verse list make narrow columns of tall verses, whose
// heights are far from their estimates until laid out: a highlight still leaves the reading line where
// it was.
TEST_F(MarksKeepTheReadingLine, HighlightsInNarrowParallelColumnsLeaveTheTopVerseAtItsOffset)
{
    setting(QStringLiteral("SYNC_AUTO_ASK"), QStringLiteral("NO"));
    struct Module {
        const char* code;
        const char* language;
        int words;
    };
    for (const Module& m : {Module{"KJV", "en", 3}, Module{"WEB", "en", 2}, Module{"RV1909", "es", 1}}) {
        auto b = bible(QString::fromLatin1(m.code), QString::fromLatin1(m.language), false);
        // Lengthens the verses unevenly: verse 2 gets 3 + 2 * 2 = 7 repeats in KJV, 6 in WEB and 5
        // in RV1909, while verse 3 gets 3, 2 and 1. The added words also supply the "light"
        // clicked below.
        for (auto& v : b.verses)
            if (v.book == 43 && v.chapter == 1)
                v.text += QStringLiteral(" and the light shineth in darkness").repeated(m.words + v.verse % 3 * 2);
        // Written before start(), so the window opens with the long verses.
        ModuleKindWriter::bible(b).write(MyDbUtil::getDatabasePath() + QLatin1Char('/') + QString::fromLatin1(m.code) +
                                         QStringLiteral(".bbl"));
    }
    start(QStringLiteral("2\tKJV\tWEB\tRV1909"), 43, 1, 3);
    settle(300);
    stripWindow("Verse_list");
    // Four notches back from verse 3 bring the top line into verse 2.
    wheel(4);
    const auto before = topPlace();
    ASSERT_EQ(before.first, 2) << "the top line is not in verse 2";
    // A negative offset means the verse begins above the top line, so the line lies inside it.
    ASSERT_LT(before.second, 0);
    clickText(verseWidget(43, 1, 2), QString(QChar::ObjectReplacementCharacter));
    tap(tr("Highlight"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return button(tr("Background_color"), window()) != nullptr; }, 5000));
    click(button(tr("Background_color"), window()));
    settle(300);
    // Opening the bar must not move the text either, because the same place serves all the cases
    // below.
    ASSERT_EQ(topPlace(), before);
    struct Case {
        const char* what;
        const char* column;
    };
    // The bar starts in verse mode: a click marks the whole verse, a second one clears it.
    const Case cases[] = {{"KJV marked", "KJV"}, {"WEB marked", "WEB"}, {"KJV cleared", "KJV"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clickText(verseWidget(43, 1, 2, QString::fromLatin1(c.column)), QStringLiteral("light"));
        settle(800);
        // Compared with the one place taken at the beginning, so small shifts would add up over
        // the three clicks instead of being forgiven.
        EXPECT_EQ(topPlace(), before);
    }
    // Two verses marked and one cleared leave the WEB highlight.
    EXPECT_EQ(MyHighlight::getHighlightDb()->queryValue(QStringLiteral("SELECT count(*) FROM item_highlight")).toInt(),
              1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace gui
