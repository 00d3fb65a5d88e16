/*
 * Passes a print dialog request to one replaceable handler kept in a function-local static, and
 * answers false, as for a cancelled dialog, while none is set.
 */
#include "platform/PrintDialog.h"

#include <cstdio>

namespace {
PrintDialog::Handler& Current()
{
    static PrintDialog::Handler handler;
    return handler;
}
}

namespace PrintDialog {
bool Run(QPrinter& printer, const Request& request)
{
    if (Current())
        return Current()(printer, request);
    std::fprintf(stderr, "[print dialog] no dialog installed, cancelled\n");
    return false;
}

Handler SetHandler(Handler handler)
{
    Handler previous = std::move(Current());
    Current() = std::move(handler);
    return previous;
}
}
