#pragma once
#include "controls/ITabPage.h"

#include <QWidget>

class CFontCombo;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
struct ListPrintSettings;

// First page of the print setup: the header, list and footer fonts with their sizes, the header
// and footer texts and the page text.
class CListPrintPage1 : public QWidget, public ITabPage
{
    Q_OBJECT
public:
    static constexpr unsigned kTemplateId = 183;

    explicit CListPrintPage1(QWidget* parent = nullptr);

    QWidget* PageWidget() override { return this; }
    // The values stay as loaded when the tab changes.
    void Reload() override {}

    void Load(const ListPrintSettings& values);
    void Store(ListPrintSettings& values) const;

private:
    CFontCombo* m_headFont;
    CFontCombo* m_listFont;
    CFontCombo* m_footFont;
    QComboBox* m_headSize;
    QComboBox* m_listSize;
    QComboBox* m_footSize;
    QPlainTextEdit* m_headText;
    QPlainTextEdit* m_footText;
    QLineEdit* m_pageText;
};
