#pragma once
#include <QList>
#include <QString>
#include <map>
#include <set>

// The in-memory keyword indexes of the category auto-completion: one per transaction type, so
// that typing a memo searches without touching the database.

// One minor category in an index.
struct ItemIndexEntry {
    std::set<QString> words; // keywords, no duplicates
    QString major;
    QString minor;
    int weight = -1; // use counter of the category; -1 when the entry came from a memo
    int key = -1;    // minor category key
};

// Category key -> entry; the index owns its entries.
using ItemIndex = std::map<int, ItemIndexEntry>;

extern ItemIndex g_itemIndexIncome;   // transaction type 0
extern ItemIndex g_itemIndexExpense;  // transaction type 1
extern ItemIndex g_itemIndexTransfer; // transaction type 2

// The index of a transaction type; nullptr for any other type.
ItemIndex* ItemIndexOfType(int type);
// Category kind searched for a transaction type: income uses kind 1, expense kind 0, transfer 2.
int CategoryKindOfType(int type);

// The text with every blank removed, as keywords and typed text are compared.
QString RemoveBlanks(const QString& text);

// Adds the comma-separated keywords to the category's entry, creating the entry with the names
// and weight when the key is new (an existing entry keeps its names and weight).
void AddItemIndexEntry(int key, const QString& keywords, const QString& major, const QString& minor,
                       int type, int weight);

// One row read for the index: a category with its own keywords, or a recent memo booked on it.
struct ItemIndexRow {
    int key = -1;
    QString major;
    QString minor;
    QString keywords; // blanks are removed when added
    int weight = -1;
};
void AddItemIndexRows(int type, const QList<ItemIndexRow>& rows);

void ClearItemIndex();
// Empties the three indexes and fills each from the open book. A read that fails stops the load
// after a message naming the cause.
void ReloadItemIndex();
// Adds the categories of the type and the memos of its last 180 days to its index; true when memo
// rows were read. False after a message naming the cause when a read fails.
bool LoadAutoCompleteItems(int type);

// One offered category: "major > minor" and its key.
struct ItemCandidate {
    QString text;
    int key = -1;
    bool operator==(const ItemCandidate&) const = default;
};

// The categories of the type whose keywords contain one of the typed words (comma-separated),
// the most used first, each once. Empty when the text holds nothing but blanks.
QList<ItemCandidate> SearchItemIndex(const QString& typed, int type);
