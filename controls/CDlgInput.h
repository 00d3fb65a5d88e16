#pragma once
#include <QDialog>

class QLineEdit;

// The one-line text input; OK refuses an empty text. After OK the caller reads m_strText.
class CDlgInput : public QDialog
{
    Q_OBJECT
public:
    CDlgInput(const QString& caption, const QString& text, QWidget* parent = nullptr);

    QString m_strText;
    QString m_strCaption;

public slots:
    void accept() override;

private:
    QLineEdit* m_edit;
};
