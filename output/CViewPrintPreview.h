#pragma once
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <memory>

class CPrinterJob;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;

// The print preview window: a job's pages with a toolbar (print, next and previous page, one or
// two pages, zoom in and out, close). While it is open the main window is hidden; closing it
// shows the main window again, where it stood. Its print button closes it and prints the same job
// (print dialog first); Esc closes it as the close button does. There is one preview at a time.
class CViewPrintPreview : public QWidget
{
    Q_OBJECT
public:
    CViewPrintPreview(CPrinterJob* job, QWidget* mainWindow);
    ~CViewPrintPreview() override;

    // The preview owns the job from now on and deletes it when it closes.
    void TakeJob(std::unique_ptr<CPrinterJob> job);
    CPrinterJob* Job() const { return m_pJob; }

    // Hides the main window and shows the pages, maximised.
    void StartPreview();
    // The print button.
    void OnFilePrint();
    // The close button: the main window comes back; the window goes (with its job).
    void EndPreview();

    // The preview that is open, if any.
    static CViewPrintPreview* Current();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class CPrinterJob;
    // The job is going away on its own.
    void ForgetJob();
    void Finish();
    void ShowPage(int page);
    void UpdateButtons();

    CPrinterJob* m_pJob;
    std::unique_ptr<CPrinterJob> m_ownedJob;
    QPointer<QWidget> m_pMainWnd;
    // Where the main window stood when the preview took its place.
    QRect m_mainGeometry;
    QPrintPreviewWidget* m_view;
    QPushButton* m_next;
    QPushButton* m_previous;
    QPushButton* m_pages;
    bool m_bEnded = false;
};
