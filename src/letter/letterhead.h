#pragma once
// The company letter head of the letter window's editors: A4 page set-up with the letter's
// margins, the standard logo in the header and the company's data as a table in the footer.
#include <QString>

namespace platform {
class RichTextEditor;
}

// The company values of the footer table, as the company data window holds them.
struct CompanyFooter {
    QString bank, blz, kto, inhkto;
    QString steuer, handel, inh;
    QString email, web, ust;
};

// Column widths of the footer table in centimetres.
constexpr double kFooterColumnsCm[5] = {2, 5, 2.2, 4, 6};

// Empties the editor and builds the letter head into it. closingMode chooses the closing invoice's
// "Ust.Idnr.:" over the letter's "Ust.IdNr.:". The logo is loaded from logoFile; when it cannot
// be loaded, FileOpenError is raised after the page set-up and nothing further is built.
// The insertion point ends in the body.
void buildLetterHead(platform::RichTextEditor& editor, const CompanyFooter& company, bool closingMode,
                     const QString& logoFile);

// The cell texts of the footer table, row by row.
QStringList footerCellTexts(const CompanyFooter& company, bool closingMode);
