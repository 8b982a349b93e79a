// A news feed that never ends, fetched at start before the user does anything.

#include "gui/GuiFixture.h"

#include "download/MyDownloadHost.h"
#include "support/LoopbackHttpServer.h"

#include <QFile>

namespace gui {

namespace {

/// The process's resident memory in bytes; 0 when it cannot be read.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * 4096 : 0;
}

} // namespace

class HostileNews : public GuiTest {
protected:
    void TearDown() override
    {
        GuiTest::TearDown();
        MyDownloadHost::setRoot(QString());
    }
};

// The program takes no more of the feed than news may hold, says why the news
// did not come, and goes on as ever: its memory grows by little more than that.
TEST_F(HostileNews, AFeedWithoutEndAtStartLeavesTheProgramResponsiveAndItsMemoryBounded)
{
    LoopbackHttpServer hostile;
    LoopbackHttpServer::Answer endless;
    endless.body = QByteArray("<source><blog><code>x</code><title>") + QByteArray(64 * 1024, 'x') + "</title></blog>";
    endless.endless = true;
    hostile.setAnswer(QStringLiteral("/download/module/blogs.xml"), endless);
    MyDownloadHost::setRoot(hostile.url(QString()));

    start();
    // The news check starts two seconds after the text shows.
    ASSERT_EQ(hostile.requestCount(QStringLiteral("/download/module/blogs.xml")), 0);
    // The first error logged reads the program's own debugging symbols for
    // its stack trace, some 100 MB once: that is not the feed's doing.
    MyUtil::errorLog(MyException(QStringLiteral("before the news")));
    const qint64 before = residentBytes();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }, 20000))
        << "the news check never ended; it asked " << hostile.requestCount(QStringLiteral("/download/module/blogs.xml"))
        << " times";
    ASSERT_EQ(errors.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(errors.first().contains(QStringLiteral("The server's answer is larger than 2 MB")))
        << errors.first().toStdString();
    EXPECT_LT(residentBytes() - before, qint64(32) << 20) << "the feed grew the program";

    // The reader goes on: the next chapter comes at a key.
    window()->activateWindow();
    settle();
    const int chapter = currentChapter();
    ASSERT_GT(chapter, 0);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window(), Qt::Key_Right, Qt::AltModifier);
    settle(400);
    EXPECT_EQ(currentChapter(), chapter + 1);
    EXPECT_EQ(hostile.requestCount(QStringLiteral("/download/module/blogs.xml")), 1) << "the feed is not asked again";
}

} // namespace gui
