/*
 * Vets what was typed for a new user or a password change and turns the first broken rule into the
 * message the dialog shows. NewUserRefusal runs the id checks, then the comparison with the
 * existing ids, then the password rules; ChangePassRefusal has password rules only. Nothing here
 * keeps state, so a dialog can call again after each correction.
 */
#include "security/UserRules.h"

#include "platform/Cp949.h"

namespace {
constexpr int kMinPasswordBytes = 4;

// In the order the refusal lists them.
constexpr char16_t kFileNameChars[] = u"\\/:*?\"<>|";

bool HasQuoteOrBackquote(const QString& password)
{
    return password.contains(QLatin1Char('\'')) || password.contains(QLatin1Char('`'));
}

QString InvalidIdText()
{
    QString text = QStringLiteral("파일명으로 사용 할 수 없는 문자는 ID에 사용할 수 없습니다.\n\n\t");
    // A QStringView made from the array ends at its terminating null, so the loop sees just the
    // nine characters.
    for (const QChar c : QStringView(kFileNameChars)) {
        // The star gets a second blank before it, so this part of the list reads "/ :  * ?".
        if (c == u'*')
            text += QLatin1Char(' ');
        text += QLatin1Char(' ');
        text += c;
    }
    return text + QLatin1Char(' ');
}

QString OutsideCodePageText()
{
    return QStringLiteral("비밀번호에 사용할 수 없는 문자가 들어 있습니다.\n\n한글, 영문, 숫자와 기호로 입력하십시요.");
}
}

bool IsValidUserId(const QString& id)
{
    for (const QChar c : QStringView(kFileNameChars)) {
        if (id.contains(c))
            return false;
    }
    return true;
}

QString EnteredUserId(const QString& text)
{
    return text.trimmed();
}

bool IsFreeUserId(const QString& id)
{
    static const QLatin1StringView kOwnSections[] = {QLatin1StringView("Main"), QLatin1StringView("LastPos"),
                                                     QLatin1StringView("Column"), QLatin1StringView("User"),
                                                     QLatin1StringView("__SECTION__")};
    for (const QLatin1StringView section : kOwnSections) {
        if (id.compare(section, Qt::CaseInsensitive) == 0)
            return false;
    }
    return id.toUtf8().size() <= kMaxUserIdBytes;
}

bool IsIniSafeUserId(const QString& id)
{
    // The Unicode line and paragraph separators have categories of their own, so the control
    // category does not cover them and they are named separately.
    for (const QChar c : id) {
        if (c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char('=') || c.category() == QChar::Other_Control
            || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    }
    return true;
}

QString NewUserRefusal(const QString& id, const QString& password, const QString& confirmation,
                       const QStringList& existingIds)
{
    if (!IsValidUserId(id))
        return InvalidIdText();
    if (!IsIniSafeUserId(id))
        return QStringLiteral("아이디에는 [ ] = 문자와 줄바꿈을 사용할 수 없습니다.");
    // Must come before IsFreeUserId, which also fails on length and would then be reported as a
    // reserved name. With 7 process id digits the limit is 255 - 22 - 7 = 226 bytes, told as 75
    // Hangul syllables of three bytes each.
    if (id.toUtf8().size() > kMaxUserIdBytes)
        return QStringLiteral("아이디가 너무 깁니다.\n\n%1바이트(한글 %2자)까지 쓸 수 있습니다.").arg(kMaxUserIdBytes).arg(kMaxUserIdBytes / 3);
    if (!IsFreeUserId(id))
        return QStringLiteral("%1은(는) 프로그램이 쓰는 이름이어서 아이디로 쓸 수 없습니다.\n\n다른 사용자 아이디를 입력하십시요.").arg(id);
    // With "Kim" in the list, "kim" is refused here, while "Kim" itself passes on to the book's
    // creation.
    for (const QString& existing : existingIds) {
        if (existing != id && existing.compare(id, Qt::CaseInsensitive) == 0)
            return QStringLiteral("대소문자만 다른 아이디(%1)가 이미 있습니다.\n\n다른 사용자 아이디를 입력하십시요.").arg(existing);
    }
    if (password != confirmation)
        return QStringLiteral("비밀번호가 서로 틀립니다.");
    if (Cp949Length(password) < kMinPasswordBytes)
        return QStringLiteral("비밀번호는 최소 4글자 이상이어야 합니다.");
    if (HasQuoteOrBackquote(password))
        return QStringLiteral("비밀번호로 ' 문자와 ` 문자는 사용할 수 없습니다.");
    if (!IsCp949Encodable(password))
        return OutsideCodePageText();
    return {};
}

QString ChangePassRefusal(const QString& current, const QString& newPassword, const QString& confirmation)
{
    if (newPassword != confirmation)
        return QStringLiteral("새 비밀번호가 서로 다릅니다.");
    if (Cp949Length(newPassword) < kMinPasswordBytes)
        return QStringLiteral("비밀번호는 최소 4글자 이상으로 하여야 합니다.");
    // The comparison is exact, so a change of letter case alone counts as a new password.
    if (current == newPassword)
        return QStringLiteral("현 비밀번호와 새 비밀번호가 같습니다.");
    if (HasQuoteOrBackquote(newPassword))
        return QStringLiteral("비밀번호에는 ' 문자와 ` 문자를 사용할 수 없습니다.");
    if (!IsCp949Encodable(newPassword))
        return OutsideCodePageText();
    return {};
}
