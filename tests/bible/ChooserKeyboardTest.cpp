// The whole program, driven by the keyboard alone: choosing a verse and
// four translations in both parallel modes.

#include "stackpanel/ShellFixture.h"

#include "bible/MyBibleDictLayout.h"
#include "bible/MyBibleDictText.h"
#include "bible/MyBiblePanel.h"
#include "bible/MyBiblePanelUtil.h"
#include "bible/MyBibleTranslationChooserDialog.h"
#include "bible/MyBibleTranslationParallelChooserDialog.h"
#include "bible/MyBibleVerseChooserSubPanelDialog.h"
#include "bible/MyStackBibleSubPanel.h"
#include "modulefixtures/ModuleKindWriter.h"
#include "prgutil/MyBookUtil.h"
#include "stackpanel/MyPanels.h"
#include "uiutil/MyDialog.h"
#include "uiutil/MyModalRoute.h"
#include "uiutilandroid/TextLabel.h"
#include "uiutilandroid/TextViewWidget.h"
#include "uiutilandroid/ViewWidget.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Starts the program on seeded settings and five small Bibles, then puts the focus in the reading
// panel, from where the tests go on with key presses alone. press() sends a key to whatever has
// the focus, and the focused* helpers read back where the focus went, so a wrong move shows up as
// a wrong text or id.
class ChooserKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto db = shell.seedDb();
        QDir().mkpath(MyDbUtil::getDatabasePath());
        // One reading panel alone, on Genesis 1.
        db->setDbParameter(QStringLiteral("MAINSPLITWINDOWTYPE"), QStringLiteral("NONE"));
        // These settings and the Bible files have to be in place before shell.start(), as the
        // program takes its opening verse from them.
        db->setDbParameter(QStringLiteral("LAST_BOOK"), QStringLiteral("1"));
        db->setDbParameter(QStringLiteral("LAST_CHAPTER"), QStringLiteral("1"));
        db->setDbParameter(QStringLiteral("LAST_VERSE"), QStringLiteral("1"));
        for (const char* code : {"KJV", "ASV", "WEB", "YLT", "DBY"})
            addBible(QString::fromLatin1(code));
        ASSERT_EQ(shell.start(), 0);
        window = shell.showWindow();
        settle();
        ASSERT_NE(subPanel(), nullptr);
        ASSERT_EQ(util().getCurrentVerse().book, 1);
        // The user's focus is in the reading panel.
        QWidget* content = window->findChild<QWidget*>(QStringLiteral("bibleSubPanel"));
        ASSERT_NE(content, nullptr);
        content->setFocus(Qt::OtherFocusReason);
        settle();
    }
    void TearDown() override
    {
        // A test that stopped halfway can leave dialogs open; they are closed here before the
        // shell goes.
        for (MyModalRoute* r : MyModalRoute::routesOf(window))
            r->pop();
        settle();
    }

    /// Genesis 1, John 1 to 3 (John 3 of 21 verses) in that translation.
    void addBible(const QString& code)
    {
        QString text = QStringLiteral("param BIBLE_TYPE = %1\nparam LANGUAGE = en\n").arg(code);
        // For KJV, verses(43, 3, 21) adds lines from "43.3.1 KJV words of 43:3:1" to "43.3.21 KJV
        // words of 43:3:21". Chapter 1 of book 66 goes in as well, so John is not the last book.
        auto verses = [&](int book, int chapter, int count) {
            for (int v = 1; v <= count; ++v)
                text += QStringLiteral("%1.%2.%3 %4 words of %1:%2:%3\n").arg(book).arg(chapter).arg(v).arg(code);
        };
        verses(1, 1, 3);
        verses(43, 1, 3);
        verses(43, 2, 3);
        verses(43, 3, 21);
        verses(66, 1, 2);
        ModuleKindWriter::bible(ModuleKindWriter::Bible::fromText(text))
            .write(MyDbUtil::getDatabasePath() + QLatin1Char('/') + code + QStringLiteral(".bbl"));
    }

    static void settle()
    {
        // Handling one event can post others, hence several rounds. Deferred deletes are sent by
        // name because processEvents alone does not carry out a deleteLater that was called
        // outside a running event loop.
        for (int i = 0; i < 6; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    std::shared_ptr<MyStackBibleSubPanel> subPanel()
    {
        // Looked up afresh on each call; null when there is no Bible panel or its sub-panel is of
        // another class.
        auto panel = AppUIUtil::myPanels().biblePanel;
        return panel ? std::dynamic_pointer_cast<MyStackBibleSubPanel>(panel->getMyStackBibleSubPanel()) : nullptr;
    }
    // Has no null check, so it may be used only once SetUp has found the sub-panel.
    MyBiblePanelUtil& util() { return *std::dynamic_pointer_cast<MyBiblePanel>(AppUIUtil::myPanels().biblePanel)->myBiblePanelUtil; }

    template <class D>
    std::shared_ptr<D> topDialog()
    {
        // Null when no dialog is open, when the route keeps no object, or when the top dialog is
        // of another class. The static cast relies on keepAlive holding a MyDialog.
        MyModalRoute* route = MyModalRoute::topRoute(window);
        if (!route || !route->keepAlive)
            return nullptr;
        return std::dynamic_pointer_cast<D>(std::static_pointer_cast<MyDialog>(route->keepAlive));
    }

    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            // Asked for again before each press, since the last key may have moved the focus or
            // closed the dialog that had it. The assertion ends this helper, not the test that
            // called it.
            QWidget* f = QApplication::focusWidget();
            ASSERT_NE(f, nullptr) << "no focus before key " << key;
            QTest::keyClick(f, Qt::Key(key), mods);
            settle();
        }
    }

    /// The view widget that has the focus, or holds the control that has it.
    static ViewWidget* focusedView()
    {
        // The focus may sit on a control inside a view, so the search climbs the parents to the
        // nearest ViewWidget.
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (auto* v = qobject_cast<ViewWidget*>(w))
                return v;
        return nullptr;
    }
    /// All the texts shown inside the focused view.
    static QString focusedText()
    {
        ViewWidget* v = focusedView();
        if (!v)
            return QStringLiteral("(no focus)");
        QStringList texts;
        // Joins the labels with "|", so a cell with one label gives just its text, such as "16",
        // while a row with several gives a longer string. That is why the grids are compared for
        // equality and the translation rows by contains.
        for (auto* label : v->findChildren<TextLabel*>())
            texts << label->text();
        return texts.join(u'|');
    }
    static QString focusedId()
    {
        ViewWidget* v = focusedView();
        // Empty both without a focused view and for a view that has no id.
        return v && v->id() ? *v->id() : QString();
    }

    /// Presses the key until the focused view shows the text; fails after `limit` presses.
    void pressUntilText(int key, const QString& text, int limit = 12)
    {
        // Stops at once if the text is already there. The match is by substring, so "1" would also
        // stop at "16"; translation codes are distinct enough for it.
        for (int i = 0; i < limit && !focusedText().contains(text); ++i)
            press(key);
        ASSERT_TRUE(focusedText().contains(text)) << "at " << focusedText().toStdString();
    }
    void tabTo(const QString& id, int limit = 40)
    {
        // The limit ends the loop when Tab goes round without meeting the id; the assertion then
        // shows where the focus stopped.
        for (int i = 0; i < limit && focusedId() != id; ++i)
            press(Qt::Key_Tab);
        ASSERT_EQ(focusedId(), id);
    }

    ShellFixture shell;
    QWidget* window = nullptr;
};

} // namespace

TEST_F(ChooserKeyboardTest, JohnThreeSixteenByArrowsAndEnter)
{
    press(Qt::Key_G, Qt::ControlModifier);
    ASSERT_NE(topDialog<MyBibleVerseChooserSubPanelDialog>(), nullptr);
    // The book grid starts on the book being read.
    EXPECT_EQ(focusedText(), MyBookUtil::getBookName(1));
    // Five books a row: eight rows down past the Old Testament and its header, then right.
    press(Qt::Key_Down, Qt::NoModifier, 8);
    // The 39 Old Testament books fill seven rows of five and one of four. Seven presses go from
    // book 1 to book 36, and the eighth passes the header to book 40, the first of the next row of
    // books.
    EXPECT_EQ(focusedText(), MyBookUtil::getBookName(40));
    press(Qt::Key_Right, Qt::NoModifier, 3);
    EXPECT_EQ(focusedText(), MyBookUtil::getBookName(43));
    press(Qt::Key_Return);
    // A new book: the chapter grid starts on its first chapter.
    EXPECT_EQ(focusedText(), QStringLiteral("1"));
    // The grids are confirmed with Return, Enter and Space in turn, so this one walk covers the
    // three keys.
    press(Qt::Key_Right, Qt::NoModifier, 2);
    press(Qt::Key_Enter);
    EXPECT_EQ(focusedText(), QStringLiteral("1"));
    press(Qt::Key_Down, Qt::NoModifier, 3);
    // Five verses a row as well: three rows down from 1 is 1 + 3 * 5 = 16.
    EXPECT_EQ(focusedText(), QStringLiteral("16"));
    press(Qt::Key_Space);

    EXPECT_EQ(MyModalRoute::topRoute(window), nullptr);
    EXPECT_EQ(util().getCurrentVerse().getVerseParamInternalString(),
              VerseParam(43, 3, 16).getVerseParamInternalString());
    // The current verse alone would not show that the text was loaded; the view for it must exist
    // too.
    EXPECT_NE(subPanel()->readingLayout->getBibleDictTextFromVerse(43, 3, 16), nullptr);
    EXPECT_TRUE(shell.errors.isEmpty()) << shell.errors.join(u'\n').toStdString();

    // The focus is back in the reading panel: the chooser opens again from there.
    press(Qt::Key_G, Qt::ControlModifier);
    EXPECT_NE(topDialog<MyBibleVerseChooserSubPanelDialog>(), nullptr);
    // The grid now starts on John, the book just chosen, and no longer on Genesis.
    EXPECT_EQ(focusedText(), MyBookUtil::getBookName(43));
    press(Qt::Key_Escape);
    EXPECT_EQ(MyModalRoute::topRoute(window), nullptr);
}

// Typing a number in the chapter or the verse grid goes to its cell; a digit that makes no
// number of the grid begins a new one.
TEST_F(ChooserKeyboardTest, TypedNumbersFindTheChapterAndTheVerse)
{
    press(Qt::Key_G, Qt::ControlModifier);
    ASSERT_NE(topDialog<MyBibleVerseChooserSubPanelDialog>(), nullptr);
    press(Qt::Key_Down, Qt::NoModifier, 8);
    press(Qt::Key_Right, Qt::NoModifier, 3);
    ASSERT_EQ(focusedText(), MyBookUtil::getBookName(43));
    press(Qt::Key_Return);
    press(Qt::Key_3);
    EXPECT_EQ(focusedText(), QStringLiteral("3"));
    press(Qt::Key_Return);
    // John 3 has 21 verses.
    struct Case {
        Qt::Key key;
        const char* focused;
    };
    // 1 then 6 makes 16. 9 would make 169, so it begins anew as 9. 0 makes no verse either with
    // the 9 or alone, so the focus stays. 2 begins anew, 1 makes 21, the next 1 would make 211 and
    // begins anew, and 6 ends on 16.
    const Case cases[] = {{Qt::Key_1, "1"}, {Qt::Key_6, "16"}, {Qt::Key_9, "9"}, {Qt::Key_0, "9"},
                          {Qt::Key_2, "2"}, {Qt::Key_1, "21"}, {Qt::Key_1, "1"}, {Qt::Key_6, "16"}};
    for (const Case& c : cases) {
        press(c.key);
        EXPECT_EQ(focusedText(), QString::fromLatin1(c.focused)) << "after key " << int(c.key);
    }
    press(Qt::Key_Space);
    EXPECT_EQ(MyModalRoute::topRoute(window), nullptr);
    EXPECT_EQ(util().getCurrentVerse().getVerseParamInternalString(),
              VerseParam(43, 3, 16).getVerseParamInternalString());
}

TEST_F(ChooserKeyboardTest, FourTranslationsInBothParallelModes)
{
    struct Case {
        const char* resultButton;
        int mode;
    };
    // The two rounds differ in the button that closes the parallel chooser and so in the mode
    // expected; each ends on KJV alone, where the next one has to begin.
    for (const Case& c : {Case{"compareButton", 1}, Case{"parallelButton", 2}}) {
        SCOPED_TRACE(c.resultButton);
        press(Qt::Key_T, Qt::ControlModifier);
        ASSERT_NE(topDialog<MyBibleTranslationChooserDialog>(), nullptr);
        // The list starts on the translation being read.
        EXPECT_TRUE(focusedText().contains(QStringLiteral("KJV"))) << focusedText().toStdString();
        // Both choosers have a button with the id "parallelButton". Here it opens the second
        // chooser; in the second round the same id, reached inside that chooser, picks mode 2. The
        // search follows the focus, so it finds the one in the top dialog.
        tabTo(QStringLiteral("parallelButton"));
        press(Qt::Key_Return);
        ASSERT_NE(topDialog<MyBibleTranslationParallelChooserDialog>(), nullptr);
        EXPECT_EQ(focusedId(), QStringLiteral("bible1Button"));
        // The first slot already holds KJV, the translation being read, so three are left. After
        // each choice the focus is back on the slot just filled, and one press of Down reaches the
        // next.
        for (const char* code : {"ASV", "WEB", "YLT"}) {
            press(Qt::Key_Down);
            press(Qt::Key_Return);
            ASSERT_NE(topDialog<MyBibleTranslationChooserDialog>(), nullptr) << code;
            // Moves down only, so the code must be on the starting row of the list or within 12
            // rows below it.
            pressUntilText(Qt::Key_Down, QString::fromLatin1(code));
            press(Qt::Key_Return);
            ASSERT_NE(topDialog<MyBibleTranslationParallelChooserDialog>(), nullptr) << code;
        }
        auto chooser = topDialog<MyBibleTranslationParallelChooserDialog>();
        // Checked before confirming, so a choice that landed in the wrong slot is told apart from
        // a set that was passed on wrongly.
        EXPECT_EQ(QStringList({chooser->bibleType1, chooser->bibleType2, chooser->bibleType3, chooser->bibleType4}),
                  QStringList({QStringLiteral("KJV"), QStringLiteral("ASV"), QStringLiteral("WEB"), QStringLiteral("YLT")}));
        tabTo(QString::fromLatin1(c.resultButton));
        press(Qt::Key_Space);

        // One press has to close both choosers, the parallel one and the one it was opened from.
        EXPECT_EQ(MyModalRoute::topRoute(window), nullptr);
        auto sub = subPanel();
        EXPECT_EQ(sub->getParallelType(), c.mode);
        EXPECT_EQ(QStringList({sub->getSelectedBibleType(), sub->getSelectedBibleType2(), sub->getSelectedBibleType3(),
                               sub->getSelectedBibleType4()}),
                  QStringList({QStringLiteral("KJV"), QStringLiteral("ASV"), QStringLiteral("WEB"), QStringLiteral("YLT")}));
        // Every translation's verse is on show.
        for (const char* code : {"KJV", "ASV", "WEB", "YLT"})
            EXPECT_NE(sub->readingLayout->getBibleDictTextFromVerse(1, 1, 2, QString::fromLatin1(code)), nullptr) << code;
        // The list starts on the set being read; the row below it, newest before, is the first
        // translation alone: back to it for the next round.
        press(Qt::Key_T, Qt::ControlModifier);
        // Return without moving takes the row the list starts on. If that were any row but the
        // current set, the mode would change.
        press(Qt::Key_Return);
        EXPECT_EQ(sub->getParallelType(), c.mode) << "the chooser did not start on the set being read";
        press(Qt::Key_T, Qt::ControlModifier);
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        EXPECT_EQ(sub->getParallelType(), 0);
        EXPECT_EQ(sub->getSelectedBibleType(), QStringLiteral("KJV"));
        // Going back to one translation must also empty the other slots, not just set the mode to
        // 0.
        EXPECT_TRUE(sub->getSelectedBibleType2().isEmpty());
    }
    EXPECT_TRUE(shell.errors.isEmpty()) << shell.errors.join(u'\n').toStdString();
}
