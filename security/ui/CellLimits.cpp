/*
 * Refits a field's text to its byte limit after each change. Both functions listen to textChanged,
 * give FitSecuEdit the last accepted text and the new one, and write the result back if it
 * differs. SayWhy then shows the reason at the field.
 */
#include "security/ui/CellLimits.h"

#include "security/SecuVault.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextCursor>
#include <QToolTip>
#include <memory>

namespace {
// Said at the field's lower left corner.
void SayWhy(QWidget* field, const SecuFittedEdit& fitted, const QString& limitNotice)
{
    // Both reasons can apply to one edit and then take a line each. An empty limitNotice leaves a
    // cut unannounced.
    QStringList notices;
    if (fitted.cut && !limitNotice.isEmpty())
        notices << limitNotice;
    if (fitted.dropped)
        notices << QStringLiteral("저장할 수 없는 글자는 빠졌습니다.");
    if (!notices.isEmpty())
        QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), notices.join(QLatin1Char('\n')), field);
}
}

void LimitLineText(QLineEdit* edit, std::function<int()> budget, const QString& limitNotice)
{
    // The lambda cannot assign to its own captured copies, so the last accepted text sits behind a
    // shared pointer that lives as long as the connection.
    auto previous = std::make_shared<QString>(edit->text());
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, budget = std::move(budget), previous, limitNotice](const QString& text) {
        // The budget is asked for at each change, so the limit may vary between edits.
        const SecuFittedEdit fitted = FitSecuEdit(*previous, text, budget(), true);
        *previous = fitted.text;
        if (fitted.text == text)
            return;
        // setText emits textChanged again and runs this lambda nested. The accepted text is stored
        // before that, so the nested run compares against it and not against the refused text.
        edit->setText(fitted.text);
        edit->setCursorPosition(fitted.cursor);
        SayWhy(edit, fitted, limitNotice);
    });
}

void LimitMemoText(QPlainTextEdit* memo, int limit, const QString& limitNotice)
{
    auto previous = std::make_shared<QString>(memo->toPlainText());
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, limit, previous, limitNotice] {
        const QString text = memo->toPlainText();
        const SecuFittedEdit fitted = FitSecuEdit(*previous, text, limit, false);
        *previous = fitted.text;
        if (fitted.text == text)
            return;
        // Only the part that differs is replaced, as a part of the edit that brought it, so the
        // rest of the memo and its undo stay as they were.
        qsizetype start = 0;
        // Finds the common beginning, then the common end. With "abXcd" in the memo and "abcd"
        // accepted, both are 2 long and only the X is replaced, by nothing.
        while (start < fitted.text.size() && start < text.size() && fitted.text.at(start) == text.at(start))
            ++start;
        // The end may not reach into the common beginning. For "aaa" cut to "aa" the beginning is
        // 2 long, which leaves 0 for the end, and the third letter is removed.
        qsizetype end = 0;
        while (end < fitted.text.size() - start && end < text.size() - start
               && fitted.text.at(fitted.text.size() - 1 - end) == text.at(text.size() - 1 - end))
            ++end;
        QTextCursor cursor(memo->document());
        cursor.joinPreviousEditBlock();
        cursor.setPosition(static_cast<int>(start));
        cursor.setPosition(static_cast<int>(text.size() - end), QTextCursor::KeepAnchor);
        cursor.insertText(fitted.text.mid(start, fitted.text.size() - start - end));
        cursor.endEditBlock();
        QTextCursor shown = memo->textCursor();
        shown.setPosition(fitted.cursor);
        memo->setTextCursor(shown);
        SayWhy(memo, fitted, limitNotice);
    });
}
