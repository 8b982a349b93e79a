#include "gui/GuiFixture.h"

#include "entry/Native.h"
#include "entry/ReportingShare.h"

#include <QTimer>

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

// Each format's number stands nearer its own circle than the next one, so a user sees which label
// belongs to which circle.
TEST_F(VerseCopy, EachFormatNumberKeepsToItsCircle)
{
    start();
    ASSERT_NE(openDialog(), nullptr);
    settle(300);
    shot(QStringLiteral("copy-formats"));
    QWidget* row = find(QStringLiteral("radioLayout"));
    ASSERT_NE(row, nullptr);
    // The drawn columns of the row, side by side: circle, number, circle, number, ...
    const QImage image = inWindowShot(row);
    const QRgb ground = dominantColour(image).rgb() | 0xFF000000u;
    QList<QPair<int, int>> runs;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < image.height() && !ink; ++y)
            ink = qAbs(QColor::fromRgb(image.pixel(x, y)).lightness() - QColor::fromRgb(ground).lightness()) > 60;
        if (ink && (runs.isEmpty() || runs.last().second != x - 1))
            runs.append({x, x});
        else if (ink)
            runs.last().second = x;
    }
    ASSERT_EQ(runs.size(), 16) << "not eight circles and eight numbers side by side";
    for (int n = 0; n < 7; ++n) {
        const int toOwnNumber = runs[2 * n + 1].first - runs[2 * n].second;
        const int toNextCircle = runs[2 * n + 2].first - runs[2 * n + 1].second;
        EXPECT_GT(toNextCircle, toOwnNumber + 6) << "format " << n + 1 << " stands as near the next circle";
    }
}

} // namespace gui

namespace gui {
namespace {

/// The desktop's share service where no mail program is installed: each hand-off starts and is
/// refused a moment later.
class NoMailProgram : public native::ReportingShare {
public:
    using ReportingShare::shareFiles;
    using ReportingShare::shareText;
    void shareText(const QString& text, const QString&, std::function<void()> failed) override
    {
        texts << text;
        QTimer::singleShot(0, std::move(failed));
    }
    void shareFiles(const QStringList&, const QString&, const QString&, std::function<void()> failed) override
    {
        QTimer::singleShot(0, std::move(failed));
    }
    QStringList texts;
};

} // namespace

// Without a mail program Share says that sharing could not start, and the text is still on the
// clipboard; it never closes the dialog without a word.
TEST_F(VerseCopy, ShareSaysSoWhenNoMailProgramTakesTheText)
{
    start();
    // The fake services, with this share service in place of theirs.
    NoMailProgram noMail;
    native::Registry registry;
    for (const char* name : services().registry.names())
        registry.add(name, qstrcmp(name, native::kShare) == 0 ? static_cast<native::Share*>(&noMail)
                                                              : services().registry.get<void>(name));
    Native::setRegistry(&registry);
    ASSERT_NE(openDialog(), nullptr);
    click(find(QStringLiteral("shareButton")));
    const bool told = QTest::qWaitFor([this] { return !errors.isEmpty(); }, 5000);
    Native::setRegistry(&services().registry);
    ASSERT_TRUE(told) << "sharing failed unseen";
    const QString why = MyUtil::fordit2(
        QStringLiteral("Sharing_could_not_start__no_mail_program_answered__The_text_is_on_the_clipboard_"));
    EXPECT_EQ(errors, QStringList{QStringLiteral("|") + why});
    ASSERT_EQ(noMail.texts.size(), 1);
    EXPECT_TRUE(noMail.texts.first().contains(QStringLiteral("In the beginning was the Word")));
    EXPECT_TRUE(services().clipboard.content.contains(QStringLiteral("In the beginning was the Word")));
}

} // namespace gui
