#include "gui/GuiFixture.h"

namespace gui {

class VerseCopy : public GuiTest {
protected:
    /// The toolbar's copy icon opens the dialog; its copy button shows whole inside the dialog.
    QWidget* openDialog()
    {
        tap(QStringLiteral("Copy verse"));
        QWidget* copy = find(QStringLiteral("copyButton"));
        EXPECT_NE(copy, nullptr);
        if (!copy)
            return nullptr;
        const QRect inLayer(copy->mapTo(top(), QPoint(0, 0)), copy->size());
        EXPECT_GT(copy->height(), 10);
        EXPECT_TRUE(top()->rect().contains(inLayer));
        QWidget* frame = top()->page();
        EXPECT_TRUE(QRect(frame->mapTo(top(), QPoint(0, 0)), frame->size()).contains(inLayer));
        // Nothing above the button cuts it off.
        for (QWidget* p = copy->parentWidget(); p && p != top(); p = p->parentWidget())
            EXPECT_TRUE(p->rect().contains(QRect(copy->mapTo(p, QPoint(0, 0)), copy->size())))
                << p->objectName().toStdString();
        return copy;
    }
};

TEST_F(VerseCopy, TheCopyButtonEnterAndCtrlCPutTheVerseOnTheClipboard)
{
    start();
    struct Case {
        const char* how;
        std::function<void(QWidget*)> act;
    };
    const Case cases[] = {
        {"button", [](QWidget* copy) { GuiTest::click(copy); }},
        {"Enter", [this](QWidget*) { QTest::keyClick(top(), Qt::Key_Return); settle(); }},
        {"Ctrl+C", [this](QWidget*) { QTest::keyClick(top(), Qt::Key_C, Qt::ControlModifier); settle(); }},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        services().clipboard.content.clear();
        QWidget* copy = openDialog();
        ASSERT_NE(copy, nullptr);
        if (first)
            shot(QStringLiteral("copy-dialog"));
        first = false;
        c.act(copy);
        settle(400);
        EXPECT_TRUE(services().clipboard.content.contains(QStringLiteral("In the beginning was the Word")))
            << services().clipboard.content.toStdString();
        EXPECT_EQ(top(), nullptr);
    }
}

} // namespace gui
