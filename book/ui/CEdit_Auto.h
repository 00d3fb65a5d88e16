#pragma once
#include <QLineEdit>

// A line edit that drives the category auto-completion popup (g_wndNac) while
// m_bAutoComplete is set: each key release (and each input-method change) asks the popup to
// search, Up and Down move in the popup, and leaving the edit hides it. The category taken in the
// popup comes back as categoryPicked, which the edit's owner connects (queued).
class CEdit_Auto : public QLineEdit
{
    Q_OBJECT
public:
    explicit CEdit_Auto(QWidget* parent = nullptr);
    ~CEdit_Auto() override;

    bool m_bAutoComplete = true;

    // The syllable an input method is still composing (not yet part of text()).
    const QString& Preedit() const { return m_strPreedit; }
    // What the user sees: the text with the composing syllable at the cursor.
    QString SearchText() const;
    // The popup hands over the category taken for this edit.
    void PickCategory(int lowKey) { emit categoryPicked(lowKey); }

signals:
    // A key for the popup to search with or move by (0: the text changed through an input method).
    void autoCompleteKey(int key);
    // The minor category taken in the popup.
    void categoryPicked(int lowKey);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void ReportKey(int key);

    QString m_strPreedit;
};
