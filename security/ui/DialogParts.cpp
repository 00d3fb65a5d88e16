/*
 * Builds the button row and sets the fixed size for small dialogs.
 */
#include "security/ui/DialogParts.h"

#include "controls/Widgets.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace DialogParts {
QHBoxLayout* OkCancelRow(QDialog* dialog, const QString& okCaption, const QString& okName, std::function<void()> onOk)
{
    auto* ok = NewDefaultButton(dialog, okName, okCaption);
    SetControlId(ok, 1);
    auto* cancel = NewButton(dialog, QStringLiteral("cancelButton"), QStringLiteral("취소"));
    SetControlId(cancel, 2);
    // The dialog is the connection's context, so onOk is not called once it is destroyed. Nothing
    // here accepts the dialog; onOk has to do that itself.
    QObject::connect(ok, &QPushButton::clicked, dialog, std::move(onOk));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addSpacing(24);
    // The row has no parent yet; the caller adds it to the dialog's layout, which then owns it.
    return row;
}

void FixSize(QWidget* dialog, const QSize& minimum)
{
    // The larger value wins in each direction: a hint of 300 by 120 with a minimum of 280 by 150
    // gives 300 by 150. Call it after the layout is filled, since the hint depends on the
    // contents.
    dialog->resize(dialog->sizeHint().expandedTo(minimum));
    dialog->setFixedSize(dialog->size());
}
}
