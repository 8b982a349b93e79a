#include "bible/BiblePanelFixture.h"

#include "bible/MyBibleDictLayout.h"
#include "bible/MyBibleDictText.h"
#include "bible/MyBibleDictTextWidget.h"
#include "textstyle/MyDocument.h"
#include "textstyle/MyTextSpan.h"
#include "uiutilandroid/ScrollViewA.h"
#include "support/VirtualClock.h"
#include "uiutilandroid/ViewState.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// The reading panel on screen with a long chapter whose verses differ in
/// length, so that estimated heights are wrong and must be corrected.
class LazyReader {
public:
    explicit LazyReader(int mode_) : mode(mode_)
    {
        QString lines;
        for (int v = 1; v <= kVerses; ++v) {
            QString text;
            for (int i = 0; i <= v % 9; ++i)
                text += QStringLiteral("and the word was with God in verse %1 ").arg(v);
            lines += QStringLiteral("43.1.%1 %2\n").arg(v).arg(text);
        }
        for (int v = 1; v <= kVerses; ++v)
            lines += QStringLiteral("43.2.%1 short %1\n").arg(v);
        f.addBible(QStringLiteral("A"), lines);
        f.addBible(QStringLiteral("B"), lines);
        sub = f.subPanel();
        page = f.panel()->createPage(nullptr);
        page->resize(700, 500);
        page->show();
        // After the page, whose first build shows the stored selection; two
        // translations are never shown singly.
        if (mode == 0)
            sub->setSelectedBible(0, QStringLiteral("A"));
        else
            sub->setSelectedBible(mode, QStringLiteral("A"), QStringLiteral("B"));
        // The first build showed a chapter already: the next fill must show the new selection.
        sub->refillNeeded = true;
        settle();
    }
    ~LazyReader() { delete page.data(); }

    void fill(int chapter, int verse)
    {
        sub->fillBibleWithOneChapter(43, chapter, verse);
        settle();
        EXPECT_EQ(sub->getParallelType(), mode);
    }
    /// Long enough for the posted scroll to its verse.
    void settle()
    {
        f.panel()->state->buildNow();
        QTest::qWait(250);
    }
    QAbstractScrollArea* area() const { return sub->textScrollView->widget()->findChild<QAbstractScrollArea*>(); }
    std::shared_ptr<MyBibleDictText> view(int verse) const
    {
        return sub->readingLayout->getBibleDictTextFromVerse(43, 1, verse, QStringLiteral("A"));
    }
    static MyBibleDictTextWidget* widgetOf(const std::shared_ptr<MyBibleDictText>& v)
    {
        return v ? dynamic_cast<MyBibleDictTextWidget*>(v->widget()) : nullptr;
    }
    int topOnScreen(const std::shared_ptr<MyBibleDictText>& v) const
    {
        return widgetOf(v)->mapTo(area()->viewport(), QPoint(0, 0)).y();
    }
    QList<MyBibleDictTextWidget*> widgets() const
    {
        QList<MyBibleDictTextWidget*> out;
        for (const auto& row : sub->readingLayout->getBibleDictTextVector())
            for (const auto& v : row)
                out << widgetOf(v);
        return out;
    }

    static constexpr int kVerses = 200;
    int mode;
    BiblePanelFixture f;
    std::shared_ptr<MyStackBibleSubPanel> sub;
    QPointer<QWidget> page;
};

const int kModes[] = {0, 2};

TEST(SubPanelFillLazy, OnlyTheTextNearTheScreenIsLaidOutAndItTakesItsRealHeight)
{
    for (int mode : kModes) {
        LazyReader r(mode);
        r.fill(1, 1);
        auto all = r.widgets();
        ASSERT_GE(all.size(), LazyReader::kVerses) << mode;
        // Side by side only the rows near the screen have widgets.
        all.removeAll(nullptr);
        if (mode == 0)
            ASSERT_GE(all.size(), LazyReader::kVerses) << mode;
        else
            EXPECT_LT(all.size(), LazyReader::kVerses / 2) << mode;
        int laidOut = 0;
        for (MyBibleDictTextWidget* w : all) {
            if (!w->isLaidOut())
                continue;
            ++laidOut;
            // Its layout gave it the height of its laid-out text.
            EXPECT_EQ(w->height(), w->heightForWidth(w->width())) << mode;
            EXPECT_FALSE(w->layOutNow()) << mode;
        }
        EXPECT_GT(laidOut, 0) << mode;
        EXPECT_LT(laidOut, LazyReader::kVerses / 4) << mode;
        // What is on screen is laid out.
        const int h = r.area()->viewport()->height();
        for (MyBibleDictTextWidget* w : all) {
            const int top = w->mapTo(r.area()->viewport(), QPoint(0, 0)).y();
            if (top < h && top + w->height() > 0) {
                EXPECT_TRUE(w->isLaidOut()) << mode << " at " << top;
            }
        }
    }
}

TEST(SubPanelFillLazy, AVerseFarDownIsScrolledToAndStaysWhileTheTextAboveIsLaidOut)
{
    for (int mode : kModes) {
        LazyReader r(mode);
        r.fill(2, 1);
        r.fill(1, 120);
        const auto target = r.view(120);
        ASSERT_TRUE(target) << mode;
        ASSERT_TRUE(LazyReader::widgetOf(target)->isLaidOut()) << mode;
        // As the positioning asks: the verse 5 pixels below the top of the text.
        EXPECT_EQ(target->getDrawingRect()->top() - r.sub->textScrollView->getDrawingRect()->top(), 5) << mode;
        EXPECT_EQ(r.f.util().getCurrentVerse().verse, 120) << mode;

        // Scrolling up into estimated text: the verse moves exactly as far as the scroll.
        const int before = r.topOnScreen(target);
        const int step = r.area()->viewport()->height();
        QScrollBar* bar = r.area()->verticalScrollBar();
        bar->setValue(bar->value() - step);
        EXPECT_EQ(r.topOnScreen(target), before + step) << mode;
        EXPECT_TRUE(LazyReader::widgetOf(r.view(119))->isLaidOut()) << mode;
    }
}

TEST(SubPanelFillLazy, ATapOnAVerseLaidOutLateFindsTheSameCharacterAsAnEagerView)
{
    for (int mode : kModes) {
        LazyReader r(mode);
        r.fill(1, 1);
        // Far below the first screen: laid out only when the scroll brings it up.
        const MyBibleDictTextWidget* far = LazyReader::widgetOf(r.view(150));
        EXPECT_TRUE(!far || !far->isLaidOut()) << mode;
        r.fill(1, 150);
        const auto view = r.view(150);
        MyBibleDictTextWidget* w = LazyReader::widgetOf(view);
        ASSERT_TRUE(w) << mode;
        ASSERT_TRUE(w->isLaidOut()) << mode;

        // The same document in a view of a layout that is not lazy.
        auto eagerLayout = std::make_shared<MyBibleDictLayout>();
        auto eager = MyBibleDictText::fromBible(eagerLayout, view->getMyDocument(), QStringLiteral("A"), 43, 1, 150);
        ViewState state;
        auto* reference = dynamic_cast<MyBibleDictTextWidget*>(eager->buildCustomWidget(&state));
        ASSERT_TRUE(reference);
        reference->resize(w->size());
        EXPECT_EQ(reference->heightForWidth(w->width()), w->height()) << mode;

        const QPoint points[] = {{10, 5},
                                 {w->width() / 2, 5},
                                 {w->width() / 2, w->height() / 2},
                                 {w->width() - 12, w->height() - 6}};
        for (const QPoint& p : points) {
            // A tap beside the text opens nothing; only taps on letters are compared.
            if (!reference->isOnText(p))
                continue;
            QTest::mouseClick(w, Qt::LeftButton, {}, p);
            ASSERT_TRUE(view->selectionStart) << mode;
            EXPECT_EQ(*view->selectionStart, reference->characterAt(p)) << mode << " " << p.x() << "," << p.y();
            EXPECT_EQ(r.sub->readingLayout->lastTouchedText, view) << mode;
            QTest::qWait(400); // no double click
        }
    }
}

/// The text of a view and the attribute ranges of its document.
QString contentOf(const std::shared_ptr<MyBibleDictText>& v)
{
    const auto doc = v ? v->getMyDocument() : nullptr;
    if (!doc)
        return QString();
    QString out = doc->getSpannableText()->toPlainText();
    for (const MySpanDocument& range : doc->mySpanV)
        out += QStringLiteral("|%1-%2 %3").arg(range.start).arg(range.end).arg(range.key);
    return out;
}

TEST(SubPanelFillLazy, ARowFormattedLateShowsWhatAnEagerOneShows)
{
    for (int mode : kModes) {
        LazyReader r(mode);
        r.fill(1, 1);
        // Far below the first screen: not even formatted yet.
        const auto late = r.view(151);
        ASSERT_TRUE(late) << mode;
        EXPECT_TRUE(late->isTextPending()) << mode;
        const QString lateContent = contentOf(late);
        EXPECT_FALSE(late->isTextPending()) << mode;
        EXPECT_TRUE(lateContent.contains(QStringLiteral("verse 151"))) << mode;

        // Formatted with the fill when the chapter opens at the verse before it.
        r.fill(2, 1);
        r.fill(1, 150);
        const auto eager = r.view(151);
        ASSERT_TRUE(eager) << mode;
        EXPECT_FALSE(eager->isTextPending()) << mode;
        EXPECT_EQ(contentOf(eager), lateContent) << mode;
    }
}

TEST(SubPanelFillLazy, ScrollingToTheEndOfALongChapterShowsItsLastVerse)
{
    for (int mode : kModes) {
        LazyReader r(mode);
        r.fill(1, 1);
        QScrollBar* bar = r.area()->verticalScrollBar();
        // The end moves while the text on the way is measured: scroll until it stays.
        for (int i = 0; i < 5 && bar->value() != bar->maximum(); ++i) {
            bar->setValue(bar->maximum());
            r.settle();
        }
        bar->setValue(bar->maximum());
        r.settle();
        const auto last = r.view(LazyReader::kVerses);
        ASSERT_TRUE(last) << mode;
        MyBibleDictTextWidget* w = LazyReader::widgetOf(last);
        ASSERT_TRUE(w) << mode;
        const int top = r.topOnScreen(last);
        EXPECT_GE(top, 0) << mode;
        EXPECT_LE(top + w->height(), r.area()->viewport()->height()) << mode;
        EXPECT_FALSE(last->isTextPending()) << mode;
        EXPECT_TRUE(w->isLaidOut()) << mode;
        EXPECT_TRUE(w->plainText().contains(QStringLiteral("verse %1").arg(LazyReader::kVerses))) << mode;
    }
}

const int kSideBySide[] = {1, 2};

/// The widgets of the rows that overlap the screen, all translations; false when one is missing.
bool screenRowsBuilt(LazyReader& r, int* rows = nullptr)
{
    const int h = r.area()->viewport()->height();
    int shown = 0;
    bool all = true;
    for (const auto& row : r.sub->readingLayout->getBibleDictTextVector()) {
        bool onScreen = false;
        for (const auto& v : row)
            if (auto* w = LazyReader::widgetOf(v); w && w->isVisible()) {
                const int top = w->mapTo(r.area()->viewport(), QPoint(0, 0)).y();
                onScreen = onScreen || (top < h && top + w->height() > 0);
            }
        if (!onScreen)
            continue;
        ++shown;
        for (const auto& v : row) {
            auto* w = LazyReader::widgetOf(v);
            all = all && w && w->isVisible() && w->isLaidOut();
        }
    }
    if (rows)
        *rows = shown;
    return all;
}

TEST(SubPanelFillLazy, ScrollingFastThroughAVirtualChapterShowsEveryRowAndTheVerseFollows)
{
    for (int mode : kSideBySide) {
        LazyReader r(mode);
        r.fill(1, 1);
        QScrollBar* bar = r.area()->verticalScrollBar();
        int maxWidgets = 0;
        for (int page = 0; page < 200 && bar->value() < bar->maximum(); ++page) {
            // As fast as the keys repeat: no time for the idle pass between pages.
            bar->setValue(bar->value() + bar->pageStep());
            QCoreApplication::processEvents();
            int rows = 0;
            ASSERT_TRUE(screenRowsBuilt(r, &rows)) << mode << " page " << page;
            EXPECT_GT(rows, 0) << mode << " page " << page;
            maxWidgets = qMax(maxWidgets, int(r.widgets().size() - r.widgets().count(nullptr)));
        }
        EXPECT_EQ(bar->value(), bar->maximum()) << mode;
        // Widgets are handed on, not made for every row passed.
        EXPECT_LT(maxWidgets, LazyReader::kVerses) << mode;

        // Halfway back up, at rest: the verse at the top is the current one.
        bar->setValue(bar->maximum() / 2);
        r.settle();
        r.sub->checkScrollVisibleObject();
        const auto current = r.f.util().getCurrentVerse().verse;
        const auto view = r.view(int(current));
        ASSERT_TRUE(LazyReader::widgetOf(view)) << mode << " verse " << current;
        const int top = r.topOnScreen(view);
        EXPECT_LT(top, r.area()->viewport()->height()) << mode;
        EXPECT_GT(top + LazyReader::widgetOf(view)->height(), 0) << mode;
        EXPECT_TRUE(screenRowsBuilt(r)) << mode;
    }
}

TEST(SubPanelFillLazy, JumpingToTheLastVerseOfAVirtualChapterShowsIt)
{
    for (int mode : kSideBySide) {
        LazyReader r(mode);
        r.fill(2, 1);
        r.fill(1, LazyReader::kVerses);
        const auto last = r.view(LazyReader::kVerses);
        MyBibleDictTextWidget* w = LazyReader::widgetOf(last);
        ASSERT_TRUE(w) << mode;
        EXPECT_TRUE(w->isLaidOut()) << mode;
        const int top = r.topOnScreen(last);
        EXPECT_GE(top, 0) << mode;
        EXPECT_LE(top + w->height(), r.area()->viewport()->height()) << mode;
        EXPECT_TRUE(screenRowsBuilt(r)) << mode;
        EXPECT_EQ(r.f.util().getCurrentVerse().verse, LazyReader::kVerses) << mode;
    }
}

TEST(SubPanelFillLazy, ASelectionStaysWithItsVerseWhileTheRowsAroundAreBuiltAndHandedOn)
{
    for (int mode : kSideBySide) {
        LazyReader r(mode);
        r.fill(1, 1);
        const auto view = r.view(2);
        MyBibleDictTextWidget* w = LazyReader::widgetOf(view);
        ASSERT_TRUE(w) << mode;
        // A long press selects the word under it.
        const QPoint at(w->width() / 2, w->height() / 2);
        {
            VirtualClock clock;
            QTest::mousePress(w, Qt::LeftButton, {}, at);
            clock.advance(500);
        }
        QTest::mouseRelease(w, Qt::LeftButton, {}, at);
        ASSERT_TRUE(view->selectionStart && view->selectionEnd) << mode;
        const int start = *view->selectionStart;
        const int end = *view->selectionEnd;
        ASSERT_NE(start, end) << mode;
        const int shownBase = w->selectionBase();
        const int shownExtent = w->selectionExtent();

        // Down to the end, where the rows' widgets come from the rows passed, and back.
        QScrollBar* bar = r.area()->verticalScrollBar();
        while (bar->value() < bar->maximum()) {
            bar->setValue(bar->value() + bar->pageStep());
            QCoreApplication::processEvents();
        }
        r.settle();
        for (MyBibleDictTextWidget* other : r.widgets())
            if (other && other != w) {
                EXPECT_EQ(other->selectionBase(), other->selectionExtent()) << mode;
            }
        bar->setValue(0);
        r.settle();
        EXPECT_EQ(LazyReader::widgetOf(view), w) << mode;
        EXPECT_EQ(*view->selectionStart, start) << mode;
        EXPECT_EQ(*view->selectionEnd, end) << mode;
        EXPECT_EQ(w->selectionBase(), shownBase) << mode;
        EXPECT_EQ(w->selectionExtent(), shownExtent) << mode;
        EXPECT_EQ(w->getBibleDictText(), view.get()) << mode;
    }
}

} // namespace

// A switch reuses the last chapter's views and widgets: after a shorter and
// a longer chapter every verse of the new one is shown, in its own text, and
// what is on screen has the height of that text.
TEST(SubPanelFillLazy, ChaptersOfOtherLengthsShowTheirOwnVersesInTheReusedViews)
{
    for (int mode : {1, 2}) {
        BiblePanelFixture f;
        QString lines;
        for (const auto& [chapter, verses] : {std::pair{1, 30}, {2, 4}, {3, 40}})
            for (int v = 1; v <= verses; ++v)
                lines += QStringLiteral("43.%1.%2 A text of 43.%1:%2\n").arg(chapter).arg(v);
        f.addBible(QStringLiteral("A"), lines);
        f.addBible(QStringLiteral("B"), QString(lines).replace(QStringLiteral(" A text"), QStringLiteral(" B text")));
        auto sub = f.subPanel();
        QPointer<QWidget> page = f.panel()->createPage(nullptr);
        page->resize(700, 500);
        page->show();
        sub->setSelectedBible(mode, QStringLiteral("A"), QStringLiteral("B"));
        sub->fillBibleWithOneChapter(43, 1, 1);
        f.panel()->state->buildNow();
        QTest::qWait(60);
        ASSERT_EQ(f.util().getParallelType(), mode);

        for (const auto& [chapter, verses] : {std::pair{2, 4}, {3, 40}}) {
            sub->operation_BIBLE_NEXT_CHAPTER();
            f.panel()->state->buildNow();
            ASSERT_EQ(f.util().getCurrentVerse().chapter, chapter) << mode;
            auto* area = sub->textScrollView->widget()->findChild<QAbstractScrollArea*>();
            ASSERT_TRUE(area);
            const int h = area->viewport()->height();
            // The lazy layout and the height corrections after it run from the event loop:
            // on a busy machine they need more than a frame.
            (void)QTest::qWaitFor([&] {
                for (const auto& row : sub->readingLayout->getBibleDictTextVector())
                    for (const auto& v : row)
                        if (auto* w = dynamic_cast<MyBibleDictTextWidget*>(v->widget())) {
                            const int top = w->mapTo(area->viewport(), QPoint(0, 0)).y();
                            if (w->isVisible() && top < h && top + w->height() > 0 &&
                                (!w->isLaidOut() || w->height() != w->heightForWidth(w->width())))
                                return false;
                        }
                return true;
            }, 5000);
            int count = 0;
            for (const auto& row : sub->readingLayout->getBibleDictTextVector())
                for (const auto& v : row) {
                    ++count;
                    EXPECT_EQ(v->chapter, chapter) << mode;
                    // Rows far from the screen have no widgets.
                    auto* w = dynamic_cast<MyBibleDictTextWidget*>(v->widget());
                    if (!w)
                        continue;
                    EXPECT_TRUE(w->isVisible()) << mode << " 43." << chapter << ":" << v->verse;
                    const int top = w->mapTo(area->viewport(), QPoint(0, 0)).y();
                    if (top >= h || top + w->height() <= 0)
                        continue;
                    EXPECT_TRUE(w->isLaidOut()) << mode << " 43." << chapter << ":" << v->verse;
                    EXPECT_TRUE(w->plainText().contains(
                        QStringLiteral("%1 text of 43.%2:%3").arg(v->moduleCode).arg(chapter).arg(v->verse)))
                        << mode << " " << w->plainText().toStdString();
                    EXPECT_EQ(w->height(), w->heightForWidth(w->width())) << mode;
                }
            EXPECT_EQ(count, verses * 2) << mode << " chapter " << chapter;
        }
        delete page.data();
    }
}
