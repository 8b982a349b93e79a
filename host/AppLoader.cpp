#include "AppLoader.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

QString AppLoader::libraryPath(const QString& executableDir)
{
    // An installed program keeps its library in a folder of its own (lib/lumenverse);
    // the build tree has it in lib/ beside bin/.
    const QString installed = QDir::cleanPath(executableDir + QStringLiteral("/../lib/lumenverse/libApp.so"));
    if (QFileInfo(installed).isFile())
        return installed;
    return QDir::cleanPath(executableDir + QStringLiteral("/../lib/libApp.so"));
}

native::EntryPoint AppLoader::load(const QString& executableDir, QString* error)
{
    // An absolute path: the loader must never search the working directory.
    const QString path = libraryPath(QFileInfo(executableDir).absoluteFilePath());
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("The program library is missing: %1").arg(path);
        return nullptr;
    }
    // Never unloaded: App's objects live until the process ends.
    QLibrary library(path);
    if (!library.load()) {
        *error = library.errorString();
        return nullptr;
    }
    auto entry = reinterpret_cast<native::EntryPoint>(library.resolve(native::kEntryPoint));
    if (!entry)
        *error = QStringLiteral("The program library has no entry point: %1").arg(path);
    return entry;
}
