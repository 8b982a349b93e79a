// A new user meets the download screen: its category pictures by night, a
// site that is down, kinds the site has nothing of, and the offer of
// recommended modules whose Download button is out of use.

#include "gui/DownloadScreenFixture.h"

#include "download/MyDownloadActivity.h"
#include "download/MyDownloadHost.h"
#include "download/MyDownloadSite.h"
#include "uiutil/MyTitleLayout.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/ButtonWidget.h"
#include "uiutilandroid/TextView.h"

namespace gui {

class DownloadNewUser : public DownloadScreenTest {
protected:
    /// A site that offers one Bible and nothing the program recommends, or also one recommended dictionary.
    void serveOneBible(bool andARecommendedOne = false)
    {
        ModuleKindWriter::bible(bible(QStringLiteral("ASV"), QStringLiteral("en"), false))
            .write(content.filePath(QStringLiteral("ASV.bbl")));
        if (andARecommendedOne) {
            ModuleKindWriter::Dictionary bdb = strongDictionary(true);
            bdb.params[0].second = QStringLiteral("BDB");
            ModuleKindWriter::dictionary(bdb).write(content.filePath(QStringLiteral("BDB.dic")));
        }
        buildAndServe();
    }

    bool offerShown() { return top() && top()->objectName() == QLatin1String("MyDownloadRecommendedDialog"); }

    /// The offer through the screen's Other menu, which opens it whatever the site has.
    void askForTheOffer()
    {
        tap(MyUtil::fordit2(QStringLiteral("Other")));
        tap(MyUtil::fordit2(QStringLiteral("Recommended_downloads")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return offerShown(); }, 5000));
        settle(300);
    }

    void backToTree(const std::shared_ptr<MyDownloadActivity>& screen)
    {
        if (!screen->isTreeShown())
            click(screen->getTitleLayout()->titleLogoButton->widget());
        settle(300);
        ASSERT_TRUE(screen->isTreeShown());
    }

    /// The text that stands in for an empty category's list; empty when the list shows.
    QString emptyNotice()
    {
        auto* w = find<ViewWidget>(QStringLiteral("downloadEmptyNotice"), window());
        if (!w)
            return QString();
        QStringList texts;
        for (auto* l : w->findChildren<TextLabel*>())
            texts << l->text();
        return texts.join(QLatin1Char('\n'));
    }
};

// The eight pictures of the category tree stand out from the list by day and by night.
TEST_F(DownloadNewUser, CategoryPicturesReadDayAndNight)
{
    serveOneBible();
    start();
    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night)
            tap(QStringLiteral("Night mode: Turn on"));
        auto screen = openScreen();
        ASSERT_TRUE(screen);
        backToTree(screen);
        auto* list = find(QStringLiteral("categoryListView"), window());
        ASSERT_NE(list, nullptr);
        const QColor background = dominantColour(list);
        EXPECT_EQ(isDark(background), night) << background.name().toStdString();
        int pictures = 0;
        for (auto* icon : list->findChildren<QWidget*>(QStringLiteral("expandable_icon"))) {
            if (!icon->isVisible())
                continue;
            ++pictures;
            EXPECT_GT(contrastTo(inWindowShot(icon), background), 90) << "picture " << pictures;
        }
        EXPECT_EQ(pictures, 8);
        shot(night ? QStringLiteral("download-tree-night") : QStringLiteral("download-tree-day"));
        closeScreen(screen);
    }
}

// With the site down the message names it, no module is offered as missing
// from it, and the empty list says why it is empty.
TEST_F(DownloadNewUser, ASiteThatIsDownIsNamedAndNothingIsOffered)
{
    MyDownloadHost::setRoot(QStringLiteral("http://127.0.0.1:1"));
    start();
    auto screen = openScreen(true);
    ASSERT_TRUE(screen);
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors[0].contains(QStringLiteral("http://127.0.0.1:1"))) << errors[0].toStdString();
    settle(1000);
    EXPECT_FALSE(offerShowing()) << "an offer of modules the site could not list";

    // The Bible list the screen opens on, and any other kind, say what went wrong and where.
    ASSERT_FALSE(screen->isTreeShown());
    const QString why = MyUtil::fordit2(QStringLiteral("The_site_s_catalogue_could_not_be_read_"));
    EXPECT_TRUE(emptyNotice().contains(why)) << emptyNotice().toStdString();
    EXPECT_TRUE(emptyNotice().contains(QStringLiteral("http://127.0.0.1:1"))) << emptyNotice().toStdString();
    shot(QStringLiteral("download-site-down-bible"));
    backToTree(screen);
    EXPECT_TRUE(emptyNotice().isEmpty()) << "the tree is not covered";
    tap(MyUtil::fordit2(QStringLiteral("Map")));
    settle(300);
    EXPECT_TRUE(emptyNotice().contains(why)) << emptyNotice().toStdString();

    // Asked for through the Other menu, the offer says why there is none, as the refresh did.
    const QString refreshSaid = errors[0].section(QLatin1Char('|'), 1);
    errors.clear();
    tap(MyUtil::fordit2(QStringLiteral("Other")));
    tap(MyUtil::fordit2(QStringLiteral("Recommended_downloads")));
    settle(300);
    EXPECT_EQ(errors,
              QStringList{MyUtil::fordit2(QStringLiteral("Recommended_downloads")) + QLatin1Char('|') + refreshSaid});
    EXPECT_TRUE(refreshSaid.contains(
        MyUtil::fordit2(QStringLiteral("Please_check_your_internet_connection_and_try_it_again_"))))
        << refreshSaid.toStdString();
    EXPECT_FALSE(offerShowing());
}

// The screen opens on the Bibles; its Category tab leads to the categories from there and from
// any category's list, as the back arrow does; from the Download tab it returns to the list left.
TEST_F(DownloadNewUser, TheCategoryTabShowsTheCategories)
{
    serveOneBible();
    start();
    auto screen = openScreen();
    ASSERT_TRUE(screen);
    ASSERT_FALSE(screen->isTreeShown()) << "the drawer's entry opens the Bibles";
    QWidget* categoryTab = find(QStringLiteral("downloadCategoryTab"));
    ASSERT_NE(categoryTab, nullptr);
    click(categoryTab);
    settle(300);
    EXPECT_TRUE(screen->isTreeShown()) << "the Category tab changed nothing";
    shot(QStringLiteral("download-category-tab"));

    tap(MyUtil::fordit2(QStringLiteral("Map")));
    settle(300);
    ASSERT_FALSE(screen->isTreeShown());
    click(find(QStringLiteral("downloadQueueTab")));
    settle(300);
    click(find(QStringLiteral("downloadCategoryTab")));
    settle(300);
    EXPECT_FALSE(screen->isTreeShown()) << "back from the queue, the list left is shown";
    click(find(QStringLiteral("downloadCategoryTab")));
    settle(300);
    EXPECT_TRUE(screen->isTreeShown());
    click(find(QStringLiteral("downloadCategoryTab")));
    settle(300);
    EXPECT_TRUE(screen->isTreeShown()) << "on the categories the tab stays there";
}

// A kind the site has nothing of says so instead of showing a blank page.
TEST_F(DownloadNewUser, EmptyKindsSayTheSiteHasNone)
{
    serveOneBible();
    start();
    auto screen = openScreen();
    ASSERT_TRUE(screen);
    ASSERT_NE(moduleRow(QStringLiteral("ASV")), nullptr);
    EXPECT_TRUE(emptyNotice().isEmpty()) << "a list with modules shows them";
    const QString none = MyUtil::fordit2(QStringLiteral("The_site_has_no_modules_of_this_kind_"));
    EXPECT_EQ(none, QStringLiteral("The site has no modules of this kind."));
    for (const char* kind : {"Translate", "E_book", "Cross_references"}) {
        SCOPED_TRACE(kind);
        backToTree(screen);
        tap(MyUtil::fordit2(QString::fromLatin1(kind)));
        settle(300);
        ASSERT_FALSE(screen->isTreeShown());
        EXPECT_EQ(emptyNotice(), none);
    }
    shot(QStringLiteral("download-empty-kind"));
    // The back arrow still leads to the tree.
    backToTree(screen);
    tap(MyUtil::fordit2(QStringLiteral("Bible")));
    settle(300);
    EXPECT_NE(moduleRow(QStringLiteral("ASV")), nullptr);
}

// The offer of recommended modules comes at every opening while the user
// keeps it, also when the site's list was read earlier the same day.
TEST_F(DownloadNewUser, TheOfferComesAgainAtTheNextOpening)
{
    serveOneBible(true);
    start();
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        auto screen = openScreen(true);
        ASSERT_TRUE(screen);
        EXPECT_TRUE(QTest::qWaitFor([&] { return offerShown(); }, 5000));
        dismissOffer();
        closeScreen(screen);
    }
}

// A site with none of the recommended modules is offered nothing by itself: a list of rows
// that all read "Not on this site" is no offer. Asked for, the offer still comes.
TEST_F(DownloadNewUser, NoOfferComesOfModulesTheSiteLacks)
{
    serveOneBible();
    start();
    auto screen = openScreen(true);
    ASSERT_TRUE(screen);
    settle(1500);
    EXPECT_FALSE(offerShown()) << "an offer of nothing the site has";
    ASSERT_NO_FATAL_FAILURE(askForTheOffer());
}

// The offer's Download button, out of use while nothing can be fetched,
// looks it by day and by night: its text stands out little from its face.
class DownloadNewUserOffer : public DownloadNewUser, public ::testing::WithParamInterface<bool> {};

TEST_P(DownloadNewUserOffer, TheDisabledDownloadButtonLooksDisabled)
{
    const bool night = GetParam();
    serveOneBible();
    start();
    if (night)
        tap(QStringLiteral("Night mode: Turn on"));
    auto screen = openScreen(true);
    ASSERT_TRUE(screen);
    ASSERT_NO_FATAL_FAILURE(askForTheOffer());
    auto* download = find<ButtonWidget>(QStringLiteral("recommendedDownloadButton"));
    ASSERT_NE(download, nullptr);
    ASSERT_FALSE(download->button()->isEnabled()) << "the site has none of the recommended modules";
    const QImage face = inWindowShot(download->button());
    const int contrast = contrastTo(face, dominantColour(face));
    EXPECT_LT(contrast, 120) << "the text of a disabled button reads as an enabled one's";
    EXPECT_GT(contrast, 40) << "the label can still be read";
    shot(night ? QStringLiteral("download-offer-night") : QStringLiteral("download-offer-day"));
}

INSTANTIATE_TEST_SUITE_P(DayAndNight, DownloadNewUserOffer, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Night" : "Day"; });

} // namespace gui
