// A new user meets download sites that answer with errors, are down, or are
// sites of the user's own, and watches the rows of a download change.

#include "gui/DownloadScreenFixture.h"

#include "download/MyDownloadActivity.h"
#include "download/MyDownloadHost.h"
#include "download/MyDownloadItemLayout.h"
#include "download/MyDownloadNewsiteDialog.h"
#include "download/MyDownloadSite.h"
#include "download/MyDownloadingItemLayout.h"
#include "download/MyLicenseInfoDialog.h"
#include "prgutil/FontProperty.h"
#include "prgutil/PlatformUtil.h"
#include "support/LoopbackHttpServer.h"
#include "uiutil/MyErrorDialog.h"
#include "uiutil/MyTitleLayout.h"
#include "uiutilandroid/CheckBoxWidget.h"
#include "uiutilandroid/CheckMarkRow.h"
#include "uiutilandroid/EditTextWidget.h"
#include "uiutilandroid/ImageView.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"

#include "downloadsite/DownloadSiteBuilder.h"
#include "downloadsite/DownloadSiteServer.h"

#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>

namespace gui {

/// The real program and a local download site that offers one Bible the
/// user does not have and one recommended dictionary.
class DownloadSites : public DownloadScreenTest {
protected:
    void SetUp() override
    {
        DownloadScreenTest::SetUp();
        ModuleKindWriter::bible(bible(QStringLiteral("ASV"), QStringLiteral("en"), false))
            .write(content.filePath(QStringLiteral("ASV.bbl")));
        // The user has this one already.
        QFile::copy(MyDbUtil::getDatabasePath() + QStringLiteral("/WEB.bbl"), content.filePath(QStringLiteral("WEB.bbl")));
        ModuleKindWriter::Dictionary bdb = strongDictionary(true);
        bdb.params[0].second = QStringLiteral("BDB");
        ModuleKindWriter::dictionary(bdb).write(content.filePath(QStringLiteral("BDB.dic")));
        DownloadSiteBuilder::build(content.path(), siteDir.path());
    }
    void TearDown() override
    {
        DownloadScreenTest::TearDown();
        MyErrorDialog::reset();
    }

    /// The screen from the drawer, once its list is loaded; the offer of
    /// recommended modules is left showing when it comes.
    std::shared_ptr<MyDownloadActivity> openScreen() { return DownloadScreenTest::openScreen(true); }
    /// The program started and its download screen open, the recommended downloads' offer put away.
    std::shared_ptr<MyDownloadActivity> openPastTheOffer()
    {
        start();
        auto screen = openScreen();
        if (screen)
            dismissOffer();
        return screen;
    }

    QStringList listedCodes()
    {
        QStringList codes;
        for (auto* w : window()->findChildren<ViewWidget*>(QStringLiteral("downloadItemTitle")))
            if (w->isVisible())
                for (auto* l : w->findChildren<TextLabel*>())
                    codes << l->text().section(QLatin1Char(' '), 0, 0);
        return codes;
    }

    /// The state icon's view of a module's row as it is drawn now.
    ImageView* stateIcon(const QString& code)
    {
        QWidget* row = moduleRow(code);
        auto* w = row ? row->findChild<ViewWidget*>(QStringLiteral("downloadItemState")) : nullptr;
        return w ? dynamic_cast<ImageView*>(w->view()) : nullptr;
    }

    static QImage pictureOf(const QIcon& icon) { return icon.pixmap(32).toImage(); }

};

// The offer lists what the program recommends; what the site lacks is said
// so and cannot be ticked, and Download fetches only what the site has.
TEST_F(DownloadSites, RecommendedDownloadsTickOnlyWhatTheSiteOffers)
{
    serve();
    start();
    auto screen = openScreen();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(offerShowing());
    shot(QStringLiteral("recommended-not-on-site"));
    int listed = 0;
    int missing = 0;
    bool bdbTicked = false;
    for (auto* row : top()->findChildren<ViewWidget*>(QStringLiteral("recommendedRow"))) {
        if (!row->isVisible())
            continue;
        ++listed;
        auto* tick = row->findChild<CheckBoxWidget*>(QStringLiteral("recommendedCheckBox"));
        ASSERT_NE(tick, nullptr);
        const bool notOnSite = row->findChild<ViewWidget*>(QStringLiteral("recommendedNotOnSite")) != nullptr;
        QString code;
        for (auto* l : row->findChildren<TextLabel*>())
            if (code.isEmpty())
                code = l->text().section(QLatin1Char(' '), 0, 0);
        if (code == QLatin1String("BDB")) {
            EXPECT_FALSE(notOnSite);
            bdbTicked = tick->row()->isOn();
        } else {
            EXPECT_TRUE(notOnSite) << code.toStdString();
            EXPECT_FALSE(tick->row()->isOn()) << code.toStdString() << " is not on the site";
            ++missing;
        }
    }
    EXPECT_GT(missing, 0);
    EXPECT_GT(listed, missing);
    EXPECT_TRUE(bdbTicked);
    // A click does not tick a module the site lacks either.
    const auto firstMissing = [&]() -> ViewWidget* {
        for (auto* row : top()->findChildren<ViewWidget*>(QStringLiteral("recommendedRow")))
            if (row->isVisible() && row->findChild<ViewWidget*>(QStringLiteral("recommendedNotOnSite")))
                return row;
        return nullptr;
    };
    click(firstMissing());
    settle(200);
    ASSERT_NE(firstMissing(), nullptr);
    EXPECT_FALSE(firstMissing()->findChild<CheckBoxWidget*>(QStringLiteral("recommendedCheckBox"))->row()->isOn());
    click(find(QStringLiteral("recommendedDownloadButton")));
    settle(300);
    const auto rows = screen->getMyDownloadingLayouts();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.elementAt(0)->getModule()->moduleCode, QStringLiteral("BDB"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return rows.elementAt(0)->getStatus() == "OK" || rows.elementAt(0)->getStatus() == "ERROR"; }, 20000));
    EXPECT_EQ(rows.elementAt(0)->getStatus(), "OK");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A package the site does not have is the site's answer, not the user's
// connection; the site's other modules still come.
TEST_F(DownloadSites, AMissingPackageSaysWhatTheSiteAnswered)
{
    ASSERT_TRUE(QFile::remove(siteDir.filePath(QStringLiteral("download/Bible-ASV.zip"))));
    serve();
    auto screen = openPastTheOffer();
    ASSERT_TRUE(screen);
    click(moduleRow(QStringLiteral("ASV")));
    settle(300);
    click(find(QStringLiteral("licenseDownloadButton")));
    const auto rows = screen->getMyDownloadingLayouts();
    ASSERT_EQ(rows.size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows.elementAt(0)->getStatus() == "ERROR"; }, 20000));
    settle(700);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(MyUtil::fordit2(QStringLiteral("The_site_has_no_file")) + " Bible-ASV.zip."))
        << errors[0].toStdString();
    EXPECT_FALSE(errors[0].contains(MyUtil::fordit2(QStringLiteral("Please_check_your_internet_connection_and_try_it_again_"))))
        << errors[0].toStdString();
}

// A catalogue that cannot be read is reported as the site's, with no bug
// report to send.
TEST_F(DownloadSites, AGarbledCatalogueIsTheSitesFault)
{
    QFile startDocument(siteDir.filePath(QStringLiteral("download/module/lv_modules.xml")));
    ASSERT_TRUE(startDocument.open(QIODevice::WriteOnly | QIODevice::Truncate));
    startDocument.write("<?xml version=\"1.0\"?>\n<source>\n<module url=\"lv_modules_all.xml\" date=\"soon\" />\n</source>\n");
    startDocument.close();
    serve();
    QList<bool> reportable;
    MyUtil::setErrorPresenter([&](const QString& title, const QString& message, bool withException) {
        errors << title + QStringLiteral("|") + message;
        reportable << withException;
    });
    start();
    auto screen = openScreen();
    ASSERT_TRUE(screen);
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors[0].contains(MyUtil::fordit2(QStringLiteral("The_site_s_catalogue_could_not_be_read_"))))
        << errors[0].toStdString();
    EXPECT_FALSE(reportable[0]) << "no Bug report for the site's answer";
}

// The address the site tool prints adds the site; its own modules are the
// list, and they come from it.
TEST_F(DownloadSites, ASiteOfOnesOwnFromTheAddressItsToolPrints)
{
    // The default host answers nothing at all.
    LoopbackHttpServer nothing;
    MyDownloadHost::setRoot(nothing.url(QString()));
    server = std::make_unique<DownloadSiteServer>(siteDir.path());
    start();
    auto screen = openScreen();
    ASSERT_TRUE(screen);
    for (int i = 0; i < 3 && top(); ++i)
        for (MyModalRoute* r : MyModalRoute::routesOf(window()))
            r->pop();
    settle(300);
    errors.clear();

    click(screen->getTitleLayout()->titleCurrentTextView->widget());
    settle(300);
    tap(MyUtil::fordit2(QStringLiteral("New")));
    settle(400);
    auto dialog = std::dynamic_pointer_cast<MyDownloadNewsiteDialog>(std::static_pointer_cast<MyDialog>(top()->keepAlive));
    ASSERT_TRUE(dialog);
    auto* field = find<EditTextWidget>(QStringLiteral("downloadUrlEditText"));
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->lineEdit()->placeholderText().isEmpty()) << "the field says what it wants";
    ASSERT_NE(find(QStringLiteral("downloadUrlNote")), nullptr);
    shot(QStringLiteral("new-site"));

    // Not an address: the dialog stays, its note now in the warning colour.
    QTest::keyClicks(field->lineEdit(), QStringLiteral("my site"));
    click(find(QStringLiteral("newSiteOkButton")));
    settle(300);
    ASSERT_TRUE(dialog->isShowing());
    EXPECT_EQ(dialog->noteTextView->textColor, LegacyExtensions::toColor(FontProperty::getWarningForeground()));

    field->lineEdit()->clear();
    QTest::keyClicks(field->lineEdit(), server->url());
    click(find(QStringLiteral("newSiteOkButton")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !screen->isLoading() && screen->getCurrentSite() && screen->getCurrentSite()->name == server->url();
        },
        15000));
    settle(400);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    tap(MyUtil::fordit2(QStringLiteral("Bible")));
    settle(400);
    EXPECT_EQ(listedCodes(), (QStringList{QStringLiteral("ASV"), QStringLiteral("WEB")})) << "only what the site offers";
    shot(QStringLiteral("own-site"));

    click(moduleRow(QStringLiteral("ASV")));
    settle(300);
    click(find(QStringLiteral("licenseDownloadButton")));
    const auto rows = screen->getMyDownloadingLayouts();
    ASSERT_EQ(rows.size(), 1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return rows.elementAt(0)->getStatus() == "OK" || rows.elementAt(0)->getStatus() == "ERROR"; }, 20000));
    EXPECT_EQ(rows.elementAt(0)->getStatus(), "OK") << errors.join('\n').toStdString();

    // Help without a browser: the message says where the page is.
    services().urlOpener.outcome = FakeUrlOpener::Outcome::FailsLater;
    click(screen->getTitleLayout()->titleCurrentTextView->widget());
    settle(300);
    tap(MyUtil::fordit2(QStringLiteral("Help")));
    settle(400);
    ASSERT_TRUE(top());
    QStringList shown;
    for (auto* l : top()->findChildren<TextLabel*>())
        shown << l->text();
    EXPECT_TRUE(shown.join('\n').contains(QStringLiteral("alternative-download.php"))) << shown.join('\n').toStdString();
}

// The state icon of a row follows the download: download while it runs,
// back when it is stopped, the tick once installed, the delete icon in the
// same colour as the ticks once deleted.
TEST_F(DownloadSites, RowIconsFollowTheDownload)
{
    // Slow enough to stop it on its way.
    serve(1500);
    auto screen = openPastTheOffer();
    ASSERT_TRUE(screen);
    const QImage blank = pictureOf(SpecUtil::getEmptyIcon());
    ImageView probe;
    const QImage downloadIcon = pictureOf(SpecUtil::getDownloadIcon(&probe));
    const QImage tick = pictureOf(SpecUtil::getOkIcon(&probe));
    const QImage bin = pictureOf(SpecUtil::getDeleteIcon(&probe));
    ASSERT_NE(stateIcon(QStringLiteral("ASV")), nullptr);
    EXPECT_EQ(pictureOf(stateIcon(QStringLiteral("ASV"))->image), blank);

    click(moduleRow(QStringLiteral("ASV")));
    settle(300);
    click(find(QStringLiteral("licenseDownloadButton")));
    settle(300);
    EXPECT_EQ(pictureOf(stateIcon(QStringLiteral("ASV"))->image), downloadIcon);
    auto row = screen->getMyDownloadingLayouts().elementAt(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->getStatus() == "RUNNING" && row->getPercent() > 0; }, 10000));
    // Stopped from its row in the queue.
    click(find(QStringLiteral("downloadQueueTab"), window()));
    settle(300);
    click(find(QStringLiteral("downloadingItemLayout"), window()));
    settle(300);
    tap(MyUtil::fordit2(QStringLiteral("Yes")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->getStatus() == "ERROR"; }, 10000));
    settle(300);
    // The user stopped it: it reads so, not as a failure.
    QStringList stateTexts;
    for (auto* w : window()->findChildren<ViewWidget*>(QStringLiteral("downloadingStatusText")))
        if (w->isVisible())
            for (auto* l : w->findChildren<TextLabel*>())
                stateTexts << l->text();
    EXPECT_EQ(stateTexts, QStringList{MyUtil::fordit2(QStringLiteral("Stopped"))});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    click(find(QStringLiteral("downloadCategoryTab"), window()));
    settle(300);
    EXPECT_EQ(pictureOf(stateIcon(QStringLiteral("ASV"))->image), blank) << "a stopped download leaves the module as it was";

    // Again, to its end: the tick shows without reopening the screen.
    server = std::make_unique<DownloadSiteServer>(siteDir.path());
    MyDownloadHost::setRoot(server->url());
    click(moduleRow(QStringLiteral("ASV")));
    settle(300);
    click(find(QStringLiteral("licenseDownloadButton")));
    row = screen->getMyDownloadingLayouts().elementAt(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->getStatus() == "OK" || row->getStatus() == "ERROR"; }, 20000));
    ASSERT_EQ(row->getStatus(), "OK") << errors.join('\n').toStdString();
    settle(1300);
    EXPECT_EQ(pictureOf(stateIcon(QStringLiteral("ASV"))->image), tick);
    const std::optional<QColor> tickTint = stateIcon(QStringLiteral("ASV"))->tint;

    // A module the user had, deleted: the bin, tinted as the ticks are.
    EXPECT_EQ(pictureOf(stateIcon(QStringLiteral("WEB"))->image), tick);
    click(moduleRow(QStringLiteral("WEB")));
    settle(300);
    click(find(QStringLiteral("licenseDeleteButton")));
    settle(700);
    tap(MyUtil::fordit2(QStringLiteral("Yes")));
    settle(700);
    ASSERT_NE(stateIcon(QStringLiteral("WEB")), nullptr);
    EXPECT_EQ(pictureOf(stateIcon(QStringLiteral("WEB"))->image), bin);
    EXPECT_TRUE(tickTint.has_value());
    EXPECT_EQ(stateIcon(QStringLiteral("WEB"))->tint, tickTint);
    EXPECT_EQ(stateIcon(QStringLiteral("ASV"))->tint, tickTint);
    shot(QStringLiteral("row-icons"));
}

// With the site down, the refresh's message comes alone, and once it is read
// no offer of recommended modules follows: the site could not list them.
TEST_F(DownloadSites, TheSiteDownShowsOneDialogAtATime)
{
    MyDownloadHost::setRoot(QStringLiteral("http://127.0.0.1:1"));
    MyErrorDialog::reset();
    MyErrorDialog::install();
    start();
    openDrawerEntry(QStringLiteral("Download"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() && top()->objectName() == QLatin1String("MyErrorDialog"); }, 15000));
    settle(600);
    EXPECT_EQ(top()->objectName(), QStringLiteral("MyErrorDialog"));
    EXPECT_FALSE(offerShowing()) << "not under the message";
    shot(QStringLiteral("site-down-message"));
    tap(MyUtil::fordit2(QStringLiteral("Ok")));
    settle(1500);
    EXPECT_FALSE(offerShowing());
    EXPECT_EQ(top(), nullptr) << (top() ? top()->objectName().toStdString() : "");
}

} // namespace gui

namespace gui {

// Escape steps back from the screen as it does from Settings, whichever
// control kept the focus when the offer of recommended modules closed.
TEST_F(DownloadSites, EscapeClosesTheScreen)
{
    serve();
    auto screen = openPastTheOffer();
    ASSERT_TRUE(screen);
    QPointer<QWidget> page = screen->getTitleLayout()->titleCurrentTextView->widget();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isVisible());
    const auto escape = [] {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : QApplication::activeWindow(), Qt::Key_Escape);
        settle(600);
    };
    // From a category's list, a step back to the tree first.
    if (!screen->isTreeShown()) {
        escape();
        EXPECT_EQ(top(), nullptr);
        EXPECT_TRUE(screen->isTreeShown());
    }
    escape();
    EXPECT_EQ(top(), nullptr) << "no menu opens over the screen";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !page || !page->isVisible(); }, 3000)) << "the screen closes";
}

// An address where nothing answers is not kept: the site the user had stays
// current, and the message says why.
TEST_F(DownloadSites, AWrongSiteAddressIsNotKept)
{
    serve();
    auto screen = openPastTheOffer();
    ASSERT_TRUE(screen);
    errors.clear();
    const QString before = screen->getCurrentSite()->name;
    click(screen->getTitleLayout()->titleCurrentTextView->widget());
    settle(300);
    tap(MyUtil::fordit2(QStringLiteral("New")));
    settle(400);
    auto* field = find<EditTextWidget>(QStringLiteral("downloadUrlEditText"));
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field->lineEdit(), QStringLiteral("http://127.0.0.1:1"));
    click(find(QStringLiteral("newSiteOkButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }, 15000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !screen->isLoading() && screen->getCurrentSite() && screen->getCurrentSite()->name == before; },
        15000))
        << (screen->getCurrentSite() ? screen->getCurrentSite()->name.toStdString() : "");
    settle(400);
    EXPECT_TRUE(errors[0].contains(MyUtil::fordit2(QStringLiteral("Please_check_your_internet_connection_and_try_it_again_"))))
        << errors[0].toStdString();
    for (const auto& site : MyDownloadActivity::getSiteV(false).list)
        EXPECT_NE(site->text, QStringLiteral("http://127.0.0.1:1")) << "the wrong address is not kept";
    tap(MyUtil::fordit2(QStringLiteral("Bible")));
    settle(400);
    EXPECT_TRUE(listedCodes().contains(QStringLiteral("ASV"))) << listedCodes().join(' ').toStdString();
}

// Sites read one way: the built-in one as the address the site tool prints, a typed
// one without its scheme in the same form, and the built-in address typed again is
// the built-in site, not a second entry.
TEST_F(DownloadSites, EverySiteReadsAsItsAddressInOneForm)
{
    serve();
    DownloadSiteServer second(siteDir.path());
    auto screen = openPastTheOffer();
    ASSERT_TRUE(screen);
    errors.clear();
    auto shownTitle = [&] { return screen->getTitleLayout()->titleCurrentTextView->getText().value_or(QString()); };
    EXPECT_EQ(shownTitle(), server->url());

    auto addSite = [&](const QString& typed) {
        click(screen->getTitleLayout()->titleCurrentTextView->widget());
        settle(300);
        tap(MyUtil::fordit2(QStringLiteral("New")));
        settle(400);
        auto* field = find<EditTextWidget>(QStringLiteral("downloadUrlEditText"));
        ASSERT_NE(field, nullptr);
        QTest::keyClicks(field->lineEdit(), typed);
        click(find(QStringLiteral("newSiteOkButton")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !top() && !screen->isLoading(); }, 15000));
        settle(400);
    };
    auto listedSites = [&] {
        click(screen->getTitleLayout()->titleCurrentTextView->widget());
        settle(300);
        tap(MyUtil::fordit2(QStringLiteral("Select")));
        settle(400);
        QStringList shown;
        if (top())
            for (auto* l : top()->findChildren<TextLabel*>())
                if (l->isVisible() &&
                    l->text().startsWith(MyUtil::fordit2(QStringLiteral("Select")) + QStringLiteral(": ")))
                    shown << l->text().section(QStringLiteral(": "), 1);
        QTest::keyClick(top(), Qt::Key_Escape);
        settle(300);
        return shown;
    };

    ASSERT_NO_FATAL_FAILURE(addSite(second.url().mid(QStringLiteral("http://").size())));
    EXPECT_EQ(shownTitle(), second.url());
    EXPECT_EQ(listedSites(), (QStringList{server->url(), second.url()}));
    shot(QStringLiteral("sites-one-form"));

    ASSERT_NO_FATAL_FAILURE(addSite(server->url()));
    EXPECT_EQ(shownTitle(), server->url());
    EXPECT_TRUE(screen->getSiteComboBoxCodeString().code.toString().isEmpty()) << "the built-in site is current";
    EXPECT_EQ(listedSites(), (QStringList{server->url(), second.url()}));

    // A site of one's own typed again is that site too.
    ASSERT_NO_FATAL_FAILURE(addSite(second.url() + QStringLiteral("/")));
    EXPECT_EQ(shownTitle(), second.url());
    EXPECT_EQ(listedSites(), (QStringList{server->url(), second.url()}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    // The built-in address kept as a site of one's own by an earlier version is offered once.
    AppUtil::getSysDataDb()->setProperty(QStringLiteral("DOWNLOADURL02"), server->url());
    EXPECT_EQ(listedSites(), (QStringList{server->url(), second.url()}));
}

// The address of a site's start document, a catalogue file the note invites, lists
// the modules of the catalogues it names.
TEST_F(DownloadSites, TheStartDocumentsAddressListsTheSitesModules)
{
    serve();
    DownloadSiteServer second(siteDir.path());
    auto screen = openPastTheOffer();
    ASSERT_TRUE(screen);
    errors.clear();
    const QString typed = second.url() + QStringLiteral("/download/module/lv_modules.xml");
    click(screen->getTitleLayout()->titleCurrentTextView->widget());
    settle(300);
    tap(MyUtil::fordit2(QStringLiteral("New")));
    settle(400);
    auto* field = find<EditTextWidget>(QStringLiteral("downloadUrlEditText"));
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field->lineEdit(), typed);
    click(find(QStringLiteral("newSiteOkButton")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !top() && !screen->isLoading() && screen->getCurrentSite() &&
                   screen->getCurrentSite()->name == typed;
        },
        15000));
    settle(400);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    tap(MyUtil::fordit2(QStringLiteral("Bible")));
    settle(400);
    EXPECT_EQ(listedCodes(), (QStringList{QStringLiteral("ASV"), QStringLiteral("WEB")}));
    shot(QStringLiteral("site-by-start-document"));
}

// The audio help's heading ends in " :" as German texts are set here; a wrap never leaves
// the colon alone on a line.
TEST_F(DownloadSites, TheAudioHelpKeepsTheColonWithItsHeading)
{
    serve();
    auto screen = openPastTheOffer();
    ASSERT_TRUE(screen);
    tap(MyUtil::fordit2(QStringLiteral("Category")));
    settle(400);
    const QString category = MyUtil::fordit2(QStringLiteral("Audio_Bible_import"));
    // The help is put together in the language of the moment it opens.
    MyLanguageUtil::setSettingStore({[](const QString&) { return QStringLiteral("de"); }, [](const QString&) {}});
    MyLanguageUtil::clearCurLanguageCode();
    tap(category);
    settle(800);
    ASSERT_TRUE(top()) << "no help";
    const QString heading = MyUtil::fordit2(QStringLiteral("With_the_help_of_file_descriptor")) + QStringLiteral(")");
    QString shown;
    for (auto* l : top()->findChildren<TextLabel*>())
        if (l->isVisible() && l->text().contains(heading))
            shown = l->text();
    ASSERT_FALSE(shown.isEmpty()) << shownLabels().join(QStringLiteral(" | ")).toStdString();
    // The blank before the colon is one that a line never breaks at (a plain no-break space
    // is laid out as a blank, so it does not count).
    const qsizetype at = shown.indexOf(heading) + heading.size();
    ASSERT_LT(at + 1, shown.size());
    EXPECT_EQ(shown.at(at + 1), QLatin1Char(':')) << shown.toStdString();
    EXPECT_TRUE(QStringLiteral("\u202F\u2007\u2060").contains(shown.at(at)))
        << "a line may break before the colon: U+" << QString::number(shown.at(at).unicode(), 16).toStdString();
    shot(QStringLiteral("audio-help-de"));
}

// A site that is down lists nothing of its own: the built-in catalogue names
// modules it may not have.
TEST_F(DownloadSites, ASiteThatIsDownListsNothing)
{
    MyDownloadHost::setRoot(QStringLiteral("http://127.0.0.1:1"));
    start();
    auto screen = openScreen();
    ASSERT_TRUE(screen);
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors[0].contains(MyUtil::fordit2(QStringLiteral("Please_check_your_internet_connection_and_try_it_again_"))))
        << errors[0].toStdString();
    for (int i = 0; i < 3 && top(); ++i)
        for (MyModalRoute* r : MyModalRoute::routesOf(window()))
            r->pop();
    settle(300);
    if (screen->isTreeShown())
        tap(MyUtil::fordit2(QStringLiteral("Bible")));
    settle(400);
    ASSERT_FALSE(screen->isTreeShown());
    EXPECT_EQ(listedCodes(), QStringList());
    shot(QStringLiteral("site-down-bible"));
}

} // namespace gui
