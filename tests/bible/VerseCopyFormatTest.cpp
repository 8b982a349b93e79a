/*
 * Compares the text built for a range of verses under the fixed formats, and the shortened preview
 * with the full copy. The range is set once per dialog and then rendered again from the same
 * state.
 */
#include "bible/VerseCopyFixture.h"

namespace {

// References contain no-break spaces, which would make a comparison with plainly typed text fail.
QString blanks(QString text) { return text.replace(QChar(0xA0), QLatin1Char(' ')); }

} // namespace

TEST_F(VerseCopyTest, EachFormatLabelsAndSeparatesTheVerses)
{
    const struct {
        int format;
        const char* text;
    } cases[] = {
        {1, "Gen 1:1 In the beginning God created.\nGen 1:2 And the earth was void.\nGen 1:3 Let there be light.\n"},
        {2, "Gen 1:1 \nIn the beginning God created.\nGen 1:2 \nAnd the earth was void.\nGen 1:3 \nLet there be "
            "light.\n"},
        {3, "Gen 1:1 - 1:3\n\n1  In the beginning God created.\n2  And the earth was void.\n3  Let there be light.\n"},
        {4, "Gen 1:1 - 1:3\n\n(1)  In the beginning God created.\n(2)  And the earth was void.\n(3)  Let there be "
            "light.\n"},
        {5, "Gen 1:1 In the beginning God created.\n2  And the earth was void.\n3  Let there be light.\n"},
        {7, "In the beginning God created.  (Gen 1:1)\nAnd the earth was void.  (Gen 1:2)\nLet there be light.  (Gen "
            "1:3)\n"},
    };
    auto dialog = open(1, 1, 1);
    ASSERT_NE(dialog, nullptr);
    // Three verses are needed to tell the formats apart: 3 and 4 put the whole range in a heading,
    // while 5 gives book and chapter at the first verse and bare numbers after it.
    extend(*dialog, 2);
    for (const auto& c : cases) {
        // Changing the format keeps the range, so one dialog serves all cases.
        dialog->formatRadioButtonClicked(c.format);
        EXPECT_EQ(blanks(dialog->getVerseTextForCopy()), QString::fromLatin1(c.text)) << "format " << c.format;
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("|")).toStdString();
}

TEST_F(VerseCopyTest, PreviewStopsAfterFiftyVersesButTheCopyHoldsThemAll)
{
    auto dialog = open(19, 119, 1);
    ASSERT_NE(dialog, nullptr);
    dialog->formatRadioButtonClicked(1);
    // From verse 1, 59 presses reach verse 60, ten beyond the preview's limit.
    extend(*dialog, 59);
    const QString preview = dialog->fillFormatText();
    EXPECT_TRUE(preview.contains(QStringLiteral("Psalm verse 50.")));
    EXPECT_FALSE(preview.contains(QStringLiteral("Psalm verse 51.")));
    // The dots tell the reader that verses were left out, so they must not appear in the copied
    // text.
    EXPECT_TRUE(preview.contains(QStringLiteral(". . .")));
    const QString copied = dialog->getVerseTextForCopy();
    EXPECT_TRUE(copied.contains(QStringLiteral("Psalm verse 60.")));
    EXPECT_FALSE(copied.contains(QStringLiteral(". . .")));
}
