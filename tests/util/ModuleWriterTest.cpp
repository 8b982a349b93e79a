/*
 * Checks the writer of table files, both through its text description and through ModuleTable
 * objects filled in code. The main test sends a description through a real file and reads it back
 * with MyDataStore, so writer and reader must agree on types, nulls and lists. The other tests
 * check that bad descriptions name their line and that values a column type cannot hold are
 * refused.
 */
#include "modulewriter/ModuleWriter.h"

#include "util/MyDataStore.h"
#include "util/MyDataStoreFile.h"
#include "util/MyException.h"
#include "util/TestPrinters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The file lies in the caller's folder, so the folder has to outlive the returned table.
std::unique_ptr<MyDataStore> openFirst(ModuleWriter& writer, QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("described.dic"));
    writer.writeFile(path);
    auto table = std::make_unique<MyDataStore>();
    table->loadMergedDb(nullptr, path, 0);
    return table;
}

// Both steps stand inside the try because some mistakes may show only when the bytes are made. The
// fallback text matches none of the expected messages, so a wrongly accepted description fails the
// test.
QString descriptionError(const QString& text)
{
    try {
        ModuleWriter::fromText(text).toBytes();
    } catch (const MyException& e) {
        return e.message();
    }
    return QStringLiteral("<accepted>");
}

} // namespace

TEST(ModuleWriter, TextDescriptionWritesTypedCells)
{
    QTemporaryDir dir;
    // A cell follows the type of its column unless it has a prefix such as {I}, which turns 42
    // into an integer in a text column. A lone ~ is null, in a cell as in a list, and a backslash
    // keeps | and , from splitting. The last row has no cells at all, which is allowed.
    ModuleWriter writer = ModuleWriter::fromText(QStringLiteral(R"(
        # A dictionary entry table.
        table
        property DATASTORE_TYPE = DICT
        property VERSION:L = 3
        pointer 12 flag
        column id I Identifier
        column word U
        column strong r
        column seen B
        column score D
        column alt g
        column note S
        row 1 | λόγος | 3056,-1 | yes | 2.5 | a,~,b\,c | pipe \| and\sblank
        row ~ | {S}plain | | no | -1 | | {I}42
        row
    )"));
    const auto t = openFirst(writer, dir);

    EXPECT_EQ(t->getRowCount(), 3);
    EXPECT_EQ(t->getProperty(QStringLiteral("DATASTORE_TYPE")), QVariant(QStringLiteral("DICT")));
    EXPECT_EQ(t->getProperty(QStringLiteral("VERSION")), QVariant(qint64(3)));
    EXPECT_EQ(t->getFileStore()->getState().pointerRecordLength, 12);
    EXPECT_EQ(t->getColInfo(0)->get(0), QVariant(QStringLiteral("Identifier")));

    EXPECT_EQ(t->getValueAt(0, QStringLiteral("id")), QVariant(1));
    EXPECT_EQ(t->getStringValueAt2(0, 1), QStringLiteral("λόγος"));
    EXPECT_EQ(t->getValueAt2(0, 2).value<QList<qint16>>(), (QList<qint16>{3056, -1}));
    EXPECT_EQ(t->getBooleanValueAt2(0, 3), true);
    EXPECT_EQ(t->getDoubleValueAt2(0, 4), 2.5);
    // The list "a,~,b\,c" has three entries: the middle one is null, not empty text, and the
    // escaped comma stays inside the third.
    const QStringList alt = t->getValueAt2(0, 5).toStringList();
    ASSERT_EQ(alt.size(), 3);
    EXPECT_TRUE(alt.at(1).isNull());
    EXPECT_EQ(alt.at(2), QStringLiteral("b,c"));
    EXPECT_EQ(t->getStringValueAt2(0, 6), QStringLiteral("pipe | and blank"));

    EXPECT_TRUE(t->getValueAt2(1, 0).isNull());
    EXPECT_EQ(t->getStringValueAt2(1, 1), QStringLiteral("plain"));
    EXPECT_TRUE(t->getValueAt2(1, 2).value<QList<qint16>>().isEmpty());
    EXPECT_EQ(t->getValueAt2(1, 6), QVariant(42));
    EXPECT_EQ(t->getFullRow(2)->size(), 0);
}

TEST(ModuleWriter, TextDescriptionErrorsNameTheLine)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"column a I", "line 1: \"column\" before the first table"},
        {"table\ncolumn a", "line 2: a column needs a name and a one-character type"},
        {"table\ncolumn a I\nrow x", "line 3: \"x\" is not a whole number"},
        {"table\ncolumn a I\nrow 1 | 2", "line 3: 2 cells for 1 columns"},
        {"table\nfrobnicate", "line 2: unknown line \"frobnicate\""},
        {"table\ncolumn a B\nrow perhaps", "line 3: \"perhaps\" is not a yes/no value"},
        {"table\ncolumn a Z\nrow 1", "line 3: unknown type byte \"Z\""},
        {"table\ncolumn a s\nrow xyz", "line 3: \"xyz\" is not hexadecimal bytes"},
        {"table\nproperty A", "line 2: a property needs \"KEY = VALUE\""},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(descriptionError(QString::fromUtf8(c.text)).contains(QString::fromUtf8(c.error)))
            << c.text << " -> " << descriptionError(QString::fromUtf8(c.text));
}

TEST(ModuleWriter, RefusesValuesItsTypesCannotHold)
{
    ModuleWriter writer;
    ModuleTable t;
    t.addColumn(QStringLiteral("a"), 'S');
    // Adding the row succeeds; the letter is refused only when the bytes are made.
    t.addRow({QStringLiteral("Ω")});
    writer.addTable(t);
    EXPECT_THROW(writer.toBytes(), MyException);

    ModuleWriter tooLong;
    ModuleTable u;
    u.addColumn(QStringLiteral("a"), 'U');
    // 128 of these letters take 256 bytes in UTF-8 as well as in UTF-16, one more than a single
    // byte can count.
    u.addRow({QString(128, QChar(0x3A9))});
    tooLong.addTable(u);
    EXPECT_THROW(tooLong.toBytes(), MyException);

    ModuleTable wide;
    wide.addColumn(QStringLiteral("a"), 'I');
    // Too many cells are refused at once, without waiting for toBytes.
    EXPECT_THROW(wide.addRow({1, 2}), MyException);
}
