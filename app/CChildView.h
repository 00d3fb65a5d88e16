#pragma once
#include "app/CPanel.h"

#include <QFrame>
#include <array>
#include <functional>
#include <memory>

// The main window's client: owns the eight panels and shows one at a time.
class CChildView : public QFrame
{
    Q_OBJECT
public:
    enum PanelIndex {
        PanelItem = 0,
        PanelCalendar = 1,
        PanelAccountKind = 2,
        PanelAccount = 3,
        PanelTransList = 4,
        PanelReport = 5,
        PanelFeedback = 6,
        PanelBudget = 7,
        PanelCount = 8
    };
    // Makes the panel object of an index; the program's panels unless a test gives its own.
    using PanelFactory = std::function<std::unique_ptr<CPanel>(int index)>;
    static std::unique_ptr<CPanel> MakeStandardPanel(int index);

    explicit CChildView(QWidget* parent = nullptr, const PanelFactory& makePanel = {});
    ~CChildView() override;

    // Shows panel n: built on its first showing, reloaded on every later one; false when n is
    // no panel or already current.
    bool ShowPanel(int n);
    // Reloads the current panel, if any.
    void RefreshPanel();
    // Hides the current panel (it saves what it must) and shows it again; it stays current.
    void HideCurrentPanel();
    void ShowCurrentPanel();

    CPanel* CurrentPanel() const { return m_pCurrent; }
    // -1 until a panel was shown.
    int CurrentIndex() const { return m_nCurrent; }
    CPanel* Panel(int index) const;

    // The calendar's splitter strip was dragged: the day panes take the width right of the cursor
    // (keeping a margin on either side), kept in the ini file.
    void OnSplitterDragged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:

    std::array<std::unique_ptr<CPanel>, PanelCount> m_panels;
    CPanel* m_pCurrent = nullptr;
    int m_nCurrent = -1;
};
