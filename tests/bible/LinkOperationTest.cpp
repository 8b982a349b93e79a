/*
 * Runs the operations behind links in the texts and checks what each one does. An operation is a
 * list of parts, its name first, and is performed on a tap. Its effect shows up either in the log,
 * written by functions set on the fake screens, or in the list of errors, written by an error
 * presenter that lives for one test. Operations of a panel also depend on the static current panel
 * name, so a test sets it first. The last test leaves the links aside and searches the entries
 * that commentaries attach to a verse.
 */
#include "TextViewFixture.h"

#include "search/MySearchDataStore.h"

#include <gtest/gtest.h>

namespace {

class LinkOperation : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.addBible();
        // The presenter holds a pointer to this fixture, so tear-down has to remove it before the
        // fixture is gone.
        MyUtil::setErrorPresenter(
            [this](const QString& title, const QString& message, bool) { errors << title + message; });
        FakeTextScreens& screens = f.screens;
        // The fixed text makes the order visible: a bubble logged with "tip" at its end was shown
        // after the tooltip had been composed, and with that text.
        screens.onComposeToolTipText = [](MyTextInfo& tap, bool) { tap.setTooltipStr(QStringLiteral("tip")); };
        screens.onShowBubble = [this](const std::shared_ptr<MyTextInfo>&, const std::optional<QString>& title,
                                      const std::optional<QString>& html) {
            // A missing title or text is logged like an empty one.
            log << QStringLiteral("bubble:") + title.value_or(QString()) + QLatin1Char(':') + html.value_or(QString());
        };
        screens.onOpenTranslateDialog = [this](const QString& w, const QString& n1, const QString& n2,
                                               const QString& language, const std::optional<VerseParam>& verse,
                                               bool canBack) {
            // The verse is logged only as present or absent, because the tests do not look at its
            // value here.
            log << QStringLiteral("translate:%1|%2|%3|%4|%5|%6")
                       .arg(w, n1, n2, language, verse ? QStringLiteral("verse") : QStringLiteral("none"),
                            canBack ? QStringLiteral("back") : QStringLiteral("noback"));
        };
        screens.onSearchOperation = [this](const QString& panel, const QString& op, const QString& text) {
            log << QStringLiteral("search:") + panel + QLatin1Char(':') + op + QLatin1Char(':') + text;
        };
        screens.onFillBibleWithOneChapter = [this](const VerseParam& v) {
            log << QStringLiteral("fill:%1.%2.%3").arg(v.book).arg(v.chapter).arg(v.verse);
        };
    }
    void TearDown() override { MyUtil::setErrorPresenter(nullptr); }

    // Makes a new view and tap on each call, so an operation that rewrites its tap cannot affect
    // the next one. The word carries a Strong number and a dictionary reference, which gives the
    // tests something to see replaced or emptied.
    std::shared_ptr<MyTextInfo> tapInfo()
    {
        auto view = f.bibleView(TextViewFixture::document({
            {QStringLiteral("loved"),
             {{QStringLiteral("STRONG"), QStringLiteral("G25")}, {QStringLiteral("DICTREF"), QStringLiteral("love")}}},
        }), 43, 3, 16);
        // Position 1 lies inside the word "loved".
        return TextViewFixture::tap(view, 1);
    }
    // Without a tap of its own the operation gets a new one; a test that inspects the tap
    // afterwards passes it in.
    void run(const QStringList& parts, const std::shared_ptr<MyTextInfo>& tap = nullptr)
    {
        MyVector<QString> v;
        for (const QString& p : parts)
            v.add(p);
        MyBibleDictTextUtil::performOperation(tap ? tap : tapInfo(), v);
    }
    // Put together from the same keys with fordit, so the expected text follows whatever fordit
    // returns.
    QString unsupported() const
    {
        return MyUtil::fordit(QStringLiteral("Unsupported_operation")) + QStringLiteral(" ")
            + MyUtil::fordit(QStringLiteral("Please_ensure_that_you_are_using_the_most_recent_version_of_Lumenverse_"));
    }

    TextViewFixture f;
    QStringList log;
    QStringList errors;
};

TEST_F(LinkOperation, NamesAndPartCounts)
{
    const QString john = VerseParam(43, 3, 16).getVerseParamText();
    struct Case {
        QStringList parts;
        QString effect; // empty: the unsupported message
    };
    // The name must match in case and the number of parts must fit. BBBIBLES takes a third part,
    // BBBIBLESFOOTNOTE refuses it, and BBTRANSLATE needs both word and language. BBTRANSLATE
    // passes no verse on, even though the tap has one. An empty list is answered like an unknown
    // name.
    const Case cases[] = {
        {{"BBLOOKUPALL", "grace"}, "bubble:" + MyUtil::fordit(QStringLiteral("Look up in all dictionaries")) + ":tip"},
        {{"BBVERSESEARCHALL", john}, "bubble:" + MyUtil::fordit(QStringLiteral("Search in all dictionaries")) + ":tip"},
        {{"BBBIBLES", john}, "bubble:" + john + ":tip"},
        {{"BBBIBLES", john, "G25"}, "bubble:" + john + ":tip"},
        {{"BBBIBLESFOOTNOTE", john}, "bubble:" + john + ":tip"},
        {{"BBBIBLESFOOTNOTE", john, "x"}, ""},
        {{"BBTRANSLATE", "word", "en"}, "translate:word|||en|none|back"},
        {{"BBTRANSLATE", "word"}, ""},
        {{"DICTSEARCHALL", "x"}, ""},
        {{"bblookupall", "grace"}, ""},
        {{"NOSUCH"}, ""},
        {{"DOWNLOADPANEL", "DICT", "x"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parts.join(u';').toStdString());
        log.clear();
        errors.clear();
        run(c.parts);
        if (c.effect.isEmpty()) {
            EXPECT_TRUE(log.isEmpty());
            // Exactly one message, so a refused operation is reported once and nothing else
            // happens.
            EXPECT_EQ(errors, QStringList{unsupported()});
        } else {
            EXPECT_EQ(log, QStringList{c.effect});
            EXPECT_TRUE(errors.isEmpty());
        }
    }
}

TEST_F(LinkOperation, BubbleOperationsRewriteTheTap)
{
    auto lookup = tapInfo();
    run({"BBLOOKUPALL", "grace"}, lookup);
    // The tap now describes the link: the word looked up is "grace", so the Strong number and the
    // reference that belonged to "loved" are gone.
    EXPECT_EQ(lookup->getOperationV().list, (QStringList{"BBLOOKUPALL", "grace"}));
    EXPECT_EQ(lookup->getOperationType(), QStringLiteral("BBLOOKUPALL"));
    EXPECT_TRUE(lookup->getStrongV().empty());
    EXPECT_TRUE(lookup->getDictRefV().empty());
    ASSERT_TRUE(lookup->getVerseParam());
    EXPECT_EQ(lookup->getVerseParam()->verse, 16); // not a reference: the tap's verse stays

    auto compare = tapInfo();
    run({"BBBIBLES", VerseParam(1, 1, 1).getVerseParamText(), "G25"}, compare);
    // The tapped word had G25 as well, so the single entry shows that the third part replaces the
    // list and is not added to it.
    EXPECT_EQ(compare->getStrongV().list, QStringList{"G25"});
    ASSERT_TRUE(compare->getVerseParam());
    // Here the part is a reference, so the tap moves from book 43 to book 1.
    EXPECT_EQ(compare->getVerseParam()->book, 1);
}

TEST_F(LinkOperation, PanelOperationsRunOnceThePanelIsSelected)
{
    // Each operation runs with its own panel already current, and the log is read without turning
    // the event loop in between.
    AppUIUtil::currentPanelName = QStringLiteral("BIBLE");
    run({"GOTOBIBLEVERSE", "43.3.16"});
    AppUIUtil::currentPanelName = QStringLiteral("SEARCH");
    run({"BIBLESEARCH", "grace"});
    // The second part does not appear in the log; the text searched for is the third.
    run({"BIBLESEARCHALL", "unread", "truth"});
    AppUIUtil::currentPanelName = QStringLiteral("DICTSEARCH");
    run({"DICTSEARCH", "love"});
    run({"DICTSEARCHALL", "unread", "faith"});
    // Leaves no line in the log below; the test only asks that it is not refused.
    run({"CMTLOOKUPALL", "43.3.16"});
    EXPECT_EQ(log, (QStringList{"fill:43.3.16", "search:BIBLE:SEARCH_IN_BIBLES:grace", "search:BIBLE:SEARCH_ALL:truth",
                                "search:DICT:SEARCH_IN_DICTS:love", "search:DICT:SEARCH_ALL:faith"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(LinkOperation, DownloadPanelCategory)
{
    // With no category given, the start parameters fall back to BIBLE.
    run({"DOWNLOADPANEL"});
    EXPECT_EQ(AppUIUtil::downloadStartParameters.category, QStringLiteral("BIBLE"));
    EXPECT_TRUE(AppUIUtil::downloadStartParameters.ask);
    EXPECT_FALSE(AppUIUtil::downloadStartParameters.dictionaries);
    EXPECT_FALSE(AppUIUtil::downloadStartParameters.bibles);
    // The parameters are static, so this also shows that a later call replaces the category of the
    // earlier one.
    run({"DOWNLOADPANEL", "DICT"});
    EXPECT_EQ(AppUIUtil::downloadStartParameters.category, QStringLiteral("DICT"));
    EXPECT_TRUE(errors.isEmpty());
}

/// A commentary with `count` entries attached to John 3:16.
ModuleKindWriter::Dictionary attached(const QString& code, int count)
{
    ModuleKindWriter::Dictionary d;
    d.params = {{QStringLiteral("DICT_TYPE"), code}};
    for (int i = 0; i < count; ++i) {
        const QString text = QStringLiteral("Note %1 of %2.").arg(i).arg(code);
        // The number is padded to two digits: entry 3 of "AAA" gets the key "AAA03".
        d.entries.append(ModuleKindWriter::Entry{QStringLiteral("%1%2").arg(code).arg(i, 2, 10, QLatin1Char('0')), {},
                                                 text, {}});
        ModuleKindWriter::ItemVerse iv;
        iv.book = 43;
        iv.chapter = 3;
        iv.verse = 16;
        // The entry's position in the list serves as its id, and the range up to the length of the
        // text spans the whole note.
        iv.itemId = i;
        iv.paragraphFrom = 0;
        iv.paragraphTo = int(text.size());
        d.itemVerses.append(iv);
    }
    return d;
}

TEST_F(LinkOperation, EntriesAttachedToAVerseShareTheTextLimit)
{
    // The three modules give 15 + 10 + 4 = 29 rows. None of them has 20 entries by itself, so a
    // limit counted per module would never take effect here.
    f.addDictionary(attached(QStringLiteral("AAA"), 15), QStringLiteral("aaa.cmt"));
    f.addDictionary(attached(QStringLiteral("BBB"), 10), QStringLiteral("bbb.cmt"));
    f.addDictionary(attached(QStringLiteral("CCC"), 4), QStringLiteral("ccc.cmt"));
    auto rows = MyBibleDictTextUtil::operation_SEARCH_VERSE_WITH_RESULTLIST(VerseParam(43, 3, 16).getVerseParamText());
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->getRowCount(), 29);
    for (int r = 0; r < 29; ++r) {
        SCOPED_TRACE(r);
        // Rows from 20 on are still listed, but without their text.
        EXPECT_EQ(!rows->getStringValueAt2(r, MySearchDataStore::COL_TEXT).isEmpty(), r < 20);
    }

    // Empty text and text that is no verse reference give a null pointer, not a table without
    // rows, so a caller has to check for it.
    EXPECT_FALSE(MyBibleDictTextUtil::operation_SEARCH_VERSE_WITH_RESULTLIST(QString()));
    EXPECT_FALSE(MyBibleDictTextUtil::operation_SEARCH_VERSE_WITH_RESULTLIST(QStringLiteral("nothing")));
}

} // namespace
