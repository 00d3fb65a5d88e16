/*
 * Shows built-in help texts in a single window that is reused from topic to topic. ShowHelp
 * creates the window when there is none, fills it through TopicText and brings it to the front.
 * The window is held by a guarded static pointer, which DestroyInstance clears by deleting the
 * window. While the window is open, its event handler watches for modal dialogs that would block
 * it.
 */
#include "controls/CDlgHelp.h"

#include "controls/Widgets.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>
#include <iterator>

namespace {
// "~" marks a paragraph break.
const QString kTopics[] = {
    QStringLiteral("자본: 잔고가 0보다 큰 (>0) 계정의 잔고의 합\r\n      ▶ 실질적으로 내가 가진 자산의 원금~부채: 잔고가 0보다 작은(<0) 계정의 잔고의 합\r\n      ▶ 내가 갚아야 할 채무의 합~평가(금): 잔고가 0보다 큰 계정중에서 \r\n        평가금이 0보다 크면 평가금을 더하고 아니면 잔고를 합한 금액\r\n      ▶ 실질적으로 모두 현금화 했을 경우에 손에 쥐는 금액의 합~이익금: 잔고가 0보다 크면서 평가금이 <=0인 계정의 이익금의 합\r\n      ▶ 평가금이 설정되면 이익금은 의미가 없음. 정기예금처럼 일정기간이 되어야\r\n        얻을 수 있는 이익금의 합. 계정의 계속 유지할 경우 즉 장기적인 이익의 합.~장기(자본):  평가금 + 이익금\r\n      ▶ 장기적인 나의 총 자본금, 부채를 포함하지 않은 금액~실질(자산):  평가금 - 부채\r\n      ▶ 현 시점에서 부채를 청산했을때 실질 자산~"),
    QStringLiteral("수입 : 이달의 수입합계~전체지출 : 이달의 지출합계 : 전체지출~투자이체 : 이달의 대체거래중에서 속성이 '투자 이체'인 거래금액의 합~카드 지출 : 지출 거래중에서 결재수단이 신용카드인 거래금액의 합~고정 지출 : 지출 거래중에서 속성이 '고정 지출'인 거래금액의 합~오른쪽 디테일창에서 거래 더블클릭은 수정기능으로 동작합니다.~메모 입력은 날짜를 더블클릭하세요..~개인 기념일을 입력하려면 부가기능을 이용하세요.~타이틀에 있는 수입,지출 요약은 해당 월의 1일에서 말일까지의 합계입니다.~기준일대로 적용되지 않고, 1개월 전체로 합계가 계산됩니다. 이점 참고."),
    QStringLiteral("자산을 입력하는 곳이 아니라 자산의 종류(코드)를 입력하는 곳입니다.~자산은 토지, 건물, 펀드, 주식, 권리, 받을돈, 빌린돈 등을 입력하여 사용합니다.~~자산의 코드중에서 [수입/지출 사용안함]을 선택하면 가계부의 수입, 지출 입력시에~계정란에 표시되지 않습니다. 자산관리창에서만 보이게 됩니다. 토지나, 건물과 같이~장기간 금액이 변하지 않는 자산은 이 항목을 선택하면 됩니다.~~자산코드의 순서대로 자산창에서 자산이 순서대로 나옵니다."),
    QStringLiteral("1. 금액입력란에서 1.5를 입력하고 + 키를 누르면 15000 이 입력됩니다.(x만 곱하기)~2. 금액입력란에서 * 키를 누르면 금액이 모두 지워집니다.~3. 금액 입력란에서 PageUp을 누르면 메모 입력란으로 포커스가 이동합니다.~4. 메모 입력란에서 PageDown을 누르면 금액 입력란으 포커스가 이동합니다.~5. 빠른: (F12키)모든 소분류를 가장 많이 사용한 순서로 팝업메뉴를 출력하여 바로 선택합니다.~항목을 사용할 수록 사용 회수가 증가하여 메뉴상에서 상단에 나타납니다.~항목을 사용할때의 선택된 계정도 저장을 하며 다음에 항목을 선택할 때에 마지막에~선택된 계정이 자동으로 다시 선택됩니다.~6. 다음날: (F11키)날짜를 하루 증가시킵니다.(Ctrl+F11은 하루감소)~7. 자주쓰는 거래를 입력하시면 보다 간편하게 입력 할 수 있습니다.~8. F1에서 F10을 누르면 자주쓰는 거래가 자동입력됩니다.~저장시에 Ctrl+엔터 를 하게되면 한 번만 저장하고 창을 다시 띄우지 않습니다. "),
    QStringLiteral("부가가능을 이용해서 필요없는 줄을 지울 수 있습니다.~차트를 그릴경우에는 Ctrl키를 이용해서 여러줄을 선택하였을 경우~선택된 줄에 대해서만 차트를 그리게 됩니다.~마우스 오른쪽 클릭하면 상세보기를 할 수 있습니다.~만약 기준일이 5일이면 1월은 1월5일에서 2월4일까지를 의미합니다. 예산/결산도 동일~"),
    QStringLiteral("금액입력란에서 * 키를 누르면 100+200과 같은 금액계산식을 입력할 수 있습니다.~자주쓰는 거래의 입력/수정/삭제는 기본 지출입력창에서 할 수 있습니다.~메모 혹은 금액으로 포커스가 이동하는 기준은 옵션을 따릅니다."),
};

// Returned by reference so that ShowHelp can store a new window in it. The QPointer turns null by
// itself when the window is deleted, so no dangling pointer stays behind.
QPointer<CDlgHelp>& Instance()
{
    static QPointer<CDlgHelp> instance;
    return instance;
}
}

CDlgHelp::CDlgHelp(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("helpDialog"));
    setWindowTitle(QStringLiteral("도움말"));
    // An open help window does not keep the program running once the main window closed.
    setAttribute(Qt::WA_QuitOnClose, false);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("helpEdit"));
    SetControlId(m_text, 1026);
    m_text->setReadOnly(true);

    auto* close = NewDialogButton(this, QStringLiteral("closeButton"), QStringLiteral("닫기"));
    // Rejecting hides the dialog without deleting it, as WA_DeleteOnClose is not set; the next
    // ShowHelp finds the same object.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(520, 420);

    // Right edge on the main window's right edge, top 20 pixels below its top.
    if (const auto* frame = qobject_cast<const QWidget*>(MainFrameObject())) {
        const QRect main = frame->frameGeometry();
        // Needs the resize above, since width() enters the sum: a main window at left 100 and 1000
        // wide puts this one, 520 wide, at 100 + 1000 - 520 = 580.
        move(main.left() + main.width() - width(), main.top() + 20);
    }
}

bool CDlgHelp::event(QEvent* event)
{
    // A modal dialog (the entry dialog whose help button opened this window) must leave the help
    // readable and closable: the window becomes a transient child of the modal one, which the
    // modality spares. Queued, because the blocking is still being delivered.
    if (event->type() == QEvent::WindowBlocked) {
        QMetaObject::invokeMethod(this, [this] {
            // Looked up when the queued call runs; by then the modal dialog may be gone, and
            // either window may still lack a native handle, so each is checked.
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != this && windowHandle() && modal->windowHandle())
                windowHandle()->setTransientParent(modal->windowHandle());
        }, Qt::QueuedConnection);
    }
    return QDialog::event(event);
}

QString CDlgHelp::TopicText(int topic)
{
    // An unknown topic gives an empty text instead of reading past the table.
    if (topic < 0 || topic >= static_cast<int>(std::size(kTopics)))
        return QString();
    QString text = kTopics[topic];
    // Works on a copy, so the table keeps its marks. One "~" leaves one blank line, "~~" leaves
    // three; line breaks already inside a paragraph stay single.
    text.replace(QLatin1Char('~'), QStringLiteral("\r\n\r\n"));
    return text;
}

CDlgHelp* CDlgHelp::ShowHelp(int topic)
{
    QPointer<CDlgHelp>& help = Instance();
    if (!help)
        help = new CDlgHelp;
    QString text = TopicText(topic);
    // Replaces the previous topic's text; the edit gets plain "\n" line ends, while TopicText
    // returns "\r\n".
    help->m_text->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    help->show();
    help->raise();
    return help;
}

void CDlgHelp::DestroyInstance()
{
    // Harmless when help was never opened, as deleting null does nothing. Afterwards the pointer
    // is null, and another ShowHelp would create a new window.
    delete Instance().data();
}
