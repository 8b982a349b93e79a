// Deleting the Bible being read from the About dialog, as a user does it
// from the drawer.

#include "gui/GuiFixture.h"

#include "uiutilandroid/ComboBoxWidget.h"

#include <QComboBox>

namespace gui {

class AboutDelete : public GuiTest {
protected:
    void openAbout()
    {
        openDrawer();
        for (auto* l : window()->findChildren<TextLabel*>())
            if (l->isVisible() && l->text() == QStringLiteral("About")) {
                click(l);
                settle(400);
                return;
            }
        FAIL() << "no About entry";
    }

    /// The Bible panel's title: the codes of the translations read.
    QString translationTitle()
    {
        QWidget* title = find(QStringLiteral("titleDatabaseTextView"), window());
        if (!title)
            return QString();
        QStringList texts;
        for (auto* l : title->findChildren<TextLabel*>())
            texts << l->text();
        if (auto* l = qobject_cast<TextLabel*>(title))
            texts << l->text();
        return texts.join(QLatin1Char(' '));
    }
};

TEST_F(AboutDelete, TheDialogIsTitledAboutAndTheFirstBibleLeftIsShown)
{
    start(QStringLiteral("KJV"));
    ASSERT_EQ(translationTitle(), QStringLiteral("KJV"));
    openAbout();
    ASSERT_NE(top(), nullptr) << "no About dialog";
    bool titled = false;
    for (auto* l : top()->findChildren<TextLabel*>())
        titled = titled || (l->isVisible() && l->text() == QStringLiteral("About"));
    EXPECT_TRUE(titled) << "the dialog is not titled as the entry that opened it";

    auto* spinner = find<ComboBoxWidget>(QStringLiteral("aboutModuleSpinner"));
    ASSERT_NE(spinner, nullptr);
    QComboBox* box = spinner->comboBox();
    // The keyboard picks the entry, as the arrow keys of a user do.
    box->setFocus();
    for (int i = 0; i < box->count() && box->currentText() != QStringLiteral("KJV"); ++i)
        QTest::keyClick(box, Qt::Key_Down);
    ASSERT_EQ(box->currentText(), QStringLiteral("KJV"));
    settle(300);
    click(find(QStringLiteral("aboutDeleteButton")));
    settle(300);
    tap(QStringLiteral("Yes"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return translationTitle() != QStringLiteral("KJV"); }, 5000));
    // No Bible of the language's list is left: the first installed one is read.
    EXPECT_EQ(translationTitle(), QStringLiteral("RV190."));
    click(find(QStringLiteral("aboutCloseButton")));
    settle(300);
    shot(QStringLiteral("about-deleted-kjv"));
}

} // namespace gui
