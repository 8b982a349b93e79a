#include "support/FakeNativeServices.h"

#include "bible/MyBiblePanelUtil.h"
#include "db/MyBibleDb.h"
#include "modulefixtures/ModuleKindWriter.h"
#include "prgutil/MyDbUtil.h"
#include "search/MySearchDataStore.h"
#include "textstyle/MyBibleHtmlTable.h"
#include "textstyle/MyDocument.h"
#include "textstyle/MyTextSpan.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextStream>

#include <algorithm>

#include <benchmark/benchmark.h>

namespace {

/// Psalm 119 (176 verses, with Psalms 118 and 120 around it) in a Bible with
/// Strong numbers, morphology and layout codes, as a tagged translation has them.
ModuleKindWriter::Bible psalms(const QString& code, int seed)
{
    ModuleKindWriter::Bible bible;
    bible.params = {{QStringLiteral("BIBLE_TYPE"), code}, {QStringLiteral("LANGUAGE"), QStringLiteral("en")}};
    bible.strong = true;
    bible.formatText = true;
    const QStringList words = {QStringLiteral("Blessed"), QStringLiteral("are"),   QStringLiteral("the"),
                               QStringLiteral("undefiled"), QStringLiteral("in"),  QStringLiteral("way,"),
                               QStringLiteral("who"),     QStringLiteral("walk"),  QStringLiteral("law"),
                               QStringLiteral("of"),      QStringLiteral("LORD."), QStringLiteral("<FR>keep<Fr>")};
    for (int chapter = 118; chapter <= 120; ++chapter) {
        const int verses = chapter == 119 ? 176 : 20;
        for (int v = 1; v <= verses; ++v) {
            ModuleKindWriter::Verse verse;
            verse.book = 19;
            verse.chapter = chapter;
            verse.verse = v;
            QStringList text;
            QStringList morph;
            const int count = 14 + (v * 7 + seed) % 12;
            for (int w = 0; w < count; ++w) {
                text << words.at((v + w * 3 + seed) % words.size());
                morph << QStringLiteral("N-NSM");
                if (w % 2 == 0) {
                    verse.strongCodes << 1 + (v * 31 + w * 17 + seed) % 8000;
                    verse.wordNumbers << w + 1;
                }
            }
            verse.text = text.join(QLatin1Char(' '));
            verse.morphCodes = morph.join(QLatin1Char('\t'));
            verse.beforeWord = v % 8 == 1 ? QStringLiteral("<p>") : QString();
            verse.afterWord = QStringLiteral("\t\t\t<br>");
            bible.verses.append(verse);
        }
    }
    return bible;
}

struct Library {
    QTemporaryDir dir;
    QHash<QString, std::shared_ptr<MyBibleDb>> bibles;
    Library()
    {
        int seed = 0;
        for (const QString& code : {QStringLiteral("KJV"), QStringLiteral("WEB"), QStringLiteral("SPARV"),
                                    QStringLiteral("GEN")}) {
            const QString path = dir.filePath(code + QStringLiteral(".bbl"));
            ModuleKindWriter::bible(psalms(code, seed++)).write(path);
            bibles.insert(code, std::make_shared<MyBibleDbFile>(path));
        }
    }
};

Library& library()
{
    static Library lib;
    return lib;
}

// Parallel mode on a 800 px wide panel: four columns of 200 px.
constexpr int kPanelWidth = 800;
constexpr int kScreenHeight = 1200;

/// Writes every run and semantic range of a document, to compare two builds' output.
void dumpDocument(QTextStream& out, const MyDocument& doc)
{
    for (const auto& span : doc.textSpanList) {
        out << int(span->kind) << '|' << span->text << '|' << span->family << '|' << span->size.value_or(-1) << '|'
            << span->bold << span->italic << span->underline << '|' << span->color.value_or(0) << '|'
            << span->background.value_or(0) << '|' << span->hasHover << span->hoverPosition << '\n';
    }
    for (const auto& range : doc.mySpanV)
        out << range.key << '=' << range.value.toString() << '(' << range.value.typeName() << ')' << range.start
            << '-' << range.end << '\n';
    out << "----\n";
}

/// One fill of the reading panel as the panel really does it: every row of
/// the chapter is formatted in all translations, but verse views are laid
/// out lazily, so only the rows that fill the first screen (1200 px of an
/// 800 px wide panel, four columns side by side) are laid out.
void fillChapter(bool displayStrong, double& height, QTextStream* dump = nullptr)
{
    Library& lib = library();
    // The main panel's state: a whole chapter with the stored line layout,
    // no titles, cross references, footnotes or transliterations.
    static const auto panel = [] {
        auto p = std::make_shared<MyBiblePanelUtil>();
        p->showSelection(2, QStringLiteral("KJV"), QStringLiteral("WEB"), QStringLiteral("SPARV"),
                         QStringLiteral("GEN"));
        p->setDisplayMorph(false);
        p->setDisplayTitle(false);
        p->setDisplayFootnote(false);
        p->setDisplayCrossReference(false);
        p->setDisplayTransliteration(false);
        p->setDisplayGreekTransliterationWords(false);
        p->setDisplayLineFormatting(true);
        return p;
    }();
    panel->setDisplayStrongNumbers(displayStrong);
    MyBibleHtmlTable table;
    table.sources.openBible = [&lib](const QString& code) { return lib.bibles.value(code); };
    table.sources.mainPanel = true;
    table.myInit(panel, nullptr);
    table.initBibleTextFormat(QStringLiteral("KJV"), QStringLiteral("WEB"), QStringLiteral("SPARV"),
                              QStringLiteral("GEN"));
    table.removeByChapter(19, 119, 1);
    auto rows = table.getChapterVerseParams(19, 119, 1);
    const int count = rows->getRowCount();
    double laidOut = 0;
    for (int r = 0; r < count; ++r) {
        std::shared_ptr<MyDocument> docs[4];
        for (auto& d : docs)
            d = std::make_shared<MyDocument>();
        table.initBibleTextFormatDocFromFull(docs[0], docs[1], docs[2], docs[3]);
        const int rowId = static_cast<int>(rows->getLongValueAt2(r, MySearchDataStore::COL_ROWID).value_or(-1));
        const int verse = static_cast<int>(rows->getLongValueAt2(r, MySearchDataStore::COL_VERSE).value_or(0));
        table.makeDetail(rowId, 19, 119, verse, false, false);
        if (dump)
            for (auto& d : docs)
                dumpDocument(*dump, *d);
        if (laidOut >= kScreenHeight)
            continue;
        double rowHeight = 0;
        for (auto& d : docs) {
            QTextDocument text;
            text.setTextWidth(kPanelWidth / 4);
            QTextCursor cursor(&text);
            d->getSpannableText()->writeTo(cursor, QTextCharFormat());
            rowHeight = std::max(rowHeight, text.documentLayout()->documentSize().height());
        }
        laidOut += rowHeight;
    }
    height += laidOut;
}

void BM_Psalm119FourTranslations(benchmark::State& state)
{
    double height = 0;
    fillChapter(state.range(0) != 0, height); // the first time opens the modules
    for (auto _ : state) {
        fillChapter(state.range(0) != 0, height);
        benchmark::DoNotOptimize(height);
    }
}

} // namespace

BENCHMARK(BM_Psalm119FourTranslations)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The styles read fonts and colours from the settings, which need the
    // data directory.
    FakeNativeServices services;
    MyDbUtil::initPaths();
    // With a file name, writes the documents of both fills there instead of timing.
    if (const QString path = qEnvironmentVariable("CHAPTER_TABLE_DUMP"); !path.isEmpty()) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            return 1;
        QTextStream out(&file);
        double height = 0;
        for (bool strong : {false, true, false})
            fillChapter(strong, height, &out);
        out << height << '\n';
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
