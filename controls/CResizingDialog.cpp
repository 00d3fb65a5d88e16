/*
 * Keeps anchored controls in step with a dialog's size and carries that size over to the next run
 * through QSettings. OnInitDialog records the creation size and restores a remembered one; from
 * then on resizeEvent compares each new size with m_szLast and gives the difference to
 * MoveAnchors. The destructor saves the size if it changed. Anchors must be added before the first
 * resize they are to follow, as earlier differences are not made up.
 */
#include "controls/CResizingDialog.h"

#include <QResizeEvent>
#include <QSettings>

CResizingDialog::CResizingDialog(unsigned templateId, QWidget* parent) : QDialog(parent), m_nIDD(templateId)
{
}

CResizingDialog::~CResizingDialog()
{
    SaveSize();
}

void CResizingDialog::AddAnchor(int controlId, unsigned flags)
{
    if (flags == 0)
        return;
    m_arAnchors.append({controlId, nullptr, flags});
}

void CResizingDialog::AddAnchor(QWidget* control, unsigned flags)
{
    if (flags == 0 || !control)
        return;
    m_arAnchors.append({0, control, flags});
}

QString CResizingDialog::GetProfileSection() const
{
    // Lower-case hexadecimal without a prefix: 146 gives "92".
    return QString::number(m_nIDD, 16);
}

bool CResizingDialog::OnInitDialog()
{
    // A page may call this from its constructor, and showEvent calls it at every showing. A second
    // pass would take a later size for the creation size.
    if (m_bInitialised)
        return false;
    m_bInitialised = true;
    // The overridden section is known here (the derived constructor calls this); the
    // destructor uses what it read.
    m_section = GetProfileSection();
    // WA_Resized is set once a size was given explicitly; only a page without one is fitted to its
    // contents.
    if (!testAttribute(Qt::WA_Resized))
        adjustSize();
    // The creation size: the minimum, and the size the anchors were laid out for.
    m_szMin = size();
    // Set before the remembered size is applied, so the resize event that follows moves the
    // anchors by the full difference: created 400 wide and restored to 500, dx is 100.
    m_szLast = size();
    ApplyMinimumSize();
    if (m_bRememberSize) {
        QSettings settings;
        const int cx = settings.value(m_section + QStringLiteral("/CX"), 0).toInt();
        const int cy = settings.value(m_section + QStringLiteral("/CY"), 0).toInt();
        // A missing key reads as 0, so an incomplete pair leaves the creation size.
        if (cx != 0 && cy != 0)
            resize(cx, cy);
    }
    return false;
}

// Only a window refuses to become smaller than at creation; a page follows its parent.
void CResizingDialog::ApplyMinimumSize()
{
    setMinimumSize(isWindow() && m_szMin.width() != 0 ? m_szMin : QSize(0, 0));
}

void CResizingDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Giving a window a parent can turn it into a page, whose minimum then has to be lifted.
    if (event->type() == QEvent::ParentChange && m_bInitialised)
        ApplyMinimumSize();
}

void CResizingDialog::SetShowGrip(bool show)
{
    setSizeGripEnabled(show);
}

void CResizingDialog::showEvent(QShowEvent* event)
{
    OnInitDialog();
    QDialog::showEvent(event);
}

void CResizingDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // A minimised size is skipped without touching m_szLast, so the next normal size is still
    // compared with the last one the controls were laid out for.
    if (!m_bInitialised || isMinimized())
        return;
    const QSize size = event->size();
    if (size == m_szLast)
        return;
    if (m_szLast.width() != 0) {
        m_bSized = true;
        MoveAnchors(size.width() - m_szLast.width(), size.height() - m_szLast.height());
    }
    m_szLast = size;
}

QWidget* CResizingDialog::AnchoredControl(const AnchorEntry& entry) const
{
    if (entry.control)
        return entry.control;
    // An entry whose control was destroyed has a null pointer and id 0. Searching on would match
    // the first child without the property, which also reads as 0.
    if (entry.controlId == 0)
        return nullptr;
    const QList<QWidget*> children = findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (child->property("controlId").toInt() == entry.controlId)
            return child;
    }
    return nullptr;
}

void CResizingDialog::MoveAnchors(int dx, int dy)
{
    for (const AnchorEntry& entry : std::as_const(m_arAnchors)) {
        QWidget* control = AnchoredControl(entry);
        if (!control)
            continue;
        // With dx 100, a control at x 10 and 50 wide becomes 150 wide under AnchorSizeX, or moves
        // to x 110 under AnchorMoveX.
        QRect rect = control->geometry();
        // Stretching wins over moving in the same direction.
        if (entry.flags & AnchorSizeX)
            rect.setRight(rect.right() + dx);
        else if (entry.flags & AnchorMoveX)
            rect.translate(dx, 0);
        if (entry.flags & AnchorSizeY)
            rect.setBottom(rect.bottom() + dy);
        else if (entry.flags & AnchorMoveY)
            rect.translate(0, dy);
        control->setGeometry(rect);
    }
}

void CResizingDialog::SaveSize()
{
    // m_bSized is set only by a size change after initialisation, so an unchanged dialog writes
    // nothing.
    if (m_bRememberSize && m_bSized && m_szLast.width() != 0 && m_szLast.height() != 0) {
        QSettings settings;
        settings.setValue(m_section + QStringLiteral("/CX"), width());
        settings.setValue(m_section + QStringLiteral("/CY"), height());
    }
    m_szMin = QSize();
    m_szLast = QSize();
    m_bSized = false;
}
