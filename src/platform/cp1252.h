#pragma once
// Windows code page 1252, both directions. Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which the code
// page leaves unassigned, map to the control characters of the same number, so every byte sequence
// reads and writes back unchanged. Characters outside the code page are written as '?'.
#include <QByteArray>
#include <QString>

namespace platform {

QString fromCp1252(const QByteArray& bytes);
QByteArray toCp1252(const QString& text);
bool isCp1252Encodable(QChar c);

} // namespace platform
