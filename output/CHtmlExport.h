#pragma once
#include "output/CListExport.h"

// A list written as an HTML table: the title as a row of its own before the table, then the
// column titles and one row per list row, amounts right-aligned. Cell text is escaped; an empty
// cell holds a non-breaking space.
class CHtmlExport : public CListExport
{
public:
    void AddCell(int column, int row, const QString& text, bool alignRight) override;
    // The file starts with its character set.
    bool Open(const QString& defaultExtension) override;
    void EndRow() override;
    void BeginTable() override;
    void EndTable() override;
};

// The text with "&", "<", ">" and '"' written as entities.
QString HtmlEscaped(const QString& text);
