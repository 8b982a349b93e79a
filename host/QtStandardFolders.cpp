#include "QtStandardFolders.h"

#include <QDir>
#include <QStandardPaths>

QString QtStandardFolders::documentsFolder() const
{
    // XDG_DOCUMENTS_DIR wins over the user-dirs file, so a session (or a test) can move it.
    const QString fromEnv = qEnvironmentVariable("XDG_DOCUMENTS_DIR");
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(fromEnv);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}
