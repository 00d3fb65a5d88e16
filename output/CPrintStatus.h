#pragma once
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress window of a print run: pages done as a bar and a percentage, what is printed
// where, the page line with the time left, and a cancel button (Esc and closing cancel too).
class CPrintStatus : public QDialog
{
    Q_OBJECT
public:
    static constexpr unsigned kTemplateId = 186;

    explicit CPrintStatus(QWidget* parent = nullptr);

    void SetPrintingText(const QString& text);
    void SetRange(int pages);
    void SetProgress(int done, const QString& percent, const QString& pageText);
    bool IsCancelled() const { return m_bCancelled; }

public slots:
    void reject() override;

private:
    QProgressBar* m_progress;
    QLabel* m_percent;
    QLabel* m_printing;
    QLabel* m_page;
    QPushButton* m_cancel;
    bool m_bCancelled = false;
};
