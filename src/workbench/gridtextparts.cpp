// The parts of the files of a read, taken apart on the thread pool while the reading thread puts
// them into the grids in file order.
#include "workbench/gridtextparts.h"

#include "workbench/gridtextsinks.h"

#include "platform/errors.h"
#include "platform/gridmodel.h"
#include "platform/stringgrid.h"

#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

using platform::GridFileError;

namespace workbench::gridread {

namespace {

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
    using Range = PartRange;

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

void readGridsInParts(std::vector<FileRead>& files, std::vector<PartRange> ranges, int workers)
{
    PartReader reader(files, std::move(ranges));
    reader.start(workers);
    readGrids(files, reader);
}

} // namespace workbench::gridread
