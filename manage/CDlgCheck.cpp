#include "manage/CDlgCheck.h"

#include "controls/ComboBoxControl.h"
#include "controls/ListHelpers.h"
#include "controls/Widgets.h"
#include "platform/MessageBox.h"
#include "store/AccountStore.h"
#include "store/BookErrors.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CDlgCheck::CDlgCheck(int accountKey, QWidget* parent)
    : QDialog(parent), m_combo(NewCombo(this, QStringLiteral("bankCombo"))), m_nKey(accountKey)
{
    setObjectName(QStringLiteral("checkLinkDialog"));
    setWindowTitle(QStringLiteral("체크카드 연결계좌 설정"));

    QLabel* note = NewLabel(this, QStringLiteral("noteLabel"), QStringLiteral("체크카드의 결제계좌는 \"통장\"타입의 계정이 있어야 합니다."));
    note->setWordWrap(true);
    QPushButton* ok = NewDefaultButton(this, QStringLiteral("okButton"), QStringLiteral("확인"));
    QPushButton* cancel = NewButton(this, QStringLiteral("cancelButton"), QStringLiteral("취소"));
    connect(ok, &QPushButton::clicked, this, &CDlgCheck::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(m_combo);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // The template's 230 × 70 dialog units.
    resize(402, 122);

    // Opened without the bank accounts or the link, OK would store "no link" over the link: the
    // dialog closes as it opens.
    ComboBoxControl combo(m_combo);
    if (FillBankAccountCombo(&combo) < 0) {
        // The account read has named its failure.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    bool read = false;
    const int linked = GetCheckLink(m_nKey, &read);
    if (!read) {
        ShowMessage(BookFailureText(QStringLiteral("연결계좌를 읽지 못했습니다.")), Mb::Ok | Mb::IconWarning);
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    // A link to no bank account (none, or one deleted since) selects nothing.
    if (!SelectComboByData(combo, linked))
        m_combo->setCurrentIndex(-1);
}

void CDlgCheck::accept()
{
    const int index = m_combo->currentIndex();
    const int linked = index < 0 ? -1 : m_combo->itemData(index).toInt();
    if (!SetCheckLink(m_nKey, linked)) {
        ShowMessage(BookFailureText(QStringLiteral("연결계좌를 저장하지 못했습니다.")), Mb::Ok | Mb::IconWarning);
        return;
    }
    QDialog::accept();
}
