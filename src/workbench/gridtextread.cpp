// Reading the grid text file (the format is described in gridtext.h).
//
// The file is read whole. Its cell lines are taken apart in parts on worker threads (each part
// ends after a line feed, so no line end is split), each part into steps in file order: a column
// width, or the cells of one row in rising column order. The grid then takes the steps part after
// part. A row without texts takes its cells in one step (one allocation for the row); a row that
// already has texts takes them cell by cell. Either way the grid ends as reading line after line
// and setting each cell would leave it.
#include "workbench/gridtext.h"

#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/regularfile.h"
#include "platform/stringgrid.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QThread>

#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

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
    // The first CR or LF at or after from, or size; eight bytes at a time where it can.
    static qsizetype lineEnd(const char* d, qsizetype from, qsizetype size)
    {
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
    int row = -1;      // -1: the width of column col
    int col = 0;       // a width line's column; a cell of a column beyond 63 (named is 0)
    int width = 0;
    quint64 named = 0; // the columns (below 64) whose lines this step holds
    QString texts;     // their texts one after the other (columns not named are empty)
    quint32 endsFrom = 0; // where each column's text ends: Part::ends[endsFrom ..], one per column
    quint32 endsCount = 0;
};

// What a part of the file asks of the grid, in file order.
struct Part {
    std::vector<Step> steps;
    std::vector<quint32> ends;
};

constexpr int kNamedColumns = 64;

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

// Takes the lines of bytes apart into steps.
void takeApart(QByteArrayView bytes, const Shape& shape, Part& part)
{
    Lines lines(bytes);
    QByteArrayView raw;
    std::vector<Step>& steps = part.steps;
    steps.reserve(size_t(bytes.size() / 128)); // a row of lines takes about so many bytes
    // The row being gathered, in buffers that keep their room from row to row.
    int row = -1, lastCol = -1;
    quint64 named = 0;
    std::vector<QChar> texts(1024);
    qsizetype length = 0; // of the texts gathered
    quint32 ends[kNamedColumns];
    int endsCount = 0;
    const auto finishRow = [&] {
        if (row < 0)
            return;
        Step step;
        step.row = row;
        step.named = named;
        step.texts = QString(texts.data(), length); // at its size
        step.endsFrom = quint32(part.ends.size());
        step.endsCount = quint32(endsCount);
        part.ends.insert(part.ends.end(), ends, ends + endsCount);
        steps.push_back(std::move(step));
        row = lastCol = -1;
        named = 0;
        length = 0;
        endsCount = 0;
    };
    const auto gather = [&](QByteArrayView bytes) {
        if (length + bytes.size() > qsizetype(texts.size()))
            texts.resize(size_t(std::max(2 * qsizetype(texts.size()), length + bytes.size())));
        if (!containsBackspace(bytes)) {
            platform::decodeCp1252(bytes, texts.data() + length);
            length += bytes.size();
            return;
        }
        const QString restored = cellText(bytes, shape.multiLine); // never longer
        std::copy(restored.cbegin(), restored.cend(), texts.begin() + length);
        length += restored.size();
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
                finishRow();
                Step step;
                step.col = col;
                step.width = std::min(gridtext::readInt(width.first(std::min<qsizetype>(255, width.size()))),
                                      kMaxGridTextColumnWidth);
                steps.push_back(std::move(step));
            }
            continue;
        }
        QByteArrayView rest = raw;
        const int col = gridtext::takeIntField(&rest);
        const int r = gridtext::takeIntField(&rest);
        if (col < 0 || col >= shape.cols || r < 0 || r >= shape.rows)
            continue;
        if (col >= kNamedColumns) {
            finishRow();
            Step step;
            step.row = r;
            step.col = col;
            step.texts = cellText(rest, shape.multiLine);
            steps.push_back(std::move(step));
            continue;
        }
        if (r != row || col <= lastCol) {
            finishRow();
            row = r;
        }
        while (endsCount < col)
            ends[endsCount++] = quint32(length);
        gather(rest);
        ends[endsCount++] = quint32(length);
        lastCol = col;
        named |= quint64(1) << col;
    }
    finishRow();
}

// Where the parts of bytes end: each after a line feed, about partBytes apart.
std::vector<qsizetype> partEnds(QByteArrayView bytes, qsizetype partBytes)
{
    std::vector<qsizetype> ends;
    qsizetype from = 0;
    while (bytes.size() - from > partBytes) {
        const qsizetype lf = bytes.indexOf('\n', from + partBytes - 1);
        if (lf < 0)
            break;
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

private:
    const UpdateGuard& m_update;
    QElapsedTimer m_clock;
};

// One part's steps into the grid, in file order. False when the grid went away meanwhile.
bool applyPart(platform::StringGrid& grid, Part& part, EventPause& pause)
{
    platform::GridModel& model = grid.model();
    int sinceCheck = 0;
    for (Step& step : part.steps) {
        const quint32* ends = part.ends.data() + step.endsFrom;
        if (step.row < 0) {
            grid.setColWidth(step.col, step.width);
        } else if (step.named == 0) {
            model.setCell(step.col, step.row, step.texts);
        } else if (!model.rowHasTexts(step.row)) {
            model.setRowTexts(step.row, std::move(step.texts), ends, int(step.endsCount));
        } else {
            quint32 begin = 0;
            for (int col = 0; col < int(step.endsCount); ++col) {
                if (step.named & (quint64(1) << col))
                    model.setCell(col, step.row, QStringView(step.texts).sliced(begin, ends[col] - begin));
                begin = ends[col];
            }
        }
        if (++sinceCheck >= 64) {
            sinceCheck = 0;
            if (pause.due() && !pause.process())
                return false;
        }
    }
    part = Part(); // given back part by part
    return true;
}

// Takes the parts apart, the long ones on threads of their own, and puts each into the grid as
// soon as it and the ones before it are done, while the window keeps answering. False when the
// grid went away meanwhile.
bool readParts(platform::StringGrid& grid, QByteArrayView body, const Shape& shape, EventPause& pause)
{
    grid.model().forgetColumnSums(); // added up afresh, once, when next asked for
    const std::vector<qsizetype> ends = partEnds(body, gridtext::partBytes());
    std::vector<Part> parts(ends.size());
    if (ends.size() == 1) {
        takeApart(body, shape, parts[0]);
        return applyPart(grid, parts[0], pause);
    }

    struct Work {
        std::mutex mutex;
        std::condition_variable finished;
        std::size_t next = 0;     // the next part to take apart
        std::vector<char> ready;  // the parts taken apart
        bool stop = false;
        std::exception_ptr failure;
    } work;
    work.ready.assign(ends.size(), 0);
    const auto takeParts = [&] {
        for (;;) {
            std::size_t index;
            {
                std::lock_guard<std::mutex> lock(work.mutex);
                if (work.stop || work.failure || work.next == ends.size())
                    return;
                index = work.next++;
            }
            const qsizetype from = index == 0 ? 0 : ends[index - 1];
            std::exception_ptr failure;
            try {
                takeApart(body.sliced(from, ends[index] - from), shape, parts[index]);
            } catch (...) {
                failure = std::current_exception();
            }
            std::lock_guard<std::mutex> lock(work.mutex);
            if (failure && !work.failure)
                work.failure = failure;
            work.ready[index] = 1;
            work.finished.notify_all();
        }
    };
    std::vector<std::thread> threads;
    // The threads end before what they use goes, whichever way this function is left.
    struct Joiner {
        Work& work;
        std::vector<std::thread>& threads;
        ~Joiner()
        {
            {
                std::lock_guard<std::mutex> lock(work.mutex);
                work.stop = true;
            }
            for (std::thread& t : threads)
                t.join();
        }
    } joiner{work, threads};
    const std::size_t threadCount = std::min<std::size_t>(ends.size(), std::size_t(std::max(QThread::idealThreadCount(), 1)));
    threads.reserve(threadCount);
    for (std::size_t i = 0; i < threadCount; ++i)
        threads.emplace_back(takeParts);

    for (std::size_t k = 0; k < parts.size(); ++k) {
        {
            std::unique_lock<std::mutex> lock(work.mutex);
            while (!work.ready[k] && !work.failure) {
                work.finished.wait_for(lock, std::chrono::milliseconds(std::max(gridtext::eventIntervalMs(), 1)));
                if (pause.due()) {
                    lock.unlock();
                    if (!pause.process())
                        return false;
                    lock.lock();
                }
            }
            if (work.failure)
                std::rethrow_exception(work.failure);
        }
        if (!applyPart(grid, parts[k], pause))
            return false;
    }
    return true;
}

// Splits off the text before the first comma: returns it and leaves the rest in *rest. Without a
// comma the field is empty and *rest stays whole.
QStringView takeField(QStringView* rest)
{
    const qsizetype comma = rest->indexOf(QLatin1Char(','));
    if (comma < 0)
        return QStringView();
    const QStringView field = rest->left(comma);
    *rest = rest->mid(comma + 1);
    return field;
}

} // namespace

void ReadGridText(platform::StringGrid& grid, const QString& path) { ReadGridText(grid, path, GridShape{}); }

void ReadGridText(platform::StringGrid& grid, const QString& path, GridShape keep)
{
    QByteArray bytes;
    try {
        QFile file;
        platform::openRegularFile(file, path);
        bytes = platform::readOpenFile(file, path);
    } catch (const platform::FileOpenError& e) {
        throw GridFileError(GridFileError::CannotOpen, path, e.reason());
    }
    Lines lines(bytes);
    QByteArrayView raw;
    QString first;
    if (lines.next(&raw))
        platform::decodeCp1252(raw, first);
    if (!first.isEmpty()) {
        QStringView rest(first);
        const int cols = gridtext::readInt(takeField(&rest));
        const int rows = gridtext::readInt(rest);
        if (cols > kMaxGridTextColumns || rows > kMaxGridTextRows)
            throw GridFileError(GridFileError::NoData, path);
        if (keep.columns > 0 && (cols != keep.columns || rows < keep.minRows))
            throw GridFileError(GridFileError::NoData, path);
        grid.setColCount(cols);
        grid.setRowCount(rows);
    }
    if (grid.colCount() <= 0 || grid.rowCount() <= 0)
        throw GridFileError(GridFileError::NoData, path);

    UpdateGuard update(grid);
    EventPause pause(update);
    const Shape shape{grid.colCount(), grid.rowCount(), grid.multiLineCells()};
    readParts(grid, QByteArrayView(bytes).sliced(lines.position()), shape, pause);
}

} // namespace workbench
