#pragma once
// The data of a string grid, without any widget: rows of cell texts with their styles and heights,
// the header and footer rows, the float format and column sums. The grid widget (stringgrid.h)
// shows a model; the rules of the windows, the grid text file, the previews, printing and the
// exports read it.
//
// A row owns its cell texts, its cell styles (background colour, font colour, font style) and its
// height. insertRows(), removeRows() and copyRow() move or copy all three; setCell() and
// clearRows() touch texts only. Reads outside the grid give an empty text and default styles;
// writes outside the grid are ignored.
//
// Rows 0 .. fixedRows()-1 are the header; with fixedFooters() == 1 the last row is the footer; the
// body rows lie between (firstBodyRow() .. lastBodyRow()).
//
// Number texts (shared/amounts.h): the float format (default "%.2f", Delphi's Format: "%10f" is
// width 10 with two decimals) writes numbers with the German decimal comma, no thousands separator,
// rounded half away from zero, "0,00" never "-0,00". columnSum() reads each cell as the
// measurement block sum does: every full stop removed, then StrToFloat with German settings; a
// cell that does not read as a number (empty, a text) is skipped. Amount texts ("     25,00",
// "1.234,50") are added exactly in decimal, and the sum of every column that has been asked for
// once is kept up to date as cells and rows change, so the footer sum of a long grid costs the same
// as that of a short one.
#include "shared/decimalnumber.h"

#include <QColor>
#include <QFlags>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class GridModel {
public:
    enum FontStyleFlag { Bold = 0x1, Italic = 0x2, Underline = 0x4, StrikeOut = 0x8 };
    Q_DECLARE_FLAGS(FontStyles, FontStyleFlag)

    // What a change touched: the texts or styles of cells, or the rows (count, heights, order).
    enum class Change { Cells, Rows };
    using ChangeListener = std::function<void(Change)>;
    using DisplayTextHandler = std::function<QString(int col, int row, const QString& stored)>;

    GridModel();
    ~GridModel();
    GridModel(const GridModel&) = delete;
    GridModel& operator=(const GridModel&) = delete;

    // Told after every change (the widget repaints).
    void setChangeListener(ChangeListener listener) { m_listener = std::move(listener); }

    // --- size ---
    int colCount() const { return m_colCount; }
    void setColCount(int count);                   // growing keeps everything; shrinking drops cells
    int rowCount() const { return int(m_rows.size()); }
    void setRowCount(int count);
    int fixedRows() const { return m_fixedRows; }
    void setFixedRows(int count);
    int fixedFooters() const { return m_fixedFooters; }
    void setFixedFooters(int count);               // 0 or 1
    int footerRow() const;                         // -1 while there is no footer
    int firstBodyRow() const;
    int lastBodyRow() const;
    bool validCell(int col, int row) const;

    // --- cells ---
    QString cell(int col, int row) const;
    // The text without a copy; valid until the row changes.
    QStringView cellView(int col, int row) const;
    void setCell(int col, int row, QStringView text);
    void setCell(int col, int row, const QString& text) { setCell(col, row, QStringView(text)); }
    bool hasDisplayTextHandler() const { return bool(m_displayText); }
    // Gives back the room rows keep for texts appended column by column (after a long read).
    void squeeze();
    QStringList rowTexts(int row) const;
    void setRowTexts(int row, const QStringList& texts);
    // Whether any cell of the row has a text.
    bool rowHasTexts(int row) const;
    // The texts of a row in place, valid until the row changes: one after the other, column c's
    // ending at ends[c], for count columns (the ones after them are empty).
    struct PackedTexts {
        QStringView texts;
        const quint32* ends = nullptr;
        int count = 0;
    };
    PackedTexts packedTexts(int row) const;
    // Replaces the texts of a whole row at once (a file read row by row): texts holds them one
    // after the other, column c's ending at ends[c] (the columns after them empty). For a row
    // without texts the same as setCell() column after column, in one step.
    void setRowTexts(int row, QString texts, const quint32* ends, int count);
    // Rows for the whole grid filled apart from it, from any threads (each row by one of them),
    // and then taken by the grid in one step: see takeFreshRows().
    class FreshRows;
    // The grid becomes the fresh rows: as if it was cleared, given their row count and each fresh
    // row set with setRowTexts(); the rows kept keep their heights. False, and nothing changes,
    // when the column counts differ.
    bool takeFreshRows(FreshRows&& fresh);
    // Counts every change of a text or of the number of rows or columns (a text set to the text it
    // already has changes nothing; styles and heights do not count): the same number, the same
    // texts as when it was read.
    quint64 textRevision() const { return m_textRevision; }
    QString displayCell(int col, int row) const;
    void setDisplayTextHandler(DisplayTextHandler handler);

    // --- numbers ---
    QString floatFormat() const { return m_floatFormat; }
    bool setFloatFormat(const QString& format);
    QString formatFloat(double value) const;
    void setFloat(int col, int row, double value);
    double columnSum(int col, int fromRow, int toRow) const;
    // The same sum exactly, as a decimal number.
    shared::DecimalNumber columnTotal(int col, int fromRow, int toRow) const;
    // Stops keeping the column sums up to date until they are next asked for (then they are added
    // up afresh): before many rows are filled at once.
    void forgetColumnSums();
    static bool readNumber(const QString& text, double* value);

    // --- styles (an invalid QColor means "the grid's default") ---
    QColor cellColor(int col, int row) const;
    void setCellColor(int col, int row, const QColor& color);
    QColor fontColor(int col, int row) const;
    void setFontColor(int col, int row, const QColor& color);
    FontStyles fontStyle(int col, int row) const;
    void setFontStyle(int col, int row, FontStyles style);
    void resetRowStyles(int row);

    // --- rows ---
    int appendRow();
    void insertRows(int at, int count = 1);
    void removeRows(int at, int count = 1);
    void clearRows(int from, int count = 1);
    void copyRow(int from, int to);
    void clear();

    // --- row heights (0 in a row: the default height) ---
    int defaultRowHeight() const { return m_defaultRowHeight; }
    void setDefaultRowHeight(int height);          // drops every row's own height
    int rowHeight(int row) const;
    void setRowHeight(int row, int height);
    bool hasOwnRowHeights() const { return m_customHeights > 0; }
    // Multiplies every row's own height and the default height by numerator / denominator.
    void scaleRowHeights(const std::function<int(int)>& scaled);

private:
    struct CellStyle {
        QRgb background = 0;
        QRgb fontColor = 0;
        quint8 flags = 0; // FontStyles in the low 4 bits, kHasBackground, kHasFontColor
    };
    // Where each column's text ends in a row. Up to kInline columns (every grid of the program)
    // they are kept in the row itself, so that looking at a row's cells touches no other memory
    // than its texts, and an empty cell is seen without those.
    class ColumnEnds {
    public:
        ColumnEnds() = default;
        ColumnEnds(const ColumnEnds& other) { assign(other.data(), other.size()); }
        ColumnEnds(ColumnEnds&& other) noexcept { *this = std::move(other); }
        ColumnEnds& operator=(const ColumnEnds& other)
        {
            if (this != &other)
                assign(other.data(), other.size());
            return *this;
        }
        ColumnEnds& operator=(ColumnEnds&& other) noexcept;

        size_t size() const { return m_size; }
        bool empty() const { return m_size == 0; }
        const quint32* data() const { return m_heap ? m_heap.get() : m_inline; }
        quint32 operator[](size_t i) const { return data()[i]; }
        quint32& operator[](size_t i) { return (m_heap ? m_heap.get() : m_inline)[i]; }
        quint32 back() const { return data()[m_size - 1]; }
        // New entries take value.
        void resize(size_t size, quint32 value = 0);
        void assign(const quint32* from, size_t size);
        void clear()
        {
            if (m_heap)
                m_heap.reset();
            m_size = 0;
            m_capacity = kInline;
        }

    private:
        static constexpr size_t kInline = 12;
        quint32 m_inline[kInline] = {};
        std::unique_ptr<quint32[]> m_heap; // beyond kInline columns
        quint32 m_size = 0;
        quint32 m_capacity = kInline;
    };

    // A row keeps its texts one after the other in one string (one allocation per row, not per
    // cell): ends[c] is where column c's text ends. ends has entries up to the last column written;
    // the columns after it are empty.
    struct RowData {
        QString packed;
        ColumnEnds ends;
        std::vector<CellStyle> styles;  // at most colCount() entries; missing ones are default
        int height = 0;                 // 0: default row height

        QStringView text(int col) const;
        void setText(int col, QStringView text);
        void truncate(int colCount);
        // The row's texts replaced as setRowTexts() replaces them, in a grid of colCount columns.
        void assignTexts(QString texts, const quint32* ends, int count, int colCount);
    };
    // The exact running sum of a column in billionths, valid once asked for; cells that are not
    // plain amount texts (exponents, more than nine decimals) are counted and make the column fall
    // back to adding in order.
    struct ColumnTotal {
        bool valid = false;
        __int128 exact = 0;
        int inexact = 0;
    };

    const CellStyle* styleAt(int col, int row) const;
    CellStyle* styleFor(int col, int row);
    void changed(Change change);
    static void addToTotal(ColumnTotal& total, QStringView text, int sign);
    void account(int col, QStringView text, int sign);
    void accountRows(int from, int end, int sign);
    shared::DecimalNumber sumInOrder(int col, int fromRow, int toRow) const;

    std::vector<RowData> m_rows;
    int m_colCount = 5;
    int m_fixedRows = 1;
    int m_fixedFooters = 0;
    int m_defaultRowHeight = 24;
    int m_customHeights = 0;
    QString m_floatFormat = QStringLiteral("%.2f");
    DisplayTextHandler m_displayText;
    ChangeListener m_listener;
    mutable std::vector<ColumnTotal> m_totals;
    quint64 m_textRevision = 0;
};

class GridModel::FreshRows {
public:
    FreshRows(int rowCount, int colCount);
    // The texts of a row, as setRowTexts() sets them on the grid.
    void setRowTexts(int row, QString texts, const quint32* ends, int count);

private:
    friend class GridModel;
    std::vector<RowData> m_rows;
    int m_colCount;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(GridModel::FontStyles)

} // namespace platform
