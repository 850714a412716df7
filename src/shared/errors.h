#pragma once
// Typed errors of the program. Each carries a German message for the user; they are caught
// at the handler boundary (see platform/handler.h) and shown in a message box.
#include <QString>
#include <stdexcept>

namespace shared {

class KontavoError : public std::runtime_error {
public:
    explicit KontavoError(const QString& message);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A text that does not read as a number ("Gleitkommawert") or as a whole number ("Integerwert").
class ConversionError : public KontavoError {
public:
    enum Kind { Float, Integer };
    explicit ConversionError(const QString& text, Kind kind = Float);
};

// A file that cannot be opened (missing, no rights, a folder). A reason, when given, follows on a
// second line.
class FileOpenError : public KontavoError {
public:
    explicit FileOpenError(const QString& fileName, const QString& reason = QString());
    const QString& fileName() const { return m_fileName; }
    const QString& reason() const { return m_reason; }

private:
    QString m_fileName;
    QString m_reason;
};

// Reading or writing an open file failed part-way. A reason, when given, follows on a second line.
class InOutError : public KontavoError {
public:
    explicit InOutError(const QString& fileName, const QString& reason = QString());
    const QString& fileName() const { return m_fileName; }
    const QString& reason() const { return m_reason; }

private:
    QString m_fileName;
    QString m_reason;
};

// A file whose contents cannot be what the program wrote: says which file and how it is damaged,
// never with its raw bytes.
class DamagedFileError : public KontavoError {
public:
    DamagedFileError(const QString& fileName, const QString& how);
};

// An INI file that cannot be written. A reason, when given, follows on a second line.
class IniWriteError : public KontavoError {
public:
    explicit IniWriteError(const QString& fileName, const QString& reason = QString());
};

// The string grid's text file, with the grid component's own English messages: "Cannot
// Create ", "Cannot open file " or "File contains no data or corrupt file ", then the file name;
// a reason, when given, follows in German on a second line.
class GridFileError : public KontavoError {
public:
    enum Kind { CannotCreate, CannotOpen, NoData };
    GridFileError(Kind kind, const QString& fileName, const QString& reason = QString());
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

} // namespace shared
