/*
 * Checks what a tap on Bible or dictionary text leads to: a bubble, a translation, a highlight, a
 * chapter change, a web page or a dictionary search. The fixture replaces the screens behind the
 * dispatcher with hooks that write short strings to a log, so a test compares the log with the
 * exact calls it expects, in order. A test first sets the switches, popup flags or run attributes,
 * then taps at a character position. Attributes of the tapped run are tried before the display
 * modes, which apply to plain words.
 */
#include "TextViewFixture.h"

#include "stackpanel/MyPanels.h"
#include "stackpanel/MyPlaceholderPanel.h"
#include "util/MyColor.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

/// Records what the dispatcher asks of the panels, dialogs and the bubble.
class Dispatcher : public ::testing::Test {
protected:
    // Connects the hooks to the fields below, which they read at call time, so a test can change a
    // switch or flag between two taps.
    void SetUp() override
    {
        f.addBible();
        FakeTextScreens& screens = f.screens;
        screens.onDisplaySwitch = [this](const QString& name) { return switches.contains(name); };
        screens.onBibleOperation = [this](const QString& op, const std::shared_ptr<MyTextInfo>&) { log << op; };
        // Stands in for the text lookup; resetting tooltip imitates a tap for which there is
        // nothing to show.
        screens.onComposeToolTipText = [this](MyTextInfo& tap, bool) { tap.setTooltipStr(tooltip); };
        screens.onShowBubble = [this](const std::shared_ptr<MyTextInfo>&, const std::optional<QString>& title,
                                      const std::optional<QString>&) {
            log << QStringLiteral("bubble") + (title ? QStringLiteral(":") + *title : QString());
        };
        screens.onIsHighlightPopupOpen = [this] { return highlightOpen; };
        screens.onHighlightKind = [this] { return highlightKind; };
        screens.onHighlightBackgroundColor = [] { return 0xFFFF0000u; };
        screens.onHighlightClickType = [] { return QStringLiteral("ALL"); };
        screens.onSetHighlight = [this](const std::shared_ptr<MyTextInfo>&, int kind, const QString& value, bool all) {
            log << QStringLiteral("highlight:%1:%2:%3").arg(kind).arg(value, all ? QStringLiteral("all") : QStringLiteral("word"));
        };
        screens.onRefreshVerse = [this](const std::shared_ptr<MyTextInfo>&) { log << QStringLiteral("refresh"); };
        // The log form is word|next|next2, with |back added if the dialog may go back. Empty
        // following words leave their bars, as in "translate:word|||back".
        screens.onOpenTranslateDialog = [this](const QString& w, const QString& n1, const QString& n2, const QString&,
                                               const std::optional<VerseParam>&, bool canBack) {
            log << QStringLiteral("translate:") + w + QLatin1Char('|') + n1 + QLatin1Char('|') + n2
                    + (canBack ? QStringLiteral("|back") : QString());
        };
        screens.onPassVerseToMap = [this] { ++mapCalls; };
        screens.onIsQuickPopupActive = [this] { return quickPopup; };
        // Lowers the flag as well, so that the next click finds the popup closed.
        screens.onCloseQuickPopup = [this] {
            quickPopup = false;
            log << QStringLiteral("closeQuick");
        };
    }

    /// Dispatches a point tap at p of a one-run view.
    void tapOn(const std::shared_ptr<MyBibleDictText>& view, int p)
    {
        // Goes straight to the second stage with a ready-made tap and so skips the cursor position
        // and the quick-popup check of lookupMouseClicked().
        view->myBibleDictTextUtil->lookupMouseClicked2(TextViewFixture::tap(view, p));
    }
    std::shared_ptr<MyBibleDictText> bibleRun(const QString& text, QList<QPair<QString, QVariant>> attrs = {})
    {
        // The plain tail keeps the attributed run from reaching the end of the document, so
        // position 1 lies inside that run and not at a text edge.
        return f.bibleView(TextViewFixture::document({{text, attrs}, {QStringLiteral(" tail"), {}}}));
    }
    void withDictPanel()
    {
        // In Bible text the translate mode needs a dictionary panel to exist; a placeholder is
        // enough.
        AppUIUtil::myPanels().dictPanel =
            std::make_shared<MyPlaceholderPanel>(QStringLiteral("MyDictPanel"), QStringLiteral("/dict"));
    }

    TextViewFixture f;
    QSet<QString> switches;
    QStringList log;
    std::optional<QString> tooltip = QStringLiteral("<b>tip</b>");
    bool highlightOpen = false;
    int highlightKind = 3;
    bool quickPopup = false;
    int mapCalls = 0;
};

QString hint()
{
    // Built through fordit like the shown text, so the comparison does not depend on the interface
    // language.
    return MyUtil::fordit(QStringLiteral("Turn_on")) + QStringLiteral(": \"")
        + MyUtil::fordit(QStringLiteral("Turn_on_off_bubble_help_displaying")) + QStringLiteral("\"");
}

TEST_F(Dispatcher, FirstMatchingRuleWins)
{
    struct Case {
        const char* name;
        QList<QPair<QString, QVariant>> attrs;
        QStringList expected;
    };
    // Most cases give one run two attributes, and only the winner may appear in the log. Together
    // they fix the order footnote before operation, operation before chapter link, and chapter
    // link before verse number.
    const Case cases[] = {
        {"footnote inside an operation link: bubble only",
         {{QStringLiteral("FOOTNOTE"), QStringLiteral("a")}, {QStringLiteral("OPERATION"), QStringLiteral("BBLOOKUPALL;x")}},
         {QStringLiteral("bubble")}},
        {"icon before reference", {{QStringLiteral("SOURCEOBJ"), QStringLiteral("BOOKMARK\t4")}, {QStringLiteral("STRONG"), QStringLiteral("H1")}},
         {QStringLiteral("bubble")}},
        {"operation before chapter link",
         {{QStringLiteral("OPERATION"), QStringLiteral("BBTRANSLATE;word;en")}, {QStringLiteral("NEXTCHAPTER"), QStringLiteral("1")}},
         {QStringLiteral("translate:word|||back")}},
        {"previous chapter", {{QStringLiteral("PREVIOUSCHAPTER"), QStringLiteral("1")}}, {QStringLiteral("BIBLE_PREV_CHAPTER")}},
        {"next chapter before verse number",
         {{QStringLiteral("NEXTCHAPTER"), QStringLiteral("1")}, {QStringLiteral("VERSENAME"), QStringLiteral("KJV\t0")}},
         {QStringLiteral("BIBLE_NEXT_CHAPTER")}},
        {"verse number", {{QStringLiteral("VERSENAME"), QStringLiteral("KJV\t0")}},
         {QStringLiteral("VERSE_NUMBER_QUICK_POPUP_CHOOSER")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        tapOn(bibleRun(QStringLiteral("word"), c.attrs), 1);
        EXPECT_EQ(log, c.expected);
        EXPECT_TRUE(f.services.urlOpener.opened.isEmpty());
    }
    EXPECT_TRUE(f.toasts.isEmpty());
    // Passing the verse to the map does not depend on the winning rule: it happens once for each
    // tap.
    EXPECT_EQ(mapCalls, int(std::size(cases)));
}

TEST_F(Dispatcher, OnlyWebAddressesOpenTheBrowser)
{
    tapOn(bibleRun(QStringLiteral("site"), {{QStringLiteral("INTERNET"), QStringLiteral("https://example.org/a")}}), 1);
    EXPECT_EQ(f.services.urlOpener.opened, QStringList{QStringLiteral("https://example.org/a")});
    EXPECT_TRUE(f.toasts.isEmpty());

    for (const char* address : {"file:///etc/passwd", "#OP;DOWNLOADPANEL", "javascript:x"}) {
        f.toasts.clear();
        tapOn(bibleRun(QStringLiteral("site"), {{QStringLiteral("INTERNET"), QString::fromLatin1(address)}}), 1);
        // The count stays at the one address opened above, so none of these reached the browser.
        EXPECT_EQ(f.services.urlOpener.opened.size(), 1) << address;
    }
}

TEST_F(Dispatcher, CrossReferenceWithoutModuleAsksToDownload)
{
    tapOn(bibleRun(QStringLiteral("ref"), {{QStringLiteral("CROSSREFOPEN"), QStringLiteral("KJV\t22")}}), 1);
    // The missing module is asked for by name, and nothing else opens for the same tap.
    EXPECT_EQ(f.downloadsAsked, QStringList{QStringLiteral("CROSSREF")});
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(Dispatcher, QuickPopupTapOnlyClosesIt)
{
    quickPopup = true;
    auto view = bibleRun(QStringLiteral("word"), {{QStringLiteral("VERSENAME"), QStringLiteral("KJV\t0")}});
    // lookupMouseClicked() takes no position, so the cursor has to be placed in the run first.
    view->setSelection(1);
    view->myBibleDictTextUtil->lookupMouseClicked();
    EXPECT_EQ(log, QStringList{QStringLiteral("closeQuick")});
    // The same click again now reaches the verse number, because the first one only closed the
    // popup.
    view->myBibleDictTextUtil->lookupMouseClicked();
    EXPECT_EQ(log, (QStringList{QStringLiteral("closeQuick"), QStringLiteral("VERSE_NUMBER_QUICK_POPUP_CHOOSER")}));
}

TEST_F(Dispatcher, HighlightValueByKind)
{
    // While the highlight popup is open a tap colours the text, even on a verse number. Kind 3
    // passes the value "true", kind 1 passes the background colour as hex, and each highlight is
    // followed by a refresh of the verse.
    highlightOpen = true;
    tapOn(bibleRun(QStringLiteral("word")), 1);
    highlightKind = 1;
    tapOn(bibleRun(QStringLiteral("word"), {{QStringLiteral("VERSENAME"), QStringLiteral("KJV\t0")}}), 1);
    EXPECT_EQ(log, (QStringList{QStringLiteral("highlight:3:true:all"), QStringLiteral("refresh"),
                                QStringLiteral("highlight:1:%1:all").arg(MyColor::getColorHexString(0xFFFF0000u)),
                                QStringLiteral("refresh")}));
}

TEST_F(Dispatcher, BubblePagesAndModes)
{
    // A verse number in a bubble page opens the bubble, not the quick actions.
    f.layout()->isForBubbleDialog = true;
    tapOn(bibleRun(QStringLiteral("12"), {{QStringLiteral("VERSENAME"), QStringLiteral("KJV\t0")}}), 1);
    EXPECT_EQ(log, QStringList{QStringLiteral("bubble")});
    f.layout()->isForBubbleDialog = false;

    log.clear();
    switches = {QStringLiteral("DISPLAY_READER_BUBBLE")};
    tapOn(bibleRun(QStringLiteral("word")), 1);
    EXPECT_EQ(log, QStringList{QStringLiteral("bubble")});

    // Behind the end of the text nothing opens.
    log.clear();
    // The bubble switch is still on, so the empty log comes from the blank text and not from a
    // missing mode.
    auto blankEnd = f.bibleView(TextViewFixture::document({{QStringLiteral(" "), {}}}));
    tapOn(blankEnd, 0);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(Dispatcher, NoModeShowsTheBubbleHintInBibleTextOnly)
{
    // No switch is set, so the tap has no mode to follow and the toast names the setting to turn
    // on.
    tapOn(bibleRun(QStringLiteral("word")), 1);
    EXPECT_EQ(f.toasts, QStringList{hint()});
    f.toasts.clear();
    auto dict = f.dictView(TextViewFixture::document({{QStringLiteral("entry"), {}}}));
    tapOn(dict, 1);
    EXPECT_TRUE(f.toasts.isEmpty());
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(Dispatcher, DictionaryViewModes)
{
    auto dict = f.dictView(TextViewFixture::document({{QStringLiteral("love one another"), {}}}));
    switches = {QStringLiteral("DISPLAY_DICT_BUBBLE")};
    tapOn(dict, 1);
    EXPECT_EQ(log, QStringList{QStringLiteral("bubble")});
    log.clear();
    switches = {QStringLiteral("DISPLAY_DICT_TRANSLATE")};
    tapOn(dict, 1);
    EXPECT_EQ(log, QStringList{QStringLiteral("translate:love|one|another")});
    // An empty bubble text of a dictionary tap names the key, or "?".
    log.clear();
    switches = {QStringLiteral("DISPLAY_DICT_BUBBLE")};
    // With no text the bubble is replaced by a toast holding the key in angle brackets; this plain
    // run carries no key, which gives <?>.
    tooltip.reset();
    tapOn(dict, 1);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(f.toasts, QStringList{QStringLiteral("<?>")});
}

TEST_F(Dispatcher, TranslateModeTakesTheTwoFollowingWords)
{
    withDictPanel();
    switches = {QStringLiteral("DISPLAY_READER_TRANSLATE")};
    auto view = f.bibleView(TextViewFixture::document({{QStringLiteral("In the beginning God created "), {}}}));
    // Position 9 falls in "beginning" (7 to 15) and 23 in "created" (21 to 27). The latter has no
    // followers, so both of their places stay empty in the log.
    tapOn(view, 9);  // beginning
    tapOn(view, 23); // created, the last word
    EXPECT_EQ(log, (QStringList{QStringLiteral("translate:beginning|God|created"),
                                QStringLiteral("translate:created||")}));
    // Without the dictionary panel the translate mode does nothing.
    AppUIUtil::myPanels().dictPanel.reset();
    log.clear();
    tapOn(view, 9);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(Dispatcher, LookupModeWithoutStrongNumbersOpensTheBubble)
{
    // The verse has no Strong numbers, so the lookup mode has nothing to look up and falls back to
    // the bubble.
    auto plain = ModuleKindWriter::Bible::fromText(
        QStringLiteral("param BIBLE_TYPE = PLN\nparam LANGUAGE = en\n1.1.1 In the beginning.\n"));
    f.addBible(plain, QStringLiteral("pln.bbl"));
    switches = {QStringLiteral("DISPLAY_BIBLE_LOOKUP_MOUSE")};
    auto view = MyBibleDictText::fromBible(f.layout(), TextViewFixture::document({{QStringLiteral("word"), {}}}),
                                           QStringLiteral("PLN"), 1, 1, 1);
    tapOn(view, 1);
    EXPECT_EQ(log, QStringList{QStringLiteral("bubble")});
}

TEST_F(Dispatcher, LookupModeHandsTheWordToTheDictionarySearch)
{
    withDictPanel();
    QStringList searches;
    f.screens.onSearchOperation = [&](const QString& panel, const QString& op, const QString& text) {
        searches << panel + QLatin1Char(':') + op + QLatin1Char(':') + text;
    };
    switches = {QStringLiteral("DISPLAY_BIBLE_LOOKUP_MOUSE")};
    // With the dictionary search as current panel, the tapped word is sent to the DICT panel as a
    // search.
    AppUIUtil::currentPanelName = QStringLiteral("DICTSEARCH");
    // A view of a Bible that has no verse of the tap, so no Strong rows are made.
    auto view = MyBibleDictText::fromBible(f.layout(), TextViewFixture::document({{QStringLiteral("grace be"), {}}}),
                                           QStringLiteral("NONE"), 1, 1, 1);
    // Five taps go past the limit of three hints: the counter and the searches go on to 5 while
    // the toasts stop at 3. The exact count needs the static counter to be zero when the test
    // starts.
    for (int i = 0; i < 5; ++i)
        tapOn(view, 1);
    // The hint shows on the first three lookups only.
    EXPECT_EQ(f.toasts.size(), 3);
    EXPECT_EQ(f.toasts.value(0), MyUtil::fordit(QStringLiteral("When_clicking_on_the_word__perform_the_lookup")));
    EXPECT_EQ(MyBibleDictTextUtil::lookupToastCount, 5);
    EXPECT_EQ(searches.size(), 5);
    // value(0) yields an empty string for an empty list, so a missing search fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(searches.value(0), QStringLiteral("DICT:SEARCH_IN_DICTS:grace"));
}

} // namespace
