#pragma once
// Windows code page 1252, both directions. Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which the code
// page leaves unassigned, map to the control characters of the same number, so every byte sequence
// reads and writes back unchanged. Characters outside the code page are written as '?'.
#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>
#include <QString>

namespace platform {

QString fromCp1252(const QByteArray& bytes);
QByteArray toCp1252(const QString& text);
// The same without a new string each time: decodes into out (its old content replaced) and
// appends the encoded text to out.
void decodeCp1252(QByteArrayView bytes, QString& out);
// Decodes into the bytes.size() characters at out.
void decodeCp1252(QByteArrayView bytes, QChar* out);
void appendCp1252(QByteArray& out, QStringView text);
// Encodes into the text.size() bytes at out; says where in text the first character outside the
// code page stands (written as '?'), or -1 when there is none.
qsizetype encodeCp1252(QStringView text, char* out);
// The first character of text outside the code page (a surrogate pair whole), or an empty text.
QString firstNonCp1252Character(QStringView text);
bool isCp1252Encodable(QChar c);

} // namespace platform
