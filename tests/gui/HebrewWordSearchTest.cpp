#include "gui/GuiFixture.h"

#include "uiutilandroid/EasyAutocomplete2.h"
#include "uiutilandroid/EasyAutocompleteFilterableList2.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextLayout>

// A new user looks for a Hebrew word in the search window: Ctrl+F, the word,
// Enter; then the same word without accents, and the suggestion list on the way.

namespace gui {

class HebrewWordSearch : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Strong's Hebrew with a pointed headword that its text repeats, as the real one has.
        ModuleKindWriter::Dictionary hebrew = strongDictionary(true);
        hebrew.entries.prepend(ModuleKindWriter::Entry{QString::fromUtf8("אָהַב"), 157,
                                                       QString::fromUtf8("אָהַב a primitive root; to have affection for"), {}});
        ModuleKindWriter::dictionary(hebrew).write(MyDbUtil::getDatabasePath() + QStringLiteral("/StrongsHebrew.dic"));
    }

    static QLineEdit* searchField()
    {
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (w->objectName() == QLatin1String("searchEditText"))
                return qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return nullptr;
    }
    /// Ctrl+F from the Bible text: the search window with the keys in its field.
    QLineEdit* openSearch()
    {
        window()->activateWindow();
        settle();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
        settle(400);
        return searchField();
    }
    /// Types the text key by key, letters outside ASCII too.
    static void type(QWidget* w, const QString& text)
    {
        for (const QChar c : text) {
            QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    EasyAutocomplete2* autocomplete(QLineEdit* field)
    {
        for (QWidget* w = field; w; w = w->parentWidget())
            if (auto* a = qobject_cast<EasyAutocomplete2*>(w))
                return a;
        return nullptr;
    }
    bool suggestionsShow(QLineEdit* field)
    {
        EasyAutocomplete2* a = autocomplete(field);
        return a && a->list() && a->list()->isVisible() && a->list()->isListShown() && !a->list()->isLoading();
    }
    QString title()
    {
        auto* label = find<TextLabel>(QString(), find(QStringLiteral("titleStackTextView"), window()));
        return label ? label->text() : QString();
    }
    /// Where a character of the title is drawn, from the left.
    double titleX(int index)
    {
        auto* label = find<TextLabel>(QString(), find(QStringLiteral("titleStackTextView"), window()));
        QTextLayout layout(label->text(), label->textFont());
        layout.setTextOption(QTextOption(label->textAlignment()));
        layout.beginLayout();
        layout.createLine().setLineWidth(10000);
        layout.endLayout();
        return layout.lineAt(0).cursorToX(index);
    }
    QLabel* nothingFound() { return find<QLabel>(QStringLiteral("nothingFoundNotice"), window()); }
    void expectNothingFound(bool night);
};

// A search that finds nothing says so on the result page, in the colours of the mode.
void HebrewWordSearch::expectNothingFound(bool night)
{
    if (night)
        setting(QStringLiteral("NIGHTMODE"), QStringLiteral("Y"));
    start();
    QLineEdit* field = openSearch();
    ASSERT_NE(field, nullptr);
    type(field, QString::fromUtf8("אהב"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return nothingFound() != nullptr; }, 5000)) << title().toStdString();
    EXPECT_EQ(nothingFound()->text(), QStringLiteral("Nothing found"));
    // Titled with what was asked, not with the first Bible of the search alone.
    const QString asked = title().remove(QChar(0x2068)).remove(QChar(0x2069)); // the query's direction marks
    EXPECT_TRUE(asked.startsWith(QString::fromUtf8("אהב") + QStringLiteral(" / 0"))) << title().toStdString();
    settle(800); // the page slides in
    const QImage notice = inWindowShot(nothingFound());
    const QColor background = dominantColour(notice);
    EXPECT_EQ(isDark(background), night) << background.name().toStdString();
    EXPECT_GT(contrastTo(notice, background), 90);
    shot(night ? QStringLiteral("night-nothing-found") : QStringLiteral("day-nothing-found"));
}

TEST_F(HebrewWordSearch, NothingFoundIsSaidByDay) { expectNothingFound(false); }
TEST_F(HebrewWordSearch, NothingFoundIsSaidByNight) { expectNothingFound(true); }

// Without accents the unpointed word finds the pointed headword, and the title
// keeps the order query / count although the query runs right to left.
TEST_F(HebrewWordSearch, WithoutAccentsFindsThePointedWordAndTheTitleReadsInOrder)
{
    start();
    QLineEdit* field = openSearch();
    ASSERT_NE(field, nullptr);
    auto* accents = find(QStringLiteral("searchAccentsComboBox"), window());
    ASSERT_NE(accents, nullptr);
    auto* combo = accents->findChild<QComboBox*>(QStringLiteral("comboBox"));
    ASSERT_NE(combo, nullptr);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    settle();
    ASSERT_EQ(combo->currentIndex(), 1);
    field->setFocus();
    type(field, QString::fromUtf8("אהב"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return title().contains(QStringLiteral("row(s)")); }, 5000)) << title().toStdString();
    const QString shown = title();
    EXPECT_TRUE(shown.contains(QStringLiteral(" / 1 row(s)"))) << shown.toStdString();
    EXPECT_EQ(nothingFound(), nullptr);
    const int query = int(shown.indexOf(QString::fromUtf8("אהב")));
    const int count = int(shown.indexOf(QLatin1Char('1')));
    ASSERT_GE(query, 0);
    for (int i = query; i < query + 3; ++i)
        EXPECT_LT(titleX(i), titleX(count)) << "the count is drawn before letter " << i - query << " of the query";
    shot(QStringLiteral("hebrew-title"));
}

// Escape with the suggestion list open closes the list and nothing else; the
// next Escape does what Escape does in the window.
TEST_F(HebrewWordSearch, EscapeClosesTheSuggestionsFirst)
{
    start();
    QLineEdit* field = openSearch();
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, QStringLiteral("in"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return suggestionsShow(field); }, 3000));
    shot(QStringLiteral("suggestions-open"));
    QTest::keyClick(field, Qt::Key_Escape);
    settle(300);
    EXPECT_FALSE(suggestionsShow(field));
    ASSERT_EQ(searchField(), field) << "the search window went with the list";
    // Typing on brings the list back.
    QTest::keyClicks(field, QStringLiteral("t"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return suggestionsShow(field); }, 3000));
    QTest::keyClick(field, Qt::Key_Escape);
    settle(300);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle(400);
    // Beside the Bible text the window's own Escape brings the keys back to the text, and there
    // asks whether to exit.
    EXPECT_TRUE(bibleTextHasTheKeys()) << "a second Escape does not reach the window";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle(400);
    EXPECT_NE(top(), nullptr) << "Escape in the text does not ask to exit";
    EXPECT_EQ(searchField(), nullptr);
}

// The suggestion list reads like the field it serves: its letters as large, its colours the page's,
// day and night.
TEST_F(HebrewWordSearch, TheSuggestionsTakeTheFieldsFontAndThePagesColours)
{
    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night)
            setting(QStringLiteral("NIGHTMODE"), QStringLiteral("Y"));
        start();
        QLineEdit* field = openSearch();
        ASSERT_NE(field, nullptr);
        QTest::keyClicks(field, QStringLiteral("in"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return suggestionsShow(field); }, 3000));
        settle(300);
        EasyAutocompleteFilterableList2* list = autocomplete(field)->list();
        shot(night ? QStringLiteral("night-suggestions") : QStringLiteral("day-suggestions"));
        const QImage seen = inWindowShot(list);
        const QColor background = dominantColour(seen);
        EXPECT_EQ(isDark(background), night) << background.name().toStdString();
        EXPECT_GT(contrastTo(seen, background), 90);
        auto* rows = list->findChild<QListWidget*>();
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(QFontInfo(rows->font()).pixelSize(), QFontInfo(field->font()).pixelSize());
        TearDown();
        SetUp();
    }
}

} // namespace gui
