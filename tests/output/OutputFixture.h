#pragma once
#include "output/AppPrinter.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "tests/support/MemoryList.h"
#include "tests/support/gui/PdfText.h"

#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QWidget>
#include <gtest/gtest.h>

// What the print and export tests share: a main window that printing hides and disables, the
// program's printer writing A4 PDF, the clock on 15 December 2026 10:30, and small lists.
class OutputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMainFrameObject(&mainWindow);
        mainWindow.show();
        ResetAppPrinter();
        AppPrinter().setOutputFormat(QPrinter::PdfFormat);
        AppPrinter().setPageSize(QPageSize(QPageSize::A4));
        Clock::SetFixed(QDateTime(QDate(2026, 12, 15), QTime(10, 30)));
    }

    void TearDown() override
    {
        SetMainFrameObject(nullptr);
        ResetAppPrinter();
    }

    static QString HomeFile(const QString& name) { return HomeFolder() + QLatin1Char('/') + name; }

    // The memo of row r: unique, and never a part of another row's.
    static QString Memo(int row) { return QStringLiteral("항목-%1").arg(row, 4, 10, QLatin1Char('0')); }

    // Columns date, memo and amount (right-aligned), one row per memo.
    static void FillList(MemoryList& list, int rows)
    {
        list.InsertColumn(0, QStringLiteral("날짜"), IListControl::AlignLeft, 100);
        list.InsertColumn(1, QStringLiteral("내용"), IListControl::AlignLeft, 200);
        list.InsertColumn(2, QStringLiteral("금액"), IListControl::AlignRight, 100);
        for (int r = 0; r < rows; ++r) {
            list.InsertItem(r, QStringLiteral("2026-12-%1").arg(r % 28 + 1, 2, 10, QLatin1Char('0')));
            list.SetItemText(r, 1, Memo(r));
            list.SetItemText(r, 2, QStringLiteral("1,%1").arg(r % 1000, 3, 10, QLatin1Char('0')));
        }
    }

    // The text of each page of a PDF file (empty when there is no file), every run of white
    // space as one space.
    static QStringList PdfPages(const QString& path)
    {
        QStringList pages = PdfText(path).split(QLatin1Char('\f'));
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        for (QString& page : pages)
            page = page.simplified();
        return pages;
    }

    static bool PageHas(const QString& page, const QString& text) { return page.contains(text); }

    QWidget mainWindow;
};
