#include "gui/GuiFixture.h"

#include "bubble/MyBubblePanel.h"
#include "bubble/MyBubblePopupDialog.h"
#include "bubble/MyTitleBubbleLayout.h"
#include "download/MyDownloadActivity.h"
#include "download/MyDownloadHost.h"
#include "prgutil/FontProperty.h"
#include "uiutil/MyMessageBar.h"
#include "uiutilandroid/TextView.h"
#include "util/MyColor.h"

#include <QFontInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace gui {

class Bubble : public GuiTest {
protected:
    /// At Jn 1:6 with the Strong numbers shown (no footnotes), the bubble of G649; null when it
    /// does not show its entry.
    MyModalRoute* openG649Bubble()
    {
        setting(QStringLiteral("DISPLAY_READER_FOOTNOTE"), QStringLiteral("NO"));
        start(QStringLiteral("KJV"), 43, 1, 6);
        showStrongNumbers();
        clickStrong(verseWidget(43, 1, 6), QStringLiteral("649"));
        settle(300);
        EXPECT_TRUE(topText().contains(QStringLiteral("to send out"))) << topText().toStdString();
        return topText().contains(QStringLiteral("to send out")) ? top() : nullptr;
    }

    /// Clicks the middle of the first range of `key` in a text whose value starts with `value`.
    void clickRange(MyBibleDictTextWidget* w, const QString& key, const QString& value)
    {
        ASSERT_NE(w, nullptr);
        int at = -1;
        for (const auto& r : w->getBibleDictText()->getMyDocument()->mySpanV)
            if (at < 0 && r.key == key && r.value.toString().startsWith(value))
                at = (r.start + r.end) / 2;
        ASSERT_GE(at, 0) << "no " << key.toStdString() << " " << value.toStdString() << " in "
                         << w->plainText().toStdString();
        const QRect r = w->characterRect(at);
        ASSERT_FALSE(r.isEmpty());
        click(w, r.center());
    }
    /// The text of the page on top.
    MyBibleDictTextWidget* pageText()
    {
        for (auto* w : top() ? top()->findChildren<MyBibleDictTextWidget*>() : QList<MyBibleDictTextWidget*>())
            if (w->isVisible())
                return w;
        return nullptr;
    }
};

// A click on the blank beside the text of a verse opens nothing; on a word it still does.
TEST_F(Bubble, BlankSpaceBesideTheTextOpensNothing)
{
    start(QStringLiteral("KJV"), 19, 119, 105);
    auto* w = verseWidget(19, 119, 105);
    ASSERT_NE(w, nullptr);
    const QString text = w->plainText();
    const QRect last = w->characterRect(int(text.size()) - 1);
    ASSERT_FALSE(last.isEmpty());
    ASSERT_LT(last.right() + 40, w->width()) << "the last line fills the width";
    for (const QPoint blank : {QPoint((last.right() + w->width()) / 2, last.center().y()),
                               QPoint(w->width() - 3, last.center().y())}) {
        click(w, blank);
        settle(300);
        EXPECT_EQ(top(), nullptr) << "a pop-up for " << topText().toStdString();
        while (top()) {
            QTest::keyClick(top(), Qt::Key_Escape);
            settle(300);
        }
    }
    clickText(w, QStringLiteral("testimonies"), 3);
    settle(300);
    EXPECT_NE(top(), nullptr);
}

// The module name of a Strong page offers the dictionaries, also for a word that carries a footnote.
TEST_F(Bubble, AStrongPageOffersTheDictionaries)
{
    MyModalRoute* bubble = openG649Bubble();
    ASSERT_NE(bubble, nullptr);
    click(find(QStringLiteral("titleDatabaseTextView")));
    settle(300);
    EXPECT_NE(top(), bubble) << "no chooser over the bubble";
    EXPECT_FALSE(message().contains(QStringLiteral("Footnote")));
    shot(QStringLiteral("bubble-dictionary-chooser"));
}

// The module name of a Strong page switches it: a dictionary that holds the number shows its
// entry there; one that lacks it says so and leaves the page as it was.
TEST_F(Bubble, TheModuleNameSwitchesAStrongPageToTheChosenDictionary)
{
    auto second = strongDictionary(false);
    second.params[0].second = QStringLiteral("StrongsGreekBis");
    for (auto& e : second.entries)
        e.text = QStringLiteral("second lexicon: ") + e.text;
    ModuleKindWriter::dictionary(second).write(MyDbUtil::getDatabasePath() + QStringLiteral("/StrongsGreekBis.dic"));
    MyModalRoute* bubble = openG649Bubble();
    ASSERT_NE(bubble, nullptr);

    click(find(QStringLiteral("titleDatabaseTextView")));
    tap(QStringLiteral("StrongsHebrew"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() == bubble; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([] { return MyMessageBar::current() != nullptr; }, 3000)) << "no answer";
    // The answer is seen: the message lies over the bubble's layer once the chooser has gone.
    settle(600);
    MyMessageBar* bar = MyMessageBar::current();
    ASSERT_NE(bar, nullptr) << "the answer went before it could be read";
    const QPoint middle = bar->mapTo(window(), bar->rect().center());
    QWidget* seen = window()->childAt(middle);
    EXPECT_TRUE(seen && (seen == bar || bar->isAncestorOf(seen))) << "the answer lies under a layer";
    EXPECT_EQ(message(), QStringLiteral("(Hit: 0)"));
    EXPECT_TRUE(topText().contains(QStringLiteral("to send out"))) << topText().toStdString();
    EXPECT_FALSE(topText().startsWith(QStringLiteral("second lexicon")));

    click(find(QStringLiteral("titleDatabaseTextView")));
    tap(QStringLiteral("StrongsGreekBis"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() == bubble; }, 3000));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return topText().contains(QStringLiteral("second lexicon: to set apart")); }, 3000))
        << topText().toStdString();
    EXPECT_LT(topText().indexOf(QStringLiteral("second lexicon: to set apart")),
              topText().indexOf(QStringLiteral("\nto set apart")))
        << "the chosen dictionary's entry does not come first: " << topText().toStdString();
    QWidget* name = find(QStringLiteral("titleDatabaseTextView"));
    ASSERT_NE(name, nullptr);
    QStringList names;
    for (auto* l : name->findChildren<TextLabel*>())
        names << l->text();
    EXPECT_TRUE(names.join(QLatin1Char(' ')).contains(QStringLiteral("StrongsGreekBis")))
        << names.join(QLatin1Char(' ')).toStdString();
    shot(QStringLiteral("bubble-switched-dictionary"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Copy on a bubble takes what the page says: not the look-up and download offers below it, nor the
// marks that only steer the drawing of right-to-left text.
TEST_F(Bubble, CopyTakesThePageWithoutTheOffersBelowIt)
{
    setting(QStringLiteral("DISPLAY_READER_FOOTNOTE"), QStringLiteral("NO"));
    start(QStringLiteral("KJV"), 43, 1, 6);
    struct Case {
        const char* name;
        std::function<void()> open;
        const char* says;
    };
    const Case cases[] = {
        {"a Strong entry",
         [&] {
             showStrongNumbers();
             clickStrong(verseWidget(43, 1, 6), QStringLiteral("649"));
         },
         "to send out"},
        {"a word without an entry", [&] { clickText(verseWidget(43, 1, 6), QStringLiteral("whose"), 2); }, "whose"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        settle(300);
        ASSERT_NE(top(), nullptr) << "no bubble";
        ASSERT_TRUE(topText().contains(QStringLiteral("Look up in all dictionaries"))) << topText().toStdString();
        services().clipboard.content.clear();
        click(button(MyUtil::fordit2(QStringLiteral("Copy")), top()));
        settle(300);
        const QString copied = services().clipboard.content;
        EXPECT_TRUE(copied.contains(QString::fromLatin1(c.says))) << copied.toStdString();
        for (const char* offer : {"Look up in all dictionaries", "Comparison of Bible texts",
                                  "Search in all dictionaries", "Would you like to download"})
            EXPECT_FALSE(copied.contains(QString::fromLatin1(offer))) << copied.toStdString();
        for (const QChar ch : copied)
            EXPECT_FALSE(ch.category() == QChar::Other_Format)
                << "a mark U+" << std::hex << int(ch.unicode()) << " in the copy";
        while (top()) {
            QTest::keyClick(top(), Qt::Key_Escape);
            settle(300);
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// The page that compares the footnotes of a verse shows the verse in one font: not the first word
// in the verse's font and the words after it in the page's.
TEST_F(Bubble, TheVerseOfAFootnotePageIsDrawnInOneFont)
{
    start(QStringLiteral("KJV"), 43, 1, 6);
    clickRange(verseWidget(43, 1, 6), QStringLiteral("FOOTNOTE"), QStringLiteral("1"));
    settle(300);
    ASSERT_TRUE(topText().contains(QStringLiteral("Or, sent forth"))) << topText().toStdString();
    clickRange(pageText(), QStringLiteral("OPERATION"), QStringLiteral("BBBIBLESFOOTNOTE;"));
    settle(300);
    MyBibleDictTextWidget* page = pageText();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->plainText().contains(QStringLiteral("John."))) << page->plainText().toStdString();

    // The page's text written as its view writes it, over the view's own font.
    const MyBibleDictText* view = page->getBibleDictText();
    QFont viewFont = view->typeface.value_or(QFont());
    viewFont.setPixelSize(qRound(view->textSize));
    QTextDocument drawn;
    QTextCharFormat base;
    base.setFont(viewFont);
    QTextCursor cursor(&drawn);
    view->textSpanned->writeTo(cursor, base);
    QList<QPair<int, int>> words;
    for (const auto& r : view->getMyDocument()->mySpanV)
        if (r.key == QLatin1String("BIBLE"))
            words << qMakePair(r.start, r.end);
    QMap<QString, QStringList> fonts;
    for (QTextBlock block = drawn.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const bool inWord = std::any_of(words.cbegin(), words.cend(), [&](const QPair<int, int>& w) {
                return w.first <= f.position() && f.position() < w.second;
            });
            if (!inWord || f.charFormat().isImageFormat() || f.charFormat().objectType() != QTextFormat::NoObject)
                continue;
            const QFontInfo info(f.charFormat().font());
            fonts[info.family() + QLatin1Char(' ') + QString::number(info.pixelSize())] << f.text().trimmed();
        }
    ASSERT_FALSE(fonts.isEmpty()) << "no verse words on the page";
    EXPECT_EQ(fonts.size(), 1) << [&] {
        QStringList s;
        for (auto it = fonts.cbegin(); it != fonts.cend(); ++it)
            s << it.key() + QStringLiteral(": ") + it.value().join(QLatin1Char(' '));
        return s.join(QStringLiteral("; ")).toStdString();
    }();
    shot(QStringLiteral("bubble-footnote-page"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// The comparison page shows the red letters of a verse on every word they hold, as the Bible does:
// not on the first word only.
TEST_F(Bubble, TheComparisonPageShowsAllTheRedLettersOfAVerse)
{
    auto kjv = bible(QStringLiteral("KJV"), QStringLiteral("en"), true);
    for (auto& v : kjv.verses)
        if (v.book == 43 && v.chapter == 3 && v.verse == 3)
            v.text = QStringLiteral("Jesus answered, <FR>Verily, verily, I say unto thee<Fr> again.");
    ModuleKindWriter::bible(kjv).write(MyDbUtil::getDatabasePath() + QStringLiteral("/KJV.bbl"));
    start(QStringLiteral("KJV"), 43, 3, 3);
    clickText(verseWidget(43, 3, 3), QStringLiteral("answered"), 2);
    settle(300);
    ASSERT_NE(pageText(), nullptr) << "no bubble";
    clickRange(pageText(), QStringLiteral("OPERATION"), QStringLiteral("BBBIBLES;"));
    settle(300);
    MyBibleDictTextWidget* page = pageText();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->plainText().contains(QStringLiteral("Comparison of Bible texts")))
        << page->plainText().toStdString();

    QString red;
    const quint32 warning = FontProperty::getWarningForeground();
    const quint32 htmlRed = *MyColor::getColor(QStringLiteral("red"));
    for (const auto& run : page->getBibleDictText()->getMyDocument()->textSpanList)
        if (run->color && (*run->color == warning || *run->color == htmlRed))
            red += run->text;
    EXPECT_EQ(red.simplified(), QStringLiteral("Verily, verily, I say unto thee"));
    shot(QStringLiteral("bubble-comparison-red-letters"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Alt+Right and Alt+Left step a page's entry as its arrows do, as in the dictionary window.
TEST_F(Bubble, TheAltArrowKeysStepThePagesEntry)
{
    MyModalRoute* bubble = openG649Bubble();
    ASSERT_NE(bubble, nullptr);
    struct Case {
        Qt::Key key;
        const char* title;
        const char* shows;
    };
    const Case cases[] = {{Qt::Key_Right, "G746", "a commencement"},
                          {Qt::Key_Left, "G649", "to send out"},
                          {Qt::Key_Left, "G576", "to disembark"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        QWidget* f = QApplication::focusWidget();
        QTest::keyClick(f && bubble->isAncestorOf(f) ? f : bubble, c.key, Qt::AltModifier);
        settle(300);
        EXPECT_EQ(top(), bubble);
        auto page = MyBubblePopupDialog::getBubblePanel();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->titleLayout->titleCurrentTextView->getText().value_or(QString()).trimmed(),
                  QString::fromLatin1(c.title));
        EXPECT_TRUE(topText().contains(QString::fromLatin1(c.shows))) << topText().toStdString();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// The download screen that a page's link opens is not hidden behind the bubble: the bubble closes,
// so what the screen says (here that the site cannot be reached) can be read.
TEST_F(Bubble, TheDownloadScreenOfAPagesLinkIsNotHiddenBehindIt)
{
    MyDownloadHost::setRoot(QStringLiteral("http://127.0.0.1:1"));
    setting(QStringLiteral("DISPLAY_READER_FOOTNOTE"), QStringLiteral("NO"));
    start(QStringLiteral("KJV"), 43, 1, 6);
    clickText(verseWidget(43, 1, 6), QStringLiteral("whose"), 2);
    settle(300);
    ASSERT_TRUE(topText().contains(QStringLiteral("Would you like to download dictionaries")))
        << topText().toStdString();
    clickRange(pageText(), QStringLiteral("OPERATION"), QStringLiteral("DOWNLOADPANEL;"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !opened.downloadActivity.expired(); }, 5000)) << "no download screen";
    settle(1000);
    ASSERT_TRUE(MyBubblePopupDialog::instance);
    EXPECT_FALSE(MyBubblePopupDialog::instance->isShowing()) << "the bubble covers the download screen";
    shot(QStringLiteral("bubble-download-screen"));
    while (top()) {
        QTest::keyClick(top(), Qt::Key_Escape);
        settle(300);
    }
    MyDownloadHost::setRoot(QString());
}

// The bubble of a word without an entry ("whose: ?") goes on to its links after the same short
// gap as a page with an entry, not after a column of empty lines.
TEST_F(Bubble, AWordWithoutAnEntryLeadsToItsLinksWithoutAGap)
{
    setting(QStringLiteral("DISPLAY_READER_FOOTNOTE"), QStringLiteral("NO"));
    start(QStringLiteral("KJV"), 43, 1, 6);
    clickText(verseWidget(43, 1, 6), QStringLiteral("whose"), 2);
    settle(300);
    const QStringList lines = topText().split(QLatin1Char('\n'));
    const qsizetype note = lines.indexOf(QStringLiteral("(whose: ?)"));
    ASSERT_GE(note, 0) << topText().toStdString();
    qsizetype link = note + 1;
    while (link < lines.size() && lines.at(link).trimmed().isEmpty())
        ++link;
    ASSERT_LT(link, lines.size());
    EXPECT_TRUE(lines.at(link).contains(QStringLiteral("Comparison of Bible texts"))) << lines.at(link).toStdString();
    EXPECT_LE(link - note - 1, 2) << "empty lines before the links:\n" << topText().toStdString();
}

} // namespace gui
