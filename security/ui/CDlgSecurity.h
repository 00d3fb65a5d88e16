#pragma once
#include "security/Aes.h"
#include "security/SecuIdleCounter.h"
#include "security/SecuVault.h"

#include <QDialog>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>

class CDragEdit;
class CMemoCell;
class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;

// The security-card vault: a window of its own, on top at the right edge of the screen, that
// shows one card entry of the logged-in user's book at a time, read-only and masked after a
// selection or editable after "편집". Every cell can be dragged out into another program. The
// window closes itself after 30 seconds without pointer movement or key press, whatever prompt of
// it is open, and deletes itself when closed. It remembers which entry its cells hold and the card
// key that opened it: "저장" writes only into that entry, opened with "편집".
class CDlgSecurity : public QDialog
{
    Q_OBJECT
public:
    // Control number of the first number cell; the information cells come before it.
    static constexpr int SecuID = 105;

    // cursor gives the pointer's screen position (the program's own when empty).
    explicit CDlgSecurity(std::function<QPoint()> cursor = {}, QWidget* parent = nullptr);
    ~CDlgSecurity() override;

    // Closes every vault window (at log-out and at the end of the program).
    static void CloseAll();
    static QString Caption();

    // Empties every cell and shows them read-only and masked, or editable.
    void CreateCells(bool bReadOnly);
    void OnAdd();
    void OnSelChangeCard();
    void OnEdit();
    void OnSave();
    void OnDelete();
    // One second of the idle count.
    void OnTimer();

    // Shows the entry with this key when the password is its own; false (with a message and
    // empty read-only cells) when not. A damaged stored value is left out with a message.
    bool OpenCard(int key, const QString& password, bool editable);
    // Decrypts the number array into the number cells; false (the cells empty) when the stored
    // value is damaged.
    bool SetNumbersFromHex(const QString& hex, const Key256& cardKey);
    // The number cells as the stored, encrypted array; empty text when the encryption fails.
    QString GetNumbersHex(const Key256& cardKey) const;

    // The entry the cells hold, or -1.
    int OpenKey() const { return m_openKey; }
    bool IsOpenEditable() const { return m_openKey >= 0 && m_openEditable; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Enter never closes the window; Esc closes it.
    void accept() override;
    void reject() override;

private:
    // While a handler runs, the prompts and messages it opens are the window's own. A close asked
    // for meanwhile rejects them, innermost first, and comes once the handler has returned: the
    // window is never destroyed inside their nested loops. A cell dragged out holds the idle count,
    // and a close waits for the drag's end.
    struct Busy {
        explicit Busy(CDlgSecurity& vault);
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
        CDlgSecurity& m_vault;
    };
    void BeginBusy();
    void EndBusy();
    void OnDragStarted();
    void OnDragFinished();
    // Closes the window once nothing holds it any more, when a close was asked for.
    void CloseWhenFree();
    // Rejects the innermost prompt still open.
    void RejectPrompt();
    // Whether the window is this one or a prompt of it.
    bool IsOwnWindow(const QWidget* window) const;
    void PlaceAtRightEdge();
    void BuildCells();
    void AddDragEdit(CDragEdit* drag);
    QLineEdit* NewNumberCell(const QString& name, int controlId);
    void OnNumberChanged(QLineEdit* cell);
    void ShowCaption(const QString& caption);
    // The title (shown first, returned as changed) and a password given twice; false when
    // cancelled or when the password is the login's.
    bool AskNewPassword(QString& title, Key256& cardKey, QString& check);
    // The key of the entry chosen in the list, or -1.
    int SelectedKey() const;
    // The prompt for the entry's password; false when cancelled.
    bool AskPassword(QString& password);
    // The entry's stored values and the card key of the password; false, with what to tell in
    // refusal, when the password is not the entry's own or the entry cannot be read.
    bool ReadCard(int key, const QString& password, Key256& cardKey, QString& memo, QString& datas, QString& numbers,
                  QString& refusal) const;
    QStringList InfoLines() const;
    void FillCardList();
    // The combo shows the entry the cells show.
    void ShowShownEntry();
    void ForgetOpenCard();
    void HideCells();

    QComboBox* m_comboCard;
    QWidget* m_cellsArea = nullptr;
    CMemoCell* m_editMemo = nullptr;
    std::array<QLineEdit*, SecuInfoLineCount> m_editInfo{};
    std::array<QLineEdit*, SecuEntryCount> m_editFirst{};
    std::array<QLineEdit*, SecuEntryCount> m_editSecond{};
    std::array<QLabel*, SecuEntryCount> m_stNumber{};
    QTimer* m_timer;
    SecuIdleCounter m_idle;
    // TRUE once the cells hold a completely loaded entry.
    bool _bInit = false;
    int m_busy = 0;
    bool m_closePending = false;
    // Prompts and messages opened while a handler runs, outermost first.
    QList<QPointer<QDialog>> m_prompts;
    bool m_placed = false;

    int m_openKey = -1;
    Key256 m_openCardKey{};
    bool m_openEditable = false;
    // The entry the cells were last filled for (also after a wrong password), or -1.
    int m_shownKey = -1;
};
