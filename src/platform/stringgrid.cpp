/*
 * Keeps only the view state (column widths and alignments, the current cell, colours, fonts,
 * scale) while texts, styles, row counts and row heights live in the GridModel that the data calls
 * are forwarded to. The model reports each change through the listener set in the constructor: a
 * cell change only repaints, and any other change resizes the per-column vectors, clamps the
 * current cell and refreshes the scroll bars. Rows fall into three bands: header rows painted
 * unscrolled from the top, a body scrolled by the vertical bar, and a footer placed by
 * footerTop(). Painting, cellAt() and cellRect() share the same geometry helpers so that they
 * agree. Repaints are merged through m_repaintPending and held back while a beginUpdate() is open.
 */
#include "platform/stringgrid.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace platform {

namespace {
// The narrowest a stretch column becomes when the other columns already fill or overflow the
// viewport, so that it stays visible and can be scrolled to.
constexpr int kMinStretchWidth = 16;
} // namespace

// ---------------------------------------------------------------------------------------------
// construction

StringGrid::StringGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    // Clicks and Tab both give keyboard focus, which keyPressEvent needs for the arrow, Insert and
    // Delete keys.
    setFocusPolicy(Qt::StrongFocus);
    // The viewport fills its background from the Window role; setting both roles to white keeps
    // the space past the last row and column white whatever the style's palette.
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Base, QColor(255, 255, 255));
    pal.setColor(QPalette::Window, QColor(255, 255, 255));
    viewport()->setPalette(pal);
    m_fixedFont = font();
    m_footerFont = font();
    // The per-column vectors are indexed for every c < colCount(), so their size must match the
    // model's column count from the start; modelChanged keeps it matching later.
    m_colWidths.assign(size_t(colCount()), m_defaultColWidth);
    m_colAlignments.assign(size_t(colCount()), Qt::AlignLeft);
    // The lambda holds this; the destructor clears it so that the model can no longer call into
    // the widget once destruction has begun.
    m_model.setChangeListener([this](GridModel::Change change) { modelChanged(change); });
    updateScrollBars();
}

StringGrid::~StringGrid() { m_model.setChangeListener(nullptr); }

void StringGrid::modelChanged(GridModel::Change change)
{
    // Texts or styles only: the geometry is unchanged, so a repaint is enough.
    if (change == GridModel::Change::Cells) {
        requestRepaint();
        return;
    }
    // Row count, order or heights, or the column count changed.
    const int cols = colCount();
    // Resizing keeps the existing widths; new columns take the default width and left alignment. A
    // current column past the end moves to the last one (0 when no column is left), and a stretch
    // column that no longer exists is dropped.
    if (m_colWidths.size() != size_t(cols)) {
        m_colWidths.resize(size_t(cols), m_defaultColWidth);
        m_colAlignments.resize(size_t(cols), Qt::AlignLeft);
        if (m_col >= cols)
            m_col = std::max(cols - 1, 0);
        if (m_stretchColumn >= cols)
            m_stretchColumn = -1;
    }
    // Only a current row past the new row count becomes "none"; a smaller index stays as a number,
    // so after an insert or remove the row now at that place is current.
    if (m_row >= rowCount())
        m_row = -1;
    rowsChanged();
}

// ---------------------------------------------------------------------------------------------
// data: the model's

void StringGrid::setColCount(int count) { m_model.setColCount(count); }
void StringGrid::setRowCount(int count) { m_model.setRowCount(count); }
void StringGrid::setFixedRows(int count) { m_model.setFixedRows(count); }
void StringGrid::setFixedFooters(int count) { m_model.setFixedFooters(count); }
int StringGrid::footerRow() const { return m_model.footerRow(); }
int StringGrid::firstBodyRow() const { return m_model.firstBodyRow(); }
int StringGrid::lastBodyRow() const { return m_model.lastBodyRow(); }
QString StringGrid::cell(int col, int row) const { return m_model.cell(col, row); }
void StringGrid::setCell(int col, int row, const QString& text) { m_model.setCell(col, row, text); }
QStringList StringGrid::rowTexts(int row) const { return m_model.rowTexts(row); }
void StringGrid::setRowTexts(int row, const QStringList& texts) { m_model.setRowTexts(row, texts); }
QString StringGrid::displayCell(int col, int row) const { return m_model.displayCell(col, row); }
void StringGrid::setDisplayTextHandler(DisplayTextHandler handler) { m_model.setDisplayTextHandler(std::move(handler)); }
bool StringGrid::setFloatFormat(const QString& format) { return m_model.setFloatFormat(format); }
QString StringGrid::formatFloat(double value) const { return m_model.formatFloat(value); }
void StringGrid::setFloat(int col, int row, double value) { m_model.setFloat(col, row, value); }
double StringGrid::columnSum(int col, int fromRow, int toRow) const { return m_model.columnSum(col, fromRow, toRow); }
bool StringGrid::readNumber(const QString& text, double* value) { return GridModel::readNumber(text, value); }
QColor StringGrid::cellColor(int col, int row) const { return m_model.cellColor(col, row); }
void StringGrid::setCellColor(int col, int row, const QColor& color) { m_model.setCellColor(col, row, color); }
QColor StringGrid::fontColor(int col, int row) const { return m_model.fontColor(col, row); }
void StringGrid::setFontColor(int col, int row, const QColor& color) { m_model.setFontColor(col, row, color); }
StringGrid::FontStyles StringGrid::fontStyle(int col, int row) const { return m_model.fontStyle(col, row); }
void StringGrid::setFontStyle(int col, int row, FontStyles style) { m_model.setFontStyle(col, row, style); }
void StringGrid::resetRowStyles(int row) { m_model.resetRowStyles(row); }
int StringGrid::appendRow() { return m_model.appendRow(); }
void StringGrid::insertRows(int at, int count) { m_model.insertRows(at, count); }
void StringGrid::removeRows(int at, int count) { m_model.removeRows(at, count); }
void StringGrid::clearRows(int from, int count) { m_model.clearRows(from, count); }
void StringGrid::copyRow(int from, int to) { m_model.copyRow(from, to); }
void StringGrid::clear() { m_model.clear(); }

// ---------------------------------------------------------------------------------------------
// current row and column

void StringGrid::setRow(int row)
{
    // Any row outside the grid means "none". Setting the same row again returns before repainting,
    // and only a body row is scrolled into view.
    if (row < 0 || row >= rowCount())
        row = -1;
    if (row == m_row)
        return;
    m_row = row;
    if (row >= 0)
        ensureRowVisible(row);
    requestRepaint();
}

void StringGrid::setCol(int col)
{
    // Unlike setRow(), an out-of-range column is ignored, since the column has no "none" value.
    if (col < 0 || col >= colCount())
        return;
    m_col = col;
    requestRepaint();
}

void StringGrid::setRowSelect(bool on)
{
    m_rowSelect = on;
    requestRepaint();
}

void StringGrid::ensureRowVisible(int row)
{
    // Header and footer never scroll, so only body rows need handling.
    if (row < firstBodyRow() || row > lastBodyRow())
        return;
    const int top = bodyTop(row);
    const int h = rowHeight(row);
    const int visible = bodyViewportHeight();
    QScrollBar* bar = verticalScrollBar();
    int v = bar->value();
    // Scrolls as little as possible: a row above the view goes to its top edge, a row below to its
    // bottom edge. With top 240, height 24, a visible body of 200 and value 0, 264 > 200 gives v =
    // 64.
    if (top < v)
        v = top;
    else if (top + h > v + visible)
        v = top + h - visible;
    bar->setValue(v);
}

// ---------------------------------------------------------------------------------------------
// layout

int StringGrid::colWidth(int col) const
{
    // Outside the grid reads as 0, the same as a hidden column.
    return col >= 0 && col < colCount() ? m_colWidths[size_t(col)] : 0;
}

void StringGrid::setColWidth(int col, int width)
{
    if (col < 0 || col >= colCount())
        return;
    // Negative widths become 0, which hides the column: painting skips it and cellRect() returns
    // an empty rect.
    m_colWidths[size_t(col)] = std::max(width, 0);
    updateScrollBars();
    requestRepaint();
}

// Applies only to columns added later; existing widths stay.
void StringGrid::setDefaultColWidth(int width) { m_defaultColWidth = std::max(width, 0); }

void StringGrid::setDefaultRowHeight(int height)
{
    m_model.setDefaultRowHeight(height);
    // Reads the height back from the model so that one scroll step stays one row.
    verticalScrollBar()->setSingleStep(defaultRowHeight());
}

int StringGrid::rowHeight(int row) const { return m_model.rowHeight(row); }
void StringGrid::setRowHeight(int row, int height) { m_model.setRowHeight(row, height); }

Qt::Alignment StringGrid::colAlignment(int col) const
{
    return col >= 0 && col < colCount() ? m_colAlignments[size_t(col)] : Qt::Alignment(Qt::AlignLeft);
}

void StringGrid::setColAlignment(int col, Qt::Alignment alignment)
{
    if (col < 0 || col >= colCount())
        return;
    // Only the horizontal bits are kept; vertical placement is left to the cell painter.
    m_colAlignments[size_t(col)] = alignment & Qt::AlignHorizontal_Mask;
    requestRepaint();
}

void StringGrid::setStretchColumn(int col)
{
    m_stretchColumn = col >= 0 && col < colCount() ? col : -1;
    // A grid that has not been laid out yet (on a tab page never shown) has no width of its own to
    // fill; its column keeps its width until the first resize, instead of shrinking to the minimum.
    if (isVisible() || testAttribute(Qt::WA_Resized))
        applyStretch();
}

void StringGrid::setMultiLineCells(bool on)
{
    m_multiLine = on;
    requestRepaint();
}

void StringGrid::applyStretch()
{
    if (m_stretchColumn < 0 || m_stretchColumn >= colCount())
        return;
    // Gives the stretch column whatever the viewport leaves over. With widths 64, 100 and 64,
    // column 1 stretching and a viewport of 300, the others take 128 and column 1 becomes 172;
    // with a viewport of 100 it would be -28, so it becomes 16.
    const int others = totalWidth() - m_colWidths[size_t(m_stretchColumn)];
    const int width = std::max(viewport()->width() - others, kMinStretchWidth);
    // Only a real change refreshes the scroll bars and repaints, so repeated resizes to the same
    // width cost nothing.
    if (width != m_colWidths[size_t(m_stretchColumn)]) {
        m_colWidths[size_t(m_stretchColumn)] = width;
        updateScrollBars();
        requestRepaint();
    }
}

// ---------------------------------------------------------------------------------------------
// appearance and behaviour

void StringGrid::setFixedColor(const QColor& color) { m_fixedColor = color; requestRepaint(); }
void StringGrid::setFixedFont(const QFont& font) { m_fixedFont = font; requestRepaint(); }
void StringGrid::setFooterColor(const QColor& color) { m_footerColor = color; requestRepaint(); }
void StringGrid::setFooterFont(const QFont& font) { m_footerFont = font; requestRepaint(); }
void StringGrid::setCellBackground(const QColor& color) { m_cellBackground = color; requestRepaint(); }

QString StringGrid::hint() const { return toolTip(); }

void StringGrid::setHint(const QString& hint)
{
    // Also set on the viewport, the child that lies under the mouse over the cells.
    setToolTip(hint);
    viewport()->setToolTip(hint);
}

// Held in a QPointer, so a menu destroyed elsewhere reads as null and contextMenuEvent falls back
// to the base handler.
void StringGrid::setPopupMenu(QMenu* menu) { m_popupMenu = menu; }

void StringGrid::reportValidatedCell(int col, int row) { emit cellValidated(col, row); }

// ---------------------------------------------------------------------------------------------
// geometry

int StringGrid::totalWidth() const
{
    int w = 0;
    for (int width : m_colWidths)
        w += width;
    return w;
}

int StringGrid::colLeft(int col) const
{
    int x = 0;
    // A col past the last column gives the total width.
    for (int c = 0; c < col && c < colCount(); ++c)
        x += m_colWidths[size_t(c)];
    return x;
}

int StringGrid::headerHeight() const
{
    int h = 0;
    const int n = firstBodyRow();
    // With no per-row heights the sum is a product, which keeps large grids cheap; the same
    // shortcut appears in the other height helpers.
    if (!m_model.hasOwnRowHeights())
        return n * defaultRowHeight();
    for (int r = 0; r < n; ++r)
        h += rowHeight(r);
    return h;
}

int StringGrid::footerHeight() const
{
    const int footer = footerRow();
    // 0 when there is no footer, so the footer band then takes no room.
    return footer >= 0 ? rowHeight(footer) : 0;
}

int StringGrid::bodyHeight() const
{
    const int first = firstBodyRow(), last = lastBodyRow();
    // No body rows: an empty body.
    if (last < first)
        return 0;
    if (!m_model.hasOwnRowHeights())
        return (last - first + 1) * defaultRowHeight();
    int h = 0;
    for (int r = first; r <= last; ++r)
        h += rowHeight(r);
    return h;
}

int StringGrid::bodyTop(int row) const
{
    const int first = firstBodyRow();
    // Content y measured from the first body row, before scrolling; with a default height of 24
    // and firstBodyRow() 1, row 4 starts at 72.
    if (!m_model.hasOwnRowHeights())
        return (row - first) * defaultRowHeight();
    int y = 0;
    for (int r = first; r < row; ++r)
        y += rowHeight(r);
    return y;
}

int StringGrid::bodyRowAt(int y) const
{
    const int first = firstBodyRow(), last = lastBodyRow();
    if (y < 0 || last < first)
        return -1;
    if (!m_model.hasOwnRowHeights()) {
        // With y 50, height 24 and first body row 1, this gives 1 + 2 = 3; a y past the last body
        // row gives -1.
        const int r = first + y / defaultRowHeight();
        return r <= last ? r : -1;
    }
    int top = 0;
    for (int r = first; r <= last; ++r) {
        // Walks the rows, summing heights until y falls inside one.
        top += rowHeight(r);
        if (y < top)
            return r;
    }
    return -1;
}

int StringGrid::bodyViewportHeight() const
{
    // The room between header and footer, never negative.
    return std::max(0, viewport()->height() - headerHeight() - footerHeight());
}

int StringGrid::footerTop() const
{
    // The footer sits right under the last body row while the body fits, else at the bottom edge.
    // Header 24, footer 24, viewport 300: a body of 48 puts it at 72; a body of 1000 puts it at 24
    // + 252 = 276.
    return headerHeight() + std::min(bodyHeight(), bodyViewportHeight());
}

int StringGrid::colAt(int viewportX) const
{
    // Converts to content x. A zero-width column never matches because left does not grow past it;
    // a point right of the last column gives -1.
    const int x = viewportX + horizontalScrollBar()->value();
    if (x < 0)
        return -1;
    int left = 0;
    for (int c = 0; c < colCount(); ++c) {
        left += m_colWidths[size_t(c)];
        if (x < left)
            return c;
    }
    return -1;
}

bool StringGrid::cellAt(const QPoint& pos, int* col, int* row) const
{
    const int c = colAt(pos.x());
    if (c < 0 || pos.y() < 0)
        return false;
    int r = -1;
    const int header = headerHeight();
    const int footerY = footerTop();
    // Header rows are unscrolled, so their heights are walked from the top.
    if (pos.y() < header) {
        int top = 0;
        for (int i = 0; i < firstBodyRow(); ++i) {
            top += rowHeight(i);
            if (pos.y() < top) {
                r = i;
                break;
            }
        }
    } else if (pos.y() < footerY) {
        // Converts to body content y by removing the header and adding the scroll value.
        r = bodyRowAt(pos.y() - header + verticalScrollBar()->value());
    } else if (footerRow() >= 0 && pos.y() < footerY + footerHeight()) {
        // Below the footer, when the body is short, no branch matches and the point is outside the
        // cells.
        r = footerRow();
    }
    if (r < 0)
        return false;
    if (col)
        *col = c;
    if (row)
        *row = r;
    return true;
}

QRect StringGrid::cellRect(int col, int row) const
{
    // Cells outside the grid and hidden columns give an empty rect.
    if (!m_model.validCell(col, row) || m_colWidths[size_t(col)] == 0)
        return QRect();
    const int x = colLeft(col) - horizontalScrollBar()->value();
    const int w = m_colWidths[size_t(col)];
    const int h = rowHeight(row);
    int y;
    if (row < firstBodyRow()) {
        y = 0;
        for (int r = 0; r < row; ++r)
            y += rowHeight(r);
    } else if (row == footerRow()) {
        y = footerTop();
    } else {
        y = headerHeight() + bodyTop(row) - verticalScrollBar()->value();
        // A body row wholly behind the header or at or below the footer is not shown; a row that
        // is only partly covered gets its full, unclipped rect.
        if (y + h <= headerHeight() || y >= footerTop())
            return QRect();
    }
    return QRect(x, y, w, h);
}

void StringGrid::updateScrollBars()
{
    QScrollBar* v = verticalScrollBar();
    const int visible = bodyViewportHeight();
    // Only the body scrolls, so the range is body height minus visible body: a body of 1000 with
    // 252 visible gives 0 .. 748.
    v->setRange(0, std::max(0, bodyHeight() - visible));
    v->setPageStep(std::max(visible, 1));
    v->setSingleStep(defaultRowHeight());
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, std::max(0, totalWidth() - viewport()->width()));
    h->setPageStep(std::max(viewport()->width(), 1));
    // Horizontal scrolling moves by 16 pixels per step.
    h->setSingleStep(16);
}

void StringGrid::rowsChanged()
{
    updateScrollBars();
    requestRepaint();
}

// ---------------------------------------------------------------------------------------------
// painting

void StringGrid::beginUpdate() { ++m_updateDepth; }

void StringGrid::endUpdate()
{
    // An endUpdate() without a matching beginUpdate() does nothing; only the outermost one
    // refreshes the scroll bars and repaints.
    if (m_updateDepth > 0 && --m_updateDepth == 0) {
        updateScrollBars();
        requestRepaint();
    }
}

void StringGrid::repaintFooter()
{
    // Repaints just the footer strip, for a change that touches only the footer row.
    if (footerRow() >= 0 && isVisible())
        viewport()->update(0, footerTop(), viewport()->width(), footerHeight());
}

void StringGrid::requestRepaint()
{
    // Skips while a batch is open, while an update is already queued (paintEvent clears the flag),
    // or while the grid is hidden.
    if (m_updateDepth > 0 || m_repaintPending || !isVisible())
        return;
    m_repaintPending = true;
    viewport()->update();
}

GridCellLook StringGrid::cellLook() const
{
    GridCellLook look;
    // A snapshot of every setting the cell painter reads. The cell font is the widget's own font.
    // The focus state is included, which is why the focus handlers repaint.
    look.cellFont = font();
    look.fixedFont = m_fixedFont;
    look.footerFont = m_footerFont;
    look.fixedColor = m_fixedColor;
    look.footerColor = m_footerColor;
    look.cellBackground = m_cellBackground;
    look.gridLineColor = m_gridLineColor;
    look.alignments = m_colAlignments;
    look.multiLine = m_multiLine;
    look.palette = palette();
    look.focused = hasFocus();
    return look;
}

void StringGrid::paintCell(QPainter& p, const QRect& rect, int col, int row, bool selected) const
{
    paintGridCell(p, rect, m_model, cellLook(), col, row, selected);
}

void StringGrid::paintEvent(QPaintEvent* event)
{
    // Cleared first, so that any request made from here on queues a new update.
    m_repaintPending = false;
    QPainter p(viewport());
    const QRect area = event->rect();
    const int width = viewport()->width();
    const int xOffset = horizontalScrollBar()->value();
    const int header = headerHeight();
    const int footerY = footerTop();

    // Visible columns once.
    struct Col { int index, x, w; };
    std::vector<Col> cols;
    int x = -xOffset;
    // Collects the visible columns once, in viewport x. It stops at the first column that starts
    // past the right edge and skips hidden columns and those wholly scrolled off to the left.
    for (int c = 0; c < colCount() && x < width; ++c) {
        const int w = m_colWidths[size_t(c)];
        if (w > 0 && x + w > 0)
            cols.push_back({c, x, w});
        x += w;
    }
    const GridCellLook look = cellLook();
    auto paintRow = [&](int r, int y) {
        const int h = rowHeight(r);
        // Rows outside the damaged area are skipped; area.bottom() + 1 because QRect's bottom is
        // inclusive.
        if (y >= area.bottom() + 1 || y + h <= area.top())
            return;
        const bool rowSelected = r == m_row;
        for (const Col& c : cols)
            paintGridCell(p, QRect(c.x, y, c.w, h), m_model, look, c.index, r,
                          rowSelected && (m_rowSelect || c.index == m_col));
    };

    // Body rows, clipped between header and footer.
    if (footerY > header) {
        p.save();
        p.setClipRect(QRect(0, header, width, footerY - header));
        const int scroll = verticalScrollBar()->value();
        // Starts at the row under the top of the scrolled body. Its y may lie above the header by
        // the part scrolled off, and the clip hides that part. The body is painted before the
        // header and footer, so those are drawn on top.
        int r = bodyRowAt(scroll);
        if (r >= 0) {
            int y = header + bodyTop(r) - scroll;
            const int last = lastBodyRow();
            for (; r <= last && y < footerY; ++r) {
                paintRow(r, y);
                y += rowHeight(r);
            }
        }
        p.restore();
    }
    // Header rows.
    int y = 0;
    for (int r = 0; r < firstBodyRow(); ++r) {
        paintRow(r, y);
        y += rowHeight(r);
    }
    // Footer.
    if (footerRow() >= 0)
        paintRow(footerRow(), footerY);
}

void StringGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The stretch comes first because it changes the total width that the horizontal scroll range
    // is built from.
    applyStretch();
    updateScrollBars();
}

// Every position is computed from the scroll values at paint time, so the whole viewport is
// repainted rather than its pixels moved.
void StringGrid::scrollContentsBy(int, int) { viewport()->update(); }

void StringGrid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void StringGrid::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// mouse and keyboard

void StringGrid::userSelect(int col, int row)
{
    // Sets the cell directly, without setRow()'s checks, so callers pass a valid body row. Unlike
    // setRow() it raises cellSelected, and viewport()->update() repaints even inside a
    // beginUpdate() batch.
    m_col = col;
    m_row = row;
    ensureRowVisible(row);
    viewport()->update();
    emit cellSelected(col, row);
}

void StringGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    int c, r;
    // A right click selects only with rightClickSelect on, and header or footer clicks select
    // nothing. The press is accepted either way; the popup menu comes separately through
    // contextMenuEvent.
    if ((event->button() == Qt::LeftButton || m_rightClickSelect) && cellAt(event->position().toPoint(), &c, &r) && r >= firstBodyRow() && r <= lastBodyRow())
        userSelect(c, r);
    event->accept();
}

void StringGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        event->accept();
    else
        QAbstractScrollArea::mouseReleaseEvent(event);
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    int c, r;
    if (!cellAt(event->position().toPoint(), &c, &r)) {
        event->accept();
        return;
    }
    // The press before a double click has usually selected the cell already; the check avoids
    // raising cellSelected twice. A header or footer cell still raises cellDoubleClicked without
    // becoming current.
    if (r >= firstBodyRow() && r <= lastBodyRow() && (r != m_row || c != m_col))
        userSelect(c, r);
    event->accept();
    emit cellDoubleClicked(c, r);
}

void StringGrid::moveCurrent(int rowDelta, int colDelta, bool page)
{
    const int first = firstBodyRow(), last = lastBodyRow();
    if (last < first || colCount() == 0)
        return;
    int r = m_row, c = std::clamp(m_col, 0, colCount() - 1);
    // With no current body row any move lands on the first body row, whatever its direction.
    if (r < first || r > last) {
        r = first;
    } else {
        if (page) {
            // A page is the visible body in default-height rows, less one: 252 / 24 = 10 gives 9
            // rows. Per-row heights are not taken into account.
            const int rows = std::max(1, bodyViewportHeight() / std::max(1, defaultRowHeight()) - 1);
            rowDelta *= rows;
        }
        r = std::clamp(r + rowDelta, first, last);
        c = std::clamp(c + colDelta, 0, colCount() - 1);
    }
    userSelect(c, r);
}

void StringGrid::keyPressEvent(QKeyEvent* event)
{
    const int first = firstBodyRow(), last = lastBodyRow();
    const bool onBody = m_row >= first && m_row <= last;
    switch (event->key()) {
    case Qt::Key_Up: moveCurrent(-1, 0); break;
    case Qt::Key_Down: moveCurrent(1, 0); break;
    case Qt::Key_Left: moveCurrent(0, -1); break;
    case Qt::Key_Right: moveCurrent(0, 1); break;
    case Qt::Key_PageUp: moveCurrent(-1, 0, true); break;
    case Qt::Key_PageDown: moveCurrent(1, 0, true); break;
    case Qt::Key_Home:
        if (last >= first)
            userSelect(std::clamp(m_col, 0, std::max(colCount() - 1, 0)), first);
        break;
    case Qt::Key_End:
        if (last >= first)
            userSelect(std::clamp(m_col, 0, std::max(colCount() - 1, 0)), last);
        break;
    case Qt::Key_Insert:
        // The hook is asked only when one is set. The new empty row takes the current index, so it
        // becomes the current row.
        if (m_allowInsertRow && onBody && (!m_canInsertRow || m_canInsertRow(m_row))) {
            const int at = m_row;
            insertRows(at, 1);
            emit rowInserted(at);
        }
        break;
    case Qt::Key_Delete:
        if (m_allowDeleteRow && onBody && (!m_canDeleteRow || m_canDeleteRow(m_row))) {
            const int at = m_row;
            removeRows(at, 1);
            // Past the row count, modelChanged has already set -1. With a footer, the index of a
            // deleted last body row now names the footer; this moves the current row to the new
            // last body row, or to -1 when no body row is left.
            if (m_row > lastBodyRow())
                m_row = lastBodyRow() >= firstBodyRow() ? lastBodyRow() : -1;
            viewport()->update();
            emit rowDeleted(at);
        }
        break;
    default:
        // Other keys go to the base class and are not accepted here.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void StringGrid::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_popupMenu) {
        // Opens at the global mouse position, without moving the current row.
        m_popupMenu->popup(event->globalPos());
        event->accept();
        return;
    }
    QAbstractScrollArea::contextMenuEvent(event);
}

int StringGrid::designWidth(int shownWidth) const
{
    // Maps through the accumulated ratio, rounded to nearest; at 3:2 a shown 99 gives design 66,
    // and 66 maps back to 99.
    return int(std::llround(double(shownWidth) * double(m_scaleDenominator) / double(m_scaleNumerator)));
}

int StringGrid::shownWidth(int designWidth) const
{
    return int(std::llround(double(designWidth) * double(m_scaleNumerator) / double(m_scaleDenominator)));
}

void StringGrid::scaleBy(int numerator, int denominator)
{
    // The identity ratio and a non-positive denominator are ignored.
    if (numerator == denominator || denominator <= 0)
        return;
    // Multiplies in 64 bits so value * numerator cannot overflow, then truncates toward zero: 64
    // at 5:4 gives 80, 25 gives 31.
    const auto scaled = [=](int value) { return int(qint64(value) * numerator / denominator); };
    m_scaleNumerator *= numerator;
    m_scaleDenominator *= denominator;
    // The accumulated ratio is reduced by its gcd so it stays small over many calls: 5:4 then 4:5
    // gives 20:20, which reduces to 1:1.
    const qint64 common = std::gcd(m_scaleNumerator, m_scaleDenominator);
    m_scaleNumerator /= common;
    m_scaleDenominator /= common;
    for (int& width : m_colWidths)
        width = scaled(width);
    m_defaultColWidth = scaled(m_defaultColWidth);
    // Row heights live in the model, so it scales them with the same truncating function.
    m_model.scaleRowHeights(scaled);
    rowsChanged();
    updateScrollBars();
    requestRepaint();
}

} // namespace platform
