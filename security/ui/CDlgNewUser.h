#pragma once
#include <QDialog>

class QLineEdit;

// Creates a new user: a new book named after the id whose key is the password. Ends with OK once
// the book is created and open (the new user is then logged in).
class CDlgNewUser : public QDialog
{
    Q_OBJECT
public:
    explicit CDlgNewUser(QWidget* parent = nullptr);

    static QString CreatedWarning();

    void OnOK();

private:
    QLineEdit* m_idEdit;
    QLineEdit* m_passwordEdit;
    QLineEdit* m_confirmEdit;
};
