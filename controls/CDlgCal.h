#pragma once
#include <QDialog>

class QCalendarWidget;
class QToolButton;

// The modal date picker. A caller may preset the date before exec(); after OK it reads it.
class CDlgCal : public QDialog
{
    Q_OBJECT
public:
    explicit CDlgCal(QWidget* parent = nullptr);

    // Today's date until the caller or the user chooses another.
    int m_nYear;
    int m_nMonth;
    int m_nDay;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnInitDialog();
    void TakeDate(const QDate& date);
    void ReadYearFirst();
    void ShowYear();

    QCalendarWidget* m_calendar;
    QToolButton* m_yearButton = nullptr;
};
