// A user opens the map from Acts 27 in the running program: the chapter's
// places on the relief, a pan and a zoom, a place's pop-up and its verse.

#include "map/MapModuleFixture.h"
#include "stackpanel/ShellFixture.h"

#include "bible/MyBiblePanel.h"
#include "bible/MyBiblePanelUtil.h"
#include "map/MyMapInternalPanel.h"
#include "map/MyMapInternalPanelWidget.h"
#include "map/MyMapPanel.h"
#include "map/MyStackMapSubPanel.h"
#include "modulefixtures/ModuleKindWriter.h"
#include "stackpanel/MyPanels.h"
#include "support/AwaitTask.h"
#include "svg/SVGCircleElement.h"
#include "svg/SVGDoc.h"
#include "uiutilandroid/TextLabel.h"
#include "uiutilandroid/TextViewWidget.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Returns the first widget of that name that is not hidden within its window, or nullptr. The same
// name may also occur in hidden parts, which are passed over. The window itself need not be shown,
// as isVisibleTo only asks about the widgets below it.
template <class W = QWidget>
W* findInApp(const QString& name)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        for (W* w : top->findChildren<W*>(name))
            if (w->isVisibleTo(top))
                return w;
    return nullptr;
}

// Lets the program work until done() holds, for at most 200 rounds of 5 ms or more, so about a
// second when nothing happens. It does not tell whether it gave up, so the caller has to check the
// result afterwards.
void spin(const std::function<bool()>& done, int rounds = 200)
{
    for (int i = 0; i < rounds && !done(); ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(5);
    }
}

void writeModules()
{
    const QString folder = MyDbUtil::getDatabasePath() + QLatin1Char('/');
    QDir().mkpath(folder);
    QString bible = QStringLiteral("param BIBLE_TYPE = KJV\nparam LANGUAGE = en\n");
    // Both %1 take the same number, so the third line is "44.27.3 verse 3 of the voyage". Eight
    // verses cover the highest one a place is tied to in this chapter, verse 7.
    for (int v = 1; v <= 8; ++v)
        bible += QStringLiteral("44.27.%1 verse %1 of the voyage\n").arg(v);
    bible += QStringLiteral("44.28.1 Melita\n");
    ModuleKindWriter::bible(ModuleKindWriter::Bible::fromText(bible)).write(folder + QStringLiteral("KJV.bbl"));

    MapModuleBuilder relief(QStringLiteral("TestRelief"), QStringLiteral("Relief"));
    relief.addTile(0, 0, 0, MapModuleBuilder::solidPng(QColor(0xEE, 0xE5, 0xCC)));
    relief.write(folder + QStringLiteral("relief.map"));

    MapModuleBuilder places(QStringLiteral("BibleMaps"), QStringLiteral("Places of the Bible"));
    // The ids returned by addLayer and addPlace are what ties the verses to their places further
    // down.
    const int l = places.addLayer(QStringLiteral("Places"), false);
    const int sidon = places.addPlace(l, QStringLiteral("Sidon"), 33.56, 35.37);
    const int myra = places.addPlace(l, QStringLiteral("Myra"), 36.26, 29.98);
    const int crete = places.addPlace(l, QStringLiteral("Crete"), 35.2, 24.9);
    const int melita = places.addPlace(l, QStringLiteral("Melita"), 35.9, 14.45);
    places.addVerse(l, sidon, 44, 27, 3);
    places.addVerse(l, myra, 44, 27, 5);
    places.addVerse(l, crete, 44, 27, 7);
    // Melita is tied to chapter 28 only, so it must be missing from the list of chapter 27. That
    // shows the map is narrowed to the chapter instead of showing each place it has.
    places.addVerse(l, melita, 44, 28, 1);
    places.write(folder + QStringLiteral("places.map"));
}

// The names are sorted so that the comparison does not depend on the order of the circles. Without
// a chapter document the list is empty.
QStringList chapterPlaceNames(const MyStackMapSubPanel& sub)
{
    QStringList out;
    if (sub.getOneChapterSVGDoc())
        for (const auto& p : sub.getOneChapterSVGDoc()->svgCircleElementV)
            out << p->name;
    out.sort();
    return out;
}

} // namespace

TEST(MapJourney, FromActs27ToThePlacesAndBack)
{
    ShellFixture shell;
    auto db = shell.seedDb();
    db->setDbParameter(QStringLiteral("INSTALL_DATETIME"), QStringLiteral("2026-01-01 10:00:00"));
    // The Bible position is written before the start, and no later step opens the chapter: the map
    // button relies on the program being at 44.27 already.
    db->setDbParameter(QStringLiteral("LAST_BOOK"), QStringLiteral("44"));
    db->setDbParameter(QStringLiteral("LAST_CHAPTER"), QStringLiteral("27"));
    db->setDbParameter(QStringLiteral("LAST_VERSE"), QStringLiteral("1"));
    // The search panel beside the Bible, with the strip of panel buttons.
    db->setDbParameter(QStringLiteral("MAINSPLITWINDOWTYPE"), QStringLiteral("SEARCH"));
    writeModules();
    ASSERT_EQ(shell.start(), 0);
    ShellFixture::processEvents();

    // The program's window on the test screen.
    spin([] { return findInApp(QStringLiteral("panelButtonMAP")) != nullptr; });
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->findChild<QWidget*>(QStringLiteral("panelButtonMAP"))) {
            // The window needs a size that leaves the map some room, because liveCanvas below
            // accepts only a canvas larger than 200 by 200.
            top->resize(1000, 700);
            top->show();
        }
    ShellFixture::processEvents();
    // The map button of the panel strip beside the Bible.
    QWidget* mapButton = findInApp(QStringLiteral("panelButtonMAP"));
    ASSERT_NE(mapButton, nullptr);
    QTest::mouseClick(mapButton, Qt::LeftButton, {}, mapButton->rect().center());
    // The panel is asked for anew at each call, as it does not exist until the click has taken
    // effect.
    auto sub = [] { return MyMapPanel::ofMapPanel(); };
    // Each condition guards the next one: the panel, then its verse, then the document, and only
    // then the circles in it.
    spin([&] {
        return sub() && sub()->getVerseParam() && sub()->getOneChapterSVGDoc() &&
               !sub()->getOneChapterSVGDoc()->svgCircleElementV.empty();
    });
    ASSERT_TRUE(sub());
    EXPECT_EQ(chapterPlaceNames(*sub()), (QStringList{"Crete", "Myra", "Sidon"}));
    EXPECT_TRUE(shell.errors.isEmpty()) << shell.errors.join(u'\n').toStdString();

    // The map beside the Bible, once laid out; the split view may build its page anew meanwhile.
    const auto liveCanvas = [] {
        // Several canvases may exist while a page is being rebuilt, so only one that is visible
        // and has its real size is taken. The size also makes sure that the mouse positions around
        // (200, 200) lie inside it.
        for (QWidget* top : QApplication::topLevelWidgets())
            for (auto* c : top->findChildren<MyMapCanvas*>(QStringLiteral("mapCanvas")))
                if (c->isVisibleTo(top) && c->width() > 200 && c->height() > 200)
                    return c;
        return static_cast<MyMapCanvas*>(nullptr);
    };
    MyMapInternalPanel& view = *sub()->getMapInternalPanel();
    // Each round grabs the canvas, which makes it paint even if the test screen asks for no
    // repaint. Only then is it asked whether loading is over and the three labels have their
    // boxes.
    spin([&] {
        if (auto* c = liveCanvas())
            c->grab();
        return liveCanvas() && !view.isPreparing() && view.getPendingLoads().empty() && view.getLabelBoxes() &&
               view.getLabelBoxes()->size() >= 3;
    });
    auto* canvas = liveCanvas();
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(view.getLabelBoxes());
    EXPECT_GE(view.getLabelBoxes()->size(), 3u);

    // Pan with the mouse, then zoom with the wheel.
    const QPoint before = view.getMapPosition();
    // The mouse drags the map by 30 to the right and 10 down. The map position is expected to move
    // the other way, from before to before - (30, 10), so that the picture follows the pointer.
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(200, 200));
    QTest::mouseMove(canvas, QPoint(230, 210));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(230, 210));
    EXPECT_EQ(view.getMapPosition(), before - QPoint(30, 10));
    const int zoom = view.getZoom();
    // An angle delta of 120 is one notch of a common mouse wheel, and a positive one turns away
    // from the user. One notch is expected to raise the zoom by exactly one.
    QWheelEvent up(QPointF(200, 200), canvas->mapToGlobal(QPointF(200, 200)), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(canvas, &up);
    spin([&] { return view.getZoom() != zoom; });
    EXPECT_EQ(view.getZoom(), zoom + 1);

    // The pop-up of Crete: its verse entry takes the Bible to Acts 27:7.
    std::optional<QPoint> crete;
    spin([&] {
        // The canvas is looked up again in each round, since a pointer from before the zoom may
        // belong to a page that has been replaced. The click below uses the one found last.
        canvas = liveCanvas();
        if (!canvas)
            return false;
        canvas->grab();
        // A box does not own its place, so the owner is locked before its name is read, and a box
        // whose place is gone is skipped. Boxes 8 or less in width are passed over. The point is
        // the middle of the box: edges 100 and 141 give 120.
        for (const MyMapRectangle& box : *view.getLabelBoxes())
            if (auto p = box.owner.lock(); p && p->name == QLatin1String("Crete") && box.right - box.left > 8)
                crete = QPoint(int((box.left + box.right) / 2), int((box.top + box.bottom) / 2));
        return crete.has_value();
    });
    ASSERT_TRUE(crete);
    QTest::mouseClick(canvas, Qt::RightButton, {}, *crete);
    spin([] { return findInApp(QStringLiteral("toolbar_menu_chooser_row")) != nullptr; });
    // The entry is recognised by the start of its text, passed through MyUtil::fordit2 instead of
    // being compared with the bare English word.
    QWidget* verseRow = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* label : top->findChildren<TextViewWidget*>(QStringLiteral("toolbar_menu_chooser_label")))
            if (label->isVisibleTo(top) && label->label()
                && label->label()->text().startsWith(MyUtil::fordit2(QStringLiteral("Verse"))))
                verseRow = label;
    ASSERT_NE(verseRow, nullptr);
    QTest::mouseClick(verseRow, Qt::LeftButton, {}, verseRow->rect().center());
    auto* bible = MyBiblePanel::getInstance();
    // The Bible started at verse 1, so verse 7 can only come from the click. Book and chapter were
    // 44 and 27 from the start, and the checks below make sure the jump kept them.
    spin([&] { return bible->myBiblePanelUtil->getCurrentVerse().verse == 7; });
    EXPECT_EQ(bible->myBiblePanelUtil->getCurrentVerse().book, 44);
    EXPECT_EQ(bible->myBiblePanelUtil->getCurrentVerse().chapter, 27);
    EXPECT_EQ(bible->myBiblePanelUtil->getCurrentVerse().verse, 7);
    EXPECT_TRUE(shell.errors.isEmpty()) << shell.errors.join(u'\n').toStdString();
}
