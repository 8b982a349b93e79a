#pragma once

#include "ContentReader.h"

#include <QString>
#include <QStringList>

class QTextStream;

namespace content {

/// Builds modules from a SWORD library into a folder, several at a time, and
/// reads each back. The files are the same, byte for byte, whatever the
/// number of threads.
class ContentBuild {
public:
    enum class Kind { Bible, Dictionary, Commentary };
    /// The kind of a module by its conf; throws MyException for any other.
    static Kind kindOf(const ModuleInfo& info);

    /// The default content, by the section names of the packaged confs.
    static QStringList defaultModules();

    /// Builds the modules named (the default content and the maps when `names`
    /// is empty; the maps then come from the land of `atlasFolder`). One line
    /// per file goes to `log`, in the order they are done. Answers whether
    /// every module read back as built; throws MyException when one cannot be
    /// built at all.
    static bool build(const ContentReader& reader, const QString& folder, const QStringList& names,
                      const QString& atlasFolder, int threads, QTextStream& log);
};

} // namespace content
