/*
 * Cuts an SQL text into consecutive tokens without gaps, so the tokens' views joined in order give
 * the text back. Tokenize picks the kind from the first character or two and finds where the token
 * ends, leaving quoted runs to QuotedEnd. A token holds positions only, so View, Value and IsWord
 * must be given the same unchanged text that was tokenized. QuoteName and QuoteText work the other
 * way and wrap a plain string for use in a statement.
 */
#include "store/SqlTokenizer.h"

namespace {
// Everything above ASCII counts as a letter, so a bare Korean name is one Word.
bool IsWordStart(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u > 127;
}

// Digits and the dollar sign continue a word but cannot start one: a$1 is one Word, while $1 is an
// Operator followed by a Number.
bool IsWordPart(QChar c)
{
    const char16_t u = c.unicode();
    return IsWordStart(c) || (u >= '0' && u <= '9') || u == '$';
}

// Compares with the ASCII range because QChar::isDigit also accepts the digits of other scripts.
bool IsDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// The end of a quoted run that starts at i with the opening quote; a doubled closing quote
// stands for itself when doubling is allowed. -1 when it never closes.
qsizetype QuotedEnd(QStringView sql, qsizetype i, QChar close, bool doubling)
{
    for (qsizetype j = i + 1; j < sql.size(); ++j) {
        if (sql[j] != close)
            continue;
        // Skips both quotes of a pair. For 'it''s' the pair stands at 3 and 4, the scan goes on at
        // 5, and the quote at 6 closes the run, so 7 is returned.
        if (doubling && j + 1 < sql.size() && sql[j + 1] == close) {
            ++j;
            continue;
        }
        return j + 1;
    }
    return -1;
}
}

bool SqlTokenizer::Tokenize(QStringView sql, SqlDialect dialect, QList<SqlToken>& tokens, QString* error)
{
    // On failure the list keeps the tokens found before the unclosed one, so a caller must go by
    // the return value.
    tokens.clear();
    // One token per three characters is an estimate; the list still grows when there are more.
    tokens.reserve(sql.size() / 3 + 4);
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        const char16_t u = c.unicode();
        // The default is a one-character Operator. With end already past i, every round of the
        // loop moves forward.
        qsizetype end = i + 1;
        SqlToken::Type type = SqlToken::Operator;
        if (u == ' ' || u == '\t' || u == '\r' || u == '\n' || u == '\f' || u == '\v') {
            while (end < n && sql[end].isSpace())
                ++end;
            type = SqlToken::Space;
        } else if (u == '-' && i + 1 < n && sql[i + 1] == QLatin1Char('-') && dialect == SqlDialect::Sqlite) {
            // The line break stays outside the comment and starts the next Space token; a comment
            // on the last line ends with the text.
            while (end < n && sql[end] != QLatin1Char('\n'))
                ++end;
            type = SqlToken::Comment;
        } else if (u == '/' && i + 1 < n && sql[i + 1] == QLatin1Char('*') && dialect == SqlDialect::Sqlite) {
            const qsizetype close = sql.indexOf(QStringView(u"*/"), i + 2);
            if (close < 0)
                return fail(QStringLiteral("unterminated comment"));
            end = close + 2;
            type = SqlToken::Comment;
        } else if (u == '\'') {
            end = QuotedEnd(sql, i, c, true);
            if (end < 0)
                return fail(QStringLiteral("unterminated text literal"));
            type = SqlToken::Text;
        } else if (u == '"') {
            end = QuotedEnd(sql, i, c, true);
            if (end < 0)
                return fail(QStringLiteral("unterminated quoted text"));
            type = dialect == SqlDialect::Jet ? SqlToken::Text : SqlToken::Name;
        } else if (u == '`') {
            end = QuotedEnd(sql, i, c, true);
            if (end < 0)
                return fail(QStringLiteral("unterminated quoted name"));
            type = SqlToken::Name;
        } else if (u == '[') {
            // Brackets know no doubling: the first closing bracket ends the name, and Value relies
            // on the same rule.
            end = QuotedEnd(sql, i, QLatin1Char(']'), false);
            if (end < 0)
                return fail(QStringLiteral("unterminated quoted name"));
            type = SqlToken::Name;
        } else if (u == '#' && dialect == SqlDialect::Jet) {
            end = QuotedEnd(sql, i, c, false);
            if (end < 0)
                return fail(QStringLiteral("unterminated date literal"));
            type = SqlToken::Date;
        } else if (IsDigit(c) || (u == '.' && i + 1 < n && IsDigit(sql[i + 1]))) {
            // Digits and points are collected without checking their form, so 1.2.3 is one Number.
            // A sign is not included: -5 gives an Operator and a Number.
            while (end < n && (IsDigit(sql[end]) || sql[end] == QLatin1Char('.')))
                ++end;
            // An exponent belongs to the number only when a digit follows. 12e-3 is one token, but
            // 12e+ gives the Number 12, the Word e and the Operator +.
            if (end < n && (sql[end] == QLatin1Char('e') || sql[end] == QLatin1Char('E'))) {
                qsizetype e = end + 1;
                if (e < n && (sql[e] == QLatin1Char('+') || sql[e] == QLatin1Char('-')))
                    ++e;
                if (e < n && IsDigit(sql[e])) {
                    while (e < n && IsDigit(sql[e]))
                        ++e;
                    end = e;
                }
            }
            type = SqlToken::Number;
        } else if (IsWordStart(c)) {
            while (end < n && IsWordPart(sql[end]))
                ++end;
            type = SqlToken::Word;
        } else if (u == '@' && i + 1 < n && sql[i + 1] == QLatin1Char('@')) {
            end = i + 2;
            while (end < n && IsWordPart(sql[end]))
                ++end;
            // The whole word is compared, so @@identity2 is no Identity; it stays a single
            // Operator token with both at signs.
            type = sql.mid(i, end - i).compare(QLatin1StringView("@@identity"), Qt::CaseInsensitive) == 0
                ? SqlToken::Identity : SqlToken::Operator;
        } else if (u == '?') {
            // Digits directly behind the question mark belong to it, so ?12 is one Parameter.
            while (end < n && IsDigit(sql[end]))
                ++end;
            type = SqlToken::Parameter;
        } else if ((u == ':' || u == '@' || u == '$') && i + 1 < n && IsWordStart(sql[i + 1])) {
            while (end < n && IsWordPart(sql[end]))
                ++end;
            type = SqlToken::Parameter;
        } else if (u == '(') {
            type = SqlToken::Open;
        } else if (u == ')') {
            type = SqlToken::Close;
        } else if (u == ',') {
            type = SqlToken::Comma;
        } else if (u == ';') {
            type = SqlToken::Semicolon;
        } else if (u == '.') {
            type = SqlToken::Dot;
        } else {
            // These pairs must stay whole: a<=5 becomes a Word, an Operator of length 2 and a
            // Number. Other operator characters become one token each.
            static const char16_t* const twoChar[] = {u"<>", u"<=", u">=", u"!=", u"==", u"||", u"<<", u">>"};
            for (const char16_t* op : twoChar) {
                if (i + 1 < n && sql[i] == QChar(op[0]) && sql[i + 1] == QChar(op[1])) {
                    end = i + 2;
                    break;
                }
            }
        }
        tokens.append(SqlToken{type, i, end - i});
        i = end;
    }
    return true;
}

QString SqlTokenizer::Value(QStringView sql, const SqlToken& token)
{
    // A token shorter than two characters cannot hold a pair of quotes, and an empty view has no
    // front character to look at.
    const QStringView text = View(sql, token);
    if (text.size() < 2)
        return text.toString();
    const QChar open = text.front();
    switch (token.type) {
    case SqlToken::Text:
    case SqlToken::Name:
        if (open == QLatin1Char('[')) {
            return text.mid(1, text.size() - 2).toString();
        } else {
            QString inner = text.mid(1, text.size() - 2).toString();
            // The opening character tells which quote was doubled, so one line serves all three
            // quote kinds: 'it''s' gives it's.
            inner.replace(QString(2, open), QString(open));
            return inner;
        }
    case SqlToken::Date:
        return text.mid(1, text.size() - 2).toString();
    default:
        return text.toString();
    }
}

// A quoted name never matches, since its type is Name: [select] is not the keyword. The length
// test spares the text comparison for most words.
bool SqlTokenizer::IsWord(QStringView sql, const SqlToken& token, QLatin1StringView word)
{
    return token.type == SqlToken::Word && token.length == word.size()
        && View(sql, token).compare(word, Qt::CaseInsensitive) == 0;
}

QString SqlTokenizer::QuoteName(const QString& name)
{
    // Not double quotes: the engine reads a double-quoted word that names no column as a text, so
    // a misspelt name would run as a constant.
    QString quoted = name;
    // Doubling keeps an inner back quote from ending the name early: a`b becomes `a``b`.
    quoted.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + quoted + QLatin1Char('`');
}

QString SqlTokenizer::QuoteText(const QString& text)
{
    QString quoted = text;
    // The reverse of Value for single quotes: it's becomes 'it''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}
