#pragma once

#include "db/MyDbSQL.h"

/// Brackets writes that belong together: "BEGIN EXCLUSIVE;" on construction,
/// "COMMIT;" on commit(), and "ROLLBACK;" when the guard is left without a
/// successful commit (an exception, an early return, a failed commit).
class MyDbTransaction {
public:
    explicit MyDbTransaction(MyDbSQL& db) : m_db(db) { m_db.beginTransaction(); }
    ~MyDbTransaction() noexcept
    {
        if (!m_done)
            m_db.rollbackTransaction();
    }
    MyDbTransaction(const MyDbTransaction&) = delete;
    MyDbTransaction& operator=(const MyDbTransaction&) = delete;

    void commit()
    {
        m_db.commitTransaction();
        m_done = true;
    }

private:
    MyDbSQL& m_db;
    bool m_done = false;
};
