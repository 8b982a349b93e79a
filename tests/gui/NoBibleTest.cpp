#include "gui/GuiFixture.h"

#include "download/MyDownloadActivity.h"
#include "download/MyDownloadHost.h"
#include "uiutil/MyTitleLayout.h"
#include "uiutil/MyToolBarButton.h"

#include <QFile>

namespace gui {

class NoBible : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        for (const char* code : {"KJV", "WEB", "RV1909"})
            QFile::remove(MyDbUtil::getDatabasePath() + QStringLiteral("/%1.bbl").arg(QLatin1String(code)));
        // A site that is not there: nothing goes out to the network.
        MyDownloadHost::setRoot(QStringLiteral("http://127.0.0.1:9"));
    }
    void TearDown() override
    {
        GuiTest::TearDown();
        MyDownloadHost::setRoot(QString());
    }

    /// Closes the download screen as a user does: the offer first, then the screen.
    void closeDownloadScreen()
    {
        for (MyModalRoute* r : MyModalRoute::routesOf(window()))
            r->pop();
        settle(300);
        auto screen = opened.downloadActivity.lock();
        ASSERT_NE(screen, nullptr);
        QWidget* close = screen->getTitleLayout()->titlePreviousButton->widget();
        screen.reset();
        click(close);
        settle(800);
    }

    TextLabel* hint()
    {
        for (auto* l : window()->findChildren<TextLabel*>())
            if (l->isVisible() && !MyModalRoute::routeOf(l) && l->text().startsWith(QStringLiteral("No Bible is installed.")))
                return l;
        return nullptr;
    }
};

// Without a Bible the reading panel says where modules come from, clear of the window's edge, and
// leads to the download screen.
TEST_F(NoBible, TheHintKeepsOffTheEdgeAndLeadsToTheDownloadScreen)
{
    start();
    // The download screen opens by itself at the first start: the user closes it.
    closeDownloadScreen();
    shot(QStringLiteral("no-bible"));
    TextLabel* text = hint();
    ASSERT_NE(text, nullptr) << "no hint";
    EXPECT_GE(text->mapTo(window(), QPoint(0, 0)).x(), 8) << "the hint touches the window's edge";

    QWidget* download = find(QStringLiteral("noBibleDownloadButton"), window());
    ASSERT_NE(download, nullptr) << "no way to the download screen";
    opened.downloadActivity.reset();
    click(download);
    settle(500);
    EXPECT_NE(opened.downloadActivity.lock(), nullptr) << "the download screen did not open";
    shot(QStringLiteral("no-bible-download"));
}

// Asking for a translation or a verse with no Bible installed, by the keys
// or by the titles, says why nothing can be chosen and offers the download
// screen.
TEST_F(NoBible, TheTranslationChooserSaysThatNoBibleIsInstalled)
{
    start();
    closeDownloadScreen();
    const auto askedAndAnswered = [this](const char* how) {
        SCOPED_TRACE(how);
        ASSERT_TRUE(QTest::qWaitFor([this] { return top() != nullptr; }, 3000)) << "nothing answered";
        bool said = false, offered = false;
        for (auto* l : top()->findChildren<TextLabel*>()) {
            said = said || l->text().contains(QStringLiteral("No Bible is installed."));
            offered = offered || (l->isVisible() && l->text() == QStringLiteral("Download"));
        }
        EXPECT_TRUE(said);
        EXPECT_TRUE(offered) << "no way to the download screen";
        tap(QStringLiteral("Cancel"));
        settle(300);
        EXPECT_EQ(top(), nullptr);
    };
    QWidget* noBibleText = hint();
    ASSERT_NE(noBibleText, nullptr);
    click(noBibleText);
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : noBibleText, Qt::Key_T, Qt::ControlModifier);
    settle(300);
    askedAndAnswered("Ctrl+T");
    click(find(QStringLiteral("titleDatabaseTextView"), window()));
    settle(300);
    askedAndAnswered("the translation's title");
    click(find(QStringLiteral("titleCurrentTextView"), window()));
    settle(300);
    askedAndAnswered("the verse's title");
    shot(QStringLiteral("no-bible-chooser"));
}

} // namespace gui
