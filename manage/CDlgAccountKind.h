#pragma once
#include "controls/CHeaderLock.h"

#include <QDialog>
#include <QMap>

class CDbListCtrl;
class QComboBox;
class QLineEdit;
class QPushButton;

// The account kinds in the user's order with their types: add, rename, retype, delete and move
// them; every change is stored at once. The kinds panel, and the page inside the modal kind
// editor. Enter and Esc do nothing here (inside the modal editor Esc closes it).
class CDlgAccountKind : public QDialog
{
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 135;

    explicit CDlgAccountKind(QWidget* parent = nullptr);

    // Refills the list and the type map from the book; the name edit empties and the type goes
    // back to the first, so nothing of an earlier book stays on the page.
    void Reload();

    CDbListCtrl* List() const { return m_list; }

signals:
    // A kind was stored: added, renamed, retyped, deleted or moved.
    void kindsChanged();

public slots:
    void accept() override {}
    void reject() override;

private:
    void OnBnClickedAdd();
    void OnBnClickedModify();
    void OnBnClickedDelete();
    void OnLvnItemchangedList();
    void OnBnClickedUp();
    void OnBnClickedDown();
    void OnCbnSelchangeType(int index);
    void OnBnClickedHelp();
    void Move(bool up);
    void Changed();
    // A write the book refused: the store's cause (or the usual text) is told, then the list and
    // the fields are read back from the book with the kind of the key selected again.
    void ReportFailure(const QString& usual, qint64 key);
    QPushButton* AddButton(QWidget* parent, const char* name, const QString& caption, int controlId, void (CDlgAccountKind::*handler)());

    // False until the controls are filled: list notifications before that are ignored.
    bool m_bInit = false;
    // Kind key to type code.
    QMap<int, int> m_mapType;
    CHeaderLock m_headerLock;
    QComboBox* m_comboType = nullptr;
    CDbListCtrl* m_list = nullptr;
    QLineEdit* m_editName = nullptr;
};
