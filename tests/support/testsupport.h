#pragma once
// Helpers shared by the tests: a fresh program folder per test, scripted dialogs, and acting on the
// next modal window.
#include <QTemporaryDir>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace testsupport {

// Switches the message boxes and file dialogs to scripted mode and points the program folder at
// a new temporary folder, which lives as long as the returned object.
class ProgramFolder {
public:
    ProgramFolder();
    ~ProgramFolder();
    QString path() const;
    QString file(const QString& name) const;
    // Writes a file in cp1252 with CR LF line ends.
    void writeLines(const QString& name, const QStringList& lines) const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// A file system of a few kilobytes (tmpfs), for what happens when the disk is full. Mounting needs
// root; where it fails, mounted() is false and the test skips.
class SmallDisk {
public:
    explicit SmallDisk(int kilobytes);
    ~SmallDisk();
    bool mounted() const { return m_mounted; }
    QString path() const;
    QString file(const QString& name) const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    bool m_mounted = false;
};

// The program's windows, created in the program's order in a fresh program folder, destroyed again
// when the object goes: a start and an end of the program within one test.
class ProgramWindows {
public:
    ProgramWindows();
    ~ProgramWindows();
    ProgramFolder folder;
};

// Runs an outside program (an independent reader such as pdftotext) and returns what it printed.
QString runProgram(const QString& program, const QStringList& arguments, int timeoutMs = 60000);

// The resident memory of the process in kilobytes (VmRSS), or -1 where it cannot be read.
qint64 residentKilobytes();
// The most resident memory the process has had since it started its program (VmHWM; unlike
// getrusage's figure, a program started by another process does not inherit its peak), or -1.
qint64 peakResidentKilobytes();

// Runs action on the next modal window as soon as it is shown (polls the event loop).
void onNextModal(std::function<void(QWidget*)> action, int timeoutMs = 5000);

} // namespace testsupport
