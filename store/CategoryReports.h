#pragma once

class IListControl;

// Report builders that sum transactions by category or attribute. Each empties the list, lays
// out its columns and fills the rows; amounts that the book has no transaction for stay empty.
// Category rows carry the category's key as item data (the major key by major, the minor key by
// minor), every other row 0. By minor, a major name is written only on its first row.

// Sums of one transaction type (0 income, 1 expense, 2 transfer) per category over a period,
// both days included. False (after "Select Error :") when the query fails.
bool ReportCategorySums(int y1, int m1, int d1, int y2, int m2, int d2, int type, bool byMinor, IListControl* list);
// Every category of the type's kind, one column per accounting month of the year ("1월" to "12월").
// False, the columns without a row, after a message naming the cause when the categories or a
// month cannot be read.
bool ReportCategoryByMonth(int year, int type, bool byMajor, IListControl* list);
// Income, expense and its attributes, card expenses and investment transfers per accounting
// month of the year, in eleven fixed rows. False, as above, when a sum cannot be read.
bool ReportMonthlyAttr(int year, IListControl* list);
