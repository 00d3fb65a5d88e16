#pragma once
#include "output/rules/ListPrintSettings.h"

#include <QDialog>

class CListPrintPage1;
class CListPrintPage2;
class CTabCtrlBar;

// The print setup of the lists: two pages ("제목과 폰트 설정", "여백 설정") and four link buttons
// (print, preview, printer choice, cancel). Print and preview end it with OK when every margin is
// 0 to 300 mm and the margins leave something of the printer's page to print on.
class CListPrintSetup : public QDialog
{
    Q_OBJECT
public:
    static constexpr unsigned kTemplateId = 185;

    explicit CListPrintSetup(const ListPrintSettings& values, QWidget* parent = nullptr);

    // The values as edited, once the dialog ended with OK.
    const ListPrintSettings& Values() const { return m_values; }

    bool m_bPreview = false;

public slots:
    void accept() override;

private:
    void OnPrinterSetup();

    ListPrintSettings m_values;
    CListPrintPage1* m_page1;
    CListPrintPage2* m_page2;
    CTabCtrlBar* m_tab;
};
