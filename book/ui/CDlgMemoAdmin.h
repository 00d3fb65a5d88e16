#pragma once
#include <QDialog>
#include <QList>

struct ExportMemo;
class CDbListCtrl;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The memo manager: the memos of a period (the accounting month at first) or of a search, the
// selected one shown for changing, deleting, and the export of the listed memos into one text
// file or into one file per memo in a chosen folder. It closes with Esc or the close box.
class CDlgMemoAdmin : public QDialog
{
    Q_OBJECT
public:
    explicit CDlgMemoAdmin(QWidget* parent = nullptr);

    // Refills the list with the period's memos, or with every memo holding the search text.
    void Refresh(const QString& search);

    CDbListCtrl* List() const { return m_listMemo; }

public slots:
    // Enter closes nothing.
    void accept() override {}

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnSearch();
    void OnItemChanged();
    void OnChange();
    void OnDelete();
    void OnExport();
    void ExportToFile(const QList<ExportMemo>& memos);
    void ExportToFolder(const QList<ExportMemo>& memos);
    void ClearShownMemo();

    // FALSE while the list is refilled: its selection changes show nothing.
    bool m_bReady = false;
    int m_nSelKey = -1;
    int m_nSelItem = -1;
    bool m_bSized = false;

    QLineEdit* m_editStart;
    QLineEdit* m_editEnd;
    QRadioButton* m_radioOneFile;
    QRadioButton* m_radioPerMemo;
    CDbListCtrl* m_listMemo;
    QLineEdit* m_editTitle;
    QPlainTextEdit* m_editText;
    QPushButton* m_buttonChange;
};
