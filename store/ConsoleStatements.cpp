#include "store/ConsoleStatements.h"

#include "store/JetTranslator.h"
#include "store/SqlTokenizer.h"

#include <QList>

#include <unicode/uchar.h>

#include <algorithm>

namespace {
QString OutsideRefusal()
{
    return QStringLiteral("다른 데이타베이스 파일을 붙이거나 떼어내는 문장은 실행할 수 없습니다.");
}

QString ExtensionRefusal()
{
    return QStringLiteral("확장 모듈을 불러오는 문장은 실행할 수 없습니다.");
}

QString KeyRefusal()
{
    return QStringLiteral("가계부의 비밀번호와 암호화 설정은 여기서 바꿀 수 없습니다.\n비밀번호는 '비밀번호 변경'에서 바꾸세요.");
}

QString CommentRefusal()
{
    return QStringLiteral("주석(-- 또는 /* */)은 사용할 수 없습니다.");
}

QString ControlRefusal()
{
    return QStringLiteral("탭과 줄바꿈 외의 제어 문자가 들어 있는 문장은 실행할 수 없습니다.");
}

// A pasted control character is invisible in the edit; a NUL even ends the statement early for
// the engine, so that "delete ... <NUL> where ..." would delete every row. A format character
// (a zero-width space, a direction mark) and every other code point Unicode has drawn as nothing
// (a Hangul filler, a variation selector, the combining grapheme joiner) are invisible too:
// 'm<ZWSP>1' reads as 'm1' but names another text. Whole code points, so that those beyond the
// first plane (tags, the supplementary variation selectors) are seen too.
bool HasHiddenCharacter(const QString& typed)
{
    const QList<uint> points = typed.toUcs4();
    return std::any_of(points.cbegin(), points.cend(), [](uint c) {
        if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
            return true;
        const QChar::Category category = QChar::category(static_cast<char32_t>(c));
        if (category == QChar::Other_Format)
            return true;
        return category == QChar::Other_Control && c != '\t' && c != '\r' && c != '\n';
    });
}

// The pragmas that set or change the key, and the encryption's settings and its profile log
// (which writes a file of its own). A changed rekey setting leaves every later write failing.
bool IsKeyPragma(const QString& name)
{
    static const QStringList keys{QStringLiteral("key"),    QStringLiteral("rekey"),   QStringLiteral("hexkey"),
                                  QStringLiteral("hexrekey"), QStringLiteral("textkey"), QStringLiteral("textrekey")};
    return keys.contains(name) || name.startsWith(QLatin1StringView("cipher")) || name.startsWith(QLatin1StringView("rekey_"))
        || name.endsWith(QLatin1StringView("kdf_iter"));
}

// In the typed dialect "--" is two minus signs, but what runs reads it as a comment that hides the
// rest of the line; "/*" likewise. Both are refused outside texts, names and dates.
bool HasCommentMark(const QString& typed)
{
    QList<SqlToken> tokens;
    // An open quote: the translator refuses the statement with its own reason.
    if (!SqlTokenizer::Tokenize(typed, SqlDialect::Jet, tokens))
        return false;
    for (const SqlToken& token : tokens) {
        if (token.type == SqlToken::Text || token.type == SqlToken::Name || token.type == SqlToken::Date)
            continue;
        for (qsizetype i = token.start; i < token.start + token.length && i + 1 < typed.size(); ++i) {
            const QChar next = typed.at(i + 1);
            if ((typed.at(i) == QLatin1Char('-') && next == QLatin1Char('-')) || (typed.at(i) == QLatin1Char('/') && next == QLatin1Char('*')))
                return true;
        }
    }
    return false;
}

class Screen
{
public:
    Screen(const QString& sql, const QList<SqlToken>& tokens) : m_sql(sql), m_tokens(tokens) {}

    // One statement: the significant tokens between two semicolons.
    QString Statement(const QList<int>& s) const
    {
        const auto word = [&](int k, const char* w) {
            return k < s.size() && SqlTokenizer::IsWord(m_sql, m_tokens[s[k]], QLatin1StringView(w));
        };
        int k = 0;
        // An explained pragma still runs its key change while it is prepared.
        if (word(k, "explain")) {
            ++k;
            if (word(k, "query") && word(k + 1, "plan"))
                k += 2;
        }
        if (word(k, "attach") || word(k, "detach"))
            return OutsideRefusal();
        if (word(k, "pragma")) {
            // pragma [schema.]name: the name may be quoted.
            int name = k + 1;
            if (name + 2 < s.size() && m_tokens[s[name + 1]].type == SqlToken::Dot)
                name += 2;
            if (name < s.size() && IsKeyPragma(SqlTokenizer::Value(m_sql, m_tokens[s[name]]).toLower()))
                return KeyRefusal();
        }
        for (const int i : s) {
            const SqlToken& token = m_tokens[i];
            if ((token.type == SqlToken::Word || token.type == SqlToken::Name)
                && SqlTokenizer::Value(m_sql, token).compare(QLatin1StringView("load_extension"), Qt::CaseInsensitive) == 0)
                return ExtensionRefusal();
        }
        return {};
    }

private:
    const QString& m_sql;
    const QList<SqlToken>& m_tokens;
};
}

QString ConsoleStatementLine(const QString& typed)
{
    // Every line break as one line feed, as a multi-line edit stores one.
    QString line = typed;
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar& c : line) {
        if (c == QLatin1Char('\r') || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
    // In a text or a quoted name the line break is a character of it: a blank would name another
    // text than the one shown. Elsewhere, a date's included, it only parts words.
    QList<SqlToken> tokens;
    // An open quote: the translator refuses the statement with its own reason.
    if (!SqlTokenizer::Tokenize(line, SqlDialect::Jet, tokens))
        return line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    for (const SqlToken& token : tokens) {
        if (token.type == SqlToken::Text || token.type == SqlToken::Name)
            continue;
        for (qsizetype i = token.start; i < token.start + token.length; ++i) {
            if (line.at(i) == QLatin1Char('\n'))
                line[i] = QLatin1Char(' ');
        }
    }
    return line;
}

QString ConsoleRefusal(const QString& statement)
{
    if (HasHiddenCharacter(statement))
        return ControlRefusal();
    if (HasCommentMark(statement))
        return CommentRefusal();
    // What runs is the translation, so that is what is screened.
    const JetStatement translated = JetTranslator::Translate(statement);
    if (translated.kind == JetStatement::ChangePassword)
        return KeyRefusal();
    // The engine never sees a statement the translator refused; its reason is the layer's.
    if (translated.kind == JetStatement::Invalid || translated.sql.isEmpty())
        return {};
    QList<SqlToken> tokens;
    // The engine reads an open comment to the end; what hides there cannot be screened.
    if (!SqlTokenizer::Tokenize(translated.sql, SqlDialect::Sqlite, tokens))
        return QStringLiteral("닫히지 않은 주석이나 따옴표가 있어 실행할 수 없습니다.");
    const Screen screen(translated.sql, tokens);
    QList<int> significant;
    for (int i = 0; i <= tokens.size(); ++i) {
        if (i == tokens.size() || tokens[i].type == SqlToken::Semicolon) {
            const QString refusal = screen.Statement(significant);
            if (!refusal.isEmpty())
                return refusal;
            significant.clear();
        } else if (SqlTokenizer::IsSignificant(tokens[i])) {
            significant.append(i);
        }
    }
    return {};
}
