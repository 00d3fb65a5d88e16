/*
 * Asks for one line of text, starting from the caller's preset. OK goes through the overridden
 * accept, which either keeps the dialog open or stores the text and closes it.
 */
#include "controls/CDlgInput.h"

#include "controls/Widgets.h"
#include "platform/MessageBox.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDlgInput::CDlgInput(const QString& caption, const QString& text, QWidget* parent)
    : QDialog(parent), m_strText(text), m_strCaption(caption)
{
    setObjectName(QStringLiteral("inputDialog"));
    setWindowTitle(m_strCaption);

    m_edit = NewEdit(this, QStringLiteral("textEdit"));
    m_edit->setText(m_strText);
    SetControlId(m_edit, 1026);

    auto* ok = NewDefaultButton(this, QStringLiteral("okButton"), QStringLiteral("확인"));
    auto* cancel = NewDialogButton(this, QStringLiteral("cancelButton"), QStringLiteral("취소"));
    connect(ok, &QPushButton::clicked, this, &CDlgInput::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    resize(320, layout->sizeHint().height());
    // A dialog with a parent opens centred on it.
}

void CDlgInput::accept()
{
    const QString text = m_edit->text();
    // Tests for no characters at all; a text of blanks passes.
    if (text.isEmpty()) {
        ShowMessage(QStringLiteral("값이 없습니다."), Mb::Ok);
        return;
    }
    // Written just before closing, so after a cancel or a refused OK m_strText still holds the
    // preset text.
    m_strText = text;
    QDialog::accept();
}
