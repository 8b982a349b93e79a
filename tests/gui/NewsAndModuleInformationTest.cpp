// The news from the drawer and the information of a module the built-in
// catalogue does not describe, as a new user with a local site sees them.

#include "gui/DownloadScreenFixture.h"

#include "blog/MyBlogDialog.h"
#include "download/MyDownloadActivity.h"
#include "download/MyDownloadHost.h"
#include "download/MyLicenseInfoDialog.h"

#include "downloadsite/DownloadSiteBuilder.h"
#include "downloadsite/DownloadSiteServer.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolTip>

namespace gui {

class NewsAndModuleInformation : public DownloadScreenTest {
protected:
    void SetUp() override
    {
        DownloadScreenTest::SetUp();
        // The Spanish Bible tells about itself, as the content tool writes it; the catalogue has no entry for it.
        ModuleKindWriter::Bible rv = bible(QStringLiteral("RV1909"), QStringLiteral("es"), false);
        rv.params.append({QStringLiteral("LICENSE_TEXT"),
                          QStringLiteral("Santa Biblia - Reina Valera 1909<br><br>Public Domain")});
        ModuleKindWriter::bible(rv).write(MyDbUtil::getDatabasePath() + QStringLiteral("/RV1909.bbl"));
        QFile::copy(MyDbUtil::getDatabasePath() + QStringLiteral("/RV1909.bbl"), content.filePath(QStringLiteral("RV1909.bbl")));
        // Nothing anywhere describes this one.
        ModuleKindWriter::bible(bible(QStringLiteral("ZZTEST"), QStringLiteral("en"), false))
            .write(content.filePath(QStringLiteral("ZZTEST.bbl")));
        buildAndServe();
    }

    /// Starts, opens the news from the drawer and its first entry.
    void openTheFirstNews()
    {
        start();
        openDrawerEntry(QStringLiteral("Blog, news"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("blogRowTitle")) != nullptr; }, 10000));
        settle(300);
        click(find(QStringLiteral("blogRowTitle")));
        settle(400);
    }

    static QString textOf(QWidget* w)
    {
        QStringList texts;
        if (w)
            for (auto* l : w->findChildren<TextLabel*>())
                texts << l->text();
        return texts.join(QLatin1Char('\n'));
    }

    /// The information dialog of a module in the download screen's Bible list.
    std::shared_ptr<MyLicenseInfoDialog> informationOf(const QString& code)
    {
        openScreen();
        // The Spanish group is closed for an English user: open it.
        for (auto* header : window()->findChildren<QWidget*>(QStringLiteral("group_textview")))
            if (header->isVisible() && textOf(header).startsWith(QStringLiteral("es "))) {
                click(header);
                break;
            }
        settle(300);
        for (auto* row : window()->findChildren<ViewWidget*>(QStringLiteral("downloadItemLayout")))
            if (row->isVisible() && textOf(row).startsWith(code + QLatin1Char(' '))) {
                click(row);
                settle(500);
                return opened.licenseInfoDialog.lock();
            }
        ADD_FAILURE() << "no row " << code.toStdString();
        return nullptr;
    }

};

// An unread item's title and subtitle are drawn at their sizes, not the text view's default.
TEST_F(NewsAndModuleInformation, NewsTitlesAreDrawnAtTheirSizes)
{
    start();
    openDrawerEntry(QStringLiteral("Blog, news"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("blogRowTitle")) != nullptr; }, 10000));
    settle(300);
    shot(QStringLiteral("news-list"));
    struct Line {
        const char* name;
        int size;
    };
    for (const Line& line : {Line{"blogRowTitle", 19}, Line{"blogRowSubtitle", 18}}) {
        QWidget* w = find(QString::fromLatin1(line.name));
        ASSERT_NE(w, nullptr) << line.name;
        auto* label = w->findChild<TextLabel*>();
        ASSERT_NE(label, nullptr);
        QFont font = label->textFont();
        font.setPixelSize(line.size);
        font.setBold(true);
        EXPECT_GE(label->height(), QFontMetrics(font).height() - 1) << line.name << " is drawn too small";
    }
}

// Escape on an entry goes back to the list, as the back row does; Escape on
// the list closes the news.
TEST_F(NewsAndModuleInformation, EscapeOnAnEntryGoesBackToTheList)
{
    ASSERT_NO_FATAL_FAILURE(openTheFirstNews());
    ASSERT_NE(find(QStringLiteral("blogItemText")), nullptr);
    auto news = opened.blogDialog.lock();
    ASSERT_TRUE(news);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && top()->isAncestorOf(focus) ? focus : static_cast<QWidget*>(top()), Qt::Key_Escape);
    settle(400);
    ASSERT_TRUE(news->isShowing()) << "the news box stays";
    EXPECT_EQ(find(QStringLiteral("blogItemText")), nullptr);
    EXPECT_NE(find(QStringLiteral("blogRowTitle")), nullptr) << "the list is back";
    QTest::keyClick(top(), Qt::Key_Escape);
    settle(400);
    EXPECT_FALSE(news->isShowing());
}

// A news text that fits its box shows no scroll bar beside it.
TEST_F(NewsAndModuleInformation, AShortNewsTextHasNoScrollBar)
{
    ASSERT_NO_FATAL_FAILURE(openTheFirstNews());
    QWidget* text = find(QStringLiteral("blogItemText"));
    ASSERT_NE(text, nullptr);
    QAbstractScrollArea* area = nullptr;
    for (QWidget* w = text; w && !area; w = w->parentWidget())
        area = qobject_cast<QAbstractScrollArea*>(w);
    ASSERT_NE(area, nullptr);
    shot(QStringLiteral("news-short-entry"));
    EXPECT_LE(text->height(), area->viewport()->height()) << "the text does not fit";
    EXPECT_FALSE(area->verticalScrollBar()->isVisible())
        << "a scroll bar beside a text of " << text->height() << " px in " << area->height() << " px";
}

// A German user's download list names each language group in German.
TEST_F(NewsAndModuleInformation, GermanGroupHeadersNameTheirLanguageInGerman)
{
    MyLanguageUtil::setSettingStore({[](const QString&) { return QStringLiteral("de"); }, [](const QString&) {}});
    MyLanguageUtil::clearCurLanguageCode();
    start();
    openDrawer(QStringLiteral(" - Bibel"));
    for (auto* l : window()->findChildren<TextLabel*>())
        if (l->isVisible() && l->text() == QStringLiteral("Herunterladen")) {
            click(l);
            break;
        }
    std::shared_ptr<MyDownloadActivity> screen;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            screen = opened.downloadActivity.lock();
            return screen && !screen->isLoading();
        },
        15000));
    settle(400);
    dismissOffer();
    QStringList headers;
    for (auto* header : window()->findChildren<QWidget*>(QStringLiteral("group_textview")))
        if (header->isVisible())
            headers << textOf(header);
    shot(QStringLiteral("german-download-groups"));
    const auto shows = [&](const QString& start) {
        for (const QString& h : headers)
            if (h.startsWith(start))
                return true;
        return false;
    };
    EXPECT_TRUE(shows(QStringLiteral("en (Englisch)"))) << headers.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shows(QString::fromUtf8("es (Spanisch)"))) << headers.join(QLatin1Char('|')).toStdString();
}

// Where the pointer rests while an entry is read, on the row that opened it
// and then on the back row above the text, no tooltip covers the entry.
TEST_F(NewsAndModuleInformation, NoTooltipCoversTheEntryBeingRead)
{
    start();
    openDrawerEntry(QStringLiteral("Blog, news"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("blogRowTitle")) != nullptr; }, 10000));
    settle(300);
    QWidget* row = find(QStringLiteral("blogRow"));
    ASSERT_NE(row, nullptr);
    QTest::mouseMove(row, row->rect().center());
    settle(900); // the hover delay of a tooltip has passed
    click(row);
    settle(400);
    QWidget* text = find(QStringLiteral("blogItemText"));
    ASSERT_NE(text, nullptr);
    QWidget* back = find(QStringLiteral("blogBackRow"));
    ASSERT_NE(back, nullptr);
    QTest::mouseMove(back, back->rect().center());
    settle(900); // the hover delay of a tooltip has passed
    shot(QStringLiteral("news-entry-pointer-on-back-row"));
    EXPECT_FALSE(QToolTip::isVisible()) << "a tooltip covers the entry: " << QToolTip::text().toStdString();
}

// A module the catalogue does not describe shows what it says of itself;
// one with nothing to tell shows no empty "Information" heading.
TEST_F(NewsAndModuleInformation, ModuleInformationComesFromTheModuleWhenTheCatalogueHasNone)
{
    start();
    auto info = informationOf(QStringLiteral("RV1909"));
    ASSERT_TRUE(info && info->isShowing());
    QWidget* description = find(QStringLiteral("licenseDescriptionText"));
    ASSERT_NE(description, nullptr);
    EXPECT_TRUE(textOf(description).startsWith(MyUtil::fordit2(QStringLiteral("Information")))) << textOf(description).toStdString();
    EXPECT_TRUE(textOf(description).contains(QStringLiteral("Santa Biblia - Reina Valera 1909"))) << textOf(description).toStdString();
    shot(QStringLiteral("module-information"));
    click(find(QStringLiteral("licenseCloseButton")));
    settle(300);

    info = opened.licenseInfoDialog.lock();
    for (auto* row : window()->findChildren<ViewWidget*>(QStringLiteral("downloadItemLayout")))
        if (row->isVisible() && textOf(row).startsWith(QStringLiteral("ZZTEST "))) {
            click(row);
            break;
        }
    settle(500);
    ASSERT_NE(opened.licenseInfoDialog.lock(), info);
    ASSERT_TRUE(opened.licenseInfoDialog.lock()->isShowing());
    EXPECT_EQ(find(QStringLiteral("licenseDescriptionText")), nullptr) << "no heading over nothing";
    EXPECT_NE(find(QStringLiteral("licenseInfoText")), nullptr);
}

// At night the built-in cover of a module without a picture of its own stands out from the dialog.
TEST_F(NewsAndModuleInformation, TheBuiltInCoverIsReadableAtNight)
{
    // The site has no cover for it, as when it cannot be reached.
    QFile::remove(siteDir.filePath(QStringLiteral("download/module/bible_170x250/ZZTEST.jpg")));
    setting(QStringLiteral("NIGHTMODE"), QStringLiteral("Y"));
    start();
    openScreen();
    QWidget* row = moduleRow(QStringLiteral("ZZTEST"));
    ASSERT_NE(row, nullptr);
    click(row);
    settle(500);
    ASSERT_TRUE(opened.licenseInfoDialog.lock() && opened.licenseInfoDialog.lock()->isShowing());
    QWidget* cover = find(QStringLiteral("licenseInfoImage"));
    ASSERT_NE(cover, nullptr);
    const QImage picture = inWindowShot(cover);
    shot(QStringLiteral("module-information-night"));
    EXPECT_GE(contrastTo(picture, dominantColour(picture)), 100) << "the cover is dark on the dark dialog";
}

// A site that is up but has no news: the user is told what the site
// answered, not to check the connection.
TEST_F(NewsAndModuleInformation, NewsFromASiteWithoutNewsSayWhatTheSiteAnswered)
{
    ASSERT_TRUE(QFile::remove(siteDir.filePath(QStringLiteral("download/module/blogs.xml"))));
    start();
    openDrawerEntry(QStringLiteral("Blog, news"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }, 10000));
    settle(300);
    shot(QStringLiteral("news-none-on-site"));
    ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
    EXPECT_TRUE(errors.at(0).contains(MyUtil::fordit2(QStringLiteral("The_site_has_no_file")) + QStringLiteral(" blogs.xml")))
        << errors.at(0).toStdString();
    EXPECT_FALSE(errors.at(0).contains(MyUtil::fordit2(QStringLiteral("Please_check_your_internet_connection_and_try_it_again_"))));
    EXPECT_NE(find(QStringLiteral("blogNoNewMessage")), nullptr);
}

} // namespace gui
