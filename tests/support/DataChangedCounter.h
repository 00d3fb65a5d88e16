#pragma once
#include <QObject>

// Stands in for the main frame (the fixture makes it the main frame object): counts the
// data-changed messages posted to it.
class DataChangedCounter : public QObject
{
public:
    // The count once every posted message has arrived.
    int Changes();
    // The same, counting afresh from then on.
    int Take();

protected:
    bool event(QEvent* e) override;

private:
    int m_changes = 0;
};
