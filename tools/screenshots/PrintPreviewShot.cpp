// Renders the print preview of a transaction list (December 2026, as the list page shows it)
// into a PNG file (docs/screenshots/print-preview.png unless a path is given). Everything happens
// in a temporary home folder with the clock on 15 December 2026; run it offscreen:
//   QT_QPA_PLATFORM=offscreen build/tools/screenshots/shot_print_preview docs/screenshots/print-preview.png
#include "controls/CDbListCtrl.h"
#include "output/CListCtrlPrint.h"
#include "output/CViewPrintPreview.h"
#include "tools/screenshots/ShotCommon.h"

#include <QPrinter>
#include <QSettings>
#include <QWidget>

namespace {
// One line of the list as ready display text in UTF-8. No database is involved, so nothing is
// calculated or formatted apart from the date.
struct Row {
    int day;
    const char* type;
    const char* major;
    const char* minor;
    // Already holds its thousands separators; the list receives it unchanged.
    const char* amount;
    const char* attribute;
    const char* from;
    const char* to;
    const char* memo;
};
// The rows appear in the list in exactly this order, so they are kept sorted by day here.
const Row kRows[] = {
    {1, "수입", "급여", "월급", "3,200,000", "", "", "급여통장", "12월 급여"},
    {1, "지출", "주거", "관리비", "185,000", "고정", "급여통장", "", "11월분"},
    {3, "지출", "식비", "외식", "32,000", "(카드)", "생활카드", "", "팀 점심"},
    {5, "이체", "계좌이체", "현금인출", "200,000", "", "급여통장", "지갑", ""},
    {8, "지출", "교통", "버스", "1,450", "", "지갑", "", ""},
    {10, "지출", "통신", "휴대폰", "55,000", "고정", "급여통장", "", "요금"},
    {12, "지출", "식비", "장보기", "87,300", "(카드)", "생활카드", "", "주말 장보기"},
    {15, "수입", "기타수입", "중고판매", "45,000", "", "", "지갑", "책상"},
    {15, "지출", "식비", "외식", "12,000", "", "지갑", "", "점심"},
    {15, "지출", "문화", "영화", "28,000", "(카드)", "생활카드", "", "2인"},
    {15, "지출", "식비", "간식", "4,800", "", "지갑", "", "커피"},
    {19, "지출", "교통", "주유", "70,000", "(카드)", "생활카드", "", ""},
    {20, "지출", "저축", "적금", "300,000", "저축", "급여통장", "", "정기적금"},
    {20, "이체", "계좌이체", "펀드", "300,000", "투자", "급여통장", "적금통장", "적립식 펀드"},
    {24, "지출", "경조사", "선물", "120,000", "(카드)", "생활카드", "", "성탄 선물"},
    {24, "수입", "급여", "상여금", "500,000", "", "", "급여통장", "연말 상여"},
};
}

// Builds a list by hand, hands it to the print job and grabs the preview window that the job
// opens. The exit code is 0 only when the image was saved.
int main(int argc, char** argv)
{
    QTemporaryDir home;
    shots::PrepareProcess(home);
    QApplication application(argc, argv);
    shots::PrepareApplication();
    // The print settings start at their defaults, whatever this machine has stored.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path());
    const QString output = shots::OutputPath(QStringLiteral("docs/screenshots/print-preview.png"));

    // Declared before the print job, which keeps a pointer to it, so the list is destroyed after
    // the job.
    CDbListCtrl list;
    // Nine columns, numbered from 0 in the order written. The loop below passes alignment before
    // width, the reverse of the field order here.
    const struct {
        const char* heading;
        int width;
        int align;
    } columns[] = {{"*", 40, IListControl::AlignLeft},      {"날짜", 80, IListControl::AlignLeft},  {"대분류", 120, IListControl::AlignLeft},
                   {"소분류", 120, IListControl::AlignLeft}, {"금액", 100, IListControl::AlignRight}, {"참고", 80, IListControl::AlignLeft},
                   {"출금", 100, IListControl::AlignLeft},   {"입금", 100, IListControl::AlignLeft},  {"메모", 100, IListControl::AlignLeft}};
    int c = 0;
    for (const auto& column : columns)
        list.InsertColumn(c++, QString::fromUtf8(column.heading), column.align, column.width);
    int r = 0;
    for (const Row& row : kRows) {
        // The type goes into column 0 as the row is created; the other cells can be set only once
        // the row exists.
        list.InsertItem(r, QString::fromUtf8(row.type));
        // The order must follow columns 2 to 8: index 0, the major category, lands in column 2,
        // and index 6, the memo, in column 8.
        const char* texts[] = {row.major, row.minor, row.amount, row.attribute, row.from, row.to, row.memo};
        // Pads the day to two digits, so day 3 becomes 2026-12-03.
        list.SetItemText(r, 1, QStringLiteral("2026-12-%1").arg(row.day, 2, 10, QLatin1Char('0')));
        for (int i = 0; i < 7; ++i)
            list.SetItemText(r, i + 2, QString::fromUtf8(texts[i]));
        ++r;
    }

    // The main window gives way to the preview, as in the program.
    QWidget frame;
    CListCtrlPrint job(&list, QStringLiteral("2026년 12월 거래 목록\n가계부 (_DATE_)"));
    job.DoPrintPreview();
    // Asked for only after DoPrintPreview, and tested for null before use.
    CViewPrintPreview* preview = job.PreviewWindow();
    int code = 1;
    if (preview) {
        // Leaves any maximized or minimized state first, so that the fixed size on the next line
        // takes effect.
        preview->showNormal();
        preview->resize(900, 1000);
        shots::Wait(200);
        if (preview->grab().save(output)) {
            std::printf("%s\n", qPrintable(output));
            code = 0;
        }
        // Ends the preview even when saving failed, while the job and its list are still alive.
        preview->EndPreview();
    }
    return code;
}
