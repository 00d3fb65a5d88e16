#include "controls/CDlgCalc.h"

#include "controls/Widgets.h"
#include "platform/Decimal.h"
#include "store/DataHelpers.h"
#include "store/DbText.h"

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

namespace {
// Digits with at most one decimal point, at least one digit.
bool IsNumber(QStringView text)
{
    bool digit = false;
    bool point = false;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digit = true;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

bool IsSign(QChar c)
{
    return c == QLatin1Char('+') || c == QLatin1Char('-');
}
}

std::optional<double> CDlgCalc::Evaluate(const QString& formula)
{
    QString text = formula;
    text.remove(QLatin1Char(','));
    text.remove(QLatin1Char(' '));
    qsizetype lead = 0;
    while (lead < text.size() && text[lead] == QLatin1Char('+'))
        ++lead;
    text = text.mid(lead);

    // Summed exactly in decimal, so that what is shown is the sum of the terms as typed.
    Decimal sum;
    qsizetype pos = 0;
    while (pos < text.size()) {
        // The operator before the term (none before the first), then one sign of its own, as
        // in "5+-3"; any further operator leaves an empty term.
        const int signs = pos == 0 ? 1 : 2;
        bool negative = false;
        for (int i = 0; i < signs && pos < text.size() && IsSign(text[pos]); ++i, ++pos)
            negative ^= text[pos] == QLatin1Char('-');
        qsizetype end = pos;
        while (end < text.size() && !IsSign(text[end]))
            ++end;
        const QStringView number = QStringView(text).mid(pos, end - pos);
        if (!IsNumber(number))
            return std::nullopt;
        // Each term is an amount the book keeps, and so is the sum.
        const std::optional<Decimal> term = Decimal::Parse(number);
        if (!term || !KeepsAmount(*term))
            return std::nullopt;
        sum = sum.Plus(negative ? term->Negated() : *term);
        pos = end;
    }
    if (!KeepsAmount(sum))
        return std::nullopt;
    return sum.ToDouble();
}

void CDlgCalc::OnFormulaChanged()
{
    const std::optional<double> sum = Evaluate(m_formula->text());
    m_bError = !sum;
    m_dResult = sum.value_or(0);
    // The sum as it goes into the amount: every decimal, whatever the two-decimal option shows.
    m_resultText->setText(m_bError ? QStringLiteral("= 계산할 수 없는 식입니다.") : QStringLiteral("= ") + FormatMoney(m_dResult, true));
}

void CDlgCalc::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
