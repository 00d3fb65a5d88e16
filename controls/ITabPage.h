#pragma once

class QWidget;

// A page that a tab bar shows below itself and reloads on every switch.
class ITabPage
{
public:
    virtual ~ITabPage() = default;
    virtual QWidget* PageWidget() = 0;
    virtual void Reload() = 0;
};
