/*
 * Lists scheduled transactions and books them, in a form chosen by the two constructor flags.
 * FillList loads the list and m_arrDatas together, and row n of one belongs to row n of the other,
 * so deletes, moves and one-time edits must touch both. A row's item data is the schedule's key,
 * which the handlers hand to the store, while its due date and amount are read back from the cell
 * texts. A one-time edit in the due form lives only in m_arrDatas and the row until OnEnterDue
 * books the entries. OfferDueSchedules opens the due form and keeps it to one at a time through
 * s_dueList.
 */
#include "book/ui/CDlgAutoTrans.h"

#include "book/AutoEntry.h"
#include "book/ui/CDlgAddInput.h"
#include "book/ui/CDlgAutoManager.h"
#include "controls/CDbListCtrl.h"
#include "controls/ListHelpers.h"
#include "controls/Widgets.h"
#include "platform/MessageBox.h"
#include "store/AutoStore.h"
#include "store/BookErrors.h"
#include "store/DataHelpers.h"
#include "store/PackedText.h"
#include "store/tagTransfer.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// These numbers serve both to insert the columns and to read cells back: ListedDue parses
// ColumnNext and the amount checks parse ColumnAmount. A reordered column has to be reordered here
// too.
enum Column { ColumnKind = 0, ColumnTitle = 1, ColumnAmount = 2, ColumnNext = 3, ColumnPeriod = 4 };

// A QPointer turns null by itself when the dialog is destroyed, so OfferDueSchedules can keep its
// dialog on the stack and need not reset this on the way out.
QPointer<CDlgAutoTrans> s_dueList;

// The frequent-transaction editor in schedule mode on a template; the edited text, or none when
// cancelled.
bool EditTemplateOnce(QWidget* parent, int type, const _tagTransfer& transfer, const QString& title, QString& packedText)
{
    CDlgAddInput editor(type, transfer, false, parent);
    editor.m_bSchedule = true;
    editor.m_strTitle = title;
    // packedText is written only after OK, so a cancel leaves the caller's text as it was.
    if (editor.exec() != QDialog::Accepted)
        return false;
    packedText = editor.m_strDatas;
    return true;
}

// Reads the amount from the packed text rather than from a cell, so the callers get the figure
// just edited.
double AmountOf(const QString& packedText)
{
    _tagTransfer transfer;
    UnpackTransText(packedText, transfer);
    return transfer.money;
}
}

CDlgAutoTrans::CDlgAutoTrans(bool todayInput, bool instalment, QWidget* parent)
    : QDialog(parent), m_bInstalment(instalment), m_bTodayInput(todayInput)
{
    setObjectName(QStringLiteral("autoTransDialog"));
    setWindowTitle(QStringLiteral("예약 거래 관리"));

    m_list = new CDbListCtrl(this);
    m_list->setObjectName(QStringLiteral("autoList"));
    SetControlId(m_list, 1027);
    m_buttonAdd = NewButton(this, QStringLiteral("addButton"), QStringLiteral("추 가"));
    m_buttonEdit = NewButton(this, QStringLiteral("editButton"), QStringLiteral("수 정"));
    m_buttonDelete = NewButton(this, QStringLiteral("deleteButton"), QStringLiteral("삭 제"));
    m_buttonEnter = NewButton(this, QStringLiteral("enterButton"), QStringLiteral("일괄 거래 입력"));
    m_buttonUp = NewButton(this, QStringLiteral("upButton"), QStringLiteral("↑"));
    m_buttonDown = NewButton(this, QStringLiteral("downButton"), QStringLiteral("↓"));
    QPushButton* close = NewButton(this, QStringLiteral("closeButton"), QStringLiteral("닫 기"));
    // Stays hidden until OnInitDialog shows it for the due and recurring forms; the instalment
    // form never does.
    m_buttonEnter->hide();

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_buttonAdd, m_buttonEdit, m_buttonDelete, m_buttonEnter, m_buttonUp, m_buttonDown})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    // The template's 399 × 228 dialog units.
    resize(698, 399);

    connect(m_buttonAdd, &QPushButton::clicked, this, &CDlgAutoTrans::OnAdd);
    connect(m_buttonEdit, &QPushButton::clicked, this, &CDlgAutoTrans::OnEdit);
    connect(m_buttonDelete, &QPushButton::clicked, this, &CDlgAutoTrans::OnDelete);
    connect(m_buttonUp, &QPushButton::clicked, this, [this] { OnMove(true); });
    connect(m_buttonDown, &QPushButton::clicked, this, [this] { OnMove(false); });
    // The same button books every ticked row in the due form but only the selected row in the
    // recurring form.
    connect(m_buttonEnter, &QPushButton::clicked, this, [this] { m_bTodayInput ? OnEnterDue() : OnEnterToday(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The instalment form hides its edit button, so a double click must not open the editor there
    // either.
    connect(m_list, &CDbListCtrl::doubleClicked, this, [this] {
        if (!m_bInstalment)
            OnEdit();
    });
}

bool CDlgAutoTrans::OfferDueSchedules(QWidget* parent)
{
    // exec() below runs its own event loop, so this function can be called again while the list is
    // still open.
    if (s_dueList)
        return false;
    // With no list control the call only collects the texts of what is due, which tells whether a
    // dialog is worth opening. The dialog then reads the schedules again for itself in FillList.
    QStringList due;
    if (!FillAutoList(false, nullptr, true, &due)) {
        // Schedules may well be due: the person hears that they could not be looked at.
        ShowMessage(ScheduleReadFailureText(), Mb::Ok | Mb::IconWarning);
        return false;
    }
    if (due.isEmpty())
        return false;
    CDlgAutoTrans dialog(true, false, parent);
    // Set before exec(), because CloseDueSchedules can only be called from inside that loop and
    // must find the dialog.
    s_dueList = &dialog;
    dialog.exec();
    return true;
}

void CDlgAutoTrans::CloseDueSchedules()
{
    // reject() ends the exec() in OfferDueSchedules, which still returns true because the list was
    // shown.
    if (s_dueList)
        s_dueList->reject();
}

void CDlgAutoTrans::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show event comes each time the dialog is shown again; without the flag the columns would
    // be inserted twice.
    if (!m_bInitialised) {
        m_bInitialised = true;
        OnInitDialog();
    }
}

void CDlgAutoTrans::OnInitDialog()
{
    m_list->InsertColumn(ColumnKind, QStringLiteral("*"), IListControl::AlignLeft, 70);
    m_list->InsertColumn(ColumnTitle, QStringLiteral("제목"), IListControl::AlignLeft, 120);
    m_list->InsertColumn(ColumnAmount, QStringLiteral("금액"), IListControl::AlignRight, 80);
    m_list->InsertColumn(ColumnNext, QStringLiteral("다음 거래일"), IListControl::AlignLeft, 80);
    m_list->InsertColumn(ColumnPeriod, QStringLiteral("거래 주기"), IListControl::AlignLeft, 130);
    m_list->SetGridLines(true);

    if (m_bInstalment)
        setWindowTitle(QStringLiteral("할부 거래 내역"));
    // The due form is tested before the instalment form, so its layout wins if both flags are set.
    if (m_bTodayInput) {
        m_list->SetCheckBoxes(true);
        FillList();
        m_buttonAdd->hide();
        m_buttonDelete->hide();
        m_buttonEdit->setText(QStringLiteral("거래 수정(1회)"));
        setWindowTitle(QStringLiteral("오늘의 예약 거래를 입력합니다. "));
        // A template amount of 1 asks to be looked at before it is entered.
        for (int row = 0; row < m_list->GetItemCount(); ++row)
            m_list->SetCheck(row, !IsPlaceholderAmount(m_list->GetItemText(row, ColumnAmount)));
        m_buttonEnter->show();
        m_buttonUp->hide();
        m_buttonDown->hide();
    } else if (m_bInstalment) {
        m_buttonAdd->hide();
        m_buttonEdit->hide();
        FillList();
    } else {
        m_buttonEnter->setText(QStringLiteral("오늘 날짜로 입력"));
        m_buttonEnter->show();
        FillList();
    }
    m_list->LoadSaveColumnWidths(true, QStringLiteral("AutoTrans"));
    // Sorting stays off because the row number is the index into m_arrDatas and the row order is
    // what SetAutoOrder stores.
    m_list->SetSortEnabled(false);
}

void CDlgAutoTrans::FillList()
{
    // Collected in a local first, so m_arrDatas changes only together with the list. A successful
    // refill also discards the previous texts.
    QStringList texts;
    // A list that could not be read keeps what it showed, its texts with it.
    if (!FillAutoList(m_bInstalment, m_list, m_bTodayInput, &texts)) {
        ShowMessage(ScheduleReadFailureText(), Mb::Ok | Mb::IconWarning);
        return;
    }
    m_arrDatas = texts;
}

// Gives an invalid QDate when the cell holds no readable date; the callers pass it on unchecked to
// the booking functions.
QDate CDlgAutoTrans::ListedDue(int row) const
{
    int year = 0, month = 0, day = 0;
    if (!StringToDate(m_list->GetItemText(row, ColumnNext), &year, &month, &day))
        return QDate();
    return QDate(year, month, day);
}

void CDlgAutoTrans::OnAdd()
{
    CDlgAutoManager editor(-1, this);
    if (editor.exec() == QDialog::Accepted)
        FillList();
}

void CDlgAutoTrans::OnEdit()
{
    const int row = m_list->GetSelectedItem();
    if (row < 0) {
        ShowMessage(QStringLiteral("먼저 선택하세요.."));
        return;
    }
    // In the due form the button changes this one entry instead of the schedule itself.
    if (m_bTodayInput) {
        OnEditOnce(row);
        return;
    }
    CDlgAutoManager editor(static_cast<int>(m_list->GetItemData(row)), this);
    if (editor.exec() != QDialog::Accepted)
        return;
    FillList();
    SelectListRow(*m_list, row, true);
}

void CDlgAutoTrans::OnEditOnce(int row)
{
    _tagAuto schedule;
    _tagTransfer transfer;
    bool found = false;
    // Two outcomes are kept apart: a false result is a failed read and is told, while found left
    // false means the schedule is gone and the edit ends silently.
    if (!GetAuto(static_cast<int>(m_list->GetItemData(row)), schedule, nullptr, &found)) {
        ShowMessage(ScheduleReadFailureText(), Mb::Ok | Mb::IconWarning);
        return;
    }
    if (!found || !UnpackTransText(schedule.datas, transfer))
        return;
    // The row's own text is unpacked over the stored template, so a second edit starts from the
    // first. If the template holds 1 and the row was edited to 50000, the editor opens with 50000.
    const QString current = m_arrDatas.value(row);
    UnpackTransText(current, transfer);
    QString edited;
    if (!EditTemplateOnce(this, schedule.type, transfer, PackedTextTitle(current), edited))
        return;
    // This entry only: the stored schedule keeps its template.
    if (row < m_arrDatas.size())
        m_arrDatas[row] = edited;
    m_list->SetItemText(row, ColumnAmount, FormatMoney(AmountOf(edited)));
    // A row with the placeholder amount starts unticked; once edited it is meant to be entered.
    m_list->SetCheck(row, true);
}

void CDlgAutoTrans::OnDelete()
{
    const int row = m_list->GetSelectedItem();
    if (row < 0) {
        ShowMessage(QStringLiteral("먼저 선택하세요.."));
        return;
    }
    if (ShowMessage(QStringLiteral("정말로 삭제하겠습니까?"), Mb::YesNo | Mb::IconQuestion) != Mb::IdYes)
        return;
    if (!DeleteAuto(static_cast<int>(m_list->GetItemData(row)))) {
        ShowMessage(BookFailureText(m_bInstalment ? QStringLiteral("할부 거래를 삭제하지 못했습니다.") : QStringLiteral("예약 거래를 삭제하지 못했습니다.")),
                    Mb::Ok | Mb::IconWarning);
        // The list shows what the book holds, the row still selected.
        FillList();
        // The refilled list may be shorter, so the row is held to the last one: with row 4
        // selected and 4 rows left, row 3 is selected. An empty list gives -1.
        SelectListRow(*m_list, std::min(row, m_list->GetItemCount() - 1), true);
        return;
    }
    // After a successful delete the row and its text are removed at the same index, without a new
    // read, so later rows still match their texts.
    m_list->DeleteItem(row);
    if (row < m_arrDatas.size())
        m_arrDatas.removeAt(row);
    // Selects the row above the deleted one: deleting row 3 selects row 2, and deleting row 0
    // selects the new row 0.
    SelectListRow(*m_list, row > 0 ? row - 1 : 0, true);
}

void CDlgAutoTrans::OnMove(bool up)
{
    const int row = m_list->GetSelectedItem();
    // When no row was moved there is nothing to swap or store.
    if (!MoveListRow(*m_list, up))
        return;
    // Worked out from the row number taken before the move: row 2 moved up is now row 1. The texts
    // are swapped the same way to stay beside their rows.
    const int moved = up ? row - 1 : row + 1;
    if (row < m_arrDatas.size() && moved < m_arrDatas.size())
        m_arrDatas.swapItemsAt(row, moved);
    if (SetAutoOrder(*m_list))
        return;
    ShowMessage(BookFailureText(m_bInstalment ? QStringLiteral("할부 거래의 순서를 저장하지 못했습니다.") : QStringLiteral("예약 거래의 순서를 저장하지 못했습니다.")),
                Mb::Ok | Mb::IconWarning);
    // The list shows the order the book holds, the schedule that was moved still selected.
    const qint64 key = m_list->GetItemData(moved);
    FillList();
    // The refill can put the schedule back at another row, so it is found by the key taken
    // beforehand and not by its row number.
    SelectListRow(*m_list, FindRowByData(*m_list, key), true);
}

void CDlgAutoTrans::OnEnterDue()
{
    // Every row goes into the entries, unticked ones too, with its tick alongside; BookDueEntries
    // receives the whole list.
    QList<DueEntry> entries;
    bool needsAmount = false;
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
        const bool ticked = m_list->GetCheck(row);
        // Only ticked rows count here, so an unticked row with a placeholder amount does not raise
        // the question.
        needsAmount = needsAmount || (ticked && NeedsAmount(m_list->GetItemText(row, ColumnAmount)));
        entries.append({static_cast<int>(m_list->GetItemData(row)), ListedDue(row), m_arrDatas.value(row), ticked});
    }
    if (needsAmount
        && ShowMessage(QStringLiteral("금액이 1인 거래가 있어서 금액수정을 권유합니다.\n\n그래도 계속 입력하고 나중에 수정할 수 있습니다.\n\n입력하겠습니까?"),
                       Mb::YesNo | Mb::IconQuestion)
            != Mb::IdYes)
        return;
    const DueBooking booking = BookDueEntries(entries);
    // With nothing ticked the dialog stays open, so the user can still tick rows.
    if (booking.ticked == 0)
        return;
    if (const QString failed = DueBookingFailureText(booking); !failed.isEmpty())
        ShowMessage(failed, Mb::Ok | Mb::IconWarning);
    // accept() is overridden to do nothing, so the form has to close through done(). It closes
    // after a reported failure as well.
    done(QDialog::Accepted);
}

void CDlgAutoTrans::OnEnterToday()
{
    const int row = m_list->GetSelectedItem();
    if (row < 0) {
        ShowMessage(QStringLiteral("먼저 선택하여야 합니다."));
        return;
    }
    const int key = static_cast<int>(m_list->GetItemData(row));
    _tagAuto schedule;
    bool found = false;
    if (!GetAuto(key, schedule, nullptr, &found)) {
        ShowMessage(BookFailureText(QStringLiteral("입력에 실패하였습니다. ")));
        return;
    }
    if (!found)
        return;
    QString packed = schedule.datas;
    // A placeholder amount has to be edited before booking, and a cancel abandons the entry. The
    // edited text goes only into packed; the stored template is not changed here.
    if (NeedsAmount(m_list->GetItemText(row, ColumnAmount))) {
        _tagTransfer transfer;
        UnpackTransText(packed, transfer);
        if (!EditTemplateOnce(this, schedule.type, transfer, PackedTextTitle(packed), packed))
            return;
    }
    // The amount comes from packed, so the question shows an amount edited just now and not the
    // one in the list.
    const QString question = QStringLiteral("%1 %2  거래를\n\n오늘 날짜로 입력하겠습니까?").arg(m_list->GetItemText(row, ColumnTitle), FormatMoney(AmountOf(packed)));
    if (ShowMessage(question, Mb::YesNo | Mb::IconQuestion) != Mb::IdYes)
        return;
    // The due date shown in the row goes along with the key. A specific error text is shown when
    // there is one, otherwise the general failure text.
    if (QString error; !BookScheduleToday(key, ListedDue(row), packed, &error))
        ShowMessage(error.isEmpty() ? BookFailureText(QStringLiteral("입력에 실패하였습니다. ")) : error);
    // Done after a failed booking too, so the list shows what the book holds now.
    FillList();
    emit transactionEntered();
    SelectListRow(*m_list, row, true);
}
