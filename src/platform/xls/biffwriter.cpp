// The BIFF8 workbook writer.
#include "platform/xls/biff.h"
#include "platform/xls/biffrecords.h"
#include "platform/xls/bytes.h"
#include "platform/xls/drawing.h"
#include "platform/xls/numberformats.h"
#include "platform/xls/palette.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace platform::xls {

namespace {

// Style XFs written ahead of the cell XFs, so the cell format at index i becomes XF number
// kStyleXfs + i. COLINFO and ROW records refer to XF kStyleXfs.
constexpr int kStyleXfs = 15;
// writeStrings cuts each shared string to this length before writing it.
constexpr int kMaxTextLength = 32767; // Excel's limit for the text of a cell

// A body of n bytes becomes one record with id plus as many CONTINUE records as needed, each at
// most kMaxBody. An empty body still yields one header with length 0. Example: 10000 bytes give an
// 8224-byte record and a 1776-byte CONTINUE.
void record(ByteWriter& w, quint16 id, const QByteArray& body)
{
    // Data longer than a record continues in CONTINUE records.
    qsizetype at = 0;
    quint16 current = id;
    do {
        const qsizetype n = std::min<qsizetype>(rec::kMaxBody, body.size() - at);
        w.u16(current);
        w.u16(quint16(n));
        w.bytes(body.mid(at, n));
        at += n;
        current = rec::Continue;
    } while (at < body.size());
}

// True when some UTF-16 unit lies above 0xFF; that forces 16-bit characters for the whole string,
// otherwise every unit fits one byte.
bool needsHighByte(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            return true;
    return false;
}

// Writes each UTF-16 unit as two little-endian bytes or as its low byte. Callers take high from
// needsHighByte, so the one-byte form drops only zero high bytes.
void chars(ByteWriter& w, const QString& text, bool high)
{
    for (QChar c : text) {
        if (high)
            w.u16(c.unicode());
        else
            w.u8(quint8(c.unicode()));
    }
}

// A string with a 16-bit length (XLUnicodeString).
void unicodeString(ByteWriter& w, const QString& text)
{
    const bool high = needsHighByte(text);
    // The length counts UTF-16 units, matching what chars writes; the shown callers cut text to
    // 255 units first.
    w.u16(quint16(text.size()));
    w.u8(high ? 1 : 0);
    chars(w, text, high);
}

// A string with an 8-bit length (ShortXLUnicodeString).
void shortString(ByteWriter& w, const QString& text)
{
    const bool high = needsHighByte(text);
    // The length byte holds at most 255, so callers pass sheet names of at most 31 units and font
    // names of at most 255.
    w.u8(quint8(text.size()));
    w.u8(high ? 1 : 0);
    chars(w, text, high);
}

// Runs fill against a fresh buffer and returns the bytes, which record() then wraps in a header.
QByteArray body(const std::function<void(ByteWriter&)>& fill)
{
    QByteArray b;
    ByteWriter w(&b);
    fill(w);
    return b;
}

// Sheet names: at most 31 characters, none of []:*?/\, unique, not empty.
std::vector<QString> sheetNames(const Workbook& wb)
{
    // One name per sheet, in sheet order, so names[i] belongs to wb.sheets[i].
    std::vector<QString> names;
    for (size_t i = 0; i < wb.sheets.size(); ++i) {
        QString name = wb.sheets[i].name;
        // Forbidden and control characters become '_' before cutting to 31 and trimming. A name
        // made only of spaces therefore falls back to the default.
        for (QChar& c : name)
            if (QStringLiteral("[]:*?/\\").contains(c) || c.unicode() < 0x20)
                c = QLatin1Char('_');
        name = name.left(31).trimmed();
        // The default uses the 1-based sheet position, so the third sheet becomes Tabelle3. It can
        // still collide and get a suffix below.
        if (name.isEmpty())
            name = QStringLiteral("Tabelle%1").arg(i + 1);
        QString unique = name;
        // Compares case-insensitively with all earlier names and tries " (2)", " (3)" and so on,
        // cutting the base so the result stays within 31 characters. Example: "data" after "Data"
        // becomes "data (2)".
        for (int n = 2; std::any_of(names.begin(), names.end(),
                                    [&](const QString& o) { return o.compare(unique, Qt::CaseInsensitive) == 0; });
             ++n) {
            const QString suffix = QStringLiteral(" (%1)").arg(n);
            unique = name.left(31 - suffix.size()) + suffix;
        }
        names.push_back(unique);
    }
    return names;
}

// Font, number format and palette data derived from wb.formats. fontOf and numberFormatOf hold one
// entry per cell format, in the same order.
struct Styles {
    // Distinct fonts only. They are numbered from 5 because four standard FONT records precede
    // them and BIFF font numbering skips index 4.
    std::vector<Font> fonts;            // written from index 5 on
    std::vector<int> fontOf;            // per cell format: font index
    std::vector<int> numberFormatOf;    // per cell format: number format index
    // FORMAT index and code, numbered from 164 in order of first use.
    std::vector<std::pair<int, QString>> customFormats;
    Palette palette;
};

// Deduplicates fonts by equality and non-builtin number codes by text, so formats sharing a font
// or a code share one record. Example: two formats with the same custom code both get 164; the
// next new code gets 165.
Styles collectStyles(const Workbook& wb)
{
    Styles s;
    for (const CellFormat& f : wb.formats) {
        auto it = std::find(s.fonts.begin(), s.fonts.end(), f.font);
        if (it == s.fonts.end()) {
            s.fonts.push_back(f.font);
            it = s.fonts.end() - 1;
        }
        s.fontOf.push_back(5 + int(it - s.fonts.begin()));
        int fmt = builtinFormatIndex(f.numberFormat);
        if (fmt < 0) {
            auto c = std::find_if(s.customFormats.begin(), s.customFormats.end(),
                                  [&](const auto& p) { return p.second == f.numberFormat; });
            if (c == s.customFormats.end()) {
                s.customFormats.emplace_back(164 + int(s.customFormats.size()), f.numberFormat);
                c = s.customFormats.end() - 1;
            }
            fmt = c->first;
        }
        s.numberFormatOf.push_back(fmt);
    }
    // The returned indices are dropped here. These calls run for every font color and every filled
    // format's color before writeWorkbookStream calls lookup() for the same colors.
    for (const Font& f : s.fonts)
        s.palette.indexOf(f.color);
    for (const CellFormat& f : wb.formats)
        if (f.filled)
            s.palette.indexOf(f.fill);
    return s;
}

// Height is in twentieths of a point, clamped to 20..8191: 11 pt gives 220, and 0 pt gives 20.
QByteArray fontRecord(const Font& f, quint16 colorIndex)
{
    return body([&](ByteWriter& w) {
        w.u16(quint16(std::clamp(std::lround(f.size * 20), 20L, 8191L)));
        w.u16(quint16((f.bold ? 0x0001 : 0) | (f.italic ? 0x0002 : 0))); // bit 0 repeats bold, as Excel writes it
        w.u16(colorIndex);
        w.u16(f.bold ? 700 : 400);
        w.u16(0);
        w.u8(f.underline ? 1 : 0);
        w.u8(0);
        w.u8(0);
        w.u8(0);
        shortString(w, f.name.left(255));
    });
}

// Style XFs get 0xFFF5 and cell XFs 0x0001 in the third word. fill is a palette index or -1 for
// none; with -1 the pattern bit stays clear and the color word holds 64.
QByteArray xfRecord(int font, int numberFormat, bool style, HAlign align, bool wrap = false, int fill = -1)
{
    return body([&](ByteWriter& w) {
        w.u16(quint16(font));
        w.u16(quint16(numberFormat));
        w.u16(style ? 0xFFF5 : 0x0001);
        w.u8(quint8(int(align) | (wrap ? 0x08 : 0) | (2 << 4))); // horizontal alignment, wrap, bottom
        w.u8(0);
        w.u8(0);
        w.u8(style ? 0xF4 : 0xF8);
        w.u32(0);
        w.u32(fill >= 0 ? quint32(1) << 26 : 0); // solid pattern when filled
        // The fill index occupies the low 7 bits with 65 shifted above it, so fill must stay below
        // 128.
        w.u16(quint16((fill >= 0 ? fill : 64) | (65 << 7)));
    });
}

// BOF body with version 0x0600; the workbook globals pass type 0x0005 and each sheet passes
// 0x0010.
QByteArray bof(quint16 type)
{
    return body([&](ByteWriter& w) {
        w.u16(0x0600);
        w.u16(type);
        w.u16(0x0DBB);
        w.u16(0x07CC);
        w.u32(0);
        w.u32(0x00000006);
    });
}

// The shared-string table: unique texts in order of first use.
struct StringTable {
    // Text to its position in strings, for deduplication.
    QHash<QString, quint32> index;
    // Pointers to the callers' strings, so every string passed to add must outlive the table.
    std::vector<const QString*> strings;
    // Counts every add, duplicates included; SST stores it as the total use count.
    quint32 uses = 0;

    // Example: adding "a", "b", "a" returns 0, 1, 0, leaving uses at 3 and two strings.
    quint32 add(const QString& s)
    {
        ++uses;
        const auto it = index.constFind(s);
        if (it != index.constEnd())
            return it.value();
        const quint32 i = quint32(strings.size());
        index.insert(s, i);
        strings.push_back(&s);
        return i;
    }
};

// Writes SST with its CONTINUE records, and EXTSST. streamPos is the stream offset of w's start.
void writeStrings(ByteWriter& w, qsizetype streamPos, const StringTable& table)
{
    const int unique = int(table.strings.size());
    // The bucket size is at least 8 and grows so there are never more than 128 buckets. Example:
    // 2000 strings give (2000+127)/128 = 16 per bucket and 125 buckets. This keeps the EXTSST body
    // at most 2 + 8 * 128 = 1026 bytes.
    const int bucket = std::max(8, (unique + 127) / 128);
    std::vector<std::pair<quint32, quint16>> buckets; // stream offset, offset in its record

    // SST and CONTINUE bodies are built completely before writing, so strings can be split at
    // record boundaries; ids runs parallel to records.
    std::vector<QByteArray> records{QByteArray()};
    std::vector<quint16> ids{rec::Sst};
    {
        // SST opens with the total use count and the unique count.
        ByteWriter first(&records.back());
        first.u32(table.uses);
        first.u32(quint32(unique));
    }
    const auto newRecord = [&] {
        records.emplace_back();
        ids.push_back(rec::Continue);
    };
    // Where the records will stand in the stream: the offset of record k's header.
    std::vector<qsizetype> recordPos{streamPos + w.size()};
    // The position of record k is computed from record k-1's final size. A record stops growing
    // once a new one is started, so those sizes are settled.
    const auto positionOfCurrent = [&]() {
        while (recordPos.size() < records.size())
            recordPos.push_back(recordPos.back() + 4 + records[recordPos.size() - 1].size());
        return recordPos.back();
    };

    for (int i = 0; i < unique; ++i) {
        const QString text = table.strings[size_t(i)]->left(kMaxTextLength);
        const bool high = needsHighByte(text);
        const int charSize = high ? 2 : 1;
        // The header (length and flags) and at least one character stay in one record.
        if (records.back().size() + 3 + (text.isEmpty() ? 0 : charSize) > rec::kMaxBody)
            newRecord();
        // Every bucket-th string stores its absolute stream offset and its offset inside the
        // current record. Both count the 4-byte record header and point at the string's own
        // header.
        if (i % bucket == 0)
            buckets.emplace_back(quint32(positionOfCurrent() + 4 + records.back().size()),
                                 quint16(4 + records.back().size()));
        {
            ByteWriter r(&records.back());
            r.u16(quint16(text.size()));
            r.u8(high ? 1 : 0);
        }
        // Characters fill the record, and a full record starts a CONTINUE before the loop retries.
        // A 2-byte string with one byte left also gets room 0, so no character is split.
        int at = 0;
        while (at < text.size()) {
            const int room = int((rec::kMaxBody - records.back().size()) / charSize);
            if (room == 0) {
                newRecord();
                ByteWriter r(&records.back());
                r.u8(high ? 1 : 0); // continued characters start with their flags
                continue;
            }
            const int n = std::min<int>(room, int(text.size()) - at);
            ByteWriter r(&records.back());
            chars(r, text.mid(at, n), high);
            at += n;
        }
    }
    // Each body is at most kMaxBody, so one header per body suffices.
    for (size_t k = 0; k < records.size(); ++k) {
        w.u16(ids[k]);
        w.u16(quint16(records[k].size()));
        w.bytes(records[k]);
    }
    // EXTSST holds the bucket size, then for each bucket the stream offset, the in-record offset
    // and a zero word.
    w.u16(rec::ExtSst);
    w.u16(quint16(2 + 8 * buckets.size()));
    w.u16(quint16(bucket));
    for (const auto& [pos, offset] : buckets) {
        w.u32(pos);
        w.u16(offset);
        w.u16(0);
    }
}

// Builds one sheet substream from BOF to EOF. stringIndex is parallel to sheet.cells, and
// drawingId and firstBlip tie the pictures to the drawing group. active marks the selected sheet,
// and formatCount bounds the cell format indices.
QByteArray sheetStream(const Sheet& sheet, const StringTable& strings, const std::vector<quint32>& stringIndex,
                       int drawingId, int firstBlip, bool active, int formatCount)
{
    QByteArray out;
    ByteWriter w(&out);
    record(w, rec::Bof, bof(0x0010));
    // DEFCOLWIDTH and DEFAULTROWHEIGHT are written only for positive values.
    if (sheet.defaultColWidth > 0)
        record(w, rec::DefColWidth, body([&](ByteWriter& b) { b.u16(quint16(sheet.defaultColWidth)); }));
    if (sheet.defaultRowHeight > 0)
        record(w, rec::DefaultRowHeight, body([&](ByteWriter& b) {
                   b.u16(0x0001);
                   b.u16(quint16(sheet.defaultRowHeight));
               }));
    record(w, rec::WsBool, body([](ByteWriter& b) { b.u16(0x04C1); }));
    // Columns outside 0..kMaxCols-1 are skipped. Each remaining column gets its own COLINFO, with
    // width clamped to 16 bits and option bit 0 set for widths of zero or less.
    for (const auto& entry : sheet.colWidths) {
        const int col = entry.first, width = entry.second;
        if (col < 0 || col >= kMaxCols)
            continue;
        record(w, rec::ColInfo, body([&](ByteWriter& b) {
                   b.u16(quint16(col));
                   b.u16(quint16(col));
                   b.u16(quint16(std::clamp(width, 0, 65535)));
                   b.u16(kStyleXfs);
                   b.u16(width <= 0 ? 0x0001 : 0x0000);
                   b.u16(0);
               }));
    }

    // Cells in row order; rows in blocks of 32, each block's ROW records before its cells.
    std::vector<size_t> order;
    // Cells outside the sheet limits are dropped before sorting.
    order.reserve(sheet.cells.size());
    for (size_t i = 0; i < sheet.cells.size(); ++i) {
        const Cell& c = sheet.cells[i];
        if (c.row >= 0 && c.row < kMaxRows && c.col >= 0 && c.col < kMaxCols)
            order.push_back(i);
    }
    // The sort is stable, so cells at the same position keep their input order and all of them are
    // written.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const Cell& x = sheet.cells[a];
        const Cell& y = sheet.cells[b];
        return x.row != y.row ? x.row < y.row : x.col < y.col;
    });
    // The used range spans the kept cells and every valid rowHeights row. With neither, lastRow
    // and lastCol stay -1 and DIMENSIONS gets zeros.
    int firstRow = kMaxRows, lastRow = -1, firstCol = kMaxCols, lastCol = -1;
    for (size_t i : order) {
        const Cell& c = sheet.cells[i];
        firstRow = std::min(firstRow, c.row);
        lastRow = std::max(lastRow, c.row);
        firstCol = std::min(firstCol, c.col);
        lastCol = std::max(lastCol, c.col);
    }
    for (const auto& [row, height] : sheet.rowHeights) {
        if (row >= 0 && row < kMaxRows) {
            firstRow = std::min(firstRow, row);
            lastRow = std::max(lastRow, row);
        }
    }
    // Last row and column are written one past the end: cells in rows 3..9 give 3 and 10.
    record(w, rec::Dimensions, body([&](ByteWriter& b) {
               b.u32(lastRow < 0 ? 0 : quint32(firstRow));
               b.u32(quint32(lastRow + 1));
               b.u16(lastCol < 0 ? 0 : quint16(firstCol));
               b.u16(quint16(lastCol + 1));
               b.u16(0);
           }));

    // Walks cells and rowHeights together in 32-row aligned blocks. The heights cursor relies on
    // rowHeights iterating in ascending row order.
    size_t next = 0;
    auto heights = sheet.rowHeights.begin();
    while (next < order.size() || heights != sheet.rowHeights.end()) {
        // The block starts at the earlier of the next cell's row and the next valid height row;
        // kMaxRows means both are used up. Example: a cell in row 70 and a height at row 100 give
        // block 64..95.
        int blockRow = kMaxRows;
        if (next < order.size())
            blockRow = sheet.cells[order[next]].row;
        while (heights != sheet.rowHeights.end() && (heights->first < 0 || heights->first >= kMaxRows))
            ++heights;
        if (heights != sheet.rowHeights.end())
            blockRow = std::min(blockRow, heights->first);
        if (blockRow >= kMaxRows)
            break;
        const int blockStart = blockRow / 32 * 32;
        const int blockEnd = blockStart + 32;
        size_t blockCellsEnd = next;
        while (blockCellsEnd < order.size() && sheet.cells[order[blockCellsEnd]].row < blockEnd)
            ++blockCellsEnd;
        // ROW records of the block.
        size_t k = next;
        // Writes one ROW record for each row of the block that has cells or a custom height; rows
        // with neither are skipped.
        for (int row = blockStart; row < blockEnd; ++row) {
            int colMin = kMaxCols, colMax = -1;
            while (k < blockCellsEnd && sheet.cells[order[k]].row == row) {
                colMin = std::min(colMin, sheet.cells[order[k]].col);
                colMax = std::max(colMax, sheet.cells[order[k]].col);
                ++k;
            }
            const auto h = sheet.rowHeights.find(row);
            const bool custom = h != sheet.rowHeights.end();
            if (colMax < 0 && !custom)
                continue;
            // Custom heights are clamped to 0..8190; other rows take the sheet default, or 255
            // without one.
            const int height = custom ? std::clamp(h->second, 0, 8190) : (sheet.defaultRowHeight > 0 ? sheet.defaultRowHeight : 255);
            record(w, rec::Row, body([&](ByteWriter& b) {
                       b.u16(quint16(row));
                       b.u16(colMax < 0 ? 0 : quint16(colMin));
                       b.u16(quint16(colMax + 1));
                       b.u16(quint16(height));
                       b.u16(0);
                       b.u16(0);
                       // Adds 0x0040 for rows listed in rowHeights and 0x0020 when that listed
                       // height is 0.
                       b.u16(quint16(0x0100 | (custom ? 0x0040 : 0) | (custom && height == 0 ? 0x0020 : 0)));
                       b.u16(kStyleXfs);
                   }));
        }
        for (; next < blockCellsEnd; ++next) {
            const Cell& c = sheet.cells[order[next]];
            // The cell XF is kStyleXfs plus the format index. An index outside 0..formatCount-1
            // falls back to the first cell format.
            const quint16 xf = quint16(kStyleXfs + ((c.format >= 0 && c.format < formatCount) ? c.format : 0));
            switch (c.kind) {
            case Cell::Kind::Text:
                record(w, rec::LabelSst, body([&](ByteWriter& b) {
                           b.u16(quint16(c.row));
                           b.u16(quint16(c.col));
                           b.u16(xf);
                           // stringIndex is indexed by the cell's position in sheet.cells, not by
                           // its sorted position.
                           b.u32(stringIndex[order[next]]);
                       }));
                break;
            case Cell::Kind::Number:
                record(w, rec::Number, body([&](ByteWriter& b) {
                           b.u16(quint16(c.row));
                           b.u16(quint16(c.col));
                           b.u16(xf);
                           b.f64(c.number);
                       }));
                break;
            case Cell::Kind::Boolean:
            case Cell::Kind::Error:
                record(w, rec::BoolErr, body([&](ByteWriter& b) {
                           b.u16(quint16(c.row));
                           b.u16(quint16(c.col));
                           b.u16(xf);
                           // The byte is number cast to int, meaning the boolean value or the
                           // error code; the next byte tells the two apart.
                           b.u8(quint8(int(c.number)));
                           b.u8(c.kind == Cell::Kind::Error ? 1 : 0);
                       }));
                break;
            case Cell::Kind::Blank:
                record(w, rec::Blank, body([&](ByteWriter& b) {
                           b.u16(quint16(c.row));
                           b.u16(quint16(c.col));
                           b.u16(xf);
                       }));
                break;
            }
        }
        // Skips height entries inside the finished block, whose ROW records were just written.
        while (heights != sheet.rowHeights.end() && heights->first < blockEnd)
            ++heights;
    }
    Q_UNUSED(strings);

    // Each picture yields an MSODRAWING record followed by its OBJ record, with drawings and
    // objects indexed in step.
    if (!sheet.pictures.empty()) {
        const DrawingRecords drawing = sheetDrawing(sheet.pictures, drawingId, firstBlip);
        for (size_t i = 0; i < drawing.drawings.size(); ++i) {
            record(w, rec::MsoDrawing, drawing.drawings[i]);
            record(w, rec::Obj, drawing.objects[i]);
        }
    }

    record(w, rec::Window2, body([&](ByteWriter& b) {
               // Only the active sheet gets the extra 0x0600 bits.
               b.u16(active ? 0x06B6 : 0x00B6);
               b.u16(0);
               b.u16(0);
               b.u16(64);
               b.u16(0);
               b.u16(0);
               b.u16(0);
               b.u32(0);
           }));

    std::vector<Range> merges;
    // Keeps ranges inside the sheet that are properly ordered and cover more than one cell.
    for (const Range& r : sheet.merges)
        if (r.firstRow >= 0 && r.firstCol >= 0 && r.lastRow < kMaxRows && r.lastCol < kMaxCols
            && r.firstRow <= r.lastRow && r.firstCol <= r.lastCol && (r.firstRow < r.lastRow || r.firstCol < r.lastCol))
            merges.push_back(r);
    // At most 1026 ranges go in one MERGEDCELLS, so a body is at most 2 + 1026 * 8 = 8210 bytes,
    // under kMaxBody. Example: 2000 ranges need records of 1026 and 974.
    for (size_t at = 0; at < merges.size(); at += 1026) {
        const size_t n = std::min<size_t>(1026, merges.size() - at);
        record(w, rec::MergedCells, body([&](ByteWriter& b) {
                   b.u16(quint16(n));
                   for (size_t i = at; i < at + n; ++i) {
                       b.u16(quint16(merges[i].firstRow));
                       b.u16(quint16(merges[i].lastRow));
                       b.u16(quint16(merges[i].firstCol));
                       b.u16(quint16(merges[i].lastCol));
                   }
               }));
    }
    record(w, rec::Eof, QByteArray());
    return out;
}

} // namespace

// Builds the globals substream, then appends each sheet substream and patches each BOUNDSHEET with
// the offset of that sheet's BOF. Styles and strings are gathered first because the globals
// records need them and the sheet records refer to their indices.
QByteArray writeWorkbookStream(const Workbook& wb)
{
    const Styles styles = collectStyles(wb);
    const std::vector<QString> names = sheetNames(wb);

    // Shared strings, and the string index of every text cell.
    StringTable strings;
    // Holds one index per cell, with 0 for non-text cells. Strings are added in sheet and cell
    // order, which fixes the SST order.
    std::vector<std::vector<quint32>> stringIndex(wb.sheets.size());
    for (size_t s = 0; s < wb.sheets.size(); ++s) {
        const Sheet& sheet = wb.sheets[s];
        stringIndex[s].resize(sheet.cells.size(), 0);
        for (size_t i = 0; i < sheet.cells.size(); ++i)
            if (sheet.cells[i].kind == Cell::Kind::Text)
                stringIndex[s][i] = strings.add(sheet.cells[i].text);
    }

    // Pictures of all sheets, in sheet order.
    std::vector<const Picture*> pictures;
    // Per-sheet picture counts passed to drawingGroup alongside the flat list of all pictures.
    std::vector<int> pictureCounts;
    for (const Sheet& sheet : wb.sheets) {
        pictureCounts.push_back(int(sheet.pictures.size()));
        for (const Picture& p : sheet.pictures)
            pictures.push_back(&p);
    }

    QByteArray globals;
    ByteWriter w(&globals);
    record(w, rec::Bof, bof(0x0005));
    record(w, rec::CodePage, body([](ByteWriter& b) { b.u16(1200); }));
    record(w, rec::Window1, body([](ByteWriter& b) {
               b.u16(0);
               b.u16(0);
               b.u16(0x25BC);
               b.u16(0x1572);
               b.u16(0x0038);
               b.u16(0);
               b.u16(0);
               b.u16(1);
               b.u16(0x0258);
           }));
    // DATEMODE is written only for the 1904 date system.
    if (wb.date1904)
        record(w, rec::DateMode, body([](ByteWriter& b) { b.u16(1); }));
    const Font standard;
    // Four standard FONT records with color 0x7FFF come first, so collected fonts are referenced
    // from 5 on.
    for (int i = 0; i < 4; ++i)
        record(w, rec::Font, fontRecord(standard, 0x7FFF));
    for (const Font& f : styles.fonts)
        record(w, rec::Font, fontRecord(f, styles.palette.lookup(f.color)));
    for (const auto& format : styles.customFormats)
        record(w, rec::Format, body([&](ByteWriter& b) {
                   b.u16(quint16(format.first));
                   unicodeString(b, format.second.left(255));
               }));
    // Fifteen style XFs on font 0 and number format 0, then one cell XF per wb.formats entry in
    // order.
    for (int i = 0; i < kStyleXfs; ++i)
        record(w, rec::Xf, xfRecord(0, 0, true, HAlign::General));
    for (size_t i = 0; i < wb.formats.size(); ++i)
        record(w, rec::Xf, xfRecord(styles.fontOf[i], styles.numberFormatOf[i], false, wb.formats[i].align,
                                     wb.formats[i].wrap,
                                     wb.formats[i].filled ? styles.palette.lookup(wb.formats[i].fill) : -1));
    record(w, rec::Style, body([](ByteWriter& b) {
               b.u16(0x8000);
               b.u8(0);
               b.u8(0xFF);
           }));
    // PALETTE is written only when some color changed. It lists indices 8 to 63, four bytes each:
    // red, green, blue, zero.
    if (styles.palette.changed())
        record(w, rec::Palette, body([&](ByteWriter& b) {
                   b.u16(56);
                   for (int i = 8; i < 64; ++i) {
                       const QRgb c = styles.palette.color(i);
                       b.u8(quint8(qRed(c)));
                       b.u8(quint8(qGreen(c)));
                       b.u8(quint8(qBlue(c)));
                       b.u8(0);
                   }
               }));
    std::vector<int> boundSheetPos;
    for (const QString& name : names) {
        // Remembers where the 32-bit sheet offset lies, 4 bytes past the record start, just after
        // its header.
        boundSheetPos.push_back(w.size() + 4);
        record(w, rec::BoundSheet, body([&](ByteWriter& b) {
                   b.u32(0); // patched below
                   b.u8(0);
                   b.u8(0);
                   shortString(b, name);
               }));
    }
    if (!pictures.empty())
        record(w, rec::MsoDrawingGroup, drawingGroup(pictures, pictureCounts));
    // streamPos is 0 because globals begins the stream, so EXTSST offsets are absolute.
    writeStrings(w, 0, strings);
    record(w, rec::Eof, QByteArray());

    QByteArray out = globals;
    // drawingId counts only sheets with pictures, from 1. firstBlip is the 1-based position of the
    // sheet's first picture in the flat list.
    int drawingId = 0;
    int firstBlip = 1;
    for (size_t s = 0; s < wb.sheets.size(); ++s) {
        // out.size() before appending is where this sheet's BOF lands. The patch goes into out,
        // leaving globals unchanged.
        qToLittleEndian(quint32(out.size()), out.data() + boundSheetPos[s]);
        const Sheet& sheet = wb.sheets[s];
        if (!sheet.pictures.empty())
            ++drawingId;
        // Only the first sheet is active.
        out += sheetStream(sheet, strings, stringIndex[s], drawingId, firstBlip, s == 0, int(wb.formats.size()));
        firstBlip += int(sheet.pictures.size());
    }
    return out;
}

} // namespace platform::xls
