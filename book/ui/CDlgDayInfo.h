#pragma once
#include <QDialog>

class CDbListCtrl;

// The user's anniversaries with the days left until each one this year: add, change (button or
// double click) and delete. Enter closes nothing; "닫기" or Esc does.
class CDlgDayInfo : public QDialog
{
    Q_OBJECT
public:
    explicit CDlgDayInfo(QWidget* parent = nullptr);

    CDbListCtrl* List() const { return m_list; }

public slots:
    void accept() override {}

private:
    void OnAdd();
    void OnModify();
    void OnDelete();

    CDbListCtrl* m_list;
};
