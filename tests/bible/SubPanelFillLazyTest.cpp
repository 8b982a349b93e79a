#include "bible/BiblePanelFixture.h"

#include "bible/MyBibleDictLayout.h"
#include "bible/MyBibleDictText.h"
#include "bible/MyBibleDictTextWidget.h"
#include "textstyle/MyDocument.h"
#include "textstyle/MyTextSpan.h"
#include "uiutilandroid/ScrollViewA.h"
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
    explicit LazyReader(int mode)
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
        settle();
    }
    ~LazyReader() { delete page.data(); }

    void fill(int chapter, int verse)
    {
        sub->fillBibleWithOneChapter(43, chapter, verse);
        settle();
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
        const auto all = r.widgets();
        ASSERT_GE(all.size(), LazyReader::kVerses) << mode;
        int laidOut = 0;
        for (MyBibleDictTextWidget* w : all) {
            ASSERT_TRUE(w) << mode;
            if (!w->isLaidOut())
                continue;
            ++laidOut;
            // Its layout gave it the height of its laid-out text.
            EXPECT_EQ(w->height(), w->heightForWidth(w->width())) << mode;
            EXPECT_FALSE(w->layOutNow()) << mode;
        }
        EXPECT_GT(laidOut, 0) << mode;
        EXPECT_LT(laidOut, all.size() / 4) << mode;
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
        EXPECT_EQ(r.f.util().currentVerse.verse, 120) << mode;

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
        EXPECT_FALSE(LazyReader::widgetOf(r.view(150))->isLaidOut()) << mode;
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

        const QPoint points[] = {{10, 5}, {w->width() / 2, w->height() / 2}, {w->width() - 12, w->height() - 6}};
        for (const QPoint& p : points) {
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
            QTest::qWait(60);
            ASSERT_EQ(f.util().currentVerse.chapter, chapter) << mode;
            auto* area = sub->textScrollView->widget()->findChild<QAbstractScrollArea*>();
            ASSERT_TRUE(area);
            const int h = area->viewport()->height();
            int count = 0;
            for (const auto& row : sub->readingLayout->getBibleDictTextVector())
                for (const auto& v : row) {
                    auto* w = dynamic_cast<MyBibleDictTextWidget*>(v->widget());
                    ASSERT_TRUE(w) << mode;
                    ++count;
                    EXPECT_EQ(v->chapter, chapter) << mode;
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
