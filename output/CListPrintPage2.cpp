/*
 * Lets the user edit the page margins in spin boxes placed around a small drawing of a sheet. Load
 * copies the margins into the spin boxes, and Store checks them with MarginInRange before copying
 * them back. The spin boxes accept more than the check does, so a wrong margin is caught in Store,
 * whose result tells the caller whether the values were taken.
 */
#include "output/CListPrintPage2.h"

#include "controls/Widgets.h"
#include "output/rules/ListPrintSettings.h"
#include "platform/MessageBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Wider than the allowed margins, so that a wrong one reaches the check with its message.
constexpr int kSpinLimit = 999;

QSpinBox* MarginSpin(QWidget* parent, const QString& name)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(0, kSpinLimit);
    spin->setSuffix(QString());
    return spin;
}

// The layout makes box the parent of the spin box, which was created as a child of the page; the
// page's pointer to it stays valid. The buddy link lets the mnemonic, such as the T of "&Top:",
// move the focus to the spin box.
QWidget* Labelled(QWidget* parent, const QString& name, const QString& caption, QSpinBox* spin)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel* label = NewLabel(box, name, caption);
    label->setBuddy(spin);
    layout->addWidget(label);
    layout->addWidget(spin);
    return box;
}

// A sheet with a few lines of text inside its margins.
QPixmap PagePicture()
{
    QPixmap picture(90, 120);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    // A one pixel outline covers one pixel more than the given size, so 89 by 119 reaches the
    // edges of the 90 by 120 picture.
    painter.drawRect(0, 0, 89, 119);
    painter.setPen(QColor(128, 128, 128));
    for (int y = 18; y < 104; y += 8)
        painter.drawLine(16, y, 73, y);
    return picture;
}
}

CListPrintPage2::CListPrintPage2(QWidget* parent)
    : QWidget(parent), m_top(MarginSpin(this, QStringLiteral("topMarginEdit"))), m_right(MarginSpin(this, QStringLiteral("rightMarginEdit"))),
      m_left(MarginSpin(this, QStringLiteral("leftMarginEdit"))), m_bottom(MarginSpin(this, QStringLiteral("bottomMarginEdit")))
{
    setObjectName(QStringLiteral("printPage2"));
    auto* picture = NewLabel(this, QStringLiteral("pagePicture"), QString());
    picture->setPixmap(PagePicture());
    auto* grid = new QGridLayout(this);
    grid->addWidget(Labelled(this, QStringLiteral("topLabel"), QStringLiteral("&Top:"), m_top), 0, 1, Qt::AlignHCenter);
    grid->addWidget(Labelled(this, QStringLiteral("leftLabel"), QStringLiteral("&Left:"), m_left), 1, 0, Qt::AlignVCenter);
    grid->addWidget(picture, 1, 1, Qt::AlignCenter);
    grid->addWidget(Labelled(this, QStringLiteral("rightLabel"), QStringLiteral("&Right:"), m_right), 1, 2, Qt::AlignVCenter);
    grid->addWidget(Labelled(this, QStringLiteral("bottomLabel"), QStringLiteral("&Bottom:"), m_bottom), 2, 1, Qt::AlignHCenter);
}

void CListPrintPage2::Load(const ListPrintSettings& values)
{
    // setValue clamps to the spin box range: a stored 1200 shows as 999, a negative margin as 0.
    m_top->setValue(values.margins.top);
    m_right->setValue(values.margins.right);
    m_left->setValue(values.margins.left);
    m_bottom->setValue(values.margins.bottom);
}

bool CListPrintPage2::Store(ListPrintSettings& values) const
{
    // The margins are all checked before the first assignment, so a refusal leaves values
    // unchanged. When several are wrong, the first in this order gets the message and the focus.
    for (QSpinBox* spin : {m_bottom, m_right, m_left, m_top}) {
        if (!MarginInRange(spin->value())) {
            ShowMessage(QStringLiteral("0에서 %1 사이의 정수를 입력하십시오.").arg(kMaxMarginMM), Mb::Ok | Mb::IconWarning);
            spin->setFocus();
            spin->selectAll();
            return false;
        }
    }
    values.margins.top = m_top->value();
    values.margins.right = m_right->value();
    values.margins.left = m_left->value();
    values.margins.bottom = m_bottom->value();
    return true;
}
