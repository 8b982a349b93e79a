#pragma once
// The real program started through its entry point on a shown window, with
// generated modules like the default content: a KJV-like Bible with Strong
// numbers and the Psalm 119 stanza headings, a WEB-like and an RV1909-like
// one, and the two Strong's dictionaries. Events go through QTest to widgets
// found by object name; a failing test leaves a picture of the window.

#include "gui/ProgramIdle.h"

#include "bible/MyBibleDictText.h"
#include "bible/MyBibleDictTextWidget.h"
#include "db/MySysDataDbSQL.h"
#include "textstyle/MyDocument.h"
#include "modulefixtures/ModuleKindWriter.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "support/FakeNativeServices.h"
#include "support/ProgramReset.h"
#include "support/ScreenOverrides.h"
#include "support/ShownScreens.h"
#include "uiutil/MyMessageBar.h"
#include "uiutil/MyModalRoute.h"
#include "uiutilandroid/ButtonWidget.h"
#include "uiutilandroid/TextLabel.h"
#include "util/MyUtil.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <iostream>
#include <optional>
#include <ostream>

extern "C" int lumenverse_app_main(native::Registry* registry);

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace gui {

inline const char* const kStanzas[] = {"ALEPH", "BETH", "GIMEL", "DALETH", "HE",    "VAU",    "ZAIN", "CHETH",
                                       "TETH",  "JOD",  "CAPH",  "LAMED",  "MEM",   "NUN",    "SAMECH", "AIN",
                                       "PE",    "TZADDI", "KOPH", "RESH",  "SCHIN", "TAU"};

inline ModuleKindWriter::Verse verse(int book, int chapter, int number, const QString& text)
{
    ModuleKindWriter::Verse v;
    v.book = book;
    v.chapter = chapter;
    v.verse = number;
    v.text = text;
    return v;
}

/// Strong numbers on the words of a verse: word number (1-based) and number.
inline void strongs(ModuleKindWriter::Verse& v, std::initializer_list<std::pair<int, int>> pairs)
{
    for (const auto& [word, number] : pairs) {
        v.wordNumbers.append(word);
        v.strongCodes.append(number);
    }
}

/// Psalm 119 and John 1 to 4 in the given words; KJV-like with
/// Strong numbers and stanza headings when `kjv`.
inline ModuleKindWriter::Bible bible(const QString& code, const QString& language, bool kjv)
{
    ModuleKindWriter::Bible b;
    b.params = {{QStringLiteral("BIBLE_TYPE"), code}, {QStringLiteral("LANGUAGE"), language},
                {QStringLiteral("MODULE_NAME"), code + QStringLiteral(" test Bible")}};
    const QString word = language == QLatin1String("es") ? QStringLiteral("palabra") : QStringLiteral("word");
    for (int v = 1; v <= 176; ++v) {
        auto x = verse(19, 119, v, v == 1 ? QStringLiteral("Blessed are the undefiled in the way, who walk in the law of the LORD.")
                                          : QStringLiteral("Psalm %1 of the long psalm, with his testimonies and statutes, verse %2.")
                                                .arg(word)
                                                .arg(v));
        if (kjv && v == 1)
            strongs(x, {{1, 835}, {4, 8549}, {7, 1870}, {9, 1980}});
        if (kjv && (v - 1) % 8 == 0) {
            const int stanza = (v - 1) / 8;
            x.sectionTitle = QString::fromUtf8("אבגדהוזחטיכלמנסעפצקרשת").mid(stanza, 1)
                + QLatin1Char(' ') + QString::fromLatin1(kStanzas[stanza]) + QLatin1Char('.');
        }
        b.verses.append(x);
    }
    for (int v = 1; v <= 51; ++v) {
        auto x = verse(43, 1, v, v == 1 ? QStringLiteral("In the beginning was the Word, and the Word was with God.")
                                        : QStringLiteral("The %1 of John one verse %2 goes on.").arg(word).arg(v));
        if (v == 6)
            x.text = QStringLiteral("There was a man sent from God, whose name was John.");
        if (kjv && v == 1)
            strongs(x, {{1, 1722}, {3, 746}, {4, 2258}, {6, 3056}});
        if (kjv && v == 6) {
            strongs(x, {{5, 649}});
            // The numbered word carries a footnote too.
            x.footnoteCodes = QStringLiteral("\t\t\t\t1");
            x.footnoteTexts = QStringLiteral("\t\t\t\tOr, sent forth");
        }

        if (kjv && v == 1)
            x.bookTitle = QStringLiteral("THE GOSPEL ACCORDING TO ST. JOHN");
        b.verses.append(x);
    }
    for (int v = 1; v <= 25; ++v)
        b.verses.append(verse(43, 2, v, QStringLiteral("The %1 of John two verse %2 goes on.").arg(word).arg(v)));
    for (int v = 1; v <= 36; ++v) {
        auto x = verse(43, 3, v, v == 16 ? QStringLiteral("For God so loved the world, that he gave his only begotten Son.")
                                         : QStringLiteral("The %1 of John three verse %2 goes on.").arg(word).arg(v));
        if (v == 16)
            strongs(x, {{1, 1063}, {2, 2316}, {3, 3779}, {4, 25}, {6, 2889}});
        b.verses.append(x);
    }
    for (int v = 1; v <= 54; ++v)
        b.verses.append(verse(43, 4, v, QStringLiteral("The %1 of John four verse %2 goes on.").arg(word).arg(v)));
    b.strong = true;
    b.footnoteTexts = kjv;
    b.titles = kjv;
    return b;
}

inline ModuleKindWriter::Dictionary strongDictionary(bool hebrew)
{
    using Entry = ModuleKindWriter::Entry;
    ModuleKindWriter::Dictionary d;
    d.params = {{QStringLiteral("DICT_TYPE"), hebrew ? QStringLiteral("StrongsHebrew") : QStringLiteral("StrongsGreek")},
                {QStringLiteral("HEBREW_DICT_START_ID"), hebrew ? 0 : -1},
                {QStringLiteral("GREEK_DICT_START_ID"), hebrew ? -1 : 0},
                {QStringLiteral("IS_HTML_TEXT"), QStringLiteral("Y")}};
    if (hebrew) {
        d.entries = {Entry{QString::fromUtf8("אֶשֶׁר"), 835, QStringLiteral("happiness, blessed"), {}},
                     Entry{QString::fromUtf8("דֶּרֶךְ"), 1870, QStringLiteral("a road, a course of life"), {}},
                     Entry{QString::fromUtf8("הָלַךְ"), 1980, QStringLiteral("to walk"), {}},
                     Entry{QString::fromUtf8("תָּמִים"), 8549, QStringLiteral("entire, without blemish, undefiled"), {}}};
    } else {
        d.entries = {Entry{QString::fromUtf8("ἀγαπάω"), 25, QStringLiteral("to love, in a social or moral sense"), {}},
                     Entry{QString::fromUtf8("ἀπό"), 575, QStringLiteral("off, away from"), {}},
                     Entry{QString::fromUtf8("ἀποβαίνω"), 576, QStringLiteral("to disembark, to turn out"), {}},
                     Entry{QString::fromUtf8("ἀποστέλλω"), 649,
                           QStringLiteral("to set apart, to send out, from <a href=\"#sG575\">G575</a>"), {}},
                     Entry{QString::fromUtf8("ἀρχή"), 746, QStringLiteral("a commencement, beginning"), {}},
                     Entry{QString::fromUtf8("γάρ"), 1063, QStringLiteral("for, indeed"), {}},
                     Entry{QString::fromUtf8("ἐν"), 1722, QStringLiteral("in, a primary preposition"), {}},
                     Entry{QString::fromUtf8("ἦν"), 2258, QStringLiteral("I was"), {}},
                     Entry{QString::fromUtf8("θεός"), 2316, QStringLiteral("a deity, God"), {}},
                     Entry{QString::fromUtf8("κόσμος"), 2889, QStringLiteral("world"), {}},
                     Entry{QString::fromUtf8("λόγος"), 3056, QStringLiteral("something said, the Word"), {}},
                     Entry{QString::fromUtf8("οὕτω"), 3779, QStringLiteral("in this way"), {}}};
    }
    return d;
}

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetProgramState();
        WatchedAnimationDriver::instance();
        MyClock::setInstance(&WatchedClock::instance());
        // A fresh home each time: a case run after another is a new user.
        m_services.reset();
        m_services.emplace();
        MyLanguageUtil::setSettingStore({[](const QString&) { return QStringLiteral("en"); }, [](const QString&) {}});
        MyLanguageUtil::clearCurLanguageCode();
        MyUtil::setErrorPresenter([this](const QString& title, const QString& message, bool) {
            errors << title + QStringLiteral("|") + message;
        });
        m_shell.onExitProcess = [](int) {};
        MyDbUtil::initPaths();
        const QString folder = MyDbUtil::getDatabasePath();
        QDir().mkpath(folder);
        ModuleKindWriter::bible(bible(QStringLiteral("KJV"), QStringLiteral("en"), true)).write(folder + QStringLiteral("/KJV.bbl"));
        ModuleKindWriter::bible(bible(QStringLiteral("WEB"), QStringLiteral("en"), false)).write(folder + QStringLiteral("/WEB.bbl"));
        ModuleKindWriter::bible(bible(QStringLiteral("RV1909"), QStringLiteral("es"), false))
            .write(folder + QStringLiteral("/RV1909.bbl"));
        ModuleKindWriter::dictionary(strongDictionary(false)).write(folder + QStringLiteral("/StrongsGreek.dic"));
        ModuleKindWriter::dictionary(strongDictionary(true)).write(folder + QStringLiteral("/StrongsHebrew.dic"));
    }

    /// Starts the program as a user whose last reading was that verse of that selection.
    void start(const QString& selection = QStringLiteral("KJV"), int book = 43, int chapter = 1, int number = 1)
    {
        auto db = AppUtil::getSysDataDb();
        db->setDbParameter(QStringLiteral("LAST_BIBLE_TYPE"), selection);
        db->setDbParameter(QStringLiteral("LAST_BOOK"), QString::number(book));
        db->setDbParameter(QStringLiteral("LAST_CHAPTER"), QString::number(chapter));
        db->setDbParameter(QStringLiteral("LAST_VERSE"), QString::number(number));
        // The start-up sync question comes a second after the start once anything is stored; on a
        // busy machine that second can pass mid-test. Tests that want the question ask for it.
        if (db->getProperty(QStringLiteral("SYNC_AUTO_ASK")).isEmpty())
            db->setDbParameter(QStringLiteral("SYNC_AUTO_ASK"), QStringLiteral("NO"));
        ASSERT_EQ(lumenverse_app_main(&services().registry), 0);
        window()->resize(1024, 700);
        window()->show();
        settle(300);
    }

    void TearDown() override
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // One picture per failing test, named after it; a passing run removes an old one.
        const QString failure =
            QStringLiteral("%1.%2")
                .arg(QString::fromLatin1(test->test_suite_name()), QString::fromLatin1(test->name()))
                .replace(QLatin1Char('/'), QLatin1Char('_'));
        if (HasFailure())
            shotTo(failureFolder(), failure);
        else
            QFile::remove(failureFolder() + QLatin1Char('/') + failure + QStringLiteral(".png"));
        for (MyModalRoute* r : MyModalRoute::routesOf(window()))
            r->pop();
        settle();
        testsupport::resetProgramState();
        MyClock::setInstance(nullptr);
        MyUtil::setErrorPresenter(nullptr);
        MyUtil::setErrorLogName(QString());
        MyLanguageUtil::setSettingStore({});
        MyLanguageUtil::clearCurLanguageCode();
    }

    QWidget* window() { return services().windowControl.contentParent(); }

    /// The chapter of the first verse the Bible text shows; -1 when it shows none.
    int currentChapter()
    {
        for (auto* w : window()->findChildren<MyBibleDictTextWidget*>())
            if (w->isVisible() && w->getBibleDictText()->verse > 0)
                return w->getBibleDictText()->chapter;
        return -1;
    }

    /// Waits until the program has done what the last step started: posted events and layouts,
    /// animations, network replies, and the timers and sleeps due within `ms`.
    static void settle(int ms = 150) { waitUntilIdle(ms); }

    /// The folder of the pictures of failing tests: the build's Testing/gui-failures.
    static QString failureFolder()
    {
#ifdef LUMENVERSE_GUI_FAILURES
        return QStringLiteral(LUMENVERSE_GUI_FAILURES);
#else
        return shotFolder();
#endif
    }

    /// The folder of the pictures: GUI_TEST_SHOTS, else one in the temp folder.
    static QString shotFolder()
    {
        const QString folder = qEnvironmentVariable("GUI_TEST_SHOTS");
        return folder.isEmpty() ? QDir::tempPath() + QStringLiteral("/lumenverse-gui-shots") : folder;
    }

    /// The picture of the window with its dialogs, saved as `name`.png in shotFolder().
    QImage shot(const QString& name) { return shotTo(shotFolder(), name); }
    QImage shotTo(const QString& folder, const QString& name)
    {
        const QImage image = window()->grab().toImage();
        QDir().mkpath(folder);
        const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        image.save(file);
        std::cout << "screenshot: " << file.toStdString() << std::endl;
        return image;
    }

    MyModalRoute* top() { return MyModalRoute::topRoute(window()); }

    template <class W = QWidget>
    W* find(const QString& name, QWidget* root = nullptr)
    {
        if (!root)
            root = top() ? static_cast<QWidget*>(top()) : window();
        for (W* w : root->findChildren<W*>(name))
            if (w->isVisible())
                return w;
        return nullptr;
    }

    /// The shown verse text of the main Bible panel (the first one of that verse).
    MyBibleDictTextWidget* verseWidget(int book, int chapter, int number, const QString& module = QString())
    {
        for (auto* w : window()->findChildren<MyBibleDictTextWidget*>()) {
            MyBibleDictText* v = w->getBibleDictText();
            if (v && w->isVisible() && v->book == book && v->chapter == chapter && v->verse == number &&
                (module.isEmpty() || v->moduleCode == module))
                return w;
        }
        return nullptr;
    }

    /// Marks (note and verse-list icons) drawn in a verse of John 1 (of that translation); -1 when
    /// the verse is not shown.
    int marks(int number, const QString& module = QString())
    {
        MyBibleDictTextWidget* w = verseWidget(43, 1, number, module);
        if (!w)
            return -1;
        int n = 0;
        for (const auto& r : w->getBibleDictText()->getMyDocument()->mySpanV)
            n += r.key == QLatin1String("SOURCEOBJ");
        return n;
    }

    static void click(QWidget* w, QPoint at = QPoint(-1, -1))
    {
        ASSERT_NE(w, nullptr);
        if (auto* b = qobject_cast<ButtonWidget*>(w))
            w = b->button();
        if (at.x() < 0)
            at = w->rect().center();
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
        settle();
    }

    /// A drag with the left button within `w`, as a hand makes it: a first step past the
    /// start (what tells a drag from a click), halfway, the end.
    static void dragWithin(QWidget* w, QPoint from, QPoint to)
    {
        QTest::mousePress(w, Qt::LeftButton, {}, from);
        QTest::mouseMove(w, from + QPoint(12, 0));
        QTest::mouseMove(w, (from + to) / 2);
        QTest::mouseMove(w, to);
        QTest::mouseRelease(w, Qt::LeftButton, {}, to);
        settle();
    }

    /// Clicks the text `text` inside a verse text, at its character `offset`.
    void clickText(MyBibleDictTextWidget* w, const QString& text, int offset = 0)
    {
        ASSERT_NE(w, nullptr);
        const int at = w->plainText().indexOf(text);
        ASSERT_GE(at, 0) << text.toStdString() << " not in " << w->plainText().toStdString();
        const QRect r = w->characterRect(at + offset);
        ASSERT_FALSE(r.isEmpty());
        ASSERT_EQ(w->positionAt(r.center()) / 2, (at + offset) / 2) << "the text is not drawn where it was looked for";
        click(w, r.center());
    }

    /// Clicks the shown Strong number of a verse text, on its right half where a caret would go after it.
    void clickStrong(MyBibleDictTextWidget* w, const QString& number)
    {
        ASSERT_NE(w, nullptr);
        int at = -1;
        for (const auto& r : w->getBibleDictText()->getMyDocument()->mySpanV)
            if (r.key == QLatin1String("STRONG") && r.value.toString().mid(1) == number)
                at = r.start;
        ASSERT_GE(at, 0) << "no shown number " << number.toStdString();
        const QRect r = w->characterRect(at);
        ASSERT_FALSE(r.isEmpty());
        click(w, QPoint(r.right() - r.width() / 4, r.center().y()));
    }

    /// The visible push button or tool button of a layer whose text or tooltip is `label`.
    QWidget* button(const QString& label, QWidget* root = nullptr)
    {
        if (!root)
            root = top() ? static_cast<QWidget*>(top()) : window();
        for (auto* b : root->findChildren<QAbstractButton*>())
            if (b->isVisible() && (b->text() == label || b->toolTip() == label))
                return b;
        return nullptr;
    }

    /// Ctrl+F from the Bible text: the text field the keys then go to (null when none took them).
    QLineEdit* searchByKeys()
    {
        window()->activateWindow();
        settle();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
        settle(400);
        return qobject_cast<QLineEdit*>(QApplication::focusWidget());
    }

    /// Clicks the visible control of the top layer that shows or explains `label`: a button's text or
    /// tooltip, or a label's text (the click then reaches the row that holds it).
    void tap(const QString& label)
    {
        QWidget* target = nullptr;
        // A layer that has just opened may build its rows some events later.
        (void)QTest::qWaitFor([&] { return (target = shownControl(label)) != nullptr; }, 5000);
        ASSERT_NE(target, nullptr) << "nothing shows " << label.toStdString() << " on "
                                   << (top() ? top()->objectName().toStdString() : std::string("the window")) << ": "
                                   << shownLabels().join(QStringLiteral(" | ")).toStdString();
        click(target);
    }

    /// The texts of the shown labels of the top layer.
    QStringList shownLabels()
    {
        QWidget* root = top() ? static_cast<QWidget*>(top()) : window();
        QStringList texts;
        for (auto* l : root->findChildren<TextLabel*>())
            if (l->isVisible())
                texts << l->text();
        return texts;
    }

    /// The visible control of the top layer that shows or explains `label`, or null.
    QWidget* shownControl(const QString& label)
    {
        QWidget* root = top() ? static_cast<QWidget*>(top()) : window();
        if (QWidget* b = button(label, root))
            return b;
        for (auto* v : root->findChildren<ViewWidget*>())
            if (v->isVisible() && v->view() && v->view()->tooltip == label)
                return v;
        for (auto* l : root->findChildren<TextLabel*>())
            if (l->isVisible() && l->text() == label)
                return l;
        return nullptr;
    }

    /// Clicks the last shown label that reads `label`: a settings item rather than its section's title,
    /// the page on top rather than the one under it.
    void tapLast(const QString& label)
    {
        TextLabel* found = nullptr;
        for (auto* l : window()->findChildren<TextLabel*>())
            if (l->isVisible() && l->text() == label)
                found = l;
        ASSERT_NE(found, nullptr) << "nothing shows " << label.toStdString();
        click(found);
        settle(300);
    }

    /// The first shown label whose text starts with `start`, or null.
    TextLabel* shownLabelStarting(const QString& start)
    {
        for (auto* l : window()->findChildren<TextLabel*>())
            if (l->isVisible() && l->text().startsWith(start))
                return l;
        return nullptr;
    }

    /// Opens the drawer with the Bible panel's menu button (its tooltip ends in the panel's name).
    void openDrawer(const QString& tooltipEnd = QStringLiteral(" - Bible"))
    {
        QWidget* menu = nullptr;
        for (auto* b : window()->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->toolTip().endsWith(tooltipEnd))
                menu = b;
        ASSERT_NE(menu, nullptr) << "no drawer button";
        click(menu);
        settle(400);
    }

    /// Opens the drawer and then its entry that starts with `text`.
    void openDrawerEntry(const QString& text)
    {
        openDrawer();
        if (TextLabel* entry = shownLabelStarting(text)) {
            click(entry);
            settle(600);
            return;
        }
        ADD_FAILURE() << "no drawer entry " << text.toStdString();
    }

    /// Closes the window as a window manager does and starts the program again on the same home.
    void restart()
    {
        services().windowControl.close();
        for (MyModalRoute* r : MyModalRoute::routesOf(window()))
            r->pop();
        settle();
        testsupport::resetProgramState();
        ASSERT_EQ(lumenverse_app_main(&services().registry), 0);
        window()->resize(1024, 700);
        window()->show();
        settle(300);
    }

    /// Every text the dialog on top shows: its labels, then its styled texts.
    QString dialogText()
    {
        QStringList texts;
        if (MyModalRoute* route = top()) {
            for (auto* l : route->findChildren<TextLabel*>())
                if (l->isVisible())
                    texts << l->text();
            for (auto* w : route->findChildren<MyBibleDictTextWidget*>())
                if (w->isVisible())
                    texts << w->plainText();
        }
        return texts.join(QLatin1Char('\n'));
    }

    /// The texts of the bubble or dialog on top, joined.
    QString topText()
    {
        QStringList texts;
        if (MyModalRoute* route = top())
            for (auto* w : route->findChildren<MyBibleDictTextWidget*>())
                if (w->isVisible())
                    texts << w->plainText();
        return texts.join(QLatin1Char('\n'));
    }

    /// The colour most pixels of a widget's picture have (its background).
    static QColor dominantColour(QWidget* w) { return dominantColour(w->grab().toImage()); }
    static QColor dominantColour(const QImage& image)
    {
        QHash<QRgb, int> counts;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ++counts[image.pixel(x, y) | 0xFF000000u];
        QRgb best = 0;
        int most = -1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > most) {
                most = it.value();
                best = it.key();
            }
        return QColor::fromRgb(best);
    }
    /// How far the lightness of the pixels that differ from the background lies from it, at most (0-255).
    static int contrastToBackground(QWidget* w) { return contrastTo(w, dominantColour(w)); }
    /// How far the lightness of a widget's pixels lies from that colour's, at most.
    static int contrastTo(QWidget* w, const QColor& colour) { return contrastTo(w->grab().toImage(), colour); }
    static int contrastTo(const QImage& image, const QColor& colour)
    {
        const int background = colour.lightness();
        int best = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                best = qMax(best, qAbs(QColor::fromRgb(image.pixel(x, y)).lightness() - background));
        return best;
    }
    /// The part of the window's picture that a widget covers, with what its parents draw behind it.
    QImage inWindowShot(QWidget* w)
    {
        return window()->grab(QRect(w->mapTo(window(), QPoint(0, 0)), w->size())).toImage();
    }
    static bool isDark(const QColor& c) { return c.lightness() < 100; }
    /// The shown row dividers of the lists inside the root (none without a root).
    static QList<QWidget*> shownDividers(const QWidget* root)
    {
        QList<QWidget*> found;
        if (root)
            for (auto* w : root->findChildren<QWidget*>(QStringLiteral("expandable_divider")))
                if (w->isVisible())
                    found << w;
        return found;
    }
    /// Whether every shown divider inside the root is drawn light, as in day colours.
    void expectLightDividers(const QWidget* root)
    {
        const QList<QWidget*> dividers = shownDividers(root);
        ASSERT_FALSE(dividers.isEmpty());
        for (QWidget* divider : dividers)
            EXPECT_FALSE(isDark(dominantColour(inWindowShot(divider))))
                << dominantColour(inWindowShot(divider)).name().toStdString();
    }

    /// Settings On/Off, Strong numbers, All: as a user turns them on.
    void showStrongNumbers()
    {
        tap(QStringLiteral("Other"));
        tap(QStringLiteral("Settings (On/Off)"));
        tap(QStringLiteral("Turn on/off Strong's number displaying"));
        tap(QStringLiteral("All"));
    }

    /// The visible text of the top layer that holds `text`.
    MyBibleDictTextWidget* topTextWith(const QString& text)
    {
        if (top())
            for (auto* w : top()->findChildren<MyBibleDictTextWidget*>())
                if (w->isVisible() && w->plainText().contains(text))
                    return w;
        return nullptr;
    }

    /// From a fresh start at John 1: the pop-up of verse 2's number, its "Commentary", Ok in the
    /// title dialog; the personal commentary's editor opens beside the text.
    void openNewCommentaryOnJohn1v2()
    {
        setting(QStringLiteral("SYNC_AUTO_ASK"), QStringLiteral("NO"));
        start(QStringLiteral("KJV"), 43, 1, 1);
        window()->activateWindow();
        clickText(verseWidget(43, 1, 2), QString(QChar::ObjectReplacementCharacter));
        tap(MyUtil::fordit2("Commentary"));
        settle(300);
        click(find(QStringLiteral("okButton")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("quillEditor"), window()) != nullptr; }, 3000))
            << "no note editor";
        settle(300);
    }

    /// The verse that holds the top line of the Bible text and how far its top lies above that line
    /// (the first verse below it when none crosses it).
    std::pair<int, int> topPlace()
    {
        QWidget* text = find(QStringLiteral("bibleTextArea"), window());
        auto* area = text->findChild<QAbstractScrollArea*>();
        const int top = area->viewport()->mapTo(window(), QPoint(0, 0)).y();
        std::pair<int, int> best{-1, 0};
        int bestTop = INT_MIN;
        for (auto* w : text->findChildren<MyBibleDictTextWidget*>()) {
            if (!w->isVisible() || w->getBibleDictText()->verse <= 0)
                continue;
            const int y = w->mapTo(window(), QPoint(0, 0)).y() - top;
            if (y + w->height() > 0 && (bestTop == INT_MIN || y < bestTop)) {
                bestTop = y;
                best = {w->getBibleDictText()->verse, y};
            }
        }
        return best;
    }

    /// The message bar's text, once it shows; the bar is dismissed.
    QString message()
    {
        settle(300);
        MyMessageBar* bar = MyMessageBar::current();
        if (!bar || !bar->content())
            return QString();
        QStringList texts;
        for (auto* l : bar->content()->findChildren<TextLabel*>())
            texts << l->text();
        MyMessageBar::dismissCurrent();
        return texts.join(QLatin1Char(' '));
    }

    void setting(const QString& name, const QString& value) { AppUtil::getSysDataDb()->setDbParameter(name, value); }

    /// The chapter of the verses the Bible text shows; -1 without one.
    int shownChapter()
    {
        QWidget* area = find(QStringLiteral("bibleTextArea"), window());
        for (auto* w : area ? area->findChildren<MyBibleDictTextWidget*>() : QList<MyBibleDictTextWidget*>())
            if (w->isVisible() && w->getBibleDictText()->verse > 0)
                return w->getBibleDictText()->chapter;
        return -1;
    }
    /// Whether the keys are in the Bible text.
    bool bibleTextHasTheKeys()
    {
        QWidget* area = find(QStringLiteral("bibleTextArea"), window());
        QWidget* f = QApplication::focusWidget();
        return area && f && (f == area || area->isAncestorOf(f));
    }
    /// The program's keys from wherever `focus` puts the keys, as a keyboard sends them to the
    /// focused control: the chapter keys (unless the place has its own use for them), Ctrl+G and
    /// Ctrl+T; then F6 brings the keys back to the text, and so does Escape once the pages opened
    /// beside the text are gone, without asking to quit.
    void expectTheProgramKeysWork(const char* where, const std::function<void()>& focus, bool chapterKeysToo = true)
    {
        SCOPED_TRACE(where);
        const auto press = [](QKeyCombination keys) {
            QWidget* f = QApplication::focusWidget();
            ASSERT_NE(f, nullptr) << "nothing has the keys";
            QTest::keyClick(f, keys.key(), keys.keyboardModifiers());
            settle(400);
        };
        const struct {
            QKeyCombination keys;
            int step;
        } chapterKeys[] = {{Qt::ALT | Qt::Key_Right, 1},
                           {Qt::CTRL | Qt::Key_PageDown, 1},
                           {Qt::ALT | Qt::Key_Left, -1},
                           {Qt::CTRL | Qt::Key_PageUp, -1}};
        for (const auto& k : chapterKeys) {
            if (!chapterKeysToo)
                break;
            focus();
            ASSERT_FALSE(bibleTextHasTheKeys()) << "the keys are in the text already";
            const int before = shownChapter();
            press(k.keys);
            EXPECT_EQ(shownChapter(), before + k.step) << QKeySequence(k.keys).toString().toStdString();
        }
        for (const QKeyCombination keys : {Qt::CTRL | Qt::Key_G, Qt::CTRL | Qt::Key_T}) {
            focus();
            ASSERT_FALSE(bibleTextHasTheKeys()) << "the keys are in the text already";
            press(keys);
            EXPECT_NE(top(), nullptr) << QKeySequence(keys).toString().toStdString() << " opened no chooser";
            while (MyModalRoute* t = top()) {
                t->pop();
                settle(300);
            }
        }
        const auto keysAt = [] {
            QWidget* f = QApplication::focusWidget();
            return std::string(f ? f->metaObject()->className() : "nothing");
        };
        focus();
        press(QKeyCombination(Qt::Key_F6));
        EXPECT_TRUE(bibleTextHasTheKeys()) << "F6 left the keys in " << keysAt();
        // Escape goes back the pages opened beside the text, then brings the keys back.
        focus();
        for (int i = 0; i < 5 && !bibleTextHasTheKeys() && !top(); ++i)
            press(QKeyCombination(Qt::Key_Escape));
        EXPECT_EQ(top(), nullptr) << "Escape opened " << top()->objectName().toStdString();
        EXPECT_TRUE(bibleTextHasTheKeys()) << "Escape left the keys in " << keysAt();
        while (MyModalRoute* t = top()) {
            t->pop();
            settle(300);
        }
    }

    FakeNativeServices& services() { return *m_services; }
    testsupport::ShellOverride& shellOverride() { return m_shell; }

    QStringList errors;
    /// The download screen and dialogs the program opened last.
    testsupport::ShownScreens opened;

private:
    std::optional<FakeNativeServices> m_services;
    // The program's end would stop the test's event loop.
    testsupport::ShellOverride m_shell;
};

} // namespace gui
