/*
 * Builds the feedback dialog and leads from its button to the survey page. The constructor creates
 * the three buttons first, because layout_feedback, handed to addDialogContent as a callback,
 * styles and places two of them. A click runs dismiss with a static handler as its callback, and
 * the survey page is picked from the interface language only then. Failures to open the page or
 * the dialog are caught and shown as a message.
 */
#include "dialogs/MyFeedbackDialog.h"

#include "prgutil/FontProperty.h"
#include "prgutil/MyLanguageUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "uiutil/MyButtonBlue.h"
#include "uiutil/MyButtonCream.h"
#include "uiutilandroid/Button.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"
#include "util/MyTestSupport.h"
#include "util/MyUtil.h"
#include "util/MyUtilString.h"

MyFeedbackDialog::MyFeedbackDialog()
{
    rateButton = std::make_shared<MyButtonBlue>();
    feedbackButton = std::make_shared<MyButtonBlue>();
    cancelButton = std::make_shared<MyButtonCream>();
    setDesignedDialog();
    setTitle(MyUtil::fordit2(QStringLiteral("Feedback")));
    rateButton->text = rateButtonText();
    // The inner callback captures nothing, so it holds no pointer to the dialog being dismissed.
    rateButton->onClickListener = [this] { MyUtil::launch(dismiss([] { rateButtonClicked(); })); };
    feedbackButton->onClickListener = [this] { MyUtil::launch(dismiss([] { feedbackButtonClicked(); })); };
    cancelButton->id = QStringLiteral("feedbackCancelButton");
    cancelButton->text = MyUtil::fordit2(QStringLiteral("Cancel"));
    cancelButton->onClickListener = [this] { MyUtil::launch(dismiss()); };
    addDialogContent([this] { return layout_feedback(); });
    addDialogButton(cancelButton);
}

MyFeedbackDialog::~MyFeedbackDialog() noexcept = default;

QString MyFeedbackDialog::rateButtonText()
{
    QString text = MyUtil::fordit2(QStringLiteral("Please_rate_and_comment_on_Google_Play_"));
    // The Hungarian form carries its own ending: replace it before the bare name.
    text = MyUtilString::replaceAll(text, QStringLiteral("Google Play-en"), QStringLiteral("weboldalon"));
    // With the bare name replaced first, "Google Play-en" would become "website-en" and the
    // Hungarian word would never appear.
    return MyUtilString::replaceAll(text, QStringLiteral("Google Play"), QStringLiteral("website"));
}

std::shared_ptr<View> MyFeedbackDialog::layout_feedback()
{
    const QColor fg = LegacyExtensions::toColor(FontProperty::getProgramForeground());
    auto column = std::make_shared<LinearLayout>();
    column->orientation = LinearLayout::VERTICAL;
    column->layout_width = View::MATCH_PARENT;
    column->layout_height = View::WRAP_CONTENT;
    // Makes one centred line of text. A null id leaves the view's id untouched, and shown = false
    // hides the view but keeps it among the column's children.
    const auto text = [&](const char* id, const char* key, int size, bool shown) {
        auto t = std::make_shared<TextView>();
        if (id)
            t->id = QString::fromLatin1(id);
        t->setText(MyUtil::fordit2(key));
        t->setTextSize(size);
        t->setTextColor(fg);
        t->layout_width = View::MATCH_PARENT;
        t->textAlign = Qt::AlignHCenter;
        t->setLayoutMargin(0, 4, 0, 4);
        if (!shown)
            t->setVisibility(View::GONE);
        return t;
    };
    rateButton->id = QStringLiteral("rateButton");
    rateButton->setTextSize(14);
    rateButton->layout_width = View::MATCH_PARENT;
    // Hidden like its question, rateTextView below; the two belong together, so a change to one
    // needs the same change to the other.
    rateButton->setVisibility(View::GONE);
    feedbackButton->id = QStringLiteral("feedbackButton");
    feedbackButton->text = MyUtil::fordit2(QStringLiteral("Please_give_us_feedback_"));
    feedbackButton->setTextSize(14);
    feedbackButton->layout_width = View::MATCH_PARENT;
    column->children = {text("rateTextView", "Do_you_like_Lumenverse_", 18, false),
                        rateButton,
                        text(nullptr, "Thank_you_", 14, true),
                        text(nullptr, "What_did_you_DISLIKE_in_Lumenverse_", 18, true),
                        feedbackButton,
                        text(nullptr, "Thank_you_", 14, true)};
    return column;
}

// An address set in MyTestSupport replaces the built-in one for its language. The match is exact:
// "hu" gives the Hungarian page, while "HU", "en" or an empty code give the other.
QString MyFeedbackDialog::surveyPage(const QString& languageCode)
{
    const MyTestSupport& support = MyTestSupport::get();
    if (languageCode == QLatin1String("hu"))
        return support.hungarianSurveyPage.value_or(
            QStringLiteral("https://lumenverse.hu/megelegedettseg-kerdoiv.php"));
    return support.surveyPageOther.value_or(QStringLiteral("https://lumenverse.org/satisfaction-survey.php"));
}

void MyFeedbackDialog::feedbackButtonClicked()
{
    try {
        MyUtil::callInternetBrowser(surveyPage(MyLanguageUtil::getCurLanguageCode()));
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

void MyFeedbackDialog::rateButtonClicked() {}

void MyFeedbackDialog::openFromDrawer()
{
    try {
        LegacyExtensions::show(std::make_shared<MyFeedbackDialog>());
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}
