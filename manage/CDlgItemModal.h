#pragma once
#include <QDialog>

class CDlgItemEmb;

// The category picker: one kind's majors and minors; a minor is taken with OK or a double-click.
// After exec() returns QDialog::Accepted the caller reads the four results. The major chosen is
// remembered per kind and selected again the next time.
class CDlgItemModal : public QDialog
{
    Q_OBJECT
public:
    CDlgItemModal(int kind, QWidget* parent = nullptr);

    CDlgItemEmb* Page() const { return m_dlgEmb; }

    CDlgItemEmb* m_dlgEmb;
    int m_nKind;
    // Empty names and -1 keys until OK.
    QString m_strHighName;
    QString m_strLowName;
    int m_nHighKey = -1;
    int m_nLowKey = -1;

public slots:
    // Needs a major and a minor selected (else a message and the picker stays open).
    void accept() override;
};
