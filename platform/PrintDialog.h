#pragma once
#include <functional>

class QPrinter;

// The one way the system shows the print dialog and the printer choice. The program installs
// the desktop's dialogs; tests install a handler that sets the printer up (a PDF file) and
// answers, so printing runs without a dialog.
namespace PrintDialog {
enum class Kind {
    Print, // printer, page range and copies, before a print run
    Setup  // printer choice only
};

struct Request {
    Kind kind = Kind::Print;
    // The pages the range fields allow.
    int minPage = 1;
    int maxPage = 1;
};

// Changes the printer as the user chose; true when the user confirmed.
using Handler = std::function<bool(QPrinter& printer, const Request& request)>;

bool Run(QPrinter& printer, const Request& request);
// Returns the previous handler; an empty handler restores the default (which cancels).
Handler SetHandler(Handler handler);
}
