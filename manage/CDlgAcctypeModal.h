#pragma once
#include <QDialog>

class CDlgAccountKind;

// The kind editor as a modal dialog, opened from the accounts page. Every change is stored at
// once by the page inside; "확인" and Esc only close it.
class CDlgAcctypeModal : public QDialog
{
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 143;

    explicit CDlgAcctypeModal(QWidget* parent = nullptr);

    CDlgAccountKind* Page() const { return m_page; }

private:
    CDlgAccountKind* m_page;
};
