#pragma once
#include <QComboBox>
#include <QList>
#include <QPointer>
#include <QStringList>

class CEditList;

// The grid's in-place drop-down of one choice cell. It opens dropped down on the first choice that
// begins with the cell's text; closing the list gives the focus back to the grid, and losing the
// focus ends the edit: the grid hears the choice with its item data (nothing after Escape or
// without a choice).
class CComboItem : public QComboBox
{
    Q_OBJECT
public:
    CComboItem(CEditList* grid, int row, int column, const QStringList& choices, const QList<int>& choiceData);

    QStringList m_lsChoices;
    QList<int> m_arChoiceData;
    int m_nCol;
    int m_nRow;
    bool m_bEscape = false;

    // Once the editor stands over its cell: shown with the focus, the list dropped down.
    void Drop();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void GiveFocusBack();
    // Tells the grid the choice (nothing after Escape or without one) once; then the editor goes.
    void End();

    QPointer<CEditList> m_pList;
    bool m_bEnded = false;
};
