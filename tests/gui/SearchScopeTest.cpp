// The search window's scope "Bible, KJV" names what the Bible panel shows.

#include "gui/GuiFixture.h"

#include <QComboBox>

namespace gui {

class SearchScope : public GuiTest {
protected:
    QComboBox* scopeBox()
    {
        QWidget* holder = find(QStringLiteral("searchInComboBox"), window());
        return holder ? holder->findChild<QComboBox*>(QStringLiteral("comboBox")) : nullptr;
    }
    QStringList scopeTexts()
    {
        QStringList texts;
        if (QComboBox* box = scopeBox())
            for (int i = 0; i < box->count(); ++i)
                texts << box->itemText(i);
        return texts;
    }
    /// Switches the Bible panel to another translation with its title's chooser.
    void chooseTranslation(const QString& code)
    {
        click(find(QStringLiteral("titleDatabaseTextView"), window()));
        settle(300);
        ASSERT_NE(top(), nullptr) << "no translation chooser";
        TextLabel* row = nullptr;
        for (auto* l : top()->findChildren<TextLabel*>())
            if (l->isVisible() && l->text().startsWith(code))
                row = l;
        ASSERT_NE(row, nullptr) << shownLabels().join(QStringLiteral(" | ")).toStdString();
        click(row);
        settle(400);
    }
};

// Switched while the search window stays open beside the text, the scope names the new
// translation, shown and in its list; the choice made in it stays.
TEST_F(SearchScope, TheSelectedBibleEntryFollowsTheBiblePanel)
{
    start();
    tap(QStringLiteral("Search"));
    settle(300);
    QComboBox* box = scopeBox();
    ASSERT_NE(box, nullptr);
    const QString bible = MyUtil::fordit2(QStringLiteral("Bible")) + QStringLiteral(", ");
    ASSERT_TRUE(scopeTexts().contains(bible + QStringLiteral("KJV"))) << scopeTexts().join(u'|').toStdString();
    // The reader picks "Bible, KJV" with the keys.
    box->setFocus();
    for (int i = 0; i < box->count() && box->currentText() != bible + QStringLiteral("KJV"); ++i)
        QTest::keyClick(box, Qt::Key_Down);
    ASSERT_EQ(box->currentText(), bible + QStringLiteral("KJV"));

    ASSERT_NO_FATAL_FAILURE(chooseTranslation(QStringLiteral("WEB")));
    ASSERT_EQ(find(QStringLiteral("searchInComboBox"), window()) != nullptr, true) << "the search window closed";
    box = scopeBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), bible + QStringLiteral("WEB"));
    EXPECT_FALSE(scopeTexts().contains(bible + QStringLiteral("KJV"))) << scopeTexts().join(u'|').toStdString();
    shot(QStringLiteral("search-scope-after-switch"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

} // namespace gui
