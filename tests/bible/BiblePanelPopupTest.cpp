/*
 * Checks the menus and buttons through which a user acts on a verse: the pop-up of a verse number,
 * the word menu of a tapped word, the verse commands and the toolbar buttons. Each test writes a
 * KJV with three verses of John 1, shows it at verse 2 and triggers actions on the sub-panel.
 * Actions that would leave the panel show up as lines in the fixture's log, and the menus are
 * turned into lists of texts, so results are compared as plain strings. At the end each test
 * expects the list of errors to be empty.
 */
#include "bible/BibleSubPanelUiFixture.h"

#include "bible/MyQuickActionItemView.h"
#include "bible/MyQuickPopupWindow.h"
#include "stackpanel/MyBiblePanelInterface.h"
#include "prgutil/MyBookUtil.h"
#include "uiutil/MyMenuItem.h"
#include "uiutil/MyToolBarButton.h"

#include <algorithm>

namespace {

QString tr(const char* key) { return MyUtil::fordit2(QString::fromLatin1(key)); }

/// A tap's value list with more values at its end.
MyVector<QString> withAdded(MyVector<QString> values, std::initializer_list<QString> more)
{
    // Values go to the end, so those the tap already carries keep their places; callers hand the
    // result back through the matching setter.
    for (const QString& value : more)
        values.add(value);
    return values;
}

/// The word menu the sub-panel builds for the tap: one line per entry, with
/// its sub-entries after " | ".
QStringList wordMenu(MyStackBibleSubPanel& sub, const std::shared_ptr<MyTextInfo>& tap)
{
    auto view = tap->getMyBibleDictText();
    // A fresh menu for each call, because the sub-panel adds its entries to the one it finds in
    // the view; entries of an earlier tap would otherwise be listed again.
    view->lastPopupMenu = std::make_shared<MyMenuItem>();
    sub.beforeCreateDefaultPopupMenu(*view, tap);
    QStringList lines;
    for (const auto& item : view->lastPopupMenu->subItems) {
        QString line = item->title.value_or(QString());
        // Two levels are enough here: a search entry with two choices becomes "Search | beginning
        // | " and the verse. An entry without a title gives an empty text and not a missing line.
        for (const auto& subItem : item->subItems)
            line += QStringLiteral(" | ") + subItem->title.value_or(QString());
        lines << line;
    }
    return lines;
}

QStringList popupTexts()
{
    // Stays empty when there has been no pop-up. It reads the last one whether or not it is still
    // open, so the tests check that separately.
    QStringList texts;
    if (auto* popup = MyQuickPopupWindow::lastMyQuickPopupWindow())
        for (const auto& item : popup->actionItemList)
            texts << item->tooltipText.value_or(QString());
    return texts;
}

} // namespace

TEST_F(BibleSubPanelUiTest, AVerseNumberTapTogglesThePopUpOfEightActions)
{
    addChapters(QStringLiteral("KJV"), {QStringLiteral("43.1")}, 3);
    auto sub = showing(QStringLiteral("KJV"), 43, 1, 2);
    auto tap = tapOn(sub, 2);
    tap->setVerseNameV(withAdded(tap->getVerseNameV(), {QStringLiteral("2")}));

    // The text view's tap handling reaches the pop-up through the Bible panel's interface.
    MyBiblePanelInterface::instance().bibleOperation(QStringLiteral("VERSE_NUMBER_QUICK_POPUP_CHOOSER"), tap);
    ASSERT_TRUE(MyQuickPopupWindow::isLastMyQuickPopupWindowActive());
    // The order counts too, since the loop below picks actions by their index.
    const QStringList want = {
        VerseParam(43, 1, 2).getVerseParamText() + QStringLiteral(" ") + tr("Commentary"),
        tr("Copy_verse"),
        tr("Share"),
        tr("Highlight"),
        tr("Verse_list") + QStringLiteral(" - ") + tr("Add_verse") + QStringLiteral("/") + tr("Delete"),
        tr("Commentary"),
        tr("Quick_bookmark"),
        tr("Set_quick_bookmark"),
    };
    EXPECT_EQ(popupTexts(), want);

    // The same operation as before, now called on the sub-panel itself: with the pop-up open it
    // closes it.
    sub->operation_VERSE_NUMBER_QUICK_POPUP_CHOOSER(tap);
    EXPECT_FALSE(MyQuickPopupWindow::isLastMyQuickPopupWindowActive());

    // An action closes the pop-up and works on the current verse.
    for (int i : {1, 2, 3}) {
        // The pop-up is closed at the start of each round, by the toggle above or by the previous
        // action, so this call opens it. Items 1, 2 and 3 are copy, share and highlight.
        sub->operation_VERSE_NUMBER_QUICK_POPUP_CHOOSER(tap);
        ASSERT_TRUE(MyQuickPopupWindow::isLastMyQuickPopupWindowActive()) << i;
        MyQuickPopupWindow::lastMyQuickPopupWindow()->actionItemList.get(i)->onClickListener();
        flush();
        EXPECT_FALSE(MyQuickPopupWindow::isLastMyQuickPopupWindowActive()) << i;
    }
    // The log was not cleared on the way, so this also shows that opening and closing the pop-up
    // triggers no action of its own.
    EXPECT_EQ(log, QStringList({QStringLiteral("copy KJV 43.1.2"), QStringLiteral("share KJV 43.1.2"),
                                QStringLiteral("highlight")}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(BibleSubPanelUiTest, TheWordMenuFollowsWhatTheTapCarries)
{
    addChapters(QStringLiteral("KJV"), {QStringLiteral("43.1")}, 3);
    auto sub = showing(QStringLiteral("KJV"), 43, 1, 2);
    const QString verse2 = VerseParam(43, 1, 2).getVerseParamText();
    // Ten characters longer than the search entry shows, so a cut at 60 can be told from the full
    // word.
    const QString longWord = QString(70, QLatin1Char('w'));

    // One tap and what its menu must hold. Texts in present have to match a whole line; those in
    // absent are beginnings of lines, so "Search" also rules out "Search | beginning".
    struct Case {
        const char* what;
        std::function<void(MyTextInfo&)> prepare;
        QStringList present;
        QStringList absent;
    };
    const QString search = tr("Search");
    const QString quick = tr("Quick bookmark") + QStringLiteral(" >");
    const QString listEntry = tr("Verse_list") + QStringLiteral(" - ") + tr("Add verse");
    const Case cases[] = {
        {"a word in a verse: two search choices",
         [](MyTextInfo&) {},
         {search + QStringLiteral(" | beginning | ") + verse2,
          tr("Copy") + QStringLiteral(" | \"beginning\" | \"") + verse2 + QLatin1Char('"'),
          tr("Translate") + QStringLiteral(": \"beginning\""), quick, listEntry},
         {tr("Go to verse")}},
        {"one long search choice is cut to 60 characters",
         [&](MyTextInfo& t) {
             // Without the verse, the word is the one search choice left. It then stands in the
             // entry itself after a colon instead of in a submenu, and there it is shortened.
             t.setCaretStr(longWord);
             t.setVerseParam(std::nullopt);
         },
         {search + QStringLiteral(":  ") + longWord.left(60)},
         {search + QStringLiteral(":  ") + longWord}},
        {"a Bible reference offers to go to the verse",
         [](MyTextInfo& t) { t.setBibleRefV(withAdded(t.getBibleRefV(), {QStringLiteral("43.1.2")})); },
         {tr("Go to verse") + QStringLiteral("  (") + MyBookUtil::getBookVerseName(43, 1, 2) + QStringLiteral(")")},
         {}},
        {"extended references list their rows and drop the quick bookmarks",
         [](MyTextInfo& t) {
             // Two references give the sub-entry "2 row(s)" under the verse list.
             t.setBibleRefExtendedV(
                 withAdded(t.getBibleRefExtendedV(), {QStringLiteral("43.1.1"), QStringLiteral("43.1.3")}));
         },
         {listEntry + QStringLiteral(" | 2 ") + tr("row(s)")},
         {quick}},
        {"no search choices: no search entry and an empty copy entry",
         [](MyTextInfo& t) {
             // With neither a word nor a verse there is nothing to search for or copy: the search
             // entry goes away, while the copy entry stays without sub-entries.
             t.setCaretStr(QString());
             t.setVerseParam(std::nullopt);
         },
         {tr("Copy")},
         {search}},
    };
    for (const Case& c : cases) {
        // Each case gets its own tap, as prepare() changes it and the next case must start from
        // the plain word again.
        auto tap = tapOn(sub, 2, QStringLiteral("beginning"));
        c.prepare(*tap);
        const QStringList menu = wordMenu(*sub, tap);
        for (const QString& line : c.present)
            EXPECT_TRUE(menu.contains(line)) << c.what << ": " << line.toStdString() << "\nin\n"
                                             << menu.join(QLatin1Char('\n')).toStdString();
        for (const QString& start : c.absent)
            EXPECT_TRUE(std::none_of(menu.begin(), menu.end(), [&](const QString& l) { return l.startsWith(start); }))
                << c.what << ": " << start.toStdString();
        // Whatever else the tap brings, the cancel entry closes the list.
        EXPECT_EQ(menu.last(), tr("Cancel")) << c.what;
        // Without Strong numbers there is neither the word list nor the Strong switch.
        EXPECT_TRUE(menu.filter(tr("Word_list")).isEmpty()) << c.what;
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(BibleSubPanelUiTest, CommandsOnAVerseIgnoreWhatIsNoVerse)
{
    addChapters(QStringLiteral("KJV"), {QStringLiteral("43.1")}, 3);
    auto sub = showing(QStringLiteral("KJV"), 43, 1, 2);
    // A command and the log lines it should leave; an empty list means that the command must do
    // nothing.
    struct Case {
        const char* what;
        std::function<void(MyStackBibleSubPanel&)> run;
        QStringList want;
    };
    // The first case names no Bible and still logs KJV, the one shown. Verse 9 is a well-formed
    // reference, but the module ends at verse 3, so sharing it leaves no trace, just like an empty
    // reference.
    const Case cases[] = {
        {"copy", [](MyStackBibleSubPanel& s) { s.operation_COPY_VERSE(VerseParam(43, 1, 3)); },
         {QStringLiteral("copy KJV 43.1.3")}},
        {"copy without a verse", [](MyStackBibleSubPanel& s) { s.operation_COPY_VERSE(VerseParam()); }, {}},
        {"share", [](MyStackBibleSubPanel& s) { s.operation_SHARE(VerseParam(43, 1, 1, QStringLiteral("KJV"))); },
         {QStringLiteral("share KJV 43.1.1")}},
        {"share of a verse its Bible lacks", [](MyStackBibleSubPanel& s) { s.operation_SHARE(VerseParam(43, 1, 9)); },
         {}},
        {"share with a given Bible but no verse",
         [](MyStackBibleSubPanel& s) { s.operation_BIBLE_SHARE(s.getSelectedBible(), VerseParam()); }, {}},
        {"copy of no verse", [](MyStackBibleSubPanel& s) { s.operation_BIBLE_COPYVERSES2(nullptr, std::nullopt); }, {}},
    };
    for (const Case& c : cases) {
        // Cleared each time, so that a line from one case cannot pass for the result of the next.
        log.clear();
        c.run(*sub);
        EXPECT_EQ(log, c.want) << c.what;
    }

    // Going to no verse changes nothing; going to a verse records it.
    sub->operation_BIBLE_GO_TO_VERSE(VerseParam(0, 0, 0));
    // Still the verse that showing() opened.
    EXPECT_EQ(util().getCurrentVerse().verse, 2);
    sub->operation_BIBLE_GO_TO_VERSE(VerseParam(43, 1, 3, QStringLiteral("KJV")));
    EXPECT_EQ(util().getCurrentVerse().verse, 3);

    // Called without a sub-panel, as it is static: it takes a plain text and no verse.
    MyStackBibleSubPanel::operation_COPY(QStringLiteral("In the beginning"));
    EXPECT_EQ(services.clipboard.content, QStringLiteral("In the beginning"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(BibleSubPanelUiTest, ToolbarAndMenuButtonsReachTheVerseTools)
{
    addChapters(QStringLiteral("KJV"), {QStringLiteral("43.1")}, 3);
    auto sub = showing(QStringLiteral("KJV"), 43, 1, 2);
    // Called for its effect, not its result: the buttons clicked below are used after it has run.
    sub->getToolbarButtons();
    sub->copyVerseButton->onClickListener();
    sub->highlightButton->onClickListener();
    flush();
    EXPECT_EQ(log, QStringList({QStringLiteral("copy KJV 43.1.2"), QStringLiteral("highlight")}));

    // The quick-bookmark buttons open their choosers.
    sub->quickBookmarkButton->onClickListener();
    flush();
    ASSERT_TRUE(top());
    // Takes the first chooser away again, so that the last check on top() cannot be met by it and
    // needs the second one.
    top()->pop();
    flush();
    sub->setQuickBookmarkButton->onClickListener();
    flush();
    EXPECT_TRUE(top());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}
