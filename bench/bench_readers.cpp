// Memory of the readers on large files: each 50 MB file is read in a fresh process by the reader
// the program uses for it, and the peak memory above the process before the read is printed
// beside the file size. Target: a small multiple of the file size (< 8 x).
#include "benchsupport.h"

#include "platform/application.h"
#include "platform/columnlistbox.h"
#include "platform/errors.h"
#include "platform/stringgrid.h"
#include "workbench/gridtext.h"
#include "workbench/lvfiles.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr qint64 kFileBytes = 50 * 1024 * 1024;

// Lines of about lineBytes each (ended by CR LF) up to kFileBytes.
void writeLines(const QString& path, const QByteArray& line)
{
    // The block is grown from whole lines to at least 1 MiB, then whole blocks are written until
    // kFileBytes is reached, so the file holds only complete lines and can run past kFileBytes by
    // less than one block.
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QByteArray block;
    while (block.size() < 1024 * 1024)
        block += line + "\r\n";
    for (qint64 written = 0; written < kFileBytes; written += block.size())
        f.write(block);
}

// One measured case: name labels the printed line, file is the name inside the temporary folder,
// make writes the file in the parent, and read is the only thing the child measures.
struct Case {
    const char* name;
    const char* file;
    void (*make)(const QString& path);
    void (*read)(const QString& path);
};

void readList(const QString& path)
{
    platform::ColumnListBox list;
    workbench::readColumnListFile(path, list);
}

void readGrid(const QString& path)
{
    platform::StringGrid grid;
    workbench::ReadGridText(grid, path);
}

// The parent passes a case's index in this array to the child as argv[1], and both run the same
// binary, so parent and child find the same case.
const Case kCases[] = {
    {"\".shd\", 170,000 items of 5 texts", "a.shd",
     [](const QString& p) {
         // This one line is repeated by writeLines until the file is full.
         writeLines(p, "01.1,\"D\xe4mmung der Au\xdf" "enw\xe4nde mit Mineralwolle, WLG 035, 12 cm, "
                       "inklusive Befestigung und Anschl\xfcssen an Fenster und T\xfcren\",12,50,m\xb2," +
                           QByteArray(180, 'x'));
     },
     readList},
    {"\"kdndat.dat\", one item of 50 MB", "kdndat.dat",
     [](const QString& p) {
         // A single run of 'k' with no line end, so the reader meets one item as long as the whole
         // file.
         QFile f(p);
         f.open(QIODevice::WriteOnly);
         f.write(QByteArray(kFileBytes, 'k'));
     },
     readList},
    {"\".srd\", 6 cells of 40 characters a row", "b.srd",
     [](const QString& p) {
         QFile f(p);
         f.open(QIODevice::WriteOnly);
         // Each row is six cell lines of about 52 bytes, so rows = 52428800 / 312 = 168,041, and
         // the file lands near kFileBytes but not exactly on it.
         const int rows = int(kFileBytes / (6 * 52));
         f.write(QByteArray::number(6) + ',' + QByteArray::number(rows) + "\r\n");
         for (int r = 0; r < rows; ++r)
             for (int c = 0; c < 6; ++c)
                 f.write(QByteArray::number(c) + ',' + QByteArray::number(r) + ',' + QByteArray(40, 'z') + "\r\n");
     },
     readGrid},
    {"\".sdd\", 12 one-character cells a row", "c.sdd",
     [](const QString& p) {
         QFile f(p);
         f.open(QIODevice::WriteOnly);
         // The header announces a million rows of 12 cells, but writing stops once kFileBytes is
         // reached, checked only at the start of a row. At about 150 bytes a row, that leaves a
         // few hundred thousand rows.
         const int rows = 1000000;
         f.write("12,1000000\r\n");
         qint64 written = 0;
         for (int r = 0; r < rows && written < kFileBytes; ++r)
             for (int c = 0; c < 12; ++c) {
                 const QByteArray line = QByteArray::number(c) + ',' + QByteArray::number(r) + ",x\r\n";
                 f.write(line);
                 written += line.size();
             }
     },
     readGrid},
};

} // namespace

// With two arguments (case index and path) the process is a child that does one read; without them
// it is the parent that writes each file and starts a child for it.
int main(int argc, char** argv)
{
    // The offscreen platform lets readers create widgets without a display, unless the caller
    // chose a platform already.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3) {
        // Child: one read, then the memory before it and the peak.
        const Case& c = kCases[QByteArray(argv[1]).toInt()];
        // Taken after QApplication is up, so Qt's own memory is not counted against the reader.
        const qint64 before = bench::statusKilobytes("VmRSS:");
        try {
            c.read(QString::fromLocal8Bit(argv[2]));
        } catch (const platform::KontavoError& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
            return 1;
        }
        std::printf("%lld %lld\n", before, bench::statusKilobytes("VmHWM:"));
        return 0;
    }
    QTemporaryDir dir;
    bool ok = true;
    for (int i = 0; i < int(std::size(kCases)); ++i) {
        const Case& c = kCases[i];
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        c.make(path);
        const double mb = double(QFile(path).size()) / (1024.0 * 1024.0);
        QProcess child;
        // A fresh process per case keeps one case's peak out of the next case's VmHWM.
        child.start(QCoreApplication::applicationFilePath(), {QString::number(i), path});
        child.waitForFinished(-1);
        if (child.exitCode() != 0) {
            std::printf("%-48s refused: %s\n", c.name, child.readAllStandardError().constData());
            ok = false;
            continue;
        }
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        // Both figures are kilobytes. For example, 80,000 before and 380,000 at peak give 293 MB,
        // which is 5.9 x for a 50 MB file.
        const double grown = (figures.value(1).toLongLong() - figures.value(0).toLongLong()) / 1024.0;
        const double ratio = grown / mb;
        std::printf("%-48s %6.1f MB file, peak +%7.1f MB = %4.1f x   (target < 8 x)%s\n", c.name, mb, grown, ratio,
                    ratio < 8 ? "" : "   OVER TARGET");
        ok = ok && ratio < 8;
        // A refused case skips this line, so its file stays until the temporary folder is removed.
        QFile::remove(path);
    }
    return ok ? 0 : 1;
}
