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

    explicit CDlgLogin(bool bAllowAutoLogin, QWidget* parent = nullptr);

    static QString Caption();
    // Shown beside the disabled remember box when there is no secret store.
    static QString NoKeyringText() { return QStringLiteral("(비밀번호 저장소가 없어 기억할 수 없습니다)"); }
    // Shown there while the secret store has not answered in time; its answer is still taken.
    static QString KeyringSilentText() { return QStringLiteral("(비밀번호 저장소가 응답하지 않습니다)"); }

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
    // The remember box off with the reason beside it.
    void NoKeyring(const QString& reason);
    // Logged in: remembers the password when the box is ticked, forgets a remembered one when the
    // unticked box is the person's choice.
    void KeepRemembered(const QString& id, const QString& password);

    QComboBox* m_userCombo;
    QLineEdit* m_passwordEdit;
    QCheckBox* m_rememberBox;
    QLabel* m_rememberNote;
    QPushButton* m_loginButton;
    QTimer* m_autoLoginTimer;
    QTimer* m_keyringTimer;
    bool m_busy = false;
    // The secret store's answer for the user listed first is still taken.
    bool m_keyringAsked = false;
    // The box shows the person's choice: the store filled it, the person clicked it, or it stands
    // unticked on purpose (a re-login after a log-out, another user chosen). Before that, at
    // start-up, an unticked box only means the store has not answered yet.
    bool m_boxIsChoice;
};
