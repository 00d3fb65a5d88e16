/*
 * Offers transaction categories for typed words out of three in-memory maps, one per transaction
 * type. Loading a type reads its categories first and then its recent memos; both kinds of row
 * pass through AddItemIndexRows, which strips blanks, into AddItemIndexEntry, which merges the
 * keywords under the category key. That order matters, because the first row of a key fixes its
 * names and weight. SearchItemIndex reads just the maps and never the database, so it finds what
 * the last load put there.
 */
#include "book/ItemIndex.h"

#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "store/BookErrors.h"
#include "store/CADORecordset.h"
#include "store/DataHelpers.h"

#include <algorithm>

ItemIndex g_itemIndexIncome;
ItemIndex g_itemIndexExpense;
ItemIndex g_itemIndexTransfer;

namespace {
// More pieces than this in one keyword text or typed text are ignored.
constexpr int MaxWords = 100;
// Memos older than this many days no longer lead to their category.
constexpr int MemoDays = 180;

// Rows of (key, major, minor, keywords[, weight]); a missing weight is -1 (a memo).
QList<ItemIndexRow> ReadRows(CADORecordset& rs, bool withWeight)
{
    QList<ItemIndexRow> rows;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        ItemIndexRow row;
        rs.GetFieldValue(0, row.key);
        rs.GetFieldValue(1, row.major);
        rs.GetFieldValue(2, row.minor);
        rs.GetFieldValue(3, row.keywords);
        // The memo query has four columns, so its rows keep the default weight of -1.
        if (withWeight)
            rs.GetFieldValue(4, row.weight);
        rows.append(row);
    }
    return rows;
}
}

ItemIndex* ItemIndexOfType(int type)
{
    switch (type) {
    case 0:
        return &g_itemIndexIncome;
    case 1:
        return &g_itemIndexExpense;
    case 2:
        return &g_itemIndexTransfer;
    default:
        return nullptr;
    }
}

// Transactions and categories number income and expense the other way round: type 0 reads
// categories with income=1, type 1 those with income=0. Any query on itemview needs this
// conversion, while t_type takes the type as it is.
int CategoryKindOfType(int type)
{
    switch (type) {
    case 0:
        return 1;
    case 1:
        return 0;
    default:
        return type;
    }
}

QString RemoveBlanks(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // Blanks inside the text go too, so the memo "bus fare" becomes the single keyword
        // "busfare".
        if (!c.isSpace())
            out.append(c);
    }
    return out;
}

void AddItemIndexEntry(int key, const QString& keywords, const QString& major, const QString& minor,
                       int type, int weight)
{
    ItemIndex* index = ItemIndexOfType(type);
    if (!index)
        return;
    auto [it, inserted] = index->try_emplace(key);
    ItemIndexEntry& entry = it->second;
    // A memo row for a category already loaded with weight 12 adds its words and leaves the 12. A
    // memo whose category the first query left out creates an entry of its own with weight -1.
    if (inserted) {
        entry.major = major;
        entry.minor = minor;
        entry.weight = weight;
        entry.key = key;
    }
    const QStringList pieces = keywords.split(QLatin1Char(','));
    // Empty pieces count towards the limit as well: ",,a" uses up three of the 100.
    for (qsizetype i = 0; i < pieces.size() && i < MaxWords; ++i) {
        if (!pieces[i].isEmpty())
            entry.words.insert(pieces[i]);
    }
}

void AddItemIndexRows(int type, const QList<ItemIndexRow>& rows)
{
    for (const ItemIndexRow& row : rows)
        AddItemIndexEntry(row.key, RemoveBlanks(row.keywords), row.major, row.minor, type, row.weight);
}

void ClearItemIndex()
{
    g_itemIndexIncome.clear();
    g_itemIndexExpense.clear();
    g_itemIndexTransfer.clear();
}

namespace {
// Adds the categories of the type (their own keywords: the name and the keyword list kept with
// it) and the memos of its last 180 days to its index; true when memo rows were read. read is
// false when a query could not run: the load stops there.
bool LoadIndexOfType(int type, bool& read)
{
    CADORecordset categories;
    read = categories.Open(QStringLiteral("select lowkey, highname, lowname, lowmemo, lowuse from itemview "
                                          "where income=%1 and highkey<>-1")
                               .arg(CategoryKindOfType(type)));
    if (!read)
        return false;
    QList<ItemIndexRow> rows = ReadRows(categories, true);
    // The name comes first, so the piece limit cannot cut it off: minor "Bus" with keywords
    // "taxi,fare" is indexed as "Bus,taxi,fare". An empty keyword list leaves "Bus," whose empty
    // second piece is dropped later.
    for (ItemIndexRow& row : rows)
        row.keywords = row.minor + QLatin1Char(',') + row.keywords;
    AddItemIndexRows(type, rows);

    // The query compares with >, so the cut-off day itself is left out: on 30 June of a common
    // year the cut-off is 1 January and memos count from 2 January.
    const QDate cutOff = Clock::Today().addDays(-MemoDays);
    CADORecordset memos;
    read = memos.Open(QStringLiteral("select t_low, highname, lowname, t_memo from (select t_low, t_memo from t_transfer "
                                     "where t_date>%1 and t_low>=0 and t_type=%2 and len(t_memo) >0) as tr "
                                     "left outer join itemview  on tr.t_low = itemview.lowkey ")
                          .arg(DateToSql(cutOff.year(), cutOff.month(), cutOff.day()))
                          .arg(type));
    // Having no recent memos also returns false but leaves read true; only read tells a failure
    // from an empty result.
    if (!read || memos.GetRecordCount() == 0)
        return false;
    AddItemIndexRows(type, ReadRows(memos, false));
    return true;
}

QString IndexReadFailureText()
{
    return BookFailureText(QStringLiteral("항목 후보를 읽지 못했습니다."));
}
}

void ReloadItemIndex()
{
    ClearItemIndex();
    // A book that cannot be read is told once, not once for each type.
    for (int type = 0; type < 3; ++type) {
        bool read = true;
        // The result is ignored because false may just mean no memos. After a failure the types
        // loaded before it stay searchable and the later ones stay empty.
        LoadIndexOfType(type, read);
        if (!read) {
            ShowMessage(IndexReadFailureText(), Mb::Ok | Mb::IconWarning);
            return;
        }
    }
}

// Does not clear the index first. Loading a type again adds new words, but categories already
// present keep their old names and weight until ClearItemIndex runs.
bool LoadAutoCompleteItems(int type)
{
    if (!ItemIndexOfType(type))
        return false;
    bool read = true;
    const bool memos = LoadIndexOfType(type, read);
    if (!read)
        ShowMessage(IndexReadFailureText(), Mb::Ok | Mb::IconWarning);
    return memos;
}

QList<ItemCandidate> SearchItemIndex(const QString& typed, int type)
{
    QString text = RemoveBlanks(typed);
    const ItemIndex* index = ItemIndexOfType(type);
    if (text.isEmpty() || !index)
        return {};

    qsizetype start = 0;
    while (start < text.size() && text[start] == QLatin1Char(','))
        ++start;
    QStringList words;
    for (const QString& word : text.mid(start).split(QLatin1Char(','))) {
        // Leading commas were skipped above; after that the first empty piece ends the list, so
        // ",,a,b,,c" searches a and b but not c. An empty word must not get through, since
        // contains() is true for it on every keyword.
        if (word.isEmpty() || words.size() == MaxWords)
            break;
        words.append(word);
    }

    // The pointers lead into the map's own entries and hold because nothing changes the index
    // during the search.
    std::vector<const ItemIndexEntry*> hits;
    for (const auto& [key, entry] : *index) {
        const bool hit = std::any_of(entry.words.begin(), entry.words.end(), [&](const QString& keyword) {
            // One word found inside one keyword is enough, and case counts: "cof" finds "coffee",
            // "Cof" does not.
            return std::any_of(words.begin(), words.end(),
                               [&](const QString& word) { return keyword.contains(word); });
        });
        if (hit)
            hits.push_back(&entry);
    }
    // Equal weights keep the key order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const ItemIndexEntry* a, const ItemIndexEntry* b) { return a->weight > b->weight; });

    QList<ItemCandidate> candidates;
    candidates.reserve(static_cast<qsizetype>(hits.size()));
    for (const ItemIndexEntry* entry : hits)
        candidates.append({QStringLiteral("%1 > %2").arg(entry->major, entry->minor), entry->key});
    return candidates;
}
