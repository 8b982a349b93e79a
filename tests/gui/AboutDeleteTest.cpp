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

    /// Picks the module by the keyboard, as the arrow keys of a user do.
    void pick(const QString& code)
    {
        auto* spinner = find<ComboBoxWidget>(QStringLiteral("aboutModuleSpinner"));
        ASSERT_NE(spinner, nullptr);
        QComboBox* box = spinner->comboBox();
        box->setFocus();
        for (int i = 0; i < box->count() && box->currentText() != code; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        for (int i = 0; i < box->count() && box->currentText() != code; ++i)
            QTest::keyClick(box, Qt::Key_Up);
        ASSERT_EQ(box->currentText(), code);
        settle(300);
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

// A question that deletes holds the keys on No: Return keeps the module, Yes stays a click away.
TEST_F(AboutDelete, ReturnInTheDeleteQuestionKeepsTheModule)
{
    start(QStringLiteral("KJV"));
    openAbout();
    pick(QStringLiteral("KJV"));
    click(find(QStringLiteral("aboutDeleteButton")));
    settle(300);
    // The question's buttons in order: No, then Yes.
    QWidget* no = find(QStringLiteral("alertButton0"), top());
    ASSERT_NE(no, nullptr);
    EXPECT_TRUE(no == QApplication::focusWidget() || no->isAncestorOf(QApplication::focusWidget()))
        << "No does not hold the keys";
    shot(QStringLiteral("about-delete-question"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle(500);
    EXPECT_EQ(translationTitle(), QStringLiteral("KJV"));
    EXPECT_NE(MyDbUtil::getDb(QStringLiteral("KJV")), nullptr) << "Return deleted the module";
}

// Another module's shorter text leaves the dialog, and so the drop-down under the pointer, where they were.
TEST_F(AboutDelete, SwitchingModulesKeepsTheDialogInPlace)
{
    start(QStringLiteral("KJV"));
    openAbout();
    auto* spinner = find<ComboBoxWidget>(QStringLiteral("aboutModuleSpinner"));
    ASSERT_NE(spinner, nullptr);
    const QPoint before = spinner->mapToGlobal(QPoint(0, 0));
    const QRect page = top()->page()->geometry();
    for (const QString& code : {QStringLiteral("KJV"), QStringLiteral("StrongsGreek")}) {
        SCOPED_TRACE(code.toStdString());
        pick(code);
        settle(400);
        EXPECT_EQ(spinner->mapToGlobal(QPoint(0, 0)), before);
        EXPECT_EQ(top()->page()->geometry(), page);
    }
    shot(QStringLiteral("about-switched"));
}

// A search's results hold rows of the module; deleting it still refreshes the dialog.
TEST_F(AboutDelete, DeletingAfterASearchLeavesTheModuleOutOfTheDialog)
{
    start(QStringLiteral("KJV"));
    QWidget* field = searchByKeys();
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, QStringLiteral("God"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto* title = find<TextLabel>(QString(), find(QStringLiteral("titleStackTextView"), window()));
            return title && title->text().contains(QStringLiteral("row(s)"));
        },
        5000));
    settle(400);

    openAbout();
    pick(QStringLiteral("WEB"));
    click(find(QStringLiteral("aboutDeleteButton")));
    settle(300);
    tap(QStringLiteral("Yes"));
    settle(500);
    EXPECT_FALSE(QFile::exists(MyDbUtil::getDatabasePath() + QStringLiteral("/WEB.bbl")));
    auto* spinner = find<ComboBoxWidget>(QStringLiteral("aboutModuleSpinner"));
    ASSERT_NE(spinner, nullptr) << "the dialog closed";
    QComboBox* box = spinner->comboBox();
    EXPECT_EQ(box->findText(QStringLiteral("WEB")), -1) << "the deleted module is still listed";
    EXPECT_EQ(box->currentIndex(), 0) << "the program entry is not selected again";
    EXPECT_TRUE(errors.isEmpty()) << "the search's refresh failed: " << errors.join(QLatin1Char('\n')).toStdString();
    shot(QStringLiteral("about-deleted-after-search"));
}

} // namespace gui
