#pragma once
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QSize>

// Base of the page dialogs that the main view stretches: moves or stretches the anchored
// controls when the size changes, refuses (as a window) sizes below its size at creation, and
// remembers its last size in QSettings under the template id in hexadecimal ("92/CX", "92/CY").
//
// A derived page builds its controls and anchors in its constructor, gives itself its starting
// size, and then calls OnInitDialog() (a page that does not is initialised when first shown).
class CResizingDialog : public QDialog
{
    Q_OBJECT
public:
    enum Anchor : unsigned {
        AnchorMoveX = 1,   // move right by dx
        AnchorMoveY = 2,   // move down by dy
        AnchorSizeX = 4,   // right edge moves by dx
        AnchorSizeY = 8,   // bottom edge moves by dy
    };

    // A page inside the main view is made a child with setParent(view, Qt::Widget).
    explicit CResizingDialog(unsigned templateId, QWidget* parent = nullptr);
    ~CResizingDialog() override;

    // The control with the property "controlId" == id; a missing control is skipped on resizing.
    void AddAnchor(int controlId, unsigned flags);
    // The control itself, for controls without an id.
    void AddAnchor(QWidget* control, unsigned flags);

    virtual QString GetProfileSection() const;

    bool m_bRememberSize = true;

protected:
    // The creation size becomes the minimum; a remembered size is restored. Returns false.
    bool OnInitDialog();
    // Draws a size grip that resizes the window.
    void SetShowGrip(bool show);

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct AnchorEntry {
        int controlId = 0;
        QPointer<QWidget> control;
        unsigned flags = 0;
    };

    QWidget* AnchoredControl(const AnchorEntry& entry) const;
    void MoveAnchors(int dx, int dy);
    void SaveSize();
    void ApplyMinimumSize();

    QSize m_szMin;
    QSize m_szLast;
    bool m_bSized = false;
    bool m_bInitialised = false;
    QList<AnchorEntry> m_arAnchors;
    unsigned m_nIDD;
    QString m_section;
};
