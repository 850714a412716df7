#pragma once
// Rich-text documents and files: loading by content (RTF or plain text), saving by extension, and
// a text block as plain-text lines.
#include "platform/readlimits.h"

#include <QStringList>

class QTextDocument;

namespace platform {

class RichTextDocument;

// Reads a file into a document: RTF when the content is RTF, else plain text (UTF-8 when it reads
// as such, else code page 1252), one body paragraph per line. Throws FileOpenError (also for
// anything but a regular file and a file above kMostDocumentBytes), RtfError and DamagedFileError
// (more than kMostParagraphs lines, a line above kMostParagraphCharacters).
void loadDocumentFile(RichTextDocument& into, const QString& fileName);
// The bytes the document is saved as under fileName: plain text of the body (code page 1252,
// CR LF) for ".txt", RTF otherwise. What is saved opens again: a document that loadDocumentFile
// would refuse (a paragraph above kMostParagraphCharacters, a file above kMostDocumentBytes, or
// anything else the reader turns down) throws KontavoError with a German message, and nothing is
// written.
QByteArray documentFileBytes(const RichTextDocument& document, const QString& fileName);
// Writes documentFileBytes() safely: a refused document or a failed write leaves the file as it was.
void saveDocumentFile(const RichTextDocument& document, const QString& fileName);

// A block's paragraphs as plain-text lines (fields as their text, table cells one line each).
QStringList blockLines(const QTextDocument* text);
// Replaces a block's paragraphs by one plain paragraph per line.
void setBlockLines(QTextDocument* text, const QStringList& lines);
// A plain text (any line ends) as a document's body.
void setPlainBody(RichTextDocument& document, const QString& text);

} // namespace platform
