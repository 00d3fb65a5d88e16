#pragma once
#include <QDialog>

class CDbListCtrl;

// "상세 보기": the transactions of one major or one minor category over a period, to change or
// delete. The opener reads m_bChanged afterwards, however the window was closed, and builds its
// report again when it is set.
class CDlgTransDetail : public QDialog
{
    Q_OBJECT
public:
    CDlgTransDetail(int y1, int m1, int d1, int y2, int m2, int d2, bool bMajor, int key, QWidget* parent = nullptr);

    // Set by a delete that succeeded and by a change confirmed with OK.
    bool m_bChanged = false;

    CDbListCtrl* List() const { return m_list; }

protected:
    bool event(QEvent* event) override;

private:
    void OnDelete();
    void OnModify();

    int m_period[6];
    bool m_bMajor;
    int m_nKey;
    CDbListCtrl* m_list;
};
