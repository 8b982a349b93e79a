#pragma once

#include "prgutil/MyBookUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "transliteration/MyTransliterationUtil.h"
#include "util/MyUtil.h"

#include <QStringList>
#include <QTemporaryDir>

/// For tests of the module readers and the book names: the user-interface
/// language fixed without a settings database, the book-name caches
/// emptied, the transliteration manner at its default, errors collected
/// instead of shown, the error log and the module files in a temporary folder. Everything is restored when it ends.
class ModuleTestScope {
public:
    explicit ModuleTestScope(const QString& language = QStringLiteral("en"))
    {
        setLanguage(language);
        MyUtil::setErrorLogName(dir.filePath(QStringLiteral("errorlog.txt")));
        MyUtil::setErrorPresenter([this](const QString&, const QString& message, bool) { errors << message; });
    }
    ~ModuleTestScope()
    {
        MyUtil::setErrorPresenter(nullptr);
        MyUtil::setErrorLogName(QString());
        MyTransliterationUtil::setSources({}, {});
        MyLanguageUtil::setSettingStore({});
        MyLanguageUtil::clearCurLanguageCode();
        MyBookUtil::clearBookHashMap();
    }
    ModuleTestScope(const ModuleTestScope&) = delete;
    ModuleTestScope& operator=(const ModuleTestScope&) = delete;

    /// Switches the language; the book names follow from their next use.
    void setLanguage(const QString& language)
    {
        MyLanguageUtil::setSettingStore({[language](const QString&) { return language; }, [](const QString&) {}});
        MyLanguageUtil::clearCurLanguageCode();
        MyBookUtil::clearBookHashMap();
        MyTransliterationUtil::setSources([](const QString&, const QString& byDefault) { return byDefault; },
                                          [language] { return language; });
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QStringList errors;
};
