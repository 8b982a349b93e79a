// A module file cut short or overwritten while the program has it open: every
// read either gives a row or a clear error naming the file, never a crash.
#include "DbTestSupport.h"

#include "db/MyBibleDb.h"
#include "db/MyDbItem.h"
#include "modulefixtures/ModuleKindWriter.h"
#include "support/ModuleTestScope.h"
#include "util/MyException.h"
#include "util/MyUtil.h"

#include <QFile>

#include <functional>

namespace {

ModuleKindWriter::Bible chapter()
{
    QString text = QStringLiteral("param BIBLE_TYPE = KJV\nparam LANGUAGE = en\n");
    for (int v = 1; v <= 60; ++v)
        text += QStringLiteral("43.3.%1 Verse %1 of the chapter with words enough to fill its record\n").arg(v);
    auto bible = ModuleKindWriter::Bible::fromText(text);
    // Cut to half, the file loses verses, not only the word positions behind them.
    bible.wordPositions = false;
    return bible;
}

} // namespace

TEST(ModuleFileChanged, ReadsAfterTheFileChangedFailClearly)
{
    const struct {
        const char* what;
        std::function<void(QFile&)> change;
    } changes[] = {
        {"cut to half", [](QFile& f) { f.resize(f.size() / 2); }},
        {"cut to its first table", [](QFile& f) { f.resize(64); }},
        {"emptied", [](QFile& f) { f.resize(0); }},
        {"overwritten with other bytes",
         [](QFile& f) {
             QByteArray junk(static_cast<qsizetype>(f.size()), '\0');
             for (qsizetype i = 0; i < junk.size(); ++i)
                 junk[i] = static_cast<char>((i * 131 + 7) & 0xff);
             f.seek(0);
             f.write(junk);
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        ModuleTestScope scope;
        const QString path = scope.path(QStringLiteral("kjv.bbl"));
        ModuleKindWriter::bible(chapter()).write(path);
        auto bible = std::make_shared<MyBibleDbFile>(path);
        const int rows = bible->getItemRowCount();
        ASSERT_EQ(rows, 60);
        EXPECT_TRUE(bible->getDbItem(0)->getDbItemDescription().startsWith(QStringLiteral("Verse 1 ")));

        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        c.change(f);
        f.close();

        int failed = 0;
        int naming = 0;
        for (int row = rows - 1; row >= 0; --row) {
            try {
                (void)bible->getDbItem(row)->getDbItemDescription();
            } catch (const std::exception& e) {
                ++failed;
                const QString message = MyUtil::getExceptionMessage(e);
                EXPECT_FALSE(message.isEmpty());
                naming += message.contains(path) ? 1 : 0;
            }
        }
        EXPECT_GT(failed, 0) << "a changed file cannot read as it did";
        EXPECT_GT(naming, 0) << "the errors say which file it is";
        EXPECT_FALSE(scope.errors.isEmpty());
        bible->close();
        // Opening it anew gives one clear error as well.
        EXPECT_THROW(MyBibleDbFile{path}, std::exception);
    }
}
