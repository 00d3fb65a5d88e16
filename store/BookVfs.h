#pragma once

// The engine's file layer for books: the system's own, with every write and flush passed through
// the write seam (WriteFaults) first, so that tests reach a full disk, a failing flush or a kill
// at any write of a book. Registered on first use; the name to open books with.
const char* BookVfsName();
