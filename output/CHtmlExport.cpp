/*
 * Writes a list as HTML, building each row in m_sLine: the first cell opens the row, further cells
 * are appended, and EndRow closes it before the base class ends the row.
 */
#include "output/CHtmlExport.h"

// Goes through the text once, character by character, so the "&" of an entity just written is not
// escaped again: "R&D" gives "R&amp;D".
QString HtmlEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        default: out += c; break;
        }
    }
    return out;
}

void CHtmlExport::AddCell(int, int, const QString& text, bool alignRight)
{
    if (m_sLine.isEmpty())
        m_sLine = QStringLiteral("<TR>");
    // The entity for an empty cell bypasses HtmlEscaped, which would turn its "&" into text.
    const QString cell = text.isEmpty() ? QStringLiteral("&nbsp;") : HtmlEscaped(text);
    m_sLine += alignRight ? QStringLiteral("<td align=right>") : QStringLiteral("<td>");
    m_sLine += cell;
    m_sLine += QStringLiteral("</td>");
}

bool CHtmlExport::Open(const QString& defaultExtension)
{
    if (!CListExport::Open(defaultExtension))
        return false;
    Write(QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"));
    return true;
}

void CHtmlExport::EndRow()
{
    m_sLine += QStringLiteral("</TR>");
    CListExport::EndRow();
}

void CHtmlExport::BeginTable()
{
    Write(QStringLiteral("<Table width=100% border=1 cellspacing=0 cellpadding=4>"));
}

void CHtmlExport::EndTable()
{
    Write(QStringLiteral("</Table>"));
}
