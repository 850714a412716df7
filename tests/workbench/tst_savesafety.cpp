// Nothing of an invoice is lost when the disk runs full or the program dies during a save: the
// eight files of the set are afterwards the old ones or the new ones, all together.
#include "platform/application.h"
#include "platform/columnlistbox.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/safefile.h"
#include "platform/stringgrid.h"
#include "testsupport.h"
#include "workbench/kdn.h"
#include "workbench/kontavo.h"
#include "workbench/r_rech.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <limits>
#include <map>

namespace {

const QStringList kSetFiles = {"Rohbau.srd", "Rohbau.sdd", "Rohbau.spd", "Rohbau.sad",
                               "Rohbau.szd", "Rohbau.shd", "Rohbau.sld", "Haus.dat"};

// An invoice of rows line items; variant tells the two saves apart in every file.
void fillInvoice(int rows, const QString& variant)
{
    Tkontavo& w = *kontavo;
    w.ed_projekt->setText("Haus");
    w.ed_rechnr->setText("R-" + variant);
    w.ed_az->setText("1");
    // The project's counter never goes down, so both saves store the same one.
    w.lbl_sperre->setText("2");
    platform::StringGrid& grid = *w.asg1_grid;
    grid.beginUpdate();
    grid.setRowCount(rows + 2);
    for (int r = 1; r <= rows; ++r)
        grid.setRowTexts(r, {QString::number(r), "Leistung " + variant + " Nr. " + QString::number(r), "12,50", "m²",
                             "98,76", "1234,50"});
    grid.endUpdate();
    w.aufmass_grid->setCell(1, 1, "Wand " + variant);
    const QString number = variant == "A" ? "1" : "2";
    for (platform::StringGrid* az : {w.az_grid, w.az_grid2}) {
        az->setCell(0, 1, number);
        az->setCell(1, 1, number + "00,00");
    }
    w.clb_Lvhaupt->clear();
    w.clb_Lvhaupt->addItem({"01", "Haupt " + variant});
    w.clb_lvpos->clear();
    w.clb_lvpos->addItem({"01.1", "Position " + variant});
}

using SetBytes = std::map<QString, QByteArray>;

SetBytes setBytes(const QString& folder)
{
    SetBytes bytes;
    for (const QString& name : kSetFiles) {
        QFile f(QDir(folder).filePath(name));
        bytes[name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    return bytes;
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
}

// Fills the file system of folder to the last block.
void fillDisk(const QString& folder)
{
    QFile filler(QDir(folder).filePath("voll"));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'v');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
}

QStringList entries(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// The child: "--save <folder> <variant>" fills a 20,000-row invoice, says "ready", saves it when a
// line comes in and says "saved".
int saveInChild(const QString& folder, const QString& variant)
{
    testsupport::ProgramFolder programFolder;
    workbench::createWindows();
    fillInvoice(20000, variant);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    char go[8];
    if (!std::fgets(go, sizeof go, stdin))
        return 1;
    kontavo->dateien_schreiben(folder, "Rohbau");
    std::fputs("saved\n", stdout);
    std::fflush(stdout);
    workbench::destroyWindows();
    return 0;
}

// The child process, started, waited for until it is ready and then told to save.
struct Child {
    QProcess process;
    void start(const QString& folder, const QString& variant)
    {
        process.start(QCoreApplication::applicationFilePath(), {"--save", folder, variant});
        QVERIFY(process.waitForStarted(30000));
        while (!process.canReadLine())
            QVERIFY(process.waitForReadyRead(60000));
        QCOMPARE(process.readLine(), QByteArray("ready\n"));
        process.write("go\n");
        QVERIFY(process.waitForBytesWritten(10000));
    }
};

} // namespace

class TestSaveSafety : public QObject {
    Q_OBJECT
private slots:
    // A save killed at random points: afterwards (and after the recovery that the next open of the
    // invoice runs) all eight files are the old set or the new set, and nothing is left beside them.
    void killedSaveLeavesOldOrNewSet()
    {
        QTemporaryDir dir;
        const QString folder = dir.path();
        SetBytes sets[2];
        qint64 saveMs = std::numeric_limits<qint64>::max(); // the faster of the two saves
        for (int v = 0; v < 2; ++v) {
            Child child;
            child.start(folder, v ? "B" : "A");
            QElapsedTimer clock;
            clock.start();
            while (!child.process.canReadLine())
                QVERIFY(child.process.waitForReadyRead(60000));
            QCOMPARE(child.process.readLine(), QByteArray("saved\n"));
            saveMs = std::min(saveMs, clock.elapsed());
            QVERIFY(child.process.waitForFinished(60000));
            QCOMPARE(child.process.exitCode(), 0);
            sets[v] = setBytes(folder);
            if (v == 1)
                for (const QString& name : kSetFiles)
                    QVERIFY2(name == "Haus.dat" || sets[1].at(name) != sets[0].at(name), qPrintable(name));
        }
        const QStringList onlyTheSet = entries(folder);
        QCOMPARE(onlyTheSet.size(), kSetFiles.size());

        int now = 1; // the folder holds set B
        int seen[2] = {0, 0};
        for (int round = 0; round < 6; ++round) {
            Child child;
            child.start(folder, now ? "A" : "B");
            QThread::msleep(QRandomGenerator::global()->bounded(quint32(saveMs + 1)));
            ::kill(pid_t(child.process.processId()), SIGKILL);
            QVERIFY(child.process.waitForFinished(30000));
            platform::recoverFolder(folder);
            const SetBytes after = setBytes(folder);
            QVERIFY2(after == sets[0] || after == sets[1], qPrintable(QString("round %1: mixed set").arg(round)));
            QCOMPARE(entries(folder), onlyTheSet);
            now = after == sets[1] ? 1 : 0;
            ++seen[now];
        }
        qInfo("kill rounds ending with the old set / the new set: %d / %d", seen[0], seen[1]);
    }

    // The disk runs full during a save: the message says so and that nothing was saved, and the
    // files of the earlier save are all there as they were.
    void fullDiskKeepsTheEarlierSave()
    {
        testsupport::SmallDisk disk(160);
        if (!disk.mounted())
            QSKIP("needs root to mount a small tmpfs");
        testsupport::ProgramFolder programFolder;
        workbench::createWindows();
        fillInvoice(10, "A");
        kontavo->dateien_schreiben(disk.path(), "Rohbau");
        const SetBytes before = setBytes(disk.path());
        const QStringList files = entries(disk.path());

        fillInvoice(3000, "B");
        try {
            kontavo->rechnung_speichern(disk.path(), "Rohbau");
            QFAIL("the save reported success");
        } catch (const platform::KontavoError& e) {
            QVERIFY2(e.message().contains("nicht genug Platz"), qPrintable(e.message()));
            QVERIFY(e.message().endsWith("Die Rechnung wurde nicht gespeichert."));
        }
        QVERIFY(setBytes(disk.path()) == before);
        QCOMPARE(entries(disk.path()), files);
        workbench::destroyWindows();
    }

    // The customer list when its window closes and the invoice list after a save: on a full disk
    // each says so and keeps the file as it was (both used to be left empty without a word).
    void fullDiskKeepsCustomerAndInvoiceLists()
    {
        testsupport::SmallDisk disk(64);
        if (!disk.mounted())
            QSKIP("needs root to mount a small tmpfs");
        testsupport::ProgramFolder programFolder;
        platform::setProgramFolder(disk.path());
        const QByteArray customers = "K1,M\xfcller\r\n", invoices = "01.12.2024\xa0-\xa0" "Alt\r\n";
        writeBytes(disk.file("kdndat.dat"), customers);
        writeBytes(disk.file("lbx.rsh"), invoices);
        fillDisk(disk.path());
        workbench::createWindows();

        kunden->show();
        kunden->setFieldTexts({"K2", "Neu"});
        kunden->btn_kdn_hinzu->click();
        kunden->btn_kdn_abbr->click();
        QVERIFY2(platform::MessageBox::lastText().contains("nicht genug Platz"), qPrintable(platform::MessageBox::lastText()));
        QCOMPARE(bytesOf(disk.file("kdndat.dat")), customers);

        QTemporaryDir invoiceFolder;
        fillInvoice(3, "A");
        try {
            kontavo->rechnung_speichern(invoiceFolder.path(), "Rohbau");
            QFAIL("the save reported success");
        } catch (const platform::KontavoError& e) {
            QVERIFY2(e.message().contains("nicht genug Platz"), qPrintable(e.message()));
            QVERIFY(e.message().contains("nicht in die Rechnungsliste"));
        }
        QCOMPARE(bytesOf(disk.file("lbx.rsh")), invoices);
        workbench::destroyWindows();
        platform::setProgramFolder(QString());
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::initApplication(app);
    if (argc == 4 && qstrcmp(argv[1], "--save") == 0)
        return saveInChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestSaveSafety test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_savesafety.moc"
