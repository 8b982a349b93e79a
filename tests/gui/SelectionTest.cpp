/*
 * Drives the Bible text with real key presses and mouse drags and checks each selection in two
 * ways: by the share of pixels that changed against a picture taken earlier, and by the text that
 * Ctrl+C puts on the clipboard. The window tests therefore take their pictures before selecting
 * anything, and they look verse widgets up anew between steps. The last test needs no window: it
 * paints one text widget by itself and collects the messages Qt prints meanwhile.
 */
#include "gui/GuiFixture.h"
#include "gui/PixelChange.h"

#include "bible/MyQuickPopupWindow.h"

#include <QClipboard>

namespace gui {

// Helpers for selecting by keyboard and mouse. Their ASSERT lines leave only the helper itself, so
// after such a failure the calling test still runs on to its own checks.
class Selection : public GuiTest {
protected:
    // Sends the key to whichever widget has the focus, as a real keyboard would, so the result
    // depends on what was clicked or opened before.
    static void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        QTest::keyClick(f, Qt::Key(k), mods);
        settle();
    }
    // Compares a new picture of the widget with an earlier one of the same verse. The tests expect
    // above 0.3 for a verse selected whole, above 0.05 for one selected in part, and below 0.01
    // for one left alone.
    double changed(MyBibleDictTextWidget* w, const QImage& before) { return changedShare(before, inWindowShot(w)); }
    /// Presses at a character of one verse of John 1, drags to a character of another and lets go.
    void drag(int fromVerse, int fromAt, int toVerse, int toAt)
    {
        // Measuring may lay verses out anew: each widget is looked up right before its use.
        ASSERT_TRUE(verseWidget(43, 1, fromVerse) && verseWidget(43, 1, toVerse));
        // The press point is in the coordinates of the starting verse, while the target rectangle
        // is in those of the other verse.
        const QPoint a = verseWidget(43, 1, fromVerse)->characterRect(fromAt).center();
        const QRect target = verseWidget(43, 1, toVerse)->characterRect(toAt);
        MyBibleDictTextWidget* to = verseWidget(43, 1, toVerse);
        MyBibleDictTextWidget* from = verseWidget(43, 1, fromVerse);
        ASSERT_TRUE(from && to);
        // The whole drag is sent through the starting widget, so the end point goes by way of the
        // window into that widget's coordinates. It may lie outside the widget: dragging from
        // verse 4 up to verse 2 gives a negative y.
        const QPoint b = from->mapFrom(window(), to->mapTo(window(), target.center()));
        dragWithin(from, a, b);
    }
};

// At a fresh start Ctrl+A shows the whole chapter selected and Ctrl+C copies it, a verse a line.
TEST_F(Selection, SelectAllShowsAndCopiesTheChapter)
{
    start(QStringLiteral("KJV"), 43, 1, 1);
    window()->activateWindow();
    settle();
    // Holds verses 2, 3 and 4 in that order, so verse n is found at index n - 2.
    QList<QImage> before;
    for (int number : {2, 3, 4}) {
        ASSERT_NE(verseWidget(43, 1, number), nullptr);
        before << inWindowShot(verseWidget(43, 1, number));
    }
    key(Qt::Key_A, Qt::ControlModifier);
    shot(QStringLiteral("select-all"));
    for (int number : {2, 3, 4})
        EXPECT_GT(changed(verseWidget(43, 1, number), before[number - 2]), 0.3) << number << " shows no selection";
    key(Qt::Key_C, Qt::ControlModifier);
    // The list is searched for whole lines, so a verse passes only if it stands on a line of its
    // own with its number in front.
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("1 In the beginning was the Word, and the Word was with God.")))
        << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("51 The word of John one verse 51 goes on.")))
        << "the verses off screen are copied too";
    // The selection has to end with the chapter; John 2 must not come along.
    EXPECT_FALSE(lines.contains(QStringLiteral("1 The word of John two verse 1 goes on.")));
}

// A drag from one verse into another selects what lies between and copies exactly that.
TEST_F(Selection, DraggingAcrossVersesSelectsAndCopiesTheRange)
{
    start(QStringLiteral("KJV"), 43, 1, 1);
    // Widgets may be rebuilt between steps: looked up each time.
    const auto v = [this](int number) { return verseWidget(43, 1, number); };
    for (int number : {2, 3, 4, 5})
        ASSERT_NE(v(number), nullptr) << number;
    const QList<QImage> before{inWindowShot(v(2)), inWindowShot(v(3)), inWindowShot(v(4)), inWindowShot(v(5))};
    struct Case {
        const char* how;
        bool downwards;
    };
    // Both directions must give the same range, so the upward drag checks a selection whose end
    // lies before its start.
    for (const Case& c : {Case{"down", true}, Case{"up", false}}) {
        SCOPED_TRACE(c.how);
        // indexOf gives -1 when the words are missing, which the checks below catch before the
        // value is used as a character position.
        const int wordIn2 = int(v(2)->plainText().indexOf(QStringLiteral("word of John one verse 2")));
        const int endIn4 = int(v(4)->plainText().indexOf(QStringLiteral(" verse 4")));
        ASSERT_GE(wordIn2, 0);
        ASSERT_GE(endIn4, 0);
        if (c.downwards)
            drag(2, wordIn2, 4, endIn4);
        else
            drag(4, endIn4, 2, wordIn2);
        shot(QStringLiteral("drag-") + QLatin1String(c.how));
        // Verses 2 and 4 are covered only in part, hence the low bound; verse 3 is covered whole,
        // and verse 5 lies outside the drag.
        EXPECT_GT(changed(v(2), before[0]), 0.05);
        EXPECT_GT(changed(v(3), before[1]), 0.3) << "the verse between shows no selection";
        EXPECT_GT(changed(v(4), before[2]), 0.05);
        EXPECT_LT(changed(v(5), before[3]), 0.01);
        // Emptied so that a copy that does nothing cannot pass with the text of the round before.
        QApplication::clipboard()->clear();
        key(Qt::Key_C, Qt::ControlModifier);
        const QString copied = QApplication::clipboard()->text();
        // The press lands in the middle of a letter, so the selection may begin before or after
        // it: "word" and "ord" are both right. The same holds for the space at the other end.
        // Verse 2 comes without its number because the drag starts behind it.
        EXPECT_TRUE(copied.startsWith(QStringLiteral("word of John one verse 2 goes on.\n")) ||
                    copied.startsWith(QStringLiteral("ord of John one verse 2 goes on.\n")))
            << copied.toStdString();
        EXPECT_TRUE(copied.contains(QStringLiteral("\n3 The word of John one verse 3 goes on.\n"))) << copied.toStdString();
        EXPECT_TRUE(copied.endsWith(QStringLiteral("4 The word of John one")) ||
                    copied.endsWith(QStringLiteral("4 The word of John one "))) << copied.toStdString();
    }
    // A click elsewhere drops the selection: nothing shown, nothing copied.
    clickText(v(5), QStringLiteral("goes"));
    // The click may have opened something over the text, which has to be gone before the verse is
    // compared with its earlier picture.
    while (top()) {
        QTest::keyClick(top(), Qt::Key_Escape);
        settle();
    }
    EXPECT_LT(changed(v(3), before[1]), 0.01) << "the selection stays";
    // A known text shows that Ctrl+C left the clipboard alone; an empty clipboard could not be
    // told from an empty copy.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
}

// Side by side, a drag down one translation's column selects and copies that column alone.
TEST_F(Selection, DraggingDownOneColumnSelectsThatColumnOnly)
{
    start(QStringLiteral("2\tKJV\tWEB\tRV1909"), 43, 1, 1);
    settle(400);
    const auto v = [this](int number, const char* module) {
        return verseWidget(43, 1, number, QString::fromLatin1(module));
    };
    // The pictures follow this order: index 0 is KJV, 1 is WEB and 2 is RV1909.
    const char* modules[] = {"KJV", "WEB", "RV1909"};
    QList<QImage> before;
    for (const char* module : modules) {
        ASSERT_NE(v(3, module), nullptr) << module;
        before << inWindowShot(v(3, module));
    }
    ASSERT_NE(v(2, "WEB"), nullptr);
    ASSERT_NE(v(4, "WEB"), nullptr);
    const int wordIn2 = int(v(2, "WEB")->plainText().indexOf(QStringLiteral("word of John one verse 2")));
    const int endIn4 = int(v(4, "WEB")->plainText().indexOf(QStringLiteral(" verse 4")));
    ASSERT_GE(wordIn2, 0);
    ASSERT_GE(endIn4, 0);
    const QPoint a = v(2, "WEB")->characterRect(wordIn2).center();
    // As in drag(), the end point in verse 4 is turned into coordinates of verse 2, where the drag
    // begins.
    const QPoint b =
        v(2, "WEB")->mapFrom(window(), v(4, "WEB")->mapTo(window(), v(4, "WEB")->characterRect(endIn4).center()));
    MyBibleDictTextWidget* from = v(2, "WEB");
    dragWithin(from, a, b);
    shot(QStringLiteral("drag-one-column"));
    EXPECT_GT(changed(v(3, "WEB"), before[1]), 0.3) << "the column's verse between shows no selection";
    EXPECT_LT(changed(v(3, "KJV"), before[0]), 0.01) << "the column at the left is selected too";
    EXPECT_LT(changed(v(3, "RV1909"), before[2]), 0.01) << "the column at the right is selected too";
    QApplication::clipboard()->clear();
    key(Qt::Key_C, Qt::ControlModifier);
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains(QStringLiteral("(WEB) The word of John one verse 3 goes on."))) << copied.toStdString();
    EXPECT_FALSE(copied.contains(QStringLiteral("KJV"))) << copied.toStdString();
    // "palabra" is Spanish for "word" and would come from the RV1909 column.
    EXPECT_FALSE(copied.contains(QStringLiteral("palabra"))) << copied.toStdString();
    // Two line breaks make three lines, one each for verses 2, 3 and 4, with none after the last.
    EXPECT_EQ(copied.count(QLatin1Char('\n')), 2) << copied.toStdString();
}

// Escape drops a selection of the text, made by a drag or by Ctrl+A; with a pop-up open the
// pop-up goes first and the selection stays.
TEST_F(Selection, EscapeDropsTheSelectionAfterAnyPopupIsClosed)
{
    start(QStringLiteral("KJV"), 43, 1, 1);
    window()->activateWindow();
    settle();
    const auto v = [this](int number) { return verseWidget(43, 1, number); };
    ASSERT_NE(v(3), nullptr);
    // Taken once and compared against in both rounds and in the pop-up part, so each round has to
    // end with nothing selected.
    const QImage plain = inWindowShot(v(3));
    const auto selectAll = [this] { key(Qt::Key_A, Qt::ControlModifier); };
    // From character 4 of verse 2 to character 4 of verse 4, which leaves verse 3 wholly inside
    // the range.
    const auto dragOver = [this] { drag(2, 4, 4, 4); };
    struct Case {
        const char* how;
        std::function<void()> select;
    };
    for (const Case& c : {Case{"Ctrl+A", selectAll}, Case{"drag", dragOver}}) {
        SCOPED_TRACE(c.how);
        c.select();
        // Without a selection to begin with, the checks after Escape would pass without proving
        // anything.
        ASSERT_GT(changed(v(3), plain), 0.3) << "nothing selected";
        key(Qt::Key_Escape);
        // The Escape that drops a selection must be used up by it and not reach the window, which
        // would ask whether to leave.
        EXPECT_EQ(top(), nullptr) << "Escape asked to leave instead";
        EXPECT_LT(changed(v(3), plain), 0.01) << "the selection stays";
        QApplication::clipboard()->setText(QStringLiteral("before"));
        key(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    }

    // This character stands in the text for an embedded object, and clicking it opens the pop-up.
    // That comes before selecting, since a click in the text drops a selection.
    clickText(v(2), QString(QChar::ObjectReplacementCharacter));
    ASSERT_TRUE(MyQuickPopupWindow::isLastMyQuickPopupWindowActive());
    selectAll();
    key(Qt::Key_Escape);
    EXPECT_FALSE(MyQuickPopupWindow::isLastMyQuickPopupWindowActive());
    EXPECT_GT(changed(v(3), plain), 0.3) << "the first Escape took the selection, not the pop-up";
    key(Qt::Key_Escape);
    EXPECT_EQ(top(), nullptr);
    EXPECT_LT(changed(v(3), plain), 0.01) << "the second Escape left the selection";
    // With nothing selected Escape goes on to the window, which asks whether to leave.
    key(Qt::Key_Escape);
    EXPECT_NE(top(), nullptr);
}

} // namespace gui

namespace gui {
namespace {

// A Qt message handler is a plain function and cannot capture a local list, so it reaches the
// test's list through this pointer. It must be set for as long as the handler is installed.
QStringList* warningSink = nullptr;

} // namespace

// A text whose lines end in "\r\n" counts each end as two places and is laid out with one:
// a range selected to its end is painted inside the laid-out text, without a warning.
TEST(SelectionPaint, ARangeToTheEndOfATextWithWindowsLineEndsStaysInsideIt)
{
    QStringList warnings;
    warningSink = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { warningSink->append(message); });
    auto view = MyBibleDictText::fromEmpty();
    // With both characters of each "\r\n" counted the text has 81 places; with one place for each
    // line end it has 79. An end taken over unchanged would lie two places past the laid-out text.
    view->setText(QStringLiteral("In the beginning was the Word,\r\nand the Word was with God,\r\nand the Word was God."));
    view->setTextIsSelectable(true);
    view->withSelection = true;
    std::unique_ptr<QWidget> widget(view->buildCustomWidget(nullptr));
    widget->resize(320, 160);
    widget->show();
    QTest::keyClick(widget.get(), Qt::Key_A, Qt::ControlModifier);
    // Paints the widget at once, while the handler is still installed, so a warning from painting
    // the selection is caught.
    widget->grab();
    // Put back before the first ASSERT, which could leave the test early with the handler still
    // writing to a list that is gone.
    qInstallMessageHandler(previous);
    warningSink = nullptr;
    auto* text = qobject_cast<MyBibleDictTextWidget*>(widget.get());
    ASSERT_NE(text, nullptr);
    // Proves the selection reached the very end; otherwise the lack of a warning would mean
    // nothing.
    EXPECT_EQ(text->selectionExtent(), text->plainText().size()) << "nothing selected";
    EXPECT_FALSE(warnings.join(QLatin1Char('\n')).contains(QStringLiteral("out of range"))) << warnings.join(QLatin1Char('\n')).toStdString();
}

} // namespace gui
