#pragma once
#include "platform/Money.h"
#include "store/ListControl.h"
#include "store/tagTransfer.h"

#include <QList>
#include <QString>
#include <QStringList>

// The rules of the many-expense entry apart from its windows: the grid's columns and editors, the
// walk from cell to cell, the choice lists with the remaining balances, the total, and the store
// of every row at once.

// The grid's columns. Each choice column keeps the key of its choice, in decimal, in the next one.
namespace OutgoingCol {
constexpr int Major = 0;
constexpr int MajorKey = 1;
constexpr int Minor = 2;
constexpr int MinorKey = 3;
constexpr int Account = 4;
constexpr int AccountKey = 5;
constexpr int Attribute = 6;
constexpr int AttributeCode = 7;
constexpr int Memo = 8;
constexpr int Amount = 9;
constexpr int Date = 10;
constexpr int Count = 11;
}

// The editor a cell gets; any other kind is the plain edit.
namespace CellKind {
constexpr int Text = 0;
constexpr int Choice = 1;
constexpr int AutoText = 2;
constexpr int Money = 3;
}

// The editor kind of each column of the many-expense grid.
int OutgoingColumnKind(int column);
// The choice list (0 to 3) of a choice column.
constexpr int ChoiceListOf(int column)
{
    return column / 2;
}

// One row of the grid: its cells' texts by column.
using OutgoingRow = QStringList;

// A cell of the grid; row -1 is none.
struct CellRef {
    int row = -1;
    int column = -1;
    bool operator==(const CellRef&) const = default;
};

// The cell to open once an edit has written its text, given the row as it is then: the minor after
// the major, the account after the minor, and after the account the memo (the amount with
// moneyFocus) while that cell is still empty. None after any other column.
CellRef NextCellAfterEdit(int row, int column, const OutgoingRow& cells, bool moneyFocus);
// Where Tab in a cell edit goes: the amount after the memo, the next row (-1) after the amount;
// -2 when Tab is not the grid's to take.
int TabTarget(int column);
// The column where a row's typing starts: the memo, or the amount with moneyFocus.
int EntryColumn(bool moneyFocus);

// A new row on the date: "..." for its major and the attribute "단순 지출".
OutgoingRow NewOutgoingRow(int year, int month, int day);

// The store's combo interface over one choice list of the grid (texts and item data by position;
// there is no current entry).
class ChoiceListControl : public IComboControl
{
public:
    ChoiceListControl(QStringList& texts, QList<int>& data) : m_texts(texts), m_data(data) {}

    void ResetContent() override;
    int AddString(const QString& text) override;
    int GetCount() const override;
    QString GetText(int index) const override;
    bool SetItemData(int index, qint64 data) override;
    qint64 GetItemData(int index) const override;
    int GetCurSel() const override { return -1; }
    void SetCurSel(int) override {}

private:
    QStringList& m_texts;
    QList<int>& m_data;
};

// The choice lists. Each replaces the list's entries only once its query has run; a query that
// fails is told ("Select Error :") and leaves the list as it was.
// The expense majors in their order; false when the query failed or found none.
bool FillMajorChoices(IComboControl& list);
// The minors of the expense major (none for -1, or for a major without minors: the list empties);
// false when the query failed.
bool FillMinorChoices(IComboControl& list, int majorKey);
// The accounts that transactions may use, each with its balance less what the rows' bookings take
// from it (PaidFromAccount); false when the query failed or found none (the list then stays as it
// was).
bool FillAccountChoices(IComboControl& list, const QList<OutgoingRow>& rows);
// An account as the grid shows it: "name (kind, balance)".
QString AccountChoiceText(const QString& name, const QString& kindName, const Money& balance);

// The sum of the rows' amounts.
Money OutgoingTotal(const QList<OutgoingRow>& rows);
// What the rows' bookings take from the account: each row as SaveOutgoings books it, from the
// account the booking moves (BookedAccount: a check card linked to a bank account pays from the
// bank, not from the card).
Money PaidFromAccount(const QList<OutgoingRow>& rows, int accountKey);

// The first row (from 0) without a category, account, attribute or amount; -1 when every row is
// complete. The memo may be empty.
int FirstIncompleteRow(const QList<OutgoingRow>& rows);
// The refusal of the row (counted from 0; the message counts from 1).
QString IncompleteRowMessage(int row);
// The expense a complete row stands for; its memo cut to what the table keeps, never splitting a
// character.
_tagTransfer OutgoingRecord(const OutgoingRow& row);
// Checks every row, then stores them all as one unit; every refusal and failure is told, naming
// the row. True when every row was stored.
bool SaveOutgoings(const QList<OutgoingRow>& rows);
