#pragma once
// Rules of the measurement sheet that need no window: the row result from the five number fields,
// when a field event recomputes it, "als - Betrag", the row kinds and the block sum.
#include <QString>
#include <optional>

namespace platform {
class GridModel;
}

namespace workbench {

// Columns of aufmass_grid.
namespace aufmass {
inline constexpr int kColCount = 12;
inline constexpr int kColPos = 0;
inline constexpr int kColBauteil = 1;
inline constexpr int kColOrt = 2;
inline constexpr int kColLang = 3;
inline constexpr int kColBreit = 4;
inline constexpr int kColHohe = 5;
inline constexpr int kColEinheit = 6;
inline constexpr int kColFak1 = 7;
inline constexpr int kColFak2 = 8;
inline constexpr int kColMarker = 9;   // "x" on a block-total row, written white
inline constexpr int kColGesamt = 10;
inline constexpr int kColEinheit2 = 11;
} // namespace aufmass

// The row result from length, width, height and the two factors. The cases are applied in this
// order and the last one that holds wins:
//   L = 0: B*H*F1*F2;  B = 0: L*H*F1*F2;  H = 0: L*B*F1*F2;  H = 0 and B = 0: L*F1*F2;
//   L, B, H all > 0: L*B*H*F1*F2.
// nullopt when none holds (a negative dimension while none is zero): the result stays as it was.
std::optional<double> aufmassRowResult(double lang, double breit, double hohe, double fak1, double fak2);

// The five number fields and the events on them that may recompute the row result.
enum class AufmassField { Lang, Breit, Hohe, Fak1, Fak2 };
enum class AufmassEvent { Change, Exit, ValueCheck };

struct AufmassTrigger {
    bool factorsToOne = false; // both factors become "1,0" first
    bool recompute = false;
};

// What an event of a field does, given the field's text at that moment:
//   leaving Länge, Breite or Höhe: factors to 1,0 and recompute;
//   a change of Länge, Breite or Höhe: factors to 1,0; recompute when the text sorts after "0";
//   a change of a factor: recompute when its text sorts after "0";
//   leaving a factor: recompute;
//   the value check of Breite: recompute. (Other fields have no value check.)
AufmassTrigger aufmassTrigger(AufmassField field, AufmassEvent event, const QString& text);

// Plain character order: an empty text, "0" and texts beginning with a sign or a comma do not
// sort after "0"; "0,00" and "3" do.
bool sortsAfterZero(const QString& text);

// "als - Betrag": the result negated and written "%10f"; nullopt for "0,00" and the empty text
// (nothing to do). Raises platform::ConversionError for a text that is no number.
std::optional<QString> negatedResult(const QString& resultText);

// A row number held in a label caption; raises platform::ConversionError for a text that is no
// whole number (the empty text too).
int rowNumberFromText(const QString& text);
// The caption of such a label after delta rows were inserted (delta > 0) or one was deleted
// (delta == -1) at row at: a row below moves with its row, the deleted row itself is gone (empty
// caption), a row above and a caption that is no row number stay as they are.
QString shiftedRowNumber(const QString& text, int at, int delta);

// Row kinds of the sheet, judged from the cell texts alone.
// Every cell of columns fromCol .. toCol of the row is empty / holds text.
bool cellsAllEmpty(const platform::GridModel& grid, int row, int fromCol, int toCol);
bool cellsAllFilled(const platform::GridModel& grid, int row, int fromCol, int toCol);
bool isEmptyRow(const platform::GridModel& grid, int row);            // all twelve cells empty
bool isMainPositionRow(const platform::GridModel& grid, int row);     // columns 3 .. 8 empty
bool isBlockTotalRow(const platform::GridModel& grid, int row);       // column 9 is "x"

// The sum of column "Gesamt" over rows first .. last (none when last < first; rows outside the
// grid count as empty). Full stops are removed, blanks around the number allowed; a cell that
// does not read as a number is skipped.
double aufmassBlockSum(const platform::GridModel& grid, int first, int last);

} // namespace workbench
