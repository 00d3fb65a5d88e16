#include "output/AppPrinter.h"

#include <QCoreApplication>
#include <QPrinter>
#include <memory>

namespace {
std::unique_ptr<QPrinter>& Holder()
{
    static std::unique_ptr<QPrinter> printer;
    return printer;
}

// The printer goes before the application does: its engine needs the font system.
void DropPrinter()
{
    Holder().reset();
}
}

QPrinter& AppPrinter()
{
    if (!Holder()) {
        Holder() = std::make_unique<QPrinter>(QPrinter::HighResolution);
        static bool routineAdded = false;
        if (!routineAdded) {
            qAddPostRoutine(DropPrinter);
            routineAdded = true;
        }
    }
    return *Holder();
}

void ResetAppPrinter()
{
    DropPrinter();
}
