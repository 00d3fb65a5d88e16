#pragma once
#include <QDialog>

class QComboBox;

// The bank account a check card draws on: chosen from the bank accounts and stored on OK (none
// chosen stores no link). Cancel stores nothing.
class CDlgCheck : public QDialog
{
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 171;

    CDlgCheck(int accountKey, QWidget* parent = nullptr);

public slots:
    void accept() override;

private:
    QComboBox* m_combo;
    int m_nKey;
};
