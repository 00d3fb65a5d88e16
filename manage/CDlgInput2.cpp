/*
 * Builds a small form around one minor category's values and hands the edited values back through
 * public members. The constructor copies its arguments into the members and also into the widgets,
 * which hold the working state while the dialog is open. OK runs accept(), which writes the
 * widgets back over the members; Cancel leaves them as they were passed in. The attribute list
 * depends on the category kind and carries the codes as item data, so the rest of the code never
 * relies on a row's text.
 */
#include "manage/CDlgInput2.h"

#include "controls/Widgets.h"
#include "store/CategoryStore.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDlgInput2::CDlgInput2(int kind, const QString& name, int prop, const QString& memo, QWidget* parent)
    : QDialog(parent), m_pParent(parent), m_strMemo(memo), m_strName(name), m_nProp(prop), m_nKind(kind)
{
    setObjectName(QStringLiteral("minorInputDialog"));
    switch (kind) {
    case ItemKind::Income: setWindowTitle(QStringLiteral("수입 소분류 입력")); break;
    case ItemKind::Transfer: setWindowTitle(QStringLiteral("대체거래 소분류 입력")); break;
    default: setWindowTitle(QStringLiteral("지출 소분류 이름을 입력하세요.")); break;
    }

    m_editName = NewEdit(this, QStringLiteral("nameEdit"));
    m_editName->setText(name);
    SetControlId(m_editName, 1026);

    m_comboProp = NewCombo(this, QStringLiteral("propCombo"));
    SetControlId(m_comboProp, 1006);
    for (const auto& [text, code] : AttributeEntries(kind))
        m_comboProp->addItem(text, code);
    // A new minor gets the kind's plain attribute.
    const int index = m_comboProp->findData(prop);
    // A code the list does not offer gives index -1 and falls to the first entry: for an expense,
    // -1 selects row 0, code 2, while 8 is found at row 2. For a kind without entries the combo
    // stays empty and nothing is selected.
    m_comboProp->setCurrentIndex(index >= 0 ? index : 0);

    // The keywords are kept, not edited here.
    m_editMemo = NewEdit(this, QStringLiteral("memoEdit"));
    m_editMemo->setText(memo);
    SetControlId(m_editMemo, 1093);
    m_editMemo->setPlaceholderText(QStringLiteral("항목 후보"));
    m_editMemo->hide();

    auto* ok = NewDefaultButton(this, QStringLiteral("okButton"), QStringLiteral("확인"));
    auto* cancel = NewDialogButton(this, QStringLiteral("cancelButton"), QStringLiteral("취소"));
    connect(ok, &QPushButton::clicked, this, &CDlgInput2::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* nameLabel = NewLabel(this, QStringLiteral("nameLabel"), QStringLiteral("이름"));
    nameLabel->setBuddy(m_editName);
    auto* propLabel = NewLabel(this, QStringLiteral("propLabel"), QStringLiteral("속성"));
    propLabel->setBuddy(m_comboProp);
    auto* form = new QFormLayout;
    form->addRow(nameLabel, m_editName);
    form->addRow(propLabel, m_comboProp);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_editMemo);
    layout->addLayout(buttons);
    // The height is taken once all rows are in the layout. The hidden keyword field adds nothing
    // to it.
    resize(340, layout->sizeHint().height());
}

// The first entry of each kind is also its default, because the constructor falls back to row 0;
// reordering a list changes what a new minor gets.
QList<QPair<QString, int>> CDlgInput2::AttributeEntries(int kind)
{
    switch (kind) {
    case ItemKind::Expense:
        return {{QStringLiteral("단순 지출"), 2}, {QStringLiteral("고정 지출"), 7}, {QStringLiteral("저축/투자"), 8},
                {QStringLiteral("실수 지출"), 3}, {QStringLiteral("1회성 지출"), 4}};
    case ItemKind::Income:
        return {{QStringLiteral("단순 수입"), 0}, {QStringLiteral("투자 수입"), 1}};
    case ItemKind::Transfer:
        return {{QStringLiteral("단순 이체"), 5}, {QStringLiteral("투자 이체"), 6}};
    default:
        return {};
    }
}

void CDlgInput2::accept()
{
    const QString name = m_editName->text();
    if (name.isEmpty())
        return;
    m_strName = name;
    m_strMemo = m_editMemo->text();
    // An empty combo has no current data, and toInt() on that would give 0, which is the code of a
    // real income attribute. The test turns it into -1 instead.
    m_nProp = m_comboProp->currentData().isValid() ? m_comboProp->currentData().toInt() : -1;
    QDialog::accept();
}
