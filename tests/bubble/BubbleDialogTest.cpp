/*
 * Drives the bubble dialog through its calls and checks the stack of pages, the toolbar and title
 * row of a page, walking and switching, and the opening animation. A tap made by the fixture goes
 * in through showTap() or addPanel(), becomes the top page of myPanelV and is read back with
 * topPage(). addPanel() works on an existing dialog, so createIfNotShowing() or showTap() has to
 * come first. The dialog, its stack and the closed page are static state that the fixture resets
 * around each test. Tests that wait for the dialog to close advance the test clock before flush().
 */
#include "BubbleFixture.h"

#include "stackpanel/MyBubbleInterface.h"
#include "uiutil/MyAlert.h"
#include "uiutil/MyModalRoute.h"
#include "util/MyTestSupport.h"

#include <QVariantAnimation>

namespace {

// Finds a choice of an open alert by its widget name, which ends in the position counted from 0. A
// null root or a position past the last button gives null, so a test can also prove that no
// further choice is offered.
ButtonWidget* alertButton(QWidget* root, int i)
{
    return root ? root->findChild<ButtonWidget*>(QStringLiteral("alertButton%1").arg(i)) : nullptr;
}

} // namespace

TEST_F(BubbleTest, PushBackAndReopenWalkOneStack)
{
    // The fixture's reset leaves no dialog, so the one found below was made by showTap().
    EXPECT_FALSE(dialog());
    MyBubblePopupDialog::showTap(helpTap(), QStringLiteral("First"), QStringLiteral("<html><body>one</body></html>"));
    flush();
    auto d = dialog();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isShowing());
    ASSERT_EQ(pages(), 1);
    auto first = topPage();
    // Back is disabled while no page lies below; the third page further down has two below it and
    // must have it enabled.
    EXPECT_FALSE(first->titleLayout->titleLogoButton->enabled);

    // Two pushes before a single flush() must still give two pages, on the same dialog and the
    // same route.
    MyBubblePopupDialog::showTap(helpTap(), QStringLiteral("Second"), QStringLiteral("<html><body>two</body></html>"));
    MyBubblePopupDialog::showTap(helpTap(), QStringLiteral("Third"), QStringLiteral("<html><body>three</body></html>"));
    flush();
    EXPECT_EQ(dialog(), d) << "a lookup while shown reuses the dialog";
    EXPECT_EQ(routes().size(), 1);
    ASSERT_EQ(pages(), 3);
    // The page pointers are kept so that later checks can tell a page that came back from one that
    // was built anew.
    auto second = MyBubblePopupDialog::myPanelV.get(1);
    auto third = topPage();
    EXPECT_TRUE(third->titleLayout->titleLogoButton->enabled);
    // The layout has the top page as its one child; the pages below wait in myPanelV until back or
    // a reopen puts them in.
    ASSERT_EQ(d->mainLayout->getChildCount(), 1);
    EXPECT_EQ(d->mainLayout->getChildAt(0), third);
    EXPECT_EQ(plain(*third).trimmed(), QStringLiteral("three"));

    d->backPanel();
    EXPECT_EQ(pages(), 2);
    EXPECT_EQ(d->mainLayout->getChildAt(0), second);
    ASSERT_EQ(MyBubblePopupDialog::closedPanelV.size(), 1);
    EXPECT_EQ(MyBubblePopupDialog::closedPanelV.get(0), third);

    // The "Previous" list offers exactly the page closed last.
    d->reopenClosedPanel();
    flush();
    // The button must exist before its text is read, so this check ends the test instead of
    // passing null on.
    ASSERT_NE(alertButton(UiTest::top(), 0), nullptr);
    EXPECT_EQ(textOf(alertButton(UiTest::top(), 0)), QStringLiteral(" ") + QStringLiteral("  Third  "))
        << "a page without a module name is listed with a leading blank";
    EXPECT_EQ(textOf(alertButton(UiTest::top(), 1)), MyUtil::fordit(QStringLiteral("Cancel")));
    // One closed page takes button 0 and Cancel takes button 1, so a button 2 would mean that a
    // second page was listed.
    EXPECT_EQ(alertButton(UiTest::top(), 2), nullptr);
    click(alertButton(UiTest::top(), 0));
    flush();
    EXPECT_EQ(pages(), 3);
    EXPECT_EQ(topPage(), third);
    EXPECT_EQ(d->mainLayout->getChildAt(0), third);

    // From three pages, the first call closes the third and the next closes the second, which
    // takes the third's place as the page that can be reopened.
    d->backPanel();
    d->backPanel();
    EXPECT_EQ(pages(), 1);
    ASSERT_EQ(MyBubblePopupDialog::closedPanelV.size(), 1) << "the list never holds two pages";
    EXPECT_EQ(MyBubblePopupDialog::closedPanelV.get(0), second);
    d->backPanel();
    EXPECT_EQ(pages(), 1) << "back on the only page does nothing";
    EXPECT_EQ(topPage(), first);
}

TEST_F(BubbleTest, ClosingKeepsTheStackAndTheDrawerShowsTheTopPageAgain)
{
    MyBubblePopupDialog::showTap(strongTap());
    MyBubblePopupDialog::showTap(helpTap(), QStringLiteral("Help"), QStringLiteral("<html><body>help</body></html>"));
    flush();
    auto page = topPage();
    // Starting at false makes the check fail both when the callback never runs and when it runs
    // while the dialog is still showing.
    bool closedWhenRun = false;
    dialog()->dismiss([&] { closedWhenRun = !dialog()->isShowing(); });
    clock.advance(1000);
    flush();
    EXPECT_TRUE(closedWhenRun);
    EXPECT_FALSE(dialog()->isShowing());
    EXPECT_EQ(pages(), 2);

    ASSERT_TRUE(MyBubbleInterface::instance().isBubbleDialogCreated());
    // No tap is passed here, so nothing is pushed: the count stays at 2 and the same page object
    // stands in the layout again.
    MyBubbleInterface::instance().openBubbleHelpDialog();
    flush();
    EXPECT_TRUE(dialog()->isShowing());
    EXPECT_EQ(pages(), 2);
    EXPECT_EQ(topPage(), page);
    EXPECT_EQ(dialog()->mainLayout->getChildAt(0), page);
}

TEST_F(BubbleTest, TheStackKeepsOnlyTheNewestPages)
{
    MyBubblePopupDialog::createIfNotShowing();
    std::shared_ptr<MyBubblePanel> second;
    // Titles run from 0 to MAX_PANELS + 4. The five surplus pushes drop pages 0 to 4 from the
    // bottom, so the page pushed at i = 5 ends up at index 0.
    for (int i = 0; i < MyBubblePopupDialog::MAX_PANELS + 5; ++i) {
        dialog()->addPanel(helpTap(), QString::number(i), QStringLiteral("<html><body>page</body></html>"));
        if (i == 5)
            second = topPage();
    }
    EXPECT_EQ(pages(), MyBubblePopupDialog::MAX_PANELS);
    EXPECT_EQ(MyBubblePopupDialog::myPanelV.get(0), second);
    EXPECT_FALSE(second->titleLayout->titleLogoButton->enabled) << "the oldest page left has no page below";
    EXPECT_EQ(titleOf(*topPage()), QStringLiteral("  %1  ").arg(MyBubblePopupDialog::MAX_PANELS + 4));
}

TEST_F(BubbleTest, PageKindsChooseTheToolbarAndTheTitleRow)
{
    auto footnote = std::make_shared<MyTextInfo>();
    footnote->setBible(bible);
    footnote->setVerseParam(VerseParam(1, 1, 1));
    footnote->setFootnoteV({QStringLiteral("a")});
    composed(footnote);

    auto morph = std::make_shared<MyTextInfo>();
    morph->setMorphV({QStringLiteral("N-NSM")});
    // Must be set before composed() builds the morphology text. It hands the code straight back,
    // so the test needs no morphology data and can expect N-NSM as the title.
    MyTestSupport::get().toolTipSources.morphText = [](const QString& code) { return code; };
    composed(morph);

    auto layout = std::make_shared<MyBibleDictLayout>();
    layout->isForBubbleDialog = true;
    auto word = std::make_shared<MyTextInfo>(
        MyBibleDictText::fromDict(layout, std::make_shared<MyDocument>(), -1, QStringLiteral("EN"), false));
    word->setCaretStr(QStringLiteral("apple"));
    composed(word);

    // One kind of page and what it must show. An empty title leaves the page to work out its own
    // from the tap, and a null module means that the module name is hidden.
    struct Case {
        const char* name;
        std::shared_ptr<MyTextInfo> tap;
        std::optional<QString> title;
        bool slot1, slot2, slot3;
        const char* module;
        bool arrows;
        QString shownTitle;
    };
    const Case cases[] = {
        {"strong", strongTap(), std::nullopt, true, false, true, "STRONGS", true, QStringLiteral("  G25  ")},
        {"footnote", footnote, std::nullopt, true, false, false, "KJV", false,
         QStringLiteral("  ") + VerseParam(1, 1, 1).getVerseParamText() + QStringLiteral(" / a  ")},
        {"morphology", morph, std::nullopt, false, false, false, nullptr, true, QStringLiteral("  N-NSM  ")},
        {"plain word", word, std::nullopt, false, true, true, "EN", true, QStringLiteral("  apple  ")},
        {"help", helpTap(), QStringLiteral("Help"), false, true, true, nullptr, false, QStringLiteral("  Help  ")},
    };
    MyBubblePopupDialog::createIfNotShowing();
    for (const Case& c : cases) {
        // Title and text go together: the help tap carries nothing to compose and gets both, while
        // the other taps get neither and rely on the text that composed() prepared.
        dialog()->addPanel(c.tap, c.title, c.title ? std::optional<QString>(QStringLiteral("<html><body>text</body></html>"))
                                                   : std::nullopt);
        auto page = topPage();
        EXPECT_EQ(page->toolbarButton != nullptr, c.slot1) << c.name;
        EXPECT_EQ(page->toolbarButton2 != nullptr, c.slot2) << c.name;
        EXPECT_EQ(page->toolbarButton3 != nullptr, c.slot3) << c.name;
        const auto& row = *page->titleLayout;
        EXPECT_EQ(shown(row.titleDatabaseTextView), c.module != nullptr) << c.name;
        // A page without a module has its name view hidden, so there is no text to compare.
        if (c.module) {
            EXPECT_EQ(row.titleDatabaseTextView->getText(), QString::fromLatin1(c.module)) << c.name;
        }
        EXPECT_EQ(shown(row.titlePrevResultToolbarButton), c.arrows) << c.name;
        EXPECT_EQ(shown(row.titleNextResultToolbarButton), c.arrows) << c.name;
        EXPECT_EQ(titleOf(*page), c.shownTitle) << c.name;
    }
}

TEST_F(BubbleTest, CopyTakesTheTextBeforeTheLastRule)
{
    MyBubblePopupDialog::createIfNotShowing();
    // The text has two rules of ten dashes. The copy is cut at the last one, so "three" is dropped
    // while the earlier rule stays as part of the copied text.
    dialog()->addPanel(helpTap(), QStringLiteral("Help"),
                       QStringLiteral("<html><body>one----------two----------three</body></html>"));
    topPage()->copyResult();
    EXPECT_EQ(services.clipboard.content, QStringLiteral("one----------two"));
}

TEST_F(BubbleTest, SearchWithOneTermStartsAtOnceAfterTheDialogCloses)
{
    QStringList searched;
    searchPanel.onSearchAll = [&](const QString& text) { searched << text; };
    MyBubblePopupDialog::showTap(strongTap());
    flush();
    auto page = topPage();
    // A Strong page has this first button; the check comes before the call because a page of
    // another kind may leave the pointer null.
    ASSERT_TRUE(page->toolbarButton);
    page->toolbarButton->onClickListener();
    clock.advance(1500);
    flush();
    EXPECT_FALSE(dialog()->isShowing());
    // Comparing the whole list proves that the search ran exactly once as well as with the right
    // term.
    EXPECT_EQ(searched, QStringList{QStringLiteral("G25")});
}

TEST_F(BubbleTest, TheArrowsWalkVersesOfABibleReference)
{
    struct Case {
        const char* reference;
        int step;
        VerseParam expected;
    };
    // The first reference is a range, 3:16 to 3:18. A step forward leaves from its end and gives
    // 4:1, a step back leaves from its start and gives 3:15, and step 0 settles on the end, 3:18.
    // The last two cases have no verse beyond them and stay where they are.
    const Case cases[] = {
        {"43.3.16.3.18", 1, VerseParam(43, 4, 1)},
        {"43.3.16.3.18", -1, VerseParam(43, 3, 15)},
        {"43.3.16.3.18", 0, VerseParam(43, 3, 18)},
        {"66.22.21", 1, VerseParam(66, 22, 21)},
        {"1.1.1", -1, VerseParam(1, 1, 1)},
    };
    MyBubblePopupDialog::createIfNotShowing();
    for (const Case& c : cases) {
        dialog()->addPanel(bibleRefTap(QString::fromLatin1(c.reference)));
        auto page = topPage();
        page->prevNextResult2(c.step);
        ASSERT_TRUE(page->myTextInfo->getVerseParam()) << c.reference;
        EXPECT_EQ(page->myTextInfo->getVerseParam()->getVerseParamText(), c.expected.getVerseParamText())
            << c.reference << " " << c.step;
    }
    // For a single verse the step must also renew what the reader sees: 3:16 plus one gives 3:17
    // in the title and that verse's words in the text.
    dialog()->addPanel(bibleRefTap(QStringLiteral("43.3.16")));
    auto page = topPage();
    page->prevNextResult2(1);
    EXPECT_EQ(titleOf(*page), QStringLiteral("  ") + VerseParam(43, 3, 17).getVerseParamText() + QStringLiteral("  "));
    EXPECT_TRUE(plain(*page).contains(QStringLiteral("For God sent not his Son")));
}

TEST_F(BubbleTest, TheArrowsWalkDictionaryEntries)
{
    MyBubblePopupDialog::createIfNotShowing();
    dialog()->addPanel(strongTap(QStringLiteral("G25")));
    auto page = topPage();
    // The entries are not walked in string order, which would put G2316 before G25; here G2316
    // follows G25.
    page->prevNextResult2(1);
    EXPECT_EQ(titleOf(*page), QStringLiteral("  G2316  "));
    // The tap is rewritten along with the page, and both its number and its tooltip id must name
    // the new entry, since later actions read them from the tap.
    EXPECT_EQ(page->myTextInfo->getStrongV().get(0), QStringLiteral("G2316"));
    EXPECT_EQ(page->myTextInfo->getTooltipIdV().get(0), 4);
    EXPECT_TRUE(plain(*page).contains(QStringLiteral("God")));
    page->prevNextResult2(1);
    EXPECT_EQ(titleOf(*page), QStringLiteral("  G2316  ")) << "nothing after the last entry";
    page->prevNextResult2(-1);
    EXPECT_EQ(titleOf(*page), QStringLiteral("  G25  "));
}

TEST_F(BubbleTest, AnExtendedReferenceWalksItsVerses)
{
    auto tap = std::make_shared<MyTextInfo>();
    tap->setBible(bible);
    // The three references are split at the bars into extRefVerseV, one item for each verse.
    tap->setBibleRefExtendedV({QStringLiteral("1.1.1|43.3.16|66.22.21/////Three verses/")});
    composed(tap);
    MyBubblePopupDialog::createIfNotShowing();
    dialog()->addPanel(tap);
    auto page = topPage();
    ASSERT_EQ(page->extRefVerseV.size(), 3);
    // Kept from before the first step, because walking the verses must change the text but leave
    // the title alone.
    const QString title = titleOf(*page);
    page->prevNextResult2(-1);
    EXPECT_EQ(page->extRefVerseIndex, -1) << "a first previous step does nothing";
    // The index starts at -1, so the three steps take it to 0, 1 and 2 while the text counts from
    // 1 to 3. A fourth step finds no further verse and leaves the index at 2.
    for (int i = 1; i <= 3; ++i) {
        page->prevNextResult2(1);
        EXPECT_TRUE(plain(*page).startsWith(QStringLiteral("%1 / 3").arg(i))) << i;
    }
    EXPECT_TRUE(plain(*page).contains(QStringLiteral("The grace of our Lord")));
    page->prevNextResult2(1);
    EXPECT_EQ(page->extRefVerseIndex, 2);
    EXPECT_EQ(titleOf(*page), title);
}

TEST_F(BubbleTest, SwitchingModules)
{
    // A footnote page names no other module: a short message, no chooser.
    int choosers = 0;
    biblePanel.onChooseTranslation = [&](const QString&, std::function<void(const QString&)>) { ++choosers; };
    // Answers within the call, so the switched page can be checked straight after
    // translationChooser(). The Bible chooser above only counts and never answers.
    dictPanel.onChooseDictionary = [&](std::function<void(const QString&)> chosen) {
        ++choosers;
        chosen(QStringLiteral("STRONGS"));
    };
    auto footnote = std::make_shared<MyTextInfo>();
    footnote->setBible(bible);
    footnote->setVerseParam(VerseParam(1, 1, 1));
    footnote->setFootnoteV({QStringLiteral("a")});
    MyBubblePopupDialog::createIfNotShowing();
    dialog()->addPanel(composed(footnote));
    topPage()->translationChooser();
    EXPECT_EQ(choosers, 0);

    // A cross-reference page switched to a Bible without the verse keeps its Bible.
    const QString folder = MyDbUtil::getDatabasePath();
    // This Bible holds only Genesis 1:1, so John 3:16 cannot be found in it. The file has to be
    // written before openDatabases() for the new module to be picked up.
    ModuleKindWriter::bible(ModuleKindWriter::Bible::fromText(
                                QStringLiteral("param BIBLE_TYPE = OTH\nparam LANGUAGE = en\n1.1.1 Im Anfang.\n")))
        .write(folder + QStringLiteral("/oth.bbl"));
    MyDbUtil::openDatabases();
    // Fetched again after reopening, so that the taps made from here on use the KJV of the newly
    // opened set.
    bible = std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(QStringLiteral("KJV")));
    auto cross = std::make_shared<MyTextInfo>();
    cross->setBible(bible);
    // The entry names the module and then the verse by its running number: John 3:1 plus 15 is
    // 3:16, the same verse as the one set below.
    cross->setCrossRefOpenV({QStringLiteral("KJV"), QString::number(kJohn3_1 + 15)});
    cross->setVerseParam(VerseParam(43, 3, 16));
    dialog()->addPanel(composed(cross));
    auto page = topPage();
    page->resultWithAnotherDb(MyDbUtil::getBibleDb(QStringLiteral("OTH")));
    EXPECT_EQ(page->titleLayout->titleDatabaseTextView->getText(), QStringLiteral("KJV"));
    EXPECT_EQ(page->myTextInfo->getCrossRefOpenV().get(0), QStringLiteral("KJV"));
    // The refused switch must leave the page usable: the next step still finds 3:17 in the KJV.
    page->prevNextResult2(1);
    EXPECT_EQ(page->myTextInfo->getVerseParam()->getVerseParamText(), VerseParam(43, 3, 17).getVerseParamText());

    // A Strong page switched to a dictionary that holds the entry.
    dialog()->addPanel(strongTap(QStringLiteral("G2316")));
    topPage()->translationChooser();
    EXPECT_EQ(choosers, 1);
    EXPECT_EQ(topPage()->myTextInfo->getTooltipIdV().get(0), 4);
}

TEST_F(BubbleTest, TheDialogGrowsFromItsCentreOnlyWhenItOpens)
{
    int hoverClosed = 0;
    MyTestSupport::get().dismissHoverPopup = [&] { ++hoverClosed; };
    MyBubblePopupDialog::showTap(helpTap(), QStringLiteral("First"), QStringLiteral("<html><body>one</body></html>"));
    EXPECT_EQ(hoverClosed, 1) << "showing the bubble closes the reading panel's hover pop-up";
    MyModalRoute* route = dialog()->route();
    ASSERT_NE(route, nullptr);
    // The animation is a child of the route, which is how the test can reach it and set its time
    // by hand instead of waiting.
    auto* grow = route->findChild<QVariantAnimation*>();
    ASSERT_NE(grow, nullptr);
    EXPECT_EQ(grow->duration(), 200);
    QWidget* page = route->page();
    ASSERT_NE(page, nullptr);

    // Halfway through the 200 the scale must lie strictly between 0 and 1, which shows that the
    // page is growing and has not jumped to full size.
    grow->setCurrentTime(100);
    EXPECT_GT(route->pageScale(), 0.0);
    EXPECT_LT(route->pageScale(), 1.0);
    // The page keeps its full size outside the layer while its picture grows;
    // a tap where it is going to stand does not close the dialog.
    EXPECT_GE(page->y(), route->height());
    QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(route->width() / 2, route->height() / 2));
    EXPECT_TRUE(dialog()->isShowing());

    // Setting the full duration ends the animation; after flush() the page itself must stand
    // inside the layer, centred from left to right.
    grow->setCurrentTime(200);
    flush();
    EXPECT_EQ(route->pageScale(), 1.0);
    EXPECT_TRUE(route->rect().contains(page->geometry()));
    EXPECT_EQ(page->geometry().center().x(), route->rect().center().x());

    // A push while shown rebuilds the same layer without a new entrance.
    MyBubblePopupDialog::showTap(helpTap(), QStringLiteral("Second"), QStringLiteral("<html><body>two</body></html>"));
    flush();
    // The same route pointer and a scale still at 1.0 show that the push neither opened a new
    // layer nor restarted the growth.
    EXPECT_EQ(dialog()->route(), route);
    EXPECT_EQ(route->pageScale(), 1.0);
}

TEST_F(BubbleTest, OtherDialogsStillSlideUp)
{
    auto alert = std::make_shared<MyAlert>(QStringLiteral("Title"), QStringLiteral("Message"));
    alert->addCancelButton();
    alert->show();
    ASSERT_NE(alert->route(), nullptr);
    // The alert is at full scale as soon as it is shown, because sliding moves the page and does
    // not scale it.
    EXPECT_EQ(alert->route()->transition, MyModalRoute::Transition::SlideUp);
    EXPECT_EQ(alert->route()->pageScale(), 1.0);
}
