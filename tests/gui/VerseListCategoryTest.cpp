#include "gui/VerseListFixture.h"

#include "bookmark/MyBookmarkCategoryAddDialog.h"
#include "db/MyDictDbSQL.h"
#include "highlight/MyHighlight.h"
#include "textstyle/MyDocumentSpan.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/ComboBox.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace gui {
namespace {

QString tr(const char* key) { return MyUtil::fordit2(QString::fromLatin1(key)); }

} // namespace

// Categories of verse lists as a user makes, reads and deletes them beside the Bible text.
class VerseListCategories : public VerseListTest {
protected:
    /// The texts of the visible labels of the top layer.
    QStringList topLabels()
    {
        QStringList texts;
        if (top())
            for (auto* l : top()->findChildren<TextLabel*>())
                if (l->isVisible())
                    texts << l->text().trimmed();
        return texts;
    }

    /// Clicks the visible row text of a list that reads `text`.
    void clickRowWith(QWidget* root, const QString& text)
    {
        for (auto* l : root->findChildren<TextLabel*>())
            if (l->isVisible() && l->text().trimmed() == text)
                return click(l);
        for (auto* w : root->findChildren<MyBibleDictTextWidget*>())
            if (w->isVisible() && w->plainText().trimmed() == text)
                return click(w);
        ADD_FAILURE() << "no row reads " << text.toStdString();
    }

    /// Category marks (icons) and background colours drawn in a verse of John 1.
    std::pair<int, int> looks(int number)
    {
        MyBibleDictTextWidget* w = verseWidget(43, 1, number);
        if (!w)
            return {-1, -1};
        int icons = 0;
        int backgrounds = 0;
        const auto doc = w->getBibleDictText()->getMyDocument();
        for (const auto& r : doc->mySpanV)
            icons += r.key == QLatin1String("SOURCEOBJ");
        for (const auto& span : doc->textSpanList)
            backgrounds += span && span->background.has_value();
        return {icons, backgrounds};
    }

    void deleteTheOnlyCategory(bool fromWindow);

    /// A verse-list category with a star and a background colour holding John 1:2.
    static int storeCategoryWithLook(const QString& name)
    {
        auto db = MyHighlight::getBookmarkDb();
        const int item = db->setItem(0, name, -1);
        db->setItemProperty(item, db->setPropertyType(0, name, 6, QStringLiteral("star_red"), 1,
                                                      QStringLiteral("#ffd54f"), -1));
        db->setItemVerse(item, -1, 43, 1, 2, 2);
        return item;
    }
};

// The new-category dialog shows its icon button as a button, names the icons in words, fits its
// style names and shows an unchosen colour as no colour, by day and by night.
TEST_F(VerseListCategories, TheNewCategoryDialogReadsAsItMeans)
{
    start(QStringLiteral("KJV"), 43, 1, 1);
    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night) {
            tap(QStringLiteral("Night mode: Turn on"));
            settle(300);
        }
        QWidget* lists = openVerseLists();
        ASSERT_NE(lists, nullptr) << "no verse lists";
        click(button(tr("New_category"), lists));
        ASSERT_TRUE(QTest::qWaitFor([this] { return categoryDialog() != nullptr; }, 5000)) << "no category dialog";
        auto dialog = categoryDialog();

        QWidget* icon = find(QStringLiteral("iconButton"));
        ASSERT_NE(icon, nullptr);
        // The blank picture alone drew nothing: a frame shows the button.
        EXPECT_GT(contrastTo(inWindowShot(icon), dominantColour(inWindowShot(icon))), 40)
            << "the icon button is not seen";
        shot(QStringLiteral("category-dialog-") + (night ? QStringLiteral("night") : QStringLiteral("day")));

        // Every style name fits its box.
        auto* styles = find<QComboBox>(QStringLiteral("comboBox"), find(QStringLiteral("styleComboBox")));
        ASSERT_NE(styles, nullptr);
        for (int i = 0; i < styles->count(); ++i)
            EXPECT_LE(styles->fontMetrics().horizontalAdvance(styles->itemText(i)) + 20, styles->width())
                << styles->itemText(i).toStdString() << " is cut";

        // A colour style with no colour chosen shows an empty swatch, not a black one.
        styles->setFocus();
        QTest::keyClick(styles, Qt::Key_Down);
        settle();
        ASSERT_EQ(dialog->styleComboBox->getSelectedItemPosition(), 1);
        QWidget* colour = find(QStringLiteral("styleColorButton"));
        ASSERT_NE(colour, nullptr) << "no colour button for a background style";
        const QImage swatch = inWindowShot(colour);
        const QColor middle = swatch.pixelColor(swatch.rect().center());
        EXPECT_LT(qAbs(middle.lightness() - dominantColour(swatch).lightness()), 20)
            << "an unchosen colour shows as " << middle.name().toStdString();

        // The chooser names shapes and colours in words, and its choice lands in the dialog.
        click(icon);
        ASSERT_TRUE(QTest::qWaitFor([this] { return find(QStringLiteral("iconChooserList")) != nullptr; }, 5000));
        shot(QStringLiteral("icon-chooser-") + (night ? QStringLiteral("night") : QStringLiteral("day")));
        const QStringList labels = topLabels();
        EXPECT_TRUE(labels.contains(tr("Default"))) << labels.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(labels.contains(tr("Black"))) << labels.join(QLatin1Char('|')).toStdString();
        for (const QString& label : labels)
            EXPECT_FALSE(label.contains(QLatin1Char('_'))) << label.toStdString() << " reads as a name in code";
        // Every colour's icon stands out from the rows behind it, the black one at night too.
        int seen = 0;
        for (auto* l : top()->findChildren<TextLabel*>()) {
            if (!l->isVisible() || l->text() != tr("Black") + QStringLiteral(" "))
                continue;
            // The row is the nearest holder of the label that also holds an image.
            QWidget* image = nullptr;
            QWidget* row = l->parentWidget();
            while (row && row != top() && !(image = find(QStringLiteral("iconChooserImage"), row)))
                row = row->parentWidget();
            ASSERT_NE(image, nullptr) << "no icon image found in the row";
            const QImage picture = inWindowShot(image);
            const QColor background = inWindowShot(row).pixelColor(1, 1);
            EXPECT_GT(contrastTo(picture, background), 80)
                << "the black icon is not seen on " << background.name().toStdString();
            ++seen;
        }
        EXPECT_GT(seen, 0) << "no black icon row";
        tap(tr("Purple") + QStringLiteral(" "));
        ASSERT_TRUE(QTest::qWaitFor([this, dialog] { return categoryDialog() == dialog; }, 5000));
        EXPECT_EQ(dialog->iconName(), QStringLiteral("default_purple"));
        tap(tr("Cancel"));
        ASSERT_TRUE(QTest::qWaitFor([this] { return categoryDialog() == nullptr; }, 5000));
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Deleting a category takes its icon and colour off the shown chapter at once and asks for nothing.
void VerseListCategories::deleteTheOnlyCategory(bool fromWindow)
{
    storeCategoryWithLook(QStringLiteral("Faith"));
    start(QStringLiteral("KJV"), 43, 1, 1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return looks(2).first > 0 && looks(2).second > 0; }, 5000))
        << "the category's look is not drawn";
    ASSERT_EQ(looks(3), std::make_pair(0, 0));

    if (fromWindow) {
        QWidget* lists = openVerseLists();
        ASSERT_NE(lists, nullptr) << "no verse lists";
        clickRowWith(lists, QStringLiteral("Faith"));
        ASSERT_TRUE(QTest::qWaitFor([this, lists] { return button(tr("Other"), lists) != nullptr; }, 5000));
        click(button(tr("Other"), lists));
    } else {
        clickText(verseWidget(43, 1, 2), QString(QChar::ObjectReplacementCharacter));
        tap(tr("Verse_list") + QStringLiteral(" - ") + tr("Add_verse") + QStringLiteral("/") + tr("Delete"));
        ASSERT_TRUE(QTest::qWaitFor([this] { return find(QStringLiteral("categorySettingsButton")) != nullptr; }, 5000))
            << "no verse-list dialog";
        click(find(QStringLiteral("categorySettingsButton")));
    }
    tap(tr("Delete_category"));
    tap(tr("Yes"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return looks(2) == std::make_pair(0, 0); }, 5000))
        << "the deleted category still marks the verse: " << looks(2).first << " icons, " << looks(2).second
        << " colours";
    shot(QStringLiteral("category-deleted-") + (fromWindow ? QStringLiteral("window") : QStringLiteral("dialog")));
    EXPECT_EQ(MyHighlight::getBookmarkDb()->getItems()->getRowCount(), 0);
    EXPECT_EQ(message(), QString());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// The add dialog's opened category list keeps inside the dialog, a long name ending in an ellipsis.
TEST_F(VerseListCategories, TheOpenCategoryListKeepsInsideTheDialog)
{
    storeCategoryWithLook(QStringLiteral("Hope"));
    storeCategoryWithLook(QStringLiteral("A verse list whose name runs on and on well past the edge of any dialog"));
    start(QStringLiteral("KJV"), 43, 1, 1);
    clickText(verseWidget(43, 1, 2), QString(QChar::ObjectReplacementCharacter));
    tap(tr("Verse_list") + QStringLiteral(" - ") + tr("Add_verse") + QStringLiteral("/") + tr("Delete"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return find(QStringLiteral("categoryComboBox")) != nullptr; }, 5000))
        << "no verse-list dialog";
    settle(300);
    auto* combo = find<QComboBox>(QStringLiteral("comboBox"), find(QStringLiteral("categoryComboBox")));
    ASSERT_NE(combo, nullptr);
    click(combo);
    QWidget* list = combo->view()->window();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }, 5000)) << "the list did not open";
    settle(300);
    QWidget* frame = top()->page();
    const QRect dialog(frame->mapToGlobal(QPoint(0, 0)), frame->size());
    EXPECT_TRUE(dialog.contains(list->geometry()))
        << "the list spans x " << list->geometry().left() << ".." << list->geometry().right() << ", the dialog "
        << dialog.left() << ".." << dialog.right();
    shotTo(shotFolder(), QStringLiteral("category-list-open"));
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    settle(300);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(VerseListCategories, ACategoryDeletedInTheWindowLeavesTheShownChapter) { deleteTheOnlyCategory(true); }

TEST_F(VerseListCategories, TheLastCategoryDeletedInTheAddDialogLeavesTheShownChapter) { deleteTheOnlyCategory(false); }

// A category's style without an icon still marks its verse in the text; a colour style whose colour
// was never chosen marks nothing.
TEST_F(VerseListCategories, AStyleWithoutAnIconMarksTheVerse)
{
    struct Case {
        int verse;
        int kind;
        const char* value;
        bool bold, italic, underline, coloured;
    };
    const Case cases[] = {
        {2, 3, "true", true, false, false, false},    {3, 4, "true", false, true, false, false},
        {4, 5, "true", false, false, true, false},    {5, 2, nullptr, false, false, false, false},
        {7, 2, "#c62828", false, false, false, true},
    };
    auto db = MyHighlight::getBookmarkDb();
    for (const auto& c : cases) {
        const QString name = QStringLiteral("Style %1").arg(c.verse);
        const int item = db->setItem(0, name, -1);
        db->setItemProperty(item, db->setPropertyType(0, name, 0, QString(), c.kind,
                                                      c.value ? QString::fromLatin1(c.value) : QString(), -1));
        db->setItemVerse(item, -1, 43, 1, c.verse, c.verse);
    }
    start(QStringLiteral("KJV"), 43, 1, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.verse);
        MyBibleDictTextWidget* w = verseWidget(43, 1, c.verse);
        ASSERT_NE(w, nullptr);
        const auto doc = w->getBibleDictText()->getMyDocument();
        bool bold = false, italic = false, underline = false, coloured = false;
        for (const auto& span : doc->textSpanList) {
            if (!span || !span->text.contains(QStringLiteral("John")))
                continue;
            bold |= span->bold;
            italic |= span->italic;
            underline |= span->underline;
            coloured |= span->color == 0xffc62828u;
        }
        EXPECT_EQ(bold, c.bold);
        EXPECT_EQ(italic, c.italic);
        EXPECT_EQ(underline, c.underline);
        EXPECT_EQ(coloured, c.coloured);
    }
    shotTo(shotFolder(), QStringLiteral("category-styles-in-text"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace gui
