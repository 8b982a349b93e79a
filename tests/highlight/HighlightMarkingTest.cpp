/*
 * Checks how markings become colours and how a word is cut into runs by the markings that lie on
 * it. The tests build MyHighlightType objects by hand, collect them in a MyHighlightList and pass
 * that list either to getHighlightAttributesFromVector or to a MyHighlightSplit. List order
 * matters in both: it decides which colour of a close pair is moved, and the order of the markings
 * within a run. Colour correction and night mode are static settings, so the colour test has to
 * reset them.
 */
#include "highlight/MyHighlight.h"
#include "highlight/MyHighlightSplit.h"
#include "prgutil/PlatformUtil.h"
#include "textstyle/StyleConstants.h"
#include "util/MyColor.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The default of -1 to -1 stands for the whole verse. Otherwise pos and posEnd count characters
// from the start of the verse, and posEnd is included.
std::shared_ptr<MyHighlightType> marking(int kind, const char* value, int pos = -1, int posEnd = -1)
{
    return std::make_shared<MyHighlightType>(QStringLiteral("MyHighlight"), 1, 0, pos, posEnd, kind,
                                             QString::fromLatin1(value));
}

QStringList runs(const MyHighlightSplit& split)
{
    QStringList out;
    for (const QString& s : split.wordPartV)
        out << s;
    return out;
}

} // namespace

TEST(HighlightMarking, OnlyTheSecondOfACloseColourPairMoves)
{
    // Light grey (230) and mid grey (160): neither is changed by the day
    // rules; by night the background is darkened three times to about 140.
    const quint32 light = 0xFFE6E6E6u;
    const quint32 mid = 0xFFA0A0A0u;
    const quint32 nightLight = MyColor::darker(MyColor::darker(MyColor::darker(light)));
    struct Case {
        const char* name;
        bool correction, night, backgroundFirst;
        quint32 background, foreground;
    };
    // The colour added second moves 30 away from the first: by day text goes down and a background
    // up, by night the signs swap. With correction off the night darkening is left out too, so the
    // last row expects the plain light background.
    const Case cases[] = {
        {"day, text second", true, false, true, light, MyColor::getColorPlus(mid, -30)},
        {"day, background second", true, false, false, MyColor::getColorPlus(light, 30), mid},
        {"night, text second", true, true, true, nightLight, MyColor::getColorPlus(mid, 30)},
        {"night, background second", true, true, false, MyColor::getColorPlus(nightLight, -30), mid},
        {"off by day", false, false, true, light, mid},
        {"off by night", false, true, false, light, mid},
    };
    const auto bg = marking(1, "#e6e6e6");
    const auto fg = marking(2, "#a0a0a0");
    for (const Case& c : cases) {
        MyHighlight::setColorCorrection(c.correction);
        SpecUtil::setCachedNightMode(c.night);
        MyHighlightList list;
        list.add(c.backgroundFirst ? bg : fg);
        list.add(c.backgroundFirst ? fg : bg);
        const SimpleAttributeSet set = MyHighlight::getHighlightAttributesFromVector(nullptr, list);
        EXPECT_EQ(StyleConstants::getBackground(set), c.background) << c.name;
        EXPECT_EQ(StyleConstants::getForeground(set), c.foreground) << c.name;
    }
    // Both settings outlive the test and would change the colours seen by later ones. The checks
    // above are EXPECTs, which do not leave the function, so a mismatch cannot skip these resets.
    SpecUtil::clearCachedNightMode();
    MyHighlight::clearColorCorrection();
}

TEST(HighlightMarking, WholeVerseMarkingLiesOnEveryCharacter)
{
    const auto whole = marking(3, "true");
    // Verse characters 12 and 13 are offsets 2 and 3 of the word starting at 10, which cuts it
    // into "mi", "dd" and "le ". The words at 0 and 20 do not meet the range and stay whole.
    const auto part = marking(1, "red", 12, 13);
    MyHighlightList list;
    list.add(part);
    list.add(whole);
    // Words at 0, 10 and 20 of the verse.
    const struct {
        const char* word;
        int start;
        QStringList runs;
        int markingsOfFirstRun;
    } cases[] = {
        {"first ", 0, {QStringLiteral("first ")}, 1},
        {"middle ", 10, {QStringLiteral("mi"), QStringLiteral("dd"), QStringLiteral("le ")}, 1},
        {"last.", 20, {QStringLiteral("last.")}, 1},
    };
    for (const auto& c : cases) {
        const MyHighlightSplit split(QString::fromLatin1(c.word), c.start, list);
        EXPECT_EQ(runs(split), c.runs) << c.word;
        ASSERT_EQ(split.highlightPartV.size(), static_cast<int>(c.runs.size()));
        for (const auto& markings : split.highlightPartV) {
            ASSERT_NE(markings, nullptr);
            EXPECT_TRUE(markings->contains(whole)) << c.word;
        }
        EXPECT_EQ(split.highlightPartV.elementAt(0)->size(), c.markingsOfFirstRun) << c.word;
    }
    const MyHighlightSplit middle(QStringLiteral("middle "), 10, list);
    EXPECT_EQ(middle.highlightPartV.elementAt(1)->size(), 2);
    EXPECT_EQ(middle.highlightPartV.elementAt(1)->elementAt(0), part) << "list order kept";
}

TEST(HighlightMarking, UnmarkedRunsHoldAnEmptyList)
{
    MyHighlightList list;
    list.add(marking(1, "red", 1, 1));
    const MyHighlightSplit split(QStringLiteral("abc"), 0, list);
    EXPECT_EQ(runs(split), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    for (int i : {0, 2}) {
        ASSERT_NE(split.highlightPartV.elementAt(i), nullptr);
        EXPECT_EQ(split.highlightPartV.elementAt(i)->size(), 0);
    }
    // The two views differ for an unmarked run: highlightPartV holds an empty list,
    // highlightPartArray holds null.
    EXPECT_EQ(split.highlightPartArray.elementAt(0), nullptr);
}
