#include "security/ui/CellLimits.h"

#include "security/SecuVault.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <memory>

void LimitLineText(QLineEdit* edit, std::function<int()> budget)
{
    auto previous = std::make_shared<QString>(edit->text());
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, budget = std::move(budget), previous](const QString& text) {
        const SecuFittedEdit fitted = FitSecuEdit(*previous, text, budget(), true);
        *previous = fitted.text;
        if (fitted.text == text)
            return;
        edit->setText(fitted.text);
        edit->setCursorPosition(fitted.cursor);
    });
}

void LimitMemoText(QPlainTextEdit* memo, int limit)
{
    auto previous = std::make_shared<QString>(memo->toPlainText());
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, limit, previous] {
        const QString text = memo->toPlainText();
        const SecuFittedEdit fitted = FitSecuEdit(*previous, text, limit, false);
        *previous = fitted.text;
        if (fitted.text == text)
            return;
        // Only the part that differs is replaced, as a part of the edit that brought it, so the
        // rest of the memo and its undo stay as they were.
        qsizetype start = 0;
        while (start < fitted.text.size() && start < text.size() && fitted.text.at(start) == text.at(start))
            ++start;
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
    });
}
