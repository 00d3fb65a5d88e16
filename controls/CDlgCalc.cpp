#include "controls/CDlgCalc.h"

#include "controls/Widgets.h"
#include "store/DataHelpers.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDlgCalc::CDlgCalc(const QRect& editRect, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("calcDialog"));
    setWindowTitle(QStringLiteral("미니 계산기: 예) 1200+800-900"));

    m_formula = NewEdit(this, QStringLiteral("formulaEdit"));
    SetControlId(m_formula, 1026);

    m_resultText = NewLabel(this, QStringLiteral("resultLabel"), QStringLiteral("= 0"));
    SetControlId(m_resultText, 1118);

    auto* close = NewButton(this, QStringLiteral("closeButton"), QStringLiteral("닫기"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_formula, &QLineEdit::textChanged, this, &CDlgCalc::OnFormulaChanged);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_formula);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_resultText, 1);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    resize(320, 84);
    // Top-left at the edit's left edge, 2 pixels below its bottom edge.
    if (!editRect.isNull())
        move(editRect.left(), editRect.top() + editRect.height() + 2);
}

double CDlgCalc::Evaluate(const QString& formula)
{
    QString text = formula;
    text.remove(QLatin1Char(','));
    text.remove(QLatin1Char(' '));
    qsizetype lead = 0;
    while (lead < text.size() && text[lead] == QLatin1Char('+'))
        ++lead;
    text = text.mid(lead);

    double sum = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        // The next operator after the term's first character, so a leading sign only starts it.
        qsizetype next = start + 1;
        while (next < text.size() && text[next] != QLatin1Char('+') && text[next] != QLatin1Char('-'))
            ++next;
        sum += MoneyStrToDouble(text.mid(start, next - start));
        start = next;
    }
    return sum;
}

void CDlgCalc::OnFormulaChanged()
{
    m_dResult = Evaluate(m_formula->text());
    m_resultText->setText(QStringLiteral("= ") + FormatMoney(m_dResult));
    m_bError = false;
}

void CDlgCalc::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
