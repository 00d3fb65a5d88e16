#pragma once
#include <QPlainTextEdit>

// The vault's multi-line memo cell. Whatever path of the text control would hand out its
// selection (the clipboard, the X11 primary selection, its own drag) gets no text.
class CMemoCell : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit CMemoCell(QWidget* parent = nullptr);

    // Read-only or editable; either way the mouse never selects (a held button drags the cell out).
    void SetCellReadOnly(bool readOnly);

protected:
    QMimeData* createMimeDataFromSelection() const override;
};
