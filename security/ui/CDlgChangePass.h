#pragma once
#include <QDialog>

class QLineEdit;

// Changes the logged-in user's password (the book's key). Ends with OK once it is changed.
class CDlgChangePass : public QDialog
{
    Q_OBJECT
public:
    explicit CDlgChangePass(QWidget* parent = nullptr);

    void OnOK();

private:
    QLineEdit* m_currentEdit;
    QLineEdit* m_newEdit;
    QLineEdit* m_confirmEdit;
};
