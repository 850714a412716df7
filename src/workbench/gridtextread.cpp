// Reading the grid text file (the format is described in gridtext.h).
//
// Each file is read whole. Its cell lines are taken apart in parts (each part ends after a line
// feed, so no line end is split), in file order: a column width, or the cells of one row in rising
// column order. The parts of all files of a read are taken apart side by side on the thread pool
// while the reading thread puts them into the grids, part after part; the part it needs next and
// nobody has begun it takes apart itself, straight into its grid (gridtextparts.cpp). A row without
// texts takes its cells in one step (one allocation for the row); a row that already has texts
// takes them cell by cell. Either way the grid ends as reading line after line and setting each
// cell would leave it. How a line is taken apart: gridtextlines.h.
#include "workbench/gridtext.h"
#include "workbench/gridtextlines.h"
#include "workbench/gridtextparts.h"

#include "platform/errors.h"
#include "platform/regularfile.h"
#include "platform/stringgrid.h"

#include <QFile>
#include <QThread>

#include <vector>

using platform::GridFileError;

namespace workbench {

namespace {

using gridread::FileRead;
using gridread::Lines;

// Files of fewer bytes in all go whole: parts cost more in handing over than they gain.
constexpr qsizetype kSplitFrom = 512 * 1024;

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

} // namespace

void ReadGridText(platform::StringGrid& grid, const QString& path) { ReadGridText(grid, path, GridShape{}); }

void ReadGridText(platform::StringGrid& grid, const QString& path, GridShape keep)
{
    ReadGridTexts({GridRead{&grid, path, keep, false}});
}

void ReadGridTexts(const std::vector<GridRead>& reads)
{
    std::vector<gridread::FileRead> files(reads.size());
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
    std::vector<gridread::PartRange> ranges;
    std::size_t filesRead = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        gridread::FileRead& file = files[i];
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
    gridread::readGridsInParts(files, std::move(ranges), workers);
}

} // namespace workbench
