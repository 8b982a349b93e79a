#include "gui/GuiFixture.h"

namespace gui {

using WebAddress = GuiTest;

// Feedback leads to the survey page in the browser; where the desktop has no browser (xdg-open
// gives up, or there is nothing to open with) a message gives the address to open by hand.
TEST_F(WebAddress, FeedbackWithoutABrowserGivesTheAddress)
{
    start();
    struct Case {
        const char* what;
        FakeUrlOpener::Outcome outcome;
        bool message;
    };
    const Case cases[] = {
        {"a browser opens", FakeUrlOpener::Outcome::Opens, false},
        {"xdg-open finds no browser", FakeUrlOpener::Outcome::FailsLater, true},
        {"nothing to open with", FakeUrlOpener::Outcome::Refuses, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        services().urlOpener.outcome = c.outcome;
        services().urlOpener.opened.clear();
        openDrawerEntry(MyUtil::fordit2(QStringLiteral("Feedback")));
        tap(MyUtil::fordit2(QStringLiteral("Please_give_us_feedback_")));
        settle(600);
        ASSERT_EQ(services().urlOpener.opened.size(), 1);
        const QString page = services().urlOpener.opened.first();
        EXPECT_TRUE(page.endsWith(QStringLiteral("satisfaction-survey.php"))) << page.toStdString();
        const bool shown = top() && top()->objectName() == QLatin1String("MyAlert");
        EXPECT_EQ(shown, c.message);
        if (!shown)
            continue;
        EXPECT_TRUE(dialogText().contains(page)) << dialogText().toStdString();
        shot(QStringLiteral("feedback-address"));
        tap(MyUtil::fordit2(QStringLiteral("Ok")));
        settle(400);
        EXPECT_FALSE(top()) << "the message closes";
    }
}

} // namespace gui
