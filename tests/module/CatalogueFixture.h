#pragma once

#include "support/FakeNativeServices.h"

#include "db/MyDbFileModuleOpener.h"
#include "module/MyModule.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "util/MyUtil.h"

#include "modulefixtures/ModuleKindWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

/// Lets a failing check name the code or address it was about.
inline std::ostream& operator<<(std::ostream& out, const QString& text) { return out << text.toStdString(); }

/// The user-interface language and the system locale under the test's
/// control, an empty module folder in a temporary documents folder, and
/// errors collected instead of shown.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MyUtil::setErrorLogName(services.documents.path() + QStringLiteral("/errorlog.txt"));
        MyUtil::setErrorPresenter([this](const QString&, const QString& message, bool) { errors << message; });
        setLanguage(QStringLiteral("en"), QStringLiteral("en_US"));
        MyDbUtil::initPaths();
        MyDbFileModuleOpener::install();
    }
    void TearDown() override
    {
        MyDbUtil::releaseInstance();
        AppUtil::releaseDatabases();
        MyUtil::setErrorPresenter(nullptr);
        MyLanguageUtil::setSettingStore({});
        MyLanguageUtil::setLocaleNameSource(nullptr);
        MyLanguageUtil::clearCurLanguageCode();
    }

    /// interface: the setting LANGUAGE; locale: the system locale ("de_DE").
    void setLanguage(const QString& interface, const QString& locale)
    {
        MyLanguageUtil::setSettingStore({[interface](const QString&) { return interface; }, [](const QString&) {}});
        MyLanguageUtil::setLocaleNameSource([locale] { return locale; });
        MyLanguageUtil::clearCurLanguageCode();
    }

    /// Installs a one-verse Bible of that code whose file was last modified
    /// at modified, and rescans the registry.
    void installBible(const QString& code, const QDateTime& modified = QDateTime::currentDateTime())
    {
        QDir().mkpath(MyDbUtil::getDatabasePath());
        const QString path = MyDbUtil::getDatabasePath() + QLatin1Char('/') + code + QStringLiteral(".bbl");
        ModuleKindWriter::bible(ModuleKindWriter::Bible::fromText(QStringLiteral("param BIBLE_TYPE = ") + code +
                                                                  QStringLiteral("\nparam LANGUAGE = en\n1.1.1 Text.\n")))
            .write(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();
        MyDbUtil::openDatabases();
    }

    static QStringList list(const MyVector<QString>& v) { return v.list; }

    FakeNativeServices services;
    QStringList errors;
};
