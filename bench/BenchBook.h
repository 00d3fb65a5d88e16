#pragma once
#include "store/UserDB.h"

#include <QTemporaryDir>
#include <initializer_list>

// Makes the folder the home folder and opens a new encrypted book in it in g_db with the tables;
// false when a step fails.
bool OpenBenchBook(const QTemporaryDir& dir, std::initializer_list<SchemaObject> tables);

// A user's book of 100,000 transactions spread evenly over 2005 to 2024 (income, expenses of
// every attribute, a fifth of them by card, and transfers) with a memo on every third day, in a
// temporary home folder, logged in and open in g_db while the object lives.
class BenchBook
{
public:
    static constexpr int kTransactions = 100000;
    static constexpr const char* kUser = "bench";
    static constexpr const char* kPassword = "bench-pass";

    BenchBook();
    ~BenchBook();
    BenchBook(const BenchBook&) = delete;
    BenchBook& operator=(const BenchBook&) = delete;

    bool Ok() const { return m_ok; }

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
};
