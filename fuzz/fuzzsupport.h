#pragma once
// Shared by the harnesses: one offscreen application per process, a scratch folder that is also
// the program folder, and a stop that libFuzzer reports as a finding.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Creates the application (offscreen, German settings) once; returns the scratch folder.
QString setUp();
// A file of the scratch folder holding bytes.
QString writeScratch(const QString& name, const QByteArray& bytes);
QByteArray readScratch(const QString& name);
// A broken rule: prints what and stops, so that libFuzzer keeps the input.
[[noreturn]] void fail(const char* what);

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace fuzz
