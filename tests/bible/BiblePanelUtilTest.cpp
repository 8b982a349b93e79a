/*
 * Pins down how the Bible panel's state handles its choice of translations, its switches and its
 * history. A selection is a mode with up to four codes, kept as one tab-separated string; the
 * tests take it apart, put it together, compare it and follow how a change turns the old one into
 * the previous selection. Others choose a default Bible from the installed modules, load the
 * stored switches and record visited verses. Tests that touch settings, modules or files make a
 * fixture first.
 */
#include "bible/BiblePanelFixture.h"

#include "history/MyHistory.h"
#include "util/MyReturnInteger.h"
#include "util/MyReturnString.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QString N; // a null code

// Lets the tables write a visible | for the tab that separates the parts of a selection; a slash
// is left as it is.
QString tabs(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('|'), QLatin1Char('\t'));
    return out;
}

struct Selection {
    int mode;
    QString c1, c2, c3, c4;
};

Selection selectionOf(MyBiblePanelUtil& u)
{
    return {u.getParallelType(), u.getSelectedBibleType(), u.getSelectedBibleType2(), u.getSelectedBibleType3(),
            u.getSelectedBibleType4()};
}

} // namespace

TEST(BiblePanelUtil, SelectionStringsAreParsedIntoModeAndCodes)
{
    BiblePanelFixture f;
    struct Case {
        const char* text;
        int mode;
        QString c1, c2;
    };
    // The older form has slashes and is known by its leading digit. With tabs, a mode that is not
    // a number becomes 2 when there are two codes; a text without tabs is one code with mode 0.
    const Case cases[] = {
        {"KJV", 0, QStringLiteral("KJV"), N},
        {"2/KJV/NASB+", 2, QStringLiteral("KJV"), QStringLiteral("NASB+")},
        // Not the older form: no leading mode digit.
        {"KJV/ASV", 0, QStringLiteral("KJV/ASV"), N},
        {"1|KJV|ASV", 1, QStringLiteral("KJV"), QStringLiteral("ASV")},
        {"x|KJV|ASV", 2, QStringLiteral("KJV"), QStringLiteral("ASV")},
    };
    for (const Case& c : cases) {
        MyBiblePanelUtil u;
        u.setSelectedParallelType(tabs(QString::fromLatin1(c.text)));
        const Selection s = selectionOf(u);
        EXPECT_EQ(s.mode, c.mode) << c.text;
        EXPECT_EQ(s.c1, c.c1) << c.text;
        EXPECT_EQ(s.c2, c.c2) << c.text;
        EXPECT_TRUE(s.c3.isNull()) << c.text;
    }

    MyBiblePanelUtil u;
    u.setSelectedParallelType(QString());
    EXPECT_TRUE(u.getSelectedBibleType().isNull());
}

TEST(BiblePanelUtil, SetSelectedBibleClosesUpSlotsAndPicksTheMode)
{
    BiblePanelFixture f;
    struct Case {
        const char* name;
        int mode;
        QString c1, c2, c3, c4;
        int wantMode;
        QString want1, want2;
    };
    // The one pass moves a code a single slot forward into a null slot. N, KJV becomes KJV, N with
    // mode 0. N, N, KJV becomes N, KJV, and with slot 1 still null the call changes nothing, so
    // the new object keeps its nulls. An empty text is not null and holds its slot.
    const Case cases[] = {
        {"a second code makes mode 0 parallel", 0, "KJV", "ASV", N, N, 2, "KJV", "ASV"},
        {"a lone code moves to the front and the mode drops", 1, N, "KJV", N, N, 0, "KJV", N},
        {"one closing-up pass leaves slot 1 empty: no change", 0, N, N, "KJV", N, 0, N, N},
        {"an empty text counts as a code", 1, "", "KJV", N, N, 1, "", "KJV"},
    };
    for (const Case& c : cases) {
        MyBiblePanelUtil u;
        u.setSelectedBible(c.mode, c.c1, c.c2, c.c3, c.c4);
        const Selection s = selectionOf(u);
        EXPECT_EQ(s.mode, c.wantMode) << c.name;
        EXPECT_EQ(s.c1, c.want1) << c.name;
        // QString compares a null and an empty text as equal, so the null state is checked
        // separately.
        EXPECT_EQ(s.c1.isNull(), c.want1.isNull()) << c.name;
        EXPECT_EQ(s.c2, c.want2) << c.name;
    }
}

TEST(BiblePanelUtil, SelectionStringAndTabTitles)
{
    struct StringCase {
        int mode;
        QString c1, c2, c3, c4;
        const char* want;
    };
    // Empty codes are left out, so KJV, empty, ASV gives two codes. With nothing but nulls the
    // result is empty, while an empty first code still gives the mode alone.
    const StringCase strings[] = {
        {2, "KJV", "", "ASV", N, "2|KJV|ASV"},
        {0, "KJV", N, N, N, "0|KJV"},
        {1, N, N, N, N, ""},
        {1, "", N, N, N, "1"},
    };
    for (const StringCase& c : strings)
        EXPECT_EQ(MyBiblePanelUtil::getSelectedParallelType2(c.mode, c.c1, c.c2, c.c3, c.c4),
                  tabs(QString::fromLatin1(c.want)))
            << c.want;

    struct TitleCase {
        QString c1, c2, c3, c4;
        const char* want;
    };
    // A code of more than five characters is cut to five and gets a dot, so GerSch2000 becomes
    // GerSc. while NASB+ and HUNKA, with five, stay whole. Without a usable code the title is
    // three spaces.
    const TitleCase titles[] = {
        {"KJV", "NASB+", "GerSch2000", N, "KJV/NASB+/GerSc."},
        {"GerLut", N, N, N, "GerLu."},
        {"HUNKA", N, N, N, "HUNKA"},
        {N, "", N, N, "   "},
    };
    for (const TitleCase& c : titles)
        EXPECT_EQ(MyBiblePanelUtil::getParallelTabTitle2(c.c1, c.c2, c.c3, c.c4), QString::fromLatin1(c.want))
            << c.want;
    EXPECT_EQ(MyBiblePanelUtil::getParallelTabTitleFromParallelStr(tabs(QStringLiteral("2|KJV|GerElb1905"))),
              QStringLiteral("KJV/GerEl."));
    EXPECT_EQ(MyBiblePanelUtil::getParallelTabTitleFromParallelStr(QString()), QStringLiteral("   "));
}

TEST(BiblePanelUtil, SplitAndCompareSelectionStrings)
{
    struct Case {
        const char* text;
        int mode;
        QString c1, c4;
    };
    // Codes after the fourth are dropped: of A to F the last one kept is D. A mode that is not a
    // number becomes 0 when a single code follows it.
    const Case cases[] = {
        {"KJV", 0, "KJV", N},
        {"", 0, N, N},
        {"2|A|B|C|D|E|F", 2, "A", "D"},
        {"z|A", 0, "A", N},
    };
    for (const Case& c : cases) {
        MyReturnInteger mode;
        MyReturnString c1, c2, c3, c4;
        MyBiblePanelUtil::splitSelectedParallelType(tabs(QString::fromLatin1(c.text)), mode, c1, c2, c3, c4);
        EXPECT_EQ(mode.value, c.mode) << c.text;
        EXPECT_EQ(c1.value, c.c1) << c.text;
        EXPECT_EQ(c4.value, c.c4) << c.text;
    }

    struct EqualCase {
        QString a, b;
        bool equal;
    };
    // The codes are compared and the mode is ignored, so KJV in mode 0 equals KJV in mode 2. Two
    // nulls count as different.
    const EqualCase equals[] = {
        {N, N, false},
        {tabs("0|KJV"), tabs("2|KJV"), true},
        {tabs("0|KJV"), tabs("0|ASV"), false},
        {"K", "K", true},
        {"K", "J", false},
    };
    for (const EqualCase& c : equals)
        EXPECT_EQ(MyBiblePanelUtil::doesSelectedParallelTypeEqual(c.a, c.b), c.equal) << c.a.toStdString();
}

TEST(BiblePanelUtil, OnlyARealChangeOfTranslationsReplacesThePreviousSelection)
{
    BiblePanelFixture f;
    MyBiblePanelUtil u;
    u.setSelectedBible(0, QStringLiteral("KJV"));
    EXPECT_TRUE(u.getPrevSelectedParallelType().isNull());

    // The same code in another mode is no change of translation, so there is still no previous
    // selection.
    u.setSelectedBible(2, QStringLiteral("KJV"));
    EXPECT_TRUE(u.getPrevSelectedParallelType().isNull());

    u.setSelectedBible(0, QStringLiteral("ASV"));
    EXPECT_EQ(u.getPrevSelectedParallelType(), tabs(QStringLiteral("0|KJV")));

    // A new panel state takes the stored previous selection as its old one.
    MyBiblePanelUtil fresh;
    // The result is KJV and not ASV, which was the last selection of the other object: what is
    // taken over is its previous one.
    fresh.setSelectedBible(0, QStringLiteral("WEB"));
    EXPECT_EQ(fresh.getPrevSelectedParallelType(), tabs(QStringLiteral("0|KJV")));
}

TEST(BiblePanelUtil, DefaultBibleFollowsTheInterfaceLanguage)
{
    struct Case {
        const char* language;
        QStringList installed;
        QString want;
    };
    // Preference does not follow the order of installation: for de, GerSch1951 comes before
    // GerLut. With no match for the language KJV is taken, and without KJV another installed
    // module, here ABC for ru. With none installed the code is null.
    const Case cases[] = {
        {"de", {"KJV", "GerLut"}, "GerLut"},
        {"de", {"GerLut", "GerSch1951"}, "GerSch1951"},
        {"en", {"KJV", "NASB+"}, "NASB+"},
        {"hu", {"KJV", "HUN"}, "HUN"},
        {"fr", {"KJV"}, "KJV"},
        {"ru", {"ABC", "DEF"}, "ABC"},
        {"en", {}, N},
    };
    for (const Case& c : cases) {
        BiblePanelFixture f(QString::fromLatin1(c.language));
        for (const QString& code : c.installed)
            f.addBible(code, QStringLiteral("43.1.1 In the beginning was the Word.\n"));
        EXPECT_EQ(MyBiblePanelUtil::getDefaultBible(), c.want) << c.language << " " << c.installed.join(',').toStdString();
    }
}

TEST(BiblePanelUtil, SuitableBibleFallsBackToTheDefault)
{
    BiblePanelFixture f;
    // KJV has Genesis and John, NT lacks Genesis. John is therefore answered with the module asked
    // for and Genesis with the default Bible, as is a null module.
    f.addBible(QStringLiteral("KJV"), QStringLiteral("1.1.1 In the beginning.\n43.1.1 The Word.\n"));
    f.addBible(QStringLiteral("NT"), QStringLiteral("40.1.1 The book.\n43.1.1 The Word.\n"));
    auto nt = std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(QStringLiteral("NT")));
    ASSERT_TRUE(nt);
    EXPECT_EQ(MyBiblePanelUtil::getSuitableBible(nt, 43, 1, 0), nt);
    auto genesis = MyBiblePanelUtil::getSuitableBible(nt, 1, 1, 1);
    ASSERT_TRUE(genesis);
    EXPECT_EQ(genesis->getBibleModuleCode(), QStringLiteral("KJV"));
    EXPECT_EQ(MyBiblePanelUtil::getSuitableBible(nullptr, 1, 1, 1), genesis);
}

TEST(BiblePanelUtil, SwitchesLoadWithExclusiveClickModes)
{
    struct Case {
        const char* name;
        QList<std::pair<const char*, const char*>> stored;
        bool bubble, lookup, translate, strong;
    };
    // Bubble, lookup and translate exclude one another, with precedence in that order, while the
    // switch for Strong numbers stands apart. A lower-case yes counts as off.
    const Case cases[] = {
        {"defaults", {}, false, false, false, false},
        {"bubble wins", {{"DISPLAY_READER_BUBBLE", "YES"}, {"DISPLAY_BIBLE_LOOKUP_MOUSE", "YES"}}, true, false, false,
         false},
        {"lookup wins over translate",
         {{"DISPLAY_BIBLE_LOOKUP_MOUSE", "TRUE"}, {"DISPLAY_READER_TRANSLATE", "YES"}},
         false, true, false, false},
        {"only exact YES or TRUE", {{"DISPLAY_READER_TRANSLATE", "yes"}, {"DISPLAY_STRONG_NUMBERS", "YES"}}, false,
         false, false, true},
    };
    for (const Case& c : cases) {
        BiblePanelFixture f;
        // The values have to be stored before the load below, which reads them into the new state.
        for (const auto& [key, value] : c.stored)
            f.db()->setDbParameter(QString::fromLatin1(key), QString::fromLatin1(value));
        MyBiblePanelUtil u;
        u.loadSavedProperties();
        EXPECT_EQ(u.getDisplayBubble(), c.bubble) << c.name;
        EXPECT_EQ(u.getLookupMouse(), c.lookup) << c.name;
        EXPECT_EQ(u.getDisplayTranslate(), c.translate) << c.name;
        EXPECT_EQ(u.getDisplayStrongNumbers(), c.strong) << c.name;
        EXPECT_TRUE(u.getDisplayCrossReference()) << c.name;
        EXPECT_FALSE(u.getDisplayGreekTransliterationWords()) << c.name;
    }
}

TEST(BiblePanelUtil, HistoryRecordsAVisitedVerseOnce)
{
    BiblePanelFixture f;
    MyBiblePanelUtil u;
    const VerseParam first(43, 1, 1, QStringLiteral("KJV"));
    const VerseParam second(43, 3, 16, QStringLiteral("KJV"));
    u.addHistory(first);
    u.addHistory(second);
    u.addHistory(second);
    // The current verse is held apart from the earlier ones: after 1:1, 3:16 and 3:16 again, just
    // 1:1 is in the list.
    EXPECT_EQ(u.getHistoryPrevNext().prevV.size(), 1);
    ASSERT_TRUE(u.getHistoryPrevNext().current);
    EXPECT_EQ(u.getHistoryPrevNext().current->verse, 16);

    // Without a module code, with book 0, or while recording is off: nothing.
    u.addHistory(VerseParam(1, 1, 1));
    u.addHistory(VerseParam(0, 1, 1, QStringLiteral("KJV")));
    u.setHistoryRecording(false);
    u.addHistory(VerseParam(2, 1, 1, QStringLiteral("KJV")));
    EXPECT_EQ(u.getHistoryPrevNext().prevV.size(), 1);
    EXPECT_FALSE(MyBiblePanelUtil::getBibleHistory()->categoryV.empty());
}

TEST(BiblePanelUtil, ADamagedHistoryFileIsLoggedAndReadAsEmpty)
{
    BiblePanelFixture f;
    const QString path = MyDbUtil::sysHistoryBibleStr() + QStringLiteral(".xml");
    // Opening a file for writing does not create its folders, so the path is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // This is well-formed XML, but its item stands directly under the root instead of in a
    // category.
    file.write("<history><item book=\"43\"/></history>");
    file.close();

    // Reading the history writes the log entry, so the log is opened after it.
    EXPECT_TRUE(MyBiblePanelUtil::getBibleHistory()->categoryV.empty());
    QFile log(f.scope.path(QStringLiteral("errorlog.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    EXPECT_TRUE(logged.contains("Bible history")) << logged.toStdString();
    EXPECT_TRUE(logged.contains("History item outside a category")) << logged.toStdString();
}
