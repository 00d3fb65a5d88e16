/*
 * Shows the fonts, sizes and texts of a ListPrintSettings for editing and reads them back. Load
 * fills the font lists if needed and puts the values into the controls; Store writes the controls
 * into the settings object it is given, without refusing anything and without touching the
 * margins. Between the two calls the edited state lives in the controls alone, so Load has to come
 * first.
 */
#include "output/CListPrintPage1.h"

#include "controls/CFontCombo.h"
#include "controls/Widgets.h"
#include "output/rules/ListPrintSettings.h"
#include "platform/Numbers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
// The list is only an offer: the box is editable, so 13 can be typed as well, and NoInsert keeps a
// typed size from being added to the list.
QComboBox* SizeCombo(QWidget* parent, const QString& name)
{
    QComboBox* combo = NewCombo(parent, name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    for (int size : {6, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22})
        combo->addItem(QString::number(size));
    combo->setFixedWidth(60);
    return combo;
}

CFontCombo* FontCombo(QWidget* parent, const QString& name)
{
    auto* combo = new CFontCombo(parent);
    combo->setObjectName(name);
    return combo;
}

QPlainTextEdit* TextBox(QWidget* parent, const QString& name)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(name);
    // The Tab key moves to the next control instead of putting a tab into the text.
    edit->setTabChangesFocus(true);
    edit->setFixedHeight(54);
    return edit;
}

// A stored face is found as the installed font it names, whatever name the list shows it under,
// else by the start of its name; one no longer installed gives way to the first font of the
// list, and no name chooses nothing.
void SelectFace(CFontCombo* combo, const QString& face)
{
    if (face.isEmpty()) {
        combo->setCurrentIndex(-1);
        return;
    }
    int index = combo->FindFace(face);
    // The listed name must begin with the stored one: a stored "Nanum" finds "NanumGothic", but
    // not the reverse.
    if (index < 0)
        index = combo->findText(face, Qt::MatchStartsWith);
    combo->setCurrentIndex(index >= 0 ? index : (combo->count() > 0 ? 0 : -1));
}
}

CListPrintPage1::CListPrintPage1(QWidget* parent)
    : QWidget(parent), m_headFont(FontCombo(this, QStringLiteral("headFontCombo"))), m_listFont(FontCombo(this, QStringLiteral("listFontCombo"))),
      m_footFont(FontCombo(this, QStringLiteral("footFontCombo"))), m_headSize(SizeCombo(this, QStringLiteral("headSizeCombo"))),
      m_listSize(SizeCombo(this, QStringLiteral("listSizeCombo"))), m_footSize(SizeCombo(this, QStringLiteral("footSizeCombo"))),
      m_headText(TextBox(this, QStringLiteral("headTextEdit"))), m_footText(TextBox(this, QStringLiteral("footTextEdit"))),
      m_pageText(NewEdit(this, QStringLiteral("pageTextEdit")))
{
    setObjectName(QStringLiteral("printPage1"));
    auto* grid = new QGridLayout(this);
    // Column 0 holds the labels, column 1 the fonts and column 2 the sizes; the text fields span
    // columns 1 and 2. Column 1 takes the extra width.
    grid->addWidget(NewLabel(this, QStringLiteral("headLabel"), QStringLiteral("제목 :")), 0, 0);
    grid->addWidget(m_headFont, 0, 1);
    grid->addWidget(m_headSize, 0, 2);
    grid->addWidget(m_headText, 1, 1, 1, 2);
    grid->addWidget(NewLabel(this, QStringLiteral("listLabel"), QStringLiteral("내용 폰트 :")), 2, 0);
    grid->addWidget(m_listFont, 2, 1);
    grid->addWidget(m_listSize, 2, 2);
    grid->addWidget(NewLabel(this, QStringLiteral("pageLabel"), QStringLiteral("페이지 표시:")), 3, 0);
    grid->addWidget(m_pageText, 3, 1, 1, 2);
    grid->addWidget(NewLabel(this, QStringLiteral("footLabel"), QStringLiteral("하단 :")), 4, 0);
    grid->addWidget(m_footFont, 4, 1);
    grid->addWidget(m_footSize, 4, 2);
    grid->addWidget(m_footText, 5, 1, 1, 2);
    grid->setColumnStretch(1, 1);
}

void CListPrintPage1::Load(const ListPrintSettings& values)
{
    // The lists must be filled before SelectFace searches them; one already filled by an earlier
    // Load is kept.
    for (CFontCombo* combo : {m_headFont, m_listFont, m_footFont}) {
        if (!combo->IsFilled())
            combo->Fill();
    }
    SelectFace(m_headFont, values.headFace);
    SelectFace(m_listFont, values.listFace);
    SelectFace(m_footFont, values.footFace);
    // On an editable combo setCurrentText sets the edit text, so a size missing from the list,
    // such as 13, still shows.
    m_headSize->setCurrentText(QString::number(values.headSize));
    m_listSize->setCurrentText(QString::number(values.listSize));
    m_footSize->setCurrentText(QString::number(values.footSize));
    // The edit gets plain line feeds, which Store turns back. The copy is needed because replace
    // changes its string in place and values is const.
    QString head = values.pageHead;
    m_headText->setPlainText(head.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QString foot = values.pageFooter;
    m_footText->setPlainText(foot.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_pageText->setText(values.page);
}

void CListPrintPage1::Store(ListPrintSettings& values) const
{
    // Stored with the line ends the default texts have.
    values.pageHead = m_headText->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    values.pageFooter = m_footText->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    values.page = m_pageText->text();
    // Index -1, which SelectFace leaves for an empty name, is stored as an empty name again.
    values.headFace = m_headFont->currentIndex() >= 0 ? m_headFont->currentText() : QString();
    values.listFace = m_listFont->currentIndex() >= 0 ? m_listFont->currentText() : QString();
    values.footFace = m_footFont->currentIndex() >= 0 ? m_footFont->currentText() : QString();
    values.headSize = ParseLeadingInt(m_headSize->currentText());
    values.listSize = ParseLeadingInt(m_listSize->currentText());
    values.footSize = ParseLeadingInt(m_footSize->currentText());
}
