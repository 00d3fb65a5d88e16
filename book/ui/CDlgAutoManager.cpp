/*
 * Edits one scheduled transaction: how often it recurs, its next date and the template it books.
 * When the user changes a period field, ComputeSchedule works out the next date and shows it; on
 * save it runs again to check the fields and fill the record, and a date standing in the field
 * then takes precedence. The template is edited in CDlgAddInput and waits in m_strDatas until
 * accept writes it with the schedule. A negative m_nKey means a new schedule, which is inserted;
 * otherwise the stored one is updated.
 */
#include "book/ui/CDlgAutoManager.h"

#include "book/AutoEntry.h"
#include "book/ui/CDlgAddInput.h"
#include "controls/CDlgCal.h"
#include "controls/Widgets.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "store/AutoStore.h"
#include "store/BookErrors.h"
#include "store/DataHelpers.h"
#include "store/PackedText.h"
#include "store/tagTransfer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// The kind and the count of a period share one number: 3 is every 3 months, 102 is every 2 weeks.
// Values below 100 read as months.
constexpr int kWeeklyBase = 100;

QLineEdit* NumberEdit(QWidget* parent, const QString& objectName, int controlId)
{
    QLineEdit* edit = NewEdit(parent, objectName);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), edit));
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(48);
    SetControlId(edit, controlId);
    return edit;
}

QComboBox* ListCombo(QWidget* parent, const QString& objectName, int controlId, const QStringList& entries)
{
    QComboBox* combo = NewCombo(parent, objectName);
    combo->addItems(entries);
    SetControlId(combo, controlId);
    return combo;
}

QString ShownDate(const QDate& date)
{
    return DateToString(date.year(), date.month(), date.day());
}
}

CDlgAutoManager::CDlgAutoManager(int key, QWidget* parent) : QDialog(parent), m_nKey(key)
{
    setObjectName(QStringLiteral("autoManagerDialog"));
    setWindowTitle(QStringLiteral("예약 거래 관리"));

    // The position in this list is the transaction type itself: it is stored in the record and
    // handed to CDlgAddInput, so the entries must keep the order of TransType.
    m_comboType = ListCombo(this, QStringLiteral("typeCombo"), 1007,
                            {QStringLiteral("수입 거래"), QStringLiteral("지출 거래"), QStringLiteral("이체 거래")});
    m_radioMonthly = NewRadio(this, QStringLiteral("monthlyRadio"), QString());
    SetControlId(m_radioMonthly, 1084);
    m_editMonths = NumberEdit(this, QStringLiteral("monthCountEdit"), 1109);
    m_editDay = NumberEdit(this, QStringLiteral("dayEdit"), 1028);
    m_radioWeekly = NewRadio(this, QStringLiteral("weeklyRadio"), QString());
    SetControlId(m_radioWeekly, 1085);
    m_editWeeks = NumberEdit(this, QStringLiteral("weekCountEdit"), 1029);
    m_comboWeekday = ListCombo(this, QStringLiteral("weekdayCombo"), 1006,
                               {QStringLiteral("일"), QStringLiteral("월"), QStringLiteral("화"), QStringLiteral("수"),
                                QStringLiteral("목"), QStringLiteral("금"), QStringLiteral("토")});
    m_comboHoliday = ListCombo(this, QStringLiteral("holidayCombo"), 1119,
                               {QStringLiteral("옵션 없음"), QStringLiteral("거래일이 휴일(토요일 포함)이면 다음 영업일에 거래합니다."),
                                QStringLiteral("거래일이 휴일(토요일 포함)이면 이전 영업일에 거래합니다.")});
    m_editNext = NewReadOnlyEdit(this, QStringLiteral("nextDateEdit"), 96);
    SetControlId(m_editNext, 1111);
    QPushButton* pickDate = NewButton(this, QStringLiteral("nextDateButton"), QStringLiteral(".."));
    SetControlId(pickDate, 1112);
    pickDate->setFixedWidth(28);
    m_checkPause = NewCheck(this, QStringLiteral("pauseCheck"), QStringLiteral("예약 거래를 일시 중지합니다."));
    SetControlId(m_checkPause, 1113);
    QPushButton* editTemplate = NewButton(this, QStringLiteral("templateButton"), QStringLiteral("거래 입력"));
    SetControlId(editTemplate, 1068);
    QPushButton* save = NewButton(this, QStringLiteral("saveButton"), QStringLiteral("저 장"));

    auto* grid = new QGridLayout;
    grid->setColumnStretch(5, 1);
    grid->addWidget(NewLabel(this, QStringLiteral("typeLabel"), QStringLiteral("거래 종류 :")), 0, 0, 1, 2);
    grid->addWidget(m_comboType, 0, 2, 1, 3);
    grid->addWidget(m_radioMonthly, 1, 0);
    grid->addWidget(m_editMonths, 1, 1);
    grid->addWidget(NewLabel(this, QStringLiteral("monthLabel"), QStringLiteral("개월 마다")), 1, 2);
    grid->addWidget(m_editDay, 1, 3);
    grid->addWidget(NewLabel(this, QStringLiteral("dayLabel"), QStringLiteral("일(월의 마지막 일은 0)")), 1, 4, 1, 2);
    grid->addWidget(m_radioWeekly, 2, 0);
    grid->addWidget(m_editWeeks, 2, 1);
    grid->addWidget(NewLabel(this, QStringLiteral("weekLabel"), QStringLiteral("주 마다")), 2, 2);
    grid->addWidget(m_comboWeekday, 2, 3);
    grid->addWidget(NewLabel(this, QStringLiteral("weekdayLabel"), QStringLiteral("요일")), 2, 4, 1, 2);
    grid->addWidget(m_comboHoliday, 3, 1, 1, 5);
    auto* nextRow = new QHBoxLayout;
    nextRow->addWidget(NewLabel(this, QStringLiteral("nextDateLabel"), QStringLiteral("다음 거래일 :")));
    nextRow->addWidget(m_editNext);
    nextRow->addWidget(pickDate);
    nextRow->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(editTemplate);
    buttons->addStretch(1);
    buttons->addWidget(save);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(nextRow);
    layout->addWidget(m_checkPause);
    layout->addWidget(NewLabel(this, QStringLiteral("amountNote"), QStringLiteral("(금액을 1로 하면 예약거래 입력시에 금액 수정을 체크합니다.)")));
    layout->addStretch(1);
    layout->addLayout(buttons);
    // The template's 275 × 138 dialog units.
    resize(481, 241);

    // Only the user's own changes recompute the next date: filling the fields from a stored
    // schedule must leave its stored date alone.
    connect(m_radioMonthly, &QRadioButton::clicked, this, [this] { OnPeriodKind(true); });
    connect(m_radioWeekly, &QRadioButton::clicked, this, [this] { OnPeriodKind(false); });
    for (QLineEdit* edit : {m_editMonths, m_editDay, m_editWeeks})
        connect(edit, &QLineEdit::textEdited, this, &CDlgAutoManager::OnFieldChanged);
    // textEdited and activated, like clicked above, are not emitted by setText, setCurrentIndex or
    // setChecked. The type list is not connected, because ScheduleFields carries no type and the
    // date does not depend on it.
    for (QComboBox* combo : {m_comboWeekday, m_comboHoliday})
        connect(combo, &QComboBox::activated, this, &CDlgAutoManager::OnFieldChanged);
    connect(pickDate, &QPushButton::clicked, this, &CDlgAutoManager::OnPickDate);
    connect(editTemplate, &QPushButton::clicked, this, &CDlgAutoManager::OnEditTemplate);
    connect(save, &QPushButton::clicked, this, &CDlgAutoManager::accept);
}

void CDlgAutoManager::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_bInitialised) {
        m_bInitialised = true;
        OnInitDialog();
    }
}

void CDlgAutoManager::OnInitDialog()
{
    m_comboType->setCurrentIndex(0);
    m_comboWeekday->setCurrentIndex(0);
    m_comboHoliday->setCurrentIndex(0);
    // A new schedule thus starts as every 1 month on day 1. For a stored one, these values remain
    // in the fields of the period kind it does not use.
    for (QLineEdit* edit : {m_editMonths, m_editDay, m_editWeeks})
        edit->setText(QStringLiteral("1"));

    _tagAuto schedule;
    bool found = false;
    // A negative key skips the read and leaves found false. A false result from GetAuto is a
    // failed read, which is different from a key that has no record.
    if (m_nKey >= 0 && !GetAuto(m_nKey, schedule, nullptr, &found)) {
        // The defaults would stand for the stored schedule, and a save would write them over it.
        ShowMessage(ScheduleReadFailureText(), Mb::Ok | Mb::IconWarning);
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    if (!found) {
        // setChecked does not emit clicked, so the fields have to be enabled and the date computed
        // explicitly.
        m_radioMonthly->setChecked(true);
        EnablePeriod(true);
        ComputeSchedule(false, nullptr, true);
        return;
    }
    m_comboType->setCurrentIndex(schedule.type);
    // With x = 102 the weekly branch shows 2 weeks, and y is a position in the weekday list, 0 for
    // 일. In the monthly branch y is the day, where 0 stands for the last day of the month.
    const bool monthly = schedule.x < kWeeklyBase;
    if (monthly) {
        m_editMonths->setText(QString::number(schedule.x));
        m_editDay->setText(QString::number(schedule.y));
        m_radioMonthly->setChecked(true);
    } else {
        m_editWeeks->setText(QString::number(schedule.x - kWeeklyBase));
        m_comboWeekday->setCurrentIndex(schedule.y);
        m_radioWeekly->setChecked(true);
    }
    EnablePeriod(monthly);
    if (schedule.hori != 0)
        m_comboHoliday->setCurrentIndex(schedule.hori);
    // Shown as stored, not recomputed, so a date picked by hand survives reopening the dialog.
    m_editNext->setText(schedule.next);
    m_checkPause->setChecked(schedule.paused != 0);
}

// The holiday rule belongs to the monthly kind. Disabled fields keep their contents, so switching
// back brings the earlier entries into use again.
void CDlgAutoManager::EnablePeriod(bool monthly)
{
    for (QWidget* control : std::initializer_list<QWidget*>{m_editMonths, m_editDay, m_comboHoliday})
        control->setEnabled(monthly);
    m_editWeeks->setEnabled(!monthly);
    m_comboWeekday->setEnabled(!monthly);
}

void CDlgAutoManager::OnPeriodKind(bool monthly)
{
    EnablePeriod(monthly);
    OnFieldChanged();
}

// Half-typed numbers are normal at this point, so the calculation runs without messages.
void CDlgAutoManager::OnFieldChanged()
{
    ComputeSchedule(false, nullptr, true);
}

// With showNext it refreshes the date field; with a record it fills the record for saving. A false
// result means the fields gave no schedule, and the caller must not save the record.
bool CDlgAutoManager::ComputeSchedule(bool messages, _tagAuto* record, bool showNext)
{
    if (record) {
        record->paused = m_checkPause->isChecked() ? 1 : 0;
        record->type = m_comboType->currentIndex();
    }
    // Cleared before the calculation, so unusable input leaves an empty field instead of a date
    // that belongs to the earlier input.
    if (showNext)
        m_editNext->clear();
    ScheduleFields fields;
    fields.monthly = m_radioMonthly->isChecked();
    fields.monthCount = m_editMonths->text();
    fields.day = m_editDay->text();
    fields.weekCount = m_editWeeks->text();
    fields.weekday = m_comboWeekday->currentIndex();
    fields.rule = m_comboHoliday->currentIndex();
    QDate next = Clock::Today();
    // The leading :: picks the free function; without it the name would find this member, whose
    // parameters differ.
    if (!::ComputeSchedule(fields, messages, next, record))
        return false;
    if (showNext) {
        m_editNext->setText(ShownDate(next));
    } else if (record && !m_editNext->text().isEmpty()) {
        // The date in the field replaces the calculated one, because the user may have picked it
        // in the calendar. Text that does not parse as a date leaves record->next as the
        // calculation left it.
        int year = 0, month = 0, day = 0;
        if (StringToDate(m_editNext->text(), &year, &month, &day))
            record->next = DateToSql(year, month, day);
    }
    return true;
}

// A picked date lasts until a period field changes, when ComputeSchedule clears the field and
// calculates afresh. The calendar gets a start date only if the field holds a valid one.
void CDlgAutoManager::OnPickDate()
{
    CDlgCal calendar(this);
    int year = 0, month = 0, day = 0;
    if (StringToDate(m_editNext->text(), &year, &month, &day) && QDate(year, month, day).isValid()) {
        calendar.m_nYear = year;
        calendar.m_nMonth = month;
        calendar.m_nDay = day;
    }
    if (calendar.exec() == QDialog::Accepted)
        m_editNext->setText(DateToString(calendar.m_nYear, calendar.m_nMonth, calendar.m_nDay));
}

// Sets packedText only when it returns true. A failed read is reported here, so callers simply
// stop.
bool CDlgAutoManager::StoredTemplate(QString& packedText) const
{
    _tagAuto schedule;
    bool found = false;
    if (!GetAuto(m_nKey, schedule, nullptr, &found)) {
        ShowMessage(ScheduleReadFailureText(), Mb::Ok | Mb::IconWarning);
        return false;
    }
    if (!found)
        return false;
    packedText = schedule.datas;
    return true;
}

void CDlgAutoManager::OnEditTemplate()
{
    // The template edited here comes first, with its own title; else the stored one.
    QString packed = m_strDatas;
    if (packed.isEmpty() && m_nKey >= 0 && !StoredTemplate(packed))
        return;
    _tagTransfer transfer;
    UnpackTransText(packed, transfer);
    // An empty text means there is no template yet, and the editor then starts as for a new one.
    CDlgAddInput editor(m_comboType->currentIndex(), transfer, packed.isEmpty(), this);
    // Mode and title must be set before exec, because the editor reads them when it is first
    // shown. In schedule mode it stores nothing itself and just hands the text back.
    editor.m_bSchedule = true;
    editor.m_strTitle = PackedTextTitle(packed);
    if (editor.exec() == QDialog::Accepted)
        m_strDatas = editor.m_strDatas;
}

void CDlgAutoManager::accept()
{
    if (m_nKey < 0 && m_strDatas.isEmpty()) {
        ShowMessage(QStringLiteral("거래를 입력하세요."));
        return;
    }
    _tagAuto record;
    // Messages are on for the save, and showNext is false so that a date picked by hand is not
    // wiped.
    if (!ComputeSchedule(true, &record, false))
        return;
    QString packed = m_strDatas;
    // Empty here means an existing schedule whose template was not edited, since a new one was
    // refused above; the stored text is read so that it can be checked against the type and
    // written back.
    if (packed.isEmpty() && !StoredTemplate(packed))
        return;
    // A type changed after the template was entered must still find the accounts it books.
    if (!CheckScheduleTemplate(record.type, packed))
        return;
    if (m_nKey < 0) {
        record.datas = packed;
        if (!InsertAuto(record)) {
            ShowMessage(BookFailureText(QStringLiteral("저장 실패..")));
            return;
        }
    } else if (!UpdateAuto(m_nKey, record, packed)) {
        ShowMessage(BookFailureText(QStringLiteral("수정 실패..")));
        return;
    }
    QDialog::accept();
}
