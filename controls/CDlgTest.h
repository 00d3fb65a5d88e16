#pragma once
#include <QDialog>

class CDbListCtrl;
class QPlainTextEdit;
class QVBoxLayout;

// The SQL console: one statement typed by a maintainer, executed on the open book or run as a
// query whose result fills the list. Each statement runs at once, without a transaction.
class CDlgTest : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kStatementEdit = 1026;
    static constexpr int kResultList = 1027;

    explicit CDlgTest(QWidget* parent = nullptr);

    // "실행" (the default button; Enter in the statement too): "Success!!" when it ran.
    void OnExecute();
    // "Select": the list is made anew and shows the query's fields and records.
    void OnSelect();

    CDbListCtrl* ResultList() const { return m_list; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The statement to run, or empty (with the reason shown) when the console refuses it.
    QString Statement();

    QPlainTextEdit* m_edit;
    CDbListCtrl* m_list;
    QVBoxLayout* m_layout;
};
