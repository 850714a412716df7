/*
 * Tests image writing: how many pixels a page of a given size becomes, which file format a name
 * selects, and how the picture is rendered. For written bitmaps it checks the raw header bytes and
 * reads the file back with Qt, with the Python imaging library and with ImageMagick's identify;
 * the last two checks are skipped when those tools are absent. It also checks that refused formats
 * and failed writes leave no new file and do not touch an existing one. The helpers python(),
 * run() and cornerPicture() supply the tool path, the external tool output and the test picture
 * used by these checks.
 */
#include "platform/errors.h"
#include "platform/page/imagewriter.h"
#include "platform/page/pagedocument.h"
#include "platform/page/shapes.h"
#include "platform/page/wincolor.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace platform;

namespace {

// The Python with the system's imaging library (the Debian one, not a user's own Python).
QString python()
{
    // The fixed system path is tried before searching PATH; findExecutable returns an empty string
    // when nothing is found, and the bitmap test turns that into a skip.
    if (QFile::exists(QStringLiteral("/usr/bin/python3")))
        return QStringLiteral("/usr/bin/python3");
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

// Runs a program and returns its standard output (trimmed); fails the test when it fails.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits up to 30 seconds; on a timeout or a nonzero exit it only logs stderr and still returns
    // whatever output there was, so the QCOMPARE that follows the call is what reports the
    // failure.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        qWarning().noquote() << program << arguments << process.readAllStandardError();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// A small picture with a distinct colour in each corner.
QImage cornerPicture()
{
    // The corners have four different colours, so a mirrored or upside-down image puts a wrong
    // colour in some corner. The channels of (10, 20, 30) differ, so a swapped red/blue order also
    // shows.
    QImage image(7, 5, QImage::Format_RGB888);
    image.fill(Qt::white);
    image.setPixelColor(0, 0, QColor(255, 0, 0));
    image.setPixelColor(6, 0, QColor(0, 255, 0));
    image.setPixelColor(0, 4, QColor(0, 0, 255));
    image.setPixelColor(6, 4, QColor(10, 20, 30));
    return image;
}

} // namespace

class TestImageWriter : public QObject {
    Q_OBJECT

private slots:
    // Each size is the page size times 5, rounded half to even and kept between 1 and INT_MAX. For
    // example, 20.5 * 5 = 102.5 rounds down to 102 and 21.5 * 5 = 107.5 rounds up to 108. The row
    // names give the height first, but the columns take the width first.
    void pixelSizesRoundHalvesToEven_data()
    {
        QTest::addColumn<float>("width");
        QTest::addColumn<float>("height");
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("40 x 210") << 210.0f << 40.0f << QSize(1050, 200);
        QTest::newRow("40 x 105") << 105.0f << 40.0f << QSize(525, 200);
        QTest::newRow("40 x 40") << 40.0f << 40.0f << QSize(200, 200);
        QTest::newRow("30 x 210") << 210.0f << 30.0f << QSize(1050, 150);
        QTest::newRow("30 x 105") << 105.0f << 30.0f << QSize(525, 150);
        QTest::newRow("30 x 30") << 30.0f << 30.0f << QSize(150, 150);
        QTest::newRow("25 x 210") << 210.0f << 25.0f << QSize(1050, 125);
        QTest::newRow("20 x 210") << 210.0f << 20.0f << QSize(1050, 100);
        QTest::newRow("210.3: 1051.5 to even") << 210.3f << 40.0f << QSize(1052, 200);
        QTest::newRow("halves to even: 102.5 down, 107.5 up") << 20.5f << 21.5f << QSize(102, 108);
        // 20.9f lies slightly below 20.9, so 20.9f * 5 is just under 104.5 and rounds to 104.
        // 40.1f * 5 is likewise just under 200.5 and gives 200.
        QTest::newRow("single precision just below the half: 20.9 gives 104.49999")
            << 20.9f << 40.1f << QSize(104, 200);
        // 0.05 * 5 = 0.25 would round to 0 pixels, and 0.01 * 5 = 0.05 as well; both are raised to
        // 1.
        QTest::newRow("tiny page: at least one pixel") << 0.05f << 0.01f << QSize(1, 1);
        // 1e30 * 5 does not fit an int, so the width is clamped to INT_MAX instead of overflowing.
        QTest::newRow("beyond whole numbers: the largest") << 1e30f << 40.0f << QSize(INT_MAX, 200);
    }
    void pixelSizesRoundHalvesToEven()
    {
        QFETCH(float, width);
        QFETCH(float, height);
        QFETCH(QSize, pixels);
        QCOMPARE(renderedPixelSize(width, height, 5.0), pixels);
    }

    void formatByExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("format");
        // The suffix is matched without regard to case. .dib counts as a bitmap and .jp as JPEG.
        // Only the suffix of the last path part counts, so "/x.bmp/logo" and a bare "bmp" are
        // Unknown.
        QTest::newRow(".bmp") << "/x/logo.bmp" << int(ImageFileFormat::Bitmap);
        QTest::newRow(".DIB") << "/x/logo.DIB" << int(ImageFileFormat::Bitmap);
        QTest::newRow(".jpg") << "/x/logo.jpg" << int(ImageFileFormat::Jpeg);
        QTest::newRow(".jp") << "/x/logo.jp" << int(ImageFileFormat::Jpeg);
        QTest::newRow(".JPEG") << "/x/logo.JPEG" << int(ImageFileFormat::Jpeg);
        QTest::newRow(".gif") << "/x/logo.gif" << int(ImageFileFormat::Unknown);
        QTest::newRow(".png") << "/x/logo.png" << int(ImageFileFormat::Unknown);
        QTest::newRow("no extension, dotted folder") << "/x.bmp/logo" << int(ImageFileFormat::Unknown);
        QTest::newRow("bmp as a name") << "/x/bmp" << int(ImageFileFormat::Unknown);
    }
    void formatByExtension()
    {
        QFETCH(QString, name);
        QFETCH(int, format);
        // The enum goes through int because the data column is declared as int.
        QCOMPARE(int(imageFileFormat(name)), format);
    }

    void refusedFormatsWriteNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // The message quotes the suffix exactly as typed, dot included. A name without a suffix
        // gives empty quotes, and a trailing dot gives ".".
        QTest::newRow(".gif") << "logo.gif" << "Cannot save format \".gif\"";
        QTest::newRow(".GIF as typed") << "logo.GIF" << "Cannot save format \".GIF\"";
        QTest::newRow(".png") << "logo.png" << "Cannot save format \".png\"";
        QTest::newRow("no extension") << "logo" << "Cannot save format \"\"";
        QTest::newRow("a dot at the end") << "logo." << "Cannot save format \".\"";
    }
    void refusedFormatsWriteNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QTemporaryDir dir;
        try {
            writeImageFile(dir.filePath(name), cornerPicture());
            QFAIL("no error");
        } catch (const KontavoError& e) {
            QCOMPARE(e.message(), message);
        }
        // The listing includes hidden entries, so not even a dot-named file may be left behind by
        // the refused write.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // The bitmap read back by Qt, by the imaging library and by ImageMagick: 32 bits per pixel,
    // the right size, the rows the right way up and every corner's colour.
    void bitmapReadBackIndependently()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logo.bmp"));
        writeImageFile(path, cornerPicture());

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // 14-byte file header + 40-byte info header + 4 bytes per pixel (7 * 5 * 4 = 140) gives
        // 194 bytes, which leaves no room for a colour table or row padding.
        QCOMPARE(bytes.size(), 14 + 40 + 7 * 5 * 4);
        QCOMPARE(bytes.left(2), QByteArray("BM"));
        // Offset 28 is the bits-per-pixel field (14 bytes into the 40-byte info header), and
        // offset 30 holds the compression field.
        QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 28), quint16(32));
        QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 30), quint32(0)); // uncompressed

        // Reading the file back with Qt checks row order: if rows were stored the wrong way up,
        // red would appear at the bottom-left.
        const QImage back(path);
        QCOMPARE(back.size(), QSize(7, 5));
        QCOMPARE(back.pixelColor(0, 0), QColor(255, 0, 0));
        QCOMPARE(back.pixelColor(6, 4), QColor(10, 20, 30));

        const QString py = python();
        // The Qt checks above have already run; QSKIP ends the test here, so the later tools are
        // not tried.
        if (py.isEmpty())
            QSKIP("python3 is not installed");
        // The script prints the format, the size, the stored compression value and all four corner
        // pixels after converting to RGB. The file path arrives as sys.argv[1].
        const QString pil = run(py, {QStringLiteral("-c"),
                                     QStringLiteral("import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
                                                    "print(im.format, im.size, im.info.get('compression'), "
                                                    "im.convert('RGB').getpixel((0, 0)), im.convert('RGB').getpixel((6, 0)), "
                                                    "im.convert('RGB').getpixel((0, 4)), im.convert('RGB').getpixel((6, 4)))"),
                                     path});
        QCOMPARE(pil, QStringLiteral("BMP (7, 5) 0 (255, 0, 0) (0, 255, 0) (0, 0, 255) (10, 20, 30)"));

        const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
        if (identify.isEmpty())
            QSKIP("ImageMagick is not installed");
        // "BMP3": the 40-byte header; four channels of 8 bits: 32 bits per pixel
        QCOMPARE(run(identify, {QStringLiteral("-format"),
                                QStringLiteral("%m %w %h %[bit-depth] %[channels] %[pixel:p{0,0}] %[pixel:p{6,4}]"), path}),
                 QStringLiteral("BMP3 7 5 8 srgba srgba(255,0,0,1) srgba(10,20,30,1)"));
    }

    void jpegAtQuality90()
    {
        QTemporaryDir dir;
        // An upper-case .JPEG name shows that the suffix match ignores case here too.
        const QString path = dir.filePath(QStringLiteral("logo.JPEG"));
        QImage picture(100, 40, QImage::Format_RGB888);
        picture.fill(QColor(200, 30, 60));
        writeImageFile(path, picture);
        const QImage back(path);
        QCOMPARE(back.size(), QSize(100, 40));
        // JPEG is lossy, so the red channel of a pixel in the uniform fill only has to be within 8
        // of the written value.
        QVERIFY(qAbs(back.pixelColor(50, 20).red() - 200) < 8);

        const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
        if (identify.isEmpty())
            QSKIP("ImageMagick is not installed");
        QCOMPARE(run(identify, {QStringLiteral("-format"), QStringLiteral("%m %Q"), path}),
                 QStringLiteral("JPEG 90"));
    }

    // Three failures are tried: a target that is a folder, a target in a missing folder, and a
    // null image. None of them may add a file or change the existing one.
    void failedWriteLeavesTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("stlogo.bmp"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        // A target that is a folder cannot be replaced.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken.bmp")));
        QVERIFY_THROWS_EXCEPTION(KontavoError,
                                 writeImageFile(dir.filePath(QStringLiteral("taken.bmp")), cornerPicture()));
        QVERIFY_THROWS_EXCEPTION(KontavoError,
                                 writeImageFile(dir.filePath(QStringLiteral("missing/logo.bmp")), cornerPicture()));
        // A page too large to render gives no picture: a message, no file.
        QVERIFY_THROWS_EXCEPTION(KontavoError, writeImageFile(dir.filePath(QStringLiteral("huge.bmp")), QImage()));
        // Only the original file is listed: the folder taken.bmp is not a file, and no partial
        // output remains.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("stlogo.bmp")}));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
    }

    // The page fills the picture: a rectangle over the page's left half covers the left half of
    // the pixels, whatever the scale; an empty page is a white picture.
    void pageFillsThePicture()
    {
        PageDocument doc;
        doc.setPageSize(210, 40);
        // A 210 x 40 page is rendered at 1050 x 200, a scale of 5, and in the loop below also at
        // its own size, a scale of 1.
        const QImage blank = renderPageToSize(*doc.currentPage(), QSize(1050, 200));
        QCOMPARE(blank.size(), QSize(1050, 200));
        QCOMPARE(blank.format(), QImage::Format_RGB888);
        QCOMPARE(blank.pixelColor(0, 0), QColor(Qt::white));
        QCOMPARE(blank.pixelColor(1049, 199), QColor(Qt::white));

        auto* r = doc.addShape(std::make_unique<RectangleShape>());
        r->setDocLeft(0);
        r->setDocTop(0);
        r->setDocWidth(105);
        r->setDocHeight(40);
        r->setFillColor(winRgb(0, 0, 255));
        // With no outline, no border spills past the rectangle's right edge into the white half.
        r->setOutlineWidth(0);
        for (const QSize& size : {QSize(1050, 200), QSize(210, 40)}) {
            const QImage image = renderPageToSize(*doc.currentPage(), size);
            // half is 525 at the larger size and 105 at the smaller: column half - 1 is the last
            // blue one and column half the first white one.
            const int half = size.width() / 2;
            QCOMPARE(image.pixelColor(0, 0), QColor(0, 0, 255));
            QCOMPARE(image.pixelColor(half - 1, size.height() - 1), QColor(0, 0, 255));
            QCOMPARE(image.pixelColor(half, 0), QColor(Qt::white));
        }
    }
};

QTEST_MAIN(TestImageWriter)
#include "tst_imagewriter.moc"
