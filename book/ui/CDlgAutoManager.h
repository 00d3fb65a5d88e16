#pragma once
#include "calendar/tagAuto.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

// The editor of one recurring transaction: its type, the transaction it books (edited in the
// frequent-transaction editor in schedule mode), its period (every n months on a day, every n
// days, every n weeks on a weekday), the holiday rule, the next due date and the pause.
class CDlgAutoManager : public QDialog
{
    Q_OBJECT
public:
    // key: the stored schedule, or -1 for a new one.
    explicit CDlgAutoManager(int key, QWidget* parent = nullptr);

    int m_nKey;
    // The packed text of the template as edited here; empty until the user edits it.
    QString m_strDatas;

    // Reads and checks the schedule fields and computes the next date from today. With a record,
    // its pause, type, numbers and next date; showNext writes the date into the next-date edit,
    // else the edit's date (when there is one) is the record's. Refusals are told when messages
    // is set.
    bool ComputeSchedule(bool messages, _tagAuto* record, bool showNext);

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    // Monthly: the month count, day and holiday rule; weekly: the week count and weekday.
    void EnablePeriod(bool monthly);
    void OnPeriodKind(bool monthly);
    void OnFieldChanged();
    void OnPickDate();
    void OnEditTemplate();
    // The stored template of the schedule; false when it is gone, and with a message naming the
    // cause when it cannot be read.
    bool StoredTemplate(QString& packedText) const;

    QComboBox* m_comboType;
    QRadioButton* m_radioMonthly;
    QLineEdit* m_editMonths;
    QLineEdit* m_editDay;
    QRadioButton* m_radioWeekly;
    QLineEdit* m_editWeeks;
    QComboBox* m_comboWeekday;
    QComboBox* m_comboHoliday;
    QLineEdit* m_editNext;
    QCheckBox* m_checkPause;
    bool m_bInitialised = false;
};
