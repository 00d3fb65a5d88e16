/*
 * Checks the rules for creating a user and for changing a password by comparing the whole Korean
 * message that each refusal returns. An empty string means the input is accepted. Both functions
 * get all their input as arguments, the existing ids included, so the cases need no stored users
 * and can run in any order. Texts that several cases share are constants; the others stand in the
 * case itself.
 */
#include "security/UserRules.h"

#include <gtest/gtest.h>

namespace {
// Covers characters that a file name cannot hold. The brackets, the equals sign and line breaks
// get the separate message below.
const QString kInvalidId =
    QStringLiteral("파일명으로 사용 할 수 없는 문자는 ID에 사용할 수 없습니다.\n\n\t \\ / :  * ? \" < > | ");
const QString kIniId = QStringLiteral("아이디에는 [ ] = 문자와 줄바꿈을 사용할 수 없습니다.");
// %1 takes the refused id as it was typed, so the cases fill it in with arg() before comparing.
const QString kOwnName = QStringLiteral("%1은(는) 프로그램이 쓰는 이름이어서 아이디로 쓸 수 없습니다.\n\n다른 사용자 아이디를 입력하십시요.");
// The id is measured at three bytes a syllable, as in UTF-8: 75 syllables are 225 bytes, and one
// letter more reaches 226. Passwords are measured differently, with two bytes a syllable.
const QString kTooLong = QStringLiteral("아이디가 너무 깁니다.\n\n226바이트(한글 75자)까지 쓸 수 있습니다.");
const QString kOutside = QStringLiteral("비밀번호에 사용할 수 없는 문자가 들어 있습니다.\n\n한글, 영문, 숫자와 기호로 입력하십시요.");
}

TEST(UserRules, NewUserRefusals)
{
    struct Case { const char* name; QString id; QString password; QString confirmation; QString refusal; };
    // "alice" clashes with "Alice" because only the letter case differs, and the message names the
    // existing id. "bob" matches exactly and still passes, since that clash is left to the
    // creation of the user.
    const QStringList existing{QStringLiteral("Alice"), QStringLiteral("bob")};
    // The order of checks matters where an input breaks several rules: "a/b" also comes with
    // passwords that differ, yet the id is what gets refused. The limits are tried on both sides:
    // 226 bytes pass and 227 do not, and a syllable with a letter is 3 password bytes while two
    // syllables are 4. Reserved names count only as the whole id, so "mainuser" passes.
    const Case cases[] = {
        {"plain", QStringLiteral("carol"), QStringLiteral("abcd"), QStringLiteral("abcd"), {}},
        {"blanks and dots pass", QStringLiteral("my.name x"), QStringLiteral("abcd"), QStringLiteral("abcd"), {}},
        {"slash before the passwords", QStringLiteral("a/b"), QStringLiteral("abcd"), QStringLiteral("xyz"), kInvalidId},
        {"double quote", QStringLiteral("a\"b"), QStringLiteral("abcd"), QStringLiteral("abcd"), kInvalidId},
        {"bar", QStringLiteral("a|b"), QStringLiteral("abcd"), QStringLiteral("abcd"), kInvalidId},
        {"bracket", QStringLiteral("a[b"), QStringLiteral("abcd"), QStringLiteral("abcd"), kIniId},
        {"closing bracket", QStringLiteral("ab]"), QStringLiteral("abcd"), QStringLiteral("abcd"), kIniId},
        {"equals", QStringLiteral("a=b"), QStringLiteral("abcd"), QStringLiteral("abcd"), kIniId},
        {"line feed", QStringLiteral("a\nb"), QStringLiteral("abcd"), QStringLiteral("abcd"), kIniId},
        {"carriage return", QStringLiteral("a\rb"), QStringLiteral("abcd"), QStringLiteral("abcd"), kIniId},
        {"own section", QStringLiteral("main"), QStringLiteral("abcd"), QStringLiteral("abcd"), kOwnName.arg(QStringLiteral("main"))},
        {"placeholder section", QStringLiteral("__Section__"), QStringLiteral("abcd"), QStringLiteral("abcd"),
         kOwnName.arg(QStringLiteral("__Section__"))},
        {"user section", QStringLiteral("USER"), QStringLiteral("abcd"), QStringLiteral("abcd"), kOwnName.arg(QStringLiteral("USER"))},
        {"a section's name inside passes", QStringLiteral("mainuser"), QStringLiteral("abcd"), QStringLiteral("abcd"), {}},
        {"226 bytes", QString(75, QChar(u'가')) + QStringLiteral("a"), QStringLiteral("abcd"), QStringLiteral("abcd"), {}},
        {"227 bytes", QString(75, QChar(u'가')) + QStringLiteral("ab"), QStringLiteral("abcd"), QStringLiteral("abcd"), kTooLong},
        {"other letter case", QStringLiteral("alice"), QStringLiteral("abcd"), QStringLiteral("abcd"),
         QStringLiteral("대소문자만 다른 아이디(Alice)가 이미 있습니다.\n\n다른 사용자 아이디를 입력하십시요.")},
        {"same id is left to the creation", QStringLiteral("bob"), QStringLiteral("abcd"), QStringLiteral("abcd"), {}},
        {"confirmation differs", QStringLiteral("carol"), QStringLiteral("abcd"), QStringLiteral("abce"),
         QStringLiteral("비밀번호가 서로 틀립니다.")},
        {"three bytes", QStringLiteral("carol"), QStringLiteral("abc"), QStringLiteral("abc"),
         QStringLiteral("비밀번호는 최소 4글자 이상이어야 합니다.")},
        {"a syllable counts two", QStringLiteral("carol"), QStringLiteral("가a"), QStringLiteral("가a"),
         QStringLiteral("비밀번호는 최소 4글자 이상이어야 합니다.")},
        {"two syllables are four", QStringLiteral("carol"), QStringLiteral("가나"), QStringLiteral("가나"), {}},
        {"quote", QStringLiteral("carol"), QStringLiteral("ab'cd"), QStringLiteral("ab'cd"),
         QStringLiteral("비밀번호로 ' 문자와 ` 문자는 사용할 수 없습니다.")},
        {"backquote", QStringLiteral("carol"), QStringLiteral("ab`cd"), QStringLiteral("ab`cd"),
         QStringLiteral("비밀번호로 ' 문자와 ` 문자는 사용할 수 없습니다.")},
        {"outside code page 949", QStringLiteral("carol"), QStringLiteral("abcd😀"), QStringLiteral("abcd😀"), kOutside},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewUserRefusal(c.id, c.password, c.confirmation, existing), c.refusal) << c.name;
}

TEST(UserRules, PasswordChangeRefusals)
{
    struct Case { const char* name; QString current; QString next; QString confirmation; QString refusal; };
    // Apart from kOutside, the wording differs from that for a new user, so these messages are
    // written out again. The current password matters only for the comparison with the new one;
    // "old1" for both is long enough and confirmed, which leaves their equality as the reason for
    // the refusal. The backquote case likewise meets the length and the confirmation, so only the
    // forbidden character can refuse it.
    const Case cases[] = {
        {"plain", QStringLiteral("old1"), QStringLiteral("new1"), QStringLiteral("new1"), {}},
        {"confirmation differs", QStringLiteral("old1"), QStringLiteral("new1"), QStringLiteral("new2"),
         QStringLiteral("새 비밀번호가 서로 다릅니다.")},
        {"three bytes", QStringLiteral("old1"), QStringLiteral("abc"), QStringLiteral("abc"),
         QStringLiteral("비밀번호는 최소 4글자 이상으로 하여야 합니다.")},
        {"same as the current", QStringLiteral("old1"), QStringLiteral("old1"), QStringLiteral("old1"),
         QStringLiteral("현 비밀번호와 새 비밀번호가 같습니다.")},
        {"backquote though all else passes", QStringLiteral("old1"), QStringLiteral("ne`w1"), QStringLiteral("ne`w1"),
         QStringLiteral("비밀번호에는 ' 문자와 ` 문자를 사용할 수 없습니다.")},
        {"outside code page 949", QStringLiteral("old1"), QStringLiteral("new1😀"), QStringLiteral("new1😀"), kOutside},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChangePassRefusal(c.current, c.next, c.confirmation), c.refusal) << c.name;
}
