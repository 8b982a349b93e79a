/*
 * Drives the verse-list window through its widgets and checks the category rows it shows: a taken
 * name is refused, icon and name stay within their bounds, and dividers follow a switch to day
 * mode. Categories come either from typing into the window's dialog or straight from the bookmark
 * database; the tests that store them directly do so before start(). Rows are then found by their
 * label text and judged by geometry or by rendered pixels.
 */
#include "gui/VerseListFixture.h"

#include "bookmark/MyBookmarkCategoryAddDialog.h"
#include "db/MyDictDbSQL.h"
#include "highlight/MyHighlight.h"
#include "uiutilandroid/EditText.h"

#include <QLabel>
#include <QLineEdit>

namespace gui {
namespace {

QString tr(const char* key) { return MyUtil::fordit2(QString::fromLatin1(key)); }

} // namespace

// The categories of the verse-list window as a user names them and reads them.
class VerseListPanelRows : public VerseListTest {
protected:
    /// Names a new category in the window's dialog and presses its OK button.
    void newCategory(QWidget* lists, const QString& name)
    {
        // An ASSERT here leaves only this helper, so the calling test runs on and has to check the
        // outcome itself. The dialog's closing is not awaited, because a refused name keeps it
        // open.
        click(button(tr("New_category"), lists));
        ASSERT_TRUE(QTest::qWaitFor([this] { return categoryDialog() != nullptr; }, 5000)) << "no category dialog";
        QWidget* box = find(QStringLiteral("nameTextField"));
        ASSERT_NE(box, nullptr);
        auto* field = box->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        click(field);
        QTest::keyClicks(field, name);
        click(find(QStringLiteral("okButton")));
        settle(300);
    }

    // Bypasses the dialog and files John 1 verses from verse 2 on, one entry per verse: 12 verses
    // give 1:2 to 1:13.
    static int storeCategory(const QString& name, const QString& icon, int verses)
    {
        auto db = MyHighlight::getBookmarkDb();
        const int item = db->setItem(0, name, -1);
        db->setItemProperty(item, db->setPropertyType(0, name, 6, icon, 0, QString(), -1));
        for (int v = 2; v < 2 + verses; ++v)
            db->setItemVerse(item, -1, 43, 1, v, v);
        return item;
    }

    /// The visible category row whose title starts so.
    QWidget* categoryRow(QWidget* lists, const QString& start)
    {
        // Climbs from each matching label to its enclosing row; a label with no such ancestor
        // below the list is passed over and the search goes on. Null means no row yet, which lets
        // callers poll.
        for (auto* l : lists->findChildren<TextLabel*>())
            if (l->isVisible() && l->text().startsWith(start))
                for (QWidget* w = l; w && w != lists; w = w->parentWidget())
                    if (w->objectName() == QLatin1String("expandable_layout"))
                        return w;
        return nullptr;
    }
};

// A second category of a taken name is refused with a message, also when it differs only in case
// or blanks; the list keeps one entry.
TEST_F(VerseListPanelRows, ATakenNameIsRefused)
{
    start(QStringLiteral("KJV"), 43, 1, 1);
    QWidget* lists = openVerseLists();
    ASSERT_NE(lists, nullptr) << "no verse lists";
    newCategory(lists, QStringLiteral("Faith"));
    // The closed dialog and the empty error list are the baseline: each refusal below must then
    // add exactly one error.
    ASSERT_TRUE(QTest::qWaitFor([this] { return categoryDialog() == nullptr; }, 5000)) << "the first is not stored";
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

    for (const QString& again : {QStringLiteral("Faith"), QStringLiteral("faith  "), QStringLiteral(" FAITH")}) {
        SCOPED_TRACE(again.toStdString());
        newCategory(lists, again);
        EXPECT_NE(categoryDialog(), nullptr) << "the dialog closed on a taken name";
        // Has to be an ASSERT, since the next line reads errors[0]. Clearing the list afterwards
        // lets the next spelling count from zero again.
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(tr("This_identification_already_exists_"))) << errors[0].toStdString();
        errors.clear();
        if (auto dialog = categoryDialog())
            tap(tr("Cancel"));
        settle(300);
        EXPECT_EQ(MyHighlight::getBookmarkDb()->getItems()->getRowCount(), 1);
    }
}

// A category's heart is drawn whole in its row, and a long name stops short of the count badge.
TEST_F(VerseListPanelRows, IconAndNameStayClearOfTheRowEdgesAndTheBadge)
{
    storeCategory(QStringLiteral("A verse list whose name keeps going on and on past the badge"),
                  QStringLiteral("favorite_red"), 12);
    start(QStringLiteral("KJV"), 43, 1, 1);
    QWidget* lists = openVerseLists();
    ASSERT_NE(lists, nullptr) << "no verse lists";
    QWidget* row = nullptr;
    // The predicate assigns row as it polls, so row is set once the wait succeeds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (row = categoryRow(lists, QStringLiteral("A verse list"))) != nullptr; }, 5000));
    shot(QStringLiteral("verse-list-category-row"));

    QWidget* icon = find(QStringLiteral("expandable_icon"), row);
    ASSERT_NE(icon, nullptr);
    // Grabs the icon widget alone, so the picture's outer pixels are the widget's own edges; red
    // touching them means the shape was clipped.
    const QImage picture = icon->grab().toImage();
    const auto red = [&](int x, int y) {
        const QColor c = picture.pixelColor(x, y);
        return c.red() > 180 && c.green() < 120 && c.blue() < 120;
    };
    int reds = 0;
    int onEdge = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (red(x, y)) {
                ++reds;
                if (x == 0 || y == 0 || x == picture.width() - 1 || y == picture.height() - 1)
                    ++onEdge;
            }
    // Without this minimum, an icon that drew nothing would pass the edge check with zero red
    // pixels.
    EXPECT_GT(reds, 50) << "no heart drawn";
    EXPECT_EQ(onEdge, 0) << "the heart is cut at the icon's edges";

    auto* badge = row->findChild<QLabel*>(QStringLiteral("badge"));
    ASSERT_NE(badge, nullptr);
    ASSERT_TRUE(badge->isVisible());
    // Badge and labels are both mapped into the row's coordinates, as rectangles relative to
    // different parents could not be compared.
    const QRect badgeBox(badge->mapTo(row, QPoint(0, 0)), badge->size());
    for (auto* label : row->findChildren<TextLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        const QRect text = label->contentsRect().translated(label->mapTo(row, QPoint(0, 0)));
        EXPECT_FALSE(text.intersects(badgeBox)) << "the name runs under the badge";
    }
}

// Night mode turned off while the window shows: the rows' dividers are light again at once.
TEST_F(VerseListPanelRows, DividersTakeTheDayColoursAgain)
{
    // Set before start() so that the window is first built in night colours.
    setting(QStringLiteral("NIGHTMODE"), QStringLiteral("Y"));
    storeCategory(QStringLiteral("Comfort"), QStringLiteral("default_black"), 1);
    storeCategory(QStringLiteral("Hope"), QStringLiteral("default_black"), 1);
    start();
    QWidget* lists = openVerseLists();
    ASSERT_NE(lists, nullptr);
    // Makes sure there are dividers to judge before the mode changes.
    ASSERT_FALSE(shownDividers(lists).isEmpty());
    tap(QStringLiteral("Night mode: ") + tr("Turn_off"));
    settle(300);
    shot(QStringLiteral("verse-lists-day-again"));
    expectLightDividers(find(QStringLiteral("MyBookmarkPanel"), window()));
}

} // namespace gui
