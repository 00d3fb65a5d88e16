#pragma once
#include <QLineEdit>

// The in-place editor of the calendar's year or month: digits only, Enter hands the value to the
// calendar (numberTyped, at once), Esc or losing the focus drops it.
class CCalNumberEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CCalNumberEdit(QWidget* calendar);

    // Bounds of -1 mean none.
    void SetRange(int min, int max)
    {
        m_nMin = min;
        m_nMax = max;
    }
    // 1 year, 2 month.
    void SetField(int field) { m_nField = field; }
    int Field() const { return m_nField; }

signals:
    // The value taken with Enter, within the range, for the field.
    void numberTyped(int value, int field);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void OnEnter();
    void Close();
    void ShowValue(int value);

    int m_nMin = -1;
    int m_nMax = -1;
    int m_nField = 1;
};
