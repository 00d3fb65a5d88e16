#pragma once
#include "controls/ITabPage.h"

#include <QWidget>

class QSpinBox;
struct ListPrintSettings;

// Second page of the print setup: the four margins in millimetres around a picture of a page.
class CListPrintPage2 : public QWidget, public ITabPage
{
    Q_OBJECT
public:
    static constexpr unsigned kTemplateId = 184;

    explicit CListPrintPage2(QWidget* parent = nullptr);

    QWidget* PageWidget() override { return this; }
    void Reload() override {}

    void Load(const ListPrintSettings& values);
    // False (with the range message, the edit focused) when a margin is not 0 to 300.
    bool Store(ListPrintSettings& values) const;

private:
    QSpinBox* m_top;
    QSpinBox* m_right;
    QSpinBox* m_left;
    QSpinBox* m_bottom;
};
