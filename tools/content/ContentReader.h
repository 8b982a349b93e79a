#pragma once

#include "BibleText.h"
#include "CommentaryText.h"
#include "DictionaryText.h"
#include "SwordLibrary.h"

#include <QString>

namespace content {

/// Reads the public-domain texts of a SWORD library into the neutral model.
/// Every reader throws MyException when the module is missing, its markup is
/// not the one it reads, or the export fails.
class ContentReader {
public:
    explicit ContentReader(SwordLibrary library = SwordLibrary());

    const SwordLibrary& library() const { return m_library; }

    /// A Bible in OSIS markup, its verses of the 66 books in order.
    BibleText readBible(const QString& moduleName) const;
    /// A Strong's dictionary in TEI markup (or plain text, which its conf may claim).
    DictionaryText readStrongDictionary(const QString& moduleName) const;
    /// A verse-keyed commentary in OSIS markup.
    CommentaryText readCommentary(const QString& moduleName) const;

private:
    ModuleInfo checkedInfo(const QString& moduleName, const QString& sourceType, bool plainAllowed = false) const;

    SwordLibrary m_library;
};

} // namespace content
