/*
 * Exercises the parts of the download screen directly: the texts and order of its rows, its
 * language groups, the list of user sites, a failed refresh and the fetching of pictures. Site
 * addresses and pictures are kept in the system database, so the tests prepare and inspect them
 * there. Refreshes and picture fetches finish later, which is why the tests wait for an end signal
 * before checking results.
 */
#include "DownloadFixture.h"

#include "db/MySysDataDbSQL.h"
#include "download/MyDownloadActivity.h"
#include "download/MyDownloadExpandableListAdapter.h"
#include "download/MyDownloadItemLayout.h"
#include "download/MyDownloadMakeDbOrderComparator.h"
#include "download/MyDownloadModuleImage.h"
#include "download/MyDownloadModuleImageRefreshThread.h"
#include "download/MyDownloadRefreshDialog.h"
#include "module/MyModule.h"
#include "uiutilandroid/ImageView.h"
#include "util/MyDataStore.h"

#include <QBuffer>
#include <QImage>

namespace {

std::shared_ptr<MyModule> record(const QString& code, const QString& language, const QString& shortName = QString(),
                                 const QString& author = QString())
{
    // Starts from an empty module and sets what the tests compare. The title is derived from the
    // code, so "ABC" gets "ABC title", and an empty short name makes the row show the code.
    auto m = std::make_shared<MyModule>(MyModule::fromEmpty());
    m->moduleCode = code;
    m->moduleShortName = shortName;
    m->title = code + QStringLiteral(" title");
    m->lang = language;
    m->author = author;
    m->isBible = true;
    return m;
}

// Encodes a real picture in memory, 4 by 6 pixels in plain red, so the code under test has
// something it can decode.
QByteArray jpeg()
{
    QImage image(4, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

} // namespace

TEST_F(DownloadTest, RowsGroupTitlesAndOrderShowWhatTheCatalogueSays)
{
    struct Group {
        const char* title;
        int count;
        const char* expected;
    };
    // The expected texts are only fragments of the group line. A known language code gets its name
    // in brackets, an unknown one such as xx stands alone, and NEWER is a special group with a
    // translated title.
    const Group groups[] = {{"de", 14, "<b> de</b> (German)&nbsp;-&nbsp;14     "},
                            {"xx", 3, "<b> xx</b>&nbsp;-&nbsp;3     "},
                            {"NEWER", 2, "** "}};
    for (const Group& g : groups)
        EXPECT_TRUE(MyDownloadExpandableListAdapter::groupHtml(g.title, g.count).contains(QString::fromLatin1(g.expected)))
            << g.title << ": " << MyDownloadExpandableListAdapter::groupHtml(g.title, g.count);
    EXPECT_TRUE(MyDownloadExpandableListAdapter::groupHtml("NEWER", 2)
                    .contains(MyUtil::fordit2(QStringLiteral("Newer_modules")) + " **</b> &nbsp;-&nbsp;2"));

    MyVector<std::shared_ptr<MyModule>> list;
    for (const char* code : {"Strong_HU_HEB", "Strong_HU", "Scofield jegyzet", "Strong_HU2", "Scofield"})
        list.add(record(QString::fromLatin1(code), "hu"));
    const MyDownloadMakeDbOrderComparator order;
    // The comparator is passed by address, so it has to live until the sort is done.
    MyUtil::sortVectorOneDimension(list, -1, false, &order);
    QStringList codes;
    for (const auto& m : list.list)
        codes << m->moduleCode;
    // A shorter code comes before a longer one that begins with it. Strong_HU2 precedes
    // Strong_HU_HEB, which agrees with character order, where the digit 2 comes before the
    // underscore.
    EXPECT_EQ(codes, (QStringList{"Scofield", "Scofield jegyzet", "Strong_HU", "Strong_HU2", "Strong_HU_HEB"}));

    EXPECT_EQ(MyDownloadItemLayout::titleHtml(*record("ABC", "en")), "<b>ABC  -  ABC title</b>");
    // A short name replaces the code, and its ampersand is escaped because the result is HTML.
    EXPECT_EQ(MyDownloadItemLayout::titleHtml(*record("ABC", "en", "A&B")), "<b>A&amp;B  -  ABC title</b>");
    // A missing author gives a single blank rather than an empty text.
    EXPECT_EQ(MyDownloadItemLayout::authorHtml(*record("ABC", "en")), " ");
    EXPECT_EQ(MyDownloadItemLayout::authorHtml(*record("ABC", "en", QString(), "Me")), "<i>Me</i>");
}

TEST_F(DownloadTest, LanguageGroupsPutTheUsersLanguagesFirstAndOpenThem)
{
    MyLanguageUtil::setSettingStore({[](const QString&) { return QStringLiteral("de"); }, [](const QString&) {}});
    MyLanguageUtil::setLocaleNameSource([] { return QStringLiteral("fr_FR"); });
    // The fixture has set English sources before, so a remembered language must be dropped for the
    // German setting and the French locale to count.
    MyLanguageUtil::clearCurLanguageCode();
    auto screen = std::make_shared<MyDownloadActivity>();
    MyVector<std::shared_ptr<MyModule>> records;
    // Added in reverse alphabetical order, so the expected order cannot come from the order of
    // insertion.
    for (const char* language : {"ru", "la", "he", "grc", "fr", "en", "de"})
        records.add(record(QStringLiteral("M_") + QString::fromLatin1(language), QString::fromLatin1(language)));
    MyVector<int> expand;
    const auto adapter = screen->getMyDownloadListAdapter(records, expand);
    QStringList keys;
    for (int g = 0; g < adapter->getGroupCount(); ++g)
        keys << MyExpandableDatastore::textOf(adapter->getGroupTitle(g));
    // German leads as the set language, French follows from the locale and English comes third.
    // The rest are sorted by code.
    EXPECT_EQ(keys, (QStringList{"de", "fr", "en", "grc", "he", "la", "ru"}));
    // The indexes are group positions: 0 and 1 are German and French. English has a place near the
    // top but is not opened.
    EXPECT_EQ(expand.list, (QList<int>{0, 1}));

    // With English everywhere and no English record no group is named for opening.
    MyLanguageUtil::setSettingStore({[](const QString&) { return QStringLiteral("en"); }, [](const QString&) {}});
    MyLanguageUtil::setLocaleNameSource([] { return QStringLiteral("en_US"); });
    MyLanguageUtil::clearCurLanguageCode();
    MyVector<std::shared_ptr<MyModule>> two;
    two.add(record("D", "de"));
    two.add(record("F", "fr"));
    MyVector<int> none;
    screen->getMyDownloadListAdapter(two, none);
    EXPECT_TRUE(none.empty());
}

TEST_F(DownloadTest, UserSitesCloseTheirGapsInOrder)
{
    auto db = AppUtil::getSysDataDb();
    db->setProperty("DOWNLOADURL01", "http://one.example/a.xml");
    // The empty address makes the gap: number 2 is unused while number 3 is filled.
    db->setProperty("DOWNLOADURL02", "");
    db->setProperty("DOWNLOADURL03", "http://three.example/c.xml");
    const auto sites = MyDownloadActivity::getSiteV(true);
    // The default site comes first with an empty code, followed by the two filled addresses. A
    // site's code is its number in the property name and not its place in the list, so the last of
    // the three has code 3.
    ASSERT_EQ(sites.size(), 3);
    EXPECT_TRUE(sites.elementAt(0)->code.toString().isEmpty());
    EXPECT_EQ(sites.elementAt(0)->text, MyDownloadHost::getRoot());
    EXPECT_EQ(sites.elementAt(2)->code.toInt(), 3);
    EXPECT_EQ(MyDownloadActivity::getMaxSiteIndex(), 3);
    // Moves the third address into slot 02 and empties slot 03, so the highest number drops from 3
    // to 2.
    MyDownloadActivity::zipSite();
    EXPECT_EQ(db->getProperty("DOWNLOADURL02"), "http://three.example/c.xml");
    EXPECT_EQ(db->getProperty("DOWNLOADURL03"), "");
    EXPECT_EQ(MyDownloadActivity::getMaxSiteIndex(), 2);

    // Adding an empty address stores nothing; a new one becomes current as number 3.
    auto screen = std::make_shared<MyDownloadActivity>();
    screen->addSite(QString());
    EXPECT_EQ(MyDownloadActivity::getMaxSiteIndex(), 2);
    screen->addSite(site->url() + "/download/module/lv_modules_all.xml");
    EXPECT_EQ(screen->getSiteComboBoxCodeString().code.toInt(), 3);
    EXPECT_EQ(db->getProperty("DOWNLOADURL03"), site->url() + "/download/module/lv_modules_all.xml");
    // Adding a site also starts loading its catalogue, so the module can be looked up only when
    // loading has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->isLoading(); }, 10000));
    EXPECT_TRUE(screen->getCurrentSite()->getModule("WEB")) << "the user site's one catalogue document was read";
}

TEST_F(DownloadTest, FailedRefreshOfANewSiteSaysSoThenListsNothingAndGoesOn)
{
    // The address points to a loopback port where no server is expected, so the refresh fails
    // without leaving the machine.
    auto s = std::make_shared<MyDownloadSite>(-1, "http://127.0.0.1:1/x.xml", MyVector<QString>{"http://127.0.0.1:1/x.xml"});
    bool after = false;
    // The callback runs after a failed refresh too, which lets the caller go on. It refers to a
    // local variable, so the test has to wait for it before returning.
    auto task = std::make_shared<MyDownloadRefreshDialog>(s, false, [&] { after = true; });
    task->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return after; }, 10000));
    EXPECT_TRUE(s->moduleV.empty());
    // Exactly one message is expected, so a failure reported twice would break this test as well.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.at(0).contains(MyUtil::fordit2("Please_check_your_internet_connection_and_try_it_again_")));
}

TEST_F(DownloadTest, PicturesAreFetchedOnceStoredAndNeverFromAnErrorPage)
{
    LoopbackHttpServer pictures;
    LoopbackHttpServer::Answer good;
    good.body = jpeg();
    pictures.setAnswer("/small.jpg", good);
    pictures.setAnswer("/large.jpg", good);
    LoopbackHttpServer::Answer page;
    // No status is set for this answer, so it comes with the default one and only its body shows
    // that it is no picture. The next answer covers the case where the status gives the failure
    // away.
    page.body = "<html><body>Not here</body></html>";
    pictures.setAnswer("/page.jpg", page);
    LoopbackHttpServer::Answer missing;
    missing.status = 404;
    missing.body = "missing";
    pictures.setAnswer("/missing.jpg", missing);

    struct Case {
        const char* code;
        const char* small;
        bool stored;
    };
    const Case cases[] = {{"GOOD", "/small.jpg", true}, {"PAGE", "/page.jpg", false}, {"GONE", "/missing.jpg", false}};
    auto db = AppUtil::getSysDataDb();
    // The picture rows below belong to this site entry, so it has to exist first.
    const int siteId = db->setDownload(-1, "pictures", "", QDateTime::currentDateTime());
    for (const Case& c : cases) {
        const int row = db->setDownloadDetail2(siteId, -1, c.code, "en", "BIBLE", pictures.url(c.small),
                                               pictures.url("/large.jpg"), "<module/>", QDateTime(), QDateTime::currentDateTime());
        auto view = std::make_shared<ImageView>();
        // Returns with a default picture in the view while the fetch goes on in the background.
        MyDownloadModuleImage::fillImage(*view, c.code, nullptr);
        EXPECT_FALSE(view->image.isNull()) << c.code << ": the default picture shows while fetching";
        // The running state is shared by all views, so each case waits for the fetch to end before
        // reading its row or starting the next.
        ASSERT_TRUE(QTest::qWaitFor([] { return !MyDownloadModuleImageRefreshThread::isRunning(); }, 10000));
        EXPECT_EQ(!db->getDownloadDetailSmallImage(row).isEmpty(), c.stored) << c.code;
        // A picture that cannot be fetched is passed over silently, and the user sees no message.
        EXPECT_TRUE(errors.isEmpty()) << c.code << ": " << errors.join('\n');
    }
    // A stored picture shows at once, without asking the server again.
    const int asked = int(pictures.requests().size());
    auto view = std::make_shared<ImageView>();
    MyDownloadModuleImage::fillImage(*view, "GOOD", nullptr);
    EXPECT_FALSE(view->image.isNull());
    // Checked right after the call and without waiting: for a stored picture no fetch may even be
    // started.
    EXPECT_FALSE(MyDownloadModuleImageRefreshThread::isRunning());
    EXPECT_EQ(int(pictures.requests().size()), asked);
}
