#pragma once
// Searches run straight over modules in a temporary module folder: generated
// ones, or the default content where a count must hold for the real texts.

#include "support/AwaitTask.h"
#include "support/FakeNativeServices.h"
#include "support/ModuleTestScope.h"

#include "search/MySearchDataStore.h"
#include "search/MySearchParam.h"
#include "search/MySearching.h"

#include "db/MyDbFileModuleOpener.h"
#include "modulefixtures/ModuleKindWriter.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyDbUtil.h"

#include <QDir>

#include <gtest/gtest.h>

class ModuleSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MyDbUtil::initPaths();
        MyDbFileModuleOpener::install();
        QDir().mkpath(MyDbUtil::getDatabasePath());
    }
    void TearDown() override
    {
        MyDbUtil::releaseInstance();
        AppUtil::releaseDatabases();
        MyDbUtil::setModuleOpener(nullptr);
    }

    /// Writes a Bible described in the module writer's text form into the module folder.
    static void write(const char* file, const QString& description)
    {
        ModuleKindWriter::bible(ModuleKindWriter::Bible::fromText(description))
            .write(MyDbUtil::getDatabasePath() + QLatin1Char('/') + QString::fromLatin1(file));
    }

    /// The row ids a search of `query` finds in a Bible (or, with `bible` false, a dictionary).
    QList<int> run(const QString& code, const QString& query, const char* type = "WORDEXACT", bool bible = true)
    {
        auto param = MySearchParam::fromEmpty();
        param->searchType = QString::fromLatin1(type);
        MySearching searching(bible ? MyDbUtil::getBibleDb(code) : MyDbUtil::getDictDb(code), query, param);
        awaitTask(searching.doSearch());
        QList<int> rows;
        for (int r = 0; r < searching.searchDS->getRowCount(); ++r)
            rows << *searching.searchDS->getIntegerValueAt2(r, MySearchDataStore::COL_ROWID);
        return rows;
    }

    FakeNativeServices services;
    ModuleTestScope scope;
};
