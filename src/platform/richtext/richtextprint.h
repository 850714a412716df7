#pragma once
// Printing a rich-text document: every page at true size on the printer's paper, the watermark
// behind the text, with a progress window and "Abbrechen" for long documents.
#include "platform/richtext/pagepainter.h"

class QPagedPaintDevice;

namespace platform {

class RichTextDocument;

// Sets the printer (or the PDF writer of a print into a file) to the document's paper (no margins,
// full page) and prints all pages. Returns false when the user cancelled or the printer could not
// start.
bool printDocument(const RichTextDocument& document, QPagedPaintDevice& printer, const WatermarkPainter& watermark);

} // namespace platform
