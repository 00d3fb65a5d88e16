#pragma once
#include <QComboBox>
#include <QFont>

// A drop-down list of the installed outline fonts (symbol fonts left out), each name drawn in
// its own typeface at 9 points. The list fills itself from the event queue after creation,
// unless Fill was called before.
class CFontCombo : public QComboBox
{
    Q_OBJECT
public:
    static constexpr int FillMessage = 0x47B; // WM_USER+123
    static constexpr int ItemHeight = 14;

    explicit CFontCombo(QWidget* parent = nullptr);

    // Copies the selected item's font into out and returns the selected index; -1 (nothing
    // copied) when nothing is selected.
    int GetSelFont(QFont& out) const;
    // Empties the list and adds every family that qualifies.
    void Fill();
    // The entry of the installed font that face names, under whichever of its names the list
    // shows it (the desktop's language picks one, the others stay aliases); -1 when no installed
    // font has that name, also where another font would stand in for it.
    int FindFace(const QString& face) const;
    bool IsFilled() const { return m_bFilled; }
    // An outline font that is neither a symbol font nor one the system keeps to itself.
    static bool IsListedFamily(const QString& family);

protected:
    bool event(QEvent* event) override;

private:
    bool m_bFilled = false;
};
