#include "output/rules/PrintRules.h"

#include <QSizeF>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

QList<int> PlanPages(const PrintRange& range, int minPage, int maxPage)
{
    QList<int> pages;
    if (maxPage < minPage)
        return pages;
    int from = minPage;
    int to = maxPage;
    if (!range.allPages) {
        from = std::clamp(range.fromPage, minPage, maxPage);
        to = std::clamp(range.toPage, minPage, maxPage);
    }
    const int step = from <= to ? 1 : -1;
    const bool known = maxPage < kUnknownMaxPage;
    for (int page = from;; page += step) {
        if (!known && page != 1)
            break;
        pages.append(page);
        if (page == to)
            break;
    }
    return pages;
}

QString PrintPercentText(int done, int count)
{
    return QStringLiteral("%1 %").arg(count > 0 ? done * 100 / count : 100);
}

QString PrintTimeLeftText(int count, int done, qint64 msPerPage, const QString& previous)
{
    const qint64 seconds = (count - done + 1) * msPerPage / 1000;
    if (seconds > 60)
        return QStringLiteral("%1 minuti, %2 secondi").arg(seconds / 60).arg(seconds % 60);
    if (count > 1)
        return seconds > 0 ? QStringLiteral("%1 secondi").arg(seconds) : QStringLiteral("??");
    return previous;
}

QString PrintPageText(int done, int count, const QString& timeLeft)
{
    return QStringLiteral("Page %1 of %2, %3 left to end ..").arg(done).arg(count).arg(timeLeft).left(79);
}

QString PrintingText(const QString& jobName, const QString& device, const QString& place)
{
    return QStringLiteral("Printing %1 on %2 on %3  ..").arg(jobName, device, place);
}

int DeviceUnits(int unitsAt600, int dpi)
{
    const int units = static_cast<int>(std::lround(static_cast<double>(unitsAt600) * dpi / 600.0));
    return unitsAt600 > 0 ? std::max(units, 1) : units;
}

int MillimetresToDevice(int millimetres, int dpi)
{
    return static_cast<int>(std::lround(millimetres * dpi / 25.4));
}

QString PrintDateText(const QDateTime& moment)
{
    const QDate date = moment.date();
    return QStringLiteral("%1/%2/%3").arg(date.year()).arg(date.month(), 2, 10, QLatin1Char('0')).arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString PrintTimeText(const QDateTime& moment)
{
    const QTime time = moment.time();
    return QStringLiteral("%1:%2").arg(time.hour(), 2, 10, QLatin1Char('0')).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

QString ReplacePrintPlaceholders(QString text, const QString& date, const QString& time, int page, int pages)
{
    text.replace(QStringLiteral("_DATE_"), date);
    text.replace(QStringLiteral("_TIME_"), time);
    text.replace(QStringLiteral("_PAGE_"), QString::number(page));
    text.replace(QStringLiteral("_PAGES_"), QString::number(pages));
    return text;
}

QList<int> ScaleColumnPositions(const QList<int>& widths, int width)
{
    QList<int> positions;
    qint64 sum = 0;
    for (int w : widths)
        sum += std::max(w, 0);
    if (sum <= 0)
        return positions;
    qint64 running = 0;
    positions.append(0);
    for (int w : widths) {
        running += std::max(w, 0);
        positions.append(static_cast<int>(running * width / sum));
    }
    return positions;
}

namespace {
// total split by the weights; running sums, so that the parts add up to total exactly.
QList<int> Share(const QList<qint64>& weights, qint64 total)
{
    qint64 sum = 0;
    for (const qint64 w : weights)
        sum += w;
    QList<int> parts;
    qint64 running = 0;
    qint64 edge = 0;
    for (const qint64 w : weights) {
        running += w;
        const qint64 next = sum > 0 ? running * total / sum : 0;
        parts.append(static_cast<int>(next - edge));
        edge = next;
    }
    return parts;
}

QList<int> PositionsOf(const QList<int>& sizes)
{
    QList<int> positions{0};
    for (const int size : sizes)
        positions.append(positions.last() + size);
    return positions;
}
}

namespace {
// Each shown column at least its floor wide, the room above the floors shared by the screen
// widths. Columns that their share would leave too narrow are held at their floor and the others
// share again, until every share is enough. What the held ones take, the others give, so each
// round holds one more and some always stay free. The floors sum to width or less.
QList<int> HoldFloors(const QList<qint64>& screen, const QList<int>& floor, int width)
{
    const qsizetype n = screen.size();
    QList<bool> held(n, false);
    for (;;) {
        qint64 rest = width;
        QList<qint64> weights = screen;
        for (qsizetype i = 0; i < n; ++i) {
            if (held[i]) {
                rest -= floor[i];
                weights[i] = 0;
            }
        }
        QList<int> sizes = Share(weights, rest);
        bool again = false;
        for (qsizetype i = 0; i < n; ++i) {
            if (held[i]) {
                sizes[i] = floor[i];
            } else if (sizes[i] < floor[i]) {
                held[i] = true;
                again = true;
            }
        }
        if (!again)
            return PositionsOf(sizes);
    }
}

// total split so that each column with a need above 0 gets at least its floor and at most its
// need, filled up to one level: the narrower stay whole and the widest give up alike. Floors that
// do not fit are left out.
QList<int> UpToALevel(QList<qint64> floors, const QList<qint64>& needs, qint64 total)
{
    total = std::max<qint64>(total, 0);
    const auto sizesAt = [&](qint64 level) {
        QList<qint64> sizes(needs.size(), 0);
        for (qsizetype i = 0; i < needs.size(); ++i) {
            if (needs[i] > 0)
                sizes[i] = std::clamp(level, std::min(floors[i], needs[i]), needs[i]);
        }
        return sizes;
    };
    const auto sum = [](const QList<qint64>& sizes) { return std::accumulate(sizes.cbegin(), sizes.cend(), qint64(0)); };
    if (sum(sizesAt(0)) > total)
        floors.fill(0);
    // The highest level that fits.
    qint64 low = 0;
    qint64 high = needs.isEmpty() ? 0 : *std::max_element(needs.cbegin(), needs.cend());
    while (low < high) {
        const qint64 middle = (low + high + 1) / 2;
        if (sum(sizesAt(middle)) <= total)
            low = middle;
        else
            high = middle - 1;
    }
    QList<qint64> sizes = sizesAt(low);
    // What is left is less than the columns that one more unit would widen: one each to the first.
    qint64 rest = total - sum(sizes);
    for (qsizetype i = 0; i < sizes.size() && rest > 0; ++i) {
        if (needs[i] > 0 && sizes[i] == low && low < needs[i]) {
            ++sizes[i];
            --rest;
        }
    }
    QList<int> result;
    for (const qint64 size : sizes)
        result.append(static_cast<int>(size));
    return result;
}

// The most steps the search for the most whole cells takes; past it, room is counted in coarser
// units, so that a long list on a wide page stays quick.
constexpr qint64 kMostWholeSteps = qint64(1) << 22;

// total split so that each column with a need above 0 gets at least its floor and at most its
// need, and as many of its cells print whole (are at most as wide as it) as total allows: each
// column gets the room of one of its cells or only its floor, whichever keeps the most cells whole
// over all the columns, with the least room and, where that makes no difference, the columns on
// the left whole. What that leaves fills the narrowest of the others up to one level. Floors that
// do not fit are left out, and then the columns are filled up to one level alone.
QList<int> MostWhole(const QList<qint64>& floors, const QList<qint64>& needs, const QList<QList<int>>& cells, qint64 total)
{
    total = std::max<qint64>(total, 0);
    const qsizetype n = needs.size();
    QList<qint64> low(n, 0);
    for (qsizetype i = 0; i < n; ++i) {
        if (needs[i] > 0)
            low[i] = std::min(floors[i], needs[i]);
    }
    const qint64 spare = total - std::accumulate(low.cbegin(), low.cend(), qint64(0));
    if (spare < 0)
        return UpToALevel(floors, needs, total);
    // Each column's choices: the room above its floor and how many of its cells that keeps whole.
    struct Choice {
        qint64 room;
        int whole;
    };
    QList<QList<Choice>> choices(n);
    qint64 steps = 0;
    for (qsizetype i = 0; i < n; ++i) {
        QList<int> sorted = cells[i];
        std::sort(sorted.begin(), sorted.end());
        int whole = 0;
        while (whole < sorted.size() && sorted[whole] <= low[i])
            ++whole;
        choices[i].append({0, whole});
        while (whole < sorted.size() && sorted[whole] - low[i] <= spare) {
            const int room = sorted[whole];
            while (whole < sorted.size() && sorted[whole] == room)
                ++whole;
            choices[i].append({room - low[i], whole});
        }
        steps += choices[i].size();
    }
    const qint64 unit = std::max<qint64>(1, steps * (spare + 1) / kMostWholeSteps + 1);
    const auto units = [unit](qint64 room) { return (room + unit - 1) / unit; };
    const qint64 budget = spare / unit;
    // most[b]: the most cells the columns so far keep whole in b units; taken[i * (budget + 1) + b]:
    // column i's choice there.
    const qint64 span = budget + 1;
    std::vector<qint64> most(static_cast<size_t>(span), 0);
    std::vector<qint64> next(static_cast<size_t>(span));
    std::vector<int> taken(static_cast<size_t>(n * span));
    for (qsizetype i = 0; i < n; ++i) {
        std::fill(next.begin(), next.end(), -1);
        int* choiceAt = taken.data() + i * span;
        for (qsizetype k = 0; k < choices[i].size(); ++k) {
            const qint64 cost = units(choices[i][k].room);
            const int whole = choices[i][k].whole;
            for (qint64 b = cost; b < span; ++b) {
                const qint64 kept = most[static_cast<size_t>(b - cost)] + whole;
                if (kept > next[static_cast<size_t>(b)]) {
                    next[static_cast<size_t>(b)] = kept;
                    choiceAt[b] = static_cast<int>(k);
                }
            }
        }
        most.swap(next);
    }
    qint64 b = 0;
    while (most[static_cast<size_t>(b)] < most.back())
        ++b;
    QList<qint64> sizes = low;
    for (qsizetype i = n - 1; i >= 0; --i) {
        const Choice& choice = choices[i][taken[static_cast<size_t>(i * span + b)]];
        sizes[i] += choice.room;
        b -= units(choice.room);
    }
    return UpToALevel(sizes, needs, total);
}

qint64 Sum(const QList<int>& values)
{
    qint64 sum = 0;
    for (const int v : values)
        sum += v;
    return sum;
}
}

bool ColumnIsNumbers(bool alignedRight, qsizetype datesAndAmounts, qsizetype otherTexts)
{
    return alignedRight || datesAndAmounts > otherTexts || otherTexts == 0;
}

QList<int> FitColumnPositions(const QList<ColumnNeeds>& columns, int cut, int width)
{
    QList<int> widths;
    for (const ColumnNeeds& column : columns)
        widths.append(column.screen);
    const QList<int> scaled = ScaleColumnPositions(widths, width);
    if (scaled.isEmpty())
        return scaled;
    const qsizetype n = columns.size();
    cut = std::max(cut, 0);
    QList<qint64> screen(n, 0);
    for (qsizetype i = 0; i < n; ++i)
        screen[i] = std::max(columns[i].screen, 0);
    const auto isNumber = [&](qsizetype i) { return !columns[i].textColumn; };
    // The room of a number column's widest date or amount.
    QList<int> widest(n, 0);
    for (qsizetype i = 0; i < n; ++i) {
        const QList<int>& numbers = columns[i].numbers;
        if (!numbers.isEmpty())
            widest[i] = *std::max_element(numbers.cbegin(), numbers.cend());
    }
    // The floor of a text column: its first characters, or only "…".
    const auto textFloors = [&](bool starts) {
        QList<int> floor(n, 0);
        for (qsizetype i = 0; i < n; ++i) {
            if (screen[i] > 0 && !isNumber(i))
                floor[i] = starts ? std::max(columns[i].text, cut) : cut;
        }
        return floor;
    };
    // Every column at its floor: the number columns with their titles, dates and amounts whole.
    const auto allFloors = [&](bool starts) {
        QList<int> floor = textFloors(starts);
        for (qsizetype i = 0; i < n; ++i) {
            if (screen[i] > 0 && isNumber(i))
                floor[i] = std::max({widest[i], columns[i].text, cut});
        }
        return floor;
    };
    // The text columns at their floors; the number columns share the rest, each at least its title
    // whole or only the room of "…", at most its dates, amounts and title whole, as many of them
    // whole as fit.
    const auto numbersShare = [&](const QList<int>& texts, bool titles) {
        QList<qint64> floors(n, 0);
        QList<qint64> needs(n, 0);
        QList<QList<int>> cells(n);
        for (qsizetype i = 0; i < n; ++i) {
            if (screen[i] > 0 && isNumber(i)) {
                floors[i] = std::max(titles ? columns[i].text : 0, cut);
                needs[i] = std::max({widest[i], columns[i].text, cut});
                cells[i] = columns[i].numbers;
            }
        }
        QList<int> sizes = MostWhole(floors, needs, cells, width - Sum(texts));
        for (qsizetype i = 0; i < n; ++i) {
            if (screen[i] > 0 && !isNumber(i))
                sizes[i] = texts[i];
        }
        return PositionsOf(sizes);
    };
    bool numbers = false;
    qint64 titles = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (screen[i] > 0 && isNumber(i)) {
            numbers = true;
            titles += std::max(columns[i].text, cut);
        }
    }
    for (const bool starts : {true, false}) {
        const QList<int> floor = allFloors(starts);
        if (Sum(floor) <= width)
            return HoldFloors(screen, floor, width);
        const QList<int> texts = textFloors(starts);
        if (numbers && Sum(texts) + titles <= width)
            return numbersShare(texts, true);
        if (numbers && Sum(texts) < width)
            return numbersShare(texts, false);
    }
    return scaled;
}

namespace {
bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Year, month and day: 1 to 4, 1 to 2 and 1 to 2 digits with the same separator between them.
bool IsDateText(QStringView text)
{
    qsizetype i = 0;
    const auto digits = [&](qsizetype most) {
        const qsizetype start = i;
        while (i < text.size() && i - start < most && IsDigit(text[i]))
            ++i;
        return i > start;
    };
    if (!digits(4) || i >= text.size())
        return false;
    const QChar separator = text[i++];
    if (separator != u'-' && separator != u'/' && separator != u'.')
        return false;
    if (!digits(2) || i >= text.size() || text[i++] != separator)
        return false;
    return digits(2) && i == text.size();
}
}

// A sign, digits with separators (after a digit, before the point), a point, a closing "%".
bool IsAmountText(QStringView text)
{
    if (text.startsWith(u'-') || text.startsWith(u'+'))
        text = text.mid(1);
    if (text.endsWith(u'%'))
        text.chop(1);
    bool digits = false;
    bool point = false;
    for (const QChar c : text) {
        if (IsDigit(c))
            digits = true;
        else if (c == u'.' && !point)
            point = true;
        else if (c != u',' || point || !digits)
            return false;
    }
    return digits;
}

bool IsDateOrAmountText(QStringView text)
{
    return IsDateText(text) || IsAmountText(text);
}

int RowsPerPage(int height, int rowHeight)
{
    if (rowHeight < 0)
        return 1;
    return std::max(height / (rowHeight + 1) - 1, 1);
}

int PageCountFor(int rows, int rowsPerPage)
{
    if (rows <= 0 || rowsPerPage <= 0)
        return 1;
    return (rows + rowsPerPage - 1) / rowsPerPage;
}

ListPagePlan PlanListPages(int rowCount, int rowHeight, int body, const std::function<PageBlocks(int page, int pages)>& blocks)
{
    ListPagePlan plan;
    bool first = true;
    for (;;) {
        PageBlocks measured;
        for (int page = 1; page <= plan.pageCount; ++page) {
            const PageBlocks one = blocks(page, plan.pageCount);
            measured.header = std::max(measured.header, one.header);
            measured.footer = std::max(measured.footer, one.footer);
        }
        if (!first && measured.header <= plan.reserved.header && measured.footer <= plan.reserved.footer) {
            plan.room = body - plan.reserved.header - plan.reserved.footer >= rowHeight + 1;
            return plan;
        }
        first = false;
        plan.reserved.header = std::max(plan.reserved.header, measured.header);
        plan.reserved.footer = std::max(plan.reserved.footer, measured.footer);
        plan.rowsPerPage = RowsPerPage(body - plan.reserved.header - plan.reserved.footer, rowHeight);
        plan.pageCount = PageCountFor(rowCount, plan.rowsPerPage);
    }
}

QRect BitmapPrintRect(QSize bitmap, const QRect& drawRect, int textHeight, int dpi)
{
    if (bitmap.width() <= 0 || bitmap.height() <= 0)
        return QRect();
    // Edges as the printer counts them: right and bottom lie just outside.
    int left = drawRect.left();
    int top = drawRect.top();
    int right = drawRect.left() + drawRect.width();
    int bottom = drawRect.top() + drawRect.height();
    const int gap = bottom / 48;
    top += gap;
    bottom -= gap;
    left += DeviceUnits(200, dpi);
    right -= DeviceUnits(200, dpi);
    top += textHeight + 2 * (textHeight / 4);
    qint64 width = static_cast<qint64>(0.85 * right);
    qint64 height = width * bitmap.height() / bitmap.width();
    // A tall picture is made smaller so that it stays on the page.
    const qint64 room = bottom - top;
    if (height > room) {
        height = std::max<qint64>(room, 0);
        width = height * bitmap.width() / bitmap.height();
    }
    if (width <= 0 || height <= 0)
        return QRect();
    const int x = (left + right) / 2 - static_cast<int>(width / 2);
    return QRect(x, top, static_cast<int>(width), static_cast<int>(height));
}

bool MarginInRange(int millimetres)
{
    return millimetres >= 0 && millimetres <= kMaxMarginMM;
}

bool MarginsLeaveArea(const MarginsMM& margins, const QSizeF& printableMM)
{
    return printableMM.width() - margins.left - margins.right > 0 && printableMM.height() - margins.top - margins.bottom > 0;
}

QString NoPrintableAreaText()
{
    return QStringLiteral("여백이 너무 커서 인쇄할 영역이 없습니다.");
}

QString NoRoomForRowsText()
{
    return QStringLiteral("머리글이나 바닥글이 너무 길어서 내용을 인쇄할 공간이 없습니다.");
}
