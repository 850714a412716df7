#include "workbench/gridtext.h"

#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/regularfile.h"
#include "platform/safefile.h"
#include "platform/stringgrid.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <charconv>
#include <limits>

using platform::GridFileError;

namespace workbench {

namespace gridtext {

QString escape(const QString& text)
{
    // A line feed escapes too, even without a carriage return: unescaped it would break the line.
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString out = text;
    out.replace(QLatin1Char('\r'), QLatin1Char('\t'));
    out.replace(QLatin1Char('\n'), QLatin1Char('\b'));
    return out;
}

QString restore(const QString& text, bool multiLineCells)
{
    QString out = text;
    if (out.contains(QLatin1Char('\b'))) {
        out.replace(QLatin1Char('\t'), QLatin1Char('\r'));
        out.replace(QLatin1Char('\b'), QLatin1Char('\n'));
    }
    if (!multiLineCells) {
        const qsizetype cr = out.indexOf(QLatin1Char('\r'));
        if (cr >= 0)
            out.truncate(cr);
    }
    return out;
}

int readInt(QStringView field)
{
    qsizetype i = 0;
    const qsizetype n = field.size();
    while (i < n && field.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (field.at(i) == QLatin1Char('+') || field.at(i) == QLatin1Char('-'))) {
        negative = field.at(i) == QLatin1Char('-');
        ++i;
    }
    constexpr qint64 kLimit = qint64(std::numeric_limits<int>::max()) + 1;
    qint64 value = 0;
    for (; i < n; ++i) {
        const char16_t c = field.at(i).unicode();
        if (c < '0' || c > '9')
            break;
        value = std::min(value * 10 + (c - '0'), kLimit); // saturates instead of overflowing
    }
    if (negative)
        return int(-value);
    return int(std::min<qint64>(value, std::numeric_limits<int>::max()));
}

namespace {
int g_eventIntervalMs = 50;
}

int eventIntervalMs() { return g_eventIntervalMs; }
void setEventIntervalMs(int ms) { g_eventIntervalMs = ms; }

} // namespace gridtext

namespace {

// Reads a file line by line in blocks; a line ends at CR LF, LF or a lone CR, and a last line
// without an end counts when it is not empty.
class LineReader {
public:
    LineReader(QFile& file, const QString& path) : m_file(file), m_path(path) {}

    // The next line, as a view into the reader's buffer that holds until the next call.
    bool next(QByteArrayView* line)
    {
        for (;;) {
            const char* d = m_buf.constData();
            const qsizetype size = m_buf.size();
            for (; m_scan < size; ++m_scan) {
                const char c = d[m_scan];
                if (c != '\r' && c != '\n')
                    continue;
                if (c == '\r' && m_scan + 1 == size && !m_eof)
                    break; // is an LF following? read on first
                *line = QByteArrayView(m_buf).sliced(m_pos, m_scan - m_pos);
                m_pos = m_scan + 1;
                if (c == '\r' && m_pos < size && d[m_pos] == '\n')
                    ++m_pos;
                m_scan = m_pos;
                return true;
            }
            if (m_eof) {
                if (m_pos < size) {
                    *line = QByteArrayView(m_buf).sliced(m_pos);
                    m_pos = m_scan = size;
                    return true;
                }
                return false;
            }
            fill();
        }
    }

private:
    void fill()
    {
        m_buf.remove(0, m_pos);
        m_scan -= m_pos;
        m_pos = 0;
        const qsizetype old = m_buf.size();
        m_buf.resize(old + kBlock);
        const qint64 got = m_file.read(m_buf.data() + old, kBlock);
        if (got < 0)
            throw platform::InOutError(m_path);
        m_buf.resize(old + qsizetype(got));
        if (got == 0)
            m_eof = true;
    }

    static constexpr qsizetype kBlock = 64 * 1024;
    QFile& m_file;
    QString m_path;
    QByteArray m_buf;
    qsizetype m_pos = 0;  // start of the next line
    qsizetype m_scan = 0; // where the search for its end goes on
    bool m_eof = false;
};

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

void appendNumber(QByteArray& out, qint64 n)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, n);
    out.append(digits, result.ptr - digits);
}

} // namespace

QByteArray gridTextBytes(const platform::StringGrid& grid)
{
    const platform::GridModel& model = grid.model();
    const int cols = grid.colCount();
    const int rows = grid.rowCount();
    QByteArray out;
    out.reserve(qsizetype(rows) * 64);
    appendNumber(out, cols);
    out += ',';
    appendNumber(out, rows);
    out += "\r\n";
    for (int c = 0; c < cols; ++c) {
        out += "cw ";
        appendNumber(out, c);
        out += ',';
        appendNumber(out, grid.colWidth(c));
        out += "\r\n";
    }
    // The stored texts are read in place; only a display-text handler or an escape makes a copy.
    const bool displayed = model.hasDisplayTextHandler();
    QString shown;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            QStringView text;
            if (displayed) {
                shown = model.displayCell(c, r);
                text = shown;
            } else {
                text = model.cellView(c, r);
            }
            if (text.isEmpty())
                continue;
            appendNumber(out, c);
            out += ',';
            appendNumber(out, r);
            out += ',';
            if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
                platform::appendCp1252(out, gridtext::escape(text.toString()));
            else
                platform::appendCp1252(out, text);
            out += "\r\n";
        }
    }
    return out;
}

void WriteGridText(const platform::StringGrid& grid, const QString& path)
{
    try {
        platform::writeFileSafely(path, gridTextBytes(grid));
    } catch (const platform::FileOpenError& e) {
        throw GridFileError(GridFileError::CannotCreate, path, e.reason());
    }
}

void ReadGridText(platform::StringGrid& grid, const QString& path) { ReadGridText(grid, path, GridShape{}); }

void ReadGridText(platform::StringGrid& grid, const QString& path, GridShape keep)
{
    QFile file;
    try {
        platform::openRegularFile(file, path);
    } catch (const platform::FileOpenError& e) {
        throw GridFileError(GridFileError::CannotOpen, path, e.reason());
    }
    LineReader in(file, path);

    QByteArrayView raw;
    QString first;
    if (in.next(&raw))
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
    const bool multiLine = grid.multiLineCells();
    QElapsedTimer clock;
    clock.start();
    int sinceCheck = 0;
    platform::GridModel& model = grid.model();
    QString line; // decoded into the same string line after line
    while (in.next(&raw)) {
        platform::decodeCp1252(raw, line);
        if (line.startsWith(QLatin1String("cw"))) {
            // "cw <col>,<width>": the column from the fourth character up to the first comma.
            const qsizetype comma = line.indexOf(QLatin1Char(','));
            QStringView index, width;
            if (comma >= 0) {
                index = comma > 3 ? QStringView(line).mid(3, comma - 3) : QStringView();
                width = QStringView(line).mid(comma + 1);
            } else {
                width = QStringView(line).mid(std::min<qsizetype>(3, line.size()));
            }
            const int col = gridtext::readInt(index);
            if (col >= 0 && col < grid.colCount())
                grid.setColWidth(col, std::min(gridtext::readInt(width.left(255)), kMaxGridTextColumnWidth));
            continue;
        }
        QStringView rest(line);
        const int col = gridtext::readInt(takeField(&rest));
        const int row = gridtext::readInt(takeField(&rest));
        if (col >= 0 && col < grid.colCount() && row >= 0 && row < grid.rowCount()) {
            // Only a text with a backspace was escaped (a line holds no carriage return).
            if (rest.contains(QLatin1Char('\b')))
                model.setCell(col, row, gridtext::restore(rest.toString(), multiLine));
            else
                model.setCell(col, row, rest);
        }

        // Keep the window responsive, without paying for it on every line.
        if (++sinceCheck >= 64) {
            sinceCheck = 0;
            if (clock.elapsed() >= gridtext::eventIntervalMs()) {
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                clock.restart();
                if (!update.alive())
                    return;
            }
        }
    }
    model.squeeze();
}

} // namespace workbench
