#include "gui/GuiFixture.h"

#include <QClipboard>

namespace gui {

class CopyText : public GuiTest {};

// A click beside a verse, select all and copy: the chapter goes on the clipboard with each
// verse number as text, apart from the first word, in each translation compared; the
// footnote mark does not.
TEST_F(CopyText, SelectAllAndCopyKeepTheVerseNumbersAsText)
{
    struct Case {
        const char* module;
        const char* want;
    };
    const Case cases[] = {
        {"KJV", "6 (KJV) There was a man sent from God, whose name was John."},
        {"WEB", "6 (WEB) There was a man sent from God, whose name was John."},
    };
    start(QStringLiteral("1\tKJV\tWEB"), 43, 1, 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        MyBibleDictTextWidget* text = verseWidget(43, 1, 6, QString::fromLatin1(c.module));
        ASSERT_NE(text, nullptr);
        click(text, QPoint(2, text->height() / 2));
        QApplication::clipboard()->clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        settle();
        const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
        EXPECT_TRUE(lines.contains(QString::fromLatin1(c.want))) << lines.join(QLatin1Char('|')).toStdString();
    }
}

} // namespace gui
