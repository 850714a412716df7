#pragma once
// Rules of the line items on the page "Rechnung": the line total, when it is computed, what
// leaving the unit-price field does in each entry mode, and the row operations that every grid of
// the main window uses. The page's handlers (r_rech_rechnung.cpp) only wire these to controls.
#include <QString>
#include <optional>

namespace platform {
class GridModel;
class StringGrid;
}

namespace workbench {

// Quantity x unit price, both read as typed amounts ("1.250,00"), exact and rounded to the cent
// half away from zero, written "%10f" ("     25,00"; 2,5 x 12,33 gives "     30,83"). nullopt
// while either text is no amount (incomplete typing such as "1." or "-").
std::optional<QString> lineTotal(const QString& quantity, const QString& unitPrice);

// A change of quantity or unit price recomputes the total while the unit-price text sorts after
// "0,00" in plain character order: "12,50" does, "0,00", "", "-5,00" and ",5" do not.
bool lineTotalTriggered(const QString& unitPrice);

// The entry mode lives only in the state of the two "Eintrag übernehmen" buttons: btn_eintrag on
// means insert, btn_eintrag_save on means edit.
enum class EntryMode { Normal, Insert, Edit };
EntryMode entryMode(bool insertButtonOn, bool saveButtonOn);

// What leaving the unit-price field does: nothing while the total reads exactly "0,00" or in
// insert mode, recompute the total in edit mode, append the line in normal mode.
enum class PriceExit { Nothing, Recompute, Append };
PriceExit priceExitAction(const QString& totalText, EntryMode mode);

// --- grids with a header row 0 and the footer as their last row ---

// The item rows are 1 .. rowCount - 2; header, footer and "no row" (-1) are none.
bool isItemRow(const platform::GridModel& grid, int row);

// Whether the columns that carry a line (0, 1, 2, 4, 5) of a row are all empty.
bool lineColumnsEmpty(const platform::GridModel& grid, int row);

// The sum of column col over the item rows, in the grid's float format ("%.2f"); cells that do
// not read as numbers count as zero.
QString itemColumnSum(const platform::GridModel& grid, int col);

// --- row operations (rows outside the grid read as empty) ---

// Adds one row at the end. When n is at least the index of the new last row, the rows from there
// up to n take the contents of the row below, so with n = the former row count the new last row
// is empty. Every append calls it with the former row count.
void einRow(platform::StringGrid& grid, int n);

// Rows index .. R - 1 take the contents of the row below, then the row count drops by one; with
// index >= R the last row is simply removed. A negative index changes nothing (it would shift the
// header away).
void delRow(int index, platform::StringGrid& grid);

// Adds a row at the end, makes row index current and moves the rows from index on down by one,
// so that rows index and index + 1 hold the same contents; the caller empties row index. A
// negative index changes nothing (it would empty the header).
void hinzuRow(int index, platform::StringGrid& grid);

} // namespace workbench
