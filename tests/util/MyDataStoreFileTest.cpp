/*
 * Writes small module files with ModuleWriter, opens them through MyDataStore::loadMergedDb and
 * checks what the reader returns or how it refuses. A ModuleTable describes columns, properties
 * and rows; the writer turns it into bytes and records in layouts() where each part landed, so
 * layouts() is read after writeFile or toBytes. Damage tests change either the values before
 * writing or the finished bytes at those positions. Opening checks the header and the areas, while
 * a damaged row is noticed when that row is read. Failures reach the tests as MyException and
 * through the error presenter.
 */
#include "util/MyDataStoreFile.h"

#include "modulewriter/ModuleWriter.h"
#include "util/MyClock.h"
#include "util/MyDataStore.h"
#include "util/MyDataStoreFileHandle.h"
#include "util/MyDataStoreFileWriterVariables.h"
#include "util/MyException.h"
#include "util/MyFileFormatConstants.h"
#include "util/MyUtil.h"
#include "util/MyUtilBase64.h"
#include "util/TestPrinters.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

namespace F = MyFileFormatConstants;

// Numbers in the file are big-endian whatever the machine uses: 5 becomes 00 00 00 05 and -1
// becomes four FF bytes. The QByteArray copies the bytes, so the local variable may go.
QByteArray int32Bytes(qint32 v)
{
    const qint32 big = qToBigEndian(v);
    return QByteArray(reinterpret_cast<const char*>(&big), 4);
}

// Four bytes give way to four bytes, so the positions in layouts() stay valid after the patch.
// This needs four existing bytes from at onwards.
void putInt32(QByteArray& bytes, qint64 at, qint32 v) { bytes.replace(at, 4, int32Bytes(v)); }

/// A pointer record holding position, scrambled as the format wants it.
QByteArray pointerRecord(qint64 position)
{
    // Eight big-endian bytes and one zero byte make a record of nine, the size by which the
    // damaged-row cases step through the pointer area. Scrambling comes last, over the assembled
    // record.
    const qint64 big = qToBigEndian(position);
    QByteArray record(reinterpret_cast<const char*>(&big), 8);
    record.append('\0');
    MyUtilBase64::encrypt(record, 0, -1, F::POINTER_KEY);
    return record;
}

/// A small Bible-like table: BOOK, CHAPTER, VERSE, TEXT.
ModuleTable verses(int count)
{
    // Row r holds book 43, chapter 1 and verse r + 1, and many tests count on these numbers. The
    // letter of a column selects how its cells are stored; rows added with addRawRow bring their
    // own types instead.
    ModuleTable t;
    t.addColumn(QStringLiteral("BOOK"), 'I', QStringLiteral("Book"))
        .addColumn(QStringLiteral("CHAPTER"), 'R')
        .addColumn(QStringLiteral("VERSE"), 'Y')
        .addColumn(QStringLiteral("TEXT"), 'U');
    t.setProperty(QStringLiteral("DATASTORE_TYPE"), QStringLiteral("BIBLE"));
    for (int i = 0; i < count; ++i)
        t.addRow({43, 1, i + 1, QStringLiteral("Verse %1 of John").arg(i + 1)});
    return t;
}

// QVariant's own == converts between number types, so a 64-bit 200 would equal a 32-bit one.
// Comparing the meta types as well catches a value that was read with the wrong width. Nulls are
// settled first, since a null need not carry a type.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a.metaType() == b.metaType() && a == b;
}

// Gives each test its own directory and points the global hooks of MyUtil at it. The hooks outlive
// a test unless they are reset, which is why SetUp and TearDown must stay in step.
class ModuleFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        MyUtil::setErrorLogName(dir.filePath(QStringLiteral("errorlog.txt")));
        MyUtil::setTranslationSources([] { return QStringLiteral("en"); }, nullptr);
        // The lambda keeps a pointer to this fixture, so TearDown has to remove it before the
        // fixture is destroyed.
        MyUtil::setErrorPresenter([this](const QString&, const QString& message, bool) { shown.append(message); });
    }
    void TearDown() override
    {
        // GoogleTest calls this even when SetUp or the test body has failed, so a failed test does
        // not leave a presenter behind that points to a dead object.
        MyUtil::setErrorPresenter(nullptr);
        MyUtil::setTranslationSources(nullptr, nullptr);
    }

    QString write(ModuleWriter& writer, const QString& name = QStringLiteral("m.bbl"))
    {
        const QString path = dir.filePath(name);
        writer.writeFile(path);
        return path;
    }
    // Opening for writing empties an existing file, so the loops over damaged files can reuse one
    // name with nothing left from the previous case. The QFile closes when it goes out of scope,
    // which puts the bytes on disk before the caller opens the path.
    QString writeBytes(const QByteArray& bytes, const QString& name = QStringLiteral("m.bbl"))
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // The offset is where the table starts in the file, 0 for the first one. With shared set, the
    // table joins file handles that are already open. If loading throws, the half-made table is
    // freed here and the exception goes on to the caller.
    static std::unique_ptr<MyDataStore> open(const QString& path, qint64 offset = 0,
                                             MyDataStoreFileWriterVariables* shared = nullptr)
    {
        auto table = std::make_unique<MyDataStore>();
        table->loadMergedDb(shared, path, offset);
        return table;
    }
    // A file that opens against expectation yields a marker text, so the caller's search for an
    // error message fails and prints that marker.
    static QString openError(const QString& path, qint64 offset = 0)
    {
        try {
            open(path, offset);
        } catch (const MyException& e) {
            return e.message();
        }
        return QStringLiteral("<opened>");
    }
    QString errorLog() const
    {
        QFile f(dir.filePath(QStringLiteral("errorlog.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir dir;
    // Holds one entry for each call of the presenter, in order. Tests clear it before the step
    // whose messages they count.
    QStringList shown;
};

} // namespace

TEST_F(ModuleFileTest, EveryValueTypeRoundTrips)
{
    // A short text states its length in one byte, at most 255. These 300 Latin characters, and the
    // 200 Greek ones at two bytes each, exceed that and need the long forms. The é lies outside
    // ASCII but inside ISO 8859-1.
    QString longLatin(300, QLatin1Char('x'));
    longLatin[0] = QChar(0xE9);
    QString longGreek;
    for (int i = 0; i < 200; ++i)
        longGreek += QChar(0x3B1 + i % 24);
    // What is read can differ from what was stored: bytes and shorts come back as int, a float as
    // double, and types the reader passes over as an invalid QVariant. The value 1.5 is exact in
    // both float and double, so the widening adds no rounding.
    struct Case {
        ModuleValue stored;
        QVariant read;
    };
    const Case cases[] = {
        {ModuleValue::null(), QVariant()},
        {ModuleValue::inMemory(), QVariant()},
        {ModuleValue::boolean(true), QVariant(true)},
        {ModuleValue::boolean(false), QVariant(false)},
        {ModuleValue::byte(200), QVariant(200)},
        {ModuleValue::shortInt(-300), QVariant(-300)},
        {ModuleValue::integer(123456789), QVariant(123456789)},
        {ModuleValue::longInt(qint64(1) << 40), QVariant(qint64(1) << 40)},
        {ModuleValue::longInt(std::numeric_limits<qint64>::min()), QVariant(std::numeric_limits<qint64>::min())},
        {ModuleValue::floatNum(1.5f), QVariant(1.5)},
        {ModuleValue::doubleNum(-3.25e-7), QVariant(-3.25e-7)},
        {ModuleValue::utilDate(86400000), QVariant(QDateTime::fromMSecsSinceEpoch(86400000))},
        {ModuleValue::skipped('Q', QByteArray(8, '\x7f')), QVariant()},
        {ModuleValue::skipped(':', QByteArray(8, '\x01')), QVariant()},
        {ModuleValue::string(QStringLiteral("Grüße")), QVariant(QStringLiteral("Grüße"))},
        {ModuleValue::stringLong(longLatin), QVariant(longLatin)},
        {ModuleValue::ustring(QStringLiteral("Ἐν ἀρχῇ ἦν")), QVariant(QStringLiteral("Ἐν ἀρχῇ ἦν"))},
        {ModuleValue::ustringLong(longGreek), QVariant(longGreek)},
        {ModuleValue::byteArray(QByteArray("\x00\xff\x07", 3)), QVariant(QByteArray("\x00\xff\x07", 3))},
        {ModuleValue::shortArray({-2, 32767, 0}), QVariant::fromValue(QList<qint16>{-2, 32767, 0})},
        {ModuleValue::intArray({std::numeric_limits<qint32>::min(), 5}),
         QVariant::fromValue(QList<qint32>{std::numeric_limits<qint32>::min(), 5})},
        {ModuleValue::stringArray({QStringLiteral("a"), QStringLiteral("Ω")}),
         QVariant(QStringList{QStringLiteral("a"), QStringLiteral("Ω")})},
        {ModuleValue::skipped('s', QByteArray("serialized")), QVariant()},
        {ModuleValue::skipped('T', QByteArray("ts")), QVariant()},
        {ModuleValue::skipped('i', QByteArray("\x01\x02", 2)), QVariant()},
        {ModuleValue::skipped('d', QByteArray()), QVariant()},
    };
    QList<ModuleValue> row;
    for (const auto& c : cases)
        row.append(c.stored);
    // A value after all the others proves every payload was skipped exactly.
    row.append(ModuleValue::string(QStringLiteral("end")));
    ModuleTable table;
    // Type 0 goes with the raw row below, whose values carry their own types. Here one column
    // heads a row of many cells, so the record, not the column list, decides how many cells a row
    // has.
    table.addColumn(QStringLiteral("v"), 0);
    table.addRawRow(row);
    ModuleWriter writer;
    writer.addTable(table);
    const auto t = open(write(writer));

    const MyDataRowPtr values = t->getFullRow(0);
    ASSERT_EQ(values->size(), static_cast<int>(std::size(cases)) + 1);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_TRUE(sameValue(values->get(static_cast<int>(i)), cases[i].read))
            << "value " << i << " of type " << cases[i].stored.type();
    EXPECT_EQ(values->get(static_cast<int>(std::size(cases))), QVariant(QStringLiteral("end")));
}

TEST_F(ModuleFileTest, NullsInsideStringListsStayNull)
{
    ModuleTable table;
    table.addColumn(QStringLiteral("words"), 'g');
    table.addRow({QStringList{QStringLiteral("a"), QString(), QString(QLatin1String(""))}});
    table.addRow({QStringList()});
    ModuleWriter writer;
    writer.addTable(table);
    const auto t = open(write(writer));
    const QStringList words = t->getValueAt2(0, 0).toStringList();
    ASSERT_EQ(words.size(), 3);
    EXPECT_EQ(words.at(0), QStringLiteral("a"));
    // Comparing with an empty text would not do here: Qt treats a null QString and an empty one as
    // equal, and isNull() alone separates them.
    EXPECT_TRUE(words.at(1).isNull());
    EXPECT_FALSE(words.at(2).isNull());
    EXPECT_TRUE(t->getValueAt2(1, 0).toStringList().isEmpty());
}

TEST_F(ModuleFileTest, ValuesGivenAsBytes)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QVariant read;
    };
    // The U case has an odd length: after the length byte 05 come 00 41 00 42 00, which are A and
    // B as big-endian pairs, and the fifth byte is dropped. Y is unsigned, so FF is 255, while R
    // is signed, so FF FE is -2. For B, the byte 2 counts as true as well.
    const Case cases[] = {
        {"S of length 0", QByteArray("S\x00", 2), QVariant(QString(QLatin1String("")))},
        {"U of length 5", QByteArray("U\x05\x00" "A\x00" "B\x00", 7), QVariant(QStringLiteral("AB"))},
        {"B 0x02", QByteArray("B\x02"), QVariant(true)},
        {"Y 0xFF", QByteArray("Y\xff"), QVariant(255)},
        {"R 0xFF 0xFE", QByteArray("R\xff\xfe"), QVariant(-2)},
        {"I 0x80000000", QByteArray("I\x80\x00\x00\x00", 5), QVariant(std::numeric_limits<qint32>::min())},
        {"S in ISO 8859-1", QByteArray("S\x02\xe9\xff"), QVariant(QStringLiteral("éÿ"))},
    };
    ModuleTable table;
    table.addColumn(QStringLiteral("v"), 0);
    for (const auto& c : cases)
        table.addRawRow({ModuleValue::raw(c.bytes)});
    ModuleWriter writer;
    writer.addTable(table);
    const auto t = open(write(writer));
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const QVariant v = t->getValueAt2(i, 0);
        EXPECT_TRUE(sameValue(v, cases[i].read)) << cases[i].name;
    }
    EXPECT_FALSE(t->getStringValueAt2(0, 0).isNull());
}

TEST_F(ModuleFileTest, DateZeroReadsAsNow)
{
    ModuleTable table;
    table.addColumn(QStringLiteral("when"), 'E');
    table.addRow({qint64(0)});
    ModuleWriter writer;
    writer.addTable(table);
    const auto t = open(write(writer));
    const QDateTime when = t->getValueAt2(0, 0).toDateTime();
    // A literal reading would give 1970, decades away. One minute of tolerance covers the time
    // between reading the cell and asking the clock.
    EXPECT_LT(qAbs(when.msecsTo(QDateTime::fromMSecsSinceEpoch(MyClock::currentTimeMillis()))), 60000);
    EXPECT_EQ(when.timeSpec(), Qt::LocalTime);
}

TEST_F(ModuleFileTest, EmptyRecordIsARowWithoutCells)
{
    ModuleTable table;
    table.addColumn(QStringLiteral("v"), 'S');
    table.addRawRow({});
    ModuleWriter writer;
    writer.addTable(table);
    const auto t = open(write(writer));
    // The row exists and can be fetched whole; it is the request for cell 0 that fails.
    EXPECT_EQ(t->getFullRow(0)->size(), 0);
    EXPECT_THROW(t->getValueAt2(0, 0), MyException);
}

TEST_F(ModuleFileTest, HeaderGivesColumnsFiguresAndProperties)
{
    ModuleTable table = verses(3);
    table.setProperty(QStringLiteral("VERSION"), ModuleValue::longInt(7));
    table.setProperty(QStringLiteral("VERSION"), ModuleValue::byte(8));
    ModuleWriter writer;
    writer.addTable(table);
    const auto t = open(write(writer));

    EXPECT_EQ(t->getRowCount(), 3);
    EXPECT_EQ(t->getColumnCount(), 4);
    EXPECT_EQ(t->getColumnNumber(QStringLiteral("VERSE")), 2);
    // Column names are found without regard to case: the column is called TEXT.
    EXPECT_EQ(t->getColumnNumber(QStringLiteral("text")), 3);
    EXPECT_EQ(t->getColInfo(0)->get(0), QVariant(QStringLiteral("Book")));
    // The lists run in parallel, so each needs an entry for each column, even where the table gave
    // no heading.
    for (int list = 0; list < MyDataStoreBase::COLUMN_INFO_LISTS; ++list)
        EXPECT_EQ(t->getColInfo(list)->size(), 4) << list;
    EXPECT_EQ(MyDataStoreBase::columnTypeOf(t->getColInfo(3)->get(3)), MyDataStoreBase::ColumnType::Text);
    EXPECT_EQ(t->getProperty(QStringLiteral("DATASTORE_TYPE")), QVariant(QStringLiteral("BIBLE")));
    // A later property with the same key replaces the earlier one.
    EXPECT_EQ(t->getProperty(QStringLiteral("VERSION")), QVariant(8));
    EXPECT_TRUE(t->getProperty(QStringLiteral("MISSING")).isNull());

    EXPECT_EQ(t->getIntegerValueAt(2, QStringLiteral("VERSE")), 3);
    EXPECT_EQ(t->getStringValueAt(1, QStringLiteral("TEXT")), QStringLiteral("Verse 2 of John"));
    EXPECT_EQ(t->getLongValueAt2(0, 0), 43);

    ModuleTable bare;
    bare.addColumn(QStringLiteral("x"), 'I');
    ModuleWriter bareWriter;
    bareWriter.addTable(bare);
    const auto b = open(write(bareWriter, QStringLiteral("bare.dic")));
    // A table without properties has header records 0 to 13. Record 12 holds the figures and 13
    // the number of properties, so the first property is record 14. The damage tests below rely on
    // this numbering.
    EXPECT_EQ(bareWriter.layouts().at(0).headerRecords.size(), 14);
    EXPECT_EQ(b->getRowCount(), 0);
    EXPECT_TRUE(b->getProperty(QStringLiteral("DATASTORE_TYPE")).isNull());
}

TEST_F(ModuleFileTest, TablesOfAFileChainAndShareOneFile)
{
    ModuleTable second;
    second.addColumn(QStringLiteral("WORD"), 'S');
    second.setProperty(QStringLiteral("DATASTORE_TYPE"), QStringLiteral("WORDS"));
    ModuleTable third = verses(1);
    third.addRow({1, 2, 3, QStringLiteral("last")});
    ModuleWriter writer;
    writer.addTable(verses(2)).addTable(second).addTable(third);
    const QString path = write(writer);
    const auto& layouts = writer.layouts();

    const auto t1 = open(path);
    // Each table tells where the next one starts, and -1 ends the chain.
    ASSERT_EQ(t1->getFileStore()->getNextTableOffset(), layouts.at(1).start);
    // This plain pointer comes from t1's store and is used to the end of the test, so t1 has to
    // stay alive as long as the others.
    MyDataStoreFileWriterVariables* shared = t1->getFileStore()->getHandles();
    const auto t2 = open(path, layouts.at(1).start, shared);
    ASSERT_EQ(t2->getFileStore()->getNextTableOffset(), layouts.at(2).start);
    const auto t3 = open(path, layouts.at(2).start, shared);
    EXPECT_EQ(t3->getFileStore()->getNextTableOffset(), -1);
    EXPECT_EQ(layouts.at(2).end, QFileInfo(path).size());

    EXPECT_EQ(t3->getFileStore()->getHandles()->rWriterDataFile, shared->rWriterDataFile);
    EXPECT_EQ(t2->getProperty(QStringLiteral("DATASTORE_TYPE")), QVariant(QStringLiteral("WORDS")));
    EXPECT_EQ(t2->getRowCount(), 0);
    // Reading one table does not disturb another.
    EXPECT_EQ(t3->getStringValueAt2(1, 3), QStringLiteral("last"));
    EXPECT_EQ(t1->getStringValueAt2(1, 3), QStringLiteral("Verse 2 of John"));
    // This makes row 0 the last row t3 has read, and so the one its cache still holds once the
    // file is closed below.
    EXPECT_EQ(t3->getStringValueAt2(0, 3), QStringLiteral("Verse 1 of John"));

    // Closing one closes the shared file; closing again is harmless.
    t1->getFileStore()->close();
    t3->getFileStore()->close();
    t2->getFileStore()->close();
    t1->getFileStore()->close();
    EXPECT_FALSE(shared->rWriterDataFile);
    // The cached row is still there; any other row fails.
    EXPECT_EQ(t3->getStringValueAt2(0, 3), QStringLiteral("Verse 1 of John"));
    EXPECT_THROW(t3->getFullRow(1), MyException);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().contains(QStringLiteral("is closed"))) << shown.last();
}

TEST_F(ModuleFileTest, OneRowCacheSavesRepeatedReads)
{
    ModuleWriter writer;
    writer.addTable(verses(5));
    const auto t = open(write(writer));
    MyDataStoreFile* store = t->getFileStore();
    const auto reads = [&] { return store->getHandles()->rWriterDataFile->readCount(); };

    // Opening has already read the header and so raised the counter; taking the start value here
    // leaves those reads out.
    const qint64 start = reads();
    const MyDataRowPtr first = store->getRow(3);
    // A lone row: one read for its pointer, one for its record.
    EXPECT_EQ(reads() - start, 2);
    EXPECT_EQ(store->getRow(3), first);
    // Several getters on one row decode it once.
    t->getIntegerValueAt2(3, 0);
    t->getStringValueAt2(3, 3);
    EXPECT_EQ(t->getFullRow(3), first);

    // The cache holds one row: going back decodes the row anew.
    store->getRow(1);
    const MyDataRowPtr again = store->getRow(3);
    // The test still holds first, so its address cannot be given to a new row. A different pointer
    // therefore proves that the row was decoded again.
    EXPECT_NE(again, first);
    EXPECT_EQ(*again, *first);
}

TEST_F(ModuleFileTest, RowOutsideTheTableIsShownAndRaised)
{
    ModuleWriter writer;
    writer.addTable(verses(2));
    const auto t = open(write(writer));
    // These are the nearest indexes on either side of the valid range 0 to 1. The exception
    // carries exactly the expected text, while the shown message only has to begin with it.
    for (int row : {-1, 2}) {
        shown.clear();
        const QString expected = QStringLiteral("MyDataStoreFile.getPointer(%1)   vPointer.size():2").arg(row);
        try {
            t->getFileStore()->getRow(row);
            ADD_FAILURE() << "no exception for row " << row;
        } catch (const MyException& e) {
            EXPECT_EQ(e.message(), expected);
        }
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown.at(0).startsWith(expected)) << shown.at(0);
    }
    EXPECT_TRUE(errorLog().contains(QStringLiteral("MyDataStoreFile.getPointer(2)")));
    // The table-level check comes first there.
    EXPECT_THROW(t->getValueAt2(2, 0), MyException);
}

TEST_F(ModuleFileTest, ModuleTablesAreReadOnly)
{
    ModuleWriter writer;
    writer.addTable(verses(2));
    const auto t = open(write(writer));
    // Covers changes to cells, rows, order and columns. The checks after the loop make sure that a
    // call did not alter the table before it threw.
    const std::function<void()> changes[] = {
        [&] { t->setValueAt(1, 0, 0); },
        [&] { t->setValueAt(1, 0, QStringLiteral("BOOK")); },
        [&] { t->setValueAt2(1, 0, 0); },
        [&] { t->addRow(); },
        [&] { t->addRowWithNulls(); },
        [&] { t->removeRow(0); },
        [&] { t->removeAllRows(); },
        [&] { t->sort2(0); },
        [&] { t->sortNumColV(MyVector<int>{0}); },
        [&] { t->sort3(MyVector<int>{0}, -1); },
        [&] { t->addColumn(QStringLiteral("NEW"), MyDataStoreBase::ColumnType::Text); },
    };
    for (const auto& change : changes)
        EXPECT_THROW(change(), MyException);
    EXPECT_EQ(t->getRowCount(), 2);
    EXPECT_EQ(t->getIntegerValueAt2(0, 0), 43);
}

TEST_F(ModuleFileTest, ReleasingAModuleTableClosesItsFile)
{
    ModuleWriter writer;
    writer.addTable(verses(2));
    const auto t = open(write(writer));
    // The file is taken out beforehand because closing clears this entry in the handles, as the
    // shared-file test shows.
    const auto file = t->getFileStore()->getHandles()->rWriterDataFile;
    t->myFinalize();
    EXPECT_EQ(t->getRowCount(), 0);
    EXPECT_FALSE(file->isOpen());
}

TEST_F(ModuleFileTest, ReadWindowsGiveTheSameRowsWithFewerReads)
{
    ModuleTable table = verses(60);
    // A body of exactly 10,000 bytes: type, 4 length bytes and 9,995 characters.
    table.addRawRow({ModuleValue::stringLong(QString(9995, QLatin1Char('w')))});
    for (int i = 0; i < 5; ++i)
        table.addRow({1, 1, i, QStringLiteral("after")});
    ModuleWriter writer;
    writer.addTable(table);
    const QString path = write(writer);
    const auto plain = open(path);
    const auto windowed = open(path);
    MyDataStoreFile* store = windowed->getFileStore();

    // A negative size counts as 0, which means no window.
    store->setFileCacheSize(-5);
    EXPECT_EQ(store->getState().windowSize, 0);
    store->setFileCacheSize(4000);

    const auto reads = [](MyDataStore& t) { return t.getFileStore()->getHandles()->rWriterDataFile->readCount(); };
    // Both tables opened the file separately and have their own counters. Starting after the
    // opening compares the row reads alone.
    const qint64 plainStart = reads(*plain), windowStart = reads(*windowed);
    for (int r = 0; r < plain->getRowCount(); ++r)
        EXPECT_EQ(*windowed->getFullRow(r), *plain->getFullRow(r)) << r;
    // The body of 10,000 bytes does not fit a window of 4000, so the buffer had to grow. It keeps
    // that size although five short rows were read afterwards.
    EXPECT_EQ(store->getState().dataWindow.buffer.size(), 10100);
    // Without windows a scan still reads far less often than once per row.
    EXPECT_LT(reads(*windowed) - windowStart, reads(*plain) - plainStart);
    EXPECT_LT(reads(*plain) - plainStart, plain->getRowCount());
    EXPECT_EQ(windowed->getStringValueAt2(60, 0).size(), 9995);

    // Size 0 also gives the buffer back, and the next row has to be read correctly without it.
    store->setFileCacheSize(0);
    EXPECT_TRUE(store->getState().dataWindow.buffer.isEmpty());
    EXPECT_EQ(*windowed->getFullRow(2), *plain->getFullRow(2));
}

TEST_F(ModuleFileTest, ReadWindowNeverServesBytesPastItsLastFill)
{
    ModuleWriter writer;
    writer.addTable(verses(100));
    const QString path = write(writer);
    const auto t = open(path);
    t->getFileStore()->setFileCacheSize(4000);
    // The first fill leaves the whole buffer filled with the first rows.
    EXPECT_EQ(t->getIntegerValueAt2(0, 2), 1);

    // The file loses the end of its last row while it is open. A later fill
    // near the end gets fewer bytes than the buffer holds; what lies beyond
    // them is left over from the first fill and must not be taken.
    const qint64 lastRecord = writer.layouts().at(0).rowRecords.last();
    // The record starts with a length of four bytes, so six bytes of the body remain. The length
    // still promises the full body, and that sends the reader past the new end of the file.
    ASSERT_TRUE(QFile::resize(path, lastRecord + 10));
    shown.clear();
    try {
        t->getFullRow(99);
        FAIL() << "a row cut off by the end of the file was read";
    } catch (const MyException& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("ends before offset"))) << e.message();
    }
    EXPECT_EQ(shown.size(), 1);
}

// The leading cells of a row, read without the rest of its record, equal the whole row's.
TEST_F(ModuleFileTest, LeadingValuesOfARowMatchTheWholeRow)
{
    ModuleTable table;
    table.addColumn(QStringLiteral("NAME"), 'S')
        .addColumn(QStringLiteral("BOOK"), 'I')
        .addColumn(QStringLiteral("TEXT"), 'U');
    // Names short enough to lie in the bytes read first, and one that runs past them.
    const QStringList names = {QStringLiteral("a"), QString(), QString(120, u'x'), QStringLiteral("bc")};
    // The number and the 100 characters of text follow the name, so a record goes on well after
    // the cells asked for. The null name checks that a cell without text still leaves the next one
    // in its place.
    for (int i = 0; i < names.size(); ++i)
        table.addRow({names.at(i).isNull() ? QVariant() : QVariant(names.at(i)), i + 40, QString(100, u'v')});
    ModuleWriter writer;
    writer.addTable(table);
    const auto t = open(write(writer));
    MyDataStoreFile* store = t->getFileStore();
    for (const int count : {1, 2}) {
        for (int r = 0; r < names.size(); ++r) {
            const MyDataRowPtr leading = store->getLeadingValues(r, count);
            // More cells than requested are allowed, fewer are not. It has to be an ASSERT,
            // because get(c) below needs those cells.
            ASSERT_GE(leading->size(), count) << r;
            for (int c = 0; c < count; ++c)
                EXPECT_EQ(leading->get(c), t->getValueAt2(r, c)) << r << ' ' << c;
        }
    }
    // A row out of range fails as a whole-row read does.
    EXPECT_THROW(store->getLeadingValues(names.size(), 1), MyException);
    EXPECT_FALSE(shown.isEmpty());
}

TEST_F(ModuleFileTest, ReaderUnscramblesBodiesFromTheSecondKeyEntry)
{
    // A body longer than the key, scrambled here by the rule itself:
    // byte j is masked with key entry (j + 1) mod 15.
    const QString text = QStringLiteral("In the beginning was the Word");
    // Type byte, length byte and 29 characters make 31 bytes, so the key of 15 entries is run
    // through more than twice. Byte 0 takes entry 1, byte 14 wraps to entry 0, and byte 30 is back
    // at entry 1.
    QByteArray body = QByteArray("S") + char(text.size()) + text.toLatin1();
    for (qsizetype j = 0; j < body.size(); ++j)
        body[j] = static_cast<char>(static_cast<quint8>(body[j]) ^ F::ROW_KEY[(j + 1) % F::ROW_KEY.size()]);

    ModuleTable table;
    table.addColumn(QStringLiteral("v"), 'S');
    table.addRow({text});
    ModuleWriter writer;
    writer.addTable(table);
    QByteArray bytes = writer.toBytes();
    const qint64 record = writer.layouts().at(0).rowRecords.at(0);
    // The body begins after the four length bytes. The writer must agree with the mask worked out
    // by hand, otherwise writer and reader could share the same mistake and still match.
    ASSERT_EQ(bytes.mid(record + 4, body.size()), body);
    bytes.replace(record + 4, body.size(), body);
    EXPECT_EQ(open(writeBytes(bytes))->getStringValueAt2(0, 0), text);
}

TEST_F(ModuleFileTest, FailedOpenLeavesTheTableEmpty)
{
    MyDataStore t;
    t.addColumn(QStringLiteral("kept"), MyDataStoreBase::ColumnType::Text);
    const QString path = writeBytes(QByteArray("XU\x01"));
    EXPECT_THROW(t.loadMergedDb(nullptr, path, 0), MyException);
    // A failed load leaves no rows and no file store, but the column added before it survives. The
    // same object is then used for two more failing paths, one missing and one a directory.
    EXPECT_EQ(t.getRowCount(), 0);
    EXPECT_EQ(t.getFileStore(), nullptr);
    EXPECT_EQ(t.getColumnNumber(QStringLiteral("kept")), 0);

    EXPECT_THROW(t.loadMergedDb(nullptr, dir.filePath(QStringLiteral("missing.bbl")), 0), MyException);
    EXPECT_THROW(t.loadMergedDb(nullptr, dir.path(), 0), MyException);
}

TEST_F(ModuleFileTest, UnsignedShortsOfWordIds)
{
    // Keeps the low 16 bits as an unsigned number: -1 becomes 65535, and 70000 - 65536 gives 4464.
    EXPECT_EQ(MyDataStoreFile::getUnsignedShort(-1), 65535);
    EXPECT_EQ(MyDataStoreFile::getUnsignedShort(-2), 65534);
    EXPECT_EQ(MyDataStoreFile::getUnsignedShort(70000), 4464);
    EXPECT_EQ(MyDataStoreFile::getUnsignedShort(12), 12);
}

TEST_F(ModuleFileTest, DamagedHeadersAreRejectedWithAClearError)
{
    using Patch = std::function<void(ModuleWriter&, QByteArray&)>;
    // Changes the header values and has the writer build the file again, so the lengths around
    // them stay right and the reader gets as far as the wrong value. It replaces the bytes the
    // loop had made before.
    const auto header = [](std::function<void(QList<QList<ModuleValue>>&)> change) {
        return [change](ModuleWriter& w, QByteArray& bytes) {
            w.tables()[0].patchHeader = change;
            bytes = w.toBytes();
        };
    };
    struct Case {
        const char* name;
        Patch patch;
        QString error;
    };
    // In the figures of record 12, value 0 is the column count, 6 the row count, 7 the length of a
    // pointer record and 8 the size of the data area. Patches on bytes hit the file's framing,
    // patches through header hit the meaning of a value. The shift by 40 gives 1099511627776,
    // beyond 32 bits, so a count cut down to int would not match the message.
    const Case cases[] = {
        {"first mark byte", [](ModuleWriter&, QByteArray& b) { b[0] = 'X'; },
         QStringLiteral("Unsupported file format. b[0]:X")},
        {"second mark byte", [](ModuleWriter&, QByteArray& b) { b[1] = 'V'; },
         QStringLiteral("Unsupported file format. b[1]:V")},
        {"format version 2", [](ModuleWriter&, QByteArray& b) { b[2] = 2; },
         QStringLiteral("Unsupported file format. b[2]:") + QChar(2)},
        {"empty file", [](ModuleWriter&, QByteArray& b) { b.clear(); }, QStringLiteral("ends after 0 bytes")},
        {"only the mark's first byte", [](ModuleWriter&, QByteArray& b) { b.truncate(1); },
         QStringLiteral("ends after 1 bytes")},
        {"negative header record length",
         [](ModuleWriter& w, QByteArray& b) { putInt32(b, w.layouts()[0].headerRecords[3], -1); },
         QStringLiteral("header record 3 of the table at offset 0 has the negative length -1")},
        {"oversized header record length",
         [](ModuleWriter& w, QByteArray& b) { putInt32(b, w.layouts()[0].headerRecords[0], 0x7fffffff); },
         QStringLiteral("header record 0 of the table at offset 0 runs past the end of the file")},
        {"file ends inside a length field",
         [](ModuleWriter& w, QByteArray& b) { b.truncate(w.layouts()[0].headerRecords[5] + 2); },
         QStringLiteral("header record 5 of the table at offset 0 is cut short")},
        {"file ends inside a header record",
         [](ModuleWriter& w, QByteArray& b) { b.truncate(w.layouts()[0].headerRecords[12] + 7); },
         QStringLiteral("header record 12 of the table at offset 0 runs past the end of the file")},
        {"short figures record", header([](auto& h) { h[12].removeLast(); }),
         QStringLiteral("the figures of the table at offset 0 hold 9 values, not 10")},
        {"row count as text", header([](auto& h) { h[12][6] = ModuleValue::string(QStringLiteral("3")); }),
         QStringLiteral("figure 6 of the table at offset 0 is not a number")},
        {"column count as yes/no", header([](auto& h) { h[12][0] = ModuleValue::boolean(true); }),
         QStringLiteral("figure 0 of the table at offset 0 is not a number")},
        {"number among the figure texts", header([](auto& h) { h[12][2] = ModuleValue::integer(1); }),
         QStringLiteral("figure 2 of the table at offset 0 is not a text")},
        {"property count as text", header([](auto& h) { h[13] = {ModuleValue::string(QStringLiteral("1"))}; }),
         QStringLiteral("the property count of the table at offset 0 is not a number")},
        {"empty property count record", header([](auto& h) { h[13].clear(); }),
         QStringLiteral("the property count of the table at offset 0 is not a number")},
        {"property without a value", header([](auto& h) { h[14].removeLast(); }),
         QStringLiteral("property record 0 of the table at offset 0 has fewer than two values")},
        {"property with a number as key", header([](auto& h) { h[14][0] = ModuleValue::integer(4); }),
         QStringLiteral("property record 0 of the table at offset 0 has no text key")},
        {"pointer records of 8 bytes", header([](auto& h) { h[12][7] = ModuleValue::integer(8); }),
         QStringLiteral("are 8 bytes long, fewer than 9")},
        {"data area larger than the file",
         header([](auto& h) { h[12][8] = ModuleValue::longInt(qint64(1) << 40); }),
         QStringLiteral("the data area of the table at offset 0 (1099511627776 bytes) does not fit in the file")},
        {"negative data area", header([](auto& h) { h[12][8] = ModuleValue::integer(-4); }),
         QStringLiteral("the data area of the table at offset 0 (-4 bytes) does not fit in the file")},
        {"truncated pointer area", [](ModuleWriter&, QByteArray& b) { b.chop(3); },
         QStringLiteral("the pointer area of the table at offset 0")},
        {"more rows than pointers", header([](auto& h) { h[12][6] = ModuleValue::longInt(4); }),
         QStringLiteral("the table at offset 0 claims 4 rows, more than its pointer area holds")},
        {"negative row count", header([](auto& h) { h[12][6] = ModuleValue::integer(-1); }),
         QStringLiteral("the table at offset 0 claims -1 rows")},
        {"huge row count", header([](auto& h) { h[12][6] = ModuleValue::longInt(qint64(1) << 40); }),
         QStringLiteral("claims 1099511627776 rows")},
        {"huge column count", header([](auto& h) { h[12][0] = ModuleValue::longInt(qint64(1) << 40); }),
         QStringLiteral("claims 1099511627776 columns")},
    };
    for (const auto& c : cases) {
        ModuleWriter writer;
        writer.addTable(verses(3));
        // The bytes must exist before the patch runs, because several patches look up positions in
        // layouts().
        QByteArray bytes = writer.toBytes();
        c.patch(writer, bytes);
        const QString error = openError(writeBytes(bytes));
        EXPECT_TRUE(error.contains(c.error)) << c.name << ": " << error;
    }
}

TEST_F(ModuleFileTest, PropertyCountBeyondTheHeaderIsRejected)
{
    ModuleTable table;
    table.addColumn(QStringLiteral("x"), 'I');
    table.setProperty(QStringLiteral("A"), 1);
    // The table has no rows, so the file ends right after record 14, its one property. The claimed
    // count sends the reader on to record 15, where not even a length field is left, and it stops
    // there instead of looping two billion times.
    table.patchHeader = [](auto& h) { h[13] = {ModuleValue::integer(std::numeric_limits<qint32>::max())}; };
    ModuleWriter writer;
    writer.addTable(table);
    EXPECT_TRUE(openError(write(writer)).contains(QStringLiteral("header record 15 of the table at offset 0 is cut short")));

    ModuleWriter one;
    one.addTable(verses(1));
    EXPECT_TRUE(openError(write(one, QStringLiteral("one.bbl")), 1000000)
                    .contains(QStringLiteral("there is no table at offset 1000000")));
    EXPECT_TRUE(openError(write(one, QStringLiteral("two.bbl")), -3).contains(QStringLiteral("no table at offset -3")));
}

TEST_F(ModuleFileTest, DamagedRowsFailWhenRead)
{
    // The new row starts with a sound text, so the reader has to get through one value before it
    // meets the damaged bytes. The row is added after the three verses and has index 3.
    const auto rawRow = [](const QByteArray& bytes) {
        return [bytes](ModuleWriter& w, QByteArray& b) {
            w.tables()[0].addRawRow({ModuleValue::string(QStringLiteral("before")), ModuleValue::raw(bytes)});
            b = w.toBytes();
        };
    };
    // Has to be asked after the patch, since rawRow adds a row: the result is 3 for those cases
    // and 2 for the others.
    const auto lastRow = [](ModuleWriter& w) { return static_cast<int>(w.tables()[0].rows.size()) - 1; };
    // A list of strings stores its elements as nested values that are scrambled like a row body of
    // their own. This one is a well-formed integer, so its type is the sole thing wrong with it.
    QByteArray nestedInteger = ModuleWriter::scrambleBody(QByteArray("I\x00\x00\x00\x05", 5));
    using Patch = std::function<void(ModuleWriter&, QByteArray&)>;
    struct Case {
        const char* name;
        Patch patch;
        QString error;
        bool exact;
    };
    // Most cases declare a length that the bytes do not back up: S with C8 promises 200 characters
    // and has 3. In the list holding a number, the outer length 4 + 5 covers the element count and
    // the nested integer, so the length check passes and the type check is reached.
    const Case cases[] = {
        {"unknown type byte", rawRow("Z"), QStringLiteral("MyDataStoreFile.readRow  tip:Z  tip:Z"), true},
        {"negative list length", rawRow("y" + int32Bytes(-1)), QStringLiteral("has a value of negative length -1"),
         false},
        {"oversized text length", rawRow(">" + int32Bytes(1000000) + "abc"),
         QStringLiteral("has a value that runs past its end"), false},
        {"negative text length", rawRow(")" + int32Bytes(-8)), QStringLiteral("negative length -8"), false},
        {"short text", rawRow("S\xc8" "abc"), QStringLiteral("has a value that runs past its end"), false},
        {"long cut short", rawRow(QByteArray("L\x00\x01\x02", 4)), QStringLiteral("runs past its end"), false},
        {"length field cut short", rawRow(QByteArray("y\x00\x00", 3)), QStringLiteral("runs past its end"), false},
        {"boolean without its byte", rawRow("B"), QStringLiteral("runs past its end"), false},
        {"odd short list", rawRow("r" + int32Bytes(3) + "abc"),
         QStringLiteral("has a list of 16-bit numbers of odd length 3"), false},
        {"int list of 6 bytes", rawRow("j" + int32Bytes(6) + "abcdef"),
         QStringLiteral("has a list of 32-bit numbers of length 6"), false},
        {"string list holding a number", rawRow("g" + int32Bytes(4 + 5) + int32Bytes(1) + nestedInteger),
         QStringLiteral("has a string list holding a value of type I"), false},
        {"string list shorter than its count", rawRow("g" + int32Bytes(2) + "ab"),
         QStringLiteral("has a string list of length 2"), false},
        {"negative row record length",
         [](ModuleWriter& w, QByteArray& b) {
             // Building comes first, because it fills the layouts used in the next line. The patch
             // then overwrites the length in front of the last row's body.
             b = w.toBytes();
             putInt32(b, w.layouts()[0].rowRecords.last(), -5);
         },
         QStringLiteral("has the length -5, outside the data area"), false},
        {"row record past the data area",
         [](ModuleWriter& w, QByteArray& b) {
             b = w.toBytes();
             putInt32(b, w.layouts()[0].rowRecords.last(), 100000);
         },
         QStringLiteral("has the length 100000, outside the data area"), false},
        {"pointer past the data area",
         [&](ModuleWriter& w, QByteArray& b) {
             b = w.toBytes();
             // Pointer records follow one another at nine bytes each, so the one for row 2 starts
             // 18 bytes into the pointer area.
             b.replace(w.layouts()[0].pointerStart + 9 * lastRow(w), 9, pointerRecord(qint64(1) << 40));
         },
         QStringLiteral("points to 1099511627776, outside the data area"), false},
        {"negative pointer",
         [&](ModuleWriter& w, QByteArray& b) {
             b = w.toBytes();
             b.replace(w.layouts()[0].pointerStart + 9 * lastRow(w), 9, pointerRecord(-1));
         },
         QStringLiteral("points to -1, outside the data area"), false},
    };
    for (const auto& c : cases) {
        ModuleWriter writer;
        writer.addTable(verses(3));
        QByteArray bytes;
        c.patch(writer, bytes);
        const int row = lastRow(writer);
        std::unique_ptr<MyDataStore> t;
        try {
            // Damage inside a row must not stop the table from opening, as rows are decoded on
            // request. A failure here is reported under the name of its case, and the loop goes
            // on.
            t = open(writeBytes(bytes));
        } catch (const MyException& e) {
            ADD_FAILURE() << c.name << ": the table did not open: " << e.message();
            continue;
        }
        shown.clear();
        QString error;
        try {
            t->getFullRow(row);
        } catch (const MyException& e) {
            error = e.message();
        }
        if (c.exact)
            EXPECT_EQ(error, c.error) << c.name;
        else
            EXPECT_TRUE(error.contains(c.error)) << c.name << ": " << error;
        // The error is presented once, although the exception passes through several calls on its
        // way out.
        EXPECT_EQ(shown.size(), 1) << c.name;
        // The rows before it still read.
        EXPECT_EQ(t->getIntegerValueAt2(0, 0), 43) << c.name;
    }
}
