#pragma once
#include "store/CADODatabase.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// A real encrypted book in the test's home folder, created the way a new user's book is: an empty
// file, opened, given its first password by statement, then the tables as the data functions
// write them.
namespace book_fixture {
inline const QString kPassword = QStringLiteral("비밀'번호`1");

QString BookPath(const QString& name = QStringLiteral("book.mdb"));
QString ConnectionText(const QString& path);
// Creates and opens the book with the current schema in g_db; adds a failure and returns false
// when a step fails.
bool CreateBook(const QString& path, const QString& password = kPassword);
// The same without any table.
bool CreateEmptyBook(const QString& path, const QString& password = kPassword);
// Runs the statements on g_db; adds a failure and returns false at the first that fails.
bool Run(const QStringList& statements);
// Every record of a query, fields as text joined by "|", records by "\n"; "ERROR" when it fails.
QString Rows(const QString& statement, CADODatabase* db = &g_db);
}

class BookTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};

// Users' books in the test's home folder: starts and ends logged out, with the hooks empty.
class UserBookTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};
