#pragma once
// What a document or a workbook read from a file may ask of the program. A file may come from
// anywhere; each limit lies far above what the program itself writes and keeps reading, laying out
// and showing a file within seconds and within memory of a small multiple of what it shows. Files
// beyond a limit are refused with a German message (font sizes are cut instead). Writers refuse to
// save what these readers would refuse to open.
#include <QtGlobal>

namespace platform {

// --- rich-text documents (letters, closing invoices, texts of forms) ---

// The largest file a document is read from (with its pictures).
constexpr qint64 kMostDocumentBytes = qint64(16) * 1024 * 1024;
// The longest paragraph (a plain-text line): laying out one of millions of characters would stop
// the program for minutes.
constexpr qsizetype kMostParagraphCharacters = 100000;
// Paragraphs of a document (plain-text lines; in RTF those of body, header, footer and table cells).
constexpr int kMostParagraphs = 50000;
// Runs of text with formats of their own (each change of font, size, colour or style starts one).
constexpr int kMostTextRuns = 200000;
// Cells of all tables of a document, empty ones included, and columns of one table.
constexpr int kMostTableCells = 20000;
constexpr int kMostTableColumns = 63;
// The largest font, in points (as in the editors' size box); larger sizes are read as this one.
constexpr int kLargestFontPoints = 150;
// Lines a header or a footer may take (each paragraph at least one; a long paragraph as many as
// its characters can fill, counted generously).
constexpr int kMostHeaderLines = 200;
// The height the body may take when laid out on its pages, in twips (about 700 A4 pages, counted
// generously); the text layout cannot work with much taller documents.
constexpr qint64 kMostLayoutTwips = qint64(12) * 1000 * 1000;

// --- pictures held inside a document or a workbook ---

// A picture is decoded at the size it is drawn, at this many dots per inch (never beyond its own).
constexpr int kPictureDotsPerInch = 200;
// The largest picture as stored (width x height in pixels) that is decoded at all.
constexpr qint64 kLargestStoredPicturePixels = qint64(40) * 1000 * 1000;
// All decoded pictures of one document or workbook together, in pixels (4 bytes each) as decoded,
// and in pixels as stored (each is decoded whole before it is scaled: this bounds the time).
constexpr qint64 kMostPicturePixels = qint64(32) * 1024 * 1024;
constexpr qint64 kMostStoredPicturePixels = qint64(400) * 1000 * 1000;

// --- picture files named by the user, by a form or by a fixed name in the program folder ---

// A logo of the designer is 1050 x 200 pixels; a photograph of a camera some tens of megabytes.
constexpr qint64 kMaxPictureBytes = qint64(64) * 1024 * 1024;
// 8192 x 8192 pixels: 256 MB at 32 bits per pixel.
constexpr qint64 kMaxPicturePixels = qint64(8192) * 8192;

} // namespace platform
