#pragma once
#include "store/CADODatabase.h"

// Runs several statements as one unit: rolls back unless committed. Guards nest: one begun while
// another is active becomes a savepoint inside it, so a data function that keeps its own unit can
// also run inside a larger one, and the larger one still undoes it.
class CTransactionGuard
{
public:
    explicit CTransactionGuard(CADODatabase& db = g_db);
    ~CTransactionGuard();
    CTransactionGuard(const CTransactionGuard&) = delete;
    CTransactionGuard& operator=(const CTransactionGuard&) = delete;

    // False when the unit could not begin (database closed); statements then run on their own.
    bool IsActive() const;
    // Makes the unit's statements stay; false (and everything undone) when that fails.
    bool Commit();
    void Rollback();

private:
    CADODatabase& m_db;
    int m_level = 0;
    quint64 m_session = 0;
};
