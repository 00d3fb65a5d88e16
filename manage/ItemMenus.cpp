/*
 * Two popups that fetch their entries from the store first and show nothing when that fails. One
 * hands back the key of the picked minor, the other writes the picked major to the book.
 */
#include "manage/ItemMenus.h"

#include "manage/CQuickItemMenu.h"
#include "platform/MessageBox.h"
#include "store/BookErrors.h"
#include "store/CategoryStore.h"

#include <QCursor>
#include <QMenu>

bool ShowQuickItemMenu(int* key, int kind, const QPoint& screenPos, QWidget* parent)
{
    QList<QuickMenuEntry> entries;
    if (!GetQuickItemMenu(kind, entries))
        return false;
    CQuickItemMenu menu(entries, parent);
    const int command = menu.Exec(screenPos);
    // Commands are keys plus one, since 0 is Exec's answer for a dismissed menu: command 8 gives
    // key 7.
    if (command <= 0)
        return false;
    if (key)
        *key = command - 1;
    return true;
}

bool MoveItemToMajor(int lowKey, int highKey, int kind, QWidget* parent)
{
    QList<QPair<int, QString>> majors;
    if (!GetOtherMajors(kind, highKey, majors) || majors.isEmpty())
        return false;
    QMenu menu(parent);
    menu.setObjectName(QStringLiteral("moveItemMenu"));
    for (qsizetype i = 0; i < majors.size(); ++i) {
        QString text = majors[i].second;
        // QMenu reads a single & as a mnemonic mark; a doubled one shows as a plain &.
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        if (i == 0)
            text += QStringLiteral(" (의 하위분류로 이동하기)");
        menu.addAction(text)->setData(majors[i].first);
    }
    const QAction* chosen = menu.exec(QCursor::pos());
    if (!chosen)
        return false;
    if (SetItemMajor(lowKey, chosen->data().toInt()))
        return true;
    ShowMessage(BookFailureText(QStringLiteral("대분류 변경에 실패하였습니다.")));
    return false;
}
