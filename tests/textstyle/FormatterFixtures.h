#pragma once

#include "bible/MyBiblePanelUtil.h"
#include "db/MyBibleDb.h"
#include "highlight/MyHighlight.h"
#include "modulefixtures/ModuleKindWriter.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyDbUtil.h"
#include "support/FakeNativeServices.h"
#include "support/ModuleTestScope.h"
#include "textstyle/MyDocument.h"
#include "textstyle/MyTextSpan.h"

#include <QStringList>

#include <memory>

/// A data folder of its own for the user databases the Bible formatter
/// reads its markings from.
struct UserDataScope {
    UserDataScope() { MyDbUtil::initPaths(); }
    ~UserDataScope()
    {
        MyHighlight::releaseDatabases();
        AppUtil::releaseDatabases();
        MyDbUtil::releaseInstance();
    }
    UserDataScope(const UserDataScope&) = delete;
    UserDataScope& operator=(const UserDataScope&) = delete;

    FakeNativeServices services;
};

/// Writes a Bible module from a description and opens it.
inline std::shared_ptr<MyBibleDb> openTestBible(ModuleTestScope& scope, const ModuleKindWriter::Bible& bible,
                                                const QString& name = QStringLiteral("test.bbl"))
{
    const QString path = scope.path(name);
    ModuleKindWriter::bible(bible).write(path);
    return std::make_shared<MyBibleDbFile>(path);
}

/// A Bible panel state with the footnote, transliteration and
/// cross-reference switches off, so that a verse shows only what a test
/// switches on.
inline std::shared_ptr<MyBiblePanelUtil> quietPanel()
{
    auto panel = std::make_shared<MyBiblePanelUtil>();
    panel->setDisplayFootnote(false);
    panel->setDisplayTransliteration(false);
    panel->setDisplayGreekTransliterationWords(false);
    panel->setDisplayCrossReference(false);
    panel->setDisplayStrongNumbers(false);
    panel->setDisplayMorph(false);
    return panel;
}

/// A document's text and the run and ranges at a place in it.
struct DocView {
    std::shared_ptr<MyDocument> doc;

    QString text() const { return doc->getSpannableText()->toPlainText(); }
    /// The run that holds the document position.
    const MyDocumentSpan* runAt(int position) const
    {
        int p = 0;
        for (const auto& s : doc->textSpanList) {
            if (position < p + s->length())
                return s.get();
            p += s->length();
        }
        return nullptr;
    }
    /// The runs' texts in order.
    QStringList runs() const
    {
        QStringList out;
        for (const auto& s : doc->textSpanList)
            out << s->text;
        return out;
    }
    /// The value of the latest range of key at the position; null when none.
    QString valueAt(const QString& key, int position) const
    {
        QString value;
        for (const MySpanDocument& r : doc->mySpanV)
            if (r.key == key && r.start <= position && position < r.end)
                value = r.value.toString();
        return value;
    }
    int find(const QString& piece) const { return static_cast<int>(text().indexOf(piece)); }
};
