/*
 * Shows the memo of one day for typing and writes it back to the store. The first show event takes
 * the day from the date members, looks the memo up by that date and fills the edits, so the caller
 * has to set the date before the dialog appears. OK saves by date, whether or not a memo existed;
 * delete works on the key that the lookup returned. Both end in an accepted dialog, so an accepted
 * result can also mean that the memo is gone.
 */
#include "book/ui/CDlgMemo.h"

#include "controls/Widgets.h"
#include "platform/MessageBox.h"
#include "store/BookErrors.h"
#include "store/MemoStore.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

CDlgMemo::CDlgMemo(bool bAllowDelete, QWidget* parent) : QDialog(parent), m_bAllowDelete(bAllowDelete)
{
    setObjectName(QStringLiteral("memoDialog"));
    setWindowTitle(QStringLiteral("메모 입력"));

    m_labelDate = NewLabel(this, QStringLiteral("dateLabel"), QString());
    m_editTitle = NewEdit(this, QStringLiteral("titleEdit"), kMaxTitle);
    m_editText = new QPlainTextEdit(this);
    m_editText->setObjectName(QStringLiteral("textEdit"));
    m_editText->setTabChangesFocus(true);
    m_buttonDelete = NewButton(this, QStringLiteral("deleteButton"), QStringLiteral("삭제"));
    m_buttonDelete->hide();
    auto* ok = NewDefaultButton(this, QStringLiteral("okButton"), QStringLiteral("확인"));
    auto* cancel = NewButton(this, QStringLiteral("cancelButton"), QStringLiteral("취소"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_labelDate, 0, 0, 1, 2);
    layout->addWidget(NewLabel(this, QStringLiteral("titleLabel"), QStringLiteral("제 목:")), 1, 0);
    layout->addWidget(m_editTitle, 1, 1);
    layout->addWidget(m_editText, 2, 0, 1, 2);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_buttonDelete);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 3, 0, 1, 2);
    // The template's 371 × 281 dialog units.
    resize(650, 490);

    connect(m_buttonDelete, &QPushButton::clicked, this, &CDlgMemo::OnDelete);
    connect(ok, &QPushButton::clicked, this, &CDlgMemo::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CDlgMemo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show loads; a later one would put the stored text over what was typed.
    if (!m_bInitialised) {
        m_bInitialised = true;
        OnInitDialog();
    }
}

void CDlgMemo::OnInitDialog()
{
    m_labelDate->setText(QStringLiteral("%1년 %2월 %3일 메모").arg(m_nYear).arg(m_nMonth).arg(m_nDay));
    QString title, text;
    bool read = false;
    m_nMemoKey = GetMemoByDate(m_nYear, m_nMonth, m_nDay, title, text, &read);
    if (!read) {
        // Empty fields would stand for the day's memo, and OK would write them over it.
        ShowMessage(MemoReadFailureText(), Mb::Ok | Mb::IconWarning);
        // This runs inside the show event, before a modal exec has entered its event loop. The
        // queued call closes the dialog once that loop runs; a direct reject would come too early
        // to end it.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    if (m_nMemoKey >= 0) {
        m_editTitle->setText(title);
        m_editText->setPlainText(text);
        m_buttonDelete->setVisible(m_bAllowDelete);
    }
    m_editTitle->setFocus();
}

void CDlgMemo::accept()
{
    if (!SaveMemo(m_nYear, m_nMonth, m_nDay, m_editTitle->text(), m_editText->toPlainText())) {
        ShowMessage(BookFailureText(QStringLiteral("메모를 저장하지 못했습니다.")), Mb::Ok | Mb::IconWarning);
        return;
    }
    QDialog::accept();
}

void CDlgMemo::OnDelete()
{
    if (m_nMemoKey < 0)
        return;
    if (ShowMessage(QStringLiteral("정말로 삭제하겠습니까?"), Mb::YesNo | Mb::IconQuestion) != Mb::IdYes)
        return;
    if (!DeleteMemo(m_nMemoKey)) {
        ShowMessage(BookFailureText(QStringLiteral("메모를 삭제하지 못했습니다.")), Mb::Ok | Mb::IconWarning);
        return;
    }
    // The base accept, not the one of this class: that would save the edits and so store the
    // deleted memo again.
    QDialog::accept();
}
