/*
 * Compares text with a reference file, or rewrites that file when the environment asks for it. On
 * a mismatch both texts are split at newlines and LineDiff reports only the differing lines, using
 * a longest common subsequence so that one inserted line does not mark everything after it as
 * changed.
 */
#include "tests/support/Golden.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace {
// The lines that differ, as a short line diff ("-" expected only, "+" actual only).
QString LineDiff(const QStringList& expected, const QStringList& actual)
{
    const qsizetype n = expected.size(), m = actual.size();
    // common[i][j] is the number of lines that can be matched between expected from i and actual
    // from j. The extra row and column stay 0 for an exhausted side, and filling runs backwards
    // because each cell needs its later neighbours.
    std::vector<std::vector<int>> common(static_cast<std::size_t>(n + 1), std::vector<int>(static_cast<std::size_t>(m + 1), 0));
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            common[i][j] = expected[i] == actual[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    QStringList out;
    qsizetype i = 0, j = 0;
    // Ties drop the expected line first: a, b, c against a, x, c gives "-2: b" and then "+2: x".
    while (i < n || j < m) {
        if (i < n && j < m && expected[i] == actual[j]) {
            ++i;
            ++j;
        } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
            out.append(QStringLiteral("-%1: %2").arg(i + 1).arg(expected[i]));
            ++i;
        } else {
            out.append(QStringLiteral("+%1: %2").arg(j + 1).arg(actual[j]));
            ++j;
        }
    }
    return out.join(QLatin1Char('\n'));
}
}

::testing::AssertionResult MatchesGolden(const QString& path, const QString& actual)
{
    if (qEnvironmentVariableIntValue("PW_REGENERATE_GOLDEN") == 1) {
        // The old reference stays in place until commit succeeds.
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(actual.toUtf8()) < 0 || !out.commit())
            return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
        return ::testing::AssertionSuccess();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << "reference missing: " << path.toStdString()
                                             << " (run with PW_REGENERATE_GOLDEN=1 to write it)\n" << actual.toStdString();
    const QString expected = QString::fromUtf8(file.readAll());
    if (expected == actual)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "differs from " << path.toStdString() << ":\n"
                                         << LineDiff(expected.split(QLatin1Char('\n')), actual.split(QLatin1Char('\n'))).toStdString();
}
