// The map sub-panel: the layer build, the places of a chapter, fitting, search and the dialogs.

#include "map/MapSubPanelFixture.h"

#include "db/MyBibleDb.h"
#include "db/MySysDataDbSQL.h"
#include "map/MyMapDialog.h"
#include "map/MyMapExpandableListAdapter.h"
#include "map/MyMapTileServer.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyBookUtil.h"
#include "uiutil/MyExpandableListView.h"
#include "uiutil/MyMenuItem.h"
#include "uiutilandroid/CheckBoxWidget.h"
#include "uiutilandroid/EditText.h"
#include "util/MyCodeString.h"
#include "util/MyDataStore.h"
#include "util/MyReturn.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace {

QStringList layerNames(const std::vector<std::shared_ptr<SVGDoc>>& layers)
{
    QStringList out;
    for (const auto& l : layers)
        out << l->name.trimmed();
    return out;
}

// Flattens the tree into strings in display order: a group as "[Relief]", a child as its trimmed
// text with " +" when checked and " -" when not. One contains() can then test both the presence of
// a row and its check mark.
QStringList treeRows(MyMapExpandableListAdapter& adapter)
{
    QStringList out;
    for (int g = 0; g < adapter.getGroupCount(); ++g) {
        out << QStringLiteral("[") + adapter.getGroupTitle(g).toString() + QStringLiteral("]");
        for (int c = 0; c < adapter.getChildrenCount(g); ++c) {
            const auto row = adapter.rowAt(g, c);
            out << row->text.trimmed() + (MyMapExpandableListAdapter::isChecked(*row) ? QStringLiteral(" +") : QStringLiteral(" -"));
        }
    }
    return out;
}

} // namespace

TEST_F(MapSubPanelTest, LayerBuildMakesSourcesLayersTheChapterLayerAndTheTree)
{
    writeDefaultMaps();
    builtSubPanel();
    ASSERT_EQ(view().getTileServerV().size(), 1u);
    EXPECT_EQ(view().getTileServer()->url, QStringLiteral("db://TestRelief/"));
    EXPECT_EQ(view().getTileServer()->maxZoom, 12);
    // The Chapter layer (order 4) first; equal orders keep the registry's and table's order.
    EXPECT_EQ(layerNames(view().getSvgDocV()).first(), QStringLiteral("Chapter"));
    // Coast, Places and Exodus come from the three modules, and the Chapter layer is added by the
    // build.
    EXPECT_EQ(view().getSvgDocV().size(), 4u);
    ASSERT_TRUE(sub->getOneChapterSVGDoc());
    // The chapter layer carries the id of the places layer it draws from, so the two cannot be
    // told apart by svgId.
    EXPECT_EQ(sub->getOneChapterSVGDoc()->svgId, sub->getPlacesSVGDoc()->svgId);
    // Nowhere and the unnamed place are loaded like the rest; only the search leaves them out.
    EXPECT_EQ(sub->getPlacesSVGDoc()->svgCircleElementV.size(), 6u);
    EXPECT_TRUE(sub->isMapBuilt());
    const QStringList rows = treeRows(*sub->getLayersAdapter());
    EXPECT_TRUE(rows.contains(QStringLiteral("TestRelief relief +")));
    EXPECT_TRUE(rows.contains(QStringLiteral("Chapter +")));
    EXPECT_TRUE(rows.contains(QStringLiteral("Places -")));
    EXPECT_TRUE(rows.contains(QStringLiteral("Exodus -")));
    EXPECT_EQ(rows.first(), QStringLiteral("[Relief]"));
}

TEST_F(MapSubPanelTest, ReliefChoiceAndStoredVisibility)
{
    // Neither the order of the files nor the first source decides here: b.map wins through the
    // code of its relief.
    writeMap(relief(QStringLiteral("First")), QStringLiteral("a.map"));
    writeMap(relief(QStringLiteral("Shaded-nasa")), QStringLiteral("b.map"));
    writeMap(bibleMaps(), QStringLiteral("places.map"));
    // Stored before builtSubPanel(), because the layer build is what reads it. The key joins the
    // module's code and the number 0 of its only layer.
    setting(QStringLiteral("LAST_MAP_SVGDOC_BibleMaps_0"), QStringLiteral("TRUE"));
    builtSubPanel();
    // Without a stored choice the last source whose code holds NASA in any case.
    EXPECT_EQ(view().getTileServer()->url, QStringLiteral("db://Shaded-nasa/"));
    // Only "true" shows a layer.
    EXPECT_FALSE(sub->getPlacesSVGDoc()->isVisible);

    // A stored relief outranks the NASA rule, so First now wins over Shaded-nasa. Running
    // initTree() again on the same sub-panel must replace the earlier choice and visibility rather
    // than keep them.
    setting(QStringLiteral("LAST_MAP_RELIEF"), QStringLiteral("First"));
    setting(QStringLiteral("LAST_MAP_SVGDOC_BibleMaps_0"), QStringLiteral("true"));
    awaitTask(sub->initTree());
    EXPECT_EQ(view().getTileServer()->url, QStringLiteral("db://First/"));
    EXPECT_TRUE(sub->getPlacesSVGDoc()->isVisible);
}

// With an empty module folder the build must still finish, leaving a null chapter layer and no
// tree groups. Code that uses getOneChapterSVGDoc() therefore has to allow for null.
TEST_F(MapSubPanelTest, NoMapModuleGivesNoLayersAndAnEmptyTree)
{
    builtSubPanel();
    EXPECT_TRUE(view().getTileServerV().empty());
    EXPECT_TRUE(view().getSvgDocV().empty());
    EXPECT_FALSE(sub->getOneChapterSVGDoc());
    EXPECT_EQ(sub->getLayersAdapter()->getGroupCount(), 0);
    // A verse without layers still changes the title and fails nothing.
    awaitTask(sub->setMapOnlyOneChapterVerseParam(VerseParam(1, 12, 8), true));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// Follows one sub-panel from Genesis 12:8 to Exodus 14:4, so it also shows that places, marks and
// route layers of the first chapter do not linger in the second.
TEST_F(MapSubPanelTest, ChapterPlacesWithTheVerseMarkedGreenFirst)
{
    writeDefaultMaps();
    builtSubPanel();
    awaitTask(sub->setMapOnlyOneChapterVerseParam(VerseParam(1, 12, 8), true));
    // Marked places come first, the last marked first; each place once.
    EXPECT_EQ(chapterPlaces(), (QStringList{"<Ai?>:ff4caf50", "Bethel:ff4caf50", "Shechem:ff4caf50", "Egypt:-"}));
    for (const auto& p : sub->getOneChapterSVGDoc()->svgCircleElementV)
        EXPECT_EQ(p->minZoom, 0);
    // The copies are their own: the places layer keeps its style.
    EXPECT_FALSE(sub->getPlacesSVGDoc()->svgCircleElementV[shechem]->data &&
                 sub->getPlacesSVGDoc()->svgCircleElementV[shechem]->data->fillColor);
    // Four places: zoom at least 4, at most the source's maximum less one, and 11.
    EXPECT_GE(view().getZoom(), 4);
    EXPECT_LE(view().getZoom(), 11);
    // The route layer is not named by Genesis 12.
    const auto route = std::find_if(view().getSvgDocV().begin(), view().getSvgDocV().end(),
                                    [](const auto& l) { return l->name == QLatin1String("Exodus"); });
    ASSERT_NE(route, view().getSvgDocV().end());
    EXPECT_FALSE((*route)->isVisible);

    awaitTask(sub->setMapOnlyOneChapterVerseParam(VerseParam(2, 14, 4), true));
    // Egypt has its only Exodus verse in 14:4, so the chapter layer shrinks from four places to
    // one.
    EXPECT_EQ(chapterPlaces(), QStringList{"Egypt:ff4caf50"});
    EXPECT_TRUE((*route)->isVisible);
    // One place: zoom 6 at least.
    EXPECT_GE(view().getZoom(), 6);
    EXPECT_EQ(MyStackMapSubPanel::titleTextOf(sub->getVerseParam()),
              MyBookUtil::getBookName(2) + QStringLiteral(" 14: (4)   "));
}

// Stepping from verse to verse within a chapter should not make the map jump. The view is left
// alone when the places wanted are already on screen, while the marks still follow the verse.
TEST_F(MapSubPanelTest, SameChapterWithItsPlacesInViewKeepsZoomAndPosition)
{
    writeDefaultMaps();
    builtSubPanel();
    awaitTask(sub->setMapOnlyOneChapterVerseParam(VerseParam(1, 12, 8), true));
    paintMap();
    // The painted boxes tell what is in view, so without the paint before it the rest of the test
    // would prove nothing.
    ASSERT_TRUE(view().getOccupiedBoxes() && !view().getOccupiedBoxes()->empty());
    const int zoom = view().getZoom();
    const QPoint position = view().getMapPosition();
    awaitTask(sub->setMapOnlyOneChapterVerseParam(VerseParam(1, 12, 9), true));
    EXPECT_EQ(view().getZoom(), zoom);
    EXPECT_EQ(view().getMapPosition(), position);
    // Verse 9 names Shechem alone, so it takes the lead from Ai, which led at verse 8.
    EXPECT_EQ(chapterPlaces().first(), QStringLiteral("Shechem:ff4caf50"));

    // One place in view at a zoom below the bound of one place: the view still stays.
    view().setZoom(5);
    // The map position is the pixel at the top left of the view. Taking half the width and height
    // from Shechem's pixel at zoom 5 therefore puts Shechem in the middle.
    const QPoint centred(int(MyMapTileServer::lonX2position(35.281, 5)) - view().getWidth() / 2,
                         int(MyMapTileServer::latY2position(32.213, 5)) - view().getHeight() / 2);
    view().setMapPosition2(centred);
    // Painted again because the boxes of the former zoom and position no longer match the view.
    paintMap();
    awaitTask(sub->setMapOnlyOneChapterVerseParam(VerseParam(1, 12, 6), true));
    // A fresh fit for one place would have raised the zoom to at least 6, so a 5 here proves that
    // no fit took place.
    EXPECT_EQ(view().getZoom(), 5);
    EXPECT_EQ(view().getMapPosition(), centred);
}

TEST_F(MapSubPanelTest, FittingABoxZoomsInWhileItStillFits)
{
    writeDefaultMaps();
    builtSubPanel();
    // A fixed size, since both the zoom chosen and the position checked below depend on it.
    view().setLayoutSize(400, 300);
    view().setZoom(6);
    // Three places spanning 100 by 50 pixels at zoom 6.
    auto layer = std::make_shared<SVGDoc>(QStringLiteral("fit"), nullptr, 0);
    // Takes pixels at zoom 6 and turns them into degrees. The half pixel aims at the middle of the
    // pixel, so a small rounding loss on the way back does not land on its neighbour.
    const auto place = [&](double x, double y) {
        auto c = std::make_shared<SVGCircleElement>(layer, -1, QStringLiteral("p"));
        c->lonX = MyMapTileServer::position2lonX(x + 0.5, 6);
        c->latY = MyMapTileServer::position2latY(y + 0.5, 6);
        layer->svgCircleElementV.push_back(c);
    };
    place(10000, 6000);
    place(10100, 6050);
    place(10050, 6020);
    sub->setZoomAndPosition({layer}, false);
    // Each zoom step doubles the box. At zoom 7 it measures 200 by 100 and fits into 400 by 300;
    // at zoom 8 it would be 400 wide, the full width of the view, and that step is not taken.
    EXPECT_EQ(view().getZoom(), 7);
    // The box's centre at zoom 7 (20100, 12050) lies 10 pixels right of the view's centre.
    const QPoint p = view().getMapPosition();
    // The box's centre at zoom 6 is (10050, 6025), doubled at zoom 7 to (20100, 12050). Less half
    // the view and the 10 pixels of shift, the top left should be near (19890, 11900). Two pixels
    // of slack absorb the rounding through degrees.
    EXPECT_NEAR(p.x() + 200 + 10, 20100, 2);
    EXPECT_NEAR(p.y() + 150, 12050, 2);
}

TEST_F(MapSubPanelTest, PlaceSearchByNameWithWildcardsAndAnchors)
{
    writeDefaultMaps();
    builtSubPanel();
    // A plain expression matches anywhere in the name and in any case: "hec" sits inside Shechem.
    EXPECT_EQ(placeHits(QStringLiteral("hec")), QStringList{"Shechem / Places"});
    // The anchor matters: Bethel and Shechem hold an e as well, but only Egypt begins with one.
    EXPECT_EQ(placeHits(QStringLiteral("^e")), QStringList{"Egypt / Places"});
    EXPECT_EQ(placeHits(QStringLiteral("l$")), QStringList{"Bethel / Places"});
    // The star spans any run of letters, here the "ethe" between the b and the l.
    EXPECT_EQ(placeHits(QStringLiteral("b*l")), QStringList{"Bethel / Places"});
    // Listed as it reads, without the marks that tell the painting how to draw it.
    EXPECT_EQ(placeHits(QStringLiteral("a?i")), QStringList{"Ai / Places"});
    EXPECT_EQ(placeHits(QStringLiteral("^ai$")), QStringList{"Ai / Places"});
    // Latitude 0 and unnamed places are never hits.
    EXPECT_TRUE(placeHits(QStringLiteral("nowhere")).isEmpty());
    // An empty expression finds nothing rather than listing all places.
    EXPECT_TRUE(placeHits(QString()).isEmpty());
    // A bracket left open makes the expression invalid. The exception reaches the caller, which
    // has to catch it.
    EXPECT_THROW(placeHits(QStringLiteral("(eg")), std::exception);
    // With Hungarian asked for, the translated name is searched and leads the label, with the
    // map's own name in parentheses. "egyip" fits Egyiptom but not Egypt, so the hit can only come
    // from the translation.
    EXPECT_EQ(placeHits(QStringLiteral("egyip"), QStringLiteral("hu")), QStringList{"Egyiptom (Egypt) / Places"});
    // Accents count for nothing in the text typed: the French "Béthel" finds Bethel.
    EXPECT_EQ(placeHits(QStringLiteral("B\u00e9thel")), QStringList{"Bethel / Places"});
    EXPECT_EQ(placeHits(QStringLiteral("egyipt\u00f3m"), QStringLiteral("hu")),
              QStringList{"Egyiptom (Egypt) / Places"});
}

// The King James text's "Sichem" and "Hai" are Shechem and Ai: the place's other spellings
// find it, named as the map names it with the spelling found by.
TEST_F(MapSubPanelTest, PlaceSearchFindsAPlaceByTheOtherSpellingsOfTheBibles)
{
    writeDefaultMaps();
    builtSubPanel();
    EXPECT_EQ(placeHits(QStringLiteral("Sichem")), QStringList{"Shechem (Sichem) / Places"});
    // The anchors apply to one spelling at a time: Hai stands last in Ai's list of words, after a
    // Strong number, and "^hai$" still matches it.
    EXPECT_EQ(placeHits(QStringLiteral("^hai$")), QStringList{"Ai (Hai) / Places"});
    // A Strong number is no spelling: it finds nothing.
    EXPECT_TRUE(placeHits(QStringLiteral("h7927")).isEmpty());
    // The name found first keeps the label plain.
    EXPECT_EQ(placeHits(QStringLiteral("shechem")), QStringList{"Shechem / Places"});
}

// No hit: the names a few slips away are offered, nearest first, whatever the case,
// the accents, the hyphens and the wildcards typed.
TEST_F(MapSubPanelTest, AMisspeltPlaceGivesTheNearestNames)
{
    writeDefaultMaps();
    builtSubPanel();
    // Reads the labels like placeHits() does, and also checks that each offered row starts
    // unchecked: a guess must not be drawn on the map until the user picks it.
    const auto similar = [&](const QString& expression, const QString& language = QStringLiteral("en")) {
        QStringList out;
        const auto table =
            MyStackMapSubPanel::similarPlaces(expression, view().getSvgDocV(), sub->getOneChapterSVGDoc(), language);
        for (int r = 0; r < table->getRowCount(); ++r) {
            EXPECT_FALSE(table->getValueAt(r, QStringLiteral("VISIBLE")).toBool());
            out << table->getStringValueAt(r, QStringLiteral("TEXT"));
        }
        return out;
    };
    struct Case {
        const char* typed;
        QStringList names;
    };
    // The slips covered are a changed letter (Bethal), swapped letters (Egpyt, and Ia with only
    // two letters) and several at once (Shekem). "^bteh*l$" has to lose its anchors and star
    // before it is compared. Sichen is near the spelling Sichem, so the label names that too. Only
    // places of the loaded layers can be offered, so Jerusalm gets nothing although it is one
    // letter short of a well-known name. A single letter gives no offer either.
    const Case cases[] = {
        {"Shekem", {"Shechem / Places"}},
        {"BETHAL", {"Bethel / Places"}},
        {"B\u00e9thal", {"Bethel / Places"}},
        {"^bteh*l$", {"Bethel / Places"}},
        {"Egpyt", {"Egypt / Places"}},
        {"Sichen", {"Shechem (Sichem) / Places"}},
        {"Ia", {"Ai / Places"}},
        {"zzz", {}},
        {"Jerusalm", {}},
        {"x", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(similar(QString::fromUtf8(c.typed)), c.names) << c.typed;
    EXPECT_EQ(similar(QStringLiteral("egyiptum"), QStringLiteral("hu")), QStringList{"Egyiptom (Egypt) / Places"});
}

// Drives the real dialog from the typed text to OK, then changes the chapter to see that the
// chosen place stays.
TEST_F(MapSubPanelTest, CheckedSearchHitIsDrawnRedInEveryChapter)
{
    writeDefaultMaps();
    builtSubPanel();
    awaitTask(sub->setMapOnlyOneChapterVerseParam(VerseParam(2, 14, 4), true));
    sub->operation_MAP_SEARCH();
    flush();
    auto* edit = window.findChild<QLineEdit*>();
    // Stops the test here, because the key clicks below would otherwise go to a null widget.
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("bethel"));
    click(find(QStringLiteral("mapStartSearchButton")));
    flush();
    ASSERT_EQ(sub->getSearchDS()->getRowCount(), 1);
    auto* box = top()->findChild<CheckBoxWidget*>(QStringLiteral("mapRowCheck"));
    ASSERT_NE(box, nullptr);
    // The check box may wrap an inner button that takes the click; if there is none, the widget
    // itself is clicked.
    click(box->findChild<QAbstractButton*>() ? static_cast<QWidget*>(box->findChild<QAbstractButton*>()) : box);
    flush();
    click(find(QStringLiteral("mapDialogOk")));
    // The places are rebuilt after the dialog closes, over several rounds of the event loop, so
    // one flush() may not be enough.
    for (int i = 0; i < 5; ++i)
        flush();
    // Exodus 14 does not name Bethel, so it is there only as a search hit. It is drawn red and
    // stands before the green place of the verse.
    EXPECT_EQ(chapterPlaces(), (QStringList{"Bethel:fff44336", "Egypt:ff4caf50"}));
    // Genesis 13 does not name Bethel in these modules either, so its place in the new list shows
    // that the hit outlives the change of chapter.
    awaitTask(sub->setMapOnlyOneChapterVerseParam(VerseParam(1, 13, 3), true));
    EXPECT_EQ(chapterPlaces(), (QStringList{"Bethel:fff44336", "Shechem:ff4caf50"}));
}

// Checks the menu entry by entry, since both its order and the dropping of double words matter to
// the user.
TEST_F(MapSubPanelTest, PlacePopupListsTheVersesOfTheChapterAndTheSearches)
{
    writeDefaultMaps();
    builtSubPanel();
    awaitTask(sub->setMapOnlyOneChapterVerseParam(VerseParam(1, 12, 6), true));
    view().popupSearch(sub->getPlacesSVGDoc()->svgCircleElementV[shechem]);
    QStringList titles;
    for (const auto& item : view().getPopupMenu()->subItems.list)
        titles << item->title.value_or(QString());
    const QString v = [](int verse) { return VerseParam(1, 12, verse).getVerseParamText(); }(6);
    // Six entries: the heading, the verses, then searches for the name, the Strong number, the
    // other spelling and the verse. Shechem's four words give only two of them, because H7927 is
    // repeated and Shechem is already the name. The count is asserted first, as the lines below
    // index the list.
    ASSERT_EQ(titles.size(), 6) << titles.join(u'|').toStdString();
    EXPECT_EQ(titles[0], QStringLiteral("===  Shechem  ==="));
    // The current verse leads and the others of the chapter follow in parentheses, here 6 and then
    // 8 and 9.
    EXPECT_EQ(titles[1], MyUtil::fordit2(QStringLiteral("Verse")) + QStringLiteral(": ") + v + QStringLiteral(" (")
                             + VerseParam(1, 12, 8).getVerseParamText() + QStringLiteral(", ")
                             + VerseParam(1, 12, 9).getVerseParamText() + QStringLiteral(")"));
    // The name, the Strong number once (the repeated word and the name are one entry each), the verse.
    const QString search = MyUtil::fordit2(QStringLiteral("Search")) + QStringLiteral(":  ");
    EXPECT_EQ(titles[2], search + QStringLiteral("Shechem"));
    // Only the prefix of the title is checked; the number to search for is carried by the entry's
    // id.
    EXPECT_TRUE(titles[3].startsWith(search));
    EXPECT_EQ(view().getPopupMenu()->subItems.list[3]->id, QStringLiteral("H7927"));
    // The King James spelling of Genesis 12:6 is searched for in the Bibles too.
    EXPECT_EQ(titles[4], search + QStringLiteral("Sichem"));
    EXPECT_EQ(titles[5], search + v);

    // Marks are stripped from the title; a place of one verse has no parentheses.
    view().popupSearch(sub->getPlacesSVGDoc()->svgCircleElementV[ai]);
    EXPECT_EQ(view().getPopupMenu()->subItems.list[0]->title, QStringLiteral("===  Ai  ==="));
    // Bethel's only verse in the chapter is 8, so the current verse is moved there before its
    // pop-up is opened.
    awaitTask(sub->setMapOnlyOneChapterVerseParam(VerseParam(1, 12, 8), true));
    view().popupSearch(sub->getPlacesSVGDoc()->svgCircleElementV[bethel]);
    EXPECT_EQ(view().getPopupMenu()->subItems.list[1]->title, MyUtil::fordit2(QStringLiteral("Verse")) +
                                                                  QStringLiteral(": ") +
                                                                  VerseParam(1, 12, 8).getVerseParamText());
}

TEST_F(MapSubPanelTest, LayersDialogAppliesOnlyOnOk)
{
    writeDefaultMaps();
    builtSubPanel();
    const auto coast = std::find_if(view().getSvgDocV().begin(), view().getSvgDocV().end(),
                                    [](const auto& l) { return l->name == QLatin1String("Coast"); });
    ASSERT_NE(coast, view().getSvgDocV().end());
    // Changes the row only, the way a click in the tree would before OK is pressed. The layer
    // itself must not change until then.
    const auto uncheckCoast = [&] {
        for (int g = 0; g < sub->getLayersAdapter()->getGroupCount(); ++g)
            for (int c = 0; c < sub->getLayersAdapter()->getChildrenCount(g); ++c) {
                const auto row = sub->getLayersAdapter()->rowAt(g, c);
                if (row->text == QLatin1String("Coast"))
                    MyMapExpandableListAdapter::setChecked(*row, false);
            }
    };
    sub->operation_MAP_LAYERS();
    flush();
    uncheckCoast();
    click(find(QStringLiteral("mapDialogCancel")));
    flush();
    // Cancel drops the change made in the row, so the layer is still visible.
    EXPECT_TRUE((*coast)->isVisible);
    sub->operation_MAP_LAYERS();
    flush();
    // Opening again shows the state as it is.
    EXPECT_TRUE(treeRows(*sub->getLayersAdapter()).contains(QStringLiteral("Coast +")));
    uncheckCoast();
    click(find(QStringLiteral("mapDialogOk")));
    for (int i = 0; i < 3; ++i)
        flush();
    // OK carries the rows over to the layers and stores them too, so the next layer build starts
    // from the same state. The relief in use is stored along with them, although it was not
    // touched.
    EXPECT_FALSE((*coast)->isVisible);
    EXPECT_EQ(setting(QStringLiteral("LAST_MAP_SVGDOC_TestRelief_0")), QStringLiteral("false"));
    EXPECT_EQ(setting(QStringLiteral("LAST_MAP_RELIEF")), QStringLiteral("TestRelief"));
}

// Calls the adapter directly, without the dialog, so each change takes two steps: setChecked() for
// the state of the row and onCheckedChanged() for what follows from it.
TEST_F(MapSubPanelTest, CheckingAReliefUnchecksTheOtherAndARouteLayerNamesItsPassage)
{
    writeMap(relief(QStringLiteral("First")), QStringLiteral("a.map"));
    writeMap(relief(QStringLiteral("Second")), QStringLiteral("b.map"));
    writeMap(routes(), QStringLiteral("routes.map"));
    builtSubPanel();
    auto& adapter = *sub->getLayersAdapter();
    // Finds a row by its exact text, or gives null when there is none. The uses below dereference
    // it at once, so the texts must match the fixture's names.
    const auto rowOf = [&](const QString& text) {
        for (int g = 0; g < adapter.getGroupCount(); ++g)
            for (int c = 0; c < adapter.getChildrenCount(g); ++c)
                if (adapter.rowAt(g, c)->text == text)
                    return adapter.rowAt(g, c);
        return std::shared_ptr<MyCodeString>();
    };
    const auto second = rowOf(QStringLiteral("Second relief"));
    MyMapExpandableListAdapter::setChecked(*second, true);
    adapter.onCheckedChanged(second, true);
    // Reliefs exclude one another: checking Second must clear First. The row is looked up again to
    // read its present state.
    EXPECT_FALSE(MyMapExpandableListAdapter::isChecked(*rowOf(QStringLiteral("First relief"))));
    const auto route = rowOf(QStringLiteral("Exodus"));
    MyMapExpandableListAdapter::setChecked(*route, true);
    adapter.onCheckedChanged(route, true);
    // The route is tied to Exodus 14:1, but the message names the passage with -1 in place of the
    // verse.
    EXPECT_EQ(toast(), MyBookUtil::getBookVerseName(2, 14, -1));
}

TEST_F(MapSubPanelTest, ChapterDialogHidesTheUncheckedPlaces)
{
    writeDefaultMaps();
    builtSubPanel();
    awaitTask(sub->setMapOnlyOneChapterVerseParam(VerseParam(1, 12, 8), true));
    paintMap();
    sub->operation_MAP_CHAPTER();
    flush();
    // The rows follow the order of the chapter layer, with Ai at 0 and Bethel at 1, because verse
    // 8 marks them that way.
    auto& adapter = *sub->getChapterAdapter();
    ASSERT_EQ(adapter.getChildrenCount(0), 4);
    const auto row = adapter.rowAt(0, 1);
    EXPECT_EQ(row->text.section(u'/', 0, 0).trimmed(), QStringLiteral("Bethel"));
    MyMapExpandableListAdapter::setChecked(*row, false);
    click(find(QStringLiteral("mapDialogOk")));
    for (int i = 0; i < 3; ++i)
        flush();
    // The row carries the place itself, not a copy of its data, so the test can watch the very
    // object that the dialog changes.
    const auto place = row->code.value<std::shared_ptr<SVGCircleElement>>();
    EXPECT_FALSE(place->isShown);
    // OK sets isShown, the user's choice. isVisible is checked only after a new paint, which is
    // what brings it in line.
    paintMap();
    EXPECT_FALSE(place->isVisible);
}

TEST_F(MapSubPanelTest, PreviousAndNextChapterFollowTheTranslation)
{
    // Two chapters in book 1 and one in book 2, with gaps in the numbering. A step must go by what
    // the translation holds, not by counting up or down.
    const QString text = QStringLiteral(
        "param BIBLE_TYPE = T\nparam LANGUAGE = en\n1.12.1 a\n1.12.2 b\n1.12.3 c\n1.13.1 d\n1.13.2 e\n2.1.1 f\n2.1.2 g\n");
    const QString path = MyDbUtil::getDatabasePath() + QStringLiteral("/T.bbl");
    ModuleKindWriter::bible(ModuleKindWriter::Bible::fromText(text)).write(path);
    MyBibleDbFile bible(path);
    // Gives the target as "book.chapter.verse", or "none" when there is nowhere to go.
    const auto step = [&](int b, int c, int v, bool next) {
        const auto target = MyStackMapSubPanel::chapterStep(bible, VerseParam(b, c, v), next);
        return target ? QStringLiteral("%1.%2.%3").arg(target->book).arg(target->chapter).arg(target->verse)
                      : QStringLiteral("none");
    };
    EXPECT_EQ(step(1, 12, 2, true), QStringLiteral("1.13.1"));
    // The step crosses the end of a book: after 1.13 comes the first chapter of book 2.
    EXPECT_EQ(step(1, 13, 1, true), QStringLiteral("2.1.1"));
    // On the last verse nothing; on another verse of the last chapter its verse 1.
    EXPECT_EQ(step(2, 1, 2, true), QStringLiteral("none"));
    EXPECT_EQ(step(2, 1, 1, true), QStringLiteral("2.1.1"));
    // Going back leads to verse 1 of the chapter before, not to verse 1 of the current one, even
    // from a later verse.
    EXPECT_EQ(step(1, 13, 2, false), QStringLiteral("1.12.1"));
    EXPECT_EQ(step(1, 12, 1, false), QStringLiteral("none"));
    // Book 5 is not in the translation, so there is no chapter to step from.
    EXPECT_EQ(step(5, 1, 1, false), QStringLiteral("none"));
    bible.close();
}

TEST_F(MapSubPanelTest, GesturesPanZoomAndOpenThePlacePopup)
{
    writeDefaultMaps();
    builtSubPanel();
    awaitTask(sub->setMapOnlyOneChapterVerseParam(VerseParam(2, 14, 4), true));
    paintMap();
    MyMapCanvas* c = canvas();
    ASSERT_NE(c, nullptr);

    const QPoint start = view().getMapPosition();
    // The map follows the pointer, so its position moves the opposite way. From (300, 300) to
    // (340, 290) the pointer goes 40 right and 10 up, and the top left corner goes by (-40, 10).
    // The two moves in between must add up to that without counting any part twice.
    QTest::mousePress(c, Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mouseMove(c, QPoint(320, 300));
    QTest::mouseMove(c, QPoint(340, 290));
    QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(340, 290));
    EXPECT_EQ(view().getMapPosition(), start + QPoint(-40, 10));

    const int zoom = view().getZoom();
    // An angle of -120 is one notch of a wheel turned towards the user, which zooms out by one
    // step.
    QWheelEvent down(QPointF(100, 100), c->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(c, &down);
    // The zoom may change some event rounds after the input. The loop ends as soon as it does and
    // gives up after 20 rounds, so a failure shows in the check below instead of hanging.
    for (int i = 0; i < 20 && view().getZoom() == zoom; ++i)
        flush();
    EXPECT_EQ(view().getZoom(), zoom - 1);
    QTest::mouseDClick(c, Qt::LeftButton, {}, QPoint(150, 120));
    for (int i = 0; i < 20 && view().getZoom() == zoom - 1; ++i)
        flush();
    EXPECT_EQ(view().getZoom(), zoom);

    // A right click on the label of the one chapter place opens its pop-up.
    paintMap();
    std::optional<QPoint> label;
    for (const MyMapRectangle& box : *view().getLabelBoxes())
        if (box.owner.lock() && box.right - box.left > 8)
            label = QPoint(int((box.left + box.right) / 2), int((box.top + box.bottom) / 2));
    ASSERT_TRUE(label);
    QTest::mouseClick(c, Qt::RightButton, {}, *label);
    flush();
    ASSERT_TRUE(view().getPopupMenu());
    EXPECT_EQ(view().getPopupMenu()->subItems.list[0]->title, QStringLiteral("===  Egypt  ==="));
    EXPECT_NE(top(), nullptr);
}
