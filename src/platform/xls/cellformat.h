#pragma once
// The text a spreadsheet shows for a cell: numbers through their number format with German
// settings (decimal comma, thousands point), dates and times from their serial number, booleans as
// "WAHR" / "FALSCH", errors by their code.
//
// The number formats understood: "General", digit patterns with decimals and a thousands
// separator ("0", "0.00", "#,##0.00"), percentages, the scientific form, literal text around the
// number (quoted, escaped or plain, "[Red]" and the like dropped), a second section for negative
// numbers, and date/time formats (any of y, m, d, h, s): shown as "dd.MM.yyyy", "hh:mm" or
// "hh:mm:ss", or both.
#include "platform/xls/workbook.h"

#include <QString>

namespace platform::xls {

QString displayText(const Cell& cell, const CellFormat& format, bool date1904);
QString formatNumber(double value, const QString& numberFormat, bool date1904);

} // namespace platform::xls
