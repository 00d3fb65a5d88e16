/*
 * Fills a combo box with the installed font families and paints each name in its own font. The
 * constructor posts FillMessage to itself, and event() calls Fill when it arrives unless m_bFilled
 * shows that a caller was quicker. Fill stores a QFont as each entry's item data, which the
 * delegate draws with and GetSelFont returns.
 */
#include "controls/CFontCombo.h"

#include "platform/Messages.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {
// Each name in its own typeface, on a highlight or window background, 14 pixels high.
class FontItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& pal = option.palette;
        painter->save();
        painter->fillRect(option.rect, pal.color(selected ? QPalette::Highlight : QPalette::Base));
        painter->setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
        if (index.isValid()) {
            // The item data given to addItem in Fill is stored under Qt::UserRole.
            painter->setFont(index.data(Qt::UserRole).value<QFont>());
            painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              index.data(Qt::DisplayRole).toString());
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Only the height is fixed; the width remains the base delegate's measure, which does not
        // look at the font under Qt::UserRole.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), CFontCombo::ItemHeight);
    }
};
}

CFontCombo::CFontCombo(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new FontItemDelegate(this));
    PostPwMessage(this, FillMessage);
}

bool CFontCombo::event(QEvent* event)
{
    if (event->type() == PwMessageEvent::EventType()
        && static_cast<PwMessageEvent*>(event)->message() == FillMessage) {
        // A list filled early (to select a font at once) keeps its choice.
        if (!m_bFilled)
            Fill();
        return true;
    }
    return QComboBox::event(event);
}

bool CFontCombo::IsListedFamily(const QString& family)
{
    return QFontDatabase::isSmoothlyScalable(family) && !QFontDatabase::isPrivateFamily(family)
        && !QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol);
}

void CFontCombo::Fill()
{
    // Filling again also drops the current choice.
    clear();
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families) {
        if (!IsListedFamily(family))
            continue;
        QFont font(family);
        font.setPointSize(9);
        addItem(family, QVariant::fromValue(font));
    }
    // A drop-down list starts with nothing chosen.
    setCurrentIndex(-1);
    m_bFilled = true;
}

// Searches the entries present, so it finds nothing before Fill has run.
int CFontCombo::FindFace(const QString& face) const
{
    if (face.isEmpty())
        return -1;
    // MatchFixedString ignores case, so "arial" finds "Arial".
    const int listed = findText(face, Qt::MatchFixedString);
    // An unknown name must end here, since QFontInfo below would answer with the family of a
    // substitute font.
    if (listed >= 0 || !QFontDatabase::hasFamily(face))
        return listed;
    // The name is installed but not listed as such, so it may be an alias; QFontInfo gives the
    // family it resolves to.
    const QString family = QFontInfo(QFont(face)).family();
    // For "Courier" the plain search comes first, then the prefix "Courier [", which matches an
    // entry such as "Courier [Adobe]".
    const int index = findText(family, Qt::MatchFixedString);
    // A family made by several foundries is listed with the foundry in brackets.
    return index >= 0 ? index : findText(family + QStringLiteral(" ["), Qt::MatchStartsWith);
}

int CFontCombo::GetSelFont(QFont& out) const
{
    const int index = currentIndex();
    if (index < 0)
        return -1;
    out = itemData(index).value<QFont>();
    return index;
}
