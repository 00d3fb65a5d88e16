#pragma once
#include <QDialog>

// The page of a panel whose screen is not there yet: an empty page. Enter and Esc do nothing.
class CDlgEmptyPage : public QDialog
{
    Q_OBJECT
public:
    explicit CDlgEmptyPage(QWidget* parent = nullptr);

public slots:
    void accept() override {}
    void reject() override {}
};
