#pragma once
#include "output/CPrinterJob.h"

#include <QImage>

// A picture (the chart window's) printed on one page, below a top gap, 85 % of the page wide
// and never running off it. The job keeps its own copy of the picture.
class CBitmapPrint : public CPrinterJob
{
public:
    CBitmapPrint(const QImage& bitmap, bool preview);

    bool OnPreparePrinting(CPrintInfo& info, bool preview, bool setup) override;
    void OnPrint(QPainter& painter, CPrintInfo& info) override;

    // The printer choice, then the preview of the picture (which replaces an open preview).
    // Returns the job while its preview is open (the preview window owns it), else null.
    static CBitmapPrint* PreviewBitmap(const QImage& bitmap);
    // The print dialog, then the page.
    static void PrintBitmap(const QImage& bitmap);

private:
    QImage m_bitmap;
    bool m_bPreview;
};
