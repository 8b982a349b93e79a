#pragma once

#include "db/MyDbItem.h"
#include "db/MyDbSQL.h"
#include "db/MyDictDbSQL.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QVariant& v, std::ostream* os)
{
    *os << "QVariant(" << v.metaType().name() << ", " << v.toString().toStdString() << ')';
}

/// A fresh folder per test, with a user database created in it.
class UserDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = std::make_unique<MyDictDbSQL>(path("MyNote.db"), true);
        db->createDb(QStringLiteral("MyNote"), QStringLiteral("MyNote"));
    }
    QString path(const char* name) const { return dir.path() + QLatin1Char('/') + QLatin1String(name); }

    /// Every value of one column, in row order, as text ("null" for null).
    QStringList column(const QString& sql)
    {
        QStringList out;
        const MyResultSet rs = db->queryRows(sql);
        for (const QVariantList& row : rs.rows)
            out << (row.value(0).isValid() ? row.value(0).toString() : QStringLiteral("null"));
        return out;
    }
    QString scalar(const QString& sql)
    {
        const QVariant v = db->queryValue(sql);
        return v.isValid() ? v.toString() : QStringLiteral("null");
    }
    /// Marks every row of a table as held by the sync server.
    void markSynced(const char* table) { db->execSQL(QStringLiteral("UPDATE %1 SET mod_dev_id=7, mod_up_id=3").arg(QLatin1String(table))); }

    QTemporaryDir dir;
    std::unique_ptr<MyDictDbSQL> db;
};
