#include "gui/GuiFixture.h"

namespace gui {

class ParallelColumns : public GuiTest {
protected:
    /// The topmost drawn row of a verse's number (its first character), in window coordinates.
    int numberTop(MyBibleDictTextWidget* w)
    {
        const QRect number = w->characterRect(0);
        const QImage image = w->grab().toImage();
        const QRgb background = dominantColour(w).rgb();
        for (int y = 0; y < image.height(); ++y)
            for (int x = qMax(0, number.left()); x <= qMin(image.width() - 1, number.right()); ++x)
                if ((image.pixel(x, y) | 0xFF000000u) != (background | 0xFF000000u))
                    return w->mapTo(window(), QPoint(0, y)).y();
        return -1;
    }
};

// A verse number left alone on its line (the first word does not fit after
// it) stands level with the numbers beside it, below the toolbar.
TEST_F(ParallelColumns, AVerseNumberAloneOnItsLineStandsLevelWithTheOthers)
{
    auto rv = bible(QStringLiteral("RV1909"), QStringLiteral("es"), false);
    for (auto& v : rv.verses)
        if (v.book == 43 && v.chapter == 1 && v.verse == 1)
            v.text = QStringLiteral("Bienaventurados los que no vieron y creyeron.");
    ModuleKindWriter::bible(rv).write(MyDbUtil::getDatabasePath() + QStringLiteral("/RV1909.bbl"));
    start();
    // The slots as a user fills them: KJV stays first, RV1909 goes second, side by side.
    tap(QStringLiteral("Translation chooser"));
    click(find(QStringLiteral("parallelButton")));
    click(find(QStringLiteral("bible2Button")));
    tap(QStringLiteral("RV1909"));
    click(find(QStringLiteral("parallelButton")));
    settle(400);

    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night)
            tap(QStringLiteral("Night mode: Turn on"));
        MyBibleDictTextWidget* kjv = verseWidget(43, 1, 1, QStringLiteral("KJV"));
        MyBibleDictTextWidget* rv1909 = verseWidget(43, 1, 1, QStringLiteral("RV1909"));
        ASSERT_NE(kjv, nullptr);
        ASSERT_NE(rv1909, nullptr);
        ASSERT_EQ(kjv->mapTo(window(), QPoint(0, 0)).y(), rv1909->mapTo(window(), QPoint(0, 0)).y())
            << "not side by side";
        // The first word went to the next line: the number is alone on the first.
        const int word = rv1909->plainText().indexOf(QStringLiteral("Bienaventurados"));
        ASSERT_GT(word, 0);
        ASSERT_GT(rv1909->characterRect(word).top(), rv1909->characterRect(0).top());

        const int kjvInk = numberTop(kjv);
        const int rvInk = numberTop(rv1909);
        EXPECT_NEAR(rvInk, kjvInk, 1);
        const QWidget* area = find(QStringLiteral("bibleTextArea"), window());
        ASSERT_NE(area, nullptr);
        EXPECT_GE(rvInk, area->mapTo(window(), QPoint(0, 0)).y());
        shot(night ? QStringLiteral("columns-night") : QStringLiteral("columns-day"));
    }
}

} // namespace gui

namespace gui {

// A translation picked for a later slot stands there too: the slot it stood in keeps it.
TEST_F(ParallelColumns, ATranslationPickedAgainLeavesTheOtherSlotFilled)
{
    start();
    tap(QStringLiteral("Translation chooser"));
    click(find(QStringLiteral("parallelButton")));
    const auto slotText = [this](int slot) {
        QWidget* b = find(QStringLiteral("bible%1Button").arg(slot));
        if (!b)
            return QStringLiteral("<none>");
        QStringList texts;
        for (auto* l : b->findChildren<TextLabel*>())
            texts << l->text().trimmed();
        if (auto* button = qobject_cast<ButtonWidget*>(b); button && button->button())
            texts << button->button()->text().trimmed();
        texts.removeAll(QString());
        return texts.join(QLatin1Char(' '));
    };
    ASSERT_EQ(slotText(1), QStringLiteral("KJV"));
    click(find(QStringLiteral("bible4Button")));
    tap(QStringLiteral("KJV"));
    settle(300);
    shot(QStringLiteral("kjv-in-two-slots"));
    EXPECT_EQ(slotText(1), QStringLiteral("KJV")) << "slot 1 emptied unseen";
    EXPECT_EQ(slotText(4), QStringLiteral("KJV"));
}

// In three and four columns the title's verse and its arrow stay whole; the translations' names
// give way first.
TEST_F(ParallelColumns, TheTitlesVerseStaysWholeInThreeAndFourColumns)
{
    for (const char* selection : {"2\tKJV\tWEB\tRV1909", "2\tKJV\tWEB\tRV1909\tKJV"}) {
        SCOPED_TRACE(selection);
        start(QString::fromLatin1(selection), 19, 119, 118);
        window()->resize(900, 700);
        settle(400);
        auto* verse =
            find<ViewWidget>(QStringLiteral("titleCurrentTextView"), find(QStringLiteral("MyBiblePanel"), window()));
        auto* names =
            find<ViewWidget>(QStringLiteral("titleDatabaseTextView"), find(QStringLiteral("MyBiblePanel"), window()));
        ASSERT_NE(verse, nullptr);
        ASSERT_NE(names, nullptr);
        ASSERT_TRUE(verse->findChild<TextLabel*>()->text().contains(QStringLiteral("119:118")));
        shot(QStringLiteral("columns-title"));
        EXPECT_GE(verse->width(), verse->sizeHint().width()) << "the verse of the title is cut";
        const QRect box = names->parentWidget()->rect();
        EXPECT_TRUE(box.contains(QRect(verse->mapTo(names->parentWidget(), QPoint(0, 0)), verse->size())))
            << "the verse runs out of the title";
        EXPECT_GT(names->width(), 0);
        TearDown();
        SetUp();
    }
}

} // namespace gui

namespace gui {

// The chooser opened while a set of translations is read starts on that set's row, not on the
// row of its first translation alone.
TEST_F(ParallelColumns, TheChooserStartsOnTheSetBeingRead)
{
    start();
    tap(QStringLiteral("Translation chooser"));
    click(find(QStringLiteral("parallelButton")));
    click(find(QStringLiteral("bible2Button")));
    tap(QStringLiteral("RV1909"));
    click(find(QStringLiteral("compareButton")));
    settle(400);
    ASSERT_NE(verseWidget(43, 1, 1, QStringLiteral("RV1909")), nullptr) << "not compared";

    tap(QStringLiteral("Translation chooser"));
    settle(400);
    const auto rowText = [] {
        QStringList texts;
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
            for (auto* l : w->findChildren<TextLabel*>())
                texts << l->text();
            if (!texts.isEmpty())
                break;
        }
        return texts.join(QLatin1Char(' '));
    };
    shot(QStringLiteral("chooser-on-the-compared-set"));
    EXPECT_TRUE(rowText().contains(QStringLiteral("Compare"))) << rowText().toStdString();
    EXPECT_TRUE(rowText().contains(QStringLiteral("KJV/RV190"))) << rowText().toStdString();
}

} // namespace gui
