/*
 * Creates the transaction index, then the memo index, which is skipped if the first fails.
 */
#include "store/DateIndexes.h"

#include "store/QueryRunners.h"

bool EnsureDateIndexes()
{
    return ExecuteSQL(QStringLiteral("create index if not exists ix_transfer_date on t_transfer (t_date)"))
        && ExecuteSQL(QStringLiteral("create index if not exists ix_memo_date on t_memo (tdate)"));
}
