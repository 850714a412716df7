#pragma once
// The fixed colours of the windows in one place: focus colours of the fields, grid headers and
// footers, marked rows, message panels.
#include <QColor>

namespace shared {

// Focus colours: a field's background while it has the focus (white otherwise).
inline const QColor kColorEntryFocus{255, 255, 128};   // line items, measurement sheet, company fields
inline const QColor kColorSkyBlue{166, 202, 240};      // customer block and customer list
inline const QColor kColorBankFocus{128, 255, 255};    // the company's bank fields
inline const QColor kColorRateFocus{245, 213, 175};    // the company's two rate fields
inline const QColor kColorComboEntered{255, 255, 0};   // the company data's combo boxes while entered

// Grids and panels.
inline const QColor kColorHeader{216, 233, 216};       // grid header rows and the tool bar
inline const QColor kColorFooter{212, 208, 200};       // the footer row with the net sum
inline const QColor kColorEditRow{252, 170, 109};      // the row being edited
inline const QColor kColorTextColumn{252, 249, 186};   // the name and text columns of the lists
inline const QColor kColorBlockSum{255, 255, 0};       // block sums of the measurement sheet
inline const QColor kColorMainPosition{0, 0, 255};     // main positions of the measurement sheet
inline const QColor kColorResult{0, 128, 0};           // the measurement row's result
inline const QColor kColorMessagePanel{255, 128, 128}; // the two-line message window
inline const QColor kColorHintPanel{255, 255, 225};    // the help panel of the block sums
inline const QColor kColorTitleBlue{0, 0, 128};        // title bars of the small windows

} // namespace shared
