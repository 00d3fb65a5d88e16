#pragma once
#include <QDialog>

class QPlainTextEdit;

// The one help window of the program: modeless, on top, created at its first use and only
// hidden when closed, so it keeps its place until the program ends.
class CDlgHelp : public QDialog
{
    Q_OBJECT
public:
    // Shows topic 0 to 5 (any other: an empty text) and returns the window.
    static CDlgHelp* ShowHelp(int topic);
    // The topic's text with each paragraph mark as a blank line ("\r\n\r\n").
    static QString TopicText(int topic);
    // Ends the window (program exit).
    static void DestroyInstance();

protected:
    bool event(QEvent* event) override;

private:
    explicit CDlgHelp(QWidget* parent = nullptr);

    QPlainTextEdit* m_text;
};
