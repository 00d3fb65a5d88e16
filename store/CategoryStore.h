#pragma once
#include "store/ListControl.h"

#include <QList>
#include <QPair>
#include <QString>

// The two-level category tree (t_item): majors of three kinds, minors under a major. A
// transaction names a minor; its major follows from the tree. List boxes are filled through the
// combo interface (texts with item data, one current entry).

namespace ItemKind {
constexpr int Expense = 0;
constexpr int Income = 1;
constexpr int Transfer = 2;
}

// Inserts a category (highKey -1 for a major) with no last account and no uses; "Error 6" when the
// new key cannot be read.
bool InsertItem(int kind, const QString& name, int* key, int order, int highKey, int prop, const QString& memo);
// Empties the list box, then adds the categories of the kind under highKey (-1: the majors) in
// their order, item data the key; false when there is none or the query fails.
bool FillItemList(int kind, IComboControl* listBox, int highKey);
// The same categories as key and name; false only when the query fails ("Select Error :").
bool ReadItemChoices(int kind, int highKey, QList<QPair<int, QString>>& rows);
// The same for every kind at once.
bool FillItemListAll(IComboControl* listBox, int highKey);
// Stores each entry's position as its category's order; on a failure shows the book file's trouble,
// or "항목의 순서를 저장하지 못했습니다.", keeps no change and returns false.
bool SetItemOrder(const IComboControl& listBox);
// Renames and sets the attribute and keywords (empty keywords clear them).
bool UpdateItem(const QString& name, int key, int prop, const QString& memo = QString());
// Deletes the category and, with withMinors, every category under it, as one change.
bool DeleteItem(int key, bool withMinors);

// One minor category with its major and the account used with it last.
struct ItemInfo {
    int highKey = -1;
    QString highName;
    QString lowName;
    // 0 when none was stored yet.
    int lastAccount = 0;
    int prop = -1;
    QString memo;
    // The last account as the pickers show it (only when GetItemInfo returned true).
    QString accountName;
    QString accountKindName;
    // Whole won: the fraction is cut off.
    qint64 accountBalance = 0;
};
// Reads the minor category. False when the key names no category, names a major (the minor name
// then holds the major's name), the major is missing, or the last account can no longer be picked
// (deleted, or of a kind without income and expense); what was read before stays in info. False
// without a message, and read (when given) false, when a read could not run: never a missing
// category, the caller names the cause (ItemReadFailureText).
bool GetItemInfo(int lowKey, ItemInfo& info, bool* read = nullptr);
// What a category that could not be read is told as: the book's trouble, or "항목을 읽지 못했습니다.".
QString ItemReadFailureText();
// One more use of the category, with the account as its last one.
bool CountItemUse(int key, int accountKey);

// The accelerator prefix of the next popup entry: "&c " for the counter's letter, or "&n " for
// its number; the counter then advances. Letters end after 'Z': empty prefix, counter unchanged.
QString MenuAccelLabel(int& counter, bool letters);

// One entry of the quick category menu.
struct QuickMenuEntry {
    QString text;      // with the "&" accelerator prefix
    int command = 0;   // minor key + 1; 0 for a header
    bool header = false;
    bool columnBreak = false;
};
// The quick menu of the used minors of a kind: a header and up to 15 minors by use, then in new
// columns the used minors by major (each major a header). False with "빠른 항목 선택 메뉴는 한 번이라도
// 거래를 입력한 후에 나옵니다." when no minor of the kind was ever used, or when the query fails.
bool GetQuickItemMenu(int kind, QList<QuickMenuEntry>& entries);

// The majors of a kind, in their order, except one; false when the kind has no major at all.
bool GetOtherMajors(int kind, int exceptKey, QList<QPair<int, QString>>& majors);
// Moves a minor under another major; it keeps its order value.
bool SetItemMajor(int lowKey, int highKey);
