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

    m_edit = new QLineEdit(m_strText, this);
    m_edit->setObjectName(QStringLiteral("textEdit"));
    KeepOneLine(m_edit);
    m_edit->setProperty("controlId", 1026);

    auto* ok = new QPushButton(QStringLiteral("확인"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("취소"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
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
    if (text.isEmpty()) {
        ShowMessage(QStringLiteral("값이 없습니다."), Mb::Ok);
        return;
    }
    m_strText = text;
    QDialog::accept();
}
