// The search analyzer's rows as a user sees them: counts beside the titles, never over them.

#include "gui/GuiFixture.h"

#include <QLabel>
#include <QLineEdit>

namespace gui {

class AnalyzerRows : public GuiTest { };

TEST_F(AnalyzerRows, CountBadgesStayClearOfTheTitles)
{
    start();
    QLineEdit* field = searchByKeys();
    ASSERT_NE(field, nullptr) << "Ctrl+F put the keys in no text field";
    QTest::keyClicks(field, QStringLiteral("word"));
    QTest::keyClick(field, Qt::Key_Return);
    settle(1000);
    // The analyzer's row of the Bible is the last row that names it.
    tapLast(QStringLiteral("KJV"));
    settle(1000);
    shot(QStringLiteral("analyzer-rows"));

    int badges = 0;
    for (auto* badge : window()->findChildren<QLabel*>(QStringLiteral("badge"))) {
        if (!badge->isVisible())
            continue;
        ++badges;
        QWidget* row = badge->parentWidget();
        const QRect box(badge->mapTo(window(), QPoint(0, 0)), badge->size());
        for (auto* label : row->findChildren<TextLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            const QRect text = label->contentsRect().translated(label->mapTo(window(), QPoint(0, 0)));
            EXPECT_FALSE(text.intersects(box))
                << label->text().toStdString() << " runs under " << badge->text().toStdString();
        }
    }
    EXPECT_GT(badges, 1) << "no analyzer rows with counts";
}

} // namespace gui
