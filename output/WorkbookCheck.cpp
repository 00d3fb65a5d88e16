#include "output/WorkbookCheck.h"

#include <QFile>
#include <zlib.h>

namespace {
constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr quint32 kDirectoryEntry = 0x02014b50;
constexpr quint32 kLocalHeader = 0x04034b50;
constexpr qsizetype kEndSize = 22;
constexpr qsizetype kEntrySize = 46;
constexpr qsizetype kLocalSize = 30;
constexpr int kStored = 0;
constexpr int kDeflated = 8;

// Little-endian numbers of the zip format; 0 past the end, which no valid field of it is.
class Bytes
{
public:
    explicit Bytes(const QByteArray& data) : m_data(data) {}
    bool Has(qsizetype at, qsizetype size) const { return at >= 0 && size >= 0 && at <= m_data.size() - size; }
    quint32 U16(qsizetype at) const { return Has(at, 2) ? Byte(at) | Byte(at + 1) << 8 : 0; }
    quint32 U32(qsizetype at) const { return Has(at, 4) ? U16(at) | U16(at + 2) << 16 : 0; }
    const char* At(qsizetype at) const { return m_data.constData() + at; }

private:
    quint32 Byte(qsizetype at) const { return static_cast<quint8>(m_data[at]); }
    const QByteArray& m_data;
};

bool Inflate(const char* data, quint32 size, QByteArray& out)
{
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    stream.avail_in = size;
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    const bool whole = result == Z_STREAM_END && stream.total_out == static_cast<uLong>(out.size());
    inflateEnd(&stream);
    return whole;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A member cut short has lost its end: a whole one ends with the end tag of the element it
// opens with (after the declaration), or nothing follows that element when it closes itself.
bool EndsWhole(const QByteArray& xml)
{
    qsizetype open = 0;
    for (;;) {
        open = xml.indexOf('<', open);
        if (open < 0 || open + 1 >= xml.size())
            return false;
        if (xml[open + 1] != '?' && xml[open + 1] != '!')
            break;
        open = xml.indexOf('>', open);
        if (open < 0)
            return false;
    }
    qsizetype nameEnd = open + 1;
    while (nameEnd < xml.size() && !IsBlank(xml[nameEnd]) && xml[nameEnd] != '>' && xml[nameEnd] != '/')
        ++nameEnd;
    const QByteArray name = xml.mid(open + 1, nameEnd - open - 1);
    const qsizetype close = xml.indexOf('>', nameEnd);
    if (name.isEmpty() || close < 0)
        return false;
    if (xml[close - 1] == '/')
        return xml.mid(close + 1).trimmed().isEmpty();
    return xml.trimmed().endsWith("</" + name + '>');
}

// One member named by its directory entry at `entry`; `next` gets the entry after it.
bool MemberReadsBack(const Bytes& zip, qsizetype entry, qsizetype& next)
{
    if (!zip.Has(entry, kEntrySize) || zip.U32(entry) != kDirectoryEntry)
        return false;
    const int method = static_cast<int>(zip.U16(entry + 10));
    const quint32 crc = zip.U32(entry + 16);
    const quint32 packed = zip.U32(entry + 20);
    const quint32 size = zip.U32(entry + 24);
    const qsizetype nameSize = zip.U16(entry + 28);
    const qsizetype local = zip.U32(entry + 42);
    next = entry + kEntrySize + nameSize + zip.U16(entry + 30) + zip.U16(entry + 32);
    if (!zip.Has(entry + kEntrySize, nameSize) || !zip.Has(local, kLocalSize) || zip.U32(local) != kLocalHeader)
        return false;
    const QByteArray name(zip.At(entry + kEntrySize), nameSize);
    const qsizetype data = local + kLocalSize + zip.U16(local + 26) + zip.U16(local + 28);
    if (!zip.Has(data, packed))
        return false;
    QByteArray content;
    if (method == kStored && packed == size) {
        content = QByteArray(zip.At(data), size);
    } else {
        // Deflate packs at most 1032 to 1: a damaged directory asks for no more than that.
        if (method != kDeflated || quint64(size) > quint64(packed) * 1032 + 1024)
            return false;
        content.resize(size);
        if (!Inflate(zip.At(data), packed, content))
            return false;
    }
    if (crc32(0, reinterpret_cast<const Bytef*>(content.constData()), static_cast<uInt>(content.size())) != crc)
        return false;
    return !(name.endsWith(".xml") || name.endsWith(".rels")) || EndsWhole(content);
}
}

bool WorkbookReadsBack(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    // The workbook writer adds no archive comment: the directory's end closes the file.
    const Bytes zip(data);
    const qsizetype end = data.size() - kEndSize;
    if (!zip.Has(end, kEndSize) || zip.U32(end) != kEndOfDirectory)
        return false;
    const quint32 count = zip.U16(end + 10);
    qsizetype entry = zip.U32(end + 16);
    if (count == 0)
        return false;
    for (quint32 i = 0; i < count; ++i) {
        qsizetype next = 0;
        if (!MemberReadsBack(zip, entry, next))
            return false;
        entry = next;
    }
    return true;
}
