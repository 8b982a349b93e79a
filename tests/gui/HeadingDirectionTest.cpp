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
