/*
 * Keeps a list of the user's anniversaries in step with the book. The constructor fills the list;
 * after that each handler writes to the store first and changes its row only when that succeeded.
 * The item data of a row is the record's key, by which OnModify and OnDelete reach the record.
 * Input is left to CDlgDayInfoAdd, whose m_row carries the record in and out.
 */
#include "book/ui/CDlgDayInfo.h"

#include "book/ui/CDlgDayInfoAdd.h"
#include "controls/CDbListCtrl.h"
#include "controls/ListHelpers.h"
#include "controls/Widgets.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "store/BookErrors.h"
#include "store/DayInfoStore.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Positions in the constructor's columns table, counted from 0: the name is the fifth entry and
// D-Day the sixth. They must follow any change to that table.
constexpr int kNameColumn = 4;
constexpr int kDDayColumn = 5;
}

CDlgDayInfo::CDlgDayInfo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dayInfoDialog"));
    setWindowTitle(QStringLiteral("사용자 기념일 설정"));

    m_list = new CDbListCtrl(this);
    m_list->setObjectName(QStringLiteral("dayInfoList"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->SetGridLines(true);
    m_list->SetSortEnabled(false);
    auto* add = NewButton(this, QStringLiteral("addButton"), QStringLiteral("추가"));
    auto* modify = NewButton(this, QStringLiteral("modifyButton"), QStringLiteral("수정"));
    auto* remove = NewButton(this, QStringLiteral("deleteButton"), QStringLiteral("삭제"));
    auto* close = NewButton(this, QStringLiteral("closeButton"), QStringLiteral("닫기"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(modify);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    // The template's 330 × 213 dialog units.
    resize(578, 373);

    connect(add, &QPushButton::clicked, this, &CDlgDayInfo::OnAdd);
    connect(modify, &QPushButton::clicked, this, &CDlgDayInfo::OnModify);
    connect(remove, &QPushButton::clicked, this, &CDlgDayInfo::OnDelete);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &CDlgDayInfo::OnModify);

    // The titles are narrow literals holding UTF-8, which is why they go through fromUtf8 below.
    const struct {
        const char* title;
        int width;
    } columns[] = {{"월", 30}, {"일", 30}, {"파란색", 60}, {"양/음력", 60}, {"이름", 150}, {"D-Day", 100}};
    // The column count grows with each insert, so every column lands behind the previous one, in
    // table order.
    for (const auto& column : columns)
        m_list->InsertColumn(m_list->GetColumnCount(), QString::fromUtf8(column.title), IListControl::AlignLeft, column.width);
    // An empty list would pass for a book without anniversaries.
    if (!FillDayInfoList(m_list))
        ShowMessage(DayInfoReadFailureText(), Mb::Ok | Mb::IconWarning);
    // The stored widths can only be applied once the columns exist. Widening comes last, so that
    // it works on the loaded width and the filled rows.
    m_list->LoadSaveColumnWidths(true, QStringLiteral("DayInfo"));
    m_list->WidenToContents(kDDayColumn);
}

void CDlgDayInfo::OnAdd()
{
    CDlgDayInfoAdd dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The record goes to the book before the list, so a failed insert never adds a row of its own.
    if (!InsertDayInfo(dialog.m_row)) {
        ShowMessage(BookFailureText(QStringLiteral("기념일을 저장하지 못했습니다.")), Mb::Ok | Mb::IconWarning);
        // The row may be stored without its key being known: show what the book holds, or keep
        // what the list showed when that cannot be read either.
        if (!FillDayInfoList(m_list))
            ShowMessage(DayInfoReadFailureText(), Mb::Ok | Mb::IconWarning);
        return;
    }
    // The new row is appended without reading the book again. The current time is passed along for
    // the days left.
    SetDayInfoItem(*m_list, m_list->InsertItem(m_list->GetItemCount(), QString()), dialog.m_row, Clock::Now());
    m_list->WidenToContents(kDDayColumn);
}

void CDlgDayInfo::OnModify()
{
    const int item = m_list->GetSelectedItem();
    if (item < 0)
        return;
    // The record must be in m_row before exec(), because the dialog copies it into its controls
    // when it is first shown.
    CDlgDayInfoAdd dialog(this);
    bool read = false;
    // The read flag separates a failed read, which is told, from a record that no longer exists,
    // which ends the change silently.
    if (!GetDayInfo(static_cast<int>(m_list->GetItemData(item)), dialog.m_row, &read)) {
        if (!read)
            ShowMessage(DayInfoReadFailureText(), Mb::Ok | Mb::IconWarning);
        return;
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    // On failure the row is left alone and goes on showing the values from before the edit.
    if (!UpdateDayInfo(dialog.m_row)) {
        ShowMessage(BookFailureText(QStringLiteral("기념일을 저장하지 못했습니다.")), Mb::Ok | Mb::IconWarning);
        return;
    }
    SetDayInfoItem(*m_list, item, dialog.m_row, Clock::Now());
    // The new date may need a longer D-Day text than the old one.
    m_list->WidenToContents(kDDayColumn);
}

void CDlgDayInfo::OnDelete()
{
    const int item = m_list->GetSelectedItem();
    // The name from the row goes into the question, so the user sees which anniversary would go.
    // Without a selection nothing is asked.
    if (item < 0 || !ConfirmDelete(m_list->GetItemText(item, kNameColumn)))
        return;
    if (!DeleteDayInfo(static_cast<int>(m_list->GetItemData(item)))) {
        ShowMessage(BookFailureText(QStringLiteral("기념일을 삭제하지 못했습니다.")), Mb::Ok | Mb::IconWarning);
        return;
    }
    // Removed only after the book has deleted the record; the key goes with the row.
    m_list->DeleteItem(item);
}
