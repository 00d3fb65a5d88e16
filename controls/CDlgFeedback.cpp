/*
 * Builds a page around one web address: a bold title, a note, the address in a read-only field and
 * a button that hands the same address to OpenWebPage.
 */
#include "controls/CDlgFeedback.h"

#include "controls/WebPages.h"
#include "controls/Widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The address is fetched once and kept, so the text in the field and the page OnOpen opens cannot
// differ.
CDlgFeedback::CDlgFeedback(QWidget* parent) : QDialog(parent), m_url(FeedbackUrl())
{
    setObjectName(QStringLiteral("feedbackPage"));

    auto* title = NewLabel(this, QStringLiteral("titleLabel"), QStringLiteral("페니웰 피드백 게시판"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    // Relative to the label's own size, so the title grows with the font in use: 10 points become
    // 14.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    title->setFont(titleFont);

    auto* note = NewLabel(this, QStringLiteral("noteLabel"),
                          QStringLiteral("의견과 불편한 점을 아래 게시판에 남겨 주세요. 게시판은 웹 브라우저에서 열립니다."));
    note->setWordWrap(true);

    auto* address = NewEdit(this, QStringLiteral("addressEdit"));
    address->setText(m_url.toString());
    address->setReadOnly(true);

    auto* open = NewButton(this, QStringLiteral("openButton"), QStringLiteral("브라우저에서 열기"));
    connect(open, &QPushButton::clicked, this, &CDlgFeedback::OnOpen);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(note);
    auto* row = new QHBoxLayout;
    row->addWidget(address, 1);
    row->addWidget(open);
    layout->addLayout(row);
    layout->addStretch(1);
}

void CDlgFeedback::OnOpen()
{
    // The browser's outcome is its own; nothing is reported here.
    OpenWebPage(m_url);
}
