#pragma once
#include <string>

// The engine's file layer for books: the system's own, with every write and flush passed through
// the write seam (WriteFaults) first, so that tests reach a full disk, a failing flush or a kill
// at any write of a book. Registered on first use; the name to open books with.
const char* BookVfsName();

// The file the engine last failed to open through the book layer (a journal whose name the folder
// cannot hold, say) with the system's error for it; error 0 when none failed since the last take.
struct BookOpenFailure {
    std::string path;
    int error = 0;
};
// Returns the failure and forgets it, so that it is never laid on a later one.
BookOpenFailure TakeBookOpenFailure();
