#include "gui/GuiFixture.h"

#include "search/MySearchResultAdapter.h"
#include "search/MyStackSearchResultSubPanel.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyStackMainPanel.h"
#include "uiutilandroid/ListViewWidget.h"

#include <QAbstractScrollArea>

#include <algorithm>

namespace gui {

class StrongNumbers : public GuiTest {};

// A shown Strong number opens its own dictionary entry, in each Bible and testament.
TEST_F(StrongNumbers, AClickOnAShownNumberOpensItsEntryInTheBubble)
{
    struct Case {
        const char* selection;
        int book, chapter, verse;
        const char* number;
        const char* entry;
    };
    const Case cases[] = {
        {"WEB", 43, 3, 16, "25", "to love"},
        {"KJV", 19, 119, 1, "8549", "undefiled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        start(QString::fromLatin1(c.selection), c.book, c.chapter, c.verse);
        tap(QStringLiteral("Other"));
        tap(QStringLiteral("Settings (On/Off)"));
        tap(QStringLiteral("Turn on/off Strong's number displaying"));
        tap(QStringLiteral("All"));
        auto* text = verseWidget(c.book, c.chapter, c.verse);
        ASSERT_NE(text, nullptr);
        clickStrong(text, QString::fromLatin1(c.number));
        settle(300);
        EXPECT_TRUE(topText().contains(QString::fromLatin1(c.entry))) << topText().toStdString();
        EXPECT_FALSE(topText().contains(QStringLiteral(": ?)"))) << topText().toStdString();
        shot(QStringLiteral("strong-entry-") + QString::fromLatin1(c.number));
        TearDown();
        SetUp();
    }
}

} // namespace gui

namespace gui {

class LookupMode : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Like the real lexicon, the Greek one starts at 1: the lookup asks for the
        // dictionary that holds number 1 of the verse's testament.
        ModuleKindWriter::dictionary(greekFromOne()).write(MyDbUtil::getDatabasePath() + QStringLiteral("/StrongsGreek.dic"));
    }

    static ModuleKindWriter::Dictionary greekFromOne()
    {
        auto greek = strongDictionary(false);
        greek.entries.prepend(ModuleKindWriter::Entry{QString::fromUtf8("Α"), 1, QStringLiteral("the first letter"), {}});
        return greek;
    }

    /// The visible row of the second search window that lists "loved" with G25.
    TextLabel* lovedRow()
    {
        TextLabel* row = nullptr;
        for (auto* l : window()->findChildren<TextLabel*>())
            if (l->isVisible() && l->text().startsWith(QStringLiteral("loved")) && l->text().contains(QStringLiteral("G25")))
                row = l;
        return row;
    }

    /// Drawer, Settings, the Bible pane's click function: the lookup, as a user chooses it.
    void chooseLookupMode()
    {
        openDrawer();
        tap(QStringLiteral("Settings"));
        settle(300);
        tap(QStringLiteral("Bible pane settings >"));
        // The section title comes first; its item of the same title after it.
        TextLabel* item = nullptr;
        for (auto* l : window()->findChildren<TextLabel*>())
            if (l->isVisible() && l->text() == QLatin1String("Click function"))
                item = l;
        click(item);
        settle(300);
        tap(QStringLiteral("When clicking on the word, perform the lookup"));
        settle(300);
        // Back from the pane's page, then the settings' own close button.
        QTest::keyClick(window()->findChild<QWidget*>(QStringLiteral("navigator")), Qt::Key_Escape);
        settle(300);
        click(find(QStringLiteral("settingsCloseButton"), window()));
        settle(300);
    }

    /// The visible texts of the window that hold `text`.
    QList<MyBibleDictTextWidget*> textsWith(const QString& text)
    {
        QList<MyBibleDictTextWidget*> found;
        for (auto* w : window()->findChildren<MyBibleDictTextWidget*>())
            if (w->isVisible() && w->plainText().contains(text))
                found << w;
        return found;
    }
};

// With the lookup chosen as the click function, a tap on a word that carries a Strong number
// lists the verse's numbers in the second search window with the tapped one chosen; that row
// opens its entry in the dictionary window. The numbers shown or hidden make no difference.
TEST_F(LookupMode, ATappedWordListsTheVerseNumbersAndItsRowOpensTheEntry)
{
    struct Case {
        bool shown;     // the Strong numbers shown in the text
        bool onNumber;  // the tap on the shown number instead of the word
        const char* name;
    };
    const Case cases[] = {{true, false, "word-numbers-shown"}, {true, true, "number"}, {false, false, "word-numbers-hidden"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setting(QStringLiteral("SYNC_AUTO_ASK"), QStringLiteral("NO"));
        start(QStringLiteral("KJV"), 43, 3, 16);
        if (c.shown)
            showStrongNumbers();
        chooseLookupMode();
        ASSERT_EQ(AppUtil::getSysDataDb()->getProperty(QStringLiteral("DISPLAY_BIBLE_LOOKUP_MOUSE")), QStringLiteral("YES"));
        if (c.onNumber)
            clickStrong(verseWidget(43, 3, 16), QStringLiteral("25"));
        else
            clickText(verseWidget(43, 3, 16), QStringLiteral("loved"), 2);
        settle(400);
        const QString state = QString::fromLatin1(c.name);
        shot(QStringLiteral("lookup-list-") + state);
        // The second search window lists the verse's numbers, the tapped word's chosen.
        auto results = std::dynamic_pointer_cast<MyStackSearchResultSubPanel>(
            AppUIUtil::myPanels().dictSearchPanel->getMyStackSearchResultSubPanel());
        ASSERT_NE(results, nullptr) << "no result list";
        ASSERT_NE(results->adapter(), nullptr);
        EXPECT_EQ(results->adapter()->lastClickedChild, 3) << "the row of \"loved\" is not the chosen one";
        TextLabel* row = lovedRow();
        ASSERT_NE(row, nullptr) << "no row for G25";
        click(row);
        settle(300);
        // The row's menu: its text opens in the dictionary window.
        tap(MyUtil::fordit2(QStringLiteral("Text")));
        settle(400);
        const auto entry = textsWith(QStringLiteral("to love, in a social or moral sense"));
        ASSERT_EQ(entry.size(), 1) << "the entry of G25 is not shown once";
        EXPECT_TRUE(entry.first()->plainText().contains(QString::fromUtf8("ἀγαπάω"))) << entry.first()->plainText().toStdString();
        EXPECT_NE(entry.first()->getBibleDictText()->moduleCode.indexOf(QStringLiteral("StrongsGreek")), -1)
            << entry.first()->getBibleDictText()->moduleCode.toStdString();
        shot(QStringLiteral("lookup-entry-") + state);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        TearDown();
        SetUp();
    }
}

} // namespace gui

namespace gui {

// A verse with a number on each of many words: the tapped word's row lies far
// down the second search window's list, and is shown there, built and in view.
class LongVerseLookup : public LookupMode {
protected:
    void SetUp() override
    {
        LookupMode::SetUp();
        auto kjv = bible(QStringLiteral("KJV"), QStringLiteral("en"), true);
        for (auto& v : kjv.verses)
            if (v.book == 43 && v.chapter == 3 && v.verse == 16) {
                QStringList words;
                v.strongCodes.clear();
                v.wordNumbers.clear();
                for (int i = 1; i <= 40; ++i) {
                    words << QStringLiteral("word%1").arg(i);
                    strongs(v, {{i, 100 + i}});
                }
                words << QStringLiteral("loved");
                strongs(v, {{41, 25}});
                v.text = words.join(QLatin1Char(' ')) + QLatin1Char('.');
            }
        ModuleKindWriter::bible(kjv).write(MyDbUtil::getDatabasePath() + QStringLiteral("/KJV.bbl"));
        auto greek = greekFromOne();
        for (int i = 1; i <= 40; ++i)
            greek.entries.append(ModuleKindWriter::Entry{QStringLiteral("w%1").arg(i), 100 + i,
                                                         QStringLiteral("entry %1").arg(100 + i), {}});
        std::sort(greek.entries.begin(), greek.entries.end(),
                  [](const auto& a, const auto& b) { return a.code.toInt() < b.code.toInt(); });
        ModuleKindWriter::dictionary(greek).write(MyDbUtil::getDatabasePath() + QStringLiteral("/StrongsGreek.dic"));
    }
};

TEST_F(LongVerseLookup, TheTappedWordsRowFarDownTheListIsShown)
{
    setting(QStringLiteral("SYNC_AUTO_ASK"), QStringLiteral("NO"));
    start(QStringLiteral("KJV"), 43, 3, 16);
    chooseLookupMode();
    clickText(verseWidget(43, 3, 16), QStringLiteral("loved"), 2);
    settle(400);
    shot(QStringLiteral("lookup-list-long-verse"));
    auto results = std::dynamic_pointer_cast<MyStackSearchResultSubPanel>(
        AppUIUtil::myPanels().dictSearchPanel->getMyStackSearchResultSubPanel());
    ASSERT_NE(results, nullptr) << "no result list";
    ASSERT_NE(results->adapter(), nullptr);
    EXPECT_EQ(results->adapter()->lastClickedChild, 40) << "the row of \"loved\" is not the chosen one";
    TextLabel* row = lovedRow();
    ASSERT_NE(row, nullptr) << "the row for G25 is not built";
    ListViewWidget* list = nullptr;
    for (QWidget* w = row; w && !list; w = w->parentWidget())
        list = qobject_cast<ListViewWidget*>(w);
    ASSERT_NE(list, nullptr);
    QWidget* viewport = list->scrollArea()->viewport();
    const QRect shown(row->mapTo(viewport, QPoint(0, 0)), row->size());
    EXPECT_TRUE(viewport->rect().contains(shown)) << "the row lies at " << shown.top() << " of " << viewport->height();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace gui

namespace gui {

// A click on a word opens the entry of its own Strong number, with the numbers shown after the
// words as without them; a word without a number opens none of its neighbours'.
TEST_F(StrongNumbers, AClickOnAWordOpensItsOwnNumbersEntryWithTheNumbersShownOrNot)
{
    struct Case {
        const char* word;
        const char* entry; // none: the word has no number
    };
    struct Verse {
        const char* selection;
        int chapter, verse;
        std::vector<Case> words;
    };
    const Verse verses[] = {
        // "In" lies beside the verse number, which takes a tap there.
        {"KJV",
         1,
         1,
         {{"the", nullptr}, {"beginning", "a commencement"}, {"was", "I was"}, {"Word", "something said"}}},
        {"WEB",
         3,
         16,
         {{"For", "for, indeed"}, {"God", "a deity"}, {"so", "in this way"}, {"loved", "to love"}, {"world", "world"}}},
    };
    const QStringList entries = {QStringLiteral("in, a primary"), QStringLiteral("a commencement"),
                                 QStringLiteral("I was"),         QStringLiteral("something said"),
                                 QStringLiteral("for, indeed"),   QStringLiteral("a deity"),
                                 QStringLiteral("in this way"),   QStringLiteral("to love")};
    for (const Verse& v : verses) {
        for (const bool shown : {false, true}) {
            SCOPED_TRACE(std::string(v.selection) + (shown ? " numbers shown" : " numbers hidden"));
            start(QString::fromLatin1(v.selection), 43, v.chapter, v.verse);
            if (shown)
                showStrongNumbers();
            for (const Case& c : v.words) {
                SCOPED_TRACE(c.word);
                clickText(verseWidget(43, v.chapter, v.verse), QString::fromLatin1(c.word), 1);
                settle(300);
                const QString bubble = topText();
                if (c.entry) {
                    EXPECT_TRUE(bubble.contains(QString::fromLatin1(c.entry))) << bubble.toStdString();
                    EXPECT_FALSE(bubble.contains(QStringLiteral(": ?)"))) << bubble.toStdString();
                }
                for (const QString& other : entries) {
                    if (!c.entry || other != QString::fromLatin1(c.entry)) {
                        EXPECT_FALSE(bubble.contains(other)) << "the entry of another word: " << bubble.toStdString();
                    }
                }
                for (MyModalRoute* r : MyModalRoute::routesOf(window()))
                    r->pop();
                settle();
            }
            TearDown();
            SetUp();
        }
    }
}

} // namespace gui
