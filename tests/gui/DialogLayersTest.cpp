#include "gui/SyncAccountFixture.h"

#include "db/MyDictDbSQL.h"
#include "highlight/MyHighlight.h"
#include "uiutilandroid/TextViewWidget.h"

#include <QComboBox>
#include <QScreen>

#include <functional>
#include <memory>

namespace gui {

class DialogLayers : public SyncAccountTest {
protected:
    /// The part of a layer's page on screen, in window coordinates.
    QRect pageRect(MyModalRoute* route) const
    {
        QWidget* page = route->page();
        return QRect(page->mapTo(route, QPoint(0, 0)), page->size());
    }

    /// How much darker the pixels of `area` not covered by `covered` are drawn now than in `before`,
    /// as the ratio of their mean lightness (1: not dimmed).
    QPair<double, int> dimming(const QImage& before, const QRect& area, const QRect& covered)
    {
        const QImage now = window()->grab().toImage();
        double was = 0, is = 0;
        int pixels = 0;
        for (int y = area.top(); y <= area.bottom(); y += 2)
            for (int x = area.left(); x <= area.right(); x += 2)
                if (!covered.adjusted(-12, -12, 12, 12).contains(x, y) && before.rect().contains(x, y)) {
                    was += QColor::fromRgb(before.pixel(x, y)).lightness();
                    is += QColor::fromRgb(now.pixel(x, y)).lightness();
                    ++pixels;
                }
        return {pixels && was > 0 ? is / was : 1.0, pixels};
    }

    /// The window as the screen shows it, what the window last painted (a grab of the widget
    /// would draw it afresh).
    QImage screenShot()
    {
        QWidget* w = window()->window();
        const QPixmap screen = w->screen() ? w->screen()->grabWindow(w->winId()) : QPixmap();
        QImage image = screen.isNull() ? w->grab().toImage() : screen.toImage();
        if (w != window())
            image = image.copy(QRect(window()->mapTo(w, QPoint(0, 0)), window()->size()));
        return image;
    }
};

// A dialog opened from a dialog dims all that lies under it, the first dialog's title and buttons
// too, and the window only once; closing it brings the first dialog back bright.
TEST_F(DialogLayers, ADialogOverADialogDimsEverythingUnderIt)
{
    start();
    struct Case {
        const char* opened;
        const char* from;
    };
    const Case cases[] = {{"Copy verse", "bibleVerseChooserButton"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened);
        tap(QString::fromLatin1(c.opened));
        entered();
        MyModalRoute* lower = top();
        ASSERT_NE(lower, nullptr);
        const QImage one = window()->grab().toImage();
        const QRect lowerPage = pageRect(lower);
        const QRgb outside = one.pixel(3, window()->height() - 3);

        click(find(QString::fromLatin1(c.from)));
        entered();
        ASSERT_NE(top(), lower) << "no second dialog";
        const QRect upperPage = pageRect(top());
        const auto [ratio, pixels] = dimming(one, lowerPage, upperPage);
        ASSERT_GT(pixels, 100) << "the second dialog hides the first";
        EXPECT_LT(ratio, 0.7) << "the first dialog is drawn as bright as before";
        EXPECT_EQ(window()->grab().toImage().pixel(3, window()->height() - 3), outside) << "the window dimmed twice";
        shot(QStringLiteral("dialog-over-dialog"));

        QTest::keyClick(top(), Qt::Key_Escape);
        entered();
        ASSERT_EQ(top(), lower);
        EXPECT_GT(dimming(one, lowerPage, QRect()).first, 0.95) << "the first dialog stays dim";
        QTest::keyClick(top(), Qt::Key_Escape);
        entered();
    }
}

// A chooser opened from a dialog dims the whole window once around it: the first dialog's title
// and buttons, the panels and their strips alike. Nothing outside the top dialog stays bright: not
// a dialog that opened by itself over the one just opened, nor a bar that was on the screen before
// the dialog and lays itself out anew under it.
TEST_F(DialogLayers, NothingOutsideTheTopDialogStaysBright)
{
    start();
    const auto addVerse = [&] {
        clickText(verseWidget(43, 1, 2), QString(QChar::ObjectReplacementCharacter));
        tap(MyUtil::fordit2(QStringLiteral("Verse_list")) + QStringLiteral(" - ") + MyUtil::fordit2(QStringLiteral("Add_verse")) +
            QStringLiteral("/") + MyUtil::fordit2(QStringLiteral("Delete")));
    };
    const auto waitForTop = [&](const char* name) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return top() && top()->objectName() == QLatin1String(name); }, 5000)) << name;
    };
    struct Case {
        const char* what;
        std::function<void()> lower;
        std::function<void()> upper;
        int layers; // open over the window at the end
    };
    const Case cases[] = {
        {"copy, translation chooser", [&] { tap(QStringLiteral("Copy verse")); },
         [&] { click(find(QStringLiteral("bibleVerseChooserButton"))); }, 2},
        {"copy, verse chooser", [&] { tap(QStringLiteral("Copy verse")); },
         [&] { click(find(QStringLiteral("verseFromTextView"))); }, 2},
        {"new category, icon chooser",
         [&] {
             tap(QStringLiteral("Verse list"));
             settle(400);
             tap(QStringLiteral("New category"));
         },
         [&] { click(find(QStringLiteral("iconButton"))); }, 2},
        // A new user's first verse: the category dialog opens by itself while the verse-list
        // dialog is still entering.
        {"add verse, its first category", addVerse, [&] { waitForTop("MyBookmarkCategoryAddDialog"); }, 2},
        {"add verse, category colour",
         [&] {
             addVerse();
             waitForTop("MyBookmarkCategoryAddDialog");
         },
         [&] {
             // A style with a colour shows the colour's button.
             QWidget* view = find(QStringLiteral("styleComboBox"));
             ASSERT_NE(view, nullptr);
             auto* style = qobject_cast<QComboBox*>(view) ? qobject_cast<QComboBox*>(view) : view->findChild<QComboBox*>();
             ASSERT_NE(style, nullptr);
             style->setFocus(Qt::TabFocusReason);
             QTest::keyClick(style, Qt::Key_Down);
             settle(300);
             click(find(QStringLiteral("styleColorButton")));
         },
         3},
        // The bar stays while its colour is chosen.
        {"highlight bar, colour picker",
         [&] {
             clickText(verseWidget(43, 1, 3), QString(QChar::ObjectReplacementCharacter));
             tap(MyUtil::fordit2(QStringLiteral("Highlight")));
             ASSERT_TRUE(QTest::qWaitFor([&] { return button(MyUtil::fordit2(QStringLiteral("Background_color")), window()); }, 5000));
             click(button(MyUtil::fordit2(QStringLiteral("Background_color")), window()));
             settle(300);
             ASSERT_NE(find(QStringLiteral("highlightColorButton"), window()), nullptr) << "no highlight bar";
         },
         [&] { click(find(QStringLiteral("highlightColorButton"), window())); }, 1},
        // Last: with a category already there the user asks for a new one through the dialog's settings menu.
        {"add verse, new category from its settings",
         [&] {
             auto db = MyHighlight::getBookmarkDb();
             const int item = db->setItem(0, QStringLiteral("Comfort"), -1);
             db->setItemProperty(item, db->setPropertyType(0, QStringLiteral("Comfort"), 6,
                                                           QStringLiteral("default_black"), 0, QString(), -1));
             addVerse();
             waitForTop("MyBookmarkAddDialog");
         },
         [&] {
             click(find(QStringLiteral("categorySettingsButton")));
             entered();
             tap(MyUtil::fordit2(QStringLiteral("New_category")));
             waitForTop("MyBookmarkCategoryAddDialog");
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settle(300);
        c.lower();
        entered();
        c.upper();
        entered();
        ASSERT_EQ(MyModalRoute::routesOf(window()).size(), c.layers) << "no dialog over the first";
        const QRect upper = pageRect(top()).adjusted(-14, -14, 14, 14);
        // The screen's own picture: what the window last painted, not a fresh drawing of it.
        const QImage now = screenShot();
        shot(QStringLiteral("dimmed-") + QString::fromLatin1(c.what).replace(QStringLiteral(", "), QStringLiteral("-")).replace(u' ', u'-'));
        // Under the dim layer nothing of the light day colours keeps its lightness; the content
        // under it may change meanwhile (a pressed button), so the picture is judged on its own.
        int bright = 0, pixels = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < now.height(); y += 3)
            for (int x = 0; x < now.width(); x += 3) {
                if (upper.contains(x, y))
                    continue;
                ++pixels;
                if (QColor::fromRgb(now.pixel(x, y)).lightness() > 140 && bright++ == 0)
                    first = QPoint(x, y);
            }
        ASSERT_GT(pixels, 1000);
        EXPECT_LE(bright, pixels / 200) << bright << " of " << pixels << " bright, the first at " << first.x() << ","
                                        << first.y();
        while (top()) {
            QTest::keyClick(top(), Qt::Key_Escape);
            entered();
        }
    }
}

// The "Incorrect password" question stands framed over the login form, and the form under it is
// dimmed: it does not read as a part of the form.
TEST_F(DialogLayers, AQuestionOverTheLoginFormStandsApartFromIt)
{
    serveAccount(QStringLiteral("reader@example.org"), QStringLiteral("s3cret"));
    start();
    MyModalRoute* login =
        fillInLogin(QStringLiteral("reader@example.org"), QStringLiteral("Reader"), QStringLiteral("guess"));
    ASSERT_NE(login, nullptr);
    const QImage form = window()->grab().toImage();
    const QRect loginPage = pageRect(login);
    ASSERT_TRUE(saveForQuestion(login));
    shot(QStringLiteral("question-over-login"));

    const QRect question = pageRect(top());
    const auto [ratio, pixels] = dimming(form, loginPage, question);
    ASSERT_GT(pixels, 100);
    EXPECT_LT(ratio, 0.7) << "the login form is drawn as bright as before";
    // A frame sets the question off from whatever lies under it.
    const QImage drawn = window()->grab().toImage();
    const QColor inside = QColor::fromRgb(drawn.pixel(question.center().x(), question.top() + 4));
    const QColor edge = QColor::fromRgb(drawn.pixel(question.left(), question.center().y()));
    EXPECT_GT(qAbs(edge.lightness() - inside.lightness()), 20) << edge.name().toStdString() << " on "
                                                               << inside.name().toStdString();
}

// With the server down, the synchronisation's error reads whole, the address included, in a box
// that grows to it: no scroll bar, nothing cut off.
TEST_F(DialogLayers, TheSyncErrorShowsWholeWhenTheServerIsDown)
{
    serveAccount(QStringLiteral("reader@example.org"), QStringLiteral("s3cret"));
    start();
    loggedIn(QStringLiteral("reader@example.org"));
    server.reset();
    MyErrorDialog::install();
    syncMenu(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() && top()->objectName() == QLatin1String("MyErrorDialog"); }, 15000))
        << errors.join(QLatin1Char('\n')).toStdString();
    entered();
    shot(QStringLiteral("sync-error"));
    auto* text = find<TextViewWidget>(QStringLiteral("alertMessage"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->label()->text().contains(QStringLiteral("Connection refused"))) << text->label()->text().toStdString();
    EXPECT_EQ(find(QStringLiteral("alertMessageScroll")), nullptr) << "the message scrolls";
    EXPECT_GE(text->height(), text->heightForWidth(text->width())) << "lines cut off";
    const QRect page = pageRect(top());
    EXPECT_TRUE(page.contains(QRect(text->mapTo(top(), QPoint(0, 0)), text->size())));
    EXPECT_TRUE(top()->rect().contains(page));
}

// A synchronisation started by hand that ends well says so, and the saying stays long enough to read.
TEST_F(DialogLayers, AFinishedSynchronisationSaysSo)
{
    serveAccount(QStringLiteral("reader@example.org"), QStringLiteral("s3cret"));
    start();
    loggedIn(QStringLiteral("reader@example.org"));
    syncMenu(2);
    // A bar that is there but lies under another layer is not shown either.
    const auto shown = [] {
        MyMessageBar* bar = MyMessageBar::current();
        if (!bar || !bar->content() || !bar->content()->isVisible())
            return QString();
        QWidget* window = bar->parentWidget();
        QWidget* onTop = window ? window->childAt(bar->geometry().center()) : nullptr;
        if (!onTop || (onTop != bar && !bar->isAncestorOf(onTop)))
            return QString();
        QStringList texts;
        for (auto* l : bar->content()->findChildren<TextLabel*>())
            texts << l->text();
        return texts.join(QLatin1Char(' '));
    };
    const QString finished = MyUtil::fordit2(QStringLiteral("Synchronization_is_finished"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown().contains(finished); }, 15000))
        << "last shown: " << shown().toStdString() << " / " << errors.join(QLatin1Char('\n')).toStdString();
    shot(QStringLiteral("sync-finished"));
    settle(1500);
    EXPECT_TRUE(shown().contains(finished)) << "gone at once: " << shown().toStdString();
    EXPECT_FALSE(AppUtil::getSysDataDb()->getProperty(QStringLiteral("LAST_SYNC_DATETIME")).isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace gui
