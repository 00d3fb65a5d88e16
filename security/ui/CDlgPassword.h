#pragma once
#include <QDialog>
#include <QString>

class QLineEdit;

// Asks a vault card's title and password, the password twice. Ends with OK when the password has
// at least 6 bytes, both entries agree and the title is not empty.
class CDlgPassword : public QDialog
{
    Q_OBJECT
public:
    // A title given is filled in and the password is asked first.
    explicit CDlgPassword(const QString& title, QWidget* parent = nullptr);

    void OnOK();
    const QString& Password() const { return m_password; }
    const QString& Title() const { return m_title; }

private:
    QLineEdit* m_titleEdit;
    QLineEdit* m_passwordEdit;
    QLineEdit* m_confirmEdit;
    QString m_password;
    QString m_title;
};
