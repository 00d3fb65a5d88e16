#pragma once
#include <QString>

// The text of a PDF file as the file holds it, in its order, pages ended by form feeds; empty when
// the file cannot be read. pdftotext's other modes rebuild the words from their places and drop
// a space that follows a word of one character.
QString PdfText(const QString& path);
