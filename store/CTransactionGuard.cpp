#include "store/CTransactionGuard.h"

CTransactionGuard::CTransactionGuard(CADODatabase& db) : m_db(db), m_level(db.BeginLevel()), m_session(db.m_session) {}

CTransactionGuard::~CTransactionGuard()
{
    Rollback();
}

bool CTransactionGuard::IsActive() const
{
    // A closed or reopened connection has already ended the unit; an outer unit that ended
    // ends the inner ones with it.
    return m_level > 0 && m_session == m_db.m_session && m_db.m_depth >= m_level;
}

bool CTransactionGuard::Commit()
{
    if (!IsActive())
        return false;
    const int level = m_level;
    m_level = 0;
    return m_db.EndLevel(level, true);
}

void CTransactionGuard::Rollback()
{
    if (!IsActive())
        return;
    const int level = m_level;
    m_level = 0;
    m_db.EndLevel(level, false);
}
