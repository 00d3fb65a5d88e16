// Renders the memo manager over a small demonstration book into a PNG file
// (docs/screenshots/memos.png unless a path is given): the memos of December 2026 with one of them
// shown for changing. Everything happens in a temporary home folder with the clock on 15 December
// 2026; run it offscreen:
//   QT_QPA_PLATFORM=offscreen build/tools/screenshots/shot_memos docs/screenshots/memos.png
#include "book/ui/CDlgMemoAdmin.h"
#include "controls/CDbListCtrl.h"
#include "store/CADODatabase.h"
#include "store/MemoStore.h"
#include "tools/screenshots/ShotCommon.h"

#include <QApplication>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    shots::PrepareProcess(home);
    QApplication application(argc, argv);
    shots::PrepareApplication();
    const QString output = shots::OutputPath(QStringLiteral("docs/screenshots/memos.png"));

    if (!shots::CreateDemoBook())
        return 1;
    const bool ok = SaveMemo(2026, 12, 3, QStringLiteral("관리비 자동이체 확인"), QStringLiteral("12월분부터 카드 결제로 바뀜"))
        && SaveMemo(2026, 12, 10, QStringLiteral("민수 생일 선물"), QStringLiteral("운동화 270mm\n예산 10만원"))
        && SaveMemo(2026, 12, 15, QStringLiteral("자동차 보험 갱신"),
                    QStringLiteral("만기 12월 28일\n\n- 작년 보험료 68만원\n- 다이렉트 견적 두 곳 받아 보기\n- 마일리지 특약 사진 제출"))
        && SaveMemo(2026, 12, 24, QStringLiteral("성탄 전야 가족 모임"), QStringLiteral("케이크 예약 (오후 5시 찾기)"))
        && SaveMemo(2026, 12, 31, QStringLiteral("연말정산 서류 정리"), QStringLiteral("의료비, 교육비 영수증"));

    int code = 1;
    if (ok) {
        CDlgMemoAdmin dialog;
        dialog.show();
        shots::Wait(100);
        dialog.List()->SelectItem(2, true);
        dialog.findChild<QRadioButton*>(QStringLiteral("oneFileRadio"))->setChecked(true);
        shots::Wait(100);
        if (dialog.grab().save(output)) {
            std::printf("%s\n", qPrintable(output));
            code = 0;
        }
        dialog.reject();
    }
    g_db.Close();
    return code;
}
