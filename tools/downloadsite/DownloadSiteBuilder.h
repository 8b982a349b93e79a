#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

/// Builds a download site folder from a folder of module files: the start
/// document "download/module/lv_modules.xml", one catalogue document, a ZIP
/// package per module under "download/", both pictures of each module and
/// a news feed ("download/module/blogs.xml").
class DownloadSiteBuilder {
public:
    /// Returns the module codes put on the site; throws MyException when a
    /// module cannot be read or a file cannot be written.
    static QStringList build(const QString& contentDir, const QString& siteDir);
    /// Writes a ZIP archive of the named files (name in the archive, bytes).
    static void writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries);
    /// A plain picture of a module: the code, whole, inside a frame, on the
    /// colour of its kind (a catalogue type name).
    static QImage picture(const QString& code, const QString& kind, int width, int height);
};
