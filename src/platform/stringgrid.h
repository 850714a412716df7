#pragma once
// A read-only string grid (the role of TMS's TAdvStringGrid): a table of texts addressed by column
// and row, both counted from 0, with fixed header rows at the top, an optional footer row shown
// fixed at the bottom, per-column widths and alignment, per-cell colours and font styles, a float
// format and column sums, a hint, a popup menu, and a current row that may be "none".
//
// The user cannot edit cells: code writes them. The data lives in a GridModel (gridmodel.h), which
// the rules of the windows, the grid text file, previews and exports read without the widget; the
// grid forwards its data calls to it and paints only the visible cells (gridcellpainter.h), so a
// grid of many thousand rows appends, styles and scrolls without cost per cell.
//
// A new grid has 5 columns of 64 pixels, 5 rows of 24 pixels and 1 fixed row, as the VCL's.
//
// Rows and what moves with them. A row owns its cell texts, its cell styles (background colour,
// font colour, font style) and its height. insertRows(), removeRows() and copyRow() move or copy
// all three; setCell() and clearRows() touch texts only. Reads outside the grid give an empty text
// and default styles; writes outside the grid are ignored (so a command acting on "no current row",
// row() == -1, cannot overwrite a row by accident).
//
// Row layout: rows 0 .. fixedRows()-1 are the header (fixed at the top, header colour and font).
// With fixedFooters() == 1 the last row is the footer: painted in the footer colour, directly
// under the last body row while everything fits, otherwise pinned to the bottom edge while the
// body rows scroll. Body rows are firstBodyRow() .. lastBodyRow(). Header and footer cannot become
// current through the mouse or the keyboard; code may set any row current.
//
// The main window's row operations in terms of this grid:
//   EinRow(grid, n):  grid->setRowCount(R + 1); for i = R .. n: grid->copyRow(i + 1, i)
//                     (row R + 1 is outside the grid and reads as empty: the new last row is empty)
//   DelRow(index, g): index <= R - 1: g->removeRows(index, 1)  (rows below move up, with styles);
//                     index == R:     g->setRowCount(R - 1)
//   hinzuRow(index,g):g->insertRows(index, 1); g->copyRow(index + 1, index); g->setRow(index)
//                     (or literally: setRowCount(R + 1), setRow(index), copyRow(i - 1, i) for i = R
//                     down to index + 1 -- same result)
//   "selection off the item rows": setRow(-1); "spare row highlighted": setRow(rowCount() - 1).
//
// Number texts (shared/amounts.h): the float format (default "%.2f", Delphi's Format: "%10f" is
// width 10 with two decimals) writes numbers with the German decimal comma, no thousands separator,
// rounded half away from zero, "0,00" never "-0,00" (setFloat(), formatFloat()). columnSum() reads
// each cell as the measurement block sum does: every full stop removed, then StrToFloat
// with German settings (blanks around, decimal comma, optional sign and exponent); a cell that does
// not read as a number (empty, a text) is skipped. So "1.234,50" counts as 1234,50 and
// "     25,00" (a "%10f" total) as 25.
#include "platform/gridcellpainter.h"
#include "platform/gridmodel.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QPaintDevice;
class QPainter;

namespace platform {

class StringGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    using FontStyleFlag = GridModel::FontStyleFlag;
    using FontStyles = GridModel::FontStyles;
    static constexpr FontStyleFlag Bold = GridModel::Bold;
    static constexpr FontStyleFlag Italic = GridModel::Italic;
    static constexpr FontStyleFlag Underline = GridModel::Underline;
    static constexpr FontStyleFlag StrikeOut = GridModel::StrikeOut;

    explicit StringGrid(QWidget* parent = nullptr);
    ~StringGrid() override;

    // The grid's data.
    GridModel& model() { return m_model; }
    const GridModel& model() const { return m_model; }
    // The grid's look for painting its cells elsewhere (previews, printing).
    GridCellLook cellLook() const;

    // --- size (ColCount, RowCount, FixedRows, FixedFooters) ---
    int colCount() const { return m_model.colCount(); }
    // Growing keeps every text and style; shrinking drops the cells beyond. Negative counts read 0.
    void setColCount(int count);
    int rowCount() const { return m_model.rowCount(); }
    void setRowCount(int count);
    int fixedRows() const { return m_model.fixedRows(); }
    void setFixedRows(int count);                  // default 1
    int fixedFooters() const { return m_model.fixedFooters(); }
    void setFixedFooters(int count);               // 0 (default) or 1: the last row is the footer

    // The footer row's index, or -1 while there is no footer (no fixed footer, or no row for it).
    int footerRow() const;
    int firstBodyRow() const;                      // fixedRows()
    int lastBodyRow() const;                       // before the footer; < firstBodyRow() when none

    // --- cells (Cells[col][row]) ---
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    // Rows[row]: the row's texts, colCount() of them; writing sets columns 0 .. size-1.
    QStringList rowTexts(int row) const;
    void setRowTexts(int row, const QStringList& texts);
    // The text as the grid shows it: the stored text, passed through the display-text handler when
    // one is set (the OnGetDisplText event). Painting and the grid text file use it.
    QString displayCell(int col, int row) const;
    using DisplayTextHandler = GridModel::DisplayTextHandler;
    void setDisplayTextHandler(DisplayTextHandler handler);

    // --- numbers (FloatFormat, Floats, ColumnSum) ---
    QString floatFormat() const { return m_model.floatFormat(); }
    // One Delphi "%[-][width][.decimals]f" conversion with literal text around it, e.g. "%.2f" or
    // "%10f"; any other format is refused (the old one stays) and false is returned.
    bool setFloatFormat(const QString& format);
    QString formatFloat(double value) const;
    void setFloat(int col, int row, double value); // setCell(col, row, formatFloat(value))
    // Sum of column col over rows fromRow .. toRow (clipped to the grid), skipping non-numbers.
    double columnSum(int col, int fromRow, int toRow) const;
    // The number rule of columnSum(), for one text.
    static bool readNumber(const QString& text, double* value);

    // --- styles (Colors, FontColors, FontStyles); an invalid QColor means "the grid's default" ---
    QColor cellColor(int col, int row) const;
    void setCellColor(int col, int row, const QColor& color);
    QColor fontColor(int col, int row) const;
    void setFontColor(int col, int row, const QColor& color);
    FontStyles fontStyle(int col, int row) const;
    void setFontStyle(int col, int row, FontStyles style);
    // Back to default colours and style for every cell of the row.
    void resetRowStyles(int row);

    // --- rows ---
    // Adds one empty row at the end and returns its index.
    int appendRow();
    // Inserts count empty rows (default styles and height) before row at (0 .. rowCount()); the
    // rows from at on move down with their texts, styles and heights.
    void insertRows(int at, int count = 1);
    // Removes count rows from at on (clipped to the grid); the rows below move up.
    void removeRows(int at, int count = 1);
    // Empties the texts of count rows from row from on; styles stay (ClearRows).
    void clearRows(int from, int count = 1);
    // Row to becomes a copy of row from: texts, styles and height. A from outside the grid reads as
    // an empty row with default styles. A to outside the grid is ignored.
    void copyRow(int from, int to);
    // Empties every cell and resets every style; counts, widths and heights stay (Clear).
    void clear();

    // --- current row and column (Row, Col) ---
    // -1 for "no current row": nothing highlighted. setRow() with a row outside the grid sets -1.
    // Setting from code never raises cellSelected. Inserting or removing rows keeps row() as a
    // number (the new row at that place is current); a row() that no longer exists becomes -1.
    int row() const { return m_row; }
    void setRow(int row);
    int col() const { return m_col; }
    void setCol(int col);
    bool rowSelect() const { return m_rowSelect; }
    void setRowSelect(bool on);                    // highlight the whole row (default) or the cell
    // Scrolls the body so that row is visible (header and footer always are).
    void ensureRowVisible(int row);

    // --- layout ---
    int colWidth(int col) const;
    void setColWidth(int col, int width);          // 0 hides the column
    int defaultColWidth() const { return m_defaultColWidth; }
    void setDefaultColWidth(int width);            // for columns added later; default 64
    int defaultRowHeight() const { return m_model.defaultRowHeight(); }
    // Sets the height of every row (per-row heights are dropped) and of rows added later; default 24.
    void setDefaultRowHeight(int height);
    int rowHeight(int row) const;
    void setRowHeight(int row, int height);
    // Horizontal alignment of every cell of the column, header and footer included (GetAlignment).
    Qt::Alignment colAlignment(int col) const;
    void setColAlignment(int col, Qt::Alignment alignment);
    // The column that takes up the width left over when the grid is resized (ColumnSize.Stretch);
    // -1 (default) for none. Stretching changes that column's colWidth().
    int stretchColumn() const { return m_stretchColumn; }
    void setStretchColumn(int col);
    // Cells may hold several lines (CR LF, CR or LF break them); off: only the first line shows.
    bool multiLineCells() const { return m_multiLine; }
    void setMultiLineCells(bool on);

    // --- appearance (cell font: the widget's font) ---
    QColor fixedColor() const { return m_fixedColor; }
    void setFixedColor(const QColor& color);       // header colour
    QFont fixedFont() const { return m_fixedFont; }
    void setFixedFont(const QFont& font);
    QColor footerColor() const { return m_footerColor; }
    void setFooterColor(const QColor& color);
    QFont footerFont() const { return m_footerFont; }
    void setFooterFont(const QFont& font);
    QColor cellBackground() const { return m_cellBackground; }
    void setCellBackground(const QColor& color);   // default white

    // --- behaviour ---
    QString hint() const;
    void setHint(const QString& hint);             // shown as the tooltip (Hint, ShowHint)
    QMenu* popupMenu() const { return m_popupMenu; }
    void setPopupMenu(QMenu* menu);                // shown on a right click; not owned
    // A right click first makes the cell under the mouse current (off by default, as in the VCL:
    // the popup commands then act on the row the user selected before).
    void setRightClickSelect(bool on) { m_rightClickSelect = on; }
    bool rightClickSelect() const { return m_rightClickSelect; }
    // The Insert key inserts an empty row before the current body row, the Delete key deletes the
    // current body row (Navigation.AllowInsertRow / AllowDeleteRow). Off by default. The hooks may
    // refuse (OnCanInsertRow / OnCanDeleteRow), e.g. to keep a spare row.
    void setAllowInsertRow(bool on) { m_allowInsertRow = on; }
    void setAllowDeleteRow(bool on) { m_allowDeleteRow = on; }
    bool allowInsertRow() const { return m_allowInsertRow; }
    bool allowDeleteRow() const { return m_allowDeleteRow; }
    void setCanInsertRow(std::function<bool(int row)> hook) { m_canInsertRow = std::move(hook); }
    void setCanDeleteRow(std::function<bool(int row)> hook) { m_canDeleteRow = std::move(hook); }
    // Reports cell (col, row) as validated: raises cellValidated (OnCellValidate). The grid itself
    // has no in-place editor; whoever changes a cell on the user's behalf calls this.
    void reportValidatedCell(int col, int row);

    // --- printing (read by the grid page preview) ---
    QString printTitle() const { return m_printTitle; }
    // Grows or shrinks column widths and row heights by numerator : denominator, as a window
    // scaled to the screen scales its controls (its fonts are set at the scaled size when made).
    void scaleBy(int numerator, int denominator);
    // A size of the window's design (column widths set in code) as the grid shows it after every
    // scaleBy() so far: fixed widths set later keep their proportion to the scaled fonts.
    int scaledSize(int designSize) const { return int(qint64(designSize) * m_scaleNumerator / m_scaleDenominator); }
    // A column width as the window's design has it, and back, both rounded: the grid text file
    // stores design widths, so that a file saved on one screen opens with readable columns on
    // another, and a width read and written again stays the same number.
    int designWidth(int shownWidth) const;
    int shownWidth(int designWidth) const;

    void setPrintTitle(const QString& title) { m_printTitle = title; }
    bool printLandscape() const { return m_printLandscape; }
    void setPrintLandscape(bool on) { m_printLandscape = on; }
    bool printFitToPage() const { return m_printFitToPage; }
    void setPrintFitToPage(bool on) { m_printFitToPage = on; }

    // --- painting and geometry ---
    // Batch changes without repainting in between (BeginUpdate / EndUpdate); nests.
    void beginUpdate();
    void endUpdate();
    void repaintFooter();
    // The cell under a point of the viewport; false outside the cells.
    bool cellAt(const QPoint& viewportPos, int* col, int* row) const;
    // Where cell (col, row) lies in the viewport now; empty when it is not shown.
    QRect cellRect(int col, int row) const;
    // Paints one cell into rect as the grid shows it (for previews and printing): background, grid
    // line, text in its font, colour and alignment. selected paints it highlighted.
    void paintCell(QPainter& painter, const QRect& rect, int col, int row, bool selected = false) const;

signals:
    // The user made a cell current with the mouse or the keyboard (OnSelectCell / OnClickCell).
    void cellSelected(int col, int row);
    void cellDoubleClicked(int col, int row);
    void cellValidated(int col, int row);
    // The Insert or Delete key inserted or deleted a row.
    void rowInserted(int row);
    void rowDeleted(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void modelChanged(GridModel::Change change);
    void rowsChanged();                    // row count or heights changed
    void requestRepaint();
    void updateScrollBars();
    void applyStretch();
    int totalWidth() const;
    int colLeft(int col) const;            // content x of the column's left edge
    int headerHeight() const;
    int footerHeight() const;
    int bodyHeight() const;                // sum of body row heights
    int bodyTop(int row) const;            // content y of a body row within the body
    int bodyRowAt(int y) const;            // body row at content y within the body, or -1
    int footerTop() const;                 // viewport y of the footer
    int bodyViewportHeight() const;
    int colAt(int viewportX) const;
    void userSelect(int col, int row);
    void moveCurrent(int rowDelta, int colDelta, bool page = false);

    GridModel m_model;
    std::vector<int> m_colWidths;
    std::vector<Qt::Alignment> m_colAlignments;
    int m_defaultColWidth = 64;
    int m_stretchColumn = -1;
    bool m_multiLine = false;
    int m_row = -1;
    int m_col = 0;
    bool m_rowSelect = true;

    QColor m_fixedColor = QColor(240, 240, 240);
    QFont m_fixedFont;
    QColor m_footerColor = QColor(240, 240, 240);
    QFont m_footerFont;
    QColor m_cellBackground = Qt::white;
    QColor m_gridLineColor = QColor(192, 192, 192);

    QPointer<QMenu> m_popupMenu;
    bool m_rightClickSelect = false;
    bool m_allowInsertRow = false;
    bool m_allowDeleteRow = false;
    std::function<bool(int)> m_canInsertRow;
    std::function<bool(int)> m_canDeleteRow;

    QString m_printTitle;
    bool m_printLandscape = false;
    bool m_printFitToPage = false;

    qint64 m_scaleNumerator = 1;           // every scaleBy() so far
    qint64 m_scaleDenominator = 1;
    int m_updateDepth = 0;
    bool m_repaintPending = false;
};

} // namespace platform
