#pragma once
#include "output/rules/PrintRules.h"

#include <QRect>

class QPrinter;

// What one print run or preview knows: the printer, the page limits, the range the print dialog
// gave, the page being drawn and the drawing rectangle (device units, origin at the printable
// area's top left).
struct CPrintInfo {
    QPrinter* m_pPrinter = nullptr;
    bool m_bPreview = false;
    int m_nMinPage = 1;
    int m_nMaxPage = kUnknownMaxPage;
    PrintRange m_range;
    int m_nCurPage = 1;
    QRect m_rectDraw;

    void SetMinPage(int page) { m_nMinPage = page; }
    void SetMaxPage(int page) { m_nMaxPage = page; }
    int GetMinPage() const { return m_nMinPage; }
    int GetMaxPage() const { return m_nMaxPage; }
};
