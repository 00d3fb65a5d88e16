#include "security/ui/DialogParts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace DialogParts {
QLabel* RightLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit* Edit(QWidget* parent, const QString& name, int controlId, bool password)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setProperty("controlId", controlId);
    if (password)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QHBoxLayout* OkCancelRow(QDialog* dialog, const QString& okCaption, const QString& okName, std::function<void()> onOk)
{
    auto* ok = new QPushButton(okCaption, dialog);
    ok->setObjectName(okName);
    ok->setProperty("controlId", 1);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("취소"), dialog);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setProperty("controlId", 2);
    cancel->setAutoDefault(false);
    QObject::connect(ok, &QPushButton::clicked, dialog, std::move(onOk));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addSpacing(24);
    return row;
}

void FixSize(QWidget* dialog, const QSize& minimum)
{
    dialog->resize(dialog->sizeHint().expandedTo(minimum));
    dialog->setFixedSize(dialog->size());
}
}
