/*
 * Estimates, before any layout, how many lines and how much height a flow will ask for, so an
 * oversized document can be refused before Qt lays it out. paragraphLines turns a paragraph into
 * groups of equal-height lines, tableLines does the same per table row from its tallest cell, and
 * extentOf sums such groups. flowExtent adds them up for a flow without pages, while pagedHeight
 * feeds them through a Pager that mimics page breaks and returns pages times page height.
 */
#include "platform/richtext/rtfextent.h"

#include "platform/readlimits.h"

#include <cmath>

namespace platform::rtf {

namespace {

// A half point is 10 twips, so a 24 half-point font is 240 twips: its lines count 360 twips high
// and each character 480 twips wide.
constexpr double kLineHeightPerFont = 1.5;
constexpr double kCharWidthPerFont = 2.0;
constexpr int kListIndent = 720;

// Lines of the same height, one after another.
struct Lines {
    double height = 0;
    double count = 0;
};

// A paragraph as lines: its text, then each picture, then its spacing as one more line.
std::vector<Lines> paragraphLines(const Paragraph& p, int width)
{
    // The largest size of the mark and the text runs sets line height and character width for all
    // of the paragraph's text.
    int halfPoints = p.mark.halfPoints;
    double chars = 0;
    double separators = 0;
    std::vector<Lines> out;
    for (const Run& run : p.runs) {
        if (run.kind == Run::Picture) {
            out.push_back({double(std::max(run.size.height(), 1)), 1});
            continue;
        }
        halfPoints = std::max(halfPoints, run.chr.halfPoints);
        chars += run.text.size();
        separators += run.text.count(QChar(QChar::LineSeparator));
    }
    const double font = std::max(halfPoints, 1) * 10.0;
    double lineHeight = font * kLineHeightPerFont;
    const ParaState& para = p.para;
    // Same three cases as blockFormat: negative is an exact height, lineMultiple 1 scales by
    // lineSpacing/240, any other positive value is a minimum.
    if (para.lineSpacing < 0)
        lineHeight = -double(para.lineSpacing);
    else if (para.lineSpacing > 0 && para.lineMultiple == 1)
        lineHeight *= para.lineSpacing / 240.0;
    else if (para.lineSpacing > 0)
        lineHeight = std::max(lineHeight, double(para.lineSpacing));
    const double room = double(width) - std::max(para.leftIndent, 0) - std::max(para.rightIndent, 0)
        - (para.bullet ? kListIndent : 0);
    // E.g. width 9000 without indents at 24 half points: 18 characters per line, so 40 characters
    // plus one line separator give ceil(40/18)+1 = 4 lines; an empty paragraph still counts one.
    const double perLine = std::max(1.0, std::floor(room / (font * kCharWidthPerFont)));
    out.insert(out.begin(), Lines{std::max(lineHeight, 1.0), std::max(1.0, std::ceil(chars / perLine) + separators)});
    const double spacing = double(std::max(para.spaceBefore, 0)) + std::max(para.spaceAfter, 0);
    if (spacing > 0)
        out.push_back({spacing, 1});
    return out;
}

Extent extentOf(const std::vector<Lines>& lines)
{
    Extent e;
    for (const Lines& l : lines) {
        e.lines += l.count;
        e.height += l.height * l.count;
    }
    return e;
}

// The rows of a table, each as lines of the same height as its tallest cell.
std::vector<Lines> tableLines(const std::vector<Row>& rows, int width)
{
    // Widths as emitTable sets them; columns without a definition get an equal share of width.
    const int columns = tableColumns(rows, kMostTableColumns);
    std::vector<int> widths(size_t(columns), width / columns);
    const std::vector<CellDef>& defs = rows.front().defs;
    int left = 0;
    for (int c = 0; c < columns && c < int(defs.size()); ++c) {
        widths[size_t(c)] = std::max(defs[size_t(c)].right - left, 0);
        left = defs[size_t(c)].right;
    }
    std::vector<Lines> out;
    for (const Row& row : rows) {
        // A row counts as its tallest cell by height, spread as equal lines over that cell's line
        // count: 3 lines totalling 1080 twips give {360, 3}; a row without lines adds nothing.
        Extent tallest;
        for (size_t c = 0; c < row.cells.size() && c < widths.size(); ++c) {
            Extent cell;
            for (const Paragraph& p : row.cells[c].paragraphs) {
                const Extent e = extentOf(paragraphLines(p, widths[c]));
                cell.lines += e.lines;
                cell.height += e.height;
            }
            if (cell.height > tallest.height)
                tallest = cell;
        }
        if (tallest.lines > 0)
            out.push_back({tallest.height / tallest.lines, tallest.lines});
    }
    return out;
}

// Fills pages with lines the way the layout does: a line that does not fit begins a new page.
class Pager {
public:
    // Never below 1 twip, so the divisions in place cannot divide by zero.
    Pager(double usable) : m_usable(std::max(usable, 1.0)) {}

    void newPage()
    {
        // An empty page is not ended, so a break at the top of a page or two breaks in a row give
        // no blank page.
        if (m_used > 0) {
            ++m_pages;
            m_used = 0;
        }
    }

    void place(const Lines& l)
    {
        if (l.count <= 0)
            return;
        // Starting on a fresh page, each line takes a page and the last one is left full, so
        // whatever follows starts a new page.
        if (l.height >= m_usable) {
            // Each on a page of its own.
            newPage();
            m_pages += l.count - 1;
            m_used = m_usable;
            return;
        }
        double count = l.count;
        // E.g. usable 14000, used 13000, 10 lines of 360: 2 fit here, the other 8 need 1 more page
        // (38 fit per page) and leave 2880 used on it.
        const double fitsHere = std::floor((m_usable - m_used) / l.height);
        if (count <= fitsHere) {
            m_used += count * l.height;
            return;
        }
        count -= fitsHere;
        const double perPage = std::floor(m_usable / l.height);
        const double pages = std::ceil(count / perPage);
        m_pages += pages;
        m_used = (count - (pages - 1) * perPage) * l.height;
    }

    double pages() const { return m_pages; }

private:
    double m_usable;
    double m_pages = 1;
    double m_used = 0;
};

} // namespace

Extent flowExtent(const std::vector<Item>& items, int width)
{
    Extent total;
    for (const Item& item : items) {
        const Extent e = extentOf(item.isTable ? tableLines(item.rows, width) : paragraphLines(item.paragraph, width));
        total.lines += e.lines;
        total.height += e.height;
    }
    return total;
}

double pagedHeight(const std::vector<Item>& items, int width, int usable, int pageHeight)
{
    Pager pager(usable);
    for (const Item& item : items) {
        // A table breaks before it when its first cell's first paragraph asks for it, as emitTable
        // does.
        const bool breakBefore = item.isTable
            ? (!item.rows.front().cells.empty() && !item.rows.front().cells.front().paragraphs.empty()
               && item.rows.front().cells.front().paragraphs.front().para.pageBreakBefore)
            : item.paragraph.para.pageBreakBefore;
        if (breakBefore)
            pager.newPage();
        for (const Lines& l : item.isTable ? tableLines(item.rows, width) : paragraphLines(item.paragraph, width))
            pager.place(l);
    }
    // A partly filled last page counts whole.
    return pager.pages() * std::max(pageHeight, 1);
}

} // namespace platform::rtf
