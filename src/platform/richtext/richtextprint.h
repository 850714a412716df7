#pragma once
// Printing a rich-text document: every page at true size on the printer's paper, the watermark
// behind the text, with a progress window and "Abbrechen" for long documents.
#include "platform/richtext/pagepainter.h"

class QPrinter;

namespace platform {

class RichTextDocument;

// Sets the printer to the document's paper (no margins, full page) and prints all pages.
// Returns false when the user cancelled or the printer could not start.
bool printDocument(const RichTextDocument& document, QPrinter& printer, const WatermarkPainter& watermark);

} // namespace platform
