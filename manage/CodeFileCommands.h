#pragma once

// The menu commands "항목 내보내기" and "항목 가져오기": a file dialog (the platform's, over the
// active window), then the code file store.

// Says what is exported, asks for the file and writes it; false when cancelled or not written.
bool ExportItemCodesCommand();
// Asks for the file, then imports it (with the question about deleting every category first);
// true when the import succeeded and the current panel should be refreshed.
bool ImportItemCodesCommand();
