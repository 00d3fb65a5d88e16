/*
 * Converts text between QString and code page 949 and measures it in that code page's bytes. Both
 * directions go through UTF-8 and one iconv helper, while the length functions count from the
 * UTF-16 units alone and never call iconv, so they also work for text that cannot be converted.
 */
#include "platform/Cp949.h"

#include <cerrno>
#include <iconv.h>

namespace {
// One conversion through iconv; ok is false when any character could not be converted.
QByteArray Convert(const char* to, const char* from, const QByteArray& input, bool* ok)
{
    if (ok)
        *ok = true;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        if (ok)
            *ok = false;
        return {};
    }
    QByteArray out;
    out.resize(input.size() * 2 + 16);
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    char* outPtr = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    bool good = true;
    // iconv moves the pointers and counts as it goes, so after E2BIG the loop resumes where it
    // stopped. Resizing may move the buffer, hence outPtr is rebuilt from its offset. Another
    // error ends the loop, and the part converted so far is returned with ok false.
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG) {
            const auto used = outPtr - out.data();
            out.resize(out.size() * 2);
            outPtr = out.data() + used;
            outLeft = static_cast<size_t>(out.size() - used);
            continue;
        }
        good = false;
        break;
    }
    iconv_close(cd);
    out.resize(static_cast<qsizetype>(outPtr - out.data()));
    if (ok)
        *ok = good;
    return out;
}
}

QByteArray ToCp949(const QString& text, bool* ok)
{
    return Convert("CP949", "UTF-8", text.toUtf8(), ok);
}

QString FromCp949(const QByteArray& bytes, bool* ok)
{
    return QString::fromUtf8(Convert("UTF-8", "CP949", bytes, ok));
}

bool IsCp949Encodable(const QString& text)
{
    bool ok = false;
    ToCp949(text, &ok);
    return ok;
}

int Cp949Length(const QString& text)
{
    int length = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A surrogate pair is one character: skipping its second half counts it as 2 bytes, not 4.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        length += c.unicode() < 0x80 ? 1 : 2;
    }
    return length;
}

// Adds whole characters until one would pass the limit: "가나" with 3 bytes gives "가", since the
// second character would bring the count to 4.
QString Cp949Left(const QString& text, int bytes)
{
    int used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const qsizetype next = end + (text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1);
        used += Cp949Length(text.mid(end, next - end));
        if (used > bytes)
            break;
        end = next;
    }
    return text.left(end);
}
