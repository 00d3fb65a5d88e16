/*
 * Shows Qt's dialogs behind the platform handlers and puts those handlers in place.
 * InstallDesktopPlatform registers the Widget functions, which run modal dialogs over the active
 * window, and lambdas that open URLs and start programs. A prompt is built by NewMessageBox, which
 * turns the flags into icon and buttons, and is then run under a CloseWatch, which tells a closed
 * box from a clicked one. InstallQtTranslations stands apart from the handlers and keeps one
 * loaded translator.
 */
#include "platform/gui/DesktopPlatform.h"

#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "platform/PrintDialog.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QSpacerItem>
#include <QTranslator>
#include <memory>

namespace {
// Room for the window manager's buttons and frame beside the title: the title bar is the box's width.
constexpr int kTitleBarAllowance = 120;

// Notes a box closed with its title-bar button or Esc, which QMessageBox would take for the click
// of its "No", and ends it without an answer.
class CloseWatch : public QObject
{
public:
    explicit CloseWatch(QMessageBox& box) : m_box(box) { box.installEventFilter(this); }
    bool Closed() const { return m_closed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool escape = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        if (watched != &m_box || (event->type() != QEvent::Close && !escape))
            return false;
        // Recorded before done() ends exec(), so the caller finds Closed() set. Returning true
        // keeps the event from QMessageBox, which would otherwise pick a button for it.
        m_closed = true;
        m_box.done(QMessageBox::Cancel);
        return true;
    }

private:
    QMessageBox& m_box;
    bool m_closed = false;
};

int WidgetMessageBox(const QString& text, const QString& title, unsigned flags)
{
    const std::unique_ptr<QMessageBox> box = NewMessageBox(text, title, flags, QApplication::activeWindow());
    // Declared after the box, so it is destroyed first and its reference stays valid.
    const CloseWatch watch(*box);
    const int clicked = box->exec();
    // Closed without a button: never a "Yes" or a "No", so a question whose two answers both act
    // does neither.
    const int unanswered = (flags & Mb::ButtonMask) == Mb::Ok ? Mb::IdOk : Mb::IdCancel;
    // Must come before the switch: done() passed Cancel, so an Ok-only box closed with Esc would
    // otherwise give IdCancel instead of IdOk. A Yes/No box closed this way gives IdCancel, which
    // neither of its buttons does.
    if (watch.Closed())
        return unanswered;
    switch (clicked) {
    case QMessageBox::Yes: return Mb::IdYes;
    case QMessageBox::No: return Mb::IdNo;
    case QMessageBox::Cancel: return Mb::IdCancel;
    case QMessageBox::Ok: return Mb::IdOk;
    default: return unanswered;
    }
}

// Gives an empty string when the user cancels, in every mode.
QString WidgetFileDialog(const FileDialogs::Request& request)
{
    QWidget* parent = QApplication::activeWindow();
    switch (request.mode) {
    case FileDialogs::Mode::Save:
        if (!request.defaultSuffix.isEmpty()) {
            // The static getSaveFileName takes no default suffix, so a request that has one needs
            // a dialog object, which adds the suffix to a name typed without an extension.
            QFileDialog dialog(parent, request.caption, request.start, request.filter);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setDefaultSuffix(request.defaultSuffix);
            return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().constFirst() : QString();
        }
        return QFileDialog::getSaveFileName(parent, request.caption, request.start, request.filter);
    case FileDialogs::Mode::Folder:
        return QFileDialog::getExistingDirectory(parent, request.caption, request.start);
    case FileDialogs::Mode::Open:
        break;
    }
    return QFileDialog::getOpenFileName(parent, request.caption, request.start, request.filter);
}

bool WidgetPrintDialog(QPrinter& printer, const PrintDialog::Request& request)
{
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    // A request carries only a page range, with nothing to describe a selection or a current page.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (request.kind == PrintDialog::Kind::Setup) {
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    } else {
        // setMinMax also turns the page range option on, so Setup, which turns that option off,
        // must not reach this call.
        dialog.setMinMax(request.minPage, request.maxPage);
    }
    return dialog.exec() == QDialog::Accepted;
}
}

std::unique_ptr<QMessageBox> NewMessageBox(const QString& text, const QString& title, unsigned flags, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(title);
    box->setText(text);
    switch (flags & Mb::IconMask) {
    case Mb::IconError: box->setIcon(QMessageBox::Critical); break;
    case Mb::IconQuestion: box->setIcon(QMessageBox::Question); break;
    case Mb::IconWarning: box->setIcon(QMessageBox::Warning); break;
    case Mb::IconInformation: box->setIcon(QMessageBox::Information); break;
    default: box->setIcon(QMessageBox::NoIcon); break;
    }
    switch (flags & Mb::ButtonMask) {
    case Mb::YesNo:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Enter answers Yes unless the user moves the focus.
        box->setDefaultButton(QMessageBox::Yes);
        break;
    case Mb::YesNoCancel:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box->setDefaultButton(QMessageBox::Yes);
        break;
    case Mb::OkCancel:
        box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    default:
        box->setStandardButtons(QMessageBox::Ok);
        break;
    }
    // A short text makes a box so narrow that the window manager cuts the title to its first letter;
    // the box sizes itself from its grid's minimum width, so a spacer under the rows widens it.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        const QFontMetrics titleFont(QApplication::font("QMdiSubWindowTitleBar"));
        // A title 200 pixels wide asks for 200 + 120 = 320 pixels.
        const int width = titleFont.horizontalAdvance(title) + kTitleBarAllowance;
        // The spacer goes into a new last row across all columns and has no height of its own, so
        // it acts on the width alone. The layout takes ownership of it.
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box;
}

void InstallDesktopPlatform()
{
    SetMessageBoxHandler(WidgetMessageBox);
    // findProgram stays empty, so Shell::FindProgram keeps to its own search of the path.
    Shell::Handler handler;
    handler.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    handler.startProgram = [](const QString& program, const QStringList& arguments, const QString& folder) {
        return QProcess::startDetached(program, arguments, folder);
    };
    Shell::SetHandler(handler);
    FileDialogs::SetHandler(WidgetFileDialog);
    PrintDialog::SetHandler(WidgetPrintDialog);
}

bool InstallQtTranslations()
{
    static QTranslator* translator = nullptr;
    if (translator)
        return true;
    // The application is the parent, so the translator lives as long as it can be in use.
    auto* loaded = new QTranslator(QCoreApplication::instance());
    if (!loaded->load(QStringLiteral("qtbase_ko"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(loaded)) {
        delete loaded;
        return false;
    }
    // Set only after both loading and installing worked; after a failure it stays null and the
    // next call tries again.
    translator = loaded;
    return true;
}
