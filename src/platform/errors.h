#pragma once
// Typed errors of the platform layer. Each carries a German message for the user; they are caught
// at the handler boundary (see handler.h) and shown in a message box.
#include <QString>
#include <stdexcept>

namespace platform {

class KontavoError : public std::runtime_error {
public:
    explicit KontavoError(const QString& message);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A text that does not read as a number.
class ConversionError : public KontavoError {
public:
    explicit ConversionError(const QString& text);
};

// A file that cannot be opened (missing, no rights, a folder).
class FileOpenError : public KontavoError {
public:
    explicit FileOpenError(const QString& fileName);
};

// Reading or writing an open file failed part-way.
class InOutError : public KontavoError {
public:
    explicit InOutError(const QString& fileName);
};

// An INI file that cannot be written.
class IniWriteError : public KontavoError {
public:
    explicit IniWriteError(const QString& fileName);
};

} // namespace platform
