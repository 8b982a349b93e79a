/*
 * Checks a set of static helpers for texts, colours, files, painting, plain maps, audio commands
 * and trees of text spans. The file test is one long sequence in a temporary folder, where later
 * steps rely on the files that earlier ones wrote, moved or deleted. The span tests build small
 * trees with the helpers in the unnamed namespace and then check lengths and range lookups, where
 * positions run through the whole tree in order.
 */
#include "TestPrinters.h"

#include "support/FakeNativeServices.h"
#include "uiutilandroid/ImageView.h"
#include "uiutilandroid/TextSpan.h"
#include "uiutilandroid/TextView.h"
#include "uiutilandroid/EmbeddedSpan.h"
#include "util/LegacyExtensions.h"
#include "util/MyException.h"
#include "util/MyReturnInteger.h"
#include "util/MyVector.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(LegacyExtensions, Texts)
{
    // Only the sign of the result is checked, so the size of the difference is left open.
    EXPECT_EQ(LegacyExtensions::compareToIgnoreCase("abc", "ABD") < 0, true);
    EXPECT_EQ(LegacyExtensions::compareToIgnoreCase("ABC", "abc"), 0);
    EXPECT_FALSE(LegacyExtensions::equalsIgnoreCase("abc", QString()));
    EXPECT_TRUE(LegacyExtensions::equalsIgnoreCase("ABC", "abc"));
    EXPECT_TRUE(LegacyExtensions::equalsIgnoreCase("", ""));
    EXPECT_EQ(LegacyExtensions::unicode("A"), 65);
    EXPECT_THROW(LegacyExtensions::unicode(""), std::out_of_range);
    EXPECT_EQ(LegacyExtensions::unicodeAt("ab", 1), 98);
    EXPECT_THROW(LegacyExtensions::unicodeAt("ab", 2), std::out_of_range);
    EXPECT_EQ(LegacyExtensions::charAt("ab", 1), "b");
    EXPECT_THROW(LegacyExtensions::charAt("ab", -1), std::out_of_range);
    EXPECT_EQ(LegacyExtensions::valueOf(-12), "-12");
    EXPECT_TRUE(LegacyExtensions::isUpperCase("ABC 1"));
    EXPECT_TRUE(LegacyExtensions::isUpperCase("123"));
    EXPECT_FALSE(LegacyExtensions::isUpperCase("AbC"));
    // The letter é is U+00E9, which takes the two bytes C3 A9 in UTF-8.
    EXPECT_EQ(LegacyExtensions::getBytes(QString::fromUtf8("é")), QByteArray("\xc3\xa9"));
}

TEST(LegacyExtensions, IntegersAndColours)
{
    EXPECT_EQ(LegacyExtensions::toChar(65), "A");
    // Code points above 0xFFFF do not fit one QChar, so 0x1F600 becomes a surrogate pair and the
    // size is 2.
    EXPECT_EQ(LegacyExtensions::toChar(0x1F600).size(), 2);
    EXPECT_EQ(LegacyExtensions::toHexString(255), "ff");
    EXPECT_EQ(LegacyExtensions::toHexString(0), "0");

    // toColor reads a zero alpha byte as "no alpha given" and makes the colour opaque, while
    // toColorWithAlpha keeps the zero and gives a fully transparent red. An alpha other than zero,
    // such as 0x80, passes through toColor unchanged.
    EXPECT_EQ(LegacyExtensions::toColor(0x00FF0000u).rgba(), 0xFFFF0000u);
    EXPECT_EQ(LegacyExtensions::toColorWithAlpha(0x00FF0000u).alpha(), 0);
    EXPECT_EQ(LegacyExtensions::toColorWithAlpha(0x00FF0000u).red(), 255);
    EXPECT_EQ(LegacyExtensions::toColor(0x80FF0000u).alpha(), 0x80);

    // Only the low eight bits of a component are kept: 300 - 256 = 44, which then moves to the red
    // position. The alpha byte stays 0, unlike in argb, where the caller gives it.
    EXPECT_EQ(LegacyExtensions::rgb(300, 0, 0), 44u << 16);
    EXPECT_EQ(LegacyExtensions::argb(0x80, 1, 2, 3), 0x80010203u);
    EXPECT_EQ(LegacyExtensions::red(0x80123456u), 0x12);
    EXPECT_EQ(LegacyExtensions::green(0x80123456u), 0x34);
    EXPECT_EQ(LegacyExtensions::blue(0x80123456u), 0x56);
    EXPECT_EQ(LegacyExtensions::toInt(QColor(1, 2, 3, 4)), 0x04010203u);

    // 0x82 is 130, so the mid grey 100 gains 30 percent. The light grey 200 goes the other way in
    // darkerOrBrighter, down to 0xB9, which is 185.
    EXPECT_EQ(LegacyExtensions::brighter(QColor(100, 100, 100)).rgba(), 0xFF828282u);
    EXPECT_EQ(LegacyExtensions::darkerOrBrighter(QColor(200, 200, 200)).rgba(), 0xFFB9B9B9u);
}

TEST(LegacyExtensions, ParseColor)
{
    // In the short form each digit is doubled, so a, b, c become AA, BB, CC. With three or six
    // digits the alpha is FF; eight digits bring their own alpha in front.
    EXPECT_EQ(LegacyExtensions::parseColor("#abc"), 0xFFAABBCCu);
    EXPECT_EQ(LegacyExtensions::parseColor("#80FF0000"), 0x80FF0000u);
    EXPECT_EQ(LegacyExtensions::parseColor("#123456"), 0xFF123456u);
    const struct {
        const char* text;
        const char* message;
    } unknown[] = {{"red", "Unknown color"}, {"#12345", "Unknown color"}, {"#1234567890", "Unknown color"}};
    // The message is compared too, which EXPECT_THROW cannot do. ADD_FAILURE reports a text that
    // was accepted by mistake and lets the loop go on.
    for (const auto& c : unknown) {
        try {
            LegacyExtensions::parseColor(c.text);
            ADD_FAILURE() << c.text;
        } catch (const MyException& e) {
            EXPECT_EQ(e.message(), c.message) << c.text;
        }
    }
    // These two have a valid length but no valid hex digits; a minus sign does not count as one.
    // The empty text fails with a different type, std::out_of_range, so a handler for MyException
    // does not catch it.
    EXPECT_THROW(LegacyExtensions::parseColor("#zzzzzz"), MyException);
    EXPECT_THROW(LegacyExtensions::parseColor("#-12345"), MyException);
    EXPECT_THROW(LegacyExtensions::parseColor("#"), MyException);
    EXPECT_THROW(LegacyExtensions::parseColor(""), std::out_of_range);
}

TEST(LegacyExtensions, Files)
{
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/a/b";
    const QString file = dir + "/f.txt";
    EXPECT_FALSE(LegacyExtensions::existsLegacy(dir));
    EXPECT_TRUE(LegacyExtensions::deleteLegacy(file)); // missing: nothing happens
    EXPECT_EQ(LegacyExtensions::lastModifiedLegacy(file), 0);
    EXPECT_TRUE(LegacyExtensions::mkdirs(dir));
    EXPECT_TRUE(LegacyExtensions::existsLegacy(dir));
    EXPECT_TRUE(LegacyExtensions::isDirectory(dir));

    {
        auto f = LegacyExtensions::open(file);
        // Five of the eleven characters are written, so the file holds "hello". The inner block
        // ends the life of the handle before the checks that look at the file by its path.
        LegacyExtensions::write(*f, "hello world", 5);
    }
    EXPECT_FALSE(LegacyExtensions::isDirectory(file));
    EXPECT_GT(LegacyExtensions::lastModifiedLegacy(file), 0);
    EXPECT_GT(LegacyExtensions::lastModifiedLegacy(dir), 0);
    EXPECT_EQ(LegacyExtensions::list(dir), QStringList{"f.txt"});
    EXPECT_EQ(LegacyExtensions::listFiles(tmp.path() + "/a"), QStringList{tmp.path() + "/a/b"});
    EXPECT_THROW(LegacyExtensions::list(file), MyException);

    // A non-empty folder cannot be deleted.
    EXPECT_THROW(LegacyExtensions::deleteLegacy(dir), MyException);

    const QString moved = tmp.path() + "/g.txt";
    EXPECT_TRUE(LegacyExtensions::renameTo(file, moved));
    EXPECT_FALSE(LegacyExtensions::existsLegacy(file));
    // The first rename took the source away, so a second one has nothing to move and throws.
    EXPECT_THROW(LegacyExtensions::renameTo(file, moved), MyException);

    auto r = LegacyExtensions::open(moved, "r");
    QByteArray buffer(3, '\0');
    // The file has five bytes. The first read takes three, the second asks for ten and gets the
    // remaining two, and a read at the end answers 0. After the short read only the first two
    // bytes of the buffer are checked, so callers must go by the returned count.
    EXPECT_EQ(LegacyExtensions::readLegacy(*r, buffer, 3), 3);
    EXPECT_EQ(buffer, "hel");
    EXPECT_EQ(LegacyExtensions::readLegacy(*r, buffer, 10), 2);
    EXPECT_TRUE(buffer.startsWith("lo"));
    EXPECT_EQ(LegacyExtensions::readLegacy(*r, buffer, 10), 0);
    // Releases the reading handle before the same file is opened again and emptied.
    r.reset();

    // "rw" empties an existing file and creates a missing one; "r" needs one.
    EXPECT_EQ(LegacyExtensions::open(moved)->size(), 0);
    EXPECT_THROW(LegacyExtensions::open(tmp.path() + "/none", "r"), MyException);
    EXPECT_TRUE(LegacyExtensions::existsLegacy(moved));

    // The folder can go now because the rename moved its only file out; the same call threw while
    // f.txt was still inside.
    EXPECT_TRUE(LegacyExtensions::deleteLegacy(dir));
    EXPECT_FALSE(LegacyExtensions::existsLegacy(dir));
    EXPECT_TRUE(LegacyExtensions::deleteLegacy(moved));
    EXPECT_FALSE(LegacyExtensions::existsLegacy(moved));

    // A dangling link still exists as a link.
    const QString link = tmp.path() + "/link";
    // The target does not exist, and a check that follows the link, as QFile::exists does, would
    // answer false. existsLegacy has to look at the link itself, otherwise deleteLegacy could take
    // it for missing and leave it behind.
    ASSERT_TRUE(QFile::link(tmp.path() + "/nowhere", link));
    EXPECT_TRUE(LegacyExtensions::existsLegacy(link));
    EXPECT_TRUE(LegacyExtensions::deleteLegacy(link));
    EXPECT_FALSE(LegacyExtensions::existsLegacy(link));
}

TEST(LegacyExtensions, Drawing)
{
    const QRectF r(0, 0, 10, 10);
    // Shared edges count as inside, so a rectangle contains itself. The third case reaches 8 + 3 =
    // 11, past the edge at 10, and the fourth starts left of 0.
    EXPECT_TRUE(LegacyExtensions::containsRect(r, r));
    EXPECT_TRUE(LegacyExtensions::containsRect(r, QRectF(2, 2, 3, 3)));
    EXPECT_FALSE(LegacyExtensions::containsRect(r, QRectF(8, 8, 3, 3)));
    EXPECT_FALSE(LegacyExtensions::containsRect(r, QRectF(-1, 0, 3, 3)));

    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter canvas(&image);
    const QTransform before = canvas.transform();
    LegacyExtensions::rotateLegacy(canvas, 0, 5, 5);
    EXPECT_EQ(canvas.transform(), before);
    LegacyExtensions::rotateLegacy(canvas, 1, 5, 5);
    EXPECT_NE(canvas.transform(), before);
    // The rotation is about (5, 5): that point stays.
    EXPECT_NEAR(canvas.transform().map(QPointF(5, 5)).x(), 5.0, 1e-9);
    // Without this reset the line below would be drawn rotated by one degree.
    canvas.setTransform(before);

    QPen pen(Qt::black);
    LegacyExtensions::setStrokeWidth(pen, 3);
    LegacyExtensions::setStrokeCap(pen, Qt::RoundCap);
    LegacyExtensions::setStrokeJoin(pen, Qt::BevelJoin);
    EXPECT_DOUBLE_EQ(pen.widthF(), 3.0);
    EXPECT_EQ(pen.capStyle(), Qt::RoundCap);
    EXPECT_EQ(pen.joinStyle(), Qt::BevelJoin);
    LegacyExtensions::setAntiAlias(canvas, true);
    EXPECT_TRUE(canvas.testRenderHint(QPainter::Antialiasing));
    // With width 3 the line covers y from 8.5 to 11.5, so pixel row 10 is fully inside and is pure
    // black even with antialiasing. Row 2 is far enough away to stay white.
    LegacyExtensions::drawLineLegacy(canvas, 0, 10, 19, 10, pen);
    canvas.end();
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(10, 2), QColor(Qt::white));
}

TEST(LegacyExtensions, PutOnAPlainMap)
{
    QHash<QString, int> map;
    LegacyExtensions::put(map, QString("a"), 1);
    LegacyExtensions::put(map, QString("a"), 2);
    EXPECT_EQ(map.value("a"), 2);
}

TEST(LegacyExtensions, AudioPlayerCommands)
{
    // The player gets this table by address, so the table is declared first and outlives it.
    const QHash<QString, qint64> durations{{"a.mp3", 10'000}};
    FakeAudioPlayer player(&durations);
    ASSERT_TRUE(player.setSource("a.mp3"));
    bool started = false;
    auto run = [&]() -> QCoro::Task<> {
        co_await LegacyExtensions::start(player);
        co_await LegacyExtensions::seekTo(player, 4000);
        started = true;
    }();
    // No event loop runs between the call and this check, so both commands must finish without
    // waiting for the flag to be set here.
    EXPECT_TRUE(started);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(player.position(), 4000);
}

namespace {

using SpanPtr = LegacyExtensions::SpanPtr;

std::shared_ptr<TextSpan> span(const QString& text, QList<SpanPtr> children = {})
{
    auto s = std::make_shared<TextSpan>(text);
    s->children = std::move(children);
    return s;
}

SpanPtr embedded(std::shared_ptr<View> view) { return std::make_shared<EmbeddedSpan>(std::move(view)); }

std::shared_ptr<TextView> textControl(const QString& text)
{
    auto v = std::make_shared<TextView>();
    v->setText(text);
    return v;
}

} // namespace

TEST(LegacyExtensions, SpanLengthCountsTextAndEmbeddedTextControls)
{
    // Styled text is set with setTextSpanned instead of setText, to show that both kinds of text
    // control count the same.
    auto rich = std::make_shared<TextView>();
    rich->setTextSpanned(span(QStringLiteral("long styled text")));
    struct Case {
        const char* name;
        SpanPtr tree;
        int length;
    };
    // A text control counts as one position, however long its own text is: "ab" + "cd" + control
    // is 2 + 2 + 1 = 5. An image control adds nothing, which gives 4. The nested case adds up the
    // text of all levels: 1 + 2 + 1 + 1 = 5.
    const Case cases[] = {
        {"text, child, text control", span("ab", {span("cd"), embedded(textControl("xyz"))}), 5},
        {"text, child, image control", span("ab", {span("cd"), embedded(std::make_shared<ImageView>())}), 4},
        {"rich text control counts one", span("ab", {embedded(rich)}), 3},
        {"nested children", span("", {span("a", {span("bc", {span("d")})}), span("e")}), 5},
        {"embedded root", embedded(textControl("xyz")), 1},
        {"empty", span(""), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LegacyExtensions::length(c.tree), c.length) << c.name;
}

TEST(LegacyExtensions, GetSpansFindsTheSpansOfARange)
{
    // The positions are ab 0 to 2, cd 2 to 4, the empty span at 4, and ef 4 to 6. A span that ends
    // where the range starts is left out, which is why cd is missing from the range 4 to 5.
    const auto ab = span("ab");
    const auto cd = span("cd");
    const auto empty = span("");
    const auto ef = span("ef");
    const auto root = span("", {ab, cd, empty, ef});
    const auto spansOf = [&](std::optional<int> start, std::optional<int> end) {
        MyVector<SpanPtr> found;
        LegacyExtensions::getSpans(root, start, end, nullptr, &found);
        return found.list;
    };
    // The empty root and the first text both start at 0.
    EXPECT_EQ(spansOf(0, 1), (QList<SpanPtr>{root, ab}));
    EXPECT_EQ(spansOf(1, 3), (QList<SpanPtr>{ab, cd}));
    // An empty span at the start of the range counts as inside it.
    EXPECT_EQ(spansOf(4, 5), (QList<SpanPtr>{empty, ef}));
    EXPECT_EQ(spansOf(6, 7), QList<SpanPtr>{});

    // The walk stops once it has passed the end.
    MyReturnInteger count;
    // The count is the text position the walk has reached, not the number of spans. For the range
    // 0 to 1 it stops after ab, at 2; without limits it goes through 2 + 2 + 0 + 2 = 6, although
    // the tree has five spans. The preset 99 shows that the old value is overwritten.
    count.value = 99;
    LegacyExtensions::getSpans(root, 0, 1, &count, nullptr);
    EXPECT_EQ(count.value, 2);
    LegacyExtensions::getSpans(root, std::nullopt, std::nullopt, &count, nullptr);
    EXPECT_EQ(count.value, 6);
}

TEST(LegacyExtensions, GetSpansHandsOutTheTextOfEmbeddedControls)
{
    auto rich = std::make_shared<TextView>();
    const SpanPtr richSpan = span("styled");
    rich->setTextSpanned(richSpan);
    // The text "a" takes position 0 and the controls take 1 and 2, so the range 1 to 3 finds both
    // controls but not the root. For the rich control the very span that was set on it comes back,
    // not a copy.
    const auto root = span("a", {embedded(textControl("xyz")), embedded(rich)});
    MyVector<SpanPtr> found;
    LegacyExtensions::getSpans(root, 1, 3, nullptr, &found);
    ASSERT_EQ(found.size(), 2);
    // A plain control is handed out as a new span of its text.
    const auto* plain = dynamic_cast<const TextSpan*>(found.elementAt(0).get());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->text, QStringLiteral("xyz"));
    EXPECT_EQ(found.elementAt(1), richSpan);
}
