#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The memo of one calendar day: its title and text, saved on OK, deleted after a question.
// The caller sets the solar date before showing it.
class CDlgMemo : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxTitle = 255;  // as many characters as the book stores

    explicit CDlgMemo(bool bAllowDelete, QWidget* parent = nullptr);

    int m_nYear = 0;
    int m_nMonth = 0;
    int m_nDay = 0;
    // The day's memo, -1 when the day has none (known once the dialog is shown).
    int m_nMemoKey = -1;
    bool m_bAllowDelete;

public slots:
    // Saves the memo; a memo that cannot be saved keeps the dialog open with what was typed.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void OnDelete();

    QLabel* m_labelDate;
    QLineEdit* m_editTitle;
    QPlainTextEdit* m_editText;
    QPushButton* m_buttonDelete;
    bool m_bInitialised = false;
};
