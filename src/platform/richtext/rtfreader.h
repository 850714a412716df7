#pragma once
// Reads RTF into a RichTextDocument: page set-up, header and footer, fonts, colours, character and
// paragraph formats, bullet lists, tables, pictures and merge fields, characters of code page 1252
// and Unicode. Control words and groups it does not know are skipped.
#include "platform/errors.h"

#include <QByteArray>

namespace platform {

class RichTextDocument;

// An RTF text that cannot be read (not RTF, broken off, nested too deep).
class RtfError : public KontavoError {
public:
    explicit RtfError(const QString& message);
};

// True when bytes start like an RTF file ("{\rtf", leading blanks allowed).
bool looksLikeRtf(const QByteArray& bytes);
// The longest paragraph a document read may hold (a letter's paragraphs are far shorter; laying
// out one of millions of characters would stop the program for minutes).
constexpr qsizetype kMostParagraphCharacters = 100000;

// Replaces the content of into with the document read from rtf. Throws RtfError (into is then
// left empty but usable); fileName only names the file in the message.
void readRtf(const QByteArray& rtf, RichTextDocument& into, const QString& fileName = QString());

} // namespace platform
