#pragma once

#include "BibleText.h"
#include "CommentaryText.h"
#include "DictionaryText.h"

#include "modulefixtures/ModuleKindWriter.h"

#include <QString>
#include <QStringList>

namespace content {

/// A module ready to be written, with the text each of its items must read
/// back as (the check after writing compares them).
struct BuiltModule {
    QString code;
    QString fileName;  ///< code and the kind's extension: "KJV.bbl"
    ModuleKindWriter::Module module;
    QStringList itemTexts;
    int wordForms = 0;  ///< rows of the word index, the empty word included
};

/// Turns the converted texts into the tables of a Bible (".bbl"), a Strong
/// dictionary (".dic") and a verse-keyed commentary (".cmt"). The module's
/// code, name, language, version and licence come from the source's conf;
/// what the source lacks stays out of the module.
class ModuleBuilder {
public:
    static BuiltModule bible(const BibleText& bible);
    static BuiltModule strongDictionary(const DictionaryText& dictionary);
    static BuiltModule commentary(const CommentaryText& commentary);

    /// The file name of a module code: characters other than letters, digits,
    /// "_" and "-" become "_", so a conf cannot name a path.
    static QString fileName(const QString& code, const QString& extension);
    /// Fills a layout built with empty texts with the words of the texts (one
    /// per item): the word index, each item's words and capitals, the count
    /// index and, when the layout has it, the unaccented index. Answers the
    /// number of word forms. Throws MyException when the texts do not fit.
    static int storeTexts(ModuleKindWriter::Module& module, const QStringList& texts);
    /// The parameters every module takes from its conf, under the code's key;
    /// a language that needs more word delimiters gets its SEARCHABLE_DELIMS.
    static ModuleKindWriter::Params commonParams(const ModuleInfo& info, const QString& codeKey);
    /// The delimiters a language's texts need beyond the default searchable
    /// ones; empty for most.
    static QString extraSearchableDelims(const QString& language);
};

} // namespace content
