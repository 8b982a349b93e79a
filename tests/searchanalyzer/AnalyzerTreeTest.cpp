/*
 * Checks how search hits are grouped into a two-level tree and how that tree is shown. Two tests
 * build hits and nodes by hand: makeSub lists the values below a node, makeSub2 turns one value
 * into a child node with its counts, and getFoundDS gives the verses of a node. The other two work
 * on windows: one follows a real search from the result groups through the analyzer to a verse
 * list, the other drives the settings dialog, which hands its choices to a callback.
 */
#include "searchanalyzer/MySearchAnalyzerSettingsDialog.h"
#include "searchanalyzer/MySearchAnalyzerTreeUtil.h"
#include "searchanalyzer/MyStackSearchAnalyzerSubPanel.h"

#include "search/SearchWindowFixture.h"
#include "search/MyStackSearchGroupSubPanel.h"
#include "support/DefaultContent.h"
#include "uiutilandroid/CheckBox.h"
#include "uiutilandroid/ComboBox.h"

#include <gtest/gtest.h>

// The statistics tree: the values of each level, their counts and badges,
// the grey Strong numbers, and the tree of a real search.

namespace {

using Codes = MySearchAnalyzerIconData::Codes;

Codes codes(const QStringList& list) { return std::make_shared<QStringList>(list); }

// The same codes fill both list arguments, and "@@" is the stem, which stays as given unless a
// STEM level is computed. Only the verse varies, so hits share a place when their verse numbers
// match.
MySearchAnalyzerIconData hit(const QString& word, const QStringList& strong, int verse)
{
    return MySearchAnalyzerIconData::fromFull(QString(), QStringLiteral("@@"), word, codes(strong), codes(strong), 40, 1,
                                              verse);
}

/// "title badge" of each value of the level under the node.
QStringList level(MySearchAnalyzerTreeUtil& tree, const MySearchAnalyzerIconData& node)
{
    const auto result = tree.makeSub(node);
    QStringList out;
    for (const QString& v : result.valueV)
        out << tree.makeSub2(result, node, v).title + QLatin1Char(' ') + tree.makeSub2(result, node, v).getBadgeStr(false);
    return out;
}

} // namespace

TEST(AnalyzerTree, LevelsCountHitsAndVerses)
{
    ModuleTestScope scope;
    MySearchAnalyzerTreeUtil tree;
    // The first two hits share verse 1 and differ only in case, so hit and verse counts part; the
    // fourth carries three codes at once, and the last two carry none.
    tree.searchHitV = {hit("love", {"G26"}, 1),          hit("Love", {"G26"}, 1), hit("loved", {"G25"}, 2),
                       hit("love", {"G26", "G25", "G5368"}, 3), hit("love", {}, 4),  hit("", {}, 5)};
    struct Case {
        QStringList levels;
        const char* sortOrder;
        QStringList first;
    };
    const MySearchAnalyzerIconData root = MySearchAnalyzerTreeUtil::root();
    const QString absent = QStringLiteral("(") + MyUtil::fordit2(QStringLiteral("Strong's number relation is absent"))
        + QLatin1Char(')');
    const QString none = QStringLiteral("(?") + MyUtil::fordit2(QStringLiteral("None")) + QStringLiteral("?)");
    // Under STRONG, G26 collects hits 1, 2 and 4 in verses 1 and 3, hence 3 / 2. Under STRONG2 the
    // whole code list is the value, so G26 keeps only hits 1 and 2, both in verse 1. Under WORD,
    // love has hits 1, 2, 4 and 5 in verses 1, 3 and 4.
    const Case cases[] = {
        // Three codes count under each; hits without codes are one node, the others carry "+".
        {{"STRONG", "WORD"}, "HIT", {"G26 3+ / 2+", absent + " 2", "G25 2+", "G5368 1+"}},
        {{"STRONG2", "WORD"}, "NAME", {absent + " 2", "G25 1+", "G26 2+ / 1+", "G26, G25, G5368 1+"}},
        // Case folds into the form met first; the empty word is its own node.
        {{"WORD", "STRONG"}, "NAME", {none + " 1", "love 4+ / 3+", "loved 1+"}},
    };
    for (const Case& c : cases) {
        // One tree serves all the cases, so levels and order must be set before level() groups the
        // same hits again.
        tree.levelV = c.levels;
        tree.sortOrder = QString::fromLatin1(c.sortOrder);
        EXPECT_EQ(level(tree, root), c.first) << c.levels.join(u',').toStdString();
    }
    // The second level under one code, and the verses the node covers.
    tree.levelV = {QStringLiteral("STRONG"), QStringLiteral("WORD")};
    const auto first = tree.makeSub(root);
    const MySearchAnalyzerIconData g26 = tree.makeSub2(first, root, QStringLiteral("G26"));
    EXPECT_EQ(level(tree, g26), (QStringList{"love 3+ / 2+"}));
    const auto verses = tree.getFoundDS(tree.makeSub2(tree.makeSub(g26), g26, QStringLiteral("love")));
    ASSERT_EQ(verses->getRowCount(), 2);
    // Three hits lie below G26 and love, but the two in verse 1 make one row, so row index 1 is
    // verse 3.
    EXPECT_EQ(verses->getIntegerValueAt2(1, MySearchDataStore::COL_VERSE), 3);
}

TEST(AnalyzerTree, GreyStrongNumbersAndBadges)
{
    struct Case {
        QStringList codes;
        bool gray;
    };
    // One ordinary code beside a grey one keeps the node normal, and a node without codes is not
    // grey either.
    const Case cases[] = {{{"G3588"}, true}, {{"H853"}, false}, {{"H834"}, true}, {{"G5625"}, true},
                          {{"H8675"}, true}, {{"G26"}, false},  {{"G3588", "G26"}, false}, {{}, false}};
    for (const Case& c : cases) {
        MySearchAnalyzerIconData node;
        node.strongV = codes(c.codes);
        EXPECT_EQ(node.isGray(), c.gray) << c.codes.join(u',').toStdString();
    }
    MySearchAnalyzerIconData node;
    node.title = QStringLiteral("G26");
    // Unequal counts are both printed, 7 / 5; once they are equal the badge shrinks to one number.
    // An incomplete node puts "+" after each number shown.
    node.hitCount = 7;
    node.verseCount = 5;
    EXPECT_EQ(node.getBadgeStr(false), "7 / 5");
    node.complete = false;
    EXPECT_EQ(node.getBadgeStr(false), "7+ / 5+");
    node.verseCount = 7;
    EXPECT_EQ(node.toString(), "G26    (7+)");
}

TEST_F(SearchWindowTest, AnalyzerOfTheDefaultKingJamesVersion)
{
    if (!defaultcontent::install(MyDbUtil::getDatabasePath(), {QStringLiteral("KJV.bbl"), QStringLiteral("StrongsGreek.dic")}))
        GTEST_SKIP() << "the default content cannot be built here";
    MyDbUtil::releaseInstance();
    addBible(QStringLiteral("A"), QStringLiteral("1.1.1 Nothing.\n"));
    search(QStringLiteral("G26"), QStringLiteral("ALL_BIBLES"));
    auto group = std::dynamic_pointer_cast<MyStackSearchGroupSubPanel>(top());
    ASSERT_TRUE(group);
    int analyzerGroup = -1;
    for (int g = 0; g < group->adapter()->getGroupCount(); ++g)
        if (group->adapter()->getGroupSource(g).toString() == QLatin1String("ANALYZER"))
            analyzerGroup = g;
    ASSERT_GE(analyzerGroup, 0);
    // The click is played without the mouse: the list gets the clicked position first, then the
    // handler runs, and the new panel is looked up after flush().
    group->resultListView->setLastClickedPosition(analyzerGroup, 0);
    group->doResultClick(analyzerGroup, 0);
    flush();
    auto analyzer = std::dynamic_pointer_cast<MyStackSearchAnalyzerSubPanel>(top());
    ASSERT_TRUE(analyzer);
    // Counted apart in the packaged text: 117 words of G26 in 106 verses (the
    // text's "the love" is two words, G26 on love); a Strong-number query
    // groups by word first, in the word order.
    EXPECT_EQ(analyzer->title, "G26 /  (117 / 106) / KJV");
    MySearchResultAdapter& a = *analyzer->adapter();
    QStringList words;
    for (int g = 0; g < a.getGroupCount(); ++g) {
        auto node = a.getGroupSource(g).value<std::shared_ptr<MySearchAnalyzerIconData>>();
        words << node->title.toLower() + QLatin1Char(' ') + node->getBadgeStr(false);
    }
    // The hits add up: 1 + 28 + 1 + 85 + 1 + 1 = 117. The verses add up to 107, one above the 106
    // of the title, since a verse with two of these words counts under both.
    EXPECT_EQ(words, (QStringList{"charitably 1", "charity 28 / 24", "dear 1", "love 85 / 79",
                                  QString::fromUtf8("love’s 1"), "the 1"}));
    // The first level stays closed until the settings say otherwise.
    EXPECT_FALSE(a.isGroupExpanded(0));

    // A child opens its verses as a result list titled with the group and the child.
    const int love = int(words.indexOf(QStringLiteral("love 85 / 79")));
    // The loop above added one entry per group in order, so a word's index is also its group
    // index.
    ASSERT_GE(love, 0);
    analyzer->resultListView->setLastClickedPosition(love, 0);
    analyzer->doResultClick(love, 0);
    auto verses = result();
    ASSERT_TRUE(verses);
    EXPECT_EQ(verses->getSubPanelClassName(), "MyStackSearchResultSubPanel");
    // One row per verse: 79, the verse count of the group, not its 85 hits.
    EXPECT_EQ(verses->adapter()->sourceDS->getRowCount(), 79);
    EXPECT_TRUE(verses->title.endsWith(QStringLiteral(" / KJV")));
}

TEST_F(SearchWindowTest, AnalyzerSettingsKeepTheLevelsApart)
{
    auto tree = std::make_shared<MySearchAnalyzerTreeUtil>();
    tree->levelV = {QStringLiteral("STRONG"), QStringLiteral("WORD")};
    tree->sortOrder = QStringLiteral("HIT");
    QStringList applied;
    auto dialog = std::make_shared<MySearchAnalyzerSettingsDialog>(
        tree, [&](const QStringList& levels, int expanding, const QString& order, bool gray) {
            applied << levels.join(u',') + QLatin1Char(' ') + QString::number(expanding) + QLatin1Char(' ') + order
                    + (gray ? QStringLiteral(" gray") : QString());
        });
    dialog->show();
    flush();
    EXPECT_EQ(dialog->getLevelVector(), (QStringList{"STRONG", "WORD"}));
    EXPECT_EQ(dialog->getSortOrder(), "HIT");
    struct Step {
        int first;
        int secondBefore;
        QStringList levels;
    };
    // Selections 0 to 3 of the first box stand for STEM, WORD, STRONG and STRONG2. After each step
    // one level is a word kind and the other a Strong kind.
    const Step steps[] = {{1, 1, {"WORD", "STRONG"}}, {3, 2, {"STRONG2", "WORD"}}, {0, 0, {"STEM", "STRONG"}},
                          {2, 1, {"STRONG", "WORD"}}};
    for (const Step& s : steps) {
        // The second box is set while the first still has its old choice; onLevel1Changed() then
        // settles the second against the new first.
        dialog->levelComboBox2->setSelection(s.secondBefore);
        dialog->levelComboBox1->setSelection(s.first);
        dialog->onLevel1Changed();
        EXPECT_EQ(dialog->getLevelVector(), s.levels) << s.first;
    }
    clickButton(MyUtil::fordit2(QStringLiteral("Cancel")));
    EXPECT_TRUE(applied.isEmpty());

    auto again = std::make_shared<MySearchAnalyzerSettingsDialog>(
        tree, [&](const QStringList& levels, int expanding, const QString& order, bool gray) {
            applied << levels.join(u',') + QLatin1Char(' ') + QString::number(expanding) + QLatin1Char(' ') + order
                    + (gray ? QStringLiteral(" gray") : QString());
        });
    again->show();
    flush();
    // Only these two controls are touched, so the levels and the HIT order in the expected text
    // come from the tree.
    again->expandingLevelComboBox->setSelection(1);
    again->withGrayCheckBox->checked = true;
    clickButton(MyUtil::fordit2(QStringLiteral("Ok")));
    EXPECT_EQ(applied, (QStringList{"STRONG,WORD 1 HIT gray"}));
}
