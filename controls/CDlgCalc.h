#pragma once
#include <QDialog>
#include <QRect>
#include <optional>

class QLabel;
class QLineEdit;

// The mini adding machine of the amount edit: a formula of additions and subtractions,
// its sum shown below it; Enter takes the sum, "닫기" cancels.
class CDlgCalc : public QDialog
{
    Q_OBJECT
public:
    // editRect: the opening edit in screen coordinates; the dialog opens just below it.
    explicit CDlgCalc(const QRect& editRect, QWidget* parent = nullptr);

    // The sum of the formula's signed terms; "," and blanks are ignored, leading "+" trimmed, an
    // empty formula is 0. Nothing when a term is empty or holds anything but a number, or when a
    // term or the sum is not an amount the book keeps as written (KeepsAmount: 15 digits, 4
    // decimals).
    static std::optional<double> Evaluate(const QString& formula);

    double m_dResult = 0;
    bool m_bError = false;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnFormulaChanged();

    QLineEdit* m_formula;
    QLabel* m_resultText;
};
