/*
 * Rewrites a statement of the book's dialect into text the engine runs, token by token, so that
 * what stands inside literals and quoted names is not touched. Translate tokenizes the statement,
 * cuts it at the semicolon, picks a kind from the leading words and has a Rewriter emit the text,
 * with column definitions handled apart because types, keys and lengths need more than a swap of
 * words. ReplaceColumn works on a stored create statement instead and copies its source text,
 * exchanging only the table name and one column. Failures while emitting gather in the Rewriter's
 * error, which Translate tests once the text is built.
 */
#include "store/JetTranslator.h"

#include "store/DbText.h"
#include "store/SqlTokenizer.h"

#include <QList>
#include <QStringList>

namespace {
using Tk = SqlToken;

QString Lower(QStringView text)
{
    return text.toString().toLower();
}

// Functions of the dialect that the engine knows under another name.
QString RenamedFunction(const QString& lower)
{
    if (lower == QLatin1StringView("len"))
        return QStringLiteral("length");
    if (lower == QLatin1StringView("ucase"))
        return QStringLiteral("upper");
    if (lower == QLatin1StringView("lcase"))
        return QStringLiteral("lower");
    if (lower == QLatin1StringView("mid"))
        return QStringLiteral("substr");
    // A null string tells EmitToken to keep the name as written. EmitToken asks only for words of
    // at most five characters, so a longer name added above also needs that limit raised.
    return QString();
}

// Types whose single length argument ColumnDefinition turns into a CHECK. "text" belongs here for
// "text(20)"; without arguments it is handled as a memo before this test is reached.
bool IsTextType(const QString& lower)
{
    return lower == QLatin1StringView("varchar") || lower == QLatin1StringView("char") || lower == QLatin1StringView("text")
        || lower == QLatin1StringView("nvarchar") || lower == QLatin1StringView("nchar")
        || lower == QLatin1StringView("character") || lower == QLatin1StringView("string");
}

bool IsMemoType(const QString& lower)
{
    return lower == QLatin1StringView("memo") || lower == QLatin1StringView("longtext") || lower == QLatin1StringView("longchar")
        || lower == QLatin1StringView("note") || lower == QLatin1StringView("ntext");
}

bool IsConstraintStart(const QString& lower)
{
    return lower == QLatin1StringView("constraint") || lower == QLatin1StringView("primary") || lower == QLatin1StringView("unique")
        || lower == QLatin1StringView("check") || lower == QLatin1StringView("foreign");
}

// Keeps a view of the source and a reference to the token list, so both must outlive it. Positions
// are token indexes, ranges exclude their end, and -1 means no such token.
class Rewriter
{
public:
    Rewriter(QStringView sql, const QList<SqlToken>& tokens) : m_sql(sql), m_tokens(tokens)
    {
        // Pairs parentheses with a stack, both ways: in "a(b(c))" without blanks, tokens 3 and 5
        // point at each other, and so do 1 and 6. An unbalanced one keeps -1, which is why callers
        // test Match before using it.
        m_match.fill(-1, tokens.size());
        QList<int> open;
        for (int i = 0; i < tokens.size(); ++i) {
            if (tokens[i].type == Tk::Open) {
                open.append(i);
            } else if (tokens[i].type == Tk::Close && !open.isEmpty()) {
                const int o = open.takeLast();
                m_match[o] = i;
                m_match[i] = o;
            }
        }
    }

    // Empty as long as nothing failed. Emitting goes on after a failure, so the text is usable
    // only if this is still empty at the end.
    QString error;

    int Size() const { return static_cast<int>(m_tokens.size()); }
    const SqlToken& At(int i) const { return m_tokens[i]; }
    int Match(int i) const { return m_match[i]; }
    QStringView View(int i) const { return SqlTokenizer::View(m_sql, m_tokens[i]); }
    bool IsWord(int i, QLatin1StringView word) const
    {
        return i >= 0 && i < Size() && SqlTokenizer::IsWord(m_sql, m_tokens[i], word);
    }
    int Next(int i) const
    {
        // Next(x - 1) gives the first significant token at or after x, an idiom used below. The
        // search runs to the end of the whole list, so a caller working on a range must compare
        // the result with its own end. Passing -1 starts again at the first token.
        for (int j = i + 1; j < Size(); ++j) {
            if (SqlTokenizer::IsSignificant(m_tokens[j]))
                return j;
        }
        return -1;
    }
    int Prev(int i) const
    {
        for (int j = i - 1; j >= 0; --j) {
            if (SqlTokenizer::IsSignificant(m_tokens[j]))
                return j;
        }
        return -1;
    }
    // A table or column name as written: bare or quoted.
    QString NameValue(int i) const
    {
        if (i < 0 || i >= Size() || (At(i).type != Tk::Word && At(i).type != Tk::Name))
            return QString();
        return SqlTokenizer::Value(m_sql, m_tokens[i]);
    }

    // The general rewrite of tokens [from, to).
    void Emit(int from, int to, QString& out)
    {
        for (int i = from; i < to; ++i)
            EmitToken(i, out);
    }

    QString Emitted(int from, int to)
    {
        QString out;
        Emit(from, to, out);
        return out;
    }

    // One column definition [from, to): name, type, constraints.
    QString ColumnDefinition(int from, int to)
    {
        // The result is put together in order: quoted name, mapped type, added key or length
        // check, then the remaining tokens through Emit. So "name varchar(20) not null" becomes
        // the quoted name, "varchar(20)", a check for at most 20 characters, and "not null".
        QList<int> sig;
        for (int i = from; i < to; ++i) {
            if (SqlTokenizer::IsSignificant(At(i)))
                sig.append(i);
        }
        if (sig.isEmpty() || (At(sig[0]).type != Tk::Word && At(sig[0]).type != Tk::Name)) {
            error = QStringLiteral("a column definition without a name");
            return QString();
        }
        const int name = sig[0];
        const QString nameValue = NameValue(name);
        QString out = SqlTokenizer::QuoteName(nameValue);
        // SQLite accepts a column without a type, so whatever follows the name is only emitted.
        if (sig.size() < 2 || At(sig[1]).type != Tk::Word) {
            Emit(name + 1, to, out);
            return out;
        }
        const int type = sig[1];
        const QString typeLower = Lower(View(type));
        int rest = type + 1;
        int argsOpen = -1;
        int next = Next(type);
        // Arguments count only when their parenthesis closes inside this definition; rest then
        // points behind them, and a type branch that wants them must emit them itself.
        if (next >= 0 && next < to && At(next).type == Tk::Open && Match(next) > 0 && Match(next) < to) {
            argsOpen = next;
            rest = Match(next) + 1;
        }

        bool autoIncrement = false;
        QString typeText;
        int lengthLimit = -1;
        if (typeLower == QLatin1StringView("identity") || typeLower == QLatin1StringView("counter")
            || typeLower == QLatin1StringView("autoincrement")) {
            // Arguments of the type, as in "counter(1,1)", are dropped here because rest already
            // stands behind them.
            autoIncrement = true;
            typeText = QStringLiteral("integer");
        } else if (typeLower == QLatin1StringView("integer") || typeLower == QLatin1StringView("int")
                   || typeLower == QLatin1StringView("long")) {
            // SQLite allows AUTOINCREMENT only on a primary key column declared exactly as
            // integer, so "int" and "long" must be respelled.
            typeText = QStringLiteral("integer");
            const int word = Next(rest - 1);
            if (word >= 0 && word < to && (IsWord(word, QLatin1StringView("identity")) || IsWord(word, QLatin1StringView("autoincrement")))) {
                autoIncrement = true;
                // Steps over the identity word and its arguments, so that "integer identity(1,1)"
                // leaves neither in the output.
                rest = word + 1;
                const int args = Next(word);
                if (args >= 0 && args < to && At(args).type == Tk::Open && Match(args) > 0 && Match(args) < to)
                    rest = Match(args) + 1;
            }
        } else if (IsMemoType(typeLower) || (typeLower == QLatin1StringView("text") && argsOpen < 0)) {
            // A length written after a memo type is dropped and sets no limit.
            typeText = QStringLiteral("text");
        } else {
            typeText = View(type).toString();
            if (argsOpen >= 0) {
                typeText += Emitted(argsOpen, Match(argsOpen) + 1);
                if (IsTextType(typeLower)) {
                    // Only a lone number between the parentheses is a limit: in "varchar(20)" the
                    // token after 20 is the closing one, so lengthLimit becomes 20. Anything else
                    // leaves it at -1.
                    const int number = Next(argsOpen);
                    if (number >= 0 && At(number).type == Tk::Number && Next(number) == Match(argsOpen))
                        lengthLimit = View(number).toInt();
                }
            }
        }
        out += QLatin1Char(' ') + typeText;

        int keyWord = -1;
        if (autoIncrement) {
            // Looks for a key clause the definition already has, since a second PRIMARY KEY on the
            // column would be an error. Without one, the identity column is made the key.
            for (int i = Next(rest - 1); i >= 0 && i < to; i = Next(i)) {
                if (IsWord(i, QLatin1StringView("primary")) && IsWord(Next(i), QLatin1StringView("key"))) {
                    keyWord = Next(i);
                    break;
                }
            }
            if (keyWord < 0)
                out += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
        }
        // SQLite does not enforce the length in a declared type, so the limit has to be a CHECK. A
        // null value still passes, because a check that yields null does not fail.
        if (lengthLimit >= 0)
            out += QStringLiteral(" CHECK(length(%1)<=%2)").arg(SqlTokenizer::QuoteName(nameValue)).arg(lengthLimit);
        // AUTOINCREMENT must follow the key clause directly, so the rest is emitted in two parts:
        // "id counter not null primary key" gives the quoted name, "integer", "not null primary
        // key" and then AUTOINCREMENT.
        if (keyWord >= 0) {
            Emit(rest, keyWord + 1, out);
            out += QStringLiteral(" AUTOINCREMENT");
            Emit(keyWord + 1, to, out);
        } else {
            Emit(rest, to, out);
        }
        return out;
    }

    // The column list of a create statement between the parentheses open and close.
    QString ColumnList(int open, int close)
    {
        QString out = QStringLiteral("(");
        int start = open + 1;
        for (int i = open + 1; i <= close; ++i) {
            if (At(i).type == Tk::Open && Match(i) > 0) {
                // Jumps to the matching close, so the comma in "decimal(10,2)" does not split a
                // column; the loop's own step then moves past it.
                i = Match(i);
                continue;
            }
            if (i != close && At(i).type != Tk::Comma)
                continue;
            const int first = Next(start - 1);
            // first lies at or beyond i when nothing stands between two separators. Such an empty
            // item, like a table constraint, gets the general rewrite and not a column's.
            if (first >= 0 && first < i && !IsConstraintStart(Lower(View(first))))
                out += ColumnDefinition(start, i);
            else
                Emit(start, i, out);
            out += i == close ? QStringLiteral(")") : QStringLiteral(",");
            start = i + 1;
        }
        return out;
    }

private:
    // A '+' joins texts when a text literal or a Cstr() stands beside it, as in the engine.
    bool IsConcatenation(int i) const
    {
        // Only the direct neighbours decide: "a + 'x'" joins, while "a + b" stays an addition
        // whatever the columns hold. For a closing parenthesis on the left, the word before its
        // opening one must be Cstr.
        const int p = Prev(i);
        const int n = Next(i);
        if (p >= 0) {
            if (At(p).type == Tk::Text)
                return true;
            if (At(p).type == Tk::Close && Match(p) > 0 && IsWord(Prev(Match(p)), QLatin1StringView("cstr")))
                return true;
        }
        if (n >= 0) {
            if (At(n).type == Tk::Text)
                return true;
            if (IsWord(n, QLatin1StringView("cstr")) && Next(n) >= 0 && At(Next(n)).type == Tk::Open)
                return true;
        }
        return false;
    }

    void EmitToken(int i, QString& out)
    {
        const SqlToken& t = At(i);
        const QStringView view = View(i);
        switch (t.type) {
        case Tk::Text:
            // SQLite takes double quotes for a name first, so such a text is quoted anew from its
            // value; one in single quotes is copied.
            if (view.front() == QLatin1Char('"'))
                out += SqlTokenizer::QuoteText(SqlTokenizer::Value(m_sql, t));
            else
                out += view;
            return;
        case Tk::Name:
            out += SqlTokenizer::QuoteName(SqlTokenizer::Value(m_sql, t));
            return;
        case Tk::Date: {
            DbDateParts parts;
            // A bad date adds nothing to the output and records an error, unless an earlier one is
            // already there; the first cause is the one reported.
            if (!ParseJetDateLiteral(SqlTokenizer::Value(m_sql, t), parts)) {
                if (error.isEmpty())
                    error = QStringLiteral("invalid date literal ") + view.toString();
                return;
            }
            out += SqlTokenizer::QuoteText(CanonicalDateText(parts));
            return;
        }
        case Tk::Identity:
            out += QStringLiteral("last_insert_rowid()");
            return;
        case Tk::Word: {
            const int p = Prev(i);
            const int n = Next(i);
            // A word after a dot is a column of some table, so "t.true" stays a name.
            const bool afterDot = p >= 0 && At(p).type == Tk::Dot;
            const bool call = n >= 0 && At(n).type == Tk::Open;
            // Five is the length of the longest words handled below ("false", "ucase", "lcase");
            // longer words skip the lower-casing. A longer word added below needs a higher limit.
            if (!afterDot && t.length <= 5) {
                const QString lower = Lower(view);
                if (!call && lower == QLatin1StringView("true")) {
                    // The parentheses keep a minus in front from forming a comment: "5-true"
                    // becomes "5-(-1)" and not "5--1".
                    out += QStringLiteral("(-1)");
                    return;
                }
                if (!call && lower == QLatin1StringView("false")) {
                    out += QStringLiteral("0");
                    return;
                }
                if (!call && lower == QLatin1StringView("mod")) {
                    out += QStringLiteral("%");
                    return;
                }
                if (call) {
                    // Renamed only before an opening parenthesis, so a column called len keeps its
                    // name.
                    const QString renamed = RenamedFunction(lower);
                    if (!renamed.isEmpty()) {
                        out += renamed;
                        return;
                    }
                }
            }
            out += view;
            return;
        }
        case Tk::Operator:
            if (view == QLatin1StringView("&")) {
                // In SQLite a single "&" is a bitwise and, not a joining of texts.
                out += QStringLiteral("||");
                return;
            }
            if ((view == QLatin1StringView("<>") || view == QLatin1StringView("!=")) && IsWord(Next(i), QLatin1StringView("null"))) {
                // "x <> null" means "x is not null" here: a comparison with null would drop every row.
                out += QStringLiteral(" IS NOT ");
                return;
            }
            if (view == QLatin1StringView("+") && IsConcatenation(i)) {
                out += QStringLiteral("||");
                return;
            }
            // "a--1" is a double minus here; the engine would read a comment.
            if ((view.startsWith(QLatin1Char('-')) && out.endsWith(QLatin1Char('-')))
                || (view.startsWith(QLatin1Char('*')) && out.endsWith(QLatin1Char('/'))))
                out += QLatin1Char(' ');
            out += view;
            return;
        default:
            out += view;
            return;
        }
    }

    QStringView m_sql;
    const QList<SqlToken>& m_tokens;
    QList<int> m_match;
};

JetStatement Refused(const QString& why)
{
    JetStatement s;
    s.kind = JetStatement::Invalid;
    s.error = why;
    return s;
}

// A password of the password statement: `quoted`, [quoted], 'text', a bare word or NULL.
bool PasswordValue(const Rewriter& r, QStringView sql, const QList<SqlToken>& tokens, int i, QString& value)
{
    if (i < 0)
        return false;
    const SqlToken& t = tokens[i];
    if (t.type == Tk::Name || t.type == Tk::Text) {
        value = SqlTokenizer::Value(sql, t);
        return true;
    }
    if (t.type == Tk::Word) {
        // A bare NULL gives an empty value, while [null] takes the branch above and gives the word
        // itself.
        value = r.IsWord(i, QLatin1StringView("null")) ? QString() : SqlTokenizer::View(sql, t).toString();
        return true;
    }
    return false;
}
}

JetStatement JetTranslator::Translate(const QString& statement)
{
    QList<SqlToken> tokens;
    QString error;
    if (!SqlTokenizer::Tokenize(statement, SqlDialect::Jet, tokens, &error))
        return Refused(error);

    // One statement only: a trailing ';' may stand alone, nothing may follow it.
    int end = static_cast<int>(tokens.size());
    for (int i = 0; i < tokens.size(); ++i) {
        if (tokens[i].type != Tk::Semicolon)
            continue;
        // The semicolon and what follows stay out of the output. "select 1; " passes, "select 1;
        // select 2" is refused, and a semicolon inside a literal is part of its text token and not
        // seen here.
        end = i;
        for (int j = i + 1; j < tokens.size(); ++j) {
            if (SqlTokenizer::IsSignificant(tokens[j]))
                return Refused(QStringLiteral("only one statement may run at a time"));
        }
        break;
    }

    Rewriter r(statement, tokens);
    // Positions of the significant tokens, so s[k] is the k-th one whatever blanks lie between.
    // The Rewriter expects s[k], not k.
    QList<int> s;
    for (int i = 0; i < end; ++i) {
        if (SqlTokenizer::IsSignificant(tokens[i]))
            s.append(i);
    }
    if (s.isEmpty())
        return Refused(QStringLiteral("empty statement"));
    // False past the end of the statement, so the tests below can be chained without checking its
    // length first.
    const auto word = [&](int k, const char* w) { return k < s.size() && r.IsWord(s[k], QLatin1StringView(w)); };

    JetStatement out;
    if (word(0, "alter") && word(1, "database") && word(2, "password")) {
        // Exactly five tokens: the three words, then the new password, then the current one.
        if (s.size() != 5 || !PasswordValue(r, statement, tokens, s[3], out.newPassword)
            || !PasswordValue(r, statement, tokens, s[4], out.oldPassword))
            return Refused(QStringLiteral("the password statement needs the new and the current password"));
        // Returns at once because this kind has no table, and the table test at the end would
        // refuse it.
        out.kind = JetStatement::ChangePassword;
        return out;
    }
    if (word(0, "alter") && word(1, "table") && s.size() > 4) {
        out.table = r.NameValue(s[2]);
        if (word(3, "alter") && word(4, "column") && s.size() > 5) {
            out.kind = JetStatement::AlterColumn;
            out.column = r.NameValue(s[5]);
            // Starts with the quoted column name, the form in which ReplaceColumn puts a
            // definition in place of the old one.
            out.definition = r.ColumnDefinition(s[5], end);
        } else if (word(3, "add") && !word(4, "constraint") && !word(4, "primary") && !word(4, "unique")) {
            out.kind = JetStatement::AddColumn;
            // The word "column" is optional. In "alter table t add column" first is 5 and so is
            // the token count, which is refused below.
            const int first = word(4, "column") ? 5 : 4;
            if (first >= s.size())
                return Refused(QStringLiteral("a column definition is missing"));
            out.sql = QStringLiteral("ALTER TABLE ") + SqlTokenizer::QuoteName(out.table) + QStringLiteral(" ADD COLUMN ")
                + r.ColumnDefinition(s[first], end);
        } else {
            // Other changes of a table, such as adding a constraint, get only the general rewrite.
            out.kind = JetStatement::Plain;
            out.sql = r.Emitted(0, end);
        }
    } else if (word(0, "create") && word(1, "table") && s.size() > 3 && tokens[s[3]].type == Tk::Open && r.Match(s[3]) > 0
               && r.Match(s[3]) < end) {
        out.kind = JetStatement::CreateTable;
        out.table = r.NameValue(s[2]);
        // What stands before and after the column list gets the general rewrite; only the list
        // itself is split into columns.
        out.sql = r.Emitted(0, s[3]) + r.ColumnList(s[3], r.Match(s[3])) + r.Emitted(r.Match(s[3]) + 1, end);
    } else if (word(0, "insert") && word(1, "into") && word(3, "select")) {
        out.kind = JetStatement::InsertSelect;
        out.table = r.NameValue(s[2]);
        // Only the query is kept; the target goes into table. With a column list after the table
        // name the fourth token is a parenthesis, and the statement runs as Plain.
        out.sql = r.Emitted(s[3], end);
    } else {
        out.kind = JetStatement::Plain;
        out.sql = r.Emitted(0, end);
    }
    // Errors from emitting surface only here, and the partly built statement is dropped with them.
    if (!r.error.isEmpty())
        return Refused(r.error);
    // NameValue is empty for a token that is neither a word nor a quoted name, as in "create table
    // 5 (a int)".
    if (out.kind != JetStatement::Plain && out.table.isEmpty())
        return Refused(QStringLiteral("a table name is missing"));
    return out;
}

// Copies stretches of the source, so the other columns keep their exact spelling. The definition
// goes in as given and must already be in the engine's form. With column b, "create table t(a int,
// b text)" becomes "create table", the quoted new name, "(a int, ", the definition and ")". *out
// is written only on success.
bool JetTranslator::ReplaceColumn(const QString& createSql, const QString& column, const QString& definition,
                                  const QString& newTable, QString* out)
{
    QList<SqlToken> tokens;
    if (!SqlTokenizer::Tokenize(createSql, SqlDialect::Sqlite, tokens))
        return false;
    Rewriter r(createSql, tokens);
    QList<int> s;
    for (int i = 0; i < tokens.size(); ++i) {
        if (SqlTokenizer::IsSignificant(tokens[i]))
            s.append(i);
    }
    // The parenthesis must directly follow the table name, so a form such as "create table t as
    // select" is turned down.
    if (s.size() < 4 || !r.IsWord(s[0], QLatin1StringView("create")) || !r.IsWord(s[1], QLatin1StringView("table"))
        || tokens[s[3]].type != Tk::Open || r.Match(s[3]) < 0)
        return false;
    const int open = s[3];
    const int close = r.Match(open);
    // Source text from token from up to, not including, token to. The range must hold at least one
    // token, which is why the calls in the loop are guarded.
    const auto view = [&](int from, int to) {
        return QStringView(createSql).mid(tokens[from].start, tokens[to - 1].start + tokens[to - 1].length - tokens[from].start);
    };

    QString result = view(0, s[2]).toString() + SqlTokenizer::QuoteName(newTable);
    result += view(s[2] + 1, open + 1);
    bool found = false;
    int start = open + 1;
    for (int i = open + 1; i <= close; ++i) {
        if (tokens[i].type == Tk::Open && r.Match(i) > 0) {
            i = r.Match(i);
            continue;
        }
        if (i != close && tokens[i].type != Tk::Comma)
            continue;
        const int first = r.Next(start - 1);
        // Names are compared without quotes and without regard to case, as SQLite does for
        // columns; only the first match is replaced.
        if (!found && first >= 0 && first < i && r.NameValue(first).compare(column, Qt::CaseInsensitive) == 0
            && !IsConstraintStart(Lower(r.View(first)))) {
            // Blanks before the name are kept; the old definition is left out up to the next comma
            // or the closing parenthesis, constraints included.
            if (first > start)
                result += view(start, first);
            result += definition;
            found = true;
        } else if (i > start) {
            result += view(start, i);
        }
        result += r.View(i);
        start = i + 1;
    }
    // Keeps table options behind the list, such as WITHOUT ROWID.
    if (close + 1 < tokens.size())
        result += view(close + 1, static_cast<int>(tokens.size()));
    if (!found)
        return false;
    *out = result;
    return true;
}
