#include "store/ConsoleStatements.h"

#include <gtest/gtest.h>

namespace {
const QString kOutside = QStringLiteral("다른 데이타베이스 파일을 붙이거나 떼어내는 문장은 실행할 수 없습니다.");
const QString kExtension = QStringLiteral("확장 모듈을 불러오는 문장은 실행할 수 없습니다.");
const QString kKey = QStringLiteral("가계부의 비밀번호와 암호화 설정은 여기서 바꿀 수 없습니다.\n비밀번호는 '비밀번호 변경'에서 바꾸세요.");
const QString kComment = QStringLiteral("주석(-- 또는 /* */)은 사용할 수 없습니다.");
}

// Between words a line break is a blank; inside a text or a quoted name it is a character of it
// and stays one line feed, as a memo keeps it. Every other character runs as it stands.
TEST(ConsoleStatements, LineBreaksAreBlanksBetweenWordsAndLineFeedsInQuotes)
{
    const struct {
        const char* name;
        const char16_t* typed;
        const char16_t* line;
    } cases[] = {
        {"typed lines", u"select *\r\nfrom t_memo\nwhere pkey = 1", u"select * from t_memo where pkey = 1"},
        {"the edit's separators", u"select *\u2029from t_memo\u2028where pkey = 1", u"select * from t_memo where pkey = 1"},
        {"a bare carriage return", u"select *\rfrom t_memo", u"select * from t_memo"},
        {"in texts", u"delete from t_memo where tmemo = 'x\ny' or tmemo = \"x\ny\"",
         u"delete from t_memo where tmemo = 'x\ny' or tmemo = \"x\ny\""},
        {"CR LF in a text is one line feed", u"delete from t_memo where tmemo = 'x\r\ny'", u"delete from t_memo where tmemo = 'x\ny'"},
        {"a bare CR in a text", u"delete from t_memo where tmemo = 'x\ry'", u"delete from t_memo where tmemo = 'x\ny'"},
        {"the edit's separators in a text", u"update t_memo set tmemo = 'a\u2029b\u2028c'\u2029where pkey = 1",
         u"update t_memo set tmemo = 'a\nb\nc' where pkey = 1"},
        {"after a doubled quote", u"select 'it''s\na'\n, 'b'\n\nfrom t_version", u"select 'it''s\na' , 'b'  from t_version"},
        {"in quoted names", u"select [a\nb], `c\r\nd`\nfrom t_version", u"select [a\nb], `c\nd` from t_version"},
        // A date reads a blank between its day and its time.
        {"in a date", u"select * from t_memo where tdate = #2024-03-01\n10:00#", u"select * from t_memo where tdate = #2024-03-01 10:00#"},
        // Never run: the translator refuses an open quote.
        {"an open quote", u"delete from t_memo where tmemo = 'x\ny", u"delete from t_memo where tmemo = 'x y"},
        {"a no-break space and a zero-width space", u"select * from t_memo where title='a\u00a0b\u200bc'",
         u"select * from t_memo where title='a\u00a0b\u200bc'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConsoleStatementLine(QStringView(c.typed).toString()), QStringView(c.line).toString());
    }
}

TEST(ConsoleStatements, RefusesWhatReachesOutsideOrChangesTheKey)
{
    struct Case {
        const char* statement;
        const QString* refusal; // nullptr: it may run
    };
    const Case cases[] = {
        {"attach database 'other.mdb' as other", &kOutside},
        {"  ATTACH 'other.mdb' AS other", &kOutside},
        {"detach database other", &kOutside},
        {"explain attach 'other.mdb' as other", &kOutside},
        {"pragma key='x'", &kKey},
        {"PRAGMA rekey = 'x'", &kKey},
        {"pragma main.rekey='x'", &kKey},
        {"pragma main.[hexkey]='41'", &kKey},
        {"pragma \"key\"='x'", &kKey},
        // Explained, the key change would still run while the statement is prepared.
        {"explain pragma key='x'", &kKey},
        {"explain query plan pragma rekey='x'", &kKey},
        {"pragma cipher_profile='log.txt'", &kKey},
        {"pragma kdf_iter=4000", &kKey},
        {"alter database password neu alt", &kKey},
        // Every pragma of the encryption, plain, quoted and in mixed case.
        {"pragma rekey_cipher='aes-128-cbc'", &kKey},
        {"pragma cipher", &kKey},
        {"PRAGMA Rekey_Kdf_Iter=1", &kKey},
        {"pragma 'rekey_cipher'='aes-128-cbc'", &kKey},
        {"pragma \"REKEY_CIPHER\"='aes-128-cbc'", &kKey},
        {"pragma [ReKey_Cipher]='aes-128-cbc'", &kKey},
        {"pragma `rekey_cipher`='aes-128-cbc'", &kKey},
        {"pragma main.\"rekey_cipher\"='aes-128-cbc'", &kKey},
        {"pragma HexKey=\"41\"", &kKey},
        {"pragma 'hexrekey'='41'", &kKey},
        {"pragma [KEY]='x'", &kKey},
        {"pragma CIPHER_page_size=4096", &kKey},
        {"pragma `Cipher_Use_HMAC`=off", &kKey},
        {"pragma fast_KDF_ITER=1", &kKey},
        {"pragma 'kdf_iter'=1", &kKey},
        // The typed dialect has no comments: what runs would read one and drop the rest of the line.
        {"delete from t_memo where pkey < 2 -- pkey", &kComment},
        {"delete from t_memo where pkey < 2 --", &kComment},
        {"select 3--1 from t_version", &kComment},
        {"select * from t_memo /* where pkey=1 */", &kComment},
        {"select 4/*2 from t_version", &kComment},
        {"select '--' from t_version -- c", &kComment},
        {"pragma key='x' -- c", &kComment},
        // Inside texts, names and dates they are characters; apart, two operators.
        {"update t_memo set title='a--b /* c */' where pkey=1", nullptr},
        {"update t_memo set title=\"x -- y\" where pkey=1", nullptr},
        {"select [a--b] from t_version", nullptr},
        {"select `c/*d` from t_version", nullptr},
        {"select 3- -1, 8/2*2 from t_version", nullptr},
        {"select load_extension('/tmp/x.so')", &kExtension},
        {"SELECT Load_Extension('x', 'entry') from t_version", &kExtension},
        {"select [load_extension]('x')", &kExtension},
        // Words inside literals and names, and pragmas that only read.
        {"select 'attach database x' from t_version", nullptr},
        {"update t_memo set title='pragma key=''x''' where pkey=1", nullptr},
        {"select name as [key] from t_version", nullptr},
        {"pragma table_info(t_item)", nullptr},
        {"pragma main.integrity_check", nullptr},
        {"select * from t_item where i_name like '%load_extension%'", nullptr},
        {"create table t_repair (k integer)", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        EXPECT_EQ(ConsoleRefusal(QString::fromUtf8(c.statement)), c.refusal ? *c.refusal : QString());
    }
}

TEST(ConsoleStatements, RefusesControlAndFormatCharactersButTabsAndLineBreaks)
{
    const QString refusal = QStringLiteral("탭과 줄바꿈 외의 제어 문자가 들어 있는 문장은 실행할 수 없습니다.");
    const auto expectRefused = [&](char32_t point, bool refused) {
        const QString character = QStringView(QChar::fromUcs4(point)).toString();
        SCOPED_TRACE(QString::number(point, 16).toStdString());
        const QString typed = QStringLiteral("delete from t_memo%1 where pkey = 103").arg(character);
        EXPECT_EQ(ConsoleRefusal(typed), refused ? refusal : QString());
        // Inside a text: the engine would end the statement there, or it names another text.
        EXPECT_EQ(ConsoleRefusal(QStringLiteral("update t_memo set title='m%1' where pkey = 1").arg(character)),
                  refused ? refusal : QString());
    };
    const struct {
        char32_t character;
        bool refused;
    } cases[] = {
        {U'\0', true}, {U'\x01', true}, {U'\x1b', true}, {U'\x7f', true}, {U'\x85', true},
        // Invisible format characters: zero-width space, joiner, word joiner, byte order mark, soft
        // hyphen, direction marks and overrides, the Mongolian vowel separator, a tag beyond the
        // first plane, and the Arabic number sign, a format character that is not ignorable.
        {U'\u200b', true}, {U'\u200d', true}, {U'\u2060', true}, {U'\ufeff', true}, {U'\u00ad', true},
        {U'\u200e', true}, {U'\u202e', true}, {U'\u2066', true}, {U'\u180e', true}, {U'\U000E0041', true},
        {U'\u0600', true},
        // Drawn as nothing though no format character: the Hangul fillers ('메<filler>모' looks like
        // '메모'), the combining grapheme joiner, variation selectors of both planes, a Khmer
        // inherent vowel, the Mongolian free variation selector.
        {U'\u115f', true}, {U'\u1160', true}, {U'\u3164', true}, {U'\uffa0', true}, {U'\u034f', true},
        {U'\ufe00', true}, {U'\ufe0f', true}, {U'\U000E0100', true}, {U'\U000E01EF', true}, {U'\u17b4', true},
        {U'\u17b5', true}, {U'\u180b', true},
        // Seen as what they are, or a line break: a Hangul letter beside the fillers, a combining
        // accent, the vertical comma after the variation selectors.
        {U'\t', false}, {U'\r', false}, {U'\n', false}, {U'\u00a0', false}, {U'\u3000', false},
        {U'\u2028', false}, {U'\u2029', false}, {U'\U0001F600', false}, {U'\u1100', false}, {U'\u3131', false},
        {U'\u0301', false}, {U'\ufe10', false}, {U'\uffa1', false}};
    for (const auto& c : cases)
        expectRefused(c.character, c.refused);
    // Whole ranges of invisible code points, the unassigned ones among them.
    const struct {
        char32_t first;
        char32_t last;
    } ranges[] = {{U'\u200b', U'\u200f'}, {U'\u2060', U'\u206f'}, {U'\ufe00', U'\ufe0f'}, {U'\U000E0000', U'\U000E0FFF'}};
    for (const auto& range : ranges) {
        for (char32_t point = range.first; point <= range.last; ++point)
            expectRefused(point, true);
    }
}
