/*
 * Checks the texts and icons that Qt itself supplies: message box buttons, standard dialog titles
 * and the window icon. The message box tests swap the recording handler for the desktop one
 * through DesktopBoxes, then answer the real box from a WhenModal callback registered beforehand.
 * The dialog titles are read without showing a dialog.
 */
#include "app/CPWBApp.h"
#include "platform/MessageBox.h"
#include "platform/gui/DesktopPlatform.h"
#include "tests/support/gui/WidgetHelpers.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// A button's caption without its mnemonic ("예(&Y)" reads "예").
QString Caption(const QAbstractButton* button)
{
    // The bracketed form has to go first. Removing "&" first would turn "예(&Y)" into "예(Y)", which
    // the pattern no longer matches.
    QString text = button->text();
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    return text.remove(QLatin1Char('&'));
}

// The desktop's message boxes for one test; the recorder seam comes back afterwards.
struct DesktopBoxes {
    // The handler found at construction. The destructor puts it back even when a failed ASSERT
    // leaves the test early.
    MessageBoxHandler previous;
    DesktopBoxes()
    {
        CPWBApp::PrepareApplication();
        previous = SetMessageBoxHandler({});
        InstallDesktopPlatform();
    }
    ~DesktopBoxes() { SetMessageBoxHandler(previous); }
};
}

TEST(KoreanQt, NoDisplayNameIsAppendedToCaptions)
{
    CPWBApp::PrepareApplication();
    // Qt returns the application name when no display name was set, so equal names mean that none
    // is appended to titles.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName())
        << "a display name set by the program would follow every window title";
}

TEST(KoreanQt, WindowsWithoutAParentCarryTheProgramIcon)
{
    DesktopBoxes desktop;
    const QImage program = CPWBApp::ProgramIcon().pixmap(16, 16).toImage();
    // Without this check two null images would compare equal and the test would pass with no icon
    // at all.
    ASSERT_FALSE(program.isNull());
    QDialog dialog;
    EXPECT_EQ(dialog.windowIcon().pixmap(16, 16).toImage(), program);
    QImage boxIcon;
    WhenModal<QMessageBox>([&](QMessageBox& box) {
        // Copied inside the callback, while the box still exists.
        boxIcon = box.windowIcon().pixmap(16, 16).toImage();
        box.buttons().first()->click();
    });
    ShowMessage(QStringLiteral("메시지"));
    EXPECT_EQ(boxIcon, program);
}

TEST(KoreanQt, MessageBoxButtonsReadKorean)
{
    DesktopBoxes desktop;
    struct Case {
        unsigned flags;
        QStringList captions;
        int answer;
    };
    const Case cases[] = {
        {Mb::YesNo | Mb::IconQuestion, {QStringLiteral("예"), QStringLiteral("아니요")}, Mb::IdNo},
        {Mb::YesNoCancel, {QStringLiteral("예"), QStringLiteral("아니요"), QStringLiteral("취소")}, Mb::IdCancel},
        {Mb::OkCancel, {QStringLiteral("확인"), QStringLiteral("취소")}, Mb::IdCancel},
        {Mb::Ok, {QStringLiteral("확인")}, Mb::IdOk},
    };
    for (const Case& c : cases) {
        QStringList shown;
        // The case answers with its last button.
        WhenModal<QMessageBox>([&](QMessageBox& box) {
            // The button is found by caption because its position in the box depends on the
            // platform's layout. The fallback to the first button closes the box even when the
            // caption is missing, so the checks below fail instead of the test hanging.
            QAbstractButton* answer = nullptr;
            for (QAbstractButton* button : box.buttons()) {
                shown << Caption(button);
                if (shown.last() == c.captions.last())
                    answer = button;
            }
            (answer ? answer : box.buttons().first())->click();
        });
        EXPECT_EQ(ShowMessage(QStringLiteral("질문"), c.flags), c.answer) << c.captions.join(QLatin1Char('/')).toStdString();
        // Both lists are sorted, so only the set of captions counts and not their order.
        shown.sort();
        QStringList expected = c.captions;
        expected.sort();
        EXPECT_EQ(shown, expected);
    }
}

TEST(KoreanQt, StandardDialogsAreKorean)
{
    CPWBApp::PrepareApplication();
    QFontDialog font;
    // A native dialog would bring the desktop's own texts; Qt's dialog takes them from the
    // installed translation.
    font.setOption(QFontDialog::DontUseNativeDialog);
    EXPECT_EQ(font.windowTitle(), QStringLiteral("글꼴 선택"));
    QFileDialog file;
    file.setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(file.windowTitle(), QStringLiteral("열기"));
    // No title was set explicitly, so the default one follows the mode from opening to saving.
    file.setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_EQ(file.windowTitle(), QStringLiteral("다른 이름으로 저장"));
    QPrinter printer;
    QPrintDialog print(&printer);
    EXPECT_EQ(print.windowTitle(), QStringLiteral("인쇄"));
}
