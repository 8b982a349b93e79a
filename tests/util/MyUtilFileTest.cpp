/*
 * Checks the MyUtilFile helpers for paths, whole-file reading, private folders and log names, and
 * the MyUtilArray conversion of a vector to a string list. The tests that touch the disk work
 * inside a QTemporaryDir, which is removed with its contents when the test ends, so none relies on
 * files left by another. Failures of the helpers are expected as MyException.
 */
#include "TestPrinters.h"

#include "util/MyException.h"
#include "util/MyUtilArray.h"
#include "util/MyUtilFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(MyUtilFile, PathPieces)
{
    // A backslash wins over a slash: "a\b/c" is split at the backslash although a slash comes
    // later. In "/top" the separator is the first character, so the directory is empty, as it is
    // for a name without separators.
    const struct {
        const char* path;
        const char* name;
        const char* directory;
    } cases[] = {
        {"a\\b/c", "b/c", "a"},
        {"/x/y/z.txt", "z.txt", "/x/y"},
        {"c:\\dir\\f", "f", "c:\\dir"},
        {"plain", "plain", ""},
        {"/top", "top", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MyUtilFile::getFileNameFromPath(c.path), c.name) << c.path;
        EXPECT_EQ(MyUtilFile::getDirectoryNameFromFileName(c.path), c.directory) << c.path;
    }
    EXPECT_EQ(MyUtilFile::getFileNameWithoutExtension("a.b.c"), "a.b");
    EXPECT_EQ(MyUtilFile::getFileNameWithoutExtension("noext"), "noext");
    // The last dot of the entire text counts, folders included: here it sits in "dir.d", so the
    // cut leaves "dir".
    EXPECT_EQ(MyUtilFile::getFileNameWithoutExtension("dir.d/file"), "dir");
    EXPECT_EQ(MyUtilFile::getAbsolutePath("rel/x"), "rel/x");
}

TEST(MyUtilFile, ReadingWholeFiles)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("t.txt");
    MyUtilFile::saveStringToFile(QString::fromUtf8("Ár"), path, true);
    // Without the third argument the text is added to the file, so the two calls together read
    // back as one word.
    MyUtilFile::saveStringToFile("víz", path);
    EXPECT_EQ(MyUtilFile::getFileInString(path), QString::fromUtf8("Árvíz"));
    // The bytes come back undecoded: five letters, two of them accented, make seven bytes of
    // UTF-8.
    EXPECT_EQ(MyUtilFile::getFileInByte(path), QByteArray("\xc3\x81rv\xc3\xadz"));
    // A null path gives a null string, while a path to a missing file raises.
    EXPECT_TRUE(MyUtilFile::getFileInString(QString()).isNull());
    EXPECT_THROW(MyUtilFile::getFileInByte(tmp.filePath("missing")), MyException);
    EXPECT_THROW(MyUtilFile::getFileInString(tmp.filePath("missing")), MyException);

    QFile bad(tmp.filePath("bad.txt"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // 0xff and 0xfe cannot occur in UTF-8, so reading as text must raise instead of putting in
    // replacement characters.
    bad.write("ok \xff\xfe");
    // Closing flushes QFile's buffer; the read by name that follows would otherwise miss the
    // bytes.
    bad.close();
    EXPECT_THROW(MyUtilFile::getFileInString(bad.fileName()), MyException);

    QFile empty(tmp.filePath("empty.txt"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_EQ(MyUtilFile::getFileInString(empty.fileName()), "");
}

TEST(MyUtilArray, VectorToStringArray)
{
    const QStringList texts = MyUtilArray::vectorToStringArray(MyVector<QVariant>{QString("a"), QVariant(), QString("b")});
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], "a");
    EXPECT_TRUE(texts[1].isNull());
    EXPECT_EQ(texts[2], "b");
    // An invalid QVariant became a null entry above and kept its place; an integer is refused, not
    // turned into text.
    EXPECT_THROW(MyUtilArray::vectorToStringArray(MyVector<QVariant>{QString("a"), 1}), MyException);
    EXPECT_EQ(MyUtilArray::vectorToStringArray(MyVector<QString>{"x"}), QStringList{"x"});
}

TEST(MyUtilFile, PrivateFoldersAreMadeClosedAndClosedWhenFound)
{
    QTemporaryDir dir;
    const auto open = QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    // The parent "Documents" does not exist yet either, so both levels have to be made.
    const QString made = dir.filePath(QStringLiteral("Documents/Lumenverse"));
    ASSERT_TRUE(MyUtilFile::makePrivateFolder(made));
    EXPECT_TRUE(QFileInfo(made).isDir());
    EXPECT_EQ(QFile::permissions(made) & (open | QFileDevice::WriteOther), QFileDevice::Permissions());
    EXPECT_TRUE(QFile::permissions(made) & QFileDevice::WriteOwner);

    const QString found = dir.filePath(QStringLiteral("older"));
    ASSERT_TRUE(QDir().mkdir(found));
    // Opened up explicitly, because mkdir's result depends on the umask and a folder that was
    // closed already would prove nothing.
    QFile::setPermissions(found, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | open);
    ASSERT_TRUE(MyUtilFile::makePrivateFolder(found));
    EXPECT_EQ(QFile::permissions(found) & open, QFileDevice::Permissions());

    EXPECT_EQ(MyUtilFile::getOlderLogName(QStringLiteral("/d/errorlog.txt")), QStringLiteral("/d/errorlog.old.txt"));
    // The dot of "./" is not taken for an extension; ".old" goes before the last one, or at the
    // end when the name has none.
    EXPECT_EQ(MyUtilFile::getOlderLogName(QStringLiteral("./errorLog.log")), QStringLiteral("./errorLog.old.log"));
    EXPECT_EQ(MyUtilFile::getOlderLogName(QStringLiteral("/d/log")), QStringLiteral("/d/log.old"));
}
