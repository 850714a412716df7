#pragma once
// One program per program folder: the program's fixed-name files (company data, customer list,
// standard form, invoice list) live in its folder, and two programs writing them without knowing
// of each other would undo each other's saves. A running program holds a system lock (flock) on
// the file "kontavo.lck" in its folder for as long as it runs; the system gives the lock up when
// the process ends, however it ends, so a crash never leaves the folder locked.
#include <QString>

namespace platform {

class ProgramLock {
public:
    enum class State {
        Held,       // this program holds the folder
        Busy,       // another running program holds it
        Unavailable // the lock file cannot be made (a folder without write access): nobody can hold it
    };

    // Tries to take the lock of folder at once, without waiting.
    explicit ProgramLock(const QString& folder);
    ~ProgramLock();
    ProgramLock(const ProgramLock&) = delete;
    ProgramLock& operator=(const ProgramLock&) = delete;

    State state() const { return m_state; }
    QString path() const { return m_path; }

    static QString fileName() { return QStringLiteral("kontavo.lck"); }

private:
    int m_fd = -1;
    State m_state = State::Unavailable;
    QString m_path;
};

} // namespace platform
