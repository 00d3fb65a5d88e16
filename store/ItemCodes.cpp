#include "store/ItemCodes.h"

#include "platform/AppPaths.h"
#include "platform/CheckedFile.h"
#include "platform/Cp949.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "res/DefaultCodes.h"
#include "store/AccountStore.h"
#include "store/BookErrors.h"
#include "store/CADORecordset.h"
#include "store/CTransactionGuard.h"
#include "store/CategoryStore.h"
#include "store/DataHelpers.h"
#include "store/QueryRunners.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <algorithm>

namespace {
enum class Section { None, Income, Transfer, Expense, AccountKinds };

// UTF-8 when the bytes are valid UTF-8 (a leading byte-order mark is dropped), else code page 949.
bool DecodeCodeFile(const QByteArray& bytes, QString& text)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    text = utf8.decode(bytes);
    if (!utf8.hasError())
        return true;
    bool ok = false;
    text = FromCp949(bytes, &ok);
    return ok;
}

// The text in code page 949, or in UTF-8 when a name has a character outside it, so that an
// export never loses a name.
bool SaveCodeText(const QString& path, const QString& text)
{
    CheckedFile file(path);
    if (file.open(QIODevice::WriteOnly) && WriteLine(file, text, IsCp949Encodable(text)) && file.commit())
        return true;
    ShowMessage(file.errorText(), Mb::Ok | Mb::IconError);
    return false;
}

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Tabs belong to the format; every other control character breaks a line or a name.
bool IsControl(QChar c)
{
    return c.category() == QChar::Other_Control && c != QLatin1Char('\t');
}

// An end-of-file mark (Ctrl+Z) that old editors put at the end is not part of the last line.
void DropEndOfFileMark(QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1].isSpace() || text[end - 1] == QChar(0x1A))) {
        if (text[end - 1] == QChar(0x1A))
            text.truncate(end - 1);
        --end;
    }
}

// A major the reader would take for a comment, a section header or a minor, or skip.
bool MajorFitsCodeFile(const QString& name)
{
    return !name.isEmpty() && !name.startsWith(QLatin1Char('#')) && !name.startsWith(QLatin1Char('[')) && !IsBlank(name[0]);
}

// A name as a line of the file can hold it: no control character but tabs.
QString CodeFileName(QString name)
{
    for (QChar& c : name)
        if (IsControl(c))
            c = QLatin1Char(' ');
    return name;
}

class CodeFileReader
{
public:
    bool ReadLine(QString line);

private:
    bool InsertCategory(const QString& name, bool minor);
    bool InsertKind(const QString& line);

    Section m_section = Section::None;
    int m_major = -1;
    int m_majorOrder = 0;
    int m_minorOrder = 0;
    int m_kindOrder = 0;
};

bool CodeFileReader::ReadLine(QString line)
{
    qsizetype end = line.size();
    while (end > 0 && (IsBlank(line[end - 1]) || line[end - 1] == QLatin1Char('\r') || line[end - 1] == QLatin1Char('\n')))
        --end;
    line.truncate(end);
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
        return true;
    if (std::any_of(line.cbegin(), line.cend(), IsControl)) {
        QString shown = line;
        for (QChar& c : shown)
            if (IsControl(c))
                c = QChar(QChar::ReplacementCharacter);
        ShowMessage(QStringLiteral("잘못된 항목 코드입니다.\n\n") + shown);
        return false;
    }
    if (line.startsWith(QLatin1Char('['))) {
        m_major = -1;
        m_majorOrder = 0;
        if (line == QStringLiteral("[수입]"))
            m_section = Section::Income;
        else if (line == QStringLiteral("[대체]"))
            m_section = Section::Transfer;
        else if (line == QStringLiteral("[지출]"))
            m_section = Section::Expense;
        else if (line == QStringLiteral("[자산]"))
            m_section = Section::AccountKinds;
        else {
            ShowMessage(QStringLiteral("잘못된 항목 코드입니다.\n\n") + line);
            return false;
        }
        return true;
    }
    if (m_section == Section::None) {
        ShowMessage(QStringLiteral("[수입],[대체],[지출],[자산]으로 먼저 시작하지 않은 설정입니다."));
        return false;
    }
    const bool minor = IsBlank(line[0]);
    qsizetype start = 0;
    while (IsBlank(line[start]))
        ++start;
    const QString name = line.mid(start);
    if (minor && m_major == -1) {
        ShowMessage(QStringLiteral("대분류가 지정되지 않은 상태에서 소분류를 입력하려 합니다.\n\n") + name);
        return false;
    }
    if (m_section == Section::AccountKinds)
        return InsertKind(name);
    return InsertCategory(name, minor);
}

bool CodeFileReader::InsertCategory(const QString& name, bool minor)
{
    const int kind = m_section == Section::Income ? ItemKind::Income : m_section == Section::Expense ? ItemKind::Expense : ItemKind::Transfer;
    const int highKey = minor ? m_major : -1;
    const int order = minor ? m_minorOrder : m_majorOrder;
    if (!ExecuteSQL(QStringLiteral("insert into t_item(it_highkey, it_isincome, it_order, it_flag, it_name, it_use) values (?, ?, ?, -1, ?, 0)"),
                    {highKey, kind, order, name})) {
        ShowMessage(BookFailureText(QStringLiteral("Execute Error:\ninsert into t_item(it_highkey, it_isincome, it_order, it_flag, it_name, it_use) "
                                                   "values ('%1', '%2', '%3', '-1', '%4','0')")
                                        .arg(highKey)
                                        .arg(kind)
                                        .arg(order)
                                        .arg(EscapedQuote(name))));
        return false;
    }
    if (minor) {
        ++m_minorOrder;
    } else {
        // A major whose key cannot be read leaves its minors to the major before it.
        int key = 0;
        if (SelectNewKey(key)) {
            m_major = key;
            m_minorOrder = 0;
            ++m_majorOrder;
        }
    }
    return true;
}

bool CodeFileReader::InsertKind(const QString& line)
{
    QString name = line;
    int type = AccType::General;
    const qsizetype bar = line.indexOf(QLatin1Char('|'));
    if (bar > 0) {
        name = line.left(bar);
        type = ParseLeadingInt(line.mid(bar + 1));
        if (type < 0 || type >= TYPE_COUNT) {
            ShowMessage(QStringLiteral("자산 코드의 종류는 0부터 4까지만 쓸 수 있습니다.\n\n") + line);
            return false;
        }
    }
    if (!ExecuteSQL(QStringLiteral("insert into t_acctype (at_name, at_type, at_order) values (?, ?, ?)"), {name, type, m_kindOrder})) {
        ShowMessage(BookFailureText(QStringLiteral("Execute Error:\ninsert into t_acctype (at_name, at_type, at_order) values ('%1','%2','%3')")
                                        .arg(EscapedQuote(name))
                                        .arg(type)
                                        .arg(m_kindOrder)));
        return false;
    }
    ++m_kindOrder;
    return true;
}
}

QString DefaultCodeFilePath()
{
    return GetAppPath(QStringLiteral("PW_CODE.TXT"));
}

bool WriteDefaultCodeFile(const QString& path)
{
    const QString text = DefaultCodeText();
    return !text.isEmpty() && SaveCodeText(path, text);
}

bool ExportItemCodes(const QString& path)
{
    CADORecordset rs;
    // Majors that share an order value stay apart, so each is written once.
    if (!OpenQuery(rs, QStringLiteral("select income, highkey, highname, lowname from itemview order by income, highorder, highkey, loworder, lowkey")))
        return false;
    if (rs.GetRecordCount() == 0)
        return false;
    QString text = QStringLiteral("#가계부 '페니웰'의 항목 내보내기 파일입니다.^^\n");
    QStringList unfit;
    bool written = false;
    int previousKind = -1;
    int previousMajor = -1;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        int kind = 0, major = 0;
        QString majorName, minorName;
        rs.GetFieldValue(0, kind);
        rs.GetFieldValue(1, major);
        rs.GetFieldValue(2, majorName);
        rs.GetFieldValue(3, minorName);
        if (kind < ItemKind::Expense || kind > ItemKind::Transfer)
            continue;
        majorName = CodeFileName(majorName);
        // Written, such a major would come back as a comment, a header or a minor, and take its
        // minors with it: it is left out, and the user told.
        if (!MajorFitsCodeFile(majorName)) {
            if (major != previousMajor)
                unfit << majorName;
            previousMajor = major;
            continue;
        }
        if (kind != previousKind) {
            const QString headers[] = {QStringLiteral("[지출]"), QStringLiteral("[수입]"), QStringLiteral("[대체]")};
            text += headers[kind] + QLatin1Char('\n');
            previousKind = kind;
        }
        if (major != previousMajor) {
            text += majorName + QLatin1Char('\n');
            previousMajor = major;
        }
        text += QLatin1Char('\t') + CodeFileName(minorName) + QLatin1Char('\n');
        written = true;
    }
    const bool saved = written && SaveCodeText(path, text);
    if (!unfit.isEmpty())
        ShowMessage(QStringLiteral("다음 대분류 이름은 항목 코드 파일로 다시 가져올 수 없습니다:\n\n") + unfit.join(QLatin1Char('\n')));
    return saved;
}

bool ImportItemCodes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessage(path + QStringLiteral("이 존재하지 않습니다."));
        return false;
    }
    QString text;
    if (!DecodeCodeFile(file.readAll(), text)) {
        ShowMessage(path + QStringLiteral("\n\n파일의 글자를 읽을 수 없습니다. 항목 코드 파일은 CP949(한글 완성형)나 UTF-8로 저장하여야 합니다."));
        return false;
    }
    DropEndOfFileMark(text);
    CTransactionGuard unit;
    CodeFileReader reader;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines)
        if (!reader.ReadLine(line))
            return false;
    if (!unit.Commit()) {
        ShowMessage(BookFailureText(QStringLiteral("항목 가져오기를 저장하지 못했습니다.")));
        return false;
    }
    return true;
}

bool ImportItemCodesFromFile(const QString& path)
{
    const int answer = ShowMessage(QStringLiteral("항목 불러오기 기능을 사용하려고 합니다.\n\n입력되어있는 항목을 모두 삭제하시겠습니까?\n\n"
                                                  "모두 삭제하게되면 이미 입력해놓은 (입출금)거래의 항목이 모두 리셋됩니다."),
                                   Mb::YesNo | Mb::IconQuestion);
    // Both answers import: a box closed without one imports nothing.
    if (answer != Mb::IdYes && answer != Mb::IdNo)
        return false;
    CTransactionGuard unit;
    if (answer == Mb::IdYes && !ExecuteSQL(QStringLiteral("delete from t_item"))) {
        ShowMessage(BookFailureText(QStringLiteral("Execute Error:\ndelete from t_item")));
        return false;
    }
    if (!ImportItemCodes(path))
        return false;
    if (!unit.Commit()) {
        ShowMessage(BookFailureText(QStringLiteral("항목 가져오기를 저장하지 못했습니다.")));
        return false;
    }
    ShowMessage(QStringLiteral("항목 가져오기가 성공했습니다."));
    return true;
}

bool ImportDefaultCodes()
{
    const QString path = DefaultCodeFilePath();
    // A file that could not be written has said why; nothing is offered from a file not there.
    if (!FileExists(path) && !WriteDefaultCodeFile(path))
        return false;
    // The file the import reads, by its whole path: it lives in the home folder, not the program's.
    if (ShowMessage(QStringLiteral("프로그램에서 사용되는 기본 항목코드, 자산코드를 입력합니다.\n\n기본 코드를 수정하고 싶다면 ['예']버튼을 누르기전에 ")
                        + QDir::toNativeSeparators(path)
                        + QStringLiteral(" 파일을\n\n수정하여 추가하거나 삭제할 수 있습니다.\n\n기초 항목코드와 자산코드를 입력하겠습니까?\n\n"),
                    Mb::YesNo | Mb::IconQuestion)
        != Mb::IdYes)
        return false;
    return ImportItemCodes(path);
}
