/*
 * Turns transaction type and attribute codes into display names, each code being the index into a
 * fixed table.
 */
#include "store/TransferNames.h"

#include <array>

namespace {
const QString kNull = QStringLiteral("NULL");

const std::array<QString, 3> kTypeNames = {
    QStringLiteral("수입"),
    QStringLiteral("지출"),
    QStringLiteral("이체"),
};

// Position is the code: 7 gives "고정지출", so reordering relabels rows.
const std::array<QString, 9> kAttributeNames = {
    QStringLiteral("수입"),      QStringLiteral("투자수입"), QStringLiteral("지출"),
    QStringLiteral("실수지출"),  QStringLiteral("1회성지출"), QStringLiteral("이체"),
    QStringLiteral("투자이체"),  QStringLiteral("고정지출"), QStringLiteral("저축/투자"),
};

template <std::size_t N>
QString NameAt(const std::array<QString, N>& names, int code)
{
    // Tested before the cast, which would turn -1 into a huge index.
    return code >= 0 && code < static_cast<int>(N) ? names[static_cast<std::size_t>(code)] : kNull;
}
}

QString TypeName(int type)
{
    return NameAt(kTypeNames, type);
}

QString TTypeName(int attribute)
{
    return NameAt(kAttributeNames, attribute);
}
