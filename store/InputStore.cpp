/*
 * Stores, reads, reorders and lists the transaction templates of t_inputs. Texts are checked for
 * length before they are written, and each row is addressed by its key. The list control carries
 * those keys as item data: FillInputList puts them there, and SetInputOrder reads them back to
 * number the rows, then refills the list from the book.
 */
#include "store/InputStore.h"

#include "platform/MessageBox.h"
#include "store/BookErrors.h"
#include "store/CADORecordset.h"
#include "store/CTransactionGuard.h"
#include "store/ListControl.h"
#include "store/PackedText.h"
#include "store/QueryRunners.h"

bool InsertInput(int type, const QString& packedText, int* key)
{
    if (!CheckPackedTextLength(packedText))
        return false;
    return InsertAndReadKeyOrUndo(QStringLiteral("insert into t_inputs (i_datas, i_type) values (?, %1)").arg(type), {packedText}, key,
                                  QStringLiteral("Account_Insert"));
}

bool DeleteInput(int key)
{
    // The number of rows is not looked at, so a key that no template has goes unreported.
    return ExecuteSQL(QStringLiteral("delete from t_inputs where i_key=%1").arg(key));
}

bool GetInput(int key, QString& packedText)
{
    return SelectValue(QStringLiteral("select i_datas from t_inputs where i_key=%1").arg(key), packedText);
}

bool UpdateInput(int key, const QString& packedText)
{
    if (!CheckPackedTextLength(packedText))
        return false;
    // An update that matches no row still succeeds as a statement, so the row count decides. It
    // must be read before another statement runs on g_db.
    return ExecuteSQL(QStringLiteral("update t_inputs set i_datas=? where i_key = %1").arg(key), {packedText})
        && g_db.GetRowsAffected() > 0;
}

bool SetInputOrder(int type, IComboControl& list, int selectRow)
{
    // The entry to select, found again by its key when the list is refilled.
    const qint64 chosen = selectRow >= 0 && selectRow < list.GetCount() ? list.GetItemData(selectRow) : -1;
    bool stored = true;
    {
        // The block ends the guard before the refill, so the list is read from the settled order.
        // Positions are stored together or not at all.
        CTransactionGuard guard;
        for (int i = 0; i < list.GetCount() && stored; ++i)
            stored = ExecuteSQL(QStringLiteral("update t_inputs set i_order=%1 where i_key = %2").arg(i).arg(list.GetItemData(i)));
        if (stored && guard.IsActive())
            stored = guard.Commit();
        if (!stored) {
            // Undone before the message, so no half-numbered order stays open while the box waits.
            guard.Rollback();
            ShowMessage(BookFailureText(QStringLiteral("자주쓰는 거래정보 입력에 오류가 발생했습니다.")));
        }
    }
    // The list shows the order the book holds, the same entry selected.
    if (FillInputList(type, list)) {
        // Rows may have moved: if B, A could not be stored and the list returns to A, B, a chosen
        // B is selected at row 1.
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.GetItemData(i) == chosen)
                list.SetCurSel(i);
    }
    // Tells whether the order was stored; a failed refill does not change it.
    return stored;
}

bool FillInputList(int type, IComboControl& list)
{
    // Cleared before the query, so a failed query leaves the list empty.
    list.ResetContent();
    // Templates with the same position keep the order they were stored in.
    const QString statement = QStringLiteral("select i_key, i_datas from t_inputs where i_type=%1 order by i_order, i_key").arg(type);
    CADORecordset rs(&g_db);
    if (!OpenQuery(rs, statement))
        return false;
    int n = 0;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        // Declared inside the loop so that no value carries over from the previous row.
        int key = -1;
        QString datas;
        rs.GetFieldValue(0, key);
        rs.GetFieldValue(1, datas);
        const int item = list.AddString(QStringLiteral("%1 %2").arg(++n, 2, 10, QLatin1Char('0')).arg(PackedTextTitle(datas)));
        list.SetItemData(item, key);
    }
    return true;
}

QString DamagedInputMessage(const QString& title)
{
    return QStringLiteral("자주쓰는 거래 '%1'의 거래 정보가 손상되어 불러올 수 없습니다.\n\n이 자주쓰는 거래를 지우고 다시 저장하십시오.").arg(title);
}
