#pragma once
// The printed pages of a string grid, as its print settings lay them out: A4, upright or landscape
// (printLandscape), the print title at the top of every page, the header rows repeated on every
// page, then every further row (the footer row included) in order, each on as many pages as
// needed; a row is never split. Columns keep their proportions: the grid is scaled from its screen
// pixels (96 per inch) to the width between the margins when printFitToPage is on, and only shrunk
// to that width when it is wider otherwise; hidden columns (width 0) are left out. Fonts, row
// heights and column widths scale alike, so the page looks like the grid on the screen.
//
// The layout is taken when the object is made; it reads the grid's texts and styles whenever it
// paints, so the grid must outlive it and keep its rows meanwhile.
#include "platform/pagesource.h"

#include <QString>
#include <vector>

namespace platform {

class StringGrid;

class GridPages : public PageSource {
public:
    static constexpr double kMargin = 10;       // mm on every side
    static constexpr double kTitlePoints = 12;  // bold Arial
    static constexpr double kTitleGap = 3;      // mm between the title and the table

    explicit GridPages(const StringGrid& grid);

    int pageCount() const override { return int(m_pageStarts.size()); }
    QSizeF pageSize(int index) const override;
    void paintPage(int index, QPainter& painter, const PaintContext& context) const override;

    QString title() const { return m_title; }
    bool landscape() const { return m_landscape; }
    // Millimetres per screen pixel of the grid.
    double scale() const { return m_scale; }
    // The rows (after the header rows) that a page shows: first .. last, both included.
    int firstRow(int page) const { return m_pageStarts.at(size_t(page)); }
    int lastRow(int page) const;
    // The table's top on every page (below the title), mm.
    double tableTop() const;

private:
    const StringGrid& m_grid;
    QString m_title;
    bool m_landscape = false;
    double m_scale = 0;
    double m_tableTop = 0;
    std::vector<int> m_columns;    // shown columns, in order
    std::vector<int> m_pageStarts; // first non-header row of each page
    int m_rowEnd = 0;              // one past the last row
};

} // namespace platform
