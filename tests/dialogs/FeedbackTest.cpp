/*
 * Drives the feedback dialog through the UI fixture and checks the texts it shows, the survey
 * address that reaches the recording URL opener, and that no dialog is left on top after a button
 * press. SetUp writes two survey addresses into the shared MyTestSupport object, and language()
 * decides which of them applies. After a click the tests flush, advance the clock by 200 and flush
 * again, and only then read the outcome.
 */
#include "uiutil/UiTestFixture.h"

#include "dialogs/MyFeedbackDialog.h"

#include "prgutil/MyLanguageUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "util/MyTestSupport.h"

namespace {

class FeedbackTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        MyLanguageUtil::clearCurLanguageCode();
        // These addresses sit in a shared object that TearDown leaves alone. Setting both before
        // each test is what lets one test blank an address without affecting the next.
        MyTestSupport::get().hungarianSurveyPage = QStringLiteral("https://hu.example.org/megelegedettseg-kerdoiv.php");
        MyTestSupport::get().surveyPageOther = QStringLiteral("https://example.org/satisfaction-survey.php");
    }
    void TearDown() override
    {
        MyLanguageUtil::clearCurLanguageCode();
        UiTest::TearDown();
    }
    void language(const QString& code)
    {
        // The setting is stored before the current code is cleared, so a code derived after the
        // clear comes from the new value.
        setting("LANGUAGE", code);
        MyLanguageUtil::clearCurLanguageCode();
    }

    /// Opens the dialog as the drawer entry does.
    void open()
    {
        MyFeedbackDialog::openFromDrawer();
        flush();
        flush();
    }

    /// The texts of the shown text views and buttons, top to bottom.
    QStringList shownTexts()
    {
        QList<QWidget*> shown;
        for (auto* w : top()->findChildren<ViewWidget*>())
            if ((qobject_cast<TextViewWidget*>(w) || qobject_cast<ButtonWidget*>(w)) && w->isVisibleTo(top())
                && !textOf(w).isEmpty())
                shown << w;
        // Positions are mapped to the top widget because a widget's own y is relative to its
        // parent and cannot be compared across layouts. Texts at equal height keep the order
        // findChildren gave them.
        std::stable_sort(shown.begin(), shown.end(), [this](QWidget* a, QWidget* b) {
            return a->mapTo(top(), QPoint()).y() < b->mapTo(top(), QPoint()).y();
        });
        QStringList out;
        for (QWidget* w : shown)
            out << textOf(w);
        return out;
    }
};

TEST_F(FeedbackTest, ShowsTheQuestionAndTheFeedbackButtonButNeverTheRating)
{
    open();
    ASSERT_TRUE(topDialog<MyFeedbackDialog>());
    EXPECT_EQ(shownTexts(), (QStringList{"Feedback", "Thank you.", "What did you DISLIKE in Lumenverse?",
                                         "Please give us feedback!", "Thank you.", "Cancel"}));
    // The rating widgets exist but are hidden, so the lookups succeed and the visibility checks
    // carry the test.
    auto* rate = find("rateButton");
    auto* rateText = find("rateTextView");
    ASSERT_NE(rate, nullptr);
    EXPECT_FALSE(rate->isVisibleTo(top()));
    ASSERT_NE(rateText, nullptr);
    EXPECT_FALSE(rateText->isVisibleTo(top()));
}

TEST_F(FeedbackTest, TheFeedbackButtonClosesTheDialogThenOpensTheSurveyOfTheLanguage)
{
    // Matching is case-sensitive: "hu" gets the Hungarian page, while "HU" falls through to the
    // general one, just as "en" and "de" do.
    const std::pair<const char*, const char*> cases[] = {
        {"hu", "https://hu.example.org/megelegedettseg-kerdoiv.php"},
        {"en", "https://example.org/satisfaction-survey.php"},
        {"HU", "https://example.org/satisfaction-survey.php"},
        {"de", "https://example.org/satisfaction-survey.php"}};
    for (const auto& [code, page] : cases) {
        language(QString::fromLatin1(code));
        // Emptied per case, since the comparison below demands exactly one opened address.
        services.urlOpener.opened.clear();
        open();
        click(find("feedbackButton"));
        flush();
        clock.advance(200);
        flush();
        EXPECT_EQ(top(), nullptr) << code;
        EXPECT_EQ(services.urlOpener.opened, QStringList{QString::fromLatin1(page)}) << code;
    }
}

TEST_F(FeedbackTest, CancelAndTheCloseButtonOpenNothing)
{
    for (const char* way : {"feedbackCancelButton", "dialogCloseImageButton"}) {
        open();
        QWidget* button = find(QString::fromLatin1(way));
        ASSERT_NE(button, nullptr) << way;
        click(button);
        flush();
        clock.advance(200);
        flush();
        EXPECT_EQ(top(), nullptr) << way;
    }
    EXPECT_TRUE(services.urlOpener.opened.isEmpty());
}

TEST_F(FeedbackTest, AnEmptySurveyAddressOnlyClosesTheDialog)
{
    language("en");
    // Blanks the general address, the one "en" resolves to; the Hungarian one stays set.
    MyTestSupport::get().surveyPageOther = QString();
    open();
    click(find("feedbackButton"));
    flush();
    clock.advance(200);
    flush();
    EXPECT_EQ(top(), nullptr);
    EXPECT_TRUE(services.urlOpener.opened.isEmpty());
}

TEST_F(FeedbackTest, RateTextNamesTheWebSiteInEveryLanguage)
{
    language("hu");
    const QString hu = MyFeedbackDialog::rateButtonText();
    EXPECT_TRUE(hu.contains("weboldalon")) << hu.toStdString();
    EXPECT_FALSE(hu.contains("website"));
    EXPECT_FALSE(hu.contains("Google"));
    language("en");
    EXPECT_EQ(MyFeedbackDialog::rateButtonText(), "Please rate and comment on website!");
}

} // namespace
