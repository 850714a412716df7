// Pictures inside documents and workbooks decode at the size they are drawn, keep their size in
// inches, and stop at the budget of their document.
#include "platform/embeddedpicture.h"

#include <QBuffer>
#include <QtTest>

using platform::PictureDecoder;
using Result = PictureDecoder::Result;

namespace {

QByteArray encoded(QSize size, const char* format, int dotsPerInch = 96)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(20, 120, 220));
    const int dotsPerMetre = qRound(dotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

double inchesWide(const QImage& image) { return image.width() / (image.dotsPerMeterX() * 0.0254); }

} // namespace

class TestEmbeddedPicture : public QObject {
    Q_OBJECT

private slots:
    void decodesAtTheSizeDrawn_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("atMost");
        QTest::addColumn<QSize>("decoded");
        QTest::newRow("PNG larger than drawn") << encoded({3000, 1500}, "PNG") << QSize(400, 400) << QSize(400, 200);
        QTest::newRow("JPEG larger than drawn") << encoded({3000, 1500}, "JPEG") << QSize(300, 600) << QSize(300, 150);
        QTest::newRow("BMP from a header-less bitmap")
            << platform::bmpFileOfDib(encoded({800, 800}, "BMP").mid(14)) << QSize(100, 100) << QSize(100, 100);
        QTest::newRow("never enlarged") << encoded({40, 30}, "PNG") << QSize(400, 400) << QSize(40, 30);
        QTest::newRow("as stored") << encoded({40, 30}, "PNG") << QSize() << QSize(40, 30);
    }
    void decodesAtTheSizeDrawn()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, atMost);
        QFETCH(QSize, decoded);
        PictureDecoder decoder;
        QImage image;
        QCOMPARE(decoder.decode(bytes, nullptr, atMost, image), Result::Decoded);
        QCOMPARE(image.size(), decoded);
        QCOMPARE(image.pixelColor(decoded.width() / 2, decoded.height() / 2).blue() > 200, true);
        // Fewer pixels, the same inches (96 dots per inch as stored, BMP included).
        QVERIFY2(qAbs(inchesWide(image) - QImage::fromData(bytes).width() / 96.0) < 0.05,
                 qPrintable(QString::number(inchesWide(image))));
        QCOMPARE(decoder.pixelsLeft(), platform::kMostPicturePixels - qint64(decoded.width()) * decoded.height());
    }

    void budgetAndLimitsRefuse()
    {
        const QByteArray picture = encoded({1000, 1000}, "PNG");
        QImage image;
        // Two pictures fit a budget of two, the third does not; what was decoded stays decoded.
        PictureDecoder decoder(2 * 100 * 100);
        QCOMPARE(decoder.decode(picture, "PNG", {100, 100}, image), Result::Decoded);
        QCOMPARE(decoder.decode(picture, "PNG", {100, 100}, image), Result::Decoded);
        image = QImage();
        QCOMPARE(decoder.decode(picture, "PNG", {100, 100}, image), Result::OverBudget);
        QVERIFY(image.isNull());
        // The pixels as stored have their own budget.
        PictureDecoder stored(platform::kMostPicturePixels, 1500000);
        QCOMPARE(stored.decode(picture, "PNG", {10, 10}, image), Result::Decoded);
        QCOMPARE(stored.decode(picture, "PNG", {10, 10}, image), Result::OverBudget);
        // A picture stored larger than any the program decodes, told by its header alone.
        QByteArray header = encoded({8, 8}, "BMP").mid(14, 40);
        header.replace(4, 8, QByteArray::fromHex("803e0000803e0000")); // 16,000 x 16,000
        QCOMPARE(decoder.decode(platform::bmpFileOfDib(header + QByteArray(64, '\0')), "BMP", {100, 100}, image),
                 Result::TooLarge);
        QCOMPARE(decoder.decode("no picture", nullptr, {100, 100}, image), Result::Unreadable);
        QCOMPARE(decoder.decode(platform::bmpFileOfDib(QByteArray(20, 'x')), "BMP", {100, 100}, image),
                 Result::Unreadable);
    }
};

QTEST_MAIN(TestEmbeddedPicture)
#include "tst_embeddedpicture.moc"
