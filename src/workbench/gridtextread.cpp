// Reading the grid text file (the format is described in gridtext.h).
//
// Each file is read whole. Its cell lines are taken apart in parts (each part ends after a line
// feed, so no line end is split), in file order: a column width, or the cells of one row in rising
// column order. The parts of all files of a read are taken apart side by side on the thread pool
// while the reading thread puts them into the grids, part after part; the part it needs next and
// nobody has begun it takes apart itself, straight into its grid. A row without texts takes its
// cells in one step (one allocation for the row); a row that already has texts takes them cell by
// cell. Either way the grid ends as reading line after line and setting each cell would leave it.
#include "workbench/gridtext.h"

#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/regularfile.h"
#include "platform/gridmodel.h"
#include "platform/stringgrid.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QtAlgorithms>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

using platform::GridFileError;

namespace workbench {

namespace {

// The lines of bytes held whole: a line ends at CR LF, LF or a lone CR, and a last line without an
// end counts when it is not empty.
class Lines {
public:
    explicit Lines(QByteArrayView bytes) : m_bytes(bytes) {}

    bool next(QByteArrayView* line)
    {
        const char* d = m_bytes.data();
        const qsizetype size = m_bytes.size();
        if (m_pos >= size)
            return false;
        const qsizetype end = lineEnd(d, m_pos, size);
        *line = m_bytes.sliced(m_pos, end - m_pos);
        m_pos = end + 1;
        if (end < size && d[end] == '\r' && m_pos < size && d[m_pos] == '\n')
            ++m_pos;
        return true;
    }
    qsizetype position() const { return std::min(m_pos, m_bytes.size()); }

private:
    // The first CR or LF at or after from, or size; sixteen or eight bytes at a time where it can.
    static qsizetype lineEnd(const char* d, qsizetype from, qsizetype size)
    {
#ifdef __SSE2__
        const __m128i cr16 = _mm_set1_epi8('\r'), lf16 = _mm_set1_epi8('\n');
        while (from + 16 <= size) {
            const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + from));
            const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(w, cr16), _mm_cmpeq_epi8(w, lf16)));
            if (hits != 0)
                return from + qCountTrailingZeroBits(quint32(hits));
            from += 16;
        }
#endif
        constexpr quint64 kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
        constexpr quint64 kCr = kOnes * '\r', kLf = kOnes * '\n';
        while (from + 8 <= size) {
            quint64 w;
            std::memcpy(&w, d + from, 8);
            const quint64 cr = w ^ kCr, lf = w ^ kLf;
            if (((cr - kOnes) & ~cr & kHighs) | ((lf - kOnes) & ~lf & kHighs))
                break; // one of the eight is CR or LF
            from += 8;
        }
        while (from < size && d[from] != '\r' && d[from] != '\n')
            ++from;
        return from;
    }

    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

// What the grid is while the lines are taken apart.
struct Shape {
    int cols = 0;
    int rows = 0;
    bool multiLine = false;
};

// One thing the file asks of the grid.
struct Step {
    int row = 0;
    int col = 0;       // a cell of a column beyond 63 (named is 0)
    quint64 named = 0; // the columns (below 64) whose lines this step holds
    QString texts;     // their texts one after the other (columns not named are empty)
    quint32 endsFrom = 0; // where each column's text ends: Part::ends[endsFrom ..], one per column
    quint32 endsCount = 0;
};

// What a part of the file asks of the grid, in file order.
struct Part {
    std::vector<Step> steps;             // rows and single cells
    std::vector<quint32> ends;
    std::vector<std::pair<int, int>> widths; // column and width (widths and cells do not touch)
    int firstRow = -1;                   // of the steps
    int lastRow = -1;
    bool rowsRising = true;              // every step a whole row below the one before
};

constexpr int kNamedColumns = 64;
// Files of fewer bytes in all go whole: parts cost more in handing over than they gain.
constexpr qsizetype kSplitFrom = 512 * 1024;

// Whether a text read was escaped. Cell texts are short: a plain loop.
bool containsBackspace(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (c == '\b')
            return true;
    return false;
}

// A cell's text as it is read: decoded, and restored where it was escaped.
QString cellText(QByteArrayView bytes, bool multiLine)
{
    QString text;
    platform::decodeCp1252(bytes, text);
    return containsBackspace(bytes) ? gridtext::restore(text, multiLine) : text;
}

// The usual start of a cell line, "<col>,<row>,": both plain numbers of one to nine digits, each
// before a comma. False (nothing taken) for anything else, which takeIntField() reads.
inline bool takePlainFields(QByteArrayView* rest, int* col, int* row)
{
    const char* p = rest->data();
    const char* const end = p + rest->size();
    const auto take = [&](int* field) {
        const char* const start = p;
        const char* const limit = end - start > 9 ? start + 9 : end;
        unsigned value = 0, digit;
        while (p < limit && (digit = unsigned(static_cast<unsigned char>(*p)) - '0') < 10) {
            value = value * 10 + digit;
            ++p;
        }
        if (p == start || p == end || *p != ',')
            return false;
        ++p;
        *field = int(value);
        return true;
    };
    if (!take(col) || !take(row))
        return false;
    *rest = QByteArrayView(p, end - p);
    return true;
}

// Takes the lines of bytes apart, in file order, into what the sink is told: width(col, width),
// cell(row, col, text) for a column beyond the named ones, and row(row, named, texts, ends, count)
// for the cells of one row in rising column order. A sink's false stops the reading (false).
template <class Sink>
bool takeApart(QByteArrayView bytes, const Shape& shape, Sink& sink)
{
    Lines lines(bytes);
    QByteArrayView raw;
    // Escaped texts are rare: looked for per cell only where the bytes hold one.
    const bool mayBeEscaped = bytes.contains('\b');
    // The row being gathered: its cells' bytes (views into bytes), decoded when the row is done
    // straight into the row's text.
    int row = -1, lastCol = -1;
    quint64 named = 0;
    // (Kept as pointer and size: a view copied whole right after it was taken apart field by
    // field makes the processor wait for the stores to land.)
    const char* cellData[kNamedColumns];
    qsizetype cellSize[kNamedColumns];
    int cellCount = 0;
    bool escaped = false; // a cell of the row holds an escape
    quint32 ends[kNamedColumns];
    const auto finishRow = [&] {
        if (row < 0)
            return true;
        qsizetype total = 0;
        for (int c = 0; c < cellCount; ++c)
            total += cellSize[c];
        QString texts(total, Qt::Uninitialized);
        QChar* out = texts.data();
        qsizetype length = 0;
        for (int c = 0; c < cellCount; ++c) {
            const QByteArrayView cell(cellData[c], cellSize[c]);
            if (!escaped || !containsBackspace(cell)) {
                platform::decodeCp1252(cell, out + length);
                length += cell.size();
            } else {
                const QString restored = cellText(cell, shape.multiLine); // never longer
                std::copy(restored.cbegin(), restored.cend(), out + length);
                length += restored.size();
            }
            ends[c] = quint32(length);
        }
        texts.truncate(length);
        const bool more = sink.row(row, named, std::move(texts), ends, cellCount);
        row = lastCol = -1;
        named = 0;
        cellCount = 0;
        escaped = false;
        return more;
    };

    while (lines.next(&raw)) {
        if (raw.size() >= 2 && raw[0] == 'c' && raw[1] == 'w') {
            // "cw <col>,<width>": the column from the fourth character up to the first comma.
            const qsizetype comma = raw.indexOf(',');
            QByteArrayView index, width;
            if (comma >= 0) {
                index = comma > 3 ? raw.sliced(3, comma - 3) : QByteArrayView();
                width = raw.sliced(comma + 1);
            } else {
                width = raw.sliced(std::min<qsizetype>(3, raw.size()));
            }
            const int col = gridtext::readInt(index);
            if (col >= 0 && col < shape.cols) {
                if (!finishRow())
                    return false;
                sink.width(col, std::min(gridtext::readInt(width.first(std::min<qsizetype>(255, width.size()))),
                                         kMaxGridTextColumnWidth));
            }
            continue;
        }
        QByteArrayView rest = raw;
        int col, r;
        if (!takePlainFields(&rest, &col, &r)) {
            rest = raw;
            col = gridtext::takeIntField(&rest);
            r = gridtext::takeIntField(&rest);
        }
        if (col < 0 || col >= shape.cols || r < 0 || r >= shape.rows)
            continue;
        if (col >= kNamedColumns) {
            if (!finishRow() || !sink.cell(r, col, cellText(rest, shape.multiLine)))
                return false;
            continue;
        }
        if (r != row || col <= lastCol) {
            if (!finishRow())
                return false;
            row = r;
        }
        for (; cellCount < col; ++cellCount) {
            cellData[cellCount] = nullptr;
            cellSize[cellCount] = 0;
        }
        cellData[cellCount] = rest.data();
        cellSize[cellCount] = rest.size();
        ++cellCount;
        escaped = escaped || (mayBeEscaped && containsBackspace(rest));
        lastCol = col;
        named |= quint64(1) << col;
    }
    return finishRow();
}

// Keeps what a part asks of the grid, to be put in later.
struct PartSink {
    Part& part;
    bool width(int col, int width)
    {
        part.widths.emplace_back(col, width);
        return true;
    }
    bool cell(int row, int col, QString text)
    {
        part.rowsRising = false;
        Step step;
        step.row = row;
        step.col = col;
        step.texts = std::move(text);
        part.steps.push_back(std::move(step));
        return true;
    }
    bool row(int row, quint64 named, QString texts, const quint32* ends, int count)
    {
        if (part.firstRow < 0)
            part.firstRow = row;
        else if (row <= part.lastRow)
            part.rowsRising = false;
        part.lastRow = row;
        Step step;
        step.row = row;
        step.named = named;
        step.texts = std::move(texts);
        step.endsFrom = quint32(part.ends.size());
        step.endsCount = quint32(count);
        part.ends.insert(part.ends.end(), ends, ends + count);
        part.steps.push_back(std::move(step));
        return true;
    }
};

// The row a cell line names; -1 for a width line.
int rowOfLine(QByteArrayView line)
{
    if (line.size() >= 2 && line[0] == 'c' && line[1] == 'w')
        return -1;
    (void)gridtext::takeIntField(&line);
    return gridtext::takeIntField(&line);
}

// The last line of bytes[from, lf) (lf is a line feed; a lone CR ends a line too).
QByteArrayView lastLineBefore(QByteArrayView bytes, qsizetype from, qsizetype lf)
{
    qsizetype end = lf;
    if (end > from && bytes[end - 1] == '\r')
        --end;
    qsizetype start = end;
    while (start > from && bytes[start - 1] != '\n' && bytes[start - 1] != '\r')
        --start;
    return bytes.sliced(start, end - start);
}

// Where the parts of bytes end: each after a line feed, about partBytes apart, and not within
// the lines of one row (the lines that follow naming the same row stay in the part), so that a
// row's cells are taken apart together.
std::vector<qsizetype> partEnds(QByteArrayView bytes, qsizetype partBytes)
{
    std::vector<qsizetype> ends;
    qsizetype from = 0;
    while (bytes.size() - from > partBytes) {
        qsizetype lf = bytes.indexOf('\n', from + partBytes - 1);
        if (lf < 0)
            break;
        const int row = rowOfLine(lastLineBefore(bytes, from, lf));
        while (row >= 0) {
            const qsizetype next = bytes.indexOf('\n', lf + 1);
            if (next < 0 || rowOfLine(lastLineBefore(bytes, lf + 1, next)) != row)
                break;
            lf = next;
        }
        ends.push_back(lf + 1);
        from = lf + 1;
    }
    ends.push_back(bytes.size());
    return ends;
}

// beginUpdate()/endUpdate() that survives the grid going away during processEvents().
class UpdateGuard {
public:
    explicit UpdateGuard(platform::StringGrid& grid) : m_grid(&grid) { grid.beginUpdate(); }
    ~UpdateGuard()
    {
        if (m_grid)
            m_grid->endUpdate();
    }
    bool alive() const { return !m_grid.isNull(); }

private:
    QPointer<platform::StringGrid> m_grid;
};

// Pending events, about every eventIntervalMs(); false when the grid went away meanwhile.
class EventPause {
public:
    explicit EventPause(const UpdateGuard& update) : m_update(update) { m_clock.start(); }
    bool due() const { return m_clock.elapsed() >= gridtext::eventIntervalMs(); }
    bool process()
    {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_clock.restart();
        return m_update.alive();
    }
    // One step of the read: every 64th looks at the clock.
    bool step()
    {
        if (++m_steps < 64)
            return true;
        m_steps = 0;
        return !due() || process();
    }

private:
    const UpdateGuard& m_update;
    QElapsedTimer m_clock;
    int m_steps = 0;
};

// Puts what the file asks straight into the grid, with pending events now and then. Its false:
// the grid went away meanwhile.
class GridSink {
public:
    GridSink(platform::StringGrid& grid, EventPause& pause) : m_grid(grid), m_model(grid.model()), m_pause(pause) {}

    bool width(int col, int width)
    {
        m_grid.setColWidth(col, m_grid.shownWidth(width));
        return checked();
    }
    bool cell(int row, int col, const QString& text)
    {
        m_model.setCell(col, row, text);
        return checked();
    }
    bool row(int row, quint64 named, QString texts, const quint32* ends, int count)
    {
        if (!m_model.rowHasTexts(row)) {
            m_model.setRowTexts(row, std::move(texts), ends, count);
        } else {
            quint32 begin = 0;
            for (int col = 0; col < count; ++col) {
                if (named & (quint64(1) << col))
                    m_model.setCell(col, row, QStringView(texts).sliced(begin, ends[col] - begin));
                begin = ends[col];
            }
        }
        return checked();
    }

private:
    bool checked() { return m_pause.step(); }

    platform::StringGrid& m_grid;
    platform::GridModel& m_model;
    EventPause& m_pause;
};

// One part's steps into the grid, in file order. False when the grid went away meanwhile.
bool applyPart(platform::StringGrid& grid, Part& part, EventPause& pause)
{
    GridSink sink(grid, pause);
    for (const auto& [col, width] : part.widths)
        if (!sink.width(col, width))
            return false;
    for (Step& step : part.steps) {
        const bool more = step.named == 0 ? sink.cell(step.row, step.col, step.texts)
                                          : sink.row(step.row, step.named, std::move(step.texts),
                                                     part.ends.data() + step.endsFrom, int(step.endsCount));
        if (!more)
            return false;
    }
    part = Part(); // given back part by part
    return true;
}

// One grid's file in a read: its bytes, its size line and its parts.
struct FileRead {
    GridRead what;
    QByteArray bytes;
    std::exception_ptr failure; // it could not be read, or its size line is refused
    bool sized = false;         // the size line sets the counts below
    int cols = 0;
    int rows = 0;
    qsizetype bodyFrom = 0;     // where the lines after the size line begin
    Shape shape;                // what the lines are taken apart against
    std::size_t firstPart = 0;
    std::size_t partCount = 0;
};

// The file read whole and its size line checked; what fails is kept for the file's turn, so that
// the grids before it are read first.
void readFile(FileRead& file)
{
    const QString& path = file.what.path;
    try {
        try {
            QFile f;
            platform::openRegularFile(f, path);
            file.bytes = platform::readOpenFile(f, path);
        } catch (const platform::FileOpenError& e) {
            throw GridFileError(GridFileError::CannotOpen, path, e.reason());
        }
        Lines lines(file.bytes);
        QByteArrayView first;
        lines.next(&first);
        file.bodyFrom = lines.position();
        if (!first.isEmpty()) {
            file.cols = gridtext::takeIntField(&first);
            file.rows = gridtext::readInt(first);
            file.sized = true;
            const GridShape keep = file.what.keep;
            if (file.cols > kMaxGridTextColumns || file.rows > kMaxGridTextRows ||
                (keep.columns > 0 && (file.cols != keep.columns || file.rows < keep.minRows)))
                throw GridFileError(GridFileError::NoData, path);
        }
    } catch (...) {
        file.failure = std::current_exception();
        file.bytes = QByteArray();
        file.bodyFrom = 0;
    }
    const platform::StringGrid& grid = *file.what.grid;
    // Emptying a grid keeps its counts.
    file.shape = {file.sized ? std::max(file.cols, 0) : grid.colCount(), file.sized ? std::max(file.rows, 0) : grid.rowCount(),
                  grid.multiLineCells()};
}

// Whether a file's grid is emptied and its parts may go into fresh rows (see readIntoFreshRows()).
bool mayTakeFreshRows(const FileRead& file)
{
    return !file.failure && file.what.clearFirst && file.partCount > 1 && file.shape.cols > 0 && file.shape.rows > 0;
}

// The parts of all files, taken apart on the thread pool while the grids take them in order.
// The reading thread never sleeps on a worker: while it waits for the next part it takes apart one
// that nobody has begun (the next one itself straight into its grid), and with none left it spins
// until the worker on it is done (a part is short; waking a sleeping thread costs more).
class PartReader {
public:
    struct Range {
        std::size_t file;
        qsizetype from;
        qsizetype to;
    };

    PartReader(std::vector<FileRead>& files, std::vector<Range> ranges)
        : m_files(files), m_ranges(std::move(ranges)), m_parts(m_ranges.size()),
          m_ready(new std::atomic<bool>[m_ranges.size()]), m_failures(m_ranges.size()), m_fresh(files.size()),
          m_freshReady(new std::atomic<bool>[files.size()])
    {
        for (std::size_t k = 0; k < m_ranges.size(); ++k)
            m_ready[k].store(false, std::memory_order_relaxed);
        for (std::size_t f = 0; f < files.size(); ++f) {
            m_freshReady[f].store(false, std::memory_order_relaxed);
            if (mayTakeFreshRows(files[f]))
                m_freshToMake.push_back(f);
        }
    }
    ~PartReader()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_stop = true;
        m_finished.wait(lock, [this] { return m_running == 0; });
    }

    // The workers start one another, so that the reading thread pays for one start only.
    void start(int workers)
    {
        m_helpers = workers;
        m_toStart = workers;
        startOne();
    }

    // Part k into its grid, after the ones before it. False when the grid went away meanwhile.
    bool apply(std::size_t k, platform::StringGrid& grid, EventPause& pause)
    {
        bool applied = false;
        if (!awaitPart(k, pause, &grid, &applied))
            return false;
        return applied || (pause.step() && applyPart(grid, m_parts[k], pause));
    }

    // Parts first .. end - 1 taken apart (helping with any part nobody has begun). False when
    // the grid went away meanwhile.
    bool takeApartAll(std::size_t first, std::size_t end, EventPause& pause)
    {
        for (std::size_t k = first; k < end; ++k) {
            bool applied = false;
            if (!awaitPart(k, pause, nullptr, &applied))
                return false;
        }
        return true;
    }

    // Whether parts first .. end - 1 (taken apart) name whole rows only, each row below the one
    // before: then each row is set once, and the order in which they are set does not matter.
    bool rowsRise(std::size_t first, std::size_t end) const
    {
        int last = -1;
        for (std::size_t k = first; k < end; ++k) {
            const Part& part = m_parts[k];
            if (!part.rowsRising)
                return false;
            if (part.firstRow < 0)
                continue;
            if (part.firstRow <= last)
                return false;
            last = part.lastRow;
        }
        return true;
    }

    // The widths of parts first .. end - 1 in file order.
    void applyWidths(std::size_t first, std::size_t end, platform::StringGrid& grid) const
    {
        for (std::size_t k = first; k < end; ++k)
            for (const auto& [col, width] : m_parts[k].widths)
                grid.setColWidth(col, grid.shownWidth(width));
    }

    // The fresh rows for file f (see mayTakeFreshRows()), made on the pool while the parts are
    // taken apart, or now. Null when the grid went away meanwhile.
    std::unique_ptr<platform::GridModel::FreshRows> takeFreshRows(std::size_t f, EventPause& pause)
    {
        int spins = 0;
        while (!m_freshReady[f].load(std::memory_order_acquire)) {
            if (claimFresh(f)) {
                makeFresh(f);
                break;
            }
            if (!idle(pause, &spins))
                return nullptr;
        }
        if (m_freshFailure)
            std::rethrow_exception(std::exchange(m_freshFailure, nullptr));
        return std::move(m_fresh[f]);
    }

    // The rows of parts first .. end - 1 (taken apart, their rows rising) moved into fresh, on the
    // pool side by side. False when the grid went away meanwhile (the moves are over either way).
    bool moveInto(std::size_t first, std::size_t end, platform::GridModel::FreshRows& fresh, EventPause& pause)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_moveTarget = &fresh;
            m_movesLeft.store(end - first, std::memory_order_relaxed);
            m_moveNext.store(first, std::memory_order_relaxed);
            m_moveEnd.store(end, std::memory_order_release); // claims begin: the above is seen
            // Workers still taking parts apart move rows next; more are started up to their number.
            m_toStart = int(std::min<std::size_t>(end - first - 1, std::size_t(std::max(m_helpers - m_running, 0))));
        }
        startOne();
        bool alive = true;
        int spins = 0;
        for (;;) {
            const std::size_t k = claimMove();
            if (k < m_ranges.size()) {
                moveOne(k);
                continue;
            }
            if (m_movesLeft.load(std::memory_order_acquire) == 0)
                break;
            // The moves into fresh end first even when the grid went away: it goes with the caller.
            if (alive)
                alive = idle(pause, &spins);
            else if (++spins % 256 == 0)
                std::this_thread::yield();
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_moveTarget = nullptr;
        if (m_moveFailure)
            std::rethrow_exception(std::exchange(m_moveFailure, nullptr));
        return alive;
    }

private:
    // One turn of waiting for a worker: pending events now and then, the processor given up now
    // and then. False when the grid went away meanwhile.
    static bool idle(EventPause& pause, int* spins)
    {
        if (!pause.step())
            return false;
        if (++*spins % 256 == 0)
            std::this_thread::yield();
        return true;
    }

    // Waits until part k is taken apart, taking apart meanwhile any part nobody has begun; part k
    // itself, when nobody has begun it, goes straight into grid if one is given (*applied, and the
    // result is that of taking it apart). Fails as taking part k apart failed; false when the grid
    // went away meanwhile.
    bool awaitPart(std::size_t k, EventPause& pause, platform::StringGrid* grid, bool* applied)
    {
        int spins = 0;
        while (!m_ready[k].load(std::memory_order_acquire)) {
            const std::size_t next = claim();
            if (next == k && grid) {
                *applied = true;
                GridSink sink(*grid, pause);
                return takeApart(bytesOf(k), m_files[m_ranges[k].file].shape, sink);
            }
            if (next < m_ranges.size()) {
                takeApartAside(next);
                continue;
            }
            if (!idle(pause, &spins))
                return false;
        }
        if (m_failures[k])
            std::rethrow_exception(m_failures[k]);
        return true;
    }

    QByteArrayView bytesOf(std::size_t k) const
    {
        const Range& range = m_ranges[k];
        return QByteArrayView(m_files[range.file].bytes).sliced(range.from, range.to - range.from);
    }

    // The next part nobody has begun, now begun by the caller; size() when there is none.
    std::size_t claim()
    {
        if (m_stop.load(std::memory_order_relaxed))
            return m_ranges.size();
        std::size_t k = m_next.load(std::memory_order_relaxed);
        while (k < m_ranges.size() && !m_next.compare_exchange_weak(k, k + 1, std::memory_order_relaxed))
            ;
        return std::min(k, m_ranges.size());
    }

    // Part k taken apart to be put in later.
    void takeApartAside(std::size_t k)
    {
        try {
            // Gathered apart from the other parts: threads writing next to one another would
            // keep taking the same cache lines from each other.
            Part part;
            const QByteArrayView bytes = bytesOf(k);
            part.steps.reserve(std::size_t(bytes.size() / 96)); // a row of lines takes about so many bytes
            PartSink sink{part};
            takeApart(bytes, m_files[m_ranges[k].file].shape, sink);
            m_parts[k] = std::move(part);
        } catch (...) {
            m_failures[k] = std::current_exception();
        }
        m_ready[k].store(true, std::memory_order_release);
    }

    // A part whose rows are to be moved, now moved by the caller; size() when there is none.
    std::size_t claimMove()
    {
        if (m_stop.load(std::memory_order_relaxed))
            return m_ranges.size();
        const std::size_t end = m_moveEnd.load(std::memory_order_acquire);
        std::size_t k = m_moveNext.load(std::memory_order_relaxed);
        while (k < end && !m_moveNext.compare_exchange_weak(k, k + 1, std::memory_order_relaxed))
            ;
        return k < end ? k : m_ranges.size();
    }

    void moveOne(std::size_t k)
    {
        try {
            Part& part = m_parts[k];
            for (Step& step : part.steps)
                m_moveTarget->setRowTexts(step.row, std::move(step.texts), part.ends.data() + step.endsFrom,
                                     int(step.endsCount));
            part = Part();
        } catch (...) {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_moveFailure)
                m_moveFailure = std::current_exception();
        }
        m_movesLeft.fetch_sub(1, std::memory_order_release);
    }

    // Fresh rows nobody has begun to make: file f's when f is given, else the next; the file now
    // made by the caller, or size() when there is none.
    std::size_t claimFresh()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stop || m_freshNext >= m_freshToMake.size())
            return m_files.size();
        return m_freshToMake[m_freshNext++];
    }
    bool claimFresh(std::size_t f)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (std::size_t i = m_freshNext; i < m_freshToMake.size(); ++i)
            if (m_freshToMake[i] == f) {
                std::swap(m_freshToMake[i], m_freshToMake[m_freshNext++]);
                return true;
            }
        return false;
    }

    void makeFresh(std::size_t f)
    {
        try {
            const Shape& shape = m_files[f].shape;
            m_fresh[f] = std::make_unique<platform::GridModel::FreshRows>(shape.rows, shape.cols);
        } catch (...) {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_freshFailure)
                m_freshFailure = std::current_exception();
        }
        m_freshReady[f].store(true, std::memory_order_release);
    }

    void startOne()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stop || m_toStart == 0 ||
                (m_next.load() >= m_ranges.size() && m_moveNext.load() >= m_moveEnd.load() &&
                 m_freshNext >= m_freshToMake.size()))
                return;
            --m_toStart;
            ++m_running;
        }
        QThreadPool::globalInstance()->start([this] { work(); });
    }

    void work()
    {
        startOne();
        startOne();
        for (;;) {
            std::size_t k = claimMove();
            if (k < m_ranges.size()) {
                moveOne(k);
                continue;
            }
            const std::size_t f = claimFresh();
            if (f < m_files.size()) {
                makeFresh(f);
                continue;
            }
            k = claim();
            if (k == m_ranges.size())
                break;
            takeApartAside(k);
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_running;
        m_finished.notify_all();
    }

    std::vector<FileRead>& m_files;
    const std::vector<Range> m_ranges;
    std::vector<Part> m_parts;
    std::unique_ptr<std::atomic<bool>[]> m_ready; // part k is taken apart (or failed)
    std::vector<std::exception_ptr> m_failures;   // written before its part is marked ready
    std::mutex m_mutex;
    std::condition_variable m_finished;
    std::atomic<std::size_t> m_next{0}; // the next part nobody has begun
    int m_helpers = 0;      // workers besides the reading thread
    int m_toStart = 0;      // workers still to start
    int m_running = 0;      // workers started and not yet finished
    std::atomic<bool> m_stop{false};
    // Fresh rows made for the files that may take them (see mayTakeFreshRows()).
    std::vector<std::unique_ptr<platform::GridModel::FreshRows>> m_fresh;
    std::unique_ptr<std::atomic<bool>[]> m_freshReady;
    std::vector<std::size_t> m_freshToMake; // from m_freshNext on nobody has begun them
    std::size_t m_freshNext = 0;
    std::exception_ptr m_freshFailure;
    // The parts whose rows are being moved into fresh rows.
    platform::GridModel::FreshRows* m_moveTarget = nullptr;
    std::atomic<std::size_t> m_moveNext{0};
    std::atomic<std::size_t> m_moveEnd{0};
    std::atomic<std::size_t> m_movesLeft{0};
    std::exception_ptr m_moveFailure;
};

// A grid to be emptied whose file's rows rise (as the program writes them): its parts are taken
// apart, their rows moved into fresh rows side by side, and the grid takes them in one step. *done
// false: the rows do not rise, the grid is as it was. False when the grid went away meanwhile.
bool readIntoFreshRows(const std::vector<FileRead>& files, std::size_t fileIndex, PartReader& reader, bool* done)
{
    const FileRead& file = files[fileIndex];
    platform::StringGrid& grid = *file.what.grid;
    const std::size_t first = file.firstPart, end = file.firstPart + file.partCount;
    UpdateGuard update(grid);
    EventPause pause(update);
    try {
        if (!reader.takeApartAll(first, end, pause))
            return false;
    } catch (...) {
        grid.clear(); // emptied as asked, as when the rows go in one by one
        throw;
    }
    if (!reader.rowsRise(first, end))
        return true;
    const std::unique_ptr<platform::GridModel::FreshRows> fresh = reader.takeFreshRows(fileIndex, pause);
    if (!fresh)
        return false;
    grid.setColCount(file.shape.cols);
    reader.applyWidths(first, end, grid);
    if (!reader.moveInto(first, end, *fresh, pause))
        return false;
    grid.model().takeFreshRows(std::move(*fresh));
    *done = true;
    return true;
}

// Each grid in turn: emptied when asked, sized by its file, then its parts put in. False when a
// grid went away meanwhile.
bool readGrids(std::vector<FileRead>& files, PartReader& reader)
{
    for (std::size_t f = 0; f < files.size(); ++f) {
        FileRead& file = files[f];
        platform::StringGrid& grid = *file.what.grid;
        if (file.failure) {
            if (file.what.clearFirst)
                grid.clear();
            std::rethrow_exception(file.failure);
        }
        if (mayTakeFreshRows(file)) {
            bool done = false;
            if (!readIntoFreshRows(files, f, reader, &done))
                return false;
            if (done)
                continue;
        }
        if (file.what.clearFirst)
            grid.clear();
        if (file.sized) {
            grid.setColCount(file.cols);
            grid.setRowCount(file.rows);
        }
        if (grid.colCount() <= 0 || grid.rowCount() <= 0)
            throw GridFileError(GridFileError::NoData, file.what.path);
        UpdateGuard update(grid);
        EventPause pause(update);
        grid.model().forgetColumnSums(); // added up afresh, once, when next asked for
        for (std::size_t k = file.firstPart; k < file.firstPart + file.partCount; ++k)
            if (!reader.apply(k, grid, pause))
                return false;
    }
    return true;
}

} // namespace

void ReadGridText(platform::StringGrid& grid, const QString& path) { ReadGridText(grid, path, GridShape{}); }

void ReadGridText(platform::StringGrid& grid, const QString& path, GridShape keep)
{
    ReadGridTexts({GridRead{&grid, path, keep, false}});
}

void ReadGridTexts(const std::vector<GridRead>& reads)
{
    std::vector<FileRead> files(reads.size());
    qsizetype body = 0;
    for (std::size_t i = 0; i < reads.size(); ++i) {
        files[i].what = reads[i];
        readFile(files[i]);
        if (!files[i].failure)
            body += files[i].bytes.size() - files[i].bodyFrom;
    }
    // A file that cannot be read, or whose size line is refused, refuses the whole read before any
    // grid changes: an open never leaves the window half of one invoice and half of another.
    for (const FileRead& file : files)
        if (file.failure)
            std::rethrow_exception(file.failure);
    // Parts small enough that every thread has some, large enough that handing them over is cheap;
    // a small file goes whole as one part.
    const int threads = std::max(QThread::idealThreadCount(), 1);
    const qsizetype partSize = std::max<qsizetype>(
        1, std::min(gridtext::partBytes(), body < kSplitFrom ? body : std::max<qsizetype>(16 * 1024, body / (4 * threads))));
    std::vector<PartReader::Range> ranges;
    std::size_t filesRead = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        FileRead& file = files[i];
        file.firstPart = ranges.size();
        if (file.failure)
            continue;
        ++filesRead;
        const QByteArrayView lines = QByteArrayView(file.bytes).sliced(file.bodyFrom);
        qsizetype from = 0;
        for (const qsizetype end : partEnds(lines, partSize)) {
            ranges.push_back({i, file.bodyFrom + from, file.bodyFrom + end});
            from = end;
        }
        file.partCount = ranges.size() - file.firstPart;
    }
    // The reading thread is one of them. A set whose files go whole is taken apart by the reading
    // thread alone: waking a worker, or waiting for one the system holds back, can take longer
    // than the whole set.
    const bool share = ranges.size() > filesRead;
    const int workers =
        share ? int(std::min<std::size_t>(ranges.size() - 1, std::size_t(threads - 1))) : 0;
    PartReader reader(files, std::move(ranges));
    reader.start(workers);
    readGrids(files, reader);
}

} // namespace workbench
