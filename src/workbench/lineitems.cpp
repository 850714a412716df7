/*
 * Computes the line total from typed texts, picks what leaving the unit-price field does from the
 * two button states, and shifts rows of grids whose row 0 is the header and whose last row is the
 * footer. entryMode's result is what priceExitAction expects as its mode.
 */
#include "workbench/lineitems.h"

#include "platform/stringgrid.h"
#include "shared/amounts.h"

namespace workbench {

std::optional<QString> lineTotal(const QString& quantity, const QString& unitPrice)
{
    const auto q = shared::readTypedAmount(quantity);
    const auto p = shared::readTypedAmount(unitPrice);
    if (!q || !p)
        return std::nullopt;
    // The width 10 pads the total on the left, so totals line up in the grid column.
    return shared::formatFixed(shared::lineAmount(*q, *p), 10);
}

bool lineTotalTriggered(const QString& unitPrice) { return shared::amountShown(unitPrice); }

EntryMode entryMode(bool insertButtonOn, bool saveButtonOn)
{
    if (saveButtonOn)
        return EntryMode::Edit;
    if (insertButtonOn)
        return EntryMode::Insert;
    return EntryMode::Normal;
}

PriceExit priceExitAction(const QString& totalText, EntryMode mode)
{
    if (totalText == shared::kEmptyAmount)
        return PriceExit::Nothing;
    switch (mode) {
    case EntryMode::Edit: return PriceExit::Recompute;
    case EntryMode::Insert: return PriceExit::Nothing;
    case EntryMode::Normal: break;
    }
    // Normal breaks out of the switch and ends here.
    return PriceExit::Append;
}

// With 5 rows the item rows are 1 to 3. With only header and footer (2 rows) no row passes,
// because 1 <= 0 fails.
bool isItemRow(const platform::GridModel& grid, int row) { return row >= 1 && row <= grid.rowCount() - 2; }

bool lineColumnsEmpty(const platform::GridModel& grid, int row)
{
    for (const int col : {0, 1, 2, 4, 5}) {
        if (!grid.cell(col, row).isEmpty())
            return false;
    }
    return true;
}

QString itemColumnSum(const platform::GridModel& grid, int col)
{
    // The grid keeps its column sums up to date: the same at 50,000 rows as at 10.
    return shared::formatFixed(grid.columnTotal(col, 1, grid.rowCount() - 2));
}

void einRow(platform::StringGrid& grid, int n)
{
    const int last = grid.rowCount();
    grid.setRowCount(last + 1);
    // Example: 3 rows and n = 3. The count becomes 4, and the loop runs once, copying row 4, which
    // lies outside the grid and reads as empty, into row 3.
    for (int i = last; i <= n && i < grid.rowCount(); ++i)
        grid.copyRow(i + 1, i);
}

void delRow(int index, platform::StringGrid& grid)
{
    if (index < 0)
        return;
    const int rows = grid.rowCount();
    // Example: 5 rows and index 2 removes row 2, while index 7 removes the last row, row 4.
    if (index <= rows - 1)
        grid.removeRows(index, 1);
    else
        grid.setRowCount(rows - 1);
}

void hinzuRow(int index, platform::StringGrid& grid)
{
    if (index < 0)
        return;
    const int rows = grid.rowCount();
    if (index >= rows) {
        grid.setRowCount(rows + 1);
        grid.setRow(index);
        return;
    }
    // The inserted row and the row pushed below it then hold the same texts until the caller
    // empties row index.
    grid.insertRows(index, 1);
    grid.copyRow(index + 1, index);
    grid.setRow(index);
}

} // namespace workbench
