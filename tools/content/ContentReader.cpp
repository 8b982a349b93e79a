/*
 * Reads a module in two steps: the conf is checked for the markup the converter understands, then
 * the library's export goes to that converter. The three readers differ only in the markup they
 * ask for and the converter they call. The check comes first, so a module in the wrong markup is
 * refused before the export is run.
 */
#include "ContentReader.h"

#include "OsisBibleConverter.h"
#include "OsisCommentaryConverter.h"
#include "TeiStrongsConverter.h"

#include "util/MyException.h"

namespace content {

ContentReader::ContentReader(SwordLibrary library)
    : m_library(std::move(library))
{
}

ModuleInfo ContentReader::checkedInfo(const QString& moduleName, const QString& sourceType,
                                      bool plainAllowed) const
{
    ModuleInfo info = m_library.moduleInfo(moduleName);
    const bool plain = info.sourceType.isEmpty() || info.sourceType.compare(u"Plain", Qt::CaseInsensitive) == 0;
    // A conf without a source type counts as plain. Such a module passes for a dictionary, where
    // plain is allowed, but throws for a Bible or commentary; the comparison ignores case.
    if (!(plain && plainAllowed) && info.sourceType.compare(sourceType, Qt::CaseInsensitive) != 0)
        throw MyException(QStringLiteral("The module %1 is written in %2 markup; only %3 is read for it.")
                              .arg(info.name, info.sourceType.isEmpty() ? QStringLiteral("plain") : info.sourceType,
                                   sourceType));
    return info;
}

BibleText ContentReader::readBible(const QString& moduleName) const
{
    const ModuleInfo info = checkedInfo(moduleName, QStringLiteral("OSIS"));
    return OsisBibleConverter::convert(info, m_library.exportModule(info));
}

DictionaryText ContentReader::readStrongDictionary(const QString& moduleName) const
{
    // Strong's Hebrew names no markup in its conf, yet its entries are TEI; plain
    // text reads the same way, as text without elements.
    const ModuleInfo info = checkedInfo(moduleName, QStringLiteral("TEI"), true);
    return TeiStrongsConverter::convert(info, m_library.exportModule(info));
}

CommentaryText ContentReader::readCommentary(const QString& moduleName) const
{
    const ModuleInfo info = checkedInfo(moduleName, QStringLiteral("OSIS"));
    return OsisCommentaryConverter::convert(info, m_library.exportModule(info));
}

} // namespace content
