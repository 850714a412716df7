/*
 * Sets up and tears down what a test needs around the program. ProgramFolder points the program at
 * a temporary folder and resets the scripted dialogs. ProgramWindows holds one as a member, so
 * that folder is in place before createWindows runs and is still there when destroyWindows runs.
 * SmallDisk mounts a tmpfs only when running as root. The remaining functions read memory figures
 * from /proc/self/status, poll for a modal window and capture an outside program's output.
 */
#include "testsupport.h"

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/textfile.h"
#include "workbench/kontavo.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

namespace testsupport {

ProgramFolder::ProgramFolder() : m_dir(std::make_unique<QTemporaryDir>())
{
    platform::setProgramFolder(m_dir->path());
    platform::MessageBox::setScripted(true);
    platform::MessageBox::clear();
    platform::FileDialog::clear();
    platform::PrintDialog::clear();
}

// This runs before m_dir is destroyed, so the program stops pointing at the folder before it is
// removed.
ProgramFolder::~ProgramFolder() { platform::setProgramFolder(QString()); }

QString ProgramFolder::path() const { return m_dir->path(); }
QString ProgramFolder::file(const QString& name) const { return QDir(m_dir->path()).filePath(name); }

void ProgramFolder::writeLines(const QString& name, const QStringList& lines) const
{
    platform::writeTextLines(file(name), lines);
}

SmallDisk::SmallDisk(int kilobytes) : m_dir(std::make_unique<QTemporaryDir>())
{
    // Without root the folder stays an ordinary temporary folder and m_mounted stays false.
    if (::geteuid() != 0)
        return;
    QProcess mount;
    mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          QStringLiteral("size=%1k").arg(kilobytes), QStringLiteral("tmpfs"),
                                          m_dir->path()});
    // It counts as mounted only when mount finishes within ten seconds and exits normally with
    // code 0.
    m_mounted = mount.waitForFinished(10000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
}

SmallDisk::~SmallDisk()
{
    // Unmounting happens here, before m_dir removes the folder it was mounted on.
    if (m_mounted) {
        QProcess umount;
        umount.start(QStringLiteral("umount"), {m_dir->path()});
        umount.waitForFinished(10000);
    }
}

QString SmallDisk::path() const { return m_dir->path(); }
QString SmallDisk::file(const QString& name) const { return QDir(m_dir->path()).filePath(name); }

namespace {

qint64 statusKilobytes(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace

qint64 residentKilobytes() { return statusKilobytes("VmRSS:"); }
qint64 peakResidentKilobytes() { return statusKilobytes("VmHWM:"); }

void onNextModal(std::function<void(QWidget*)> action, int timeoutMs)
{
    // The lambda frees both heap objects itself, on whichever comes first: finding the modal or
    // passing timeoutMs.
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, action, timeoutMs] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            // The timer is stopped before action runs, so it cannot fire again and hand the same
            // modal to action a second time.
            timer->stop();
            timer->deleteLater();
            delete clock;
            action(modal);
        } else if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            delete clock;
        }
    });
    timer->start();
}

ProgramWindows::ProgramWindows() { workbench::createWindows(); }
ProgramWindows::~ProgramWindows() { workbench::destroyWindows(); }

QString runProgram(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    // The result of waitForFinished is not checked, so after a timeout only what was printed so
    // far is returned.
    process.waitForFinished(timeoutMs);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace testsupport
