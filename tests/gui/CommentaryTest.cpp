#include "gui/GuiFixture.h"
#include "gui/PixelChange.h"

#include "bible/MyBiblePanel.h"
#include "bible/MyBiblePanelUtil.h"
#include "bible/MyQuickPopupWindow.h"
#include "stackpanel/MyPanels.h"

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QScrollBar>
#include <QWheelEvent>

#include <climits>

namespace gui {
namespace {

QString tr(const char* key) { return MyUtil::fordit2(QString::fromLatin1(key)); }

} // namespace

// A commentary like the default one: an entry a chapter of John, kept at the chapter's
// first verse, its paragraphs an empty line apart.
class Commentary : public GuiTest {
protected:
    static ModuleKindWriter::Dictionary emptyCommentary()
    {
        ModuleKindWriter::Dictionary d;
        d.params = {{QStringLiteral("DICT_TYPE"), QStringLiteral("MHCC")},
                    {QStringLiteral("DICT_CATEGORY_TYPE"), QStringLiteral("CMT")},
                    {QStringLiteral("IS_HTML_TEXT"), QStringLiteral("Y")},
                    {QStringLiteral("SHORT_NAME_EN"), QStringLiteral("MHCC")}};
        return d;
    }

    void SetUp() override
    {
        GuiTest::SetUp();
        ModuleKindWriter::Dictionary d = emptyCommentary();
        for (int c = 1; c <= 4; ++c) {
            d.entries.append({QStringLiteral("John %1").arg(c), {},
                              QStringLiteral("Chapter %1<br><br>The outline of chapter %1.<br><br><b>Verses 1-8</b><br><br>"
                                             "On chapter %1 of John, the first part.<br><br>On chapter %1, the second part.")
                                  .arg(c),
                              {}});
            d.verseParents << QStringLiteral("43.%1.1").arg(c);
        }
        ModuleKindWriter::dictionary(d).write(MyDbUtil::getDatabasePath() + QStringLiteral("/MHCC.cmt"));
    }

    /// The commentary again, with an entry of its own for John 3:16 besides the chapters' entries.
    static void writeWithAnEntryAtJohn3v16()
    {
        ModuleKindWriter::Dictionary d = emptyCommentary();
        for (int c = 1; c <= 4; ++c) {
            d.entries.append({QStringLiteral("John %1").arg(c),
                              {},
                              QStringLiteral("Chapter %1<br><br>On chapter %1 of John, the first part.").arg(c),
                              {}});
            d.verseParents << QStringLiteral("43.%1.1").arg(c);
            if (c == 3) {
                d.entries.append(
                    {QStringLiteral("John 3:16"), {}, QStringLiteral("Verses 16-21<br><br>On God's love."), {}});
                d.verseParents << QStringLiteral("43.3.16");
            }
        }
        ModuleKindWriter::dictionary(d).write(MyDbUtil::getDatabasePath() + QStringLiteral("/MHCC.cmt"));
    }
    /// Ctrl+G in the text, then the book, chapter and verse tapped in the chooser.
    void goToVerse(const QString& book, int chapter, int verse)
    {
        QWidget* text = find(QStringLiteral("bibleTextArea"), window())->findChild<QAbstractScrollArea*>();
        ASSERT_NE(text, nullptr);
        text->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(text, Qt::Key_G, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return top() != nullptr; }, 10000)) << "no verse chooser";
        settle(400);
        // The book's tile, not the name over the tiles.
        tapLast(book);
        tapLast(QString::number(chapter));
        tapLast(QString::number(verse));
        settle(300);
        ASSERT_EQ(top(), nullptr) << "the chooser stays";
    }

    double changed(QWidget* w, const QImage& before) { return changedShare(before, inWindowShot(w)); }
    /// John 3 in the Bible, the commentary opened beside it from the dictionary window.
    void openBesideJohn3()
    {
        start(QStringLiteral("KJV"), 43, 3, 16);
        tap(tr("E_book"));
        tap(tr("Commentaries") + QStringLiteral(" (") + tr("Verse") + QStringLiteral(")"));
        tap(QStringLiteral("MHCC"));
        settle(300);
    }
    QWidget* textArea() { return find(QStringLiteral("bibleTextArea"), window()); }
    /// The entry the dictionary window shows; empty without one.
    QString entryText()
    {
        auto* w = find<MyBibleDictTextWidget>(QStringLiteral("dictEntryText"), window());
        return w ? w->plainText() : QString();
    }
    /// The verse whose text stands at the top of the Bible text.
    int topVerse()
    {
        const QRect area(textArea()->mapTo(window(), QPoint(0, 0)), textArea()->size());
        int best = -1;
        int bestTop = INT_MAX;
        for (auto* w : textArea()->findChildren<MyBibleDictTextWidget*>()) {
            if (!w->isVisible() || w->getBibleDictText()->verse <= 0)
                continue;
            const QRect r(w->mapTo(window(), QPoint(0, 0)), w->size());
            if (r.bottom() < area.top() + 12 || r.top() > area.bottom())
                continue;
            if (r.top() < bestTop) {
                bestTop = r.top();
                best = w->getBibleDictText()->verse;
            }
        }
        return best;
    }
    /// Taps the number of a shown verse of John 3: its pop-up opens.
    void tapVerseNumber(int number)
    {
        MyBibleDictTextWidget* verse = verseWidget(43, 3, number);
        ASSERT_NE(verse, nullptr);
        // Drawn once, a verse below the first screenful has its text.
        verse->grab();
        // The verse number is drawn as one object before the words.
        clickText(verse, QString(QChar::ObjectReplacementCharacter));
        ASSERT_TRUE(MyQuickPopupWindow::isLastMyQuickPopupWindowActive());
    }
};

// Opened from the dictionary window beside the Bible, the commentary shows the chapter being
// read, not its first entry, and goes on with the chapters the Bible moves to.
TEST_F(Commentary, FromTheDictionaryWindowItOpensAtTheChapterBeingReadAndFollowsIt)
{
    openBesideJohn3();
    shot(QStringLiteral("commentary-beside-the-bible"));
    EXPECT_TRUE(entryText().contains(QStringLiteral("On chapter 3 of John"))) << entryText().toStdString();

    click(button(tr("Next_chapter"), textArea()));
    settle(300);
    EXPECT_TRUE(entryText().contains(QStringLiteral("On chapter 4 of John"))) << entryText().toStdString();

    // The list of all its entries is one step back.
    tap(tr("Back"));
    settle(300);
    EXPECT_TRUE(entryText().isEmpty());
    EXPECT_NE(find(QStringLiteral("resultListView"), window()), nullptr);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// With the keys in the commentary beside the text the choosers' keys still work, and F6 and Escape
// bring the keys back to the text; the chapter keys step the commentary's own entries there.
TEST_F(Commentary, TheProgramsKeysWorkFromTheCommentaryBesideTheText)
{
    openBesideJohn3();
    expectTheProgramKeysWork(
        "the commentary",
        [this] {
            auto* entry = find<MyBibleDictTextWidget>(QStringLiteral("dictEntryText"), window());
            if (!entry) {
                tap(QStringLiteral("MHCC"));
                settle(300);
                entry = find<MyBibleDictTextWidget>(QStringLiteral("dictEntryText"), window());
            }
            ASSERT_NE(entry, nullptr);
            entry->setFocus(Qt::MouseFocusReason);
            settle();
        },
        false);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// The commentary beside the Bible goes with the Bible to another verse of the same chapter when
// the commentary has an entry of its own there, and back.
TEST_F(Commentary, BesideTheBibleItFollowsAVerseOfTheSameChapter)
{
    writeWithAnEntryAtJohn3v16();
    openBesideJohn3();
    ASSERT_TRUE(entryText().contains(QStringLiteral("On God's love"))) << entryText().toStdString();
    goToVerse(QStringLiteral("Jn"), 3, 2);
    EXPECT_TRUE(entryText().contains(QStringLiteral("On chapter 3 of John"))) << entryText().toStdString();
    goToVerse(QStringLiteral("Jn"), 3, 17);
    EXPECT_TRUE(entryText().contains(QStringLiteral("On God's love"))) << entryText().toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Opened from "Last used", the commentary shows the entry of the verse the Bible reads, not the one
// read last in another chapter.
TEST_F(Commentary, FromLastUsedItOpensAtTheBiblesPlace)
{
    writeWithAnEntryAtJohn3v16();
    openBesideJohn3();
    // Read in chapter 1; the next day the Bible goes on at chapter 4.
    goToVerse(QStringLiteral("Jn"), 1, 3);
    ASSERT_TRUE(entryText().contains(QStringLiteral("On chapter 1 of John"))) << entryText().toStdString();
    tap(tr("Back"));
    settle(300);
    restart();
    goToVerse(QStringLiteral("Jn"), 4, 3);
    ASSERT_TRUE(entryText().isEmpty());
    if (!shownLabelStarting(QStringLiteral("* ")))
        tap(tr("Last_used"));
    settle(300);
    TextLabel* row = shownLabelStarting(QStringLiteral("* "));
    ASSERT_NE(row, nullptr) << shownLabels().join(QStringLiteral(" | ")).toStdString();
    click(row);
    settle(400);
    EXPECT_TRUE(entryText().contains(QStringLiteral("On chapter 4 of John"))) << entryText().toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// In the commentary beside the Bible a drag across two lines and Ctrl+A show what they
// select, and Ctrl+C copies exactly that.
TEST_F(Commentary, DragAndSelectAllShowTheSelectionInTheEntry)
{
    openBesideJohn3();
    auto* entry = find<MyBibleDictTextWidget>(QStringLiteral("dictEntryText"), window());
    ASSERT_NE(entry, nullptr);
    const QImage plain = inWindowShot(entry);
    const QString text = entry->plainText();
    const int from = int(text.indexOf(QStringLiteral("outline")));
    const int to = int(text.indexOf(QStringLiteral("first part")));
    ASSERT_TRUE(from >= 0 && to > from);
    const QPoint a = entry->characterRect(from).center();
    const QPoint b = entry->characterRect(to).center();
    ASSERT_GT(b.y(), a.y()) << "the drag stays on one line";
    dragWithin(entry, a, b);
    shot(QStringLiteral("commentary-drag"));
    EXPECT_GT(changed(entry, plain), 0.02) << "the dragged range is not shown";
    QApplication::clipboard()->clear();
    QTest::keyClick(entry, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("utline")) ||
                QApplication::clipboard()->text().startsWith(QStringLiteral("outline")))
        << QApplication::clipboard()->text().toStdString();

    clickText(entry, QStringLiteral("second"));
    while (top()) {
        QTest::keyClick(top(), Qt::Key_Escape);
        settle();
    }
    entry = find<MyBibleDictTextWidget>(QStringLiteral("dictEntryText"), window());
    ASSERT_NE(entry, nullptr);
    EXPECT_LT(changed(entry, plain), 0.01) << "a click leaves the old selection shown";
    entry->setFocus();
    QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
    settle();
    shot(QStringLiteral("commentary-select-all"));
    EXPECT_GT(changed(entry, plain), 0.1) << "Ctrl+A shows nothing selected";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// The verse number's commentary bubble names the verse, marks the entry found for the
// chapter with "?", and its look-up button brings the verse to the top of the text.
TEST_F(Commentary, TheVersesBubbleShowsItsEntryAndItsLookUpBringsTheVerseToTheTop)
{
    start(QStringLiteral("KJV"), 43, 3, 16);
    ASSERT_EQ(topVerse(), 16);
    // Scrolled a little back by hand, verse 16 is lower down but still in sight.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    settle(600);
    ASSERT_LT(topVerse(), 16);
    tapVerseNumber(16);
    tap(QStringLiteral("Jn 3:16 ") + tr("Commentary"));
    settle(300);
    ASSERT_NE(topTextWith(QStringLiteral("On chapter 3 of John")), nullptr) << topText().toStdString();
    EXPECT_TRUE(topText().startsWith(QStringLiteral("(Jn 3:16: ? MHCC)"))) << topText().toStdString();
    shot(QStringLiteral("commentary-bubble"));

    tap(tr("Look_up_Scripture_reference"));
    settle(600);
    EXPECT_EQ(top(), nullptr) << "the bubble stays";
    EXPECT_EQ(topVerse(), 16);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Writing a personal commentary on a verse from its pop-up and deleting it again leaves the
// Bible text where the reader had it: the same verse holds the top line, at the same offset.
TEST_F(Commentary, WritingAndDeletingAVersesNoteLeavesTheTextWhereItWas)
{
    setting(QStringLiteral("SYNC_AUTO_ASK"), QStringLiteral("NO"));
    start(QStringLiteral("KJV"), 43, 3, 16);
    // Wheeled a little back by hand: the top line falls inside a verse above 16.
    QWidget* viewport = textArea()->findChild<QAbstractScrollArea*>()->viewport();
    const QPoint at = viewport->rect().center();
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    settle(600);
    tapVerseNumber(16);
    tap(tr("Commentary"));
    settle(300);
    const auto before = topPlace();
    ASSERT_LT(before.first, 16);
    ASSERT_NE(before.first, -1);
    click(find(QStringLiteral("okButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("quillEditor"), window()) != nullptr; }, 3000))
        << "no note editor";
    settle(600);
    shot(QStringLiteral("commentary-note-written"));
    EXPECT_EQ(topPlace(), before) << "moved by writing the note";

    QWidget* notes = find(QStringLiteral("MyNotePanel"), window());
    ASSERT_NE(notes, nullptr) << "no note panel beside the text";
    click(button(tr("Other"), notes));
    tap(tr("Delete"));
    tap(tr("Yes"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("quillEditor"), window()) == nullptr; }, 3000))
        << "the editor stays";
    settle(600);
    shot(QStringLiteral("commentary-note-deleted"));
    EXPECT_EQ(topPlace(), before) << "moved by deleting the note";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace gui
