#pragma once
// The reasons why an .xls file is refused, each with its German message.
#include "platform/errors.h"

namespace platform::xls {

class XlsError : public KontavoError {
public:
    enum Kind {
        NotXls,        // no compound file at all
        Xlsx,          // a zip container: the newer Excel format
        Damaged,       // structures point outside the file or contradict each other
        ChainLoop,     // a sector chain runs in a circle
        TooLarge,      // a size beyond what the file or the format can hold
        Encrypted,     // protected by a password
        OldVersion,    // before Excel 5 (BIFF2 to BIFF4)
        NoWorkbook,    // a compound file without a workbook stream
        TooManyCells,  // more cells than the program shows
        TooManySheets, // more sheets than the program shows
        FileTooLarge,  // larger than any workbook the program reads
        NotAFile,      // a folder, a device or a pipe
        PictureTooLarge,  // a picture stored larger than the program decodes
        PicturesTooLarge, // pictures that together need more memory than a workbook may take
    };
    explicit XlsError(Kind kind);
    // The same reason, said for a file: "Die Datei "x.xls" kann nicht gelesen werden: ..."
    XlsError(Kind kind, const QString& fileName);
    Kind kind() const { return m_kind; }

    static QString reason(Kind kind);

private:
    Kind m_kind;
};

} // namespace platform::xls
