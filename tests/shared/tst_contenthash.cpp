// The quick content digest: journals written by one run are checked by a later one, so the digest
// of given bytes must never change, and nearby contents must not share a digest.
#include "shared/contenthash.h"

#include <QSet>
#include <QtTest>

namespace {
QByteArray thousandBytes()
{
    QByteArray bytes(1000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    return bytes;
}
} // namespace

class TestContentHash : public QObject {
    Q_OBJECT
private slots:
    void digestsStayTheSame_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("digest");
        QTest::newRow("empty") << QByteArray() << QByteArray("584581924b993b340ab9e64a86025314");
        QTest::newRow("short") << QByteArray("abc") << QByteArray("c23119c91216ff03f7d0ce90fbf19196");
        QTest::newRow("a line") << QByteArray("Rechnung 1.AZ_Neubau.srd\r\n") << QByteArray("d01a7e10c9d3ac77bdfb96ea0c126a45");
        QTest::newRow("many blocks") << thousandBytes() << QByteArray("62ead72f0c6397cd6a71759353fc58e9");
    }
    void digestsStayTheSame()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, digest);
        QCOMPARE(shared::contentHash(bytes).toHex(), digest);
    }

    // Every length of zeros, every single flipped bit and every seed gives a digest of its own.
    void nearbyContentsDiffer()
    {
        QSet<QByteArray> seen;
        for (int n = 0; n <= 100; ++n)
            seen.insert(shared::contentHash(QByteArray(n, '\0')).toHex());
        const QByteArray base = thousandBytes();
        for (int bit = 0; bit < 8 * 70; ++bit) {
            QByteArray flipped = base;
            flipped[bit / 8] = char(flipped[bit / 8] ^ (1 << (bit % 8)));
            seen.insert(shared::contentHash(flipped).toHex());
        }
        const shared::ContentHash first = shared::contentHash(QByteArray("a"));
        seen.insert(shared::contentHash(QByteArray("bc"), first).toHex());
        seen.insert(shared::contentHash(QByteArray("abc")).toHex());
        QCOMPARE(seen.size(), 101 + 8 * 70 + 2);
    }
};

QTEST_MAIN(TestContentHash)
#include "tst_contenthash.moc"
