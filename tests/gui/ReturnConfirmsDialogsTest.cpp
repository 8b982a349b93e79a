#include "gui/GuiFixture.h"

#include "bible/MyQuickPopupWindow.h"
#include "db/MyDictDbSQL.h"
#include "highlight/MyHighlight.h"
#include "uiutil/MyErrorDialog.h"
#include "uiutilandroid/EditTextWidget.h"
#include "uiutilandroid/TextViewWidget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

namespace gui {
namespace {

QString tr(const char* key) { return MyUtil::fordit2(QString::fromLatin1(key)); }

} // namespace

// A keyboard user fills in the program's dialogs and confirms each with Return, its messages too.
class ReturnConfirmsDialogs : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The new rows count as changes waiting for sync: no offer to cover the dialogs.
        setting(QStringLiteral("SYNC_AUTO_ASK"), QStringLiteral("NO"));
        // The messages as the user meets them, in their own dialog.
        MyErrorDialog::install();
    }
    void TearDown() override
    {
        GuiTest::TearDown();
        MyErrorDialog::reset();
    }

    QString topName() { return top() ? top()->objectName() : QString(); }
    bool waitForTop(const QString& name)
    {
        const bool shown = QTest::qWaitFor([&] { return topName() == name; }, 5000);
        settle(300); // the entrance
        return shown;
    }
    /// The new commentary dialog on Jn 1:2, from the verse's note mark.
    void openNewCommentaryDialog()
    {
        start(QStringLiteral("KJV"), 43, 1, 1);
        window()->activateWindow();
        settle();
        clickText(verseWidget(43, 1, 2), QString(QChar::ObjectReplacementCharacter));
        tap(tr("Commentary"));
        waitForTop(QStringLiteral("MyNoteAddDialog"));
    }
    /// Return, where the keys go.
    void pressReturn()
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key_Return);
        settle(300);
    }
    /// Types into the named field of the dialog on top, clicking into it first when the keys go elsewhere.
    void typeInto(const QString& name, const QString& text)
    {
        auto* widget = find<EditTextWidget>(name);
        ASSERT_NE(widget, nullptr) << name.toStdString();
        QLineEdit* field = widget->lineEdit();
        ASSERT_NE(field, nullptr);
        if (QApplication::focusWidget() != field)
            click(field);
        ASSERT_EQ(QApplication::focusWidget(), field);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        settle();
    }
    QString alertMessage()
    {
        auto* text = find<TextViewWidget>(QStringLiteral("alertMessage"));
        return text && text->label() ? text->label()->text() : QString();
    }
    /// Return with the field emptied is refused, by a message that Return closes when the dialog
    /// gives one, else by the button being off; then the typed text is taken with Return.
    /// An empty `text` takes back what the field first held.
    void refusedThenTaken(const QString& dialog, const QString& field, QString text, bool withMessage)
    {
        ASSERT_TRUE(waitForTop(dialog));
        // The dialog opens with the keys in its field.
        ASSERT_EQ(QApplication::focusWidget(), find<EditTextWidget>(field)->lineEdit());
        if (text.isEmpty())
            text = find<EditTextWidget>(field)->lineEdit()->text();
        typeInto(field, QString());
        pressReturn();
        if (withMessage) {
            ASSERT_TRUE(waitForTop(QStringLiteral("MyErrorDialog"))) << "Return did not press the dialog's button";
            EXPECT_TRUE(alertMessage().startsWith(tr("You_must_fill_in_this_field_"))) << alertMessage().toStdString();
            pressReturn();
        }
        ASSERT_TRUE(waitForTop(dialog)) << "Return did not close the message";
        typeInto(field, text);
        pressReturn();
    }
};

TEST_F(ReturnConfirmsDialogs, TheNoteAndVerseListDialogsAndTheirMessages)
{
    start(QStringLiteral("KJV"), 43, 1, 1);
    // The keys go to the active window, as on a desktop.
    window()->activateWindow();
    settle();
    struct Case {
        const char* what;
        std::function<void()> journey;
        std::function<bool()> done;
    };
    const Case cases[] = {
        {"new commentary note",
         [&] {
             clickText(verseWidget(43, 1, 2), QString(QChar::ObjectReplacementCharacter));
             ASSERT_TRUE(MyQuickPopupWindow::isLastMyQuickPopupWindowActive());
             tap(tr("Commentary"));
             // The verse it is about, typed again.
             refusedThenTaken(QStringLiteral("MyNoteAddDialog"), QStringLiteral("nameTextField"), QString(), false);
         },
         [&] { return find(QStringLiteral("quillEditor")) != nullptr; }},
        {"verse list, its first category",
         [&] {
             clickText(verseWidget(43, 1, 3), QString(QChar::ObjectReplacementCharacter));
             tap(tr("Verse_list") + QStringLiteral(" - ") + tr("Add_verse") + QStringLiteral("/") + tr("Delete"));
             // Without categories the new-category dialog opens over the verse-list dialog.
             refusedThenTaken(QStringLiteral("MyBookmarkCategoryAddDialog"), QStringLiteral("nameTextField"),
                              QStringLiteral("Faith"), true);
             ASSERT_TRUE(waitForTop(QStringLiteral("MyBookmarkAddDialog")));
             pressReturn();
         },
         [&] {
             return !top() &&
                    MyHighlight::getBookmarkDb()->queryValue(QStringLiteral("SELECT count(*) FROM item_verse")).toInt() == 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.journey();
        EXPECT_TRUE(QTest::qWaitFor(c.done, 5000)) << "still open: " << topName().toStdString();
        shot(QStringLiteral("return-") + QString::fromLatin1(c.what).replace(QStringLiteral(", "), QStringLiteral("-")).replace(u' ', u'-'));
        while (top()) {
            QTest::keyClick(top(), Qt::Key_Escape);
            settle(300);
        }
    }
}

// A category made from the note dialog's gear with Return hands the keys back to the note's field:
// the next Return makes the note instead of opening the gear's menu again.
TEST_F(ReturnConfirmsDialogs, ANewCategoryFromTheGearGivesTheKeysBackToTheNotesField)
{
    openNewCommentaryDialog();
    ASSERT_EQ(topName(), QStringLiteral("MyNoteAddDialog"));
    QPointer<QLineEdit> noteField = find<EditTextWidget>(QStringLiteral("nameTextField"))->lineEdit();
    ASSERT_NE(noteField, nullptr);

    click(find(QStringLiteral("categorySettingsButton")));
    settle(300);
    tap(tr("New_category"));
    ASSERT_TRUE(waitForTop(QStringLiteral("MyBookmarkCategoryAddDialog")));
    typeInto(QStringLiteral("nameTextField"), QStringLiteral("Sermons"));
    pressReturn();
    ASSERT_TRUE(waitForTop(QStringLiteral("MyNoteAddDialog")));
    QWidget* categoryBox = find(QStringLiteral("categoryComboBox"));
    ASSERT_NE(categoryBox, nullptr);
    auto* category = categoryBox->findChild<QComboBox*>();
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->currentText(), QStringLiteral("Sermons"));
    EXPECT_EQ(QApplication::focusWidget(), noteField.data())
        << "the keys stayed with "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");

    pressReturn();
    EXPECT_TRUE(QTest::qWaitFor([this] { return find(QStringLiteral("quillEditor")) != nullptr; }, 5000))
        << "Return did not make the note; on top: " << topName().toStdString();
}

// The new commentary note's verse field opens selected, so typing replaces the reference; while
// the field names no verse of the Bible, a line under it says why New is off.
TEST_F(ReturnConfirmsDialogs, TheNewCommentaryVerseFieldIsSelectedAndSaysWhyNewIsOff)
{
    openNewCommentaryDialog();
    ASSERT_EQ(topName(), QStringLiteral("MyNoteAddDialog"));
    auto* fieldWidget = find<EditTextWidget>(QStringLiteral("nameTextField"));
    ASSERT_NE(fieldWidget, nullptr);
    QLineEdit* field = fieldWidget->lineEdit();
    ASSERT_TRUE(QTest::qWaitFor([field] { return QApplication::focusWidget() == field; }, 3000))
        << "the keys do not go to the verse field";
    EXPECT_FALSE(field->text().isEmpty());
    EXPECT_EQ(field->selectedText(), field->text()) << "typing would run on from the reference";
    struct Case {
        const char* typed;
        const char* why; // none: New is on
    };
    const Case cases[] = {{"Jn 1:99", "This_version_does_not_contain_this_verse_"},
                          {"My thoughts", "I_could_not_find_a_verse_reference_"},
                          {"Jn 1:3", nullptr}};
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        if (!first)
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        first = false;
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        settle();
        EXPECT_EQ(field->text(), QString::fromLatin1(c.typed));
        auto* ok = qobject_cast<ButtonWidget*>(find(QStringLiteral("okButton")));
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->button()->isEnabled(), c.why == nullptr);
        auto* hint = find<TextViewWidget>(QStringLiteral("verseHint"));
        const bool shown = hint && hint->isVisible() && hint->label();
        EXPECT_EQ(shown, c.why != nullptr);
        if (c.why && shown) {
            EXPECT_EQ(hint->label()->text(), tr(c.why));
            shot(QStringLiteral("new-commentary-why-off"));
        }
    }
}

} // namespace gui
