#include "book/ItemIndex.h"

#include <algorithm>

ItemIndex g_itemIndexIncome;
ItemIndex g_itemIndexExpense;
ItemIndex g_itemIndexTransfer;

namespace {
// More pieces than this in one keyword text or typed text are ignored.
constexpr int MaxWords = 100;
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
    if (inserted) {
        entry.major = major;
        entry.minor = minor;
        entry.weight = weight;
        entry.key = key;
    }
    const QStringList pieces = keywords.split(QLatin1Char(','));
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
        if (word.isEmpty() || words.size() == MaxWords)
            break;
        words.append(word);
    }

    std::vector<const ItemIndexEntry*> hits;
    for (const auto& [key, entry] : *index) {
        const bool hit = std::any_of(entry.words.begin(), entry.words.end(), [&](const QString& keyword) {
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
