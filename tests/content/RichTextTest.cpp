/*
 * Feeds text, references, titles and line breaks piece by piece into a RichText and compares the
 * HTML and plain text that come out. Blanks and breaks are settled across the borders of the
 * pieces, so finish is called after the last one, before the result is read.
 */
#include "ContentFixtures.h"

#include "content/RichText.h"

#include <gtest/gtest.h>

using content::RichText;

TEST(RichText, BlanksAndBreaksAreNormalised)
{
    RichText text;
    text.addLineBreak();  // nothing to break yet
    text.addText(QStringLiteral("  Plural\tof \n "));
    // The shown text keeps its zero and loses its outer blanks; the link takes the second
    // argument.
    text.addStrongRef(QStringLiteral(" H0433 "), QStringLiteral("H433"));
    text.addText(QStringLiteral("; "));
    text.addText(QStringLiteral(" gods"), false, true);
    // Three breaks in a row shrink to two, which is one empty line.
    text.addLineBreak();
    text.addLineBreak();
    text.addLineBreak();
    text.addText(QStringLiteral(" see "));
    text.addBibleRef(QStringLiteral("Gen 1:1"), QStringLiteral("1.1.1"));
    text.addTitle(QStringLiteral(" Chapter  1 "));
    // A title already stands on its own line, so this break adds nothing.
    text.addLineBreak();
    text.addText(QStringLiteral("x<y & z "));
    text.addLineBreak();
    text.finish();
    EXPECT_EQ(text.toHtml(), QStringLiteral("Plural of <a href=\"#sH433\">H0433</a>; <i>gods</i><br><br>see "
                                            "<a href=\"#b1.1.1\">Gen 1:1</a><title>Chapter 1</title>x&lt;y &amp; z"));
    // Plain text writes "&&" for a break, leaves "<" and "&" unescaped and drops the styles.
    EXPECT_EQ(text.toPlainText(), QStringLiteral("Plural of H0433; gods&&&&see Gen 1:1&&Chapter 1&&x<y & z"));
}

TEST(RichText, StylesOfARun)
{
    RichText text;
    text.addText(QStringLiteral("a"), true);
    text.addText(QStringLiteral("b"), true);
    text.addText(QStringLiteral("e"), true, false, true);
    text.addText(QStringLiteral(" plain "));
    text.finish();
    // "a" and "b" share a style and merge into one run, so four calls would give three segments if
    // counted by style: bold, bold superscript and plain.
    ASSERT_EQ(text.segments().size(), 3);
    EXPECT_EQ(text.toHtml(), QStringLiteral("<b>ab</b><b><sup>e</sup></b> plain"));
    RichText empty;
    empty.addText(QStringLiteral(" \n "));
    empty.addLineBreak();
    empty.finish();
    EXPECT_TRUE(empty.isEmpty());
}
