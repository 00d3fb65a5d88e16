/*
 * Runs a typed SQL statement and reports the outcome in a message box or the result list. Both
 * handlers fetch their text through Statement(), where ConsoleStatementLine and ConsoleRefusal
 * decide what may run, and stop without a further message when it comes back empty. OnExecute
 * passes the text to ExecuteSQL and takes the error description from g_db; OnSelect swaps in a new
 * list first and has QueryToList fill it.
 */
#include "controls/CDlgTest.h"

#include "controls/CDbListCtrl.h"
#include "controls/Widgets.h"
#include "platform/MessageBox.h"
#include "store/CADODatabase.h"
#include "store/ConsoleStatements.h"
#include "store/QueryRunners.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {
// Shared by the constructor and OnSelect, so a replacement list carries the same object name,
// control id and grid lines as the one it follows.
CDbListCtrl* NewResultList(QWidget* parent)
{
    auto* list = new CDbListCtrl(parent);
    list->setObjectName(QStringLiteral("resultList"));
    SetControlId(list, CDlgTest::kResultList);
    list->SetGridLines(true);
    return list;
}
}

CDlgTest::CDlgTest(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("sqlConsoleDialog"));
    setWindowTitle(QStringLiteral("Test sql"));

    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QStringLiteral("statementEdit"));
    SetControlId(m_edit, kStatementEdit);
    m_edit->setTabChangesFocus(true);
    // Without the filter the edit would take Enter as a line break of its own, and the default
    // button would not see the key.
    m_edit->installEventFilter(this);

    QPushButton* execute = NewDefaultButton(this, QStringLiteral("executeButton"), QStringLiteral("실행"));
    QPushButton* select = NewButton(this, QStringLiteral("selectButton"), QStringLiteral("Select"));
    QPushButton* cancel = NewButton(this, QStringLiteral("cancelButton"), QStringLiteral("취소"));
    SetControlId(execute, 1);
    SetControlId(select, 3);
    SetControlId(cancel, 2);
    connect(execute, &QPushButton::clicked, this, &CDlgTest::OnExecute);
    connect(select, &QPushButton::clicked, this, &CDlgTest::OnSelect);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_list = NewResultList(this);

    m_layout = new QVBoxLayout(this);
    // The stretch factors 1 and 3 give the list three parts of the height for each one of the
    // edit. The layout is kept in a member because OnSelect exchanges the list inside it.
    m_layout->addWidget(m_edit, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(execute);
    buttons->addWidget(select);
    buttons->addWidget(cancel);
    m_layout->addLayout(buttons);
    m_layout->addWidget(m_list, 3);
    resize(640, 480);
    m_edit->setFocus();
}

bool CDlgTest::eventFilter(QObject* watched, QEvent* event)
{
    // Enter runs the statement as the default button does; Ctrl or Shift with Enter starts a new
    // line of it.
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Key_Return is the main key, Key_Enter the one on the keypad.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))
                m_edit->insertPlainText(QStringLiteral("\n"));
            else
                OnExecute();
            // Consumes the key; passed on, it would also put the edit's own line break into the
            // statement.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString CDlgTest::Statement()
{
    // Exactly what the edit holds: its plain text would make a pasted no-break space a blank, and
    // the statement would name another text than the one shown.
    const QString statement = ConsoleStatementLine(m_edit->document()->toRawText());
    const QString refusal = ConsoleRefusal(statement);
    if (!refusal.isEmpty()) {
        ShowMessage(refusal, Mb::Ok | Mb::IconWarning);
        return {};
    }
    return statement;
}

void CDlgTest::OnExecute()
{
    const QString statement = Statement();
    if (statement.isEmpty())
        return;
    if (ExecuteSQL(statement))
        ShowMessage(QStringLiteral("Success!!"));
    else
        ShowMessage(QStringLiteral("실행하지 못했습니다.\n\n") + g_db.GetLastErrorDescription(), Mb::Ok | Mb::IconWarning);
}

void CDlgTest::OnSelect()
{
    const QString statement = Statement();
    if (statement.isEmpty())
        return;
    // A new list in the old one's place: nothing of the previous result stays.
    const int width = m_list->width();
    CDbListCtrl* fresh = NewResultList(this);
    fresh->setGeometry(m_list->geometry());
    // replaceWidget hands back the layout item that held the old list, and the caller owns it.
    // Deleting it frees only that item, so the list itself is deleted separately.
    delete m_layout->replaceWidget(m_list, fresh);
    delete m_list;
    m_list = fresh;
    // A child created after its parent is visible stays hidden until it is shown.
    m_list->show();

    QString failure;
    // A false result with an empty failure text ends without a message.
    if (!QueryToList(statement, m_list, width, &failure) && !failure.isEmpty())
        ShowMessage(QStringLiteral("조회하지 못했습니다.\n\n") + failure, Mb::Ok | Mb::IconWarning);
}
