#pragma once
#include <QDialog>
#include <QString>

class QLineEdit;

// Asks the password of a vault card once. Ends with OK unless the password is empty.
class CDlgPassword2 : public QDialog
{
    Q_OBJECT
public:
    explicit CDlgPassword2(QWidget* parent = nullptr);

    void OnOK();
    const QString& Password() const { return m_password; }

private:
    QLineEdit* m_passwordEdit;
    QString m_password;
};
