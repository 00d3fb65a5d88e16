#pragma once
#include "controls/ITabPage.h"
#include "manage/ListBoxControl.h"

#include <QDialog>

class QListWidget;
class QPushButton;

// One kind's category tree as two list boxes: the majors, and the minors of the selected major,
// with the commands to add, rename, delete and reorder both and to move a minor under another
// major. A page of the categories panel, or in picker mode the body of the category picker.
// Enter does nothing on the page; Esc cancels the picker and does nothing on the panel.
class CDlgItemEmb : public QDialog, public ITabPage
{
    Q_OBJECT
public:
    CDlgItemEmb(int kind, bool picker, QWidget* parent = nullptr);

    QWidget* PageWidget() override { return this; }
    // The majors of the kind, the first selected, and its minors.
    void Reload() override;
    // Reload; in picker mode the major chosen last in the picker is selected again.
    void OnInitDialog();

    // "지출", "수입", "이체"; empty for any other kind.
    static QString GetKindName(int kind);
    QString GetKindName() const { return GetKindName(m_nKind); }
    // Both selections; false with a message when a list has none.
    bool GetSelection(QString& highName, int& highKey, QString& lowName, int& lowKey);

    int Kind() const { return m_nKind; }
    bool IsPicker() const { return m_bPicker; }

    // The major chosen last in the picker for the kind (user's own section, "lastitem<kind>"); -1
    // when none was.
    static int RememberedMajor(int kind);
    static void RememberMajor(int kind, int highKey);

    void OnBnClickedAddHigh();
    void OnBnClickedModifyHigh() { ModifyItem(m_high); }
    void OnBnClickedDeleteHigh() { DeleteItem(m_high, true, true); }
    void OnBnClickedUpHigh() { MoveItem(true, m_high); }
    void OnBnClickedDownHigh() { MoveItem(false, m_high); }
    void OnBnClickedAddLow();
    void OnBnClickedModifyLow() { ModifyItem(m_low); }
    void OnBnClickedDeleteLow() { DeleteItem(m_low, false, false); }
    void OnBnClickedUpLow() { MoveItem(true, m_low); }
    void OnBnClickedDownLow() { MoveItem(false, m_low); }
    void OnBnClickedMoveLow();
    // Refills the minors of the selected major (none when no major is selected).
    void OnLbnSelchangeHigh();
    void OnLbnDblclkHigh() { ModifyItem(m_high); }
    void OnLbnDblclkLow();

signals:
    // In picker mode, a double-click on a minor: the picker takes it as OK.
    void pickerTakeOk();

public slots:
    void accept() override {}
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* AddButton(const QString& text, const char* name, int controlId, void (CDlgItemEmb::*handler)());
    bool MoveItem(bool up, ListBoxControl& list);
    bool ModifyItem(ListBoxControl& list);
    bool DeleteItem(ListBoxControl& list, bool major, bool refreshMinors);
    bool IsMajorList(const ListBoxControl& list) const { return &list == &m_high; }

    int m_nKind;
    bool m_bPicker;
    QListWidget* m_listHigh;
    QListWidget* m_listLow;
    ListBoxControl m_high;
    ListBoxControl m_low;
};
