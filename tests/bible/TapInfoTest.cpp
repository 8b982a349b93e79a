/*
 * Checks what a tap or a text range yields when getMyTextInfo2 turns it into a MyTextInfo: snapped
 * position, word, and the values of the attributes found there. Most cases build a small document,
 * wrap it in a Bible view and feed offsets to the text util, then read the getters. Two tests go
 * lower, calling the attribute helpers or filling a MyTextInfo by hand, and the last one starts
 * from a verse or a lookup key. Offsets are character positions in the joined runs, so changing
 * the text of a run shifts the expected numbers after it.
 */
#include "TextViewFixture.h"

#include <gtest/gtest.h>

namespace {

// 0 " " | 1-2 "12" verse number | 3 " " | 4-5 "In" | 6 " " | 7-15 "beginning"
// (two Strong numbers) | 16 "a" footnote mark | 17 " " | 18-20 "God" | 21-22 "  "
// | 23-25 "and" | 26 " " | 27-31 "G3056" | 32 " " | 33-36 "more" | 37 " " | 38 "2" verse number
std::shared_ptr<MyDocument> snappingDocument()
{
    // Runs without attributes add plain text, and the others become semantic ranges over their own
    // text only. In "KJV\t0" the tab separates the module code from a zero-based row, so row 0
    // stands for Genesis 1:1 although the visible number is "12".
    return TextViewFixture::document({
        {QStringLiteral(" "), {}},
        {QStringLiteral("12"), {{QStringLiteral("VERSENAME"), QStringLiteral("KJV\t0")}}},
        {QStringLiteral(" "), {}},
        {QStringLiteral("In"), {}},
        {QStringLiteral(" "), {}},
        {QStringLiteral("beginning"),
         {{QStringLiteral("STRONG"), QStringLiteral("H7225\tH1")}, {QStringLiteral("WORDID"), 3}}},
        {QStringLiteral("a"), {{QStringLiteral("FOOTNOTE"), QStringLiteral("a")}}},
        {QStringLiteral(" "), {}},
        {QStringLiteral("God"), {{QStringLiteral("STRONG"), QStringLiteral("H430")}}},
        {QStringLiteral("  "), {}},
        {QStringLiteral("and"), {}},
        {QStringLiteral(" "), {}},
        {QStringLiteral("G3056"), {}},
        {QStringLiteral(" "), {}},
        {QStringLiteral("more"), {}},
        {QStringLiteral(" "), {}},
        {QStringLiteral("2"), {{QStringLiteral("VERSENAME"), QStringLiteral("KJV\t1")}}},
    });
}

class TapInfo : public ::testing::Test {
protected:
    // The Bible has to be on disk before a view is tapped, since verse names and links are
    // resolved through the installed module "KJV". GoogleTest makes a new fixture object for each
    // test, so each one writes its own copy.
    void SetUp() override { f.addBible(); }
    TextViewFixture f;
};

// Taps beside a small target move onto it. Offset 4 lies on "In" but is two past the "2" of the
// verse number at offset 2, so the verse number wins. Offset 14 is two before the footnote mark at
// 16 and lands there, while 13 is three away and stays in the word. A snapped tap takes its
// attributes from the new offset, which is why 14 reports the footnote and not the Strong numbers
// of "beginning".
TEST_F(TapInfo, PointTapsSnapOntoSmallTargets)
{
    struct Case {
        int tap;
        int start;
        // The word runs across range borders up to the next blank, so the footnote letter is
        // joined to it: "beginning" and "a" give "beginninga".
        const char* word;
        QStringList footnotes;
        QStringList strongs;
        QStringList verseNames;
    };
    const QStringList none;
    const QStringList verse1{QStringLiteral("KJV"), QStringLiteral("0")};
    const Case cases[] = {
        {1, 1, "12", none, none, verse1},                                     // on the number itself
        {3, 2, "12", none, none, verse1},                                     // blank after a verse number
        {4, 2, "12", none, none, verse1},                                     // two after it
        {6, 5, "In", none, none, none},                                       // blank between words: left word
        {13, 13, "beginninga", none, {QStringLiteral("H7225"), QStringLiteral("H1")}, none}, // inside a word
        {14, 16, "beginninga", {QStringLiteral("a")}, none, none},            // second-to-last before a mark
        {15, 16, "beginninga", {QStringLiteral("a")}, none, none},            // last before a mark
        {17, 16, "beginninga", {QStringLiteral("a")}, none, none},            // blank after a mark
        {22, 20, "God", none, {QStringLiteral("H430")}, none},                // second blank: one further
        {28, 28, "G3056", none, {QStringLiteral("G3056")}, none},             // plain text read as Strong
        {37, 36, "more", none, none, none},                                   // number to the right attracts not
    };
    auto view = f.bibleView(snappingDocument());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tap);
        auto info = TextViewFixture::tap(view, c.tap);
        EXPECT_EQ(info->getStartPos(), c.start);
        // A point tap stays a point after snapping, so both ends hold the moved offset and not the
        // offset that was tapped.
        EXPECT_EQ(info->getEndPos(), c.start);
        EXPECT_EQ(info->getCaretStr(), QString::fromUtf8(c.word));
        EXPECT_EQ(info->getFootnoteV().list, c.footnotes);
        EXPECT_EQ(info->getStrongV().list, c.strongs);
        EXPECT_EQ(info->getVerseNameV().list, c.verseNames);
    }
}

// The tap at 3 is on the blank after the number and snaps to 2, so the verse has to come from the
// range there. The pointers are asserted before use, because a null one would crash the test
// program instead of failing the test.
TEST_F(TapInfo, VerseNumberTapGivesItsVerseAndModule)
{
    auto view = f.bibleView(snappingDocument());
    auto info = TextViewFixture::tap(view, 3);
    ASSERT_TRUE(info->getVerseParam());
    EXPECT_EQ(info->getVerseParam()->book, 1);
    EXPECT_EQ(info->getVerseParam()->chapter, 1);
    EXPECT_EQ(info->getVerseParam()->verse, 1);
    EXPECT_EQ(info->getVerseParam()->moduleCode, QStringLiteral("KJV"));
    ASSERT_TRUE(info->getBible());
    EXPECT_EQ(info->getBible()->getBibleModuleCode(), QStringLiteral("KJV"));
    EXPECT_TRUE(info->isFromVerseName());
    // Without a WORDID range the word id is -1. Offset 10 lies inside "beginning", whose range
    // carries the number 3.
    EXPECT_EQ(info->getWordId(), -1);
    EXPECT_EQ(TextViewFixture::tap(view, 10)->getWordId(), 3);
}

// The footnote mark sits at offset 0, directly left of the tap at 1. A mark further on would
// attract such a tap, but the search for neighbours leaves out offset 0, so the position stays 1
// and no footnote is reported.
TEST_F(TapInfo, OffsetZeroIsNeverANeighbour)
{
    auto view = f.bibleView(TextViewFixture::document({
        {QStringLiteral("a"), {{QStringLiteral("FOOTNOTE"), QStringLiteral("x")}}},
        {QStringLiteral("bc"), {}},
    }));
    auto info = TextViewFixture::tap(view, 1);
    EXPECT_EQ(info->getStartPos(), 1);
    EXPECT_TRUE(info->getFootnoteV().empty());
}

TEST_F(TapInfo, RangeTakesTheTextAndEveryRangeInside)
{
    auto view = f.bibleView(snappingDocument());
    // The ends are given in reverse and come back sorted. The end is exclusive, so 7 to 20 gives
    // 13 characters, and the text stops at "Go" without being widened to "God". The footnote at 16
    // is reported although neither end touches it.
    auto info = view->myBibleDictTextUtil->getMyTextInfo2(20, 7);
    EXPECT_EQ(info->getStartPos(), 7);
    EXPECT_EQ(info->getEndPos(), 20);
    EXPECT_EQ(info->getCaretStr(), QStringLiteral("beginninga Go"));
    EXPECT_EQ(info->getFootnoteV().list, QStringList{QStringLiteral("a")});
}

// A link operation has three parts separated by semicolons: the kind, the module and the verse as
// book.chapter.verse. When it resolves, it is replaced by a module code and a row number, and the
// verse is filled in. Verse 16 lies 15 rows after the first verse of the chapter, hence the added
// 15.
TEST_F(TapInfo, CrossReferenceOperationsBecomeCrossReferences)
{
    struct Case {
        const char* operation;
        QStringList crossRefs;
        bool operationKept;
    };
    const Case cases[] = {
        {"CROSSREFOPEN;KJV;43.3.16", {QStringLiteral("KJV"), QString::number(kJohn3_1 + 15)}, false},
        {"REFOPEN;KJV;43.3.16", {QStringLiteral("KJV"), QString::number(kJohn3_1 + 15)}, false},
        // A stored link with too few parts is ignored.
        {"CROSSREFOPEN;KJV", {}, false},
        {"REFOPEN", {}, false},
        // A module that is not installed leaves the operation.
        {"CROSSREFOPEN;NONE;43.3.16", {}, true},
        {"CROSSREFOPEN;KJV;43.3.16;x", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // The view is made directly instead of through bibleView, so it is not added to the
        // layout. The tap needs only the view and its document.
        auto view = MyBibleDictText::fromBible(f.layout(), TextViewFixture::document({
            {QStringLiteral("see"), {{QStringLiteral("OPERATION"), QString::fromLatin1(c.operation)}}},
        }), QStringLiteral("KJV"), 1, 1, 1);
        auto info = TextViewFixture::tap(view, 1);
        EXPECT_EQ(info->getCrossRefOpenV().list, c.crossRefs);
        EXPECT_EQ(info->isFromOperation(), c.operationKept);
        if (!c.crossRefs.isEmpty()) {
            ASSERT_TRUE(info->getVerseParam());
            EXPECT_EQ(info->getVerseParam()->book, 43);
            EXPECT_EQ(info->getVerseParam()->chapter, 3);
            EXPECT_EQ(info->getVerseParam()->verse, 16);
            EXPECT_EQ(info->getVerseParam()->moduleCode, QStringLiteral("KJV"));
        }
    }
}

// Strings are split into a list, and an empty piece between two tabs is kept so that later pieces
// hold their place. Numbers come back as a single value of their own type. A boolean yields
// nothing and therefore counts as not defined, even though the attribute is present in the set.
TEST_F(TapInfo, AttributeValuesAreTrimmedAndSplitAtTabs)
{
    struct Case {
        QVariant value;
        QVariantList expected;
    };
    const Case cases[] = {
        {QStringLiteral(" G1\tH2 "), {QStringLiteral("G1"), QStringLiteral("H2")}},
        {QStringLiteral("A\t\tB"), {QStringLiteral("A"), QStringLiteral(""), QStringLiteral("B")}},
        {7, {7}},
        {2.5, {2.5}},
        {true, {}},
        {QVariant(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        SimpleAttributeSet set;
        // The invalid variant stands for a set that lacks the attribute altogether.
        if (c.value.isValid())
            set.addAttribute(QStringLiteral("STRONG"), c.value);
        EXPECT_EQ(MyBibleDictTextUtil::getMyAttributeValues(&set, QStringLiteral("STRONG")).list, c.expected);
        EXPECT_EQ(MyBibleDictTextUtil::isMyAttributeDefinied(&set, QStringLiteral("STRONG")), !c.expected.isEmpty());
    }
    EXPECT_TRUE(MyBibleDictTextUtil::getMyAttributeValues(nullptr, QStringLiteral("STRONG")).empty());
}

// A blank, an empty string or a line break counts as the last character. An internet link on a
// blank cancels that, but a line break stays last even with a link.
TEST_F(TapInfo, LastCharacterAndCaretForMenu)
{
    struct Case {
        QString caret;
        bool withLink;
        bool last;
    };
    const Case cases[] = {
        {QStringLiteral(" "), false, true},
        {QStringLiteral(""), false, true},
        {QStringLiteral("\n"), true, true},
        {QStringLiteral(" "), true, false},
        {QStringLiteral("word"), false, false},
    };
    for (const Case& c : cases) {
        MyTextInfo info;
        info.setCaretStr(c.caret);
        if (c.withLink)
            info.setInternetV({QStringLiteral("https://example.org")});
        EXPECT_EQ(info.isLastCharacter(), c.last) << c.caret.toStdString();
    }
    MyTextInfo info;
    info.setCaretStr(QStringLiteral("word"));
    EXPECT_EQ(info.getCaretStringForMenu(), QStringLiteral("word"));
    // The menu text goes by precedence: morphology comes before a footnote, and a footnote before
    // the word. The values are added one after another, so each step shows the newer one winning.
    info.setFootnoteV({QStringLiteral("b")});
    EXPECT_EQ(info.getCaretStringForMenu(), QStringLiteral("b"));
    info.setMorphV({QStringLiteral("HNcmpa")});
    EXPECT_EQ(info.getCaretStringForMenu(), QStringLiteral("HNcmpa"));
    // U+FFFC is the Unicode placeholder for an embedded object. The footnote and morphology are
    // emptied first, because either would otherwise supply the menu text and hide the empty result
    // for a picture.
    info.setCaretStr(QString(QChar(0xFFFC)));
    info.setFootnoteV(MyVector<QString>());
    info.setMorphV(MyVector<QString>());
    EXPECT_TRUE(info.isPicture());
    EXPECT_EQ(info.getCaretStringForMenu(), QString());
}

// The order of the choices matters: the word, each Strong number alone, the numbers joined by a
// blank, then the verse reference. The attribute text joins the Strong numbers and the morphology
// code with "; ".
TEST_F(TapInfo, SearchChoicesAndAttributeText)
{
    auto view = f.bibleView(TextViewFixture::document({
        {QStringLiteral("created"),
         {{QStringLiteral("STRONG"), QStringLiteral("H430\tH1254")}, {QStringLiteral("BIBLE"), QStringLiteral("KJV\t0")},
          {QStringLiteral("MORPH"), QStringLiteral("HVqp3ms")}}},
        {QStringLiteral(" a"), {}},
    }));
    auto info = TextViewFixture::tap(view, 2);
    QStringList codes;
    for (const auto& choice : info->getSearchCodeStringV())
        codes << choice->code.toString();
    const QString verse = VerseParam(1, 1, 1).getVerseParamText();
    EXPECT_EQ(codes, (QStringList{QStringLiteral("created"), QStringLiteral("H430"), QStringLiteral("H1254"),
                                  QStringLiteral("H430 H1254"), verse}));
    EXPECT_EQ(info->getAttrText(), QStringLiteral("H430; H1254; HVqp3ms"));

    // A word of one character is not offered.
    auto single = TextViewFixture::tap(view, 8);
    ASSERT_EQ(single->getCaretStr(), QStringLiteral("a"));
    for (const auto& choice : single->getSearchCodeStringV())
        EXPECT_NE(choice->code.toString(), QStringLiteral("a"));
    // With no attributes at the tap, the attribute text falls back to the word itself.
    EXPECT_EQ(single->getAttrText(), QStringLiteral("a"));
}

TEST_F(TapInfo, RequestVariants)
{
    // These requests come from a verse and not from a tap, so no document is needed and the start
    // position stays -1. The verse is stored in the same form as a resolved link, a module code
    // and a row number, and its reference text takes the place of the word.
    MyTextInfo verse(MyBibleDictText::fromEmpty());
    verse.myInitWithVerse(VerseParam(43, 3, 16, QStringLiteral("KJV")), nullptr);
    EXPECT_EQ(verse.getCrossRefOpenV().list, (QStringList{QStringLiteral("KJV"), QString::number(kJohn3_1 + 15)}));
    EXPECT_EQ(verse.getCaretStr(), VerseParam(43, 3, 16).getVerseParamText());
    EXPECT_EQ(verse.getStartPos(), -1);

    MyTextInfo compare(MyBibleDictText::fromEmpty());
    compare.myInitWithCompareBibles(VerseParam(43, 3, 16), nullptr);
    EXPECT_EQ(compare.getOperationV().list,
              (QStringList{QStringLiteral("BBBIBLES"), VerseParam(43, 3, 16).getVerseParamText()}));
    // The operation type is the first entry of the operation list, and the verse text after it is
    // the argument.
    EXPECT_EQ(compare.getOperationType(), QStringLiteral("BBBIBLES"));

    MyTextInfo lookups;
    // With no lookup added there is no key at all. A lookup in a Bible module supplies its key but
    // does not make the tooltip a dictionary one.
    EXPECT_FALSE(lookups.getFirstTooltipKey());
    lookups.addTooltipDb(MyDbUtil::getBibleDb(QStringLiteral("KJV")), QStringLiteral("H1"), -1);
    EXPECT_EQ(lookups.getFirstTooltipKey(), QStringLiteral("H1"));
    EXPECT_FALSE(lookups.isDictTooltip());
}

} // namespace
