#pragma once
#include "store/DayInfoStore.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

// Edits one anniversary: month, day, the blue flag, solar or lunar, and the name. A month outside
// 0..12 or a day outside 0..31 keeps the dialog open without a word.
class CDlgDayInfoAdd : public QDialog
{
    Q_OBJECT
public:
    explicit CDlgDayInfoAdd(QWidget* parent = nullptr);

    // A new row (key -1, flagged, solar) until the caller puts a stored one here; after OK it
    // holds the values typed.
    _tagDayInfoRow m_row;

    // Whether the month and day may be stored.
    static bool InRange(int month, int day);

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();

    QLineEdit* m_editMonth;
    QLineEdit* m_editDay;
    QCheckBox* m_checkHoli;
    QCheckBox* m_checkLunar;
    QLineEdit* m_editName;
    bool m_bInitialised = false;
};
