#include "book/ui/CComboItem.h"

#include "book/ui/CEditList.h"
#include "controls/Widgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaObject>

namespace {
constexpr int kItemHeight = 18;
}

CComboItem::CComboItem(CEditList* grid, int row, int column, const QStringList& choices, const QList<int>& choiceData)
    : QComboBox(grid->viewport()), m_lsChoices(choices), m_arChoiceData(choiceData), m_nCol(column), m_nRow(row), m_pList(grid)
{
    setObjectName(QStringLiteral("cellCombo"));
    SetControlId(this, CEditList::kComboId);
    setFont(grid->font());
    for (qsizetype i = 0; i < m_lsChoices.size(); ++i) {
        addItem(m_lsChoices[i], m_arChoiceData.value(i, -1));
        setItemData(static_cast<int>(i), QSize(0, kItemHeight), Qt::SizeHintRole);
    }
    // Escape in the list drops the edit; the list's closing is the end of the choice.
    view()->installEventFilter(this);
    view()->window()->installEventFilter(this);
}

void CComboItem::Drop()
{
    // As wide as the widest choice, when that is wider than the cell.
    int widest = 0;
    for (const QString& text : m_lsChoices)
        widest = qMax(widest, view()->fontMetrics().horizontalAdvance(text));
    const int frame = 2 * view()->frameWidth() + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
    if (widest + frame > width())
        view()->setMinimumWidth(widest + frame);

    const QString cell = m_pList ? m_pList->GetItemText(m_nRow, m_nCol) : QString();
    int selected = -1;
    for (qsizetype i = 0; i < m_lsChoices.size() && selected < 0; ++i) {
        if (m_lsChoices[i].startsWith(cell, Qt::CaseInsensitive))
            selected = static_cast<int>(i);
    }
    setCurrentIndex(selected);
    show();
    setFocus(Qt::OtherFocusReason);
    showPopup();
}

void CComboItem::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        m_bEscape = true;
        [[fallthrough]];
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        GiveFocusBack();
        return;
    default:
        QComboBox::keyPressEvent(event);
    }
}

bool CComboItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape)
            m_bEscape = true;
        // The dropped list would swallow Tab: it takes the entry it stands on and ends the edit.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            const QModelIndex entry = view()->currentIndex();
            if (entry.isValid())
                setCurrentIndex(entry.row());
            hidePopup();
            return true;
        }
    }
    // Posted: a choice taken in the list is made current only after the list has closed.
    if (watched == view()->window() && event->type() == QEvent::Hide)
        QMetaObject::invokeMethod(this, &CComboItem::GiveFocusBack, Qt::QueuedConnection);
    return QComboBox::eventFilter(watched, event);
}

void CComboItem::GiveFocusBack()
{
    if (m_bEnded)
        return;
    if (m_pList)
        m_pList->setFocus(Qt::OtherFocusReason);
    // Ended by losing the focus, or here when it never had it (its window was not active).
    End();
}

void CComboItem::End()
{
    if (m_bEnded)
        return;
    m_bEnded = true;
    const int index = currentIndex();
    if (m_pList && !m_bEscape && index >= 0)
        m_pList->OnEndLabelEdit(m_nRow, m_nCol, itemText(index), itemData(index).toInt());
    hide();
    deleteLater();
}

void CComboItem::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // The dropped list takes the focus for a while.
    const QWidget* now = QApplication::focusWidget();
    const bool toList = now && (now == view() || view()->window()->isAncestorOf(now));
    if (event->reason() != Qt::PopupFocusReason && !toList)
        End();
}
