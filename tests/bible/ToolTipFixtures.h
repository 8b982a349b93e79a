/*
 * Builds small modules in memory, writes them as files into the database folder and opens them
 * through the program's own module list, so that the tests run real lookups. SetUp depends on its
 * order: paths and system database, then the module opener, then the files, and openDatabases
 * after them. A test fills a MyTextInfo, passes it to text() and reads both the returned HTML and
 * the modules, keys and ids that the call leaves in the tap. Panel, morphology and similar answers
 * come from the toolTipSources hooks, which TearDown clears again.
 */
#pragma once
// Installed modules for the bubble texts: a Bible with Strong numbers and
// footnotes, two Strong dictionaries, a word dictionary, a commentary, a
// long Psalm and a cross-reference module, in the registry of a fresh data
// directory; the panels the texts ask about are stand-ins.

#include "BibleFixtures.h"

#include "support/FakeNativeServices.h"
#include "support/ModuleTestScope.h"

#include "bible/MyBibleDictLayout.h"
#include "bible/MyBibleDictText.h"
#include "bible/MyBibleDictTextUtilToolTip.h"
#include "bible/MyBiblePanelUtil.h"
#include "bible/MyTextInfo.h"
#include "bible/VerseParam.h"
#include "db/MyBibleDb.h"
#include "db/MyDbFileModuleOpener.h"
#include "db/MyDictDb.h"
#include "db/MyDictDbSQL.h"
#include "db/MySysDataDbSQL.h"
#include "modulefixtures/ModuleKindWriter.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyDbUtil.h"
#include "textstyle/MyDocument.h"
#include "util/MyTestSupport.h"
#include "util/MyUtil.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

namespace tooltipfixtures {

using Entry = ModuleKindWriter::Entry;

/// Hebrew H430, H1254, H7225 (rows 0-2), Greek G25, G2316 (rows 3-4).
inline ModuleKindWriter::Dictionary strongs(const QString& code = QStringLiteral("STRONGS")) { return strongDictionary(code); }

/// A second Greek lexicon that knows only G25.
inline ModuleKindWriter::Dictionary secondLexicon()
{
    ModuleKindWriter::Dictionary d;
    // The Greek numbers start at row 0, the row of the single entry below; the Hebrew start of -1
    // goes with a lexicon that has no Hebrew rows.
    d.params = {{QStringLiteral("DICT_TYPE"), QStringLiteral("LEX2")},
                {QStringLiteral("HEBREW_DICT_START_ID"), -1},
                {QStringLiteral("GREEK_DICT_START_ID"), 0}};
    // The wording differs from the "to love" expected of STRONGS, so a check can tell which
    // lexicon an entry came from.
    d.entries = {Entry{QString::fromUtf8("ἀγαπάω"), 25, QStringLiteral("second lexicon love"), {}}};
    return d;
}

// The code is a parameter so that the same three words can be installed under several module
// codes, which the download offer test needs to reach ten dictionaries.
inline ModuleKindWriter::Dictionary words(const QString& code = QStringLiteral("EN"))
{
    ModuleKindWriter::Dictionary d;
    d.params = {{QStringLiteral("DICT_TYPE"), code}, {QStringLiteral("DICT_CATEGORY_TYPE"), QStringLiteral("WORD")}};
    // Just one word starts with "appl", so the prefix lookup in the reference test has a single
    // possible answer here. The row order matters too: love is row 2, which the verse search test
    // relies on.
    d.entries = {
        Entry{QStringLiteral("apple"), {}, QStringLiteral("A fruit of the tree."), {}},
        Entry{QStringLiteral("beginning"), {}, QStringLiteral("The start of things."), {}},
        Entry{QStringLiteral("love"), {}, QStringLiteral("Affection; see charity."), {}},
    };
    return d;
}

inline ModuleKindWriter::Dictionary commentary()
{
    ModuleKindWriter::Dictionary d;
    d.params = {{QStringLiteral("DICT_TYPE"), QStringLiteral("MHC")}, {QStringLiteral("DICT_CATEGORY_TYPE"), QStringLiteral("CMT")}};
    d.entries = {
        Entry{QStringLiteral("a"), {}, QStringLiteral("On the creation."), {}},
        Entry{QStringLiteral("b"), {}, QStringLiteral("On love and the world."), {}},
    };
    // Parents and entries pair up by position: a belongs to 1.1.1 and b to 43.3.16, so a lookup of
    // John 3:16 yields "On love and the world."
    d.verseParents = {QStringLiteral("1.1.1"), QStringLiteral("43.3.16")};
    return d;
}

/// Psalm 119 with 176 verses "Psalm verse N." and verse 1 of Psalms 1-150.
inline ModuleKindWriter::Bible psalms()
{
    ModuleKindWriter::Bible bible = ModuleKindWriter::Bible::fromText(QStringLiteral("param BIBLE_TYPE = PSA\nparam LANGUAGE = en\n"));
    for (int c = 1; c <= 150; ++c) {
        // 176 verses for Psalm 119 and one for each of the other 149 make 325 verses.
        const int last = c == 119 ? 176 : 1;
        for (int v = 1; v <= last; ++v) {
            ModuleKindWriter::Verse verse;
            verse.book = 19;
            verse.chapter = c;
            verse.verse = v;
            // The wording "Psalm verse" is kept for Psalm 119, so counting it in a bubble counts
            // the verses shown.
            verse.text = c == 119 ? QStringLiteral("Psalm verse %1.").arg(v) : QStringLiteral("Chapter %1 opens.").arg(c);
            bible.verses.append(verse);
        }
    }
    return bible;
}

/// The small Bible whose first footnote cites three verses of John 3 and
/// whose second cites the whole chapter.
inline ModuleKindWriter::Bible kjv()
{
    ModuleKindWriter::Bible bible = smallBible();
    // The tab separates the two notes, which the tests reach with the codes a and b. In the first
    // link 43.3.16 is the start and 3.18 the end; the second names no verse and so means the
    // chapter.
    bible.verses[0].footnoteTexts =
        QStringLiteral("See <a href=\"#b43.3.16.3.18\">Jn 3:16-18</a>.\tSee <a href=\"#b43.3\">Jn 3</a>.");
    return bible;
}

// GoogleTest makes a new fixture object for each test, so services and scope exist before SetUp
// runs and are destroyed after TearDown has returned.
class ToolTipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MyDbUtil::initPaths();
        AppUtil::getSysDataDb();
        MyDbFileModuleOpener::install();
        folder = MyDbUtil::getDatabasePath();
        QDir().mkpath(folder);
        ModuleKindWriter::bible(kjv()).write(folder + QStringLiteral("/kjv.bbl"));
        ModuleKindWriter::bible(psalms()).write(folder + QStringLiteral("/psa.bbl"));
        ModuleKindWriter::dictionary(strongs()).write(folder + QStringLiteral("/strongs.dic"));
        ModuleKindWriter::dictionary(secondLexicon()).write(folder + QStringLiteral("/lex2.dic"));
        ModuleKindWriter::dictionary(words()).write(folder + QStringLiteral("/en.dic"));
        ModuleKindWriter::dictionary(commentary()).write(folder + QStringLiteral("/mhc.cmt"));
        // The files have to be on disk by now. A test that writes more of them later must call
        // this again.
        MyDbUtil::openDatabases();
        bible = std::dynamic_pointer_cast<MyBibleDb>(MyDbUtil::getBibleDb(QStringLiteral("KJV")));
        // A fatal failure in SetUp skips the test body, but TearDown still runs.
        ASSERT_TRUE(bible);
        panel = std::make_shared<MyBiblePanelUtil>();
        panel->showSelection(0, QStringLiteral("KJV"));
        auto& s = MyTestSupport::get().toolTipSources;
        // The lambda captures this and reads panel at the time of the call, so the hook must not
        // outlive the fixture.
        s.biblePanelUtil = [this] { return panel; };
        s.dictPanelExists = [] { return true; };
        // Echoing the code in brackets shows which codes were asked for, and in what order.
        s.morphText = [](const QString& code) { return QStringLiteral("[morph ") + code + QStringLiteral("]"); };
    }
    // The hooks go first because they refer to this object; the opener is global state and is
    // unset last, after the databases have been released.
    void TearDown() override
    {
        MyTestSupport::get().toolTipSources = {};
        MyDbUtil::releaseInstance();
        AppUtil::releaseDatabases();
        MyDbUtil::setModuleOpener(nullptr);
    }

    void setting(const QString& name, const QString& value) { AppUtil::getSysDataDb()->setDbParameter(name, value); }

    /// A verse view of the Bible, for taps that ask what kind of view they come from.
    std::shared_ptr<MyBibleDictText> bibleView(int book = 1, int chapter = 1, int verse = 1, bool bubblePage = false)
    {
        // The member holds the layout of the view built last; another call to bibleView or
        // dictView replaces it.
        layout = std::make_shared<MyBibleDictLayout>();
        layout->isForBubbleDialog = bubblePage;
        return MyBibleDictText::fromBible(layout, std::make_shared<MyDocument>(), QStringLiteral("KJV"), book, chapter,
                                          verse);
    }
    // With bubblePage the view counts as a page of the bubble, where a plain word gets its entry;
    // without it the same word gets no text.
    std::shared_ptr<MyBibleDictText> dictView(bool bubblePage = false)
    {
        layout = std::make_shared<MyBibleDictLayout>();
        layout->isForBubbleDialog = bubblePage;
        return MyBibleDictText::fromDict(layout, std::make_shared<MyDocument>(), 0, QStringLiteral("EN"), false);
    }

    // The tap is not const because the call stores its results in it. A missing text comes back as
    // an empty string here, so tests that must tell the two apart call getToolTipText directly.
    static QString text(MyTextInfo& tap, bool withLinks = true)
    {
        // The writer keeps blanks as no-break entities; the checks read blanks.
        return MyBibleDictTextUtilToolTip::getToolTipText(tap, withLinks)
            .value_or(QString())
            .replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    }
    /// The text without its tags: what the reader of the bubble sees.
    static QString strip(const QString& html)
    {
        // Removes whatever stands between < and the next >, so "<b>to</b> love" becomes "to love".
        // Entities stay as they are.
        static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
        return QString(html).remove(tag);
    }
    // Joins the module list and the key list by index, giving texts such as "STRONGS/G25"; it
    // relies on both lists having the same length.
    static QStringList keys(const MyTextInfo& tap)
    {
        QStringList out;
        for (int i = 0; i < tap.getTooltipKeyV().size(); ++i)
            out << tap.getTooltipDbV().get(i)->getDbModuleCode() + u'/' + tap.getTooltipKeyV().get(i);
        return out;
    }
    // The spelling comes from VerseParam itself, so the expected links follow the program's own
    // format.
    static QString verseText(int book, int chapter, int verse) { return VerseParam(book, chapter, verse).getVerseParamText(); }

    FakeNativeServices services;
    ModuleTestScope scope;
    QString folder;
    std::shared_ptr<MyBibleDb> bible;
    std::shared_ptr<MyBiblePanelUtil> panel;
    std::shared_ptr<MyBibleDictLayout> layout;
};

} // namespace tooltipfixtures
