#include "gui/GuiFixture.h"

namespace gui {

class Headings : public GuiTest {};

// A stanza heading that starts with a Hebrew letter reads left to right in an English Bible.
TEST_F(Headings, AHebrewLetterFirstKeepsTheEnglishHeadingLeftToRight)
{
    start(QStringLiteral("KJV"), 19, 119, 105);
    MyBibleDictTextWidget* w = nullptr;
    for (auto* t : window()->findChildren<MyBibleDictTextWidget*>())
        if (t->isVisible() && t->plainText().contains(QStringLiteral("NUN.")))
            w = t;
    ASSERT_NE(w, nullptr);
    shot(QStringLiteral("psalm119-nun"));
    const QString text = w->plainText();
    const QRect letter = w->characterRect(int(text.indexOf(QChar(0x05E0))));
    const QRect name = w->characterRect(int(text.indexOf(QStringLiteral("NUN."))));
    ASSERT_FALSE(letter.isEmpty());
    EXPECT_LT(letter.left(), name.left());
    EXPECT_LT(letter.left(), w->width() / 4);
}

} // namespace gui

namespace gui {

class ChapterHeadings : public GuiTest {
protected:
    QString verseText(int book, int chapter, int number, const char* module)
    {
        MyBibleDictTextWidget* w = verseWidget(book, chapter, number, QString::fromLatin1(module));
        return w ? w->plainText() : QStringLiteral("<no verse>");
    }
};

// One translation under another: the first gives the book, chapter and stanza headings, once a verse.
TEST_F(ChapterHeadings, ComparedTranslationsKeepTheFirstOnesHeadings)
{
    start(QStringLiteral("1\tKJV\tWEB"), 19, 119, 1);
    shot(QStringLiteral("compare-headings"));
    EXPECT_TRUE(verseText(19, 119, 1, "KJV").contains(QString::fromUtf8("א ALEPH."))) << verseText(19, 119, 1, "KJV").toStdString();
    EXPECT_FALSE(verseText(19, 119, 1, "WEB").contains(QStringLiteral("119"))) << "the heading twice";
}

// A Spanish Bible compared first gives its book and chapter heading in Spanish; the English one
// under it adds no heading of its own.
TEST_F(ChapterHeadings, ASpanishBibleComparedFirstHeadsTheChapterInSpanish)
{
    start(QStringLiteral("1\tRV1909\tKJV"), 43, 1, 1);
    shot(QStringLiteral("compare-headings-es"));
    const QString rv = verseText(43, 1, 1, "RV1909");
    EXPECT_TRUE(rv.contains(QStringLiteral("Juan 1"))) << rv.toStdString();
    EXPECT_FALSE(rv.contains(QStringLiteral("John"))) << rv.toStdString();
    EXPECT_FALSE(verseText(43, 1, 1, "KJV").contains(QStringLiteral("John 1")));
}

// A Spanish Bible read alone with English menus names its chapter in Spanish, as its titles do.
TEST_F(ChapterHeadings, ASpanishBibleNamesItsChapterInSpanish)
{
    start(QStringLiteral("RV1909"), 43, 1, 1);
    const QString rv = verseText(43, 1, 1, "RV1909");
    EXPECT_TRUE(rv.contains(QStringLiteral("Juan 1"))) << rv.toStdString();
    EXPECT_FALSE(rv.contains(QStringLiteral("John"))) << rv.toStdString();
}

} // namespace gui
