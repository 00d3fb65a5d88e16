#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The login: the user list, the password, the remembered password and the automatic login.
// Start-up runs it with automatic login allowed, log-out without. Ends with OK once the chosen
// user's book is open.
class CDlgLogin : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kTimerAutoLogin = 101;
    static constexpr int kAutoLoginDelayMs = 500;
    // How long the secret store may take with the remembered password; the dialog shows at once
    // and takes the password when it comes within that time.
    static constexpr int kKeyringWaitMs = 3000;
    // Tests: another time limit (0 restores the default).
    static void SetKeyringWait(int milliseconds);

    explicit CDlgLogin(bool bAllowAutoLogin, QWidget* parent = nullptr);

    static QString Caption();
    // Shown beside the disabled remember box when no secret store answers.
    static QString NoKeyringText() { return QStringLiteral("(비밀번호 저장소가 없어 기억할 수 없습니다)"); }

    void OnOK();
    void OnNewUser();
    void OnSelChangeUser();

    bool m_bAllowAutoLogin;

public slots:
    void done(int result) override;

private:
    void OnInitDialog();
    // The secret store's answer for the user listed first.
    void TakeRemembered(const QString& id, int status, const QString& value);
    void OnKeyringSilent();
    void NoKeyring();

    QComboBox* m_userCombo;
    QLineEdit* m_passwordEdit;
    QCheckBox* m_rememberBox;
    QLabel* m_rememberNote;
    QPushButton* m_loginButton;
    QTimer* m_autoLoginTimer;
    QTimer* m_keyringTimer;
    bool m_busy = false;
    bool m_waitingForKeyring = false;
};
