#pragma once
// The grid text file: the format in which the main window's grids are stored in the
// invoice file set (".srd", ".sdd", ".sad", ".szd"). cp1252, CR LF after every line:
//
//   C,R                       size line: column count, row count
//   cw <col>,<width>          one width line per column, 0 .. C-1, in pixels of the window's
//                             design: the grid's scaling to the screen is taken out when written
//                             and put in when read, so a file opens alike on every screen
//   <col>,<row>,<text>        one line per cell whose display text is not empty, rows 0 .. R-1,
//                             columns 0 .. C-1 within a row; only the first two commas separate
//
// A text that contains a carriage return or a line feed is written with every CR as a tab and
// every LF as a backspace; any other text is written unchanged. (A line feed alone escapes too:
// written as it is it would break the file line, and a file read back must write back the same.)
//
// That form does not bring every text back: a tab beside a line break would come back as a CR, a
// CR without an LF as a tab, a backspace as an LF, and a CR in a grid without multi-line cells
// would cut the text there. A text that would not come back exactly into the grid it is written
// from goes into a marked cell line instead:
//
//   +<col>,<row>,<text>       the text with every backspace as backspace "b", every CR as
//                             backspace "r" and every LF as backspace "n"
//
// and is read back as it was written, whatever the grid (a backspace before any other character,
// or at the end, stands for itself). The program never wrote a sign before a column, and the
// reader has always read "+1" as 1, so files written before read exactly as they always did.
//
// Reading: the first line, when not empty, sets the column count and then the row count; a grid
// left without columns or rows fails with "File contains no data or corrupt file <name>" (the
// counts already set stay). Then, to the end of the file: a line beginning with "cw" sets the
// width of the column it names; any other line is a cell line. Fields are taken from the front:
// the column is the text before the first comma, the row the text between the first and the second
// comma, the cell text the rest; a missing comma leaves that field, and the ones before the text,
// empty and the rest of the line is the text (so a line without a comma, or an empty line, is the
// text of cell (0, 0)). A width line without a comma reads likewise: column 0, and the width taken
// from the text after "cw". Lines naming a column or row outside the grid are ignored. Numbers read
// like Pascal's Val: leading blanks, an optional sign, the leading digits ("" and "x" read 0; "12a"
// reads 12). A text with a backspace is restored (tab to CR, backspace to LF); a grid without
// multi-line cells keeps only the part before the first CR. A marked line's text is restored as
// above and kept whole. Cells the file does not name keep
// their texts. Lines end at CR LF, LF or a lone CR.
//
// Beyond the format itself: a size line asking for more than kMaxGridTextColumns columns or
// kMaxGridTextRows rows (a corrupt or foreign file) fails with the same "File contains no data or
// corrupt file" error before the grid is changed, rather than exhausting memory. The program's
// grids have at most 12 columns; the column limit keeps what one short cell line can cost (a row
// holds a slot for every column up to the one named) to 1.5 kilobytes, and writing back what a
// tiny file declared to a bounded number of cells. A width above
// kMaxGridTextColumnWidth pixels is read as that width, so that the grid's widths still add up.
//
// A file is read whole and its lines are taken apart in parts side by side, on as many threads as
// the machine has (the files of grids read together too); the grid then takes what they found in
// file order, which gives the same grid as reading line after line. During a long read the window stays responsive: pending
// events (but not user input, so no second command can start on the half-read grid) are
// processed about every 50 ms.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <vector>

namespace platform {
class StringGrid;
}

namespace workbench {

// The whole file for the grid. A character outside cp1252 is written as '?'; the first such
// character (a surrogate pair whole) is put into *unencodable, which stays empty when there is none.
QByteArray gridTextBytes(const platform::StringGrid& grid, QString* unencodable = nullptr);

// Writes the whole grid through the safe file writer. Fails with GridFileError (CannotCreate)
// when the file cannot be created, with InOutError when writing fails; a failed write leaves an
// existing file as it was.
void WriteGridText(const platform::StringGrid& grid, const QString& path);

// The shape a window's grid keeps whatever a file declares: exactly its columns, at least its
// header and one more row. Zero columns: the file decides.
struct GridShape {
    int columns = 0;
    int minRows = 0;
};

// Reads the file into the grid. Fails with GridFileError (CannotOpen: grid unchanged, also for
// anything but a regular file and for a file above the read limit, with the reason; NoData: see
// above, and a size line that does not fit the shape to keep, grid unchanged) and InOutError (a
// read error; the grid unchanged, as the file is read whole before the grid changes).
void ReadGridText(platform::StringGrid& grid, const QString& path);
void ReadGridText(platform::StringGrid& grid, const QString& path, GridShape keep);

// Several grids read together (their files taken apart side by side), each in turn as
// ReadGridText() reads it, emptied first where asked. When any file cannot be opened or read, or
// its size line is refused, fails as ReadGridText() does with the first such file, before any of
// the grids changes.
struct GridRead {
    platform::StringGrid* grid = nullptr;
    QString path;
    GridShape keep;
    bool clearFirst = false;
};
void ReadGridTexts(const std::vector<GridRead>& reads);

constexpr int kMaxGridTextColumns = 64;
constexpr int kMaxGridTextRows = 1000000;
constexpr int kMaxGridTextColumnWidth = 100000;

namespace gridtext {
// The escape of a cell text for its file line, and its restore when read.
QString escape(const QString& text);
QString restore(const QString& text, bool multiLineCells);
// Whether text goes into a marked cell line: escape() and restore() would not bring it back
// exactly into a grid with or without multi-line cells.
bool needsMarkedLine(QStringView text, bool multiLineCells);
// The same, told which of CR, LF, tab and backspace the text holds.
constexpr bool needsMarkedLine(bool cr, bool lf, bool tab, bool backspace, bool multiLineCells)
{
    return backspace || ((cr || lf) && (!lf || tab || (cr && !multiLineCells)));
}
// The text of a marked cell line, and back.
QString escapeMarked(QStringView text);
QString restoreMarked(QStringView text);
// A number field as the reader reads it.
int readInt(QStringView field);
int readInt(QByteArrayView field);
// Takes the field before the first comma off the front of *rest and reads it as readInt();
// without a comma the field is empty (0) and *rest stays whole.
int takeIntField(QByteArrayView* rest);
// How often a read processes pending events, in milliseconds (default 50; tests set 0).
int eventIntervalMs();
void setEventIntervalMs(int ms);
// A long file is read in parts of about this many bytes side by side (default 256 KiB; tests
// make them tiny).
qsizetype partBytes();
void setPartBytes(qsizetype bytes);
} // namespace gridtext

} // namespace workbench
