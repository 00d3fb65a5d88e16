/*
 * Connects the program's message box, file, print and shell hooks to Qt's widgets and desktop
 * services. Each function here turns a toolkit-neutral request into a Qt dialog, runs it modally
 * and translates the answer back. InstallDesktopPlatform registers them as handlers, so nothing
 * here runs until a caller asks through one of those hooks.
 */
#include "platform/DesktopPlatform.h"

#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/PrintDialog.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>

namespace {
// The icon and the buttons are separate bit groups in flags, each masked out on its own. An
// unlisted icon value shows none, and an unlisted button value gives a single OK button.
int WidgetMessageBox(const QString& text, const QString& title, unsigned flags)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setText(text);
    switch (flags & Mb::IconMask) {
    case Mb::IconError: box.setIcon(QMessageBox::Critical); break;
    case Mb::IconQuestion: box.setIcon(QMessageBox::Question); break;
    case Mb::IconWarning: box.setIcon(QMessageBox::Warning); break;
    case Mb::IconInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    switch (flags & Mb::ButtonMask) {
    case Mb::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Enter answers yes unless the user moves to another button.
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case Mb::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case Mb::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    // Qt's button codes are not passed on; callers compare with the Mb::Id values. OK shares the
    // default branch, so a new button needs its own case here or it would be reported as OK.
    switch (box.exec()) {
    case QMessageBox::Yes: return Mb::IdYes;
    case QMessageBox::No: return Mb::IdNo;
    case QMessageBox::Cancel: return Mb::IdCancel;
    default: return Mb::IdOk;
    }
}

QString WidgetFileDialog(const FileDialog::Request& request)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.folder, request.filter);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving must accept a name that does not exist yet, while opening insists on one that does.
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // Cancelling and an empty selection both end as the empty path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

// Setup offers no choice of what to print, so the options for file, selection, range and current
// page go. Otherwise the page range stays, bounded by the request's pages. The dialog works on the
// caller's printer, which carries the accepted settings.
bool WidgetPrintDialog(QPrinter& printer, const PrintDialog::Request& request)
{
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    if (request.kind == PrintDialog::Kind::Setup) {
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    } else {
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        dialog.setMinMax(request.minPage, request.maxPage);
    }
    return dialog.exec() == QDialog::Accepted;
}
}

// Calling it again simply installs the same handlers anew; the ones replaced are not kept.
void InstallDesktopPlatform()
{
    SetMessageBoxHandler(WidgetMessageBox);
    Shell::Handler handler;
    handler.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    handler.startProgram = [](const QString& program, const QStringList& arguments, const QString& folder) {
        // The started program is detached and keeps running after this one ends; the result tells
        // only whether it started.
        return QProcess::startDetached(program, arguments, folder);
    };
    Shell::SetHandler(handler);
    FileDialog::SetHandler(WidgetFileDialog);
    PrintDialog::SetHandler(WidgetPrintDialog);
}
