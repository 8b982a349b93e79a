#include "DownloadFixture.h"

#include "download/MyDownloadActivity.h"
#include "download/MyModuleDescriptionView.h"

#include <QPushButton>
#include <QTreeWidget>

namespace {

QTreeWidgetItem* findRow(QTreeWidget* tree, const QString& code)
{
    const auto items = tree->findItems(code, Qt::MatchExactly | Qt::MatchRecursive, 0);
    return items.isEmpty() ? nullptr : items.first();
}

} // namespace

TEST_F(DownloadTest, ScreenListsTheSiteAndDownloadsTheChosenModule)
{
    auto screen = std::make_shared<MyDownloadActivity>();
    QWidget* root = screen->getStackSubPanelContentLayout(nullptr);
    root->resize(800, 600);
    root->show();
    auto* tree = root->findChild<QTreeWidget*>(QStringLiteral("downloadModuleTree"));
    ASSERT_TRUE(tree);
    ASSERT_TRUE(QTest::qWaitFor([&] { return findRow(tree, QStringLiteral("WEB")) != nullptr; }, 10000));
    EXPECT_EQ(screen->shownModules.size(), 2);
    EXPECT_TRUE(tree->topLevelItem(0)->text(0).startsWith(MyUtil::fordit2(QStringLiteral("Bible")) + " (2)"));

    QTreeWidgetItem* web = findRow(tree, QStringLiteral("WEB"));
    tree->scrollToItem(web);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(web).center());
    ASSERT_TRUE(web->isSelected());
    QTest::mouseClick(root->findChild<QPushButton*>(QStringLiteral("downloadSelected")), Qt::LeftButton);
    ASSERT_EQ(screen->downloadingLayouts.size(), 1);
    const auto row = screen->downloadingLayouts.elementAt(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->status == "OK" || row->status == "ERROR"; }, 20000));
    EXPECT_EQ(row->status, QStringLiteral("OK")) << errors.join(QLatin1Char('\n'));
    EXPECT_TRUE(readable(QStringLiteral("WEB")));
    // Queuing the same module again adds no row.
    QTest::mouseClick(root->findChild<QPushButton*>(QStringLiteral("downloadSelected")), Qt::LeftButton);
    EXPECT_EQ(screen->downloadingLayouts.size(), 1);

    // Closing the screen while a task would still run leaves that task harmless.
    screen->closeSubPanel();
    screen.reset();
    QTest::qWait(50);
    EXPECT_TRUE(readable(QStringLiteral("WEB")));
}

TEST_F(DownloadTest, SiteDescriptionsOpenOnlyWebLinksAndLoadNothing)
{
    MyModuleDescriptionView view;
    view.setHtml(QStringLiteral("<a href='https://example.org/a'>web</a> <a href='#OP;DELETE;KJV'>op</a> "
                                "<a href='file:///etc/passwd'>file</a> <img src='file:///etc/hostname'>"));
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {{"https://example.org/a", true}, {"http://example.org/", true},
                          {"#OP;DELETE;KJV", false},      {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false}, {"mailto:a@example.org", false}};
    for (const Case& c : cases) {
        services.urlOpener.opened.clear();
        emit view.anchorClicked(QUrl(QString::fromLatin1(c.url)));
        EXPECT_EQ(services.urlOpener.opened.size(), c.opens ? 1 : 0) << c.url;
    }
    EXPECT_FALSE(view.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("file:///etc/hostname"))).isValid());
}
