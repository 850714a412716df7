// The workbook reader for BIFF8 and BIFF5/7 streams. Every record is checked against the stream's
// end and every field against its record's end; what lies outside a sheet's limits is skipped.
#include "platform/xls/biff.h"
#include "platform/xls/biffrecords.h"
#include "platform/xls/bytes.h"
#include "platform/xls/codepage.h"
#include "platform/xls/drawing.h"
#include "platform/xls/numberformats.h"
#include "platform/xls/palette.h"
#include "platform/xls/recordstream.h"

#include <QHash>
#include <algorithm>
#include <map>

namespace platform::xls {

namespace {

// Caps on cells counted across every sheet of one workbook and on BOUNDSHEET records; past either,
// reading stops with XlsError rather than building an unbounded workbook.
constexpr size_t kMaxCells = 2'000'000;
constexpr size_t kMaxSheets = 1000;

// One XF record as read, kept until every FONT, FORMAT and PALETTE record has been seen, because
// buildFormats resolves its font, number format and colours only after the global records end.
struct XfInfo {
    int font = 0;
    int numberFormat = 0;
    HAlign align = HAlign::General;
    bool wrap = false;
    int pattern = 0;       // 0 none, 1 solid, others a pattern (shown as its foreground colour)
    // 64 lies outside the palette range 8 to 63 that buildFormats accepts, so an XF with no
    // readable fill shows no fill.
    int fillColor = 64;    // palette index of the pattern's foreground
};

struct FontInfo {
    Font font;
    // Like the fill default, 0x7FFF falls outside 8 to 63, so buildFormats draws such a font in
    // black.
    int colorIndex = 0x7FFF;
};

// Maps an error code from a BOOLERR record or a formula result to the text the cell shows; any
// code not listed becomes "#ERR!".
QString errorText(int code)
{
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    case 0x2A: return QStringLiteral("#N/A");
    default: return QStringLiteral("#ERR!");
    }
}

// Decodes a 32-bit RK number. Bit 1 set means the upper 30 bits are a signed integer; otherwise
// they are the top 30 bits of an IEEE double whose low 32 bits are zero. Bit 0 divides by 100.
// Example: 0x192 has bit 1 set, 402 >> 2 = 100; 0x193 gives 100 / 100 = 1; 0x3FF00000 gives the
// double 1.0.
double rkValue(quint32 rk)
{
    double v;
    if (rk & 0x02) {
        // The signed shift keeps negatives: 0xFFFFFFFE becomes -2 >> 2 = -1.
        v = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, 8);
    }
    return (rk & 0x01) ? v / 100 : v;
}

// Reads one stream in two passes: the global records up to their EOF, then each worksheet from the
// offset its BOUNDSHEET record gives. Fonts, XFs, formats, the palette, shared strings and the
// picture store must all be known before any sheet is read.
class Reader {
public:
    Reader(const QByteArray& s) : m_s(s) {}

    Workbook read()
    {
        Records records(m_s, 0);
        Rec r;
        // The first record must be a BOF; the older BOF kinds are reported as an old version
        // rather than as damage.
        if (!records.next(r))
            throw XlsError(XlsError::Damaged);
        if (r.id == rec::Bof2 || r.id == rec::Bof3 || r.id == rec::Bof4)
            throw XlsError(XlsError::OldVersion);
        if (r.id != rec::Bof || r.length < 4)
            throw XlsError(XlsError::Damaged);
        const quint16 version = peek16(m_s.constData() + r.pos);
        const quint16 type = peek16(m_s.constData() + r.pos + 2);
        // Version 0x0600 selects the BIFF8 layout; 0x0500 and 0 select the BIFF5/7 layout with
        // code-page byte strings. The globals BOF must have type 0x0005.
        if (version == 0x0600)
            m_biff8 = true;
        else if (version == 0x0500 || version == 0x0000)
            m_biff8 = false;
        else
            throw XlsError(XlsError::OldVersion);
        if (type != 0x0005)
            throw XlsError(XlsError::Damaged);

        struct SheetRef {
            quint32 offset;
            int type;
            QString name;
        };
        std::vector<SheetRef> sheets;
        QByteArray drawingGroupData;
        bool eof = false;
        while (!eof && records.next(r)) {
            ByteReader b(m_s.constData() + r.pos, r.length);
            switch (r.id) {
            case rec::Eof: eof = true; break;
            case rec::FilePass: throw XlsError(XlsError::Encrypted);
            case rec::CodePage:
                // Only BIFF5/7 strings use the code page; BIFF8 strings are read as Unicode, so a
                // CODEPAGE record there changes nothing.
                if (!m_biff8)
                    m_decoder = CodePageDecoder(b.u16());
                break;
            case rec::DateMode: m_workbook.date1904 = b.u16() != 0; break;
            case rec::Font: readFont(b); break;
            case rec::Format:
            case rec::Format5: {
                const int index = b.u16();
                Continued c(m_s, r);
                // Skips the index already read through b, so c starts at the format string.
                c.skip(2);
                // A later FORMAT record with the same index replaces the earlier one.
                m_numberFormats[index] = m_biff8 ? unicodeString(c, 2) : byteString(c, 1);
                break;
            }
            case rec::Xf: {
                XfInfo xf;
                xf.font = b.u16();
                xf.numberFormat = b.u16();
                b.u16();
                const quint8 alignment = b.u8();
                xf.wrap = alignment & 0x08;
                switch (alignment & 0x07) {
                case 1: xf.align = HAlign::Left; break;
                case 2:
                // Alignment values 2 and 6 both show as centred.
                case 6: xf.align = HAlign::Center; break;
                case 3: xf.align = HAlign::Right; break;
                default: xf.align = HAlign::General; break;
                }
                // The fill: pattern and foreground colour, placed differently in the two versions.
                if (m_biff8) {
                    // Skips the bytes between the alignment byte and the 32-bit field whose top 6
                    // bits hold the pattern; the next 16-bit field holds the foreground colour in
                    // its low 7 bits.
                    b.skip(7);
                    const quint32 border2 = b.u32();
                    const quint16 colours = b.u16();
                    xf.pattern = int(border2 >> 26);
                    xf.fillColor = colours & 0x7F;
                } else {
                    // In BIFF5/7 one byte is skipped, then a 32-bit field carries the foreground
                    // colour in bits 0 to 6 and the pattern in bits 16 to 21.
                    b.u8();
                    const quint32 area = b.u32();
                    xf.fillColor = int(area & 0x7F);
                    xf.pattern = int((area >> 16) & 0x3F);
                }
                m_xfs.push_back(xf);
                break;
            }
            case rec::Palette: {
                const int n = b.u16();
                // Entry i sets palette index 8 + i, so at most 56 entries are taken (indices 8 to
                // 63) and the fourth byte of each is ignored.
                for (int i = 0; i < n && i < 56; ++i) {
                    const quint8 red = b.u8(), green = b.u8(), blue = b.u8();
                    b.u8();
                    m_palette.setColor(8 + i, qRgb(red, green, blue));
                }
                break;
            }
            case rec::BoundSheet: {
                SheetRef ref;
                ref.offset = b.u32();
                b.u8();
                ref.type = b.u8();
                Continued c(m_s, r);
                // Skips the offset, the two bytes read through b, to reach the sheet name.
                c.skip(6);
                ref.name = m_biff8 ? unicodeString(c, 1) : byteString(c, 1);
                if (sheets.size() >= kMaxSheets)
                    throw XlsError(XlsError::TooManySheets);
                sheets.push_back(ref);
                break;
            }
            case rec::Sst:
                if (m_biff8) {
                    // Built with the record stream, unlike the FORMAT and BOUNDSHEET readers, so
                    // the shared string table can be read past the end of this one record.
                    Continued c(m_s, r, records);
                    readStrings(c);
                }
                break;
            case rec::MsoDrawingGroup: {
                Continued c(m_s, r, records);
                drawingGroupData += c.all();
                break;
            }
            default: break;
            }
        }
        // Running out of records before the globals' EOF means the stream is cut short.
        if (!eof)
            throw XlsError(XlsError::Damaged);

        if (!drawingGroupData.isEmpty()) {
            try {
                m_store = readPictureStore(drawingGroupData);
            } catch (const XlsError&) {
                m_store.clear(); // pictures are extras: a damaged store shows none
            }
        }
        // Runs once, after all global records, so each XF's font and number format indices point
        // at records already read.
        buildFormats();
        for (const SheetRef& ref : sheets) {
            // Only type 0 sheets are read; charts, macro sheets and modules are skipped.
            if (ref.type != 0)
                continue; // charts, macro sheets, modules
            Sheet sheet;
            sheet.name = ref.name;
            readSheet(ref.offset, sheet);
            m_workbook.sheets.push_back(std::move(sheet));
        }
        // A workbook whose sheets are all skipped counts as no workbook.
        if (m_workbook.sheets.empty())
            throw XlsError(XlsError::NoWorkbook);
        return std::move(m_workbook);
    }

private:
    // A BIFF5/7 string: a 1- or 2-byte length, then that many bytes decoded with the current code
    // page (1252 until a CODEPAGE record sets another).
    QString byteString(Continued& c, int lengthBytes)
    {
        const int n = lengthBytes == 1 ? c.u8() : c.u16();
        const char* p = c.rawInPart(n);
        return m_decoder.decode(p, n);
    }

    // XLUnicodeString (16-bit length) or ShortXLUnicodeString (8-bit), with rich-text runs and
    // phonetic data skipped.
    QString unicodeString(Continued& c, int lengthBytes)
    {
        // Flag bit 0 selects 16-bit characters; bit 3 adds a run count, with 4 bytes skipped per
        // run after the text; bit 2 adds a 32-bit size of phonetic data, also skipped.
        const int n = lengthBytes == 1 ? c.u8() : c.u16();
        const quint8 flags = c.u8();
        quint16 runs = 0;
        quint32 ext = 0;
        if (flags & 0x08)
            runs = c.u16();
        if (flags & 0x04)
            ext = c.u32();
        QString text = c.chars(n, flags & 0x01);
        if (runs)
            c.skip(4 * qsizetype(runs));
        if (ext)
            c.skip(ext);
        return text;
    }

    void readStrings(Continued& c)
    {
        // Skips the total reference count; only the unique count drives the loop.
        c.u32();
        const quint32 unique = c.u32();
        // The reservation is capped at a third of the stream size, since every string needs at
        // least 3 bytes (length and flags); a huge unique count therefore cannot reserve memory
        // the stream could never fill. The loop also stops when the data ends.
        m_strings.reserve(int(std::min<quint32>(unique, quint32(m_s.size() / 3))));
        for (quint32 i = 0; i < unique && !c.atEnd(); ++i)
            m_strings.push_back(unicodeString(c, 2));
    }

    void readFont(ByteReader& b)
    {
        FontInfo f;
        // The height is in twentieths of a point: 240 becomes 12.0.
        f.font.size = b.u16() / 20.0;
        const quint16 flags = b.u16();
        f.colorIndex = b.u16();
        const quint16 weight = b.u16();
        b.u16();
        const quint8 underline = b.u8();
        b.u8();
        b.u8();
        b.u8();
        f.font.italic = flags & 0x02;
        // Bold when the weight is 600 or more, or when flag bit 0 is set.
        f.font.bold = weight >= 600 || (flags & 0x01);
        f.font.underline = underline != 0;
        const int n = b.u8();
        f.font.name.clear();
        if (m_biff8) {
            // In BIFF8 a flag byte follows the length; its bit 0 selects 16-bit name characters.
            const quint8 high = b.u8();
            for (int i = 0; i < n; ++i)
                f.font.name.append(QChar((high & 1) ? b.u16() : b.u8()));
        } else {
            const char* p = b.raw(n);
            f.font.name = m_decoder.decode(p, n);
        }
        m_fonts.push_back(f);
    }

    void buildFormats()
    {
        m_workbook.formats.clear();
        // m_xfFormat grows in step with m_xfs, so XF index i maps to m_xfFormat[i], the workbook
        // format index that addFormat returns.
        for (const XfInfo& xf : m_xfs) {
            CellFormat format;
            // Font index 4 does not exist: the fifth FONT record is font 5.
            const int record = xf.font < 4 ? xf.font : xf.font - 1;
            if (record >= 0 && size_t(record) < m_fonts.size()) {
                format.font = m_fonts[size_t(record)].font;
                const int icv = m_fonts[size_t(record)].colorIndex;
                format.font.color = (icv >= 8 && icv <= 63) ? m_palette.color(icv) : qRgb(0, 0, 0);
            }
            const auto custom = m_numberFormats.find(xf.numberFormat);
            format.numberFormat = custom != m_numberFormats.end() ? custom->second : builtinFormatCode(xf.numberFormat);
            // "General" in any case is stored as an empty number format.
            if (format.numberFormat.compare(QStringLiteral("General"), Qt::CaseInsensitive) == 0)
                format.numberFormat.clear();
            format.align = xf.align;
            format.wrap = xf.wrap;
            // Any pattern other than none becomes a solid fill in its foreground colour, but only
            // for palette indices 8 to 63.
            if (xf.pattern != 0 && xf.fillColor >= 8 && xf.fillColor <= 63) {
                format.filled = true;
                format.fill = m_palette.color(xf.fillColor);
            }
            m_xfFormat.push_back(m_workbook.addFormat(format));
        }
        // A workbook without XF records still gets one format, so format 0 always exists for cells
        // to refer to.
        if (m_workbook.formats.empty())
            m_workbook.formats.push_back(CellFormat());
    }

    // An XF index the globals never defined falls back to format 0.
    int formatOf(int xf) const { return xf >= 0 && size_t(xf) < m_xfFormat.size() ? m_xfFormat[size_t(xf)] : 0; }

    // Returns the cell to fill for (row, col), or null when the cell is outside the sheet limits
    // or is a blank with format 0 and no earlier cell. A second record for the same position
    // resets and reuses the existing cell, so the later record wins and the cell count does not
    // grow.
    Cell* addCell(Sheet& sheet, QHash<quint32, size_t>& at, int row, int col, int xf, Cell::Kind kind)
    {
        if (row < 0 || row >= kMaxRows || col < 0 || col >= kMaxCols)
            return nullptr;
        const int format = formatOf(xf);
        // Packs the position into one key; with col below 256 it cannot collide, e.g. row 3, col 2
        // gives 0x302.
        const quint32 key = quint32(row) << 8 | quint32(col);
        const auto found = at.constFind(key);
        if (kind == Cell::Kind::Blank && format == 0 && found == at.constEnd())
            return nullptr; // a blank cell without a format of its own shows nothing
        Cell* cell;
        if (found != at.constEnd()) {
            cell = &sheet.cells[found.value()];
            *cell = Cell();
        } else {
            // m_cellCount spans all sheets, so kMaxCells limits the whole workbook.
            if (++m_cellCount > kMaxCells)
                throw XlsError(XlsError::TooManyCells);
            at.insert(key, sheet.cells.size());
            sheet.cells.emplace_back();
            cell = &sheet.cells.back();
        }
        cell->row = row;
        cell->col = col;
        cell->kind = kind;
        cell->format = format;
        return cell;
    }

    void readSheet(quint32 offset, Sheet& sheet)
    {
        // An offset past the stream's end can only come from a damaged BOUNDSHEET record.
        if (offset >= quint32(m_s.size()))
            throw XlsError(XlsError::Damaged);
        Records records(m_s, offset);
        Rec r;
        if (!records.next(r) || r.id != rec::Bof)
            throw XlsError(XlsError::Damaged);
        QHash<quint32, size_t> at;
        QByteArray drawing;
        // Holds an index rather than a pointer, because later cells may grow sheet.cells and move
        // its storage.
        int pendingString = -1; // the cell of a formula whose text result follows
        int depth = 0;           // embedded substreams (charts)
        while (records.next(r)) {
            // Sheets that overlap each other would have the same records read again and again.
            m_sheetBytes += 4 + r.length;
            // Caps the total sheet bytes at twice the stream plus 64 KiB, which several sheets
            // pointing at the same records would otherwise exceed without end.
            if (m_sheetBytes > 2 * m_s.size() + 65536)
                throw XlsError(XlsError::Damaged);
            // Nested BOF/EOF pairs are counted so that every record inside an embedded substream
            // is skipped and only the EOF at depth 0 ends the sheet.
            if (r.id == rec::Bof) {
                ++depth;
                continue;
            }
            if (r.id == rec::Eof) {
                if (depth == 0)
                    break;
                --depth;
                continue;
            }
            if (depth > 0)
                continue;
            ByteReader b(m_s.constData() + r.pos, r.length);
            switch (r.id) {
            case rec::LabelSst: {
                const int row = b.u16(), col = b.u16(), xf = b.u16();
                const quint32 index = b.u32();
                if (Cell* c = addCell(sheet, at, row, col, xf, Cell::Kind::Text))
                    c->text = index < quint32(m_strings.size()) ? m_strings[int(index)] : QString();
                break;
            }
            case rec::Label:
            case rec::RString: {
                const int row = b.u16(), col = b.u16(), xf = b.u16();
                Continued c(m_s, r, records);
                // Skips row, column and XF, which were read through b.
                c.skip(6);
                const QString text = m_biff8 ? unicodeString(c, 2) : byteString(c, 2);
                if (Cell* cell = addCell(sheet, at, row, col, xf, Cell::Kind::Text))
                    cell->text = text;
                break;
            }
            case rec::Number: {
                const int row = b.u16(), col = b.u16(), xf = b.u16();
                const double v = b.f64();
                if (Cell* c = addCell(sheet, at, row, col, xf, Cell::Kind::Number))
                    c->number = v;
                break;
            }
            case rec::Rk: {
                const int row = b.u16(), col = b.u16(), xf = b.u16();
                const quint32 rk = b.u32();
                if (Cell* c = addCell(sheet, at, row, col, xf, Cell::Kind::Number))
                    c->number = rkValue(rk);
                break;
            }
            case rec::MulRk: {
                const int row = b.u16();
                int col = b.u16();
                // Each entry is a 2-byte XF and a 4-byte RK; the last 2 bytes of the record are
                // the last column, so entries are read while at least 8 bytes remain.
                while (b.left() >= 6 + 2) {
                    const int xf = b.u16();
                    const quint32 rk = b.u32();
                    if (Cell* c = addCell(sheet, at, row, col, xf, Cell::Kind::Number))
                        c->number = rkValue(rk);
                    ++col;
                }
                break;
            }
            case rec::Blank: {
                const int row = b.u16(), col = b.u16(), xf = b.u16();
                addCell(sheet, at, row, col, xf, Cell::Kind::Blank);
                break;
            }
            case rec::MulBlank: {
                const int row = b.u16();
                int col = b.u16();
                // As with MULRK: 2-byte XF entries, with the 2-byte last column left over at the
                // end.
                while (b.left() >= 2 + 2) {
                    addCell(sheet, at, row, col, b.u16(), Cell::Kind::Blank);
                    ++col;
                }
                break;
            }
            case rec::BoolErr: {
                const int row = b.u16(), col = b.u16(), xf = b.u16();
                const quint8 value = b.u8();
                const bool error = b.u8() != 0;
                if (Cell* c = addCell(sheet, at, row, col, xf, error ? Cell::Kind::Error : Cell::Kind::Boolean)) {
                    c->number = value;
                    if (error)
                        c->text = errorText(value);
                }
                break;
            }
            case rec::Formula:
            case rec::Formula4: {
                const int row = b.u16(), col = b.u16(), xf = b.u16();
                const char* result = b.raw(8);
                pendingString = -1;
                // The 8-byte result is a double unless its last two bytes are 0xFFFF; then byte 0
                // gives the kind and byte 2 the value.
                if (peek16(result + 6) != 0xFFFF) {
                    ByteReader v(result, 8);
                    if (Cell* c = addCell(sheet, at, row, col, xf, Cell::Kind::Number))
                        c->number = v.f64();
                    break;
                }
                // Kind 0 leaves the text to a following STRING record; any kind other than 0, 1 or
                // 2 yields a text cell with no text.
                switch (quint8(result[0])) {
                case 0: // text: in the STRING record that follows
                    if (Cell* c = addCell(sheet, at, row, col, xf, Cell::Kind::Text))
                        pendingString = int(c - sheet.cells.data());
                    break;
                case 1:
                    if (Cell* c = addCell(sheet, at, row, col, xf, Cell::Kind::Boolean))
                        c->number = quint8(result[2]) ? 1 : 0;
                    break;
                case 2:
                    if (Cell* c = addCell(sheet, at, row, col, xf, Cell::Kind::Error)) {
                        c->number = quint8(result[2]);
                        c->text = errorText(quint8(result[2]));
                    }
                    break;
                default:
                    addCell(sheet, at, row, col, xf, Cell::Kind::Text);
                    break;
                }
                break;
            }
            case rec::String: {
                Continued c(m_s, r, records);
                const QString text = m_biff8 ? unicodeString(c, 2) : byteString(c, 2);
                // A STRING record with no formula waiting for it is read and dropped; either way
                // the pending cell is cleared, so only the next STRING can fill it.
                if (pendingString >= 0 && size_t(pendingString) < sheet.cells.size())
                    sheet.cells[size_t(pendingString)].text = text;
                pendingString = -1;
                break;
            }
            case rec::MergedCells: {
                const int n = b.u16();
                for (int i = 0; i < n && b.left() >= 8; ++i) {
                    Range range;
                    range.firstRow = b.u16();
                    range.lastRow = b.u16();
                    range.firstCol = b.u16();
                    range.lastCol = b.u16();
                    // Inverted blocks and blocks starting past the last column are dropped; wider
                    // blocks are cut at the last column.
                    if (range.firstRow <= range.lastRow && range.firstCol <= range.lastCol
                        && range.firstCol < kMaxCols) {
                        range.lastCol = std::min(range.lastCol, kMaxCols - 1);
                        sheet.merges.push_back(range);
                    }
                }
                break;
            }
            case rec::ColInfo: {
                const int first = b.u16(), last = b.u16(), width = b.u16();
                b.u16();
                const quint16 options = b.u16();
                // Hidden columns (option bit 0) get width 0. If first is after last, no column is
                // set.
                for (int col = first; col <= std::min(last, kMaxCols - 1); ++col)
                    sheet.colWidths[col] = (options & 0x0001) ? 0 : width;
                break;
            }
            case rec::Row: {
                const int row = b.u16();
                b.u16();
                b.u16();
                const quint16 height = b.u16();
                b.u16();
                b.u16();
                const quint16 flags = b.u16();
                // Hidden rows (flag 0x20) get height 0; rows with flag 0x40 keep their own height
                // from its low 15 bits; other rows keep the default height.
                if (flags & 0x0020)
                    sheet.rowHeights[row] = 0;
                else if (flags & 0x0040)
                    sheet.rowHeights[row] = height & 0x7FFF;
                break;
            }
            case rec::DefColWidth: sheet.defaultColWidth = b.u16(); break;
            case rec::DefaultRowHeight:
                // Skips the option flags; the default height follows them.
                b.u16();
                sheet.defaultRowHeight = b.u16();
                break;
            case rec::MsoDrawing: {
                Continued c(m_s, r, records);
                drawing += c.all();
                break;
            }
            default: break;
            }
        }
        // Pictures are read only when the global picture store loaded; a sheet whose drawing does
        // not read shows no pictures, and its cells are kept.
        if (!drawing.isEmpty() && !m_store.empty()) {
            try {
                sheet.pictures = readSheetPictures(drawing, m_store);
            } catch (const XlsError&) {
                sheet.pictures.clear();
            }
        }
    }

    const QByteArray& m_s;
    bool m_biff8 = true;
    CodePageDecoder m_decoder{1252};
    Workbook m_workbook;
    std::vector<FontInfo> m_fonts;
    std::vector<XfInfo> m_xfs;
    std::vector<int> m_xfFormat;
    std::map<int, QString> m_numberFormats;
    Palette m_palette;
    QStringList m_strings;
    std::vector<StoredPicture> m_store;
    size_t m_cellCount = 0;
    // Summed over all sheets, not reset per sheet, so the cap in readSheet covers the whole
    // workbook.
    qint64 m_sheetBytes = 0; // record bytes read in all sheets
};

} // namespace

// Reader keeps a reference to stream, so the stream must outlive read(); here both live for this
// one call.
Workbook readWorkbookStream(const QByteArray& stream)
{
    return Reader(stream).read();
}

} // namespace platform::xls
