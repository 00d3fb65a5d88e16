#pragma once
#include <QDialog>
#include <QUrl>

// The feedback page of the main view: shows the feedback board's address and opens it in the
// user's browser on request. Enter and Esc do nothing (a page never closes itself).
class CDlgFeedback : public QDialog
{
    Q_OBJECT
public:
    explicit CDlgFeedback(QWidget* parent = nullptr);

    QUrl Address() const { return m_url; }
    // Nothing to reload.
    void Reload() {}

public slots:
    void accept() override {}
    void reject() override {}

private:
    void OnOpen();

    QUrl m_url;
};
