/*
 * Each constant is the 16-bit id that opens a record header, ahead of a 16-bit body length. The
 * writer emits these ids and splits bodies against kMaxBody.
 */
#pragma once
// Record numbers of the workbook stream (BIFF5/7 and BIFF8) and the body size limit.
#include <QtGlobal>

namespace platform::xls::rec {

// The writer splits any longer body into CONTINUE records of at most this size. It also keeps SST
// string pieces and MERGEDCELLS lists within it.
inline constexpr int kMaxBody = 8224;

// Formula and Formula4 are two ids for a formula record; only the shown writer's ids are emitted
// by it.
inline constexpr quint16 Formula = 0x0006;
inline constexpr quint16 Eof = 0x000A;
inline constexpr quint16 DateMode = 0x0022;
inline constexpr quint16 FilePass = 0x002F;
inline constexpr quint16 Font = 0x0031;
inline constexpr quint16 Continue = 0x003C;
inline constexpr quint16 Window1 = 0x003D;
inline constexpr quint16 Format5 = 0x001E;   // BIFF4 number; BIFF5 uses 0x041E as well
inline constexpr quint16 CodePage = 0x0042;
inline constexpr quint16 DefColWidth = 0x0055;
inline constexpr quint16 Obj = 0x005D;
inline constexpr quint16 ColInfo = 0x007D;
inline constexpr quint16 WsBool = 0x0081;
inline constexpr quint16 BoundSheet = 0x0085;
inline constexpr quint16 Palette = 0x0092;
inline constexpr quint16 StandardWidth = 0x0099;
inline constexpr quint16 MulRk = 0x00BD;
inline constexpr quint16 MulBlank = 0x00BE;
inline constexpr quint16 RString = 0x00D6;
inline constexpr quint16 Xf = 0x00E0;
inline constexpr quint16 MergedCells = 0x00E5;
inline constexpr quint16 MsoDrawingGroup = 0x00EB;
inline constexpr quint16 MsoDrawing = 0x00EC;
// Sst and ExtSst are written together by writeStrings; LabelSst cells refer into Sst by string
// index.
inline constexpr quint16 Sst = 0x00FC;
inline constexpr quint16 LabelSst = 0x00FD;
inline constexpr quint16 ExtSst = 0x00FF;
inline constexpr quint16 Dimensions = 0x0200;
inline constexpr quint16 Blank = 0x0201;
inline constexpr quint16 Number = 0x0203;
inline constexpr quint16 Label = 0x0204;
inline constexpr quint16 BoolErr = 0x0205;
inline constexpr quint16 Formula4 = 0x0406;
inline constexpr quint16 String = 0x0207;
inline constexpr quint16 Row = 0x0208;
inline constexpr quint16 Index = 0x020B;
inline constexpr quint16 DefaultRowHeight = 0x0225;
inline constexpr quint16 Window2 = 0x023E;
inline constexpr quint16 Rk = 0x027E;
inline constexpr quint16 Style = 0x0293;
inline constexpr quint16 Format = 0x041E;
// Bof2, Bof3 and Bof4 are BOF ids of older BIFF versions; the writer emits only Bof.
inline constexpr quint16 Bof2 = 0x0009;
inline constexpr quint16 Bof3 = 0x0209;
inline constexpr quint16 Bof4 = 0x0409;
inline constexpr quint16 Bof = 0x0809;

} // namespace platform::xls::rec
