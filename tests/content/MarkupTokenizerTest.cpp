/*
 * Checks how markup is cut into text and tag tokens and how entities are decoded. The helper shape
 * flattens a token list into short strings so that a table of odd inputs can be compared as lists,
 * while attributes are read from the tokens themselves. Input that forms no proper tag or known
 * entity is expected back as plain text, not dropped.
 */
#include "ContentFixtures.h"

#include "content/MarkupTokenizer.h"

#include <gtest/gtest.h>

using content::MarkupToken;
using content::MarkupTokenizer;

namespace {

// Each token as a short text: text in quotes, tags as <name>, </name> or <name/>.
QStringList shape(const QString& markup)
{
    // Attributes leave no trace in the result, so the tables built on this compare kinds, names
    // and text but not attribute values.
    QStringList out;
    for (const MarkupToken& token : MarkupTokenizer::tokenize(markup)) {
        switch (token.kind) {
        case MarkupToken::Kind::Text:
            out.append(u'"' + token.text + u'"');
            break;
        case MarkupToken::Kind::Start:
            out.append(u'<' + token.name + u'>');
            break;
        case MarkupToken::Kind::End:
            out.append(QStringLiteral("</") + token.name + u'>');
            break;
        case MarkupToken::Kind::Empty:
            out.append(u'<' + token.name + QStringLiteral("/>"));
            break;
        }
    }
    return out;
}

} // namespace

TEST(MarkupTokenizer, TagsTextAndAttributes)
{
    const auto tokens = MarkupTokenizer::tokenize(
        QStringLiteral("In <w lemma=\"strong:H7225\" morph='x &amp; y'>the</w><lb/>end"));
    // Asserted, since the checks below index up to 5: text, start w, text, end w, empty lb, text.
    ASSERT_EQ(tokens.size(), 6);
    EXPECT_EQ(tokens[1].name, QStringLiteral("w"));
    EXPECT_TRUE(tokens[1].opens());
    EXPECT_EQ(tokens[1].attribute(u"lemma"), QStringLiteral("strong:H7225"));
    EXPECT_EQ(tokens[1].attribute(u"morph"), QStringLiteral("x & y"));
    EXPECT_TRUE(tokens[1].hasAttribute(u"morph"));
    EXPECT_FALSE(tokens[1].hasAttribute(u"gloss"));
    // An empty and a null QString compare equal, so hasAttribute is what tells a missing attribute
    // from an empty one.
    EXPECT_EQ(tokens[1].attribute(u"gloss"), QString());
    EXPECT_TRUE(tokens[3].closes());
    EXPECT_TRUE(tokens[4].isEmpty());
    EXPECT_EQ(tokens[5].text, QStringLiteral("end"));
}

// Exports are fragments of larger documents: nothing in them may stop the reading.
TEST(MarkupTokenizer, DamagedFragments)
{
    struct Case {
        const char* markup;
        QStringList shape;
    };
    // A tag with no closing bracket falls back to text together with what follows it. Comments,
    // processing instructions and doctypes vanish, and the text around them joins into one token,
    // "abcd".
    const Case cases[] = {
        {"a < b", {"\"a < b\""}},
        {"x<w lemma=\"open>y", {"\"x<w lemma=\"open>y\""}},
        {"</q>tail<q", {"</q>", "\"tail<q\""}},
        {"a<!-- c -->b<?pi x?>c<!DOCTYPE x>d", {"\"abcd\""}},
        {"<br>", {"<br>"}},
        {"<l level=2 sID=x/>", {"<l/>"}},
        {"<1x>", {"\"<1x>\""}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shape(QString::fromUtf8(c.markup)), c.shape) << c.markup;
}

TEST(MarkupTokenizer, Entities)
{
    struct Case {
        const char* text;
        const char* decoded;
    };
    // Decimal 1488 is hexadecimal 5D0, so both number forms are covered. A lone surrogate (D800),
    // the number 0 and unknown names stay as written.
    const Case cases[] = {
        {"&lt;a&gt; &amp; &quot;b&quot; &apos;c&apos;", "<a> & \"b\" 'c'"},
        {"&#1488;&#x5D1;", "\u05D0\u05D1"},
        {"&nbsp;", "\u00A0"},
        {"&unknown; &#xD800; &#0; & alone;", "&unknown; &#xD800; &#0; & alone;"},
        {"&ampersand without end", "&ampersand without end"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MarkupTokenizer::decodeEntities(QString::fromUtf8(c.text)), QString::fromUtf8(c.decoded)) << c.text;
}
