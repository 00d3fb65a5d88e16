/*
 * Lists stored memos, shows the selected one for editing and exports the listed ones. Refresh
 * fills the list from the period edits and a search text; selecting a row makes OnItemChanged read
 * that memo into the edits and note its key and row. OnChange writes the edits back under the
 * noted key, while OnDelete goes by the row selected in the list. m_bReady is off while code
 * refills the list or removes a row, so that the selection changes this causes load nothing. A
 * text change enables the change button, so code that fills the edits disables it afterwards.
 */
#include "book/ui/CDlgMemoAdmin.h"

#include "book/MemoExport.h"
#include "book/ui/CDlgMemo.h"
#include "controls/CDbListCtrl.h"
#include "controls/CDlgInput.h"
#include "controls/ListHelpers.h"
#include "controls/PeriodEdits.h"
#include "controls/Widgets.h"
#include "output/CListExport.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "store/BookErrors.h"
#include "store/MemoStore.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Also the least width of the title column, and its width until the first show.
constexpr int kDateColumnWidth = 70;
// The list's width beyond its two columns: room for the scroll bar.
constexpr int kListMargin = 30;
}

CDlgMemoAdmin::CDlgMemoAdmin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("memoAdminDialog"));
    setWindowTitle(QStringLiteral("메모 관리"));

    // A refresh from the period group passes an empty search and so drops an earlier search text.
    const PeriodGroup period = NewPeriodGroup(this, QStringLiteral("기간설정"), this, [this] { Refresh(QString()); });
    m_editStart = period.start;
    m_editEnd = period.end;

    auto* search = NewButton(this, QStringLiteral("searchButton"), QStringLiteral("검색(제목,내용)"));
    auto* remove = NewButton(this, QStringLiteral("deleteButton"), QStringLiteral("삭     제"));

    auto* exportBox = new QGroupBox(this);
    exportBox->setObjectName(QStringLiteral("exportGroup"));
    m_radioOneFile = NewRadio(exportBox, QStringLiteral("oneFileRadio"), QStringLiteral("하나의 파일로"));
    m_radioPerMemo = NewRadio(exportBox, QStringLiteral("perMemoRadio"), QStringLiteral("날자별로"));
    auto* exportButton = NewButton(exportBox, QStringLiteral("exportButton"), QStringLiteral("메모 내보내기"));
    exportButton->setMinimumHeight(38);
    auto* exportLayout = new QGridLayout(exportBox);
    exportLayout->addWidget(m_radioOneFile, 0, 0);
    exportLayout->addWidget(m_radioPerMemo, 1, 0);
    exportLayout->addWidget(exportButton, 0, 1, 2, 1);

    m_listMemo = new CDbListCtrl(this);
    m_listMemo->setObjectName(QStringLiteral("memoList"));
    m_listMemo->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listMemo->SetGridLines(true);

    auto* memoBox = new QGroupBox(this);
    memoBox->setObjectName(QStringLiteral("memoGroup"));
    m_editTitle = NewEdit(memoBox, QStringLiteral("titleEdit"), CDlgMemo::kMaxTitle);
    m_editText = new QPlainTextEdit(memoBox);
    m_editText->setObjectName(QStringLiteral("textEdit"));
    m_editText->setTabChangesFocus(true);
    m_buttonChange = NewButton(memoBox, QStringLiteral("changeButton"), QStringLiteral("수정"));
    auto* memoLayout = new QGridLayout(memoBox);
    memoLayout->addWidget(NewLabel(memoBox, QStringLiteral("titleLabel"), QStringLiteral("제목 : ")), 0, 0);
    memoLayout->addWidget(m_editTitle, 0, 1);
    memoLayout->addWidget(m_editText, 1, 0, 1, 2);
    memoLayout->addWidget(m_buttonChange, 2, 1, Qt::AlignRight);
    memoLayout->setColumnStretch(1, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(period.box);
    auto* commands = new QHBoxLayout;
    commands->addWidget(search);
    commands->addWidget(remove);
    left->addLayout(commands);
    left->addWidget(exportBox);
    left->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(m_listMemo, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(memoBox, 1);
    // The template's 381 × 259 dialog units.
    resize(667, 453);

    connect(search, &QPushButton::clicked, this, &CDlgMemoAdmin::OnSearch);
    connect(remove, &QPushButton::clicked, this, &CDlgMemoAdmin::OnDelete);
    connect(exportButton, &QPushButton::clicked, this, &CDlgMemoAdmin::OnExport);
    connect(m_buttonChange, &QPushButton::clicked, this, &CDlgMemoAdmin::OnChange);
    // Selection changes made by code arrive here as well as those of the user, hence the m_bReady
    // test in OnItemChanged.
    connect(m_listMemo->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CDlgMemoAdmin::OnItemChanged);
    connect(m_editTitle, &QLineEdit::textChanged, this, [this] { m_buttonChange->setEnabled(true); });
    connect(m_editText, &QPlainTextEdit::textChanged, this, [this] { m_buttonChange->setEnabled(true); });

    // At least as wide as a date needs in the font shown.
    const int dateWidth = qMax(kDateColumnWidth, m_listMemo->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 16);
    m_listMemo->InsertColumn(0, QStringLiteral("날짜"), IListControl::AlignLeft, dateWidth);
    m_listMemo->InsertColumn(1, QStringLiteral("제목"), IListControl::AlignLeft, kDateColumnWidth);
    // The period goes in first, as Refresh reads it back from the two edits.
    SetAccountingPeriod(m_editStart, m_editEnd);
    Refresh(QString());
}

void CDlgMemoAdmin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The title takes the list's width once the list has its size.
    if (!m_bSized) {
        m_bSized = true;
        // With a list 400 wide and a date column of 86 the title gets 400 - 86 - 30 = 284; a list
        // of 180 would leave 64, which is raised to 70.
        const int rest = m_listMemo->width() - m_listMemo->GetColumnWidth(0) - kListMargin;
        m_listMemo->SetColumnWidth(1, qMax(rest, kDateColumnWidth));
    }
}

// Reads the list anew for the period in the edits and the search text. Only a successful fill
// drops the noted memo; a refused period or a failed read leaves the edits and the key as they
// were, so a change half typed can still be stored.
void CDlgMemoAdmin::Refresh(const QString& search)
{
    int period[6] = {};
    // A refused period keeps the list, and with it the memo shown for changing.
    if (!CheckDateRange(m_editStart, m_editEnd, period))
        return;
    m_bReady = false;
    const bool filled = FillMemoList(period[0], period[1], period[2], period[3], period[4], period[5], m_listMemo, search);
    m_bReady = true;
    // A list that could not be read keeps what it showed, and the memo shown with it.
    if (!filled) {
        ShowMessage(MemoReadFailureText(), Mb::Ok | Mb::IconWarning);
        return;
    }
    m_nSelKey = -1;
    m_nSelItem = -1;
    ClearShownMemo();
}

// Empties the edits only; the callers reset m_nSelKey and m_nSelItem themselves. The button is
// disabled last, because clearing text that was there fires textChanged, which enables it.
void CDlgMemoAdmin::ClearShownMemo()
{
    m_editTitle->clear();
    m_editText->clear();
    m_buttonChange->setEnabled(false);
}

void CDlgMemoAdmin::OnSearch()
{
    CDlgInput input(QStringLiteral("검색어를 입력하세요."), QString(), this);
    if (input.exec() == QDialog::Accepted)
        Refresh(input.m_strText);
}

// Loads the memo of the selected row. Without a selection it returns early, and the edits keep
// what they show.
void CDlgMemoAdmin::OnItemChanged()
{
    const int item = m_listMemo->GetSelectedItem();
    if (!m_bReady || item < 0)
        return;
    const int key = static_cast<int>(m_listMemo->GetItemData(item));
    QString title, text;
    bool read = false;
    if (GetMemo(key, title, text, &read) < 0) {
        if (read)
            return;
        // The edits would show another memo than the one selected, and a change would store it.
        m_nSelKey = -1;
        m_nSelItem = -1;
        ClearShownMemo();
        ShowMessage(MemoReadFailureText(), Mb::Ok | Mb::IconWarning);
        return;
    }
    // Noted only after the read succeeded, so a later change goes to the memo whose text is in the
    // edits.
    m_nSelKey = key;
    m_nSelItem = item;
    m_editTitle->setText(title);
    m_editText->setPlainText(text);
    // Filling the edits may just have enabled the button, though the user has changed nothing yet.
    m_buttonChange->setEnabled(false);
}

void CDlgMemoAdmin::OnChange()
{
    // Typing without a memo shown enables the button too.
    if (m_nSelKey < 0 || m_nSelItem < 0) {
        ShowMessage(QStringLiteral("항목이 선택되지 않았습니다.."));
        return;
    }
    if (!UpdateMemo(m_nSelKey, m_editTitle->text(), m_editText->toPlainText())) {
        ShowMessage(BookFailureText(QStringLiteral("메모를 수정하지 못했습니다.")), Mb::Ok | Mb::IconWarning);
        return;
    }
    // A sort by a column heading may have moved the row.
    m_nSelItem = FindRowByData(*m_listMemo, m_nSelKey);
    // The row is updated in place and the list is not refilled, so a memo found by a search stays
    // listed even when its new text no longer holds the search text. Only the title needs it: the
    // date cannot be changed here.
    m_listMemo->SetItemText(m_nSelItem, 1, m_editTitle->text());
    m_buttonChange->setEnabled(false);
}

// Deletes the memo of the selected row, taking its key from the row's data and not from m_nSelKey.
// The list and the edits stay as they are until the store has deleted it.
void CDlgMemoAdmin::OnDelete()
{
    const int item = m_listMemo->GetSelectedItem();
    if (item < 0)
        return;
    if (ShowMessage(m_listMemo->GetItemText(item, 1) + QStringLiteral("\n\n삭제하겠습니까?"), Mb::YesNo | Mb::IconQuestion) != Mb::IdYes)
        return;
    if (!DeleteMemo(static_cast<int>(m_listMemo->GetItemData(item)))) {
        ShowMessage(BookFailureText(QStringLiteral("메모를 삭제하지 못했습니다.")), Mb::Ok | Mb::IconWarning);
        return;
    }
    // Kept off over both the removal and the deselection: a neighbour selected in between would
    // otherwise be loaded into the cleared edits.
    m_bReady = false;
    ClearShownMemo();
    m_listMemo->DeleteItem(item);
    // The view would select a neighbour; the deleted memo leaves nothing selected.
    m_listMemo->SelectItem(-1, false);
    m_nSelKey = -1;
    m_nSelItem = -1;
    m_bReady = true;
}

void CDlgMemoAdmin::OnExport()
{
    if (m_listMemo->GetItemCount() == 0) {
        ShowMessage(QStringLiteral("메모가 없습니다."));
        return;
    }
    if (!m_radioOneFile->isChecked() && !m_radioPerMemo->isChecked()) {
        ShowMessage(QStringLiteral("저장 방식을 선택하세요."));
        return;
    }
    // Every listed memo or none: an export short of one would pass for the whole.
    QList<ExportMemo> memos;
    // Gathered before a path is asked for, so a failed read stops the export without a file
    // dialog.
    if (!ListedMemos(*m_listMemo, memos)) {
        ShowMessage(MemoReadFailureText(), Mb::Ok | Mb::IconError);
        return;
    }
    if (m_radioOneFile->isChecked())
        ExportToFile(memos);
    else
        ExportToFolder(memos);
}

void CDlgMemoAdmin::ExportToFile(const QList<ExportMemo>& memos)
{
    const QString path = FileDialogs::GetSaveFileName(QStringLiteral("다른 이름으로 저장"));
    if (path.isEmpty())
        return;
    QString failure;
    if (!ExportMemosToFile(path, memos, &failure)) {
        ShowMessage(failure, Mb::Ok | Mb::IconError);
        return;
    }
    OpenExportedFile(path);
}

void CDlgMemoAdmin::ExportToFolder(const QList<ExportMemo>& memos)
{
    const QString folder = FileDialogs::GetExistingFolder(QStringLiteral("저장할 폴더를 선택하세요"));
    if (folder.isEmpty())
        return;
    int saved = 0;
    // The export runs once, before the first message, so saved is final when the loop ends. One
    // failure does not hide the others: each gets its own message.
    for (const QString& failure : ExportMemosToFolder(folder, memos, &saved))
        ShowMessage(failure, Mb::Ok | Mb::IconError);
    // With no file written there is nothing to open, and nothing may claim a save.
    if (saved > 0)
        OpenExportedFile(folder);
}
