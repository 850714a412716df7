// The worst files of each reader (RTF and plain-text documents, .xls workbooks) open or are refused
// within seconds and within bounded memory. Each file is made by a small generator here and read
// in a child process (this program, started again with "--child"), which measures its own CPU time
// and peak resident memory (VmHWM: the sanitizer's reserved address space does not count), so that a reader that runs away ends with the child and not the test.
#include "platform/errors.h"
#include "platform/richtext/pagepainter.h"
#include "platform/richtext/richtextdocument.h"
#include "platform/richtext/richtextfile.h"
#include "platform/workbookview.h"
#include "platform/xls/xlsfile.h"
#include "testsupport.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <new>
#include <sys/resource.h>

namespace {

// What a child reports: how the read ended, its message, and what it cost.
struct Outcome {
    QString result; // "opened", "refused", "out of memory" or "failed"
    QString message;
    qint64 cpuMs = 0;
    qint64 peakKb = 0;     // resident memory at its peak
    qint64 startKb = 0;    // resident memory before the read
};

// The document as the letter windows show it: laid out, and its first and last pages painted.
void showDocument(const QString& path)
{
    platform::RichTextDocument document;
    platform::loadDocumentFile(document, path);
    const int pages = document.pageCount();
    const platform::PageSetup setup = document.pageSetup();
    QImage page(setup.pageWidth * 96 / 1440 + 1, setup.pageHeight * 96 / 1440 + 1, QImage::Format_RGB32);
    for (int n : {0, pages - 1}) {
        QPainter painter(&page);
        platform::paintPage(painter, document, n, page.rect(), 96, 96, {});
    }
}

// The workbook as "Excel-Datei öffnen" shows it.
void showWorkbook(const QString& path)
{
    platform::WorkbookView view;
    view.resize(900, 700);
    view.setWorkbook(platform::xls::readWorkbookFile(path));
    (void)view.grab();
}

int childMain(const QString& kind, const QString& path)
{
#if !defined(__SANITIZE_ADDRESS__)
    // Without the sanitizer's reserved address space, a hard limit stops a runaway read early.
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = rlim_t(6) * 1024 * 1024 * 1024;
    setrlimit(RLIMIT_AS, &limit);
#endif
    Outcome out;
    out.startKb = testsupport::residentKilobytes();
    try {
        if (kind == QLatin1String("document"))
            showDocument(path);
        else
            showWorkbook(path);
        out.result = QStringLiteral("opened");
    } catch (const platform::KontavoError& e) {
        out.result = QStringLiteral("refused");
        out.message = e.message();
    } catch (const std::bad_alloc&) {
        out.result = QStringLiteral("out of memory");
    } catch (const std::exception& e) {
        out.result = QStringLiteral("failed");
        out.message = QString::fromLocal8Bit(e.what());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    out.cpuMs = (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
    out.peakKb = testsupport::peakResidentKilobytes();
    const QString line = QStringList{out.result, QString(out.message).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                                     QString::number(out.cpuMs), QString::number(out.peakKb),
                                     QString::number(out.startKb)}
                             .join(QLatin1Char('\t'));
    std::fputs(line.toUtf8().constData(), stdout);
    std::fflush(stdout);
    return 0;
}

// A child reading path as kind ("document" or "workbook"); a child that does not end within two
// minutes is killed and reported as "hung".
Outcome readInChild(const QString& kind, const QString& path)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    // The sanitizer keeps freed memory aside (256 MB by default), which would count as the reader's.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0:quarantine_size_mb=8"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), kind, path});
    Outcome out;
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        out.result = QStringLiteral("hung");
        return out;
    }
    const QStringList fields = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\t'));
    if (fields.size() != 5) {
        out.result = QStringLiteral("crashed");
        out.message = QString::fromLocal8Bit(child.readAllStandardError().right(2000));
        return out;
    }
    out.result = fields[0];
    out.message = fields[1];
    out.cpuMs = fields[2].toLongLong();
    out.peakKb = fields[3].toLongLong();
    out.startKb = fields[4].toLongLong();
    return out;
}

// --- the worst cases, made here ---

QByteArray png(int width, int height)
{
    // One grey: a stored picture of many pixels in few bytes.
    QImage image(width, height, QImage::Format_Grayscale8);
    image.fill(180);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 0);
    return bytes;
}

QByteArray rtfOfPictures(int count, const QByteArray& picture, const QByteArray& goal)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard ";
    const QByteArray hex = picture.toHex();
    for (int i = 0; i < count; ++i)
        rtf += "{\\pict\\pngblip" + goal + " " + hex + "}\\par\n";
    return rtf + "}";
}

// Fills up to bytes with piece after head, then tail.
QByteArray filled(const QByteArray& head, const QByteArray& piece, const QByteArray& tail, qint64 bytes)
{
    QByteArray out = head;
    out.reserve(bytes);
    while (out.size() + piece.size() + tail.size() <= bytes)
        out += piece;
    return out + tail;
}

QByteArray workbookOfPictures(int count, int width, int height)
{
    platform::xls::Workbook wb;
    platform::xls::Sheet sheet;
    sheet.name = QStringLiteral("Fotos");
    sheet.addText(0, 0, QStringLiteral("Aufmaß mit Fotos"));
    for (int i = 0; i < count; ++i) {
        platform::xls::Picture p;
        // Each picture its own stored picture (a different grey), over 8 columns and 20 rows.
        QImage image(width, height, QImage::Format_Grayscale8);
        image.fill(100 + i % 100);
        QBuffer buffer(&p.data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG", 0);
        p.col1 = 1;
        p.row1 = 1 + i * 22;
        p.col2 = 9;
        p.row2 = p.row1 + 20;
        sheet.pictures.push_back(p);
    }
    wb.sheets.push_back(sheet);
    return platform::xls::workbookFileBytes(wb);
}

constexpr qint64 kMegabytes = 1024 * 1024;

} // namespace

class TestReaderBounds : public QObject {
    Q_OBJECT

private slots:
    void worstFilesOpenOrAreRefusedQuicklyAndWithinMemory_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::function<QByteArray()>>("make");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("message");

        const QByteArray rtfHead = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}";
        QTest::newRow("RTF: header cell of 1,500 characters at the largest font")
            << "document" << "kopf.rtf"
            << std::function<QByteArray()>([rtfHead] {
                   return rtfHead + "{\\header\\trowd\\cellx4000\\cellx9000\\pard\\intbl\\fs3276 " + QByteArray(1500, 'W')
                       + "\\cell\\pard\\intbl x\\cell\\row\\pard\\par}\\pard Text\\par}";
               })
            << "refused" << "Kopfzeile hat mehr als 200 Zeilen";
        QTest::newRow("RTF: 16 MB of paragraphs")
            << "document" << "absaetze.rtf"
            << std::function<QByteArray()>([] { return filled("{\\rtf1 ", "\\par", "}", 16 * kMegabytes - 16); })
            << "refused" << "mehr als 50.000 Absätze";
        QTest::newRow("RTF: 16 MB of format changes")
            << "document" << "formate.rtf"
            << std::function<QByteArray()>([] {
                   return filled("{\\rtf1 ", QByteArray("\\b x\\b0 y").repeated(20) + "\\par ", "}", 16 * kMegabytes - 16);
               })
            << "refused" << "Schrift oder Format";
        QTest::newRow("RTF: rows of one cell and 63 columns")
            << "document" << "tabelle.rtf"
            << std::function<QByteArray()>([rtfHead] {
                   return filled(rtfHead, "\\trowd" + QByteArray("\\cellx150").repeated(63) + "\\intbl a\\cell\\row\n", "}",
                                 4 * kMegabytes);
               })
            << "refused" << "mehr als 20.000 Zellen";
        QTest::newRow("RTF: the largest table, 4,000 rows of 5 cells")
            << "document" << "grosse-tabelle.rtf"
            << std::function<QByteArray()>([rtfHead] {
                   QByteArray rtf = rtfHead;
                   for (int r = 0; r < 3999; ++r)
                       rtf += "\\trowd\\cellx2000\\cellx4000\\cellx6000\\cellx8000\\cellx9600\\pard\\intbl Pos. " + QByteArray::number(r)
                           + "\\cell Mauerwerk\\cell 12,5\\cell m\\'b2\\cell 1.234,56\\cell\\row\n";
                   return rtf + "\\pard Ende\\par}";
               })
            << "opened" << "";
        QTest::newRow("RTF: 137 pictures of 5600 x 5600 pixels")
            << "document" << "bilder.rtf"
            << std::function<QByteArray()>([] { return rtfOfPictures(137, png(5600, 5600), ""); })
            << "refused" << "Bilder sind zusammen zu groß";
        QTest::newRow("RTF: 8 pictures of 5600 x 5600 pixels drawn an inch wide")
            << "document" << "kleine-bilder.rtf"
            << std::function<QByteArray()>([] { return rtfOfPictures(8, png(5600, 5600), "\\picwgoal1440\\pichgoal1440"); })
            << "opened" << "";
        QTest::newRow("RTF: a picture of 10,000 x 10,000 pixels")
            << "document" << "riesenbild.rtf"
            << std::function<QByteArray()>([] { return rtfOfPictures(1, png(10000, 10000), ""); })
            << "refused" << "mehr als 40 Millionen Bildpunkte";
        QTest::newRow("plain text: 16 MB of line feeds")
            << "document" << "brief.txt"
            << std::function<QByteArray()>([] { return QByteArray(16 * kMegabytes, '\n'); })
            << "refused" << "mehr als 50.000 Zeilen";
        QTest::newRow("plain text: 16 MB in lines of 90,000 characters")
            << "document" << "lang.txt"
            << std::function<QByteArray()>([] { return filled("", QByteArray(90000, 'x') + "\r\n", "", 16 * kMegabytes); })
            << "refused" << "Seiten";
        QTest::newRow(".xls: 100 pictures of 5600 x 5600 pixels")
            << "workbook" << "fotos.xls"
            << std::function<QByteArray()>([] { return workbookOfPictures(100, 5600, 5600); })
            << "refused" << "Bilder sind zusammen zu groß";
        QTest::newRow(".xls: 8 pictures of 5600 x 5600 pixels")
            << "workbook" << "wenige-fotos.xls"
            << std::function<QByteArray()>([] { return workbookOfPictures(8, 5600, 5600); })
            << "opened" << "";
    }

    void worstFilesOpenOrAreRefusedQuicklyAndWithinMemory()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(std::function<QByteArray()>, make);
        QFETCH(QString, result);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        {
            QFile file(path);
            const QByteArray bytes = make();
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }
        const Outcome out = readInChild(kind, path);
        const QString seen = QStringLiteral("%1 \"%2\" after %3 ms CPU, peak %4 MB (%5 MB before reading)")
                                 .arg(out.result, out.message)
                                 .arg(out.cpuMs)
                                 .arg(out.peakKb / 1024)
                                 .arg(out.startKb / 1024);
        qInfo("%s", qPrintable(seen));
        QVERIFY2(out.result == result, qPrintable(seen));
        QVERIFY2(out.message.contains(message), qPrintable(seen));
        // Bounds far above what the readers take here (also in the sanitizer's build on a busy
        // machine) and far below what the unbounded readers took (minutes, gigabytes).
        QVERIFY2(out.cpuMs < 60000, qPrintable(seen));
        QVERIFY2(out.peakKb - out.startKb < 1024 * 1024, qPrintable(seen));
    }
};

int main(int argc, char** argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--child") == 0) {
        QApplication app(argc, argv);
        return childMain(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QApplication app(argc, argv);
    TestReaderBounds test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_readerbounds.moc"
