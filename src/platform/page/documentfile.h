#pragma once
// Page document files: every page, every shape of every kind (groups nested, pictures embedded)
// with all properties, so that a saved document loads back equal. Format: documentfile.txt.
#include <QByteArray>
#include <QString>

namespace platform {

class PageDocument;

// The document as file content.
QByteArray documentFileBytes(const PageDocument& document);

// Replaces the document's pages by those of the file content. Content that is not a page
// document of ours, a damaged one or one of a later version raises KontavoError (German message
// naming fileName); the document is left as it was.
void readDocumentFileBytes(PageDocument& document, const QByteArray& bytes, const QString& fileName);

// Writes the document into a file, safely (FileOpenError / InOutError; an old file stays whole).
void saveDocumentFile(const PageDocument& document, const QString& path);

// Loads a document file; a file that does not exist raises KontavoError "Cannot find file "%s""
// with the name. The undo history starts anew.
void loadDocumentFile(PageDocument& document, const QString& path);

} // namespace platform
