/*
 * Keeps a grid's cells: each row packs its texts into one string with cumulative column end
 * offsets, plus per-cell styles and an optional own height. For the columns whose totals have been
 * asked for, it keeps running sums. Every text change adjusts these sums, and columnTotal answers
 * ranges from them. Every text change bumps m_textRevision, and most changes report Change::Rows
 * or Change::Cells to the listener. Rows can be built apart in FreshRows and swapped in whole.
 * Large amounts of freed text are given back on a worker thread.
 */
#include "platform/gridmodel.h"

#include "shared/amounts.h"
#include "shared/decimalnumber.h"

#include <QRegularExpression>
#include <QThreadPool>
#include <algorithm>
#include <cstring>
#include <memory>

namespace platform {

namespace {
// Flag byte of a cell style: the low four bits hold the font styles, and two further bits say
// whether a background or font colour is set.
constexpr quint8 kStyleMask = 0x0F;
constexpr quint8 kHasBackground = 0x10;
constexpr quint8 kHasFontColor = 0x20;
constexpr int kSumDecimals = 9; // column sums are kept exactly in billionths
// From this many rows the texts a grid lets go are given back on a worker thread. Fewer are given
// back at once: a worker freeing them would contend for the allocator with the grid being filled
// again, which costs more than the freeing.
constexpr size_t kRowsGivenBackAside = 4096;

// A float format: literal text, one Delphi "%[-][width][.decimals]f" conversion, literal text
// ("%%" in the literals stands for "%"). Delphi's %f has 2 decimals unless the format says
// otherwise ("%10f" is width 10, two decimals).
struct FloatFormat {
    QString prefix, suffix;
    bool leftJustify = false;
    int width = 0;
    int decimals = 2;
};

// Example: "%10.3f EUR" gives an empty prefix, width 10, 3 decimals and suffix " EUR". Width takes
// up to three digits and decimals one or two. With out null, the format is only checked.
bool parseFloatFormat(const QString& format, FloatFormat* out)
{
    static const QRegularExpression re(
        QStringLiteral("^((?:[^%]|%%)*)%(-?)(\\d{0,3})(?:\\.(\\d{1,2}))?[fF]((?:[^%]|%%)*)$"));
    const QRegularExpressionMatch m = re.match(format);
    if (!m.hasMatch())
        return false;
    if (out) {
        out->prefix = m.captured(1).replace(QStringLiteral("%%"), QStringLiteral("%"));
        out->leftJustify = !m.captured(2).isEmpty();
        out->width = m.captured(3).toInt();
        out->decimals = m.hasCaptured(4) && !m.captured(4).isEmpty() ? m.captured(4).toInt() : 2;
        out->suffix = m.captured(5).replace(QStringLiteral("%%"), QStringLiteral("%"));
    }
    return true;
}

// 128-bit, so that units times up to 10^9 does not overflow.
__int128 pow10i(int n)
{
    __int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// value / 10^kSumDecimals as a decimal number.
shared::DecimalNumber billionthsToDecimal(__int128 value)
{
    shared::DecimalNumber number;
    number.negative = value < 0;
    // Negated as -(value + 1) + 1, so the most negative value does not overflow.
    unsigned __int128 magnitude = value < 0 ? (unsigned __int128)(-(value + 1)) + 1 : (unsigned __int128)value;
    std::string digits;
    while (magnitude > 0) {
        digits.insert(digits.begin(), char('0' + int(magnitude % 10)));
        magnitude /= 10;
    }
    const int length = int(digits.size());
    // The exponent uses the length before trailing zeros are cut, so it counts the digits before
    // the decimal point. 1.5 is 1500000000 billionths: ten digits, kept as "15" with exponent 1.
    // Zero leaves no digits, exponent 0 and no sign.
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    number.negative = number.negative && !digits.empty();
    number.digits = digits;
    number.exponent = digits.empty() ? 0 : length - kSumDecimals;
    return number;
}
} // namespace

// The heap buffer moves over; an inline one is copied. The source is left empty with inline
// capacity.
GridModel::ColumnEnds& GridModel::ColumnEnds::operator=(ColumnEnds&& other) noexcept
{
    if (this == &other)
        return *this;
    m_heap = std::move(other.m_heap);
    if (!m_heap)
        std::memcpy(m_inline, other.m_inline, sizeof m_inline); // whole: cheaper than a loop
    m_size = other.m_size;
    m_capacity = other.m_capacity;
    other.m_size = 0;
    other.m_capacity = kInline;
    return *this;
}

// Growth at least doubles the capacity, and the buffer never shrinks here. New entries from the
// old size up take value.
void GridModel::ColumnEnds::resize(size_t size, quint32 value)
{
    if (size > m_capacity) {
        const size_t capacity = std::max(size, size_t(m_capacity) * 2);
        std::unique_ptr<quint32[]> heap(new quint32[capacity]);
        std::copy(data(), data() + m_size, heap.get());
        m_heap = std::move(heap);
        m_capacity = quint32(capacity);
    }
    quint32* d = m_heap ? m_heap.get() : m_inline;
    for (size_t i = m_size; i < size; ++i)
        d[i] = value;
    m_size = quint32(size);
}

// A size that fits inline drops the heap buffer, so a row that got shorter releases it.
void GridModel::ColumnEnds::assign(const quint32* from, size_t size)
{
    m_size = 0;
    if (size <= kInline) {
        m_heap.reset();
        m_capacity = kInline;
    }
    if (size > m_capacity)
        resize(size);
    // A plain loop: the ends were mostly written one by one just before, and a block copy that
    // reads them wider than they were written waits for those writes (about 100 ns a row).
    quint32* d = m_heap ? m_heap.get() : m_inline;
    for (size_t i = 0; i < size; ++i)
        d[i] = from[i];
    m_size = quint32(size);
}

// ends[c] is where column c's text ends in packed; it begins where the previous one ends. For
// "AB", "", "CDE" packed is "ABCDE" with ends {2, 2, 5}, so column 2 is mid(2, 3). A column past
// the stored ends reads as empty.
QStringView GridModel::RowData::text(int col) const
{
    if (col < 0 || size_t(col) >= ends.size())
        return QStringView();
    const quint32 begin = col == 0 ? 0 : ends[size_t(col) - 1];
    return QStringView(packed).mid(begin, ends[size_t(col)] - begin);
}

void GridModel::RowData::setText(int col, QStringView text)
{
    if (size_t(col) >= ends.size()) {
        if (text.isEmpty())
            return;
        // Texts only up to this column: a row that names one far column does not pay for all the
        // others.
        ends.resize(size_t(col) + 1, quint32(packed.size()));
    }
    const quint32 begin = col == 0 ? 0 : ends[size_t(col) - 1];
    const quint32 end = ends[size_t(col)];
    const QStringView old = QStringView(packed).mid(begin, end - begin);
    if (old == text)
        return;
    const qint64 delta = qint64(text.size()) - qint64(old.size());
    // When text points into packed itself, appending would write into the string it reads from.
    // The rebuild below copies it into a new string while the old one still holds it.
    const bool fromThisRow = text.data() >= packed.constData() && text.data() < packed.constData() + packed.size();
    if (size_t(col) + 1 == ends.size() && old.isEmpty() && !fromThisRow) {
        // The last text of the row: appended (a row read column by column grows in steps; see
        // squeeze()).
        packed.append(text);
    } else {
        // Rebuilt at its exact size, so a row holds no spare room.
        QString row(packed.size() + delta, Qt::Uninitialized);
        QChar* out = row.data();
        const QChar* in = packed.constData();
        std::copy(in, in + begin, out);
        std::copy(text.begin(), text.end(), out + begin);
        std::copy(in + end, in + packed.size(), out + begin + text.size());
        packed = std::move(row);
    }
    // Every end from this column on shifts by the change in length: writing "XY" over "" in column
    // 1 of the example above gives ends {2, 4, 7}.
    for (size_t c = size_t(col); c < ends.size(); ++c)
        ends[c] = quint32(qint64(ends[c]) + delta);
}

// Drops the columns from colCount on, cuts packed at the last kept end and gives back spare room.
void GridModel::RowData::truncate(int colCount)
{
    if (ends.size() > size_t(colCount)) {
        ends.resize(size_t(colCount));
        packed.truncate(ends.empty() ? 0 : ends.back());
        packed.squeeze();
    }
    if (styles.size() > size_t(colCount))
        styles.resize(size_t(colCount));
}

// A new model starts with five rows.
GridModel::GridModel() { m_rows.resize(5); }
GridModel::~GridModel() = default;

void GridModel::changed(Change change)
{
    if (m_listener)
        m_listener(change);
}

// ---------------------------------------------------------------------------------------------
// size

void GridModel::setColCount(int count)
{
    count = std::max(count, 0);
    if (count == m_colCount)
        return;
    // Shrinking cuts each row's texts and styles and the sums of the dropped columns. Growing
    // touches no row, since rows hold only the columns they use.
    if (count < m_colCount) {
        for (RowData& r : m_rows)
            r.truncate(count);
        if (m_totals.size() > size_t(count))
            m_totals.resize(size_t(count));
    }
    m_colCount = count;
    ++m_textRevision;
    changed(Change::Rows);
}

void GridModel::setRowCount(int count)
{
    count = std::max(count, 0);
    const int old = rowCount();
    if (count == old)
        return;
    if (count < old) {
        // Rows being dropped leave the kept sums and the count of own heights first, while they
        // are still there.
        accountRows(count, old, -1);
        if (m_customHeights > 0)
            for (int r = count; r < old; ++r)
                if (m_rows[size_t(r)].height > 0)
                    --m_customHeights;
    }
    m_rows.resize(size_t(count));
    ++m_textRevision;
    changed(Change::Rows);
}

void GridModel::setFixedRows(int count)
{
    m_fixedRows = std::max(count, 0);
    changed(Change::Rows);
}

void GridModel::setFixedFooters(int count)
{
    m_fixedFooters = std::clamp(count, 0, 1);
    changed(Change::Rows);
}

int GridModel::footerRow() const
{
    // There is a footer only when one is enabled and a row lies beyond the fixed rows: with 1
    // fixed row, 1 row gives -1 and 3 rows give 2.
    return m_fixedFooters > 0 && rowCount() > m_fixedRows ? rowCount() - 1 : -1;
}

int GridModel::firstBodyRow() const { return std::min(m_fixedRows, rowCount()); }

int GridModel::lastBodyRow() const
{
    const int footer = footerRow();
    // With no footer the body runs to the last row; with fewer rows than fixed rows the result
    // lies below firstBodyRow.
    return (footer >= 0 ? footer : rowCount()) - 1;
}

bool GridModel::validCell(int col, int row) const
{
    return col >= 0 && col < m_colCount && row >= 0 && row < rowCount();
}

// ---------------------------------------------------------------------------------------------
// cells

QString GridModel::cell(int col, int row) const
{
    if (!validCell(col, row))
        return QString();
    return m_rows[size_t(row)].text(col).toString();
}

QStringView GridModel::cellView(int col, int row) const
{
    return validCell(col, row) ? m_rows[size_t(row)].text(col) : QStringView();
}

void GridModel::squeeze()
{
    for (RowData& r : m_rows)
        if (r.packed.capacity() > r.packed.size())
            r.packed.squeeze();
}

void GridModel::setCell(int col, int row, QStringView text)
{
    if (!validCell(col, row))
        return;
    RowData& r = m_rows[size_t(row)];
    const QStringView old = r.text(col);
    if (old == text)
        return;
    // The sums are adjusted before setText, because old is a view into packed, which setText may
    // replace.
    account(col, old, -1);
    account(col, text, +1);
    r.setText(col, text);
    ++m_textRevision;
    changed(Change::Cells);
}

QStringList GridModel::rowTexts(int row) const
{
    QStringList list;
    list.reserve(m_colCount);
    for (int c = 0; c < m_colCount; ++c)
        list << cell(c, row);
    return list;
}

void GridModel::setRowTexts(int row, const QStringList& texts)
{
    // Texts beyond the column count are ignored, and columns beyond the list keep their texts.
    for (int c = 0; c < texts.size() && c < m_colCount; ++c)
        setCell(c, row, texts.at(c));
}

bool GridModel::rowHasTexts(int row) const
{
    // packed is empty exactly when every cell of the row is empty.
    return row >= 0 && row < rowCount() && !m_rows[size_t(row)].packed.isEmpty();
}

GridModel::PackedTexts GridModel::packedTexts(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const RowData& r = m_rows[size_t(row)];
    // The count never exceeds the column count, though a row may store fewer ends.
    return {QStringView(r.packed), r.ends.data(), int(std::min<size_t>(r.ends.size(), size_t(m_colCount)))};
}

void GridModel::RowData::assignTexts(QString texts, const quint32* columnEnds, int count, int colCount)
{
    // Ends of trailing empty columns are dropped: ends {3, 3, 3} keep only column 0. The text is
    // then cut at the last kept end.
    count = std::clamp(count, 0, colCount);
    // Trailing empty columns are not kept, as setCell() keeps none for them.
    while (count > 0 && columnEnds[count - 1] == (count > 1 ? columnEnds[count - 2] : 0))
        --count;
    texts.truncate(count > 0 ? qsizetype(columnEnds[count - 1]) : 0);
    packed = std::move(texts);
    ends.assign(columnEnds, size_t(count));
}

void GridModel::setRowTexts(int row, QString texts, const quint32* ends, int count)
{
    if (row < 0 || row >= rowCount())
        return;
    RowData& r = m_rows[size_t(row)];
    // Only the columns whose sums are kept.
    for (size_t c = 0; c < m_totals.size() && c < r.ends.size(); ++c)
        if (m_totals[c].valid)
            account(int(c), r.text(int(c)), -1);
    r.assignTexts(std::move(texts), ends, count, m_colCount);
    for (size_t c = 0; c < m_totals.size() && c < r.ends.size(); ++c)
        if (m_totals[c].valid)
            account(int(c), r.text(int(c)), +1);
    ++m_textRevision;
    changed(Change::Cells);
}

GridModel::FreshRows::FreshRows(int rowCount, int colCount)
    : m_rows(size_t(std::max(rowCount, 0))), m_colCount(std::max(colCount, 0))
{
}

void GridModel::FreshRows::setRowTexts(int row, QString texts, const quint32* ends, int count)
{
    if (row >= 0 && size_t(row) < m_rows.size())
        m_rows[size_t(row)].assignTexts(std::move(texts), ends, count, m_colCount);
}

// Rows built for another column count are refused, and nothing changes. Own heights pass by index
// to the rows present in both, and their count is taken again. All column sums are dropped, to be
// rebuilt on the next columnTotal.
bool GridModel::takeFreshRows(FreshRows&& fresh)
{
    if (fresh.m_colCount != m_colCount)
        return false;
    const bool countChanges = fresh.m_rows.size() != m_rows.size();
    if (m_customHeights > 0) {
        m_customHeights = 0;
        for (size_t r = 0; r < m_rows.size() && r < fresh.m_rows.size(); ++r) {
            fresh.m_rows[r].height = m_rows[r].height;
            m_customHeights += m_rows[r].height > 0;
        }
    }
    // Held by a shared pointer, so that a worker can own the old rows; fewer are freed here when
    // old goes out of scope.
    auto old = std::make_shared<std::vector<RowData>>(std::move(m_rows));
    m_rows = std::move(fresh.m_rows);
    fresh.m_rows.clear();
    // Many old rows are given back on a worker thread, as in clear().
    if (old->size() >= kRowsGivenBackAside)
        QThreadPool::globalInstance()->start([old]() mutable { old.reset(); });
    forgetColumnSums();
    ++m_textRevision;
    changed(countChanges ? Change::Rows : Change::Cells);
    return true;
}

QString GridModel::displayCell(int col, int row) const
{
    if (!m_displayText)
        return cell(col, row);
    // The handler gets the stored text and returns what is shown; the stored text is not changed.
    return m_displayText(col, row, cell(col, row));
}

void GridModel::setDisplayTextHandler(DisplayTextHandler handler)
{
    m_displayText = std::move(handler);
    changed(Change::Cells);
}

// ---------------------------------------------------------------------------------------------
// numbers

bool GridModel::setFloatFormat(const QString& format)
{
    // A format that does not parse is refused and the previous one stays.
    if (!parseFloatFormat(format, nullptr))
        return false;
    m_floatFormat = format;
    return true;
}

QString GridModel::formatFloat(double value) const
{
    FloatFormat f;
    parseFloatFormat(m_floatFormat, &f);
    // A left-justified number is formatted without width and then padded with spaces on the right
    // to the width.
    QString number = shared::formatFixed(value, f.leftJustify ? 0 : f.width, f.decimals);
    if (f.leftJustify && number.size() < f.width)
        number += QString(f.width - number.size(), QLatin1Char(' '));
    return f.prefix + number + f.suffix;
}

void GridModel::setFloat(int col, int row, double value) { setCell(col, row, formatFloat(value)); }

bool GridModel::readNumber(const QString& text, double* value)
{
    // With value null this only tells whether the text reads as a number.
    const std::optional<double> v = shared::readWrittenNumberAsDouble(text);
    if (!v)
        return false;
    if (value)
        *value = *v;
    return true;
}

// Adds (sign +1) or takes away (sign -1) a cell text in a running sum.
void GridModel::addToTotal(ColumnTotal& total, QStringView text, int sign)
{
    if (text.isEmpty())
        return;
    shared::PlainNumber a;
    switch (shared::readPlainNumber(text, &a)) {
    case shared::PlainRead::NoDigits:
        return;
    case shared::PlainRead::Yes:
        // A plain number with at most nine decimals is added exactly: with 2 decimals, units 1250
        // become 1250 x 10^7 billionths. Text with no digits counts for nothing.
        if (a.decimals <= kSumDecimals) {
            const __int128 v = a.units * pow10i(kSumDecimals - a.decimals);
            total.exact += (a.negative ? -v : v) * sign;
            return;
        }
        break;
    case shared::PlainRead::No:
        break;
    }
    // Other texts that still read as numbers are only counted in inexact, which sends columnTotal
    // to sumInOrder.
    if (readNumber(text.toString(), nullptr))
        total.inexact += sign;
}

void GridModel::account(int col, QStringView text, int sign)
{
    // Only columns whose sums are kept are adjusted; others are summed when first asked for.
    if (size_t(col) < m_totals.size() && m_totals[size_t(col)].valid)
        addToTotal(m_totals[size_t(col)], text, sign);
}

void GridModel::accountRows(int from, int end, int sign)
{
    for (size_t c = 0; c < m_totals.size(); ++c) {
        if (!m_totals[c].valid)
            continue;
        for (int r = from; r < end; ++r)
            addToTotal(m_totals[c], m_rows[size_t(r)].text(int(c)), sign);
    }
}

// Adds the texts row by row with AmountSum, for columns holding numbers the exact sum cannot take.
shared::DecimalNumber GridModel::sumInOrder(int col, int fromRow, int toRow) const
{
    shared::AmountSum sum;
    for (int r = fromRow; r <= toRow; ++r) {
        const QStringView text = m_rows[size_t(r)].text(col);
        if (!text.isEmpty())
            sum.add(text.toString());
    }
    return sum.value();
}

void GridModel::forgetColumnSums()
{
    for (ColumnTotal& total : m_totals)
        total.valid = false;
}

double GridModel::columnSum(int col, int fromRow, int toRow) const
{
    // Converted to a double; 0 when the total cannot be converted.
    return columnTotal(col, fromRow, toRow).toDouble().value_or(0.0);
}

shared::DecimalNumber GridModel::columnTotal(int col, int fromRow, int toRow) const
{
    if (col < 0 || col >= m_colCount)
        return {};
    fromRow = std::max(fromRow, 0);
    // The range is clipped to the rows there are; an empty one gives an empty number.
    toRow = std::min(toRow, rowCount() - 1);
    if (toRow < fromRow)
        return {};
    const auto text = [&](int r) { return m_rows[size_t(r)].text(col); };
    if (m_totals.size() <= size_t(col))
        m_totals.resize(size_t(col) + 1);
    ColumnTotal& total = m_totals[size_t(col)];
    // The first request for a column sums all its rows, and the sum is kept from then on.
    if (!total.valid) {
        total = ColumnTotal();
        total.valid = true;
        for (int r = 0; r < rowCount(); ++r)
            addToTotal(total, text(r), +1);
    }
    if (total.inexact != 0)
        return sumInOrder(col, fromRow, toRow);
    const int inside = toRow - fromRow + 1;
    // When less than half the rows lie inside, the range is summed directly. With 100 rows, a
    // range of 10 is summed alone, while a range of 98 takes the whole sum less the 2 rows
    // outside.
    if (rowCount() - inside > inside) {
        // A short range: added up on its own.
        ColumnTotal part;
        for (int r = fromRow; r <= toRow; ++r)
            addToTotal(part, text(r), +1);
        return billionthsToDecimal(part.exact);
    }
    // The whole column less the few rows outside the range (header and footer).
    ColumnTotal rest = total;
    for (int r = 0; r < fromRow; ++r)
        addToTotal(rest, text(r), -1);
    for (int r = toRow + 1; r < rowCount(); ++r)
        addToTotal(rest, text(r), -1);
    return billionthsToDecimal(rest.exact);
}

// ---------------------------------------------------------------------------------------------
// styles

const GridModel::CellStyle* GridModel::styleAt(int col, int row) const
{
    // Null when the cell is outside the grid or its row stores no style that far; styleFor makes
    // one instead.
    if (!validCell(col, row))
        return nullptr;
    const RowData& r = m_rows[size_t(row)];
    return size_t(col) < r.styles.size() ? &r.styles[size_t(col)] : nullptr;
}

GridModel::CellStyle* GridModel::styleFor(int col, int row)
{
    if (!validCell(col, row))
        return nullptr;
    RowData& r = m_rows[size_t(row)];
    if (size_t(col) >= r.styles.size())
        r.styles.resize(size_t(col) + 1);
    return &r.styles[size_t(col)];
}

QColor GridModel::cellColor(int col, int row) const
{
    const CellStyle* s = styleAt(col, row);
    return s && (s->flags & kHasBackground) ? QColor::fromRgb(s->background) : QColor();
}

void GridModel::setCellColor(int col, int row, const QColor& color)
{
    // Clearing a colour on a cell without a style does nothing, so no style entry is made.
    if (!color.isValid() && !styleAt(col, row))
        return;
    if (CellStyle* s = styleFor(col, row)) {
        if (color.isValid()) {
            s->background = color.rgb();
            s->flags |= kHasBackground;
        } else {
            s->flags &= quint8(~kHasBackground);
        }
        changed(Change::Cells);
    }
}

QColor GridModel::fontColor(int col, int row) const
{
    const CellStyle* s = styleAt(col, row);
    return s && (s->flags & kHasFontColor) ? QColor::fromRgb(s->fontColor) : QColor();
}

void GridModel::setFontColor(int col, int row, const QColor& color)
{
    if (!color.isValid() && !styleAt(col, row))
        return;
    if (CellStyle* s = styleFor(col, row)) {
        if (color.isValid()) {
            s->fontColor = color.rgb();
            s->flags |= kHasFontColor;
        } else {
            s->flags &= quint8(~kHasFontColor);
        }
        changed(Change::Cells);
    }
}

GridModel::FontStyles GridModel::fontStyle(int col, int row) const
{
    const CellStyle* s = styleAt(col, row);
    return s ? FontStyles(int(s->flags & kStyleMask)) : FontStyles();
}

void GridModel::setFontStyle(int col, int row, FontStyles style)
{
    if (!style && !styleAt(col, row))
        return;
    if (CellStyle* s = styleFor(col, row)) {
        // Only the low four bits are replaced; the colour flags stay.
        s->flags = quint8((s->flags & ~kStyleMask) | (int(style) & kStyleMask));
        changed(Change::Cells);
    }
}

void GridModel::resetRowStyles(int row)
{
    if (row < 0 || row >= rowCount() || m_rows[size_t(row)].styles.empty())
        return;
    // Swapped with an empty vector, so the memory is released and not just cleared.
    std::vector<CellStyle>().swap(m_rows[size_t(row)].styles);
    changed(Change::Cells);
}

// ---------------------------------------------------------------------------------------------
// rows

int GridModel::appendRow()
{
    m_rows.emplace_back();
    ++m_textRevision;
    changed(Change::Rows);
    return rowCount() - 1;
}

void GridModel::insertRows(int at, int count)
{
    if (count <= 0 || at < 0 || at > rowCount())
        return;
    // at may equal the row count, which appends. The new rows are empty, so no sum changes.
    m_rows.insert(m_rows.begin() + at, size_t(count), RowData());
    ++m_textRevision;
    changed(Change::Rows);
}

void GridModel::removeRows(int at, int count)
{
    if (at < 0 || at >= rowCount() || count <= 0)
        return;
    // count is capped at the rows there are from at.
    const int end = std::min(rowCount(), at + count);
    accountRows(at, end, -1);
    for (int r = at; r < end; ++r)
        if (m_rows[size_t(r)].height > 0)
            --m_customHeights;
    m_rows.erase(m_rows.begin() + at, m_rows.begin() + end);
    ++m_textRevision;
    changed(Change::Rows);
}

void GridModel::clearRows(int from, int count)
{
    from = std::max(from, 0);
    const int end = std::min(rowCount(), from + std::max(count, 0));
    if (end <= from)
        return;
    accountRows(from, end, -1);
    for (int r = from; r < end; ++r) {
        // Heights and styles of the cleared rows stay.
        m_rows[size_t(r)].packed = QString();
        m_rows[size_t(r)].ends.clear();
    }
    ++m_textRevision;
    changed(Change::Cells);
}

void GridModel::copyRow(int from, int to)
{
    if (to < 0 || to >= rowCount() || from == to)
        return;
    accountRows(to, to + 1, -1);
    RowData& target = m_rows[size_t(to)];
    const int oldHeight = target.height;
    // An out-of-range source clears the target, its style and height included; otherwise texts,
    // styles and height are copied.
    if (from >= 0 && from < rowCount())
        target = m_rows[size_t(from)];
    else
        target = RowData();
    accountRows(to, to + 1, +1);
    ++m_textRevision;
    m_customHeights += (target.height > 0) - (oldHeight > 0);
    // A changed height moves the rows below, so it is reported as a change of rows.
    changed(target.height != oldHeight ? Change::Rows : Change::Cells);
}

void GridModel::clear()
{
    // The texts are taken out of the rows (the rows keep their heights); a long grid's are given
    // back on a worker thread, as they take a while to free and the grid is mostly filled again
    // at once.
    struct Taken {
        std::vector<QString> texts;
        std::vector<std::vector<CellStyle>> styles;
    };
    auto taken = std::make_shared<Taken>();
    taken->texts.reserve(m_rows.size());
    for (RowData& r : m_rows) {
        // Rows never given text hold a null string and are skipped.
        if (!r.packed.isNull())
            taken->texts.push_back(std::move(r.packed));
        r.packed = QString();
        r.ends.clear();
        if (!r.styles.empty())
            taken->styles.push_back(std::move(r.styles));
        r.styles = std::vector<CellStyle>();
    }
    if (taken->texts.size() >= kRowsGivenBackAside)
        QThreadPool::globalInstance()->start([taken]() mutable { taken.reset(); });
    // Every cell is now empty, so kept sums stay valid at zero and need no recount.
    for (ColumnTotal& total : m_totals)
        if (total.valid)
            total = ColumnTotal{true, 0, 0};
    ++m_textRevision;
    changed(Change::Cells);
}

// ---------------------------------------------------------------------------------------------
// row heights

void GridModel::setDefaultRowHeight(int height)
{
    // Every own height is reset, so all rows take the new default.
    m_defaultRowHeight = std::max(height, 1);
    if (m_customHeights > 0)
        for (RowData& r : m_rows)
            r.height = 0;
    m_customHeights = 0;
    changed(Change::Rows);
}

int GridModel::rowHeight(int row) const
{
    if (row < 0 || row >= rowCount())
        return 0;
    const int h = m_rows[size_t(row)].height;
    return h > 0 ? h : m_defaultRowHeight;
}

void GridModel::setRowHeight(int row, int height)
{
    if (row < 0 || row >= rowCount())
        return;
    RowData& r = m_rows[size_t(row)];
    // A height equal to the default is stored as 0 and not counted as an own height: with default
    // 20, setRowHeight(r, 20) clears any own height. Heights below 1 become 1.
    const int h = height == m_defaultRowHeight ? 0 : std::max(height, 1);
    m_customHeights += (h > 0) - (r.height > 0);
    r.height = h;
    changed(Change::Rows);
}

void GridModel::scaleRowHeights(const std::function<int(int)>& scaled)
{
    // Own heights and the default are scaled alike, each kept at least 1.
    if (m_customHeights > 0)
        for (RowData& r : m_rows)
            if (r.height > 0)
                r.height = std::max(1, scaled(r.height));
    m_defaultRowHeight = std::max(1, scaled(m_defaultRowHeight));
    changed(Change::Rows);
}

} // namespace platform
