#pragma once
// Texts of BIFF5/7 workbooks: 8-bit characters in the workbook's Windows code page (CODEPAGE
// record). Unknown code pages read as Windows-1252.
#include <QString>
#include <QStringDecoder>

namespace platform::xls {

class CodePageDecoder {
public:
    explicit CodePageDecoder(int codePage = 1252);
    QString decode(const char* bytes, qsizetype size);
    int codePage() const { return m_codePage; }

private:
    int m_codePage;
    bool m_cp1252 = true;
    QStringDecoder m_decoder;
};

} // namespace platform::xls
