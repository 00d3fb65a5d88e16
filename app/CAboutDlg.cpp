/*
 * Builds a small dialog entirely in its constructor: icon, version line and subtitle on top,
 * read-only credits below, and one button that accepts the dialog. It keeps no members; the
 * widgets are its children and go with it, so a caller can make it on the stack and run exec().
 */
#include "app/CAboutDlg.h"

#include "app/CPWBApp.h"
#include "controls/Widgets.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("페니웰 정보"));
    setObjectName(QStringLiteral("aboutDialog"));

    auto* icon = NewLabel(this, QStringLiteral("iconLabel"), QString());
    // A window without an icon of its own reports the application's, so the style's information
    // symbol appears only when neither is set.
    icon->setPixmap(windowIcon().isNull() ? style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32)
                                          : windowIcon().pixmap(32, 32));

    auto* version = NewLabel(this, QStringLiteral("versionLabel"), QStringLiteral("페니웰 %1 버전").arg(CPWBApp::VersionText()));
    SetControlId(version, 1117);
    auto* second = NewLabel(this, QStringLiteral("subtitleLabel"), QStringLiteral("가정용 가계부"));

    auto* credits = new QPlainTextEdit(this);
    credits->setObjectName(QStringLiteral("creditsEdit"));
    SetControlId(credits, 1026);
    credits->setReadOnly(true);
    credits->setPlainText(QStringLiteral("- 기획 및 설계 : 페니웰 개발팀\n"
                                         "- 프로그램 : 페니웰 개발팀\n"
                                         "- 음력 자료 : 한국천문연구원\n"
                                         "- 글꼴 : 나눔 글꼴"));

    auto* ok = NewDefaultButton(this, QStringLiteral("okButton"), QStringLiteral("확인"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->addWidget(version);
    lines->addWidget(second);
    // Stretch 1 gives the two text lines the width the icon leaves.
    top->addLayout(lines, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // Only the credits stretch, so extra height goes to them.
    layout->addWidget(credits, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    resize(420, 260);
}
