/*
 * Lets the user edit the program's options, with each control bound to a global option object. The
 * constructor builds and lays out the controls, then OnInitDialog fills the lists and makes the
 * bindings. OnOK checks the basis day, saves all bindings together and tells the rest of the
 * program, closing only if the save succeeded. The lists must be filled before their combo boxes
 * are bound.
 */
#include "controls/CDlgOption.h"

#include "controls/ComboBoxControl.h"
#include "controls/Widgets.h"
#include "platform/COption.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "store/AccountStore.h"
#include "store/DataHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// An empty result means the day is accepted, otherwise it is the message to show. Both ends count:
// 0 and 31 pass, 32 and -1 are refused.
QString BasisDayRefusal(const QString& text)
{
    const int day = ParseLeadingInt(text);
    if (day >= 0 && day <= 31)
        return {};
    return QStringLiteral("기준일은 0에서 31사이의 숫자입니다.");
}

// The callback may be empty; OnOK tests it before the call.
CDlgOption::CDlgOption(std::function<void()> reloadItemIndex, QWidget* parent)
    : QDialog(parent), m_reloadItemIndex(std::move(reloadItemIndex))
{
    setObjectName(QStringLiteral("optionDialog"));
    setWindowTitle(QStringLiteral("옵션"));

    const auto check = [this](const char* name, int id, const QString& caption) {
        QCheckBox* box = NewCheck(this, QString::fromLatin1(name), caption);
        SetControlId(box, id);
        return box;
    };
    const auto combo = [this](const char* name, int id, int minChars) {
        QComboBox* box = NewCombo(this, QString::fromLatin1(name), minChars);
        SetControlId(box, id);
        return box;
    };
    const auto label = [this](const char* name, const QString& caption) { return NewLabel(this, QString::fromLatin1(name), caption); };
    // The stretch at the end takes the spare width, so the widgets stay together at the left.
    const auto row = [](std::initializer_list<QWidget*> widgets) {
        auto* line = new QHBoxLayout;
        for (QWidget* widget : widgets)
            line->addWidget(widget);
        line->addStretch(1);
        return line;
    };

    m_checkOneInstance = check("oneInstanceCheck", 1085, QStringLiteral("페니웰을 하나만 실행합니다."));
    m_checkMoney4Digit = check("money4DigitCheck", 1083, QStringLiteral("금액은 4자리마다 , (쉼표)문자를 추가합니다."));
    m_editBasisDay = NewEdit(this, QStringLiteral("basisDayEdit"));
    SetControlId(m_editBasisDay, 1091);
    // Room for four digits in the current font plus 12 pixels, though a valid day needs two at
    // most.
    m_editBasisDay->setFixedWidth(m_editBasisDay->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    m_checkAutoupdate = check("autoupdateCheck", 1084, QStringLiteral("페니웰 실행시에 버전 확인을 합니다."));
    m_comboCalMode = combo("calModeCombo", 1006, 0);
    // Wide enough for "kind > name (balance원)" of an account in the millions.
    m_comboJango1 = combo("jango1Combo", 1007, 26);
    m_comboJango2 = combo("jango2Combo", 1008, 26);
    m_checkBackup = check("backupCheck", 1086, QStringLiteral("종료시에 MDB파일을 백업합니다."));
    m_comboFocus = combo("focusCombo", 1009, 0);
    m_checkAutocomp = check("autocompCheck", 1116, QStringLiteral("항목 후보기능을 사용합니다."));
    m_checkLoginFillin = check("loginFillinCheck", 1117, QStringLiteral("자동로그인 켜 놓으면, 비밀번호를 채워넣기만 합니다."));
    m_checkDollorDot = check("dollorDotCheck", 1118, QStringLiteral("금액을 소수점 2자리까지 표시합니다. (화폐단위가 달러일 경우)"));
    m_checkAllowZero = check("allowZeroCheck", 1119, QStringLiteral("금액이 0인 거래를 허용합니다."));

    QPushButton* ok = NewDefaultButton(this, QStringLiteral("okButton"), QStringLiteral("확인"));
    QPushButton* cancel = NewButton(this, QStringLiteral("cancelButton"), QStringLiteral("취소"));
    SetControlId(ok, 1);
    SetControlId(cancel, 2);
    // Goes to OnOK rather than straight to accept, because the input or the save can still be
    // refused.
    connect(ok, &QPushButton::clicked, this, &CDlgOption::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    layout->addWidget(m_checkOneInstance);
    layout->addWidget(m_checkMoney4Digit);
    layout->addLayout(row({label("basisDayLabel", QStringLiteral("기준일 :")), m_editBasisDay,
                           label("basisDayRangeLabel", QStringLiteral("일   (0~31, 0은 매 월 마지막 날 )"))}));
    layout->addWidget(m_checkAutoupdate);
    layout->addLayout(row({label("calModeLabel", QStringLiteral("달력모드에서:")), m_comboCalMode}));
    layout->addLayout(row({label("jangoLabel", QStringLiteral("상태바에")), m_comboJango1, label("jangoCommaLabel", QStringLiteral(",")),
                           m_comboJango2, label("jangoShowLabel", QStringLiteral("잔고표시"))}));
    layout->addWidget(m_checkBackup);
    layout->addLayout(row({label("focusLabel", QStringLiteral("거래 입력창 뜰때:")), m_comboFocus}));
    layout->addWidget(m_checkAutocomp);
    layout->addWidget(m_checkLoginFillin);
    layout->addWidget(m_checkDollorDot);
    layout->addWidget(m_checkAllowZero);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // Comes after all controls exist, as it fills and binds them.
    OnInitDialog();
    m_editBasisDay->setFocus();
}

void CDlgOption::OnInitDialog()
{
    // This list and the focus list below are bound by index, so the order of their entries carries
    // the meaning of the option; a new entry belongs at the end.
    m_comboCalMode->addItem(QStringLiteral("[투자이체 , 전체-고정지출] 방식으로 사용"));
    m_comboCalMode->addItem(QStringLiteral("[저축/투자 , 전체-고정지출-저축/투자] 방식으로 사용"));
    m_comboFocus->addItem(QStringLiteral("메모로 포커스 이동"));
    m_comboFocus->addItem(QStringLiteral("금액으로 포커스 이동"));
    ComboBoxControl jango1(m_comboJango1);
    ComboBoxControl jango2(m_comboJango2);
    if (FillAccountCombos(&jango1, &jango2, nullptr, nullptr) < 0) {
        // Without the accounts OK would store "no account" for both balances shown; the read has
        // told why.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        // Leaves the controls unbound. The reject is queued because this runs inside the
        // constructor, before exec(): a direct call would come too early to close the dialog.
        return;
    }

    BindCheck(m_checkMoney4Digit, g_optMoney4Digit);
    BindCheck(m_checkAutoupdate, g_optRunAutoupdate);
    BindInt(m_editBasisDay, g_optBasisDay);
    BindComboIndex(m_comboCalMode, g_optCalMode);
    // Bound by the entry's data, unlike the two fixed lists: the account entries come from the
    // store, so a position would not identify an account.
    BindComboData(m_comboJango1, g_optJango1);
    BindComboData(m_comboJango2, g_optJango2);
    BindCheck(m_checkOneInstance, g_optOneInstance);
    BindCheck(m_checkBackup, g_optBackupMDB);
    BindCheck(m_checkAutocomp, g_optUseItemAutocomp);
    BindComboIndex(m_comboFocus, g_optTransMoneyFocus);
    BindCheck(m_checkLoginFillin, g_optLoginFillin);
    BindCheck(m_checkDollorDot, g_optDollorDot);
    BindCheck(m_checkAllowZero, g_optAllowZero);
}

void CDlgOption::OnOK()
{
    // Checked before SaveBindings, so a refused day such as 32 saves nothing and leaves the dialog
    // open with the other choices intact.
    const QString refusal = BasisDayRefusal(m_editBasisDay->text());
    if (!refusal.isEmpty()) {
        ShowMessage(refusal);
        return;
    }
    QString failure;
    // The result is kept and judged at the end; the notification and the index reload below run
    // even when the save failed.
    const bool saved = SaveBindings(&failure);
    // The status bar's summary and balances follow the accounts, the basis day and the format.
    NotifyDataChanged();
    // Read after SaveBindings, so that the choice just made decides; with the option off, the
    // index is not reloaded.
    if (g_optUseItemAutocomp.IsOn() && m_reloadItemIndex)
        m_reloadItemIndex();
    // Refused, the dialog stays with the choices made, to be saved again or cancelled.
    if (!saved) {
        ShowMessage(failure, Mb::Ok | Mb::IconError);
        return;
    }
    // Reached only with a valid basis day and a successful save, so an accepted result tells the
    // caller that the options were saved.
    QDialog::accept();
}
