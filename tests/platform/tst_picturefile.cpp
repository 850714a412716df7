// Pictures and layout files are read like every other file that may come from anywhere: a pipe, a
// device, a folder or a huge file in their place is refused at once with a German message that
// names the file, and a picture that claims more pixels than memory holds is refused before it is
// decoded.
#include "designer/formbuild.h"
#include "designer/pageitems.h"
#include "letter/letterhead.h"
#include "platform/errors.h"
#include "platform/page/pagedocument.h"
#include "platform/page/shapes.h"
#include "platform/picturefile.h"
#include "platform/previewcanvas.h"
#include "platform/richtext/richtexteditor.h"
#include "preview/azdruck.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "watchdog.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>
#include <sys/stat.h>

namespace {

const QString kFixtures = QStringLiteral(KONTAVO_SOURCE_DIR "/tests/platform/fixtures/");

// Puts a file of the kind named at path: "pipe", "device" (a link to /dev/zero), "folder",
// "huge" (a sparse file of 300 MB), "text" (no picture), "missing", or a fixture's name.
void place(const QString& kind, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    else if (kind == QLatin1String("device"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
    else if (kind == QLatin1String("huge")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(qint64(300) * 1024 * 1024));
    } else if (kind == QLatin1String("text")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("[AText0]\r\nLeft=10\r\n") > 0);
    } else if (kind != QLatin1String("missing"))
        QVERIFY(QFile::copy(kFixtures + kind, path));
}

QString messageOf(const std::function<void()>& read)
{
    try {
        read();
    } catch (const platform::KontavoError& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

QImage smallPicture()
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

// The child: "--read <path>" reads the picture and prints its peak memory in kilobytes.
int readInChild(const QString& path)
{
    try {
        platform::readPictureFile(path);
        std::puts("read");
    } catch (const platform::KontavoError& e) {
        std::printf("refused: %s\n", e.message().toUtf8().constData());
    }
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                std::printf("peak %lld\n", line.mid(6).trimmed().split(' ').first().toLongLong());
    return 0;
}

} // namespace

class TestPictureFile : public QObject {
    Q_OBJECT
private slots:
    void readsPicturesWhateverTheirExtension()
    {
        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("logo.bmp")); // a PNG under a BMP name
        QVERIFY(smallPicture().save(png, "PNG"));
        QCOMPARE(platform::readPictureFile(png).size(), QSize(20, 10));
        platform::BitmapShape shape;
        shape.loadFromFile(png);
        QCOMPARE(shape.picture().size(), QSize(20, 10));
        QCOMPARE(shape.fileName(), png);
    }

    // Every reader of a picture or a layout, with each thing that can stand in a file's place.
    void refusedWithAMessageNamingTheFile_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        const QStringList readers = {QStringLiteral("picture"), QStringLiteral("shape"), QStringLiteral("letter head"),
                                     QStringLiteral("overview"), QStringLiteral("layout")};
        const QList<QPair<QString, QString>> kinds = {
            {QStringLiteral("pipe"), QStringLiteral("keine gewöhnliche Datei")},
            {QStringLiteral("device"), QStringLiteral("keine gewöhnliche Datei")},
            {QStringLiteral("folder"), QStringLiteral("Ordner")},
            {QStringLiteral("huge"), QStringLiteral("MB größer als")},
        };
        for (const QString& reader : readers)
            for (const auto& kind : kinds)
                QTest::addRow("%s, %s", qPrintable(reader), qPrintable(kind.first)) << reader << kind.first << kind.second;
        const QString tooMany = QStringLiteral("Bildpunkten zu groß");
        for (const QString& reader : readers.mid(0, 4)) {
            QTest::addRow("%s, PNG of 60000 x 60000", qPrintable(reader)) << reader << "picture-60000x60000.png" << tooMany;
            // Its pixels are not in the file: refused as no picture, before anything is allocated.
            QTest::addRow("%s, BMP of 30000 x 30000", qPrintable(reader))
                << reader << "picture-30000x30000.bmp" << "kann nicht gelesen werden";
            QTest::addRow("%s, no picture", qPrintable(reader)) << reader << "text" << "kann nicht gelesen werden";
        }
        QTest::newRow("shape, missing") << "shape" << "missing" << "File does not exist: ";
        QTest::newRow("letter head, missing") << "letter head" << "missing" << "kann nicht geöffnet werden";
    }
    void refusedWithAMessageNamingTheFile()
    {
        QFETCH(QString, reader);
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(reader == QLatin1String("layout") ? "mstand.ini" : "stlogo.bmp");
        place(kind, path);
        std::function<void()> read;
        if (reader == QLatin1String("picture"))
            read = [&] { platform::readPictureFile(path); };
        if (reader == QLatin1String("shape"))
            read = [&] {
                platform::BitmapShape shape;
                shape.setPicture(smallPicture());
                try {
                    shape.loadFromFile(path);
                } catch (...) {
                    QCOMPARE(shape.picture().size(), QSize(20, 10)); // kept
                    throw;
                }
            };
        if (reader == QLatin1String("letter head"))
            read = [&] {
                platform::RichTextEditor editor;
                buildLetterHead(editor, CompanyFooter(), false, path);
            };
        if (reader == QLatin1String("overview"))
            read = [&] {
                platform::PreviewCanvas canvas;
                preview::drawOverview(canvas, preview::OverviewValues(), path);
            };
        if (reader == QLatin1String("layout"))
            read = [&] {
                platform::PageDocument document;
                designer::loadStandardForm(document, path, designer::FormValues(), nullptr);
            };
        QString message;
        {
            testsupport::Watchdog watchdog(60, "a read");
            message = messageOf(read);
        }
        QVERIFY2(message.contains(reason), qPrintable(message));
        QVERIFY2(message.contains(path), qPrintable(message));
    }

    // A missing layout reads as an empty one, as every INI file does: the page gets the built-in
    // places (and stops only at the missing logo).
    void missingLayoutReadsAsEmpty()
    {
        QTemporaryDir dir;
        platform::checkLayoutFile(dir.filePath(QStringLiteral("mstand.ini")));
        const QString form = dir.filePath(QStringLiteral("f.for"));
        place(QStringLiteral("text"), form);
        platform::checkLayoutFile(form);
    }

    // The worst pictures within reach: read in a child process, each comes back within seconds and
    // within a few hundred megabytes, refused before its pixels are decoded.
    void worstPicturesStayWithinBounds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("PNG of 60000 x 60000") << "picture-60000x60000.png";
        QTest::newRow("BMP of 30000 x 30000") << "picture-30000x30000.bmp";
        QTest::newRow("pipe") << "pipe";
    }
    void worstPicturesStayWithinBounds()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bild.png"));
        place(kind, path);
        QProcess child;
        QElapsedTimer clock;
        clock.start();
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--read"), path});
        QVERIFY(child.waitForStarted(30000));
        const bool finished = child.waitForFinished(60000);
        if (!finished)
            child.kill();
        QVERIFY2(finished, "the read did not come back within a minute");
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        QVERIFY2(output.startsWith(QLatin1String("refused:")), qPrintable(output));
        const QRegularExpressionMatch peak = QRegularExpression(QStringLiteral("peak (\\d+)")).match(output);
        QVERIFY2(peak.hasMatch(), qPrintable(output));
        // The test program itself under the sanitizers takes about 100 MB.
        QVERIFY2(peak.captured(1).toLongLong() < 400 * 1024, qPrintable(output));
        qInfo("%s: %lld ms, peak %s kB", qPrintable(kind), clock.elapsed(), qPrintable(peak.captured(1)));
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--read") == 0)
        return readInChild(QString::fromLocal8Bit(argv[2]));
    TestPictureFile test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_picturefile.moc"
