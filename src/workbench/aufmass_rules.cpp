/*
 * Rules of the Aufmass grid that work on values and texts rather than widgets. They compute a
 * row's result from its dimensions and factors and decide which field events trigger
 * recalculation. They also negate and renumber cell texts and test rows by which cells are empty
 * or marked. The row tests read cells through platform::GridModel using the aufmass column
 * constants, and aufmassBlockSum adds the Gesamt column over a row range.
 */
#include "workbench/aufmass_rules.h"

#include "platform/errors.h"
#include "platform/gridmodel.h"
#include "shared/amounts.h"

#include <algorithm>

namespace workbench {

std::optional<double> aufmassRowResult(double lang, double breit, double hohe, double fak1, double fak2)
{
    // The checks run in order and later ones overwrite earlier ones. For lang 2, breit 0, hohe 0
    // and factors 1, the result is 0 after breit, 0 after hohe, then 2 from the last zero rule.
    // When no dimension is zero and one is negative, no rule matches and the result is nullopt.
    std::optional<double> result;
    if (lang == 0)
        result = breit * hohe * fak1 * fak2;
    if (breit == 0)
        result = lang * hohe * fak1 * fak2;
    if (hohe == 0)
        result = lang * breit * fak1 * fak2;
    if (hohe == 0 && breit == 0)
        result = lang * fak1 * fak2;
    if (lang > 0 && breit > 0 && hohe > 0)
        result = lang * breit * hohe * fak1 * fak2;
    return result;
}

// Compares strings, not numbers: "5" and "0,5" sort after "0", while "", "0" and "-1" do not.
bool sortsAfterZero(const QString& text) { return text > QLatin1String("0"); }

AufmassTrigger aufmassTrigger(AufmassField field, AufmassEvent event, const QString& text)
{
    const bool dimension = field == AufmassField::Lang || field == AufmassField::Breit || field == AufmassField::Hohe;
    switch (event) {
    case AufmassEvent::Exit:
        return {dimension, true};
    case AufmassEvent::Change:
        return {dimension, sortsAfterZero(text)};
    case AufmassEvent::ValueCheck:
        // A value check never recalculates a dimension; only its second flag is set, and only for
        // Breit.
        return {false, field == AufmassField::Breit};
    }
    return {};
}

std::optional<QString> negatedResult(const QString& resultText)
{
    // Empty cells and the empty-amount text have nothing to negate. Any other text must read as a
    // StrToFloat number, or parseNumber throws.
    if (resultText.isEmpty() || resultText == shared::kEmptyAmount)
        return std::nullopt;
    return shared::formatFixed(-shared::parseNumber(resultText), 10);
}

int rowNumberFromText(const QString& text)
{
    return shared::parseWholeNumber(text);
}

QString shiftedRowNumber(const QString& text, int at, int delta)
{
    bool ok = false;
    const int row = text.toInt(&ok);
    // Non-numeric texts and row numbers before at stay unchanged. With at 3 and delta -1, "2"
    // stays, "3" becomes empty and "5" becomes "4".
    if (!ok || row < at)
        return text;
    if (delta < 0 && row == at)
        return QString();
    return QString::number(row + delta);
}

bool cellsAllEmpty(const platform::GridModel& grid, int row, int fromCol, int toCol)
{
    for (int col = fromCol; col <= toCol; ++col)
        if (!grid.cellView(col, row).isEmpty())
            return false;
    return true;
}

bool cellsAllFilled(const platform::GridModel& grid, int row, int fromCol, int toCol)
{
    for (int col = fromCol; col <= toCol; ++col)
        if (grid.cellView(col, row).isEmpty())
            return false;
    return true;
}

bool isEmptyRow(const platform::GridModel& grid, int row)
{
    return cellsAllEmpty(grid, row, 0, aufmass::kColCount - 1);
}

bool isMainPositionRow(const platform::GridModel& grid, int row)
{
    return cellsAllEmpty(grid, row, aufmass::kColLang, aufmass::kColFak2);
}

bool isBlockTotalRow(const platform::GridModel& grid, int row)
{
    return grid.cellView(aufmass::kColMarker, row) == QLatin1String("x");
}

double aufmassBlockSum(const platform::GridModel& grid, int first, int last)
{
    double sum = 0;
    first = std::max(first, 0);
    // The range is clamped to the grid, so first below zero or last past the end are accepted.
    // Cells that readNumber rejects add nothing.
    last = std::min(last, grid.rowCount() - 1);
    for (int row = first; row <= last; ++row) {
        double value = 0;
        if (platform::GridModel::readNumber(grid.cell(aufmass::kColGesamt, row), &value))
            sum += value;
    }
    return sum;
}

} // namespace workbench
