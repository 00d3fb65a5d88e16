#pragma once
#include "output/CPrintInfo.h"

#include <QPointer>
#include <QString>

class CViewPrintPreview;
class QPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

// A print job outside any document: it shows the print dialog, runs the page loop with a
// progress window that can cancel, and can show its pages in a preview window that stands in
// for the main window meanwhile. Everything runs on the user-interface thread, since painting
// and the print dialogs must; a job printed from its preview is the same object, owned by the
// preview window.
class CPrinterJob
{
public:
    CPrinterJob();
    virtual ~CPrinterJob();
    CPrinterJob(const CPrinterJob&) = delete;
    CPrinterJob& operator=(const CPrinterJob&) = delete;

    // Preparation with the setup step, then the page loop.
    virtual void Print();
    virtual void DoPrint(CPrintInfo& info);
    // Preparation without the setup step (the print dialog still comes), then the page loop.
    virtual void PrintNoSetup();
    // Draws page info.m_nCurPage.
    virtual void OnPrint(QPainter& painter, CPrintInfo& info);
    virtual void OnEndPrinting(CPrintInfo& info);
    // Measures the pages for the device; sets the maximum page once the job knows it.
    virtual void OnBeginPrinting(QPaintDevice& device, CPrintInfo& info);
    // True when the page loop should run.
    virtual bool OnPreparePrinting(CPrintInfo& info, bool preview, bool setup);

    // The print dialog; false when cancelled.
    bool DoPreparePrinting(CPrintInfo& info);
    // Opens the preview window (or brings this job's one forward); always false, so that a
    // caller that asked for a preview does not print.
    bool DoPrintPreview();
    // Draws every page into the printer of the preview.
    void RenderPreview(QPrinter& printer);

    bool IsPreviewOpen() const { return m_bPreviewOpen; }
    CViewPrintPreview* PreviewWindow() const;

    QWidget* m_pParent = nullptr;
    QString m_strJobName;
    CPrintInfo m_printInfo;

private:
    friend class CViewPrintPreview;

    bool m_bPreviewOpen = false;
    QPointer<CViewPrintPreview> m_preview;
};

// The window that the main frame gives way to while a preview or a print run is on (none
// before the main frame exists).
QWidget* PrintMainWindow();
