/*
 * Prints one picture on a single page, directly or through a preview. A job made for preview
 * starts it from its first OnPreparePrinting and ends that run there; a later run of the same job
 * goes on to the base class.
 */
#include "output/CBitmapPrint.h"

#include "output/AppPrinter.h"
#include "output/CViewPrintPreview.h"
#include "platform/PrintDialog.h"

#include <QFontMetrics>
#include <QPainter>
#include <memory>

CBitmapPrint::CBitmapPrint(const QImage& bitmap, bool preview) : m_bitmap(bitmap.copy()), m_bPreview(preview) {}

bool CBitmapPrint::OnPreparePrinting(CPrintInfo& info, bool preview, bool setup)
{
    info.SetMaxPage(1);
    if (m_bitmap.isNull())
        return false;
    if (m_bPreview) {
        // Printed from its preview, the job prints.
        m_bPreview = false;
        DoPrintPreview();
        // False ends this run, since the preview has been started in its place.
        return false;
    }
    return CPrinterJob::OnPreparePrinting(info, preview, setup);
}

void CBitmapPrint::OnPrint(QPainter& painter, CPrintInfo& info)
{
    // No text is drawn: the font only gives its line height on this device, which goes into the
    // placing of the picture.
    QFont font(QStringLiteral("NanumGothic"));
    font.setPointSize(24);
    const QPaintDevice& device = *painter.device();
    const int textHeight = QFontMetrics(font, &device).height();
    const QRect target = BitmapPrintRect(m_bitmap.size(), info.m_rectDraw, textHeight, device.logicalDpiX());
    if (!target.isEmpty())
        painter.drawImage(target, m_bitmap);
}

CBitmapPrint* CBitmapPrint::PreviewBitmap(const QImage& bitmap)
{
    if (bitmap.isNull())
        return nullptr;
    PrintDialog::Request request;
    request.kind = PrintDialog::Kind::Setup;
    PrintDialog::Run(AppPrinter(), request);
    auto job = std::make_unique<CBitmapPrint>(bitmap, true);
    job->Print();
    CViewPrintPreview* preview = job->PreviewWindow();
    // The unique_ptr still owns the job here, so this return deletes it.
    if (!job->IsPreviewOpen() || !preview)
        return nullptr;
    // Taken before the move, which leaves job empty.
    CBitmapPrint* open = job.get();
    preview->TakeJob(std::move(job));
    return open;
}

void CBitmapPrint::PrintBitmap(const QImage& bitmap)
{
    CBitmapPrint job(bitmap, false);
    job.PrintNoSetup();
}
