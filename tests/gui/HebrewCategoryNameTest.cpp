#include "gui/VerseListFixture.h"

#include "db/MyDictDbSQL.h"
#include "highlight/MyHighlight.h"

#include <QComboBox>

namespace gui {

// A category named in Hebrew reads as the others in the add-verse dialog's drop-down: its name
// first, then its count, from left to right.
TEST_F(VerseListTest, AHebrewCategoryNameKeepsItsLineLeftToRight)
{
    start(QStringLiteral("KJV"), 43, 1, 1);
    MyHighlight::getBookmarkDb()->setItem(0, QString::fromUtf8("תהלים"), -1);
    clickText(verseWidget(43, 1, 2), QString(QChar::ObjectReplacementCharacter));
    tap(MyUtil::fordit2(QStringLiteral("Verse_list")) + QStringLiteral(" - ") +
        MyUtil::fordit2(QStringLiteral("Add_verse")) + QStringLiteral("/") + MyUtil::fordit2(QStringLiteral("Delete")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return find(QStringLiteral("categoryComboBox")) != nullptr; }, 5000))
        << "no verse-list dialog";
    auto* box = find<QComboBox>(QStringLiteral("comboBox"), find(QStringLiteral("categoryComboBox")));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 1);
    const QString line = box->itemText(0);
    EXPECT_TRUE(line.contains(QString::fromUtf8("תהלים"))) << line.toStdString();
    EXPECT_FALSE(line.isRightToLeft()) << "the line reads right to left: " << line.toStdString();
    shot(QStringLiteral("hebrew-category"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace gui
