/*
 * Writes a list control to a file: a workbook in the export folder, or with Ctrl held an HTML or
 * text file as the user answers. Both ways number the title as row 1, the headings as row 3 and
 * the items from row 4, and treat the columns in moneyColumns as amounts. For a workbook, a new
 * file is first created under a name made from title and time, then filled, and opened only once
 * it closed without error. A workbook that fails is removed and the cause shown.
 */
#include "output/ListExport.h"

#include "output/CHtmlExport.h"
#include "output/CListExport.h"
#include "output/QvExcel.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/FileOps.h"
#include "platform/MessageBox.h"
#include "store/DataHelpers.h"
#include "store/ListControl.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <memory>

namespace {
// Limits the title part only; the time stamp is added after the cut.
constexpr int kMaxStemLength = 80;
constexpr int kMaxCounter = 9999;

// Empty unless SetControlKeyQuery put a function here; ControlHeld then asks Qt for the keyboard
// state.
std::function<bool()>& ControlKeyQuery()
{
    static std::function<bool()> query;
    return query;
}

bool ControlHeld()
{
    if (ControlKeyQuery())
        return ControlKeyQuery()();
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

// Tied to a scope, so that the cursor is restored before a message box or the opened file appears.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// A null map means no amount columns. Keys are columns counted from 0, except -1, which
// WriteListWorkbook reads as a wish for wide columns.
bool IsMoney(const QMap<int, int>* moneyColumns, int column)
{
    return moneyColumns && moneyColumns->contains(column);
}

// An amount as the list shows it: with a point after its first character it keeps two
// decimals, otherwise it is cut to a whole number. A number is the double that reads back as the
// amount the cell stands for (not its rounded text); an amount of more digits than a double keeps
// stays the list's text.
void SetAmount(QvExcel& excel, int column, int row, const QString& text, Money amount)
{
    // "12.50" has its point at index 2 and keeps decimals; ".5" has it at index 0 and counts as
    // whole, like a text without a point.
    const bool decimals = text.indexOf(QLatin1Char('.')) > 0;
    // Integer division drops the fraction: 123456 units become 120000, which is 12.
    if (!decimals)
        amount = Money::FromUnits(amount.ToUnits() / 10000 * 10000);
    if (amount.FitsDouble())
        excel.SetMoney(column, row, amount.ToDouble(), decimals ? 2 : 0);
    else
        excel.SetText(column, row, text);
}

// The title row, the column titles and the rows into a file exporter.
void WriteListFile(CListExport& out, const IListControl& list, const QString& title, const QMap<int, int>* moneyColumns)
{
    int row = 1;
    out.AddCell(1, row, title, false);
    out.EndRow();
    // Row 2 gets no cells, which matches the numbering in the workbook.
    row = 3;
    out.BeginTable();
    const int columns = list.GetColumnCount();
    for (int c = 0; c < columns; ++c)
        out.AddCell(c + 1, row, list.GetColumnHeading(c).left(255), false);
    out.EndRow();
    ++row;
    const int rows = list.GetItemCount();
    for (int r = 0; r < rows; ++r, ++row) {
        for (int c = 0; c < columns; ++c)
            out.AddCell(c + 1, row, list.GetItemText(r, c), IsMoney(moneyColumns, c));
        out.EndRow();
    }
    out.EndTable();
}

// The workbook in the export folder, opened by the desktop; false after telling the user why not.
bool ExportWorkbook(const IListControl& list, const QString& title, const QMap<int, int>* moneyColumns)
{
    const QString folder = GetAppPath(QStringLiteral("Export"));
    // Starts as the folder, so that the message below names the folder if making it fails.
    // CreateExportFile returns an empty path on failure, which also leads to the folder's name.
    QString path = folder;
    QString error;
    bool written = false;
    {
        WaitCursor wait;
        if (int failure = 0; !FileOps::MakePrivateFolder(folder, &failure)) {
            error = FileErrorCause(failure);
        } else {
            path = CreateExportFile(folder, ExportFileStem(title, Clock::Now()), &error);
            written = !path.isEmpty() && WriteListWorkbook(list, title, moneyColumns, path, &error);
            // The file exists from CreateExportFile on, so a failed write would leave an empty or
            // partial one.
            if (!written && !path.isEmpty())
                QFile::remove(path);
        }
    }
    if (!written) {
        ShowMessage(FileNotStoredText(path.isEmpty() ? folder : path, error), Mb::Ok | Mb::IconError);
        return false;
    }
    OpenExportedFile(path);
    return true;
}
}

bool WriteListWorkbook(const IListControl& list, const QString& title, const QMap<int, int>* moneyColumns, const QString& path, QString* error)
{
    QvExcel excel;
    if (!excel.Open(path)) {
        if (error)
            *error = excel.ErrorText();
        return false;
    }
    excel.SetText(1, 1, title);
    const int columns = list.GetColumnCount();
    // With key -1 in the map, amount columns get width 15 like the others instead of 10.
    const bool wide = IsMoney(moneyColumns, -1);
    for (int c = 0; c < columns; ++c) {
        const bool money = IsMoney(moneyColumns, c);
        excel.SetColumnWidth(c + 1, money && !wide ? 10 : 15, money);
        excel.SetText(c + 1, 3, list.GetColumnHeading(c).left(255));
    }
    const int rows = list.GetItemCount();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QString text = list.GetItemText(r, c);
            // Skipped before the amount is read, so an empty amount cell stays empty rather than
            // showing a number.
            if (text.isEmpty())
                continue;
            if (IsMoney(moneyColumns, c))
                SetAmount(excel, c + 1, r + 4, text, list.GetItemAmount(r, c));
            else
                excel.SetText(c + 1, r + 4, text);
        }
    }
    // The workbook counts as written only when closing succeeds too.
    if (!excel.Close()) {
        if (error)
            *error = excel.ErrorText();
        return false;
    }
    return true;
}

// Makes a title usable as a file name: "Q1/Q2: sales." becomes "Q1_Q2_ sales" plus the time stamp.
QString ExportFileStem(const QString& title, const QDateTime& moment)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString stem;
    for (QChar c : title)
        stem += (c.unicode() < 0x20 || c.unicode() == 0x7F || forbidden.contains(c)) ? QLatin1Char('_') : c;
    // Cut first and trimmed after, as the cut can leave a space at the end.
    stem = stem.left(kMaxStemLength).trimmed();
    // Repeated because removing one dot can uncover another: ". a ." becomes ". a", then "a". A
    // title of dots alone ends empty and gets the default name below.
    while (stem.endsWith(QLatin1Char('.')) || stem.startsWith(QLatin1Char('.')))
        stem = stem.endsWith(QLatin1Char('.')) ? stem.chopped(1).trimmed() : stem.mid(1).trimmed();
    if (stem.isEmpty())
        stem = QStringLiteral("내보내기");
    return stem + moment.toString(QStringLiteral("_yyyyMMdd_HHmmss"));
}

QString CreateExportFile(const QString& folder, const QString& stem, QString* error)
{
    const QDir dir(folder);
    // The first try uses the plain name; from the second on, the counter is added in brackets.
    for (int counter = 1; counter <= kMaxCounter; ++counter) {
        const QString name = counter == 1 ? stem + QStringLiteral(".xlsx") : QStringLiteral("%1 (%2).xlsx").arg(stem).arg(counter);
        const QString path = dir.filePath(name);
        int failure = 0;
        // Creating the file is itself the test for a free name, so no other program can take the
        // name between a check and the creation.
        if (FileOps::CreatePrivateFile(path, &failure))
            return path;
        // Only a name already taken is worth another try; other failures end the search with their
        // cause.
        if (failure != EEXIST) {
            if (error)
                *error = FileErrorCause(failure);
            return QString();
        }
    }
    if (error)
        *error = QStringLiteral("같은 이름의 파일이 너무 많습니다.");
    return QString();
}

bool ExportListCtrl(const IListControl* list, const QString& title, const QMap<int, int>* moneyColumns)
{
    if (!list)
        return false;
    // The file formats only with Ctrl: a workbook that failed has told why.
    if (!ControlHeld())
        return ExportWorkbook(*list, title, moneyColumns);
    const int answer = ShowMessage(QStringLiteral("엑셀이 설치되어 있지 않습니다.\n\nHTML로 내보낼려면 '예'를 txt파일로 내보낼면 '아니오'를 선택하세요."),
                                   Mb::YesNo | Mb::IconQuestion);
    // Both answers write a file: a box closed without one writes none.
    if (answer != Mb::IdYes && answer != Mb::IdNo)
        return false;
    const bool html = answer == Mb::IdYes;
    std::unique_ptr<CListExport> out = html ? std::make_unique<CHtmlExport>() : std::make_unique<CListExport>();
    if (!out->Open(html ? QStringLiteral("htm") : QStringLiteral("txt")))
        return false;
    {
        WaitCursor wait;
        WriteListFile(*out, *list, title, moneyColumns);
    }
    // Rows are written without a check in between, so the result of Close decides the outcome.
    return out->Close();
}

// Replaces the source of the Ctrl state; an empty function brings back Qt's own query.
void SetControlKeyQuery(std::function<bool()> query)
{
    ControlKeyQuery() = std::move(query);
}
