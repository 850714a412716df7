/*
 * Gives every harness one offscreen application and one temporary folder, also set as the program
 * folder, both made on the first setUp call and kept for the whole process. writeScratch and
 * readScratch call setUp themselves, so they work before any explicit set-up. fail prints the
 * broken rule to stderr and aborts.
 */
#include "fuzzsupport.h"

#include "platform/application.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

QString setUp()
{
    // A null folder marks the first call; everything in the block runs once per process, and the
    // folder is never deleted here.
    static QTemporaryDir* folder = nullptr;
    if (!folder) {
        // Qt reads the platform choice when QApplication is constructed, so it must be set before.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps references to argc and argv, so they are static and outlive it.
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        static QApplication* app = new QApplication(argc, argv);
        platform::initApplication(*app);
        folder = new QTemporaryDir;
        platform::setProgramFolder(folder->path());
        platform::MessageBox::setScripted(true);
    }
    return folder->path();
}

QString writeScratch(const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(setUp()).filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        fail("cannot write the scratch file");
    return path;
}

QByteArray readScratch(const QString& name)
{
    QFile f(QDir(setUp()).filePath(name));
    // A file that cannot be opened reads as the text "<missing>" rather than failing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void fail(const char* what)
{
    std::fprintf(stderr, "rule broken: %s\n", what);
    std::abort();
}

} // namespace fuzz
