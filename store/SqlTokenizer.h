#pragma once
#include <QList>
#include <QString>
#include <QStringView>

// One token of an SQL text: its kind and where it stands in the text (nothing is copied).
struct SqlToken {
    enum Type : quint8 {
        Space,     // blanks, tabs, line breaks
        Comment,   // -- to the line end, or /* ... */ (SQLite dialect; the Jet dialect has no comments)
        Word,      // keyword or bare name
        Number,
        Text,      // '...' (and "..." in the Jet dialect)
        Name,      // [...] and `...` (and "..." in the SQLite dialect)
        Date,      // #...# (Jet dialect)
        Parameter, // ? and :name, @name, $name
        Identity,  // @@identity
        Operator,
        Open,
        Close,
        Comma,
        Semicolon,
        Dot,
    };
    Type type;
    qsizetype start;
    qsizetype length;
};

enum class SqlDialect { Jet, Sqlite };

// Splits SQL into tokens. Quoted literals and quoted names are single tokens, so that whoever
// rewrites a statement never touches what they hold.
class SqlTokenizer
{
public:
    // False with a reason when a literal, name or comment is not closed.
    static bool Tokenize(QStringView sql, SqlDialect dialect, QList<SqlToken>& tokens, QString* error = nullptr);

    // The content of a Text, Name or Date token with its quotes removed and doubled quotes undone;
    // a Word comes back as it stands.
    static QString Value(QStringView sql, const SqlToken& token);
    static QStringView View(QStringView sql, const SqlToken& token) { return sql.mid(token.start, token.length); }
    // Case-insensitive comparison of a Word with an ASCII keyword.
    static bool IsWord(QStringView sql, const SqlToken& token, QLatin1StringView word);
    static bool IsSignificant(const SqlToken& token) { return token.type != SqlToken::Space && token.type != SqlToken::Comment; }

    // `name` with inner back quotes doubled, for a name that goes into SQLite text: read only ever
    // as a name, so one that names nothing fails.
    static QString QuoteName(const QString& name);
    // 'text' with inner single quotes doubled.
    static QString QuoteText(const QString& text);
};
