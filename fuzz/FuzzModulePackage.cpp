// A downloaded module package: its checks, then its installation into a
// module folder of its own, where each module is opened before it is placed.
#include "FuzzTarget.h"

#include "db/MyDbFileModuleOpener.h"
#include "download/MyModulePackage.h"
#include "modulefixtures/ModuleKindWriter.h"
#include "prgutil/MyDbUtil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <exception>
#include <list>

LV_FUZZ_TARGET(ModulePackage)
{
    const QString zipPath = fuzzsupport::writeScratchFile(QStringLiteral("package.zip"), data);
    const QString base = MyDbUtil::getUserHomePath() + QStringLiteral("/scratch");
    const QString temp = base + QStringLiteral("/unpack");
    const QString modules = base + QStringLiteral("/modules");
    MyDbFileModuleOpener::install();
    try {
        MyModulePackage::check(zipPath);
        MyModulePackage::install(zipPath, temp, modules);
    } catch (const std::exception&) {
        // Refused as a whole: nothing may be left half-placed.
        if (QDir(temp).exists())
            __builtin_trap();
    }
    QDir(modules).removeRecursively();
    QDir(temp).removeRecursively();
}

LV_FUZZ_SEEDS(ModulePackage)
{
    QTemporaryDir dir;
    QList<QByteArray> seeds;
    const auto make = [&](const QList<std::pair<const char*, QByteArray>>& entries, bool store) {
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("p%1.zip").arg(seeds.size())));
        int error = 0;
        zip_t* zip = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!zip)
            return;
        // libzip reads the buffers only at close.
        std::list<QByteArray> kept;
        for (const auto& [name, bytes] : entries) {
            kept.push_back(bytes);
            zip_source_t* source = zip_source_buffer(zip, kept.back().constData(), zip_uint64_t(kept.back().size()), 0);
            const zip_int64_t at = zip_file_add(zip, name, source, ZIP_FL_ENC_UTF_8);
            if (at < 0)
                zip_source_free(source);
            else if (store)
                zip_set_file_compression(zip, zip_uint64_t(at), ZIP_CM_STORE, 0);
        }
        zip_close(zip);
        QFile f(QFile::decodeName(path));
        if (f.open(QIODevice::ReadOnly))
            seeds << f.readAll();
    };
    make({{"KJV.bbl", QByteArray(300, 'x')}, {"readme.txt", "hello"}, {"Font.TTF", QByteArray(40, '\0')}}, false);
    make({{"WEB.dic", "dictionary bytes"}, {"sub/", QByteArray()}}, true);
    make({{"../evil.bbl", "x"}}, true);
    // A module that opens, so that the placing is reached.
    make({{"KJV.bbl", ModuleKindWriter::bible(ModuleKindWriter::Bible::fromText(
                                                  QStringLiteral("param BIBLE_TYPE = KJV\n1.1.1 In the beginning.\n")))
                          .toBytes()}},
         false);
    return seeds;
}
